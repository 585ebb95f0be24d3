// The mom care scene: its build and dressing, the upgrade pictures and the shop, and the tutorial's gate.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AreaTestFixture.h"
#include "areas/momcare/InitPhase2.h"
#include "areas/momcare/Phase2.h"
#include "areas/momcare/Phase2Config.h"
#include "areas/momcare/Phase2Hint.h"
#include "characters/Character.h"
#include "characters/CharacterPopup.h"
#include "characters/CleaningPopup.h"
#include "core/Globals.h"
#include "hud/TopPanel.h"
#include "hud/UpgradePopup.h"
#include "scene/Director.h"
#include "storage/Settings.h"

namespace {

// Props the scene builds but doesn't use stand at this exact point, so the tests compare positions
// for equality with no tolerance.
const ek::Vec2 kParked(100000, 100000);

// Compares texture pointers, not file names, so it relies on two sprites made from the same file
// sharing one texture. A null sprite or a file that cannot be loaded gives false. The check on the
// reference's texture matters: without it two sprites that both lack a texture would count as
// equal.
bool hasPicture(const ek::Sprite* sprite, const char* file) {
    ek::Sprite* reference = ek::Sprite::create(file);
    return sprite && reference && reference->getTexture() && sprite->getTexture() == reference->getTexture();
}

// The children of `parent` that show `file`, in child order.
std::vector<ek::Sprite*> childrenWithPicture(const ek::Node* parent, const char* file) {
    std::vector<ek::Sprite*> found;
    // Looks at direct children only, not deeper. A picture nested in another child has to be
    // searched for from that child. Children that are not sprites, such as particles or progress
    // bars, fail the cast and are skipped.
    for (ek::Node* child : parent->getChildren()) {
        auto* sprite = dynamic_cast<ek::Sprite*>(child);
        if (sprite && hasPicture(sprite, file)) found.push_back(sprite);
    }
    return found;
}

// Shared setup for the scene tests. Upgrade statuses and settings live outside the scene, so a
// test writes them first and then calls build(). After a build, a changed status needs
// UpgradeAccesories() or a new build before the scene follows it.
class MomCareSceneTest : public ektest::AreaTest {
protected:
    void SetUp() override {
        AreaTest::SetUp();
        InitPhase2();
        // Marks the tutorial as already seen, so that tests which open level 1 get the ordinary
        // opening. It runs after InitPhase2() so that this value is the one that stands. The last
        // test overwrites it for each of its cases.
        ek::Settings::getInstance().setBoolForKey("Phase2Config_HintShow_1", true);
    }

    // The 2 is the area number, which the first test reads back through CurrentPhase. A test may
    // build more than once. It then reassigns its pointer and reads the members again from the new
    // scene.
    Phase2* build(int level) { return openPlayScene<Phase2>(2, level); }

    // Status 0 means not bought and 3 is the highest look these tests use. Type 43 is in the list
    // although the shop's offer does not contain it, so a test that wants only offered stations
    // bought must set 43 back to 0.
    static void setAllUpgrades(int status) {
        for (int type : {8, 9, 10, 18, 43, 28, 29, 30, 31}) Phase2Config::setUpgradeStatus(type, status);
    }
};

TEST_F(MomCareSceneTest, BuildLaysOutHudMapServantAndTags) {
    Phase2* area = build(1);
    EXPECT_EQ(CurrentPhase, 2);
    // The scene is squeezed in width only. Positions below are in the scene's own coordinates, so
    // they are not affected by the 0.8.
    EXPECT_FLOAT_EQ(area->getScaleX(), 0.8f);
    EXPECT_FLOAT_EQ(area->getScaleY(), 1.0f);
    EXPECT_EQ(area->background->getPosition(), ek::Vec2(512, 384));
    ASSERT_NE(area->getTopPanel(), nullptr);
    EXPECT_EQ(area->getTopPanel()->getLocalZOrder(), 100);
    // Building does not start the level. The clock stays still until the opening has played, which
    // later tests wait for with advance().
    EXPECT_FALSE(area->getTopPanel()->isClockRunning());
    ASSERT_NE(area->tileMap, nullptr);
    EXPECT_EQ(area->tileMap->getLocalZOrder(), 100);
    EXPECT_NE(area->walkLayer, nullptr);
    Character* servant = area->getWorker();
    ASSERT_NE(servant, nullptr);
    EXPECT_EQ(servant->kind, 6);
    EXPECT_EQ(servant->getRole(), 4);
    EXPECT_EQ(servant->getLocalZOrder(), 6);
    EXPECT_EQ(servant->getTag(), -1);  // no tag
    EXPECT_EQ(servant->getPosition(), ek::Vec2(971, 423));
    EXPECT_EQ(area->getFirstCustomerTag(), 1000);
    // The next tag is already one past the first straight after the build, so customer tags count
    // up from 1000 and the servant, who has no tag, cannot collide with them.
    EXPECT_EQ(area->getNextCustomerTag(), 1001);
    EXPECT_EQ(area->freeHeadphones, (std::vector<int>{40, 41, 42}));
    // Level 1 lies below level 3, where the shop first appears, so the scene must not create the
    // popup at all.
    EXPECT_EQ(area->getUpgradePopup(), nullptr);
    // The back key is off while the scene is fresh and comes on by itself within the first second,
    // so the check has to be made both before and after the advance.
    EXPECT_FALSE(area->isKeyBackEnabled());
    advance(1.0f);
    EXPECT_TRUE(area->isKeyBackEnabled());
    // All 23 right signs are hidden, each one place above its element.
    const std::vector<ek::Sprite*> signs = area->allRightSigns();
    EXPECT_EQ(signs.size(), 23u);
    for (ek::Sprite* sign : signs) EXPECT_FALSE(sign->isVisible());
    EXPECT_EQ(area->rightSignOf(18)->getLocalZOrder(), 22);
    EXPECT_EQ(area->rightSignOf(18)->getPosition(), ek::Vec2(119, 485));
    EXPECT_EQ(area->rightSignOf(1)->getPosition(), ek::Vec2(961, 560));
    EXPECT_EQ(area->rightSignOf(1)->getLocalZOrder(), 6);
    // An id without a sign gives null, not some other sign, so callers have to test the result
    // before using it.
    EXPECT_EQ(area->rightSignOf(47), nullptr);
}

TEST_F(MomCareSceneTest, ParkedPropsAndTheSecondDiningSetStayOutOfSightEvenWithEverythingOpen) {
    // Level 30 and status 3 rule out a level lock or a missing purchase as the reason why a prop
    // is hidden. Type 43 goes back to 0 afterwards, so the order of these two calls matters.
    setAllUpgrades(3);
    Phase2Config::setUpgradeStatus(43, 0);  // never offered
    Phase2* area = build(30);
    struct Prop {
        const char* name;
        ek::Node* node;
        int z;
    };
    // The pointers are read from the scene, so the table can only be filled after build(). The
    // last column is the expected z order, which a prop keeps even while it is parked.
    const Prop props[] = {
        {"bath tool 55 copy", area->bathToolCopies[0], 1},
        {"bath tool 59 copy", area->bathToolCopies[1], 1},
        {"coffee table", area->coffeeTable, 15},
        {"coffee machine", area->coffeeMachine, 15},
        {"toaster", area->toaster, 15},
        {"machine cup", area->machineCup, 16},
        {"newspaper", area->newspaper, 15},
        {"left chair 2", area->diningChairs2[0], 25},
        {"right chair 2", area->diningChairs2[1], 25},
        {"left leg overlay 2", area->legOverlays2[0], 25},
        {"right leg overlay 2", area->legOverlays2[1], 25},
        {"dining table 2", area->diningTable2, 26},
        {"dining pot 2", area->diningPot2, 26},
        {"left food 2", area->foods2[0], 26},
        {"right food 2", area->foods2[1], 26},
        {"dining dirt 2", area->diningDirt2, 26},
        {"cleaning bubble 2", area->diningCleaning2, 26},
        {"cooking item 2", area->cookingItem2, 30},
        {"egg dish", area->eggDish, 30},
        {"stove", area->stove, 30},
        {"sandwich", area->sandwich, 30},
        {"spare cupboard item", area->spareCupboardItem, 35},
        {"dustbin", area->dustbin, 35},
        {"headphone stand 2", area->headphoneStandsParked[0], 38},
        {"headphone stand 3", area->headphoneStandsParked[1], 38},
    };
    for (const Prop& prop : props) {
        SCOPED_TRACE(prop.name);
        // An ASSERT leaves the whole test at the first null, because the lines after it
        // dereference the node. The trace above names the row that failed.
        ASSERT_NE(prop.node, nullptr);
        EXPECT_EQ(prop.node->getParent(), area);
        EXPECT_EQ(prop.node->getPosition(), kParked);
        EXPECT_FALSE(prop.node->isVisible());
        EXPECT_EQ(prop.node->getLocalZOrder(), prop.z);
    }
    EXPECT_FLOAT_EQ(area->legOverlays2[0]->getScaleX(), 0.8f);
    EXPECT_TRUE(area->legOverlays2[1]->isFlippedX());
    // These two props are also faded out or shrunk to nothing, so making them visible would not be
    // enough to show them.
    EXPECT_EQ(area->diningDirt2->getOpacity(), 0);
    EXPECT_EQ(area->sandwich->getOpacity(), 0);
    EXPECT_FLOAT_EQ(area->sandwich->getScaleX(), 0.0f);
    // The name is the file of the look on offer, and at status 0 that is look 1. The spelling
    // "Tabel" is part of the file name and has to stay as it is.
    EXPECT_EQ(area->diningTable2->getName(), "DiningTabel_1_upgrade.png");
    // The egg dish and the stove carry their parts along.
    EXPECT_EQ(childrenWithPicture(area->eggDish, "Phase2_Egg_Dish_2.png").size(), 2u);
    for (const char* part :
         {"Phase2_Stove_1.png", "Phase2_Stove_2.png", "Phase2_Stove_3.png", "Phase2_Stove_4.png"})
        EXPECT_EQ(childrenWithPicture(area->stove, part).size(), 1u) << part;
}

TEST_F(MomCareSceneTest, DirtIsClearAndCleaningBubblesWaitUnpoppedAtTheirStations) {
    Phase2* area = build(30);
    struct Dirt {
        const char* name;
        ek::Sprite* sprite;
        const char* file;
        ek::Vec2 at;
        int z;
    };
    // Dirt on a pair of stations shares one picture and differs in position. The kitchen has a row
    // here but none in the bubble table below, which is why the tables hold eight and seven rows.
    const Dirt dirt[] = {
        {"bath 1", area->bathDirt[0], "Phase2_Bath_Dirt.png", {611, 550}, 0},
        {"bath 2", area->bathDirt[1], "Phase2_Bath_Dirt.png", {761, 550}, 0},
        {"dining", area->diningDirt, "Phase2_DiningTable_Dirt.png", {196, 533}, 21},
        {"kitchen", area->kitchenDirt, "Phase2_Kitchen_Dirt.png", {288, 137}, 35},
        {"yoga mat 1", area->yogaDirt[0], "Yoga_Carpet_Dirt_1.png", {624, 164}, 35},
        {"yoga mat 2", area->yogaDirt[1], "Yoga_Carpet_Dirt_1.png", {625, 77}, 35},
        {"music chair 1", area->musicDirt[0], "Phase2_MusicChair_Dirt.png", {855, 207}, 35},
        {"music chair 2", area->musicDirt[1], "Phase2_MusicChair_Dirt.png", {973, 202}, 35},
    };
    for (const Dirt& d : dirt) {
        SCOPED_TRACE(d.name);
        ASSERT_NE(d.sprite, nullptr);
        EXPECT_TRUE(hasPicture(d.sprite, d.file));
        EXPECT_EQ(d.sprite->getPosition(), d.at);
        EXPECT_EQ(d.sprite->getLocalZOrder(), d.z);
        // Clear dirt is marked by opacity 0, not by the visible flag, so the sprite stays in place
        // and could be faded in.
        EXPECT_EQ(d.sprite->getOpacity(), 0);
    }
    struct Bubble {
        const char* name;
        CleaningPopup* bubble;
        ek::Vec2 at;
        int z;
    };
    // Most bubbles sit exactly on their dirt. The two for the music chairs do not: chair 1 has its
    // dirt at (855, 207) and its bubble at (856, 184).
    const Bubble bubbles[] = {
        {"bath 1", area->bathCleaning[0], {611, 550}, 1},
        {"bath 2", area->bathCleaning[1], {761, 550}, 1},
        {"dining", area->diningCleaning, {196, 533}, 26},
        {"yoga mat 1", area->yogaCleaning[0], {624, 164}, 35},
        {"yoga mat 2", area->yogaCleaning[1], {625, 77}, 35},
        {"music chair 1", area->musicCleaning[0], {856, 184}, 35},
        {"music chair 2", area->musicCleaning[1], {976, 184}, 35},
    };
    for (const Bubble& b : bubbles) {
        SCOPED_TRACE(b.name);
        ASSERT_NE(b.bubble, nullptr);
        EXPECT_EQ(b.bubble->getParent(), area);
        EXPECT_EQ(b.bubble->getPosition(), b.at);
        EXPECT_EQ(b.bubble->getLocalZOrder(), b.z);
        // An unpopped bubble is one whose back is scaled to zero in width. The bubble node itself
        // is already in the scene at its final position.
        EXPECT_FLOAT_EQ(b.bubble->popupBack->getScaleX(), 0.0f);
    }
    // Nothing in this area makes a station dirty.
    area->ItemDirty(11);
    area->ItemDirty(18);
    EXPECT_EQ(area->bathDirt[0]->getOpacity(), 0);
    EXPECT_EQ(area->diningDirt->getOpacity(), 0);
}

TEST_F(MomCareSceneTest, BathsHoldStoppedSteamAndHiddenFlowerLayersOfTenSwayingFlowers) {
    Phase2* area = build(30);
    const ek::Vec2 steamAt[2] = {{616, 588}, {755, 577}};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i + 1);
        ASSERT_NE(area->bathSteams[i], nullptr);
        EXPECT_EQ(area->bathSteams[i]->getParent(), area);
        EXPECT_EQ(area->bathSteams[i]->getPosition(), steamAt[i]);
        // The particle system is attached at build time but emits nothing yet, so it can be
        // started later without being created.
        EXPECT_FALSE(area->bathSteams[i]->isActive());
        EXPECT_EQ(childrenWithPicture(area->baths[i], "Phase2_Bath_3.png").size(), 1u);
        EXPECT_EQ(childrenWithPicture(area->baths[i], "Phase2_Bath_4.png").front()->getLocalZOrder(), 1);
    }
    // The first layer sits in bath 1, the second in bath 2's inner picture.
    EXPECT_EQ(area->bathFlowers[0]->getParent(), area->baths[0]);
    // The two layers have different parents, so their local positions are measured from different
    // origins. Code that moves or hides the inner picture of bath 2 takes its flowers along.
    EXPECT_EQ(area->bathFlowers[1]->getParent(),
              childrenWithPicture(area->baths[1], "Phase2_Bath_3.png").front());
    // Positions are local to the flower layer, so one table serves both baths even though their
    // layers hang from different parents.
    const ek::Vec2 flowerAt[10] = {{22, 50}, {39, 53}, {65, 55}, {83, 50}, {46, 43},
                                   {70, 37}, {88, 27}, {86, 36}, {58, 35}, {20, 26}};
    for (ek::Sprite* layer : area->bathFlowers) {
        EXPECT_FALSE(layer->isVisible());
        EXPECT_TRUE(hasPicture(layer, "Phase2_Bath_Flower.png"));
        // The loop below indexes ten children directly, so a shorter list has to end the test
        // here.
        ASSERT_EQ(layer->getChildrenCount(), 10u);
        for (int f = 0; f < 10; ++f) {
            auto* flower = dynamic_cast<ek::Sprite*>(layer->getChildren()[f]);
            // Child order and file number go together: child 0 shows Phase2_BathFlower1.png and
            // child 9 shows Phase2_BathFlower10.png. Adding the flowers in another order would
            // pair the wrong picture with each position.
            const std::string file = ek::formatString("Phase2_BathFlower%d.png", f + 1);
            EXPECT_TRUE(hasPicture(flower, file.c_str())) << file;
            // One frame has run since the build.
            EXPECT_NEAR(flower->getPositionX(), flowerAt[f].x, 0.1f) << file;
            EXPECT_NEAR(flower->getPositionY(), flowerAt[f].y, 0.1f) << file;
        }
    }
    // Every flower shrinks toward 0.8 while it drifts up-left, from the first second on.
    advance(1.0f);
    for (ek::Sprite* layer : area->bathFlowers) {
        for (int f = 0; f < 10; ++f) {
            ek::Node* flower = layer->getChildren()[f];
            // The strict upper bound proves that the flower has begun to shrink. The lower bound
            // allows a slack of 0.0001, because a float animation that ends at 0.8 can land
            // slightly below it.
            EXPECT_LT(flower->getScaleX(), 1.0f);
            EXPECT_GE(flower->getScaleX(), 0.8f - 1e-4f);
            EXPECT_LT(flower->getPositionX(), flowerAt[f].x);
            // The y axis points up, so a larger y means the flower has risen.
            EXPECT_GT(flower->getPositionY(), flowerAt[f].y);
        }
    }
}

TEST_F(MomCareSceneTest, JuicersAndTheChoppingBoardCarryTheirParts) {
    Phase2* area = build(30);
    // The flavours run against the juicer order: the first juicer holds flavour 2 and the second
    // holds flavour 1.
    const char* juiceOf[2] = {"Juice_Flavout_2_1.png", "Juice_Flavout_1_1.png"};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i + 1);
        ek::Sprite* juicer = area->juicers[i];
        const ek::Size size = juicer->getContentSize();
        for (const char* part : {"Phase2_Juicer_2.png", "Phase2_Juicer_3.png", "Phase2_Juicer_4.png"}) {
            const std::vector<ek::Sprite*> found = childrenWithPicture(juicer, part);
            ASSERT_EQ(found.size(), 1u) << part;
            // Children are placed from the lower left corner of their parent, so half the content
            // size puts each part in the middle of the juicer.
            EXPECT_EQ(found.front()->getPosition(), ek::Vec2(size.width / 2, size.height / 2)) << part;
            EXPECT_EQ(found.front()->getLocalZOrder(), 1) << part;
        }
        ek::Sprite* juice = area->juicerJuices[i];
        EXPECT_EQ(juice->getParent(), juicer);
        EXPECT_TRUE(hasPicture(juice, juiceOf[i]));
        EXPECT_EQ(juice->getPosition(), ek::Vec2(size.width / 2, size.height / 2 - 10));
        // The anchor at the middle of the bottom edge keeps the foot of the juice fixed when its
        // height is scaled, so the level rises from below. That foot lies 10 under the juicer's
        // centre: in a picture 100 high it would be at 40.
        EXPECT_EQ(juice->getAnchorPoint(), ek::Vec2(0.5f, 0.0f));
        const std::vector<ek::Sprite*> frames = childrenWithPicture(juicer, "JuicerProgress_1.png");
        ASSERT_EQ(frames.size(), 1u);
        EXPECT_EQ(frames.front()->getPosition(), ek::Vec2(21, 79));
        ek::ProgressTimer* bar = area->juicerBars[i];
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->getParent(), juicer);
        // Order 3 draws the bar over the juicer's parts at order 1. It shares its position with
        // the progress frame, so the two must be moved together.
        EXPECT_EQ(bar->getLocalZOrder(), 3);
        EXPECT_EQ(bar->getPosition(), ek::Vec2(21, 79));
        EXPECT_EQ(bar->getType(), ek::ProgressTimer::Type::BAR);
        // The midpoint on the left edge and a change rate in x only make the bar fill from left to
        // right at full height.
        EXPECT_EQ(bar->getMidpoint(), ek::Vec2(0.0f, 0.5f));
        EXPECT_EQ(bar->getBarChangeRate(), ek::Vec2(1.0f, 0.0f));
        EXPECT_FLOAT_EQ(bar->getPercentage(), 0.0f);
        EXPECT_EQ(area->juicerGlasses[i]->getPosition(), ek::Vec2(45, 16));
    }
    // The two juicers do not start alike: the first glass is scaled to nothing, while the second
    // stands at full size.
    EXPECT_FLOAT_EQ(area->juicerGlasses[0]->getScaleX(), 0.0f);
    EXPECT_FLOAT_EQ(area->juicerGlasses[1]->getScaleX(), 1.0f);

    ek::Sprite* board = area->choppingBoard;
    const ek::Vec2 centre(board->getContentSize().width / 2, board->getContentSize().height / 2);
    for (const char* part : {"Phase2_ChoppingBoardItem_1.png", "Phase2_Knife.png",
                             "Phase2_ChoppingBoardItem_2.png", "Phase2_ChoppingBoardItem_3.png"}) {
        const std::vector<ek::Sprite*> found = childrenWithPicture(board, part);
        ASSERT_EQ(found.size(), 1u) << part;
        // All four parts share one centre and one order, so the order in which they were added
        // decides which is drawn on top.
        EXPECT_EQ(found.front()->getPosition(), centre) << part;
        EXPECT_EQ(found.front()->getLocalZOrder(), 30) << part;
    }
    EXPECT_TRUE(hasPicture(area->choppingKnife, "Phase2_Knife.png"));
    ASSERT_NE(area->choppingParticle, nullptr);
    EXPECT_EQ(area->choppingParticle->getParent(), board);
    EXPECT_FALSE(area->choppingParticle->isActive());
}

TEST_F(MomCareSceneTest, LockedStationsHideAndTheirSignsShowUntilTheirLevel) {
    // Level 1: baths (7, 22), yoga mat 1 (8), the kitchen and the juicers are still locked.
    Phase2* area = build(1);
    EXPECT_FALSE(area->baths[0]->isVisible());
    EXPECT_TRUE(area->bathSigns[0]->isVisible());
    EXPECT_TRUE(area->bathSigns[1]->isVisible());
    EXPECT_TRUE(area->yogaSigns[0]->isVisible());
    EXPECT_FALSE(area->juicers[0]->isVisible());
    EXPECT_FALSE(area->choppingBoard->isVisible());
    // The headphone stand and the first music chair need no later level, so they are there from
    // level 1 on.
    EXPECT_TRUE(area->headphoneStand->isVisible());
    EXPECT_TRUE(area->musicChairs[0]->isVisible());

    Phase2Config::setUpgradeStatus(28, 1);  // bought, so only its lock decided its sign
    // At level 8 the first bath is open, since 8 is past its level 7, while the second still waits
    // for 22. The juicers also open one at a time, with only the first out by now.
    area = build(8);
    EXPECT_TRUE(area->baths[0]->isVisible());
    EXPECT_FALSE(area->bathSigns[0]->isVisible());
    EXPECT_FALSE(area->baths[1]->isVisible());
    EXPECT_TRUE(area->bathSigns[1]->isVisible());
    EXPECT_FALSE(area->yogaSigns[0]->isVisible());
    EXPECT_TRUE(area->juicers[0]->isVisible());
    EXPECT_FALSE(area->juicers[1]->isVisible());
}

// --- upgrades ---

TEST_F(MomCareSceneTest, UpgradesAtLevelZeroHideTheirStationsShowTheirSignsAndNameTheFirstLook) {
    // At level 30 the level locks are out of the way, so what hides here is hidden for want of a
    // purchase.
    setAllUpgrades(0);
    Phase2* area = build(30);
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(area->waitingChairs[i]->isVisible()) << i;
        // The name gives the look that would be bought next or is already owned, so status 0 and
        // status 1 both give look 1. Status 2 gives look 2.
        EXPECT_EQ(area->waitingChairs[i]->getName(), "Phase2_WaitingChar_1_upgrade.png") << i;
    }
    // There are three waiting chairs but two signs. They belong to types 9 and 10, while the first
    // chair, type 8, has none.
    EXPECT_TRUE(area->waitingSigns[0]->isVisible());
    EXPECT_TRUE(area->waitingSigns[1]->isVisible());
    for (ek::Sprite* part :
         {area->diningTable, area->diningPot, area->diningChairs[0], area->diningChairs[1]})
        EXPECT_FALSE(part->isVisible());
    EXPECT_EQ(area->diningTable->getName(), "DiningTabel_1_upgrade.png");
    for (int i = 0; i < 2; ++i) {
        EXPECT_FALSE(area->yogaMats[i]->isVisible()) << i;
        EXPECT_EQ(area->yogaMats[i]->getName(), "Yoga_Carpet_1_5_upgrade.png") << i;
        EXPECT_TRUE(area->yogaSigns[i]->isVisible()) << i;
        EXPECT_FALSE(area->musicChairs[i]->isVisible()) << i;
        EXPECT_EQ(area->musicChairs[i]->getName(), "Music_Chair_1_upgrade.png") << i;
    }
    // Only the second music chair, type 31, has a sign of its own. Type 30 hides without one.
    EXPECT_TRUE(area->musicSign31->isVisible());
}

TEST_F(MomCareSceneTest, BoughtUpgradesShowTheirLevelsPicturesAndNames) {
    // The statuses differ between neighbouring stations, so a station that reads its neighbour's
    // status shows the wrong picture. They are set before build() because the scene picks its
    // pictures while it is built.
    Phase2Config::setUpgradeStatus(8, 2);
    Phase2Config::setUpgradeStatus(9, 3);
    Phase2Config::setUpgradeStatus(10, 1);
    Phase2Config::setUpgradeStatus(18, 3);
    Phase2Config::setUpgradeStatus(28, 2);
    Phase2Config::setUpgradeStatus(29, 1);
    Phase2Config::setUpgradeStatus(30, 3);
    Phase2Config::setUpgradeStatus(31, 2);
    // Level 1: yoga mat 1 is not unlocked yet, but bought it shows.
    Phase2* area = build(1);
    struct Look {
        ek::Sprite* station;
        const char* picture;
        const char* name;
    };
    // Each name is the picture's file name with "_upgrade" before the extension. In the yoga mat
    // files the first number is the look and the 5 stays fixed: status 2 gives
    // Yoga_Carpet_2_5.png.
    const Look looks[] = {
        {area->waitingChairs[0], "Phase2_WaitingChar_2.png", "Phase2_WaitingChar_2_upgrade.png"},
        {area->waitingChairs[1], "Phase2_WaitingChar_3.png", "Phase2_WaitingChar_3_upgrade.png"},
        {area->waitingChairs[2], "Phase2_WaitingChar_1.png", "Phase2_WaitingChar_1_upgrade.png"},
        {area->diningTable, "DiningTabel_3.png", "DiningTabel_3_upgrade.png"},
        {area->yogaMats[0], "Yoga_Carpet_2_5.png", "Yoga_Carpet_2_5_upgrade.png"},
        {area->yogaMats[1], "Yoga_Carpet_1_5.png", "Yoga_Carpet_1_5_upgrade.png"},
        {area->musicChairs[0], "Music_Chair_3.png", "Music_Chair_3_upgrade.png"},
        {area->musicChairs[1], "Music_Chair_2.png", "Music_Chair_2_upgrade.png"},
    };
    for (const Look& look : looks) {
        SCOPED_TRACE(look.name);
        EXPECT_TRUE(hasPicture(look.station, look.picture));
        EXPECT_EQ(look.station->getName(), look.name);
    }
    // The chairs have no status of their own and follow the table's, type 18. The first number is
    // that status, 3, and the last is the side: 1 for the left chair, 0 for the right.
    EXPECT_TRUE(hasPicture(area->diningChairs[0], "Phase2DiningChair_3_1.png"));
    EXPECT_TRUE(hasPicture(area->diningChairs[1], "Phase2DiningChair_3_0.png"));
    EXPECT_TRUE(area->yogaMats[0]->isVisible());
    EXPECT_TRUE(area->yogaMats[1]->isVisible());
    for (ek::Sprite* sign : {area->waitingSigns[0], area->waitingSigns[1], area->yogaSigns[0],
                             area->yogaSigns[1], area->musicSign31})
        EXPECT_FALSE(sign->isVisible());
    // Dining set 1 keeps its unlock test (level 2): bought, it still waits for its level.
    EXPECT_FALSE(area->diningTable->isVisible());
    EXPECT_FALSE(area->diningChairs[0]->isVisible());
}

TEST_F(MomCareSceneTest, EachPurchaseBringsOutOnlyItsOwnCompanions) {
    setAllUpgrades(0);
    Phase2* area = build(30);
    // A badge is found by its fixed tag among the station's children. If a station had none, the
    // lookup would give null and the ASSERT in the loop below would stop the test.
    const auto badge = [](ek::Node* station) { return station->getChildByTag(55555); };
    struct Watched {
        const char* name;
        ek::Node* node;
    };
    // The last six rows, from the dining table to the right food, appear in no purchase. They
    // prove that the call leaves them alone: buying type 18 brings out the pot and chairs but does
    // not show the table itself.
    const std::vector<Watched> watched = {
        {"waiting sign 9", area->waitingSigns[0]},
        {"waiting sign 10", area->waitingSigns[1]},
        {"yoga sign 28", area->yogaSigns[0]},
        {"yoga sign 29", area->yogaSigns[1]},
        {"music sign 31", area->musicSign31},
        {"dining pot 1", area->diningPot},
        {"left chair 1", area->diningChairs[0]},
        {"right chair 1", area->diningChairs[1]},
        {"left chair badge", badge(area->diningChairs[0])},
        {"right chair badge", badge(area->diningChairs[1])},
        {"yoga mat 1 badge", badge(area->yogaMats[0])},
        {"yoga mat 2 badge", badge(area->yogaMats[1])},
        {"music chair 1 badge", badge(area->musicChairs[0])},
        {"music chair 2 badge", badge(area->musicChairs[1])},
        {"dining table 1", area->diningTable},
        {"waiting chair 1", area->waitingChairs[0]},
        {"left leg overlay 1", area->legOverlays[0]},
        {"right leg overlay 1", area->legOverlays[1]},
        {"left food 1", area->foods[0]},
        {"right food 1", area->foods[1]},
    };
    // The strings must match the names in the watched list exactly, since they are the only link
    // between the two tables.
    struct Purchase {
        int type;
        std::vector<std::string> shown;
        std::vector<std::string> hidden;
    };
    const Purchase purchases[] = {
        {8, {}, {}},
        {9, {}, {"waiting sign 9"}},
        {10, {}, {"waiting sign 10"}},
        {18, {"dining pot 1", "left chair 1", "right chair 1", "left chair badge", "right chair badge"}, {}},
        {28, {"yoga mat 1 badge"}, {"yoga sign 28"}},
        {29, {"yoga mat 2 badge"}, {"yoga sign 29"}},
        {30, {"music chair 1 badge"}, {}},
        {31, {"music chair 2 badge"}, {"music sign 31"}},
        {43, {}, {}},
    };
    for (const Purchase& purchase : purchases) {
        SCOPED_TRACE(purchase.type);
        // One scene serves all the purchases, so their effects add up. Taking a new snapshot
        // before each one means that only the change made by this purchase is judged.
        std::vector<bool> before;
        for (const Watched& w : watched) {
            ASSERT_NE(w.node, nullptr) << w.name;
            before.push_back(w.node->isVisible());
        }
        // The status is stored before the call, because the chairs must end up with pictures for
        // status 2, as checked after the loop.
        Phase2Config::setUpgradeStatus(purchase.type, 2);
        area->UpgradeAccesories(purchase.type);
        for (std::size_t i = 0; i < watched.size(); ++i) {
            const std::string name = watched[i].name;
            // A node keeps its earlier state unless this purchase names it. For type 28 the mat's
            // badge becomes true and "yoga sign 28" becomes false, while "waiting sign 9" stays
            // false from the earlier purchase of type 9.
            bool expected = before[i];
            for (const std::string& s : purchase.shown) expected = expected || s == name;
            for (const std::string& h : purchase.hidden) expected = expected && h != name;
            EXPECT_EQ(watched[i].node->isVisible(), expected) << name;
        }
    }
    EXPECT_TRUE(hasPicture(area->diningChairs[0], "Phase2DiningChair_2_1.png"));
    EXPECT_TRUE(hasPicture(area->diningChairs[1], "Phase2DiningChair_2_0.png"));
}

TEST_F(MomCareSceneTest, TheShopOpensFromLevelThreeOffersTheEightStationsAndItsCloseOpensTheLevel) {
    Phase2* area = build(2);
    EXPECT_EQ(area->getUpgradePopup(), nullptr);
    // Without a shop the opening runs by itself, and 3.7 seconds are enough for it to start the
    // clock.
    advance(3.7f);
    EXPECT_TRUE(area->getTopPanel()->isClockRunning());

    area = build(3);
    UpgradePopup* shop = area->getUpgradePopup();
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->getParent(), area);
    EXPECT_EQ(shop->getLocalZOrder(), 100);
    EXPECT_TRUE(shop->isShown());
    const std::vector<ek::Sprite*> offer = area->upgradeStations();
    const std::vector<ek::Sprite*> expected = {
        area->waitingChairs[0], area->waitingChairs[1], area->waitingChairs[2], area->diningTable,
        area->yogaMats[0],      area->yogaMats[1],      area->musicChairs[0],   area->musicChairs[1]};
    // Vector equality compares the pointers in order, so this fixes the sequence of the offer as
    // well as its content: types 8, 9, 10, 18, 28, 29, 30, 31.
    EXPECT_EQ(offer, expected);
    // Ten seconds is far beyond the 3.7 that level 2 needed, so a clock that is still stopped is
    // not merely late.
    advance(10.0f);
    EXPECT_FALSE(area->getTopPanel()->isClockRunning());  // the level waits for the shop

    // Everything fully upgraded: the shop closes unseen and the opening follows about 0.5 s later.
    setAllUpgrades(3);
    area = build(3);
    ASSERT_NE(area->getUpgradePopup(), nullptr);
    // The popup object exists even with nothing left to sell, so a non-null pointer does not mean
    // that the shop is on screen.
    EXPECT_FALSE(area->getUpgradePopup()->isShown());
    // The two checks bracket the start of the clock between 3.9 and 4.3 seconds. The usual opening
    // of at most 3.7 plus the extra 0.5 gives 4.2, which falls inside.
    advance(3.9f);
    EXPECT_FALSE(area->getTopPanel()->isClockRunning());
    advance(0.4f);
    EXPECT_TRUE(area->getTopPanel()->isClockRunning());
}

// --- the tutorial's gate ---

TEST_F(MomCareSceneTest, TheTutorialRunsOnlyOnTheFirstPlayOfTheNewestLevelOne) {
    ek::Settings& store = ek::Settings::getInstance();
    struct Case {
        const char* name;
        bool shownBefore;
        int newestLevel;
        int level;
        bool tutorial;
    };
    // The tutorial needs an unset flag, a newest level of 1 and level 1 being played. The second
    // row breaks only the flag and the third only the newest level, so each of those conditions is
    // tested alone.
    const Case cases[] = {
        {"first play", false, 1, 1, true},
        {"played before", true, 1, 1, false},
        {"replay after passing it", false, 2, 1, false},
        {"level 2", false, 2, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both values outlive a scene and the first case changes the flag by running the tutorial,
        // so every case has to write them again before it builds.
        store.setBoolForKey("Phase2Config_HintShow_1", c.shownBefore);
        Phase2Config::setCurrentLevel(c.newestLevel);
        Phase2* area = build(c.level);
        advance(3.7f);
        EXPECT_EQ(area->isTutorialActive(), c.tutorial);
        EXPECT_EQ(area->getHint() != nullptr, c.tutorial);
        // After the opening exactly one of the two is under way: the tutorial holds the clock
        // still, and without it the clock runs.
        EXPECT_EQ(area->getTopPanel()->isClockRunning(), !c.tutorial);
        EXPECT_EQ(area->getCustomersEntered(), 1);
        if (c.tutorial) {
            EXPECT_EQ(area->getHint()->getParent(), area);
            EXPECT_EQ(area->getHint()->getLocalZOrder(), 1000000);
            EXPECT_EQ(area->tutorialSteps, (std::vector<int>{8, 30, 40, 30, 1}));
            // All five steps are still waiting although the tutorial counts as active. The hint is
            // already attached at this point but not yet visible.
            EXPECT_EQ(area->getHint()->stepsLeft(), 5u);
            EXPECT_FALSE(area->getHint()->isVisible());
            // No spawner in the tutorial: nobody else comes.
            advance(20.0f);
            EXPECT_EQ(area->getCustomersEntered(), 1);
            Character* mother = area->customersOnStage().front();
            // The only customer of the tutorial has the progress of her bubble switched off, even
            // after the 20 seconds of waiting.
            EXPECT_FALSE(mother->bubble->progressEnabled);
        }
        // The flag is set as the tutorial starts: a level left half-way does not bring it back.
        EXPECT_TRUE(store.getBoolForKey("Phase2Config_HintShow_1") || c.newestLevel != 1);
    }
}

}  // namespace
