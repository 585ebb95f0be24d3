/*
 * Builds the play scene out of sprites at fixed points, ties station sprites to station numbers,
 * and lets customers in one at a time. Visibility is decided twice: dress() runs the unlock test
 * while sprites are made, and InitUpgrade() later applies the upgrade status on top. That
 * visibility is shared state, because getRandomActivity() reads it to tell which needs a newcomer
 * can have. buildStations() therefore has to run before InitUpgrade() and before the first spawn,
 * as both use the station pointers without a null test. CharacterEntry() handles the waiting and
 * spawnAttempt() the entering, which ends quietly when no chair is free or the level's customers
 * are all in.
 */
#include "areas/momcare/Phase2.h"

#include <new>

#include "actions/Actions.h"
#include "areas/momcare/Phase2Needs.h"
#include "base/Log.h"
#include "characters/Character.h"
#include "characters/CharacterPopup.h"
#include "core/Effects.h"
#include "core/Globals.h"
#include "core/NodeBuilders.h"
#include "core/ScreenSetup.h"
#include "core/Sounds.h"
#include "core/demoClass.h"
#include "hud/NewUnlock.h"
#include "hud/TopPanel.h"
#include "platform/Seams.h"
#include "promotion/LocalAds.h"
#include "scene/Create.h"
#include "scene/Director.h"
#include "storage/Settings.h"

namespace {

// Runs parallel to the list from upgradeStations(): entry i here is the type of sprite i there, so
// 18 at index 3 goes with the dining table. Change both together, or the shop pairs a type with
// the wrong sprite.
const int kOfferTypes[] = {8, 9, 10, 18, 28, 29, 30, 31};
// Newcomers are placed here before they walk to their waiting chair.
const ek::Vec2 kStartAt(405, 534);

}  // namespace

ek::Scene* Phase2::createScene() {
    return sceneWithHouseAds(Phase2::create());
}

Phase2* Phase2::create() {
    return ek::createWithInit<Phase2>();
}

bool Phase2::init() {
    // Nothing of this area is built when the base fails, so the sprite members stay null.
    if (!PlayArea::init()) return false;
    enterArea();

    const ek::Size win = ek::Director::getInstance()->getWinSize();
    // The only sprite centred by the window size; the stations use fixed coordinates. It also
    // carries the spawn delays of CharacterEntry().
    background = placeSprite(this, "Phase2_Bg.png", ek::Vec2(win.width / 2, win.height / 2), 0);
    addHud(100);
    loadTileMap();

    // Has to come before finishBuild(), whose later setup changes textures and visibility on these
    // sprites.
    buildStations();

    finishBuild();
    return true;
}

// The id picks the unlock level, not the sprite, so several sprites can share one: the dining
// table, its pot and the left chair all pass 18 and appear together.
void Phase2::dress(ek::Sprite* station, int id, bool rays) {
    Phase2Config::MaintainTool(id, station);
    if (rays) addStationRays(station, id, &Phase2Config::MaintainRays);
}

void Phase2::addRightSign(int point, ek::Sprite* element, int z) {
    // The sign is a child of the scene, not of the element. It copies the position once and does
    // not follow a later move, and hiding the element leaves the sign as it is. Place the element
    // for good before calling this.
    ek::Sprite* sign = placeSprite(this, "CommonDone.png", element->getPosition(), z + 1);
    _rightSigns.emplace_back(point, sign);
}

ek::Sprite* Phase2::rightSignOf(int point) const {
    // The first entry wins if a point were added twice. The sandwich's sign is not in this list,
    // so asking for 47 gives null.
    for (const auto& entry : _rightSigns) {
        if (entry.first == point) return entry.second;
    }
    return nullptr;
}

void Phase2::park(ek::Node* node) {
    // Overwrites the position, so whatever is to be placed relative to this node must read its
    // position before the call. Children go along with it.
    node->setPosition(kParkedAt, kParkedAt);
    node->setVisible(false);
}

CleaningPopup* Phase2::addCleaning(ek::Vec2 position, int z) {
    CleaningPopup* bubble = CleaningPopup::create();
    // Callers store the null as it is, so a cleaning bubble member has to be tested before use.
    if (!bubble) return nullptr;
    bubble->setPosition(position);
    addChild(bubble, z);
    return bubble;
}

ek::ParticleSystemQuad* Phase2::addStoppedParticle(ek::Node* parent, const char* file, ek::Vec2 position,
                                                   int z) {
    return AddParticle(parent, file, position, true, false, z);
}

void Phase2::addBathFlowers(ek::Node* parent) {
    static const ek::Vec2 kFlowerAt[10] = {{22, 50}, {39, 53}, {65, 55}, {83, 50}, {46, 43},
                                           {70, 37}, {88, 27}, {86, 36}, {58, 35}, {20, 26}};
    ek::Sprite* layer = placeSprite(parent, "Phase2_Bath_Flower.png", centreOf(parent), 0);
    layer->setVisible(false);
    // The first call fills slot 0 and later calls slot 1, so bath 11 must get its flowers before
    // bath 12. A third call would overwrite slot 1.
    bathFlowers[bathFlowers[0] ? 1 : 0] = layer;
    // Whole seconds, both ends included; each flower draws its own.
    const auto pick = [](int low, int high) {
        // The bound is exclusive, hence the + 1: pick(1, 3) draws 0 to 2 and returns 1 to 3.
        return static_cast<float>(low + static_cast<int>(ek::Random::arc4randomUniform(high - low + 1)));
    };
    for (int i = 0; i < 10; ++i) {
        ek::Sprite* flower =
            placeSprite(layer, ek::formatString("Phase2_BathFlower%d.png", i + 1), kFlowerAt[i], 0);
        // Drawn into locals first, because C++ does not fix the order in which function arguments
        // are evaluated.
        const float shrink = pick(1, 3);
        const float drift = pick(1, 5);
        const float grow = pick(1, 3);
        const float back = pick(1, 5);
        const float rest = pick(0, 3);
        // A spawn lasts as long as its longer part. With shrink 1, drift 4, grow 3, back 2 and
        // rest 1, a round takes 4 + 3 + 1 = 8 s. The two moves cancel out and the scale ends at
        // 1.0, so a flower does not wander off however often this repeats.
        flower->runAction(ek::RepeatForever::create(ek::Sequence::create(
            ek::Spawn::create(ek::ScaleTo::create(shrink, 0.8f), ek::MoveBy::create(drift, ek::Vec2(-5, 5))),
            ek::Spawn::create(ek::ScaleTo::create(grow, 1.0f), ek::MoveBy::create(back, ek::Vec2(5, -5))),
            ek::DelayTime::create(rest))));
    }
}

void Phase2::buildBathSide() {
    placeSprite(this, "Phase2_Gallery.png", {695, 678}, 0);
    placeSprite(this, "Phase2SideWall_1.png", {770, 622}, 2);
    placeSprite(this, "Phase2_EntryMat.png", {522, 542}, 0);
    placeSprite(this, "Phase2_KitchenCupboard.png", {190, 195}, 35);
    placeSprite(this, "Music_Center_Tabel.png", {905, 37}, 38);

    const ek::Vec2 bathAt[2] = {{611, 550}, {761, 550}};
    const ek::Vec2 steamAt[2] = {{616, 588}, {755, 577}};
    ek::Sprite* innerOfBath2 = nullptr;
    for (int i = 0; i < 2; ++i) {
        baths[i] = placeSprite(this, "Phase2_Bath_1.png", bathAt[i], 0);
        dress(baths[i], 11 + i, false);
        ek::Sprite* inner = placeSprite(baths[i], "Phase2_Bath_3.png", centreOf(baths[i]), 0);
        // Kept because the flowers of the second bath hang inside its inner picture, while those
        // of the first hang on the bath sprite itself.
        if (i == 1) innerOfBath2 = inner;
        addNewBadge(baths[i], {54, 158}, 1);
        addRightSign(11 + i, baths[i], 0);
        bathSteams[i] = addStoppedParticle(this, "FrySteamParticle.plist", steamAt[i], 0);
        bathDirt[i] = placeSprite(this, "Phase2_Bath_Dirt.png", bathAt[i], 0);
        // Dirt is hidden by opacity rather than by the visible flag, so showing it means raising
        // the opacity.
        bathDirt[i]->setOpacity(0);
        placeSprite(baths[i], "Phase2_Bath_4.png", centreOf(baths[i]), 1);
    }
    bathTool55 = placeSprite(this, "Phase2_BathTool_2.png", {909, 68}, 38);
    dress(bathTool55, 55, true);
    addRightSign(55, bathTool55, 38);
    bathTool59 = placeSprite(this, "Phase2_BathTool_1.png", {833, 50}, 38);
    dress(bathTool59, 59, true);
    addRightSign(59, bathTool59, 38);
    // The positions given here are replaced at once by park() below; a copy needs a new position
    // as well as the visible flag to appear.
    bathToolCopies[0] = placeSprite(this, "Phase2_BathTool_2.png", {843, 600}, 1);
    bathToolCopies[1] = placeSprite(this, "Phase2_BathTool_1.png", {843, 536}, 1);
    for (ek::Sprite* copy : bathToolCopies) park(copy);
    for (int i = 0; i < 2; ++i) bathCleaning[i] = addCleaning(bathAt[i], 1);
    addBathFlowers(baths[0]);
    addBathFlowers(innerOfBath2);
}

void Phase2::buildWaitingArea() {
    cashCounter = placeSprite(this, "Phase2CashCounter_1.png", {1030, 462}, 5);
    placeSprite(this, "Phase2CashCounter_File.png", {1065, 530}, 5);
    cashMachine = placeSprite(this, "Phase2CashCounter_Machine.png", {961, 560}, 5);
    addRightSign(1, cashMachine, 5);
    placeSprite(this, "Phase2CashCounter_Phone.png", {889, 521}, 5);
    placeSprite(this, "Phase2CashCounter_Compuer.png", {904, 448}, 5);
    placeSprite(this, "Phase2_TreePot_3.png", {484, 498}, 15);
    // The chairs are not passed to dress(): no unlock level applies to them, and InitUpgrade()
    // alone hides the ones whose upgrade status is 0.
    const float waitingX[3] = {440, 517, 591};
    for (int i = 0; i < 3; ++i)
        waitingChairs[i] = placeSprite(this, "Phase2_WaitingChar_1.png", {waitingX[i], 357}, 15);
    placeSprite(this, "Phase2_TreePot_2.png", {35, 253}, 15);
    coffeeTable = placeSprite(this, "Coffee_Tabel.png", {501, 321}, 15);
    coffeeMachine = placeSprite(this, "Coffee_Machine.png", {416, 370}, 15);
    toaster = placeSprite(this, "Coffee_MachineToaster.png", {584, 340}, 15);
    machineCup = placeSprite(this, "Coffee_MachineCup.png", {466, 337}, 16);
    newspaper = placeSprite(this, "Coffee_NewsPaper.png", {549, 345}, 15);
    for (ek::Sprite* prop : {coffeeTable, coffeeMachine, toaster, machineCup, newspaper}) park(prop);
}

void Phase2::buildDiningSets() {
    diningTable = placeSprite(this, "DiningTabel_1.png", {197, 466}, 21);
    // The table's visible flag also answers for need 18 in getRandomActivity().
    dress(diningTable, 18, false);
    placeSprite(this, "DiningTabel_Carpet.png", {201, 475}, 20);
    diningChairs[0] = placeSprite(this, "Phase2DiningChair_1_1.png", {119, 485}, 20);
    dress(diningChairs[0], 18, false);
    addNewBadge(diningChairs[0], {32, 202}, 1);
    addRightSign(18, diningChairs[0], 21);
    diningChairs[1] = placeSprite(this, "Phase2DiningChair_1_0.png", {276, 485}, 20);
    dress(diningChairs[1], 19, false);
    addNewBadge(diningChairs[1], {49, 208}, 1);
    addRightSign(19, diningChairs[1], 21);
    legOverlays[0] = placeSprite(this, "Zazor_Sitting_Side_Idle_Leg.png", {124, 518}, 20);
    legOverlays[1] = placeSprite(this, "Zazor_Sitting_Side_Idle_Leg.png", {272, 517}, 20);
    // One picture serves both seats; the right one is mirrored to face the table.
    legOverlays[1]->setFlippedX(true);
    for (ek::Sprite* leg : legOverlays) {
        leg->setScale(1.0f);
        leg->setVisible(false);
    }
    diningPot = placeSprite(this, "Phase2_Dining_Pot.png", {196, 533}, 21);
    dress(diningPot, 18, false);
    foods[0] = placeSprite(this, "Ph2_DiningTableChocolate.png", {164, 527}, 21);
    foods[1] = placeSprite(this, "Ph2_DiningTableChocolate.png", {227, 527}, 21);
    for (ek::Sprite* food : foods) food->setVisible(false);
    // The dirt and the bubble take their place from the pot, so moving the pot in the layout moves
    // them too.
    diningDirt = placeSprite(this, "Phase2_DiningTable_Dirt.png", diningPot->getPosition(), 21);
    diningDirt->setOpacity(0);
    diningCleaning = addCleaning(diningPot->getPosition(), 26);

    diningChairs2[0] = placeSprite(this, "Phase2DiningChair_1_1.png", {125, 456}, 25);
    park(diningChairs2[0]);
    legOverlays2[0] = placeSprite(this, "Zazor_Sitting_Side_Idle_Leg.png", {140, 474}, 25);
    diningChairs2[1] = placeSprite(this, "Phase2DiningChair_1_0.png", {277, 456}, 25);
    park(diningChairs2[1]);
    legOverlays2[1] = placeSprite(this, "Zazor_Sitting_Side_Idle_Leg.png", {269, 474}, 25);
    legOverlays2[1]->setFlippedX(true);
    for (ek::Sprite* leg : legOverlays2) {
        leg->setScale(0.8f);
        park(leg);
    }
    diningTable2 = placeSprite(this, "DiningTabel_1.png", {196, 450}, 26);
    diningPot2 = placeSprite(this, "Phase2_Dining_Pot.png", {192, 505}, 26);
    foods2[0] = placeSprite(this, "Ph2_DiningTableChocolate.png", {166, 483}, 26);
    foods2[1] = placeSprite(this, "Ph2_DiningTableChocolate.png", {233, 483}, 26);
    // Reads the pot's position while it is still on screen. If the pot were parked first, the dirt
    // and the bubble would be created at the parking point.
    diningDirt2 = placeSprite(this, "Phase2_DiningTable_Dirt.png", diningPot2->getPosition(), 26);
    diningDirt2->setOpacity(0);
    diningCleaning2 = addCleaning(diningPot2->getPosition(), 26);
    // The element type is spelled out because sprites and a cleaning bubble are mixed, and the
    // compiler could not deduce a common type. The bubble may be null, hence the test in the loop.
    for (ek::Node* part : std::initializer_list<ek::Node*>{diningTable2, diningPot2, foods2[0], foods2[1],
                                                           diningDirt2, diningCleaning2}) {
        if (part) park(part);
    }
}

void Phase2::addJuicerParts(int i, const char* juice) {
    ek::Sprite* juicer = juicers[i];
    const ek::Vec2 centre = centreOf(juicer);
    placeSprite(juicer, "Phase2_Juicer_2.png", centre, 1);
    juicerJuices[i] = placeSprite(juicer, juice, ek::Vec2(centre.x, centre.y - 10), 1);
    // Anchored at the bottom middle, so a change of vertical scale moves the juice's surface while
    // its base stays put.
    juicerJuices[i]->setAnchorPoint(ek::Vec2(0.5f, 0.0f));
    placeSprite(juicer, "Phase2_Juicer_3.png", centre, 1);
    placeSprite(juicer, "Phase2_Juicer_4.png", centre, 1);
    ek::Sprite* frame = placeSprite(juicer, "JuicerProgress_1.png", {21, 79}, 1);
    ek::Sprite* fill = ek::Sprite::create("JuicerProgress_2.png");
    // A missing picture gives an empty sprite, so the timer still gets a sprite to work with. The
    // timer itself can fail too, and juicerBars[i] is then null.
    if (!fill) fill = ek::Sprite::create();
    juicerBars[i] = ek::ProgressTimer::create(fill);
    if (juicerBars[i]) {
        juicerBars[i]->setType(ek::ProgressTimer::Type::BAR);
        // The midpoint on the left edge and a change rate of 1 across and 0 up make the bar grow
        // from left to right at full height: 25 percent shows its left quarter.
        juicerBars[i]->setMidpoint(ek::Vec2(0.0f, 0.5f));
        juicerBars[i]->setBarChangeRate(ek::Vec2(1.0f, 0.0f));
        juicerBars[i]->setPercentage(0.0f);
        juicerBars[i]->setPosition(frame->getPosition());
        // Above the frame, which sits at the same point with z 1.
        juicer->addChild(juicerBars[i], 3);
    }
    juicerGlasses[i] = placeSprite(juicer, "Juice_Glass_1.png", {45, 16}, 1);
}

void Phase2::buildKitchen() {
    placeSprite(this, "Phase2_KitchenCupboard_1.png", {190, 195}, 30);
    cookingItem = placeSprite(this, "CookingPanelItem_2.png", {47, 44}, 36);
    dress(cookingItem, 20, true);
    addRightSign(20, cookingItem, 36);
    cookingItem2 = placeSprite(this, "CookingPanelItem_1.png", {81, 244}, 30);
    park(cookingItem2);
    eggDish = placeSprite(this, "Phase2_Egg_Dish_1.png", {180, 241}, 30);
    park(eggDish);
    // Child positions are relative to the dish, so adding the eggs after parking it is harmless;
    // they come back with the dish.
    placeSprite(eggDish, "Phase2_Egg_Dish_2.png", {35, 29}, 0);
    placeSprite(eggDish, "Phase2_Egg_Dish_2.png", {25, 18}, 0);
    stove = placeSprite(this, "Phase2_Stove_0.png", {245, 250}, 30);
    park(stove);
    for (int i = 1; i <= 4; ++i)
        placeSprite(stove, ek::formatString("Phase2_Stove_%d.png", i), centreOf(stove), 30);
    choppingBoard = placeSprite(this, "Phase2_ChoppingBoard.png", {43, 208}, 30);
    dress(choppingBoard, 15, true);
    addRightSign(15, choppingBoard, 30);
    // The board's parts share its centre in the board's own coordinates, so their pictures line up
    // as layers and move with it.
    const ek::Vec2 board = centreOf(choppingBoard);
    placeSprite(choppingBoard, "Phase2_ChoppingBoardItem_1.png", board, 30);
    choppingKnife = placeSprite(choppingBoard, "Phase2_Knife.png", board, 30);
    placeSprite(choppingBoard, "Phase2_ChoppingBoardItem_2.png", board, 30);
    placeSprite(choppingBoard, "Phase2_ChoppingBoardItem_3.png", board, 30);
    choppingParticle = addStoppedParticle(choppingBoard, "Prtcl_VegCut2.plist", board, 30);
    saladSign = placeSprite(this, "Phase2_Thinking_Salad.png", {30, 146}, 35);
    dress(saladSign, 15, false);
    sandwich = placeSprite(this, "Coffee_MachineSandwhich.png", {42, 291}, 30);
    Phase2Config::MaintainTool(47, sandwich);
    // Comes after the unlock test, so the sandwich ends up hidden whatever that test decided.
    // Opacity 0 and scale 0 hide it as well, so showing it means undoing all of these.
    park(sandwich);
    sandwich->setOpacity(0);
    sandwich->setScale(0.0f);
    addStationRays(sandwich, 47, &Phase2Config::MaintainRays);
    // Shown by no job: the sandwich and coffee come from the coffee cup (13).
    _sandwichSign = placeSprite(this, "CommonDone.png", sandwich->getPosition(), 31);
    coffeeCup = placeSprite(this, "Coffee_MachineCup.png", {41, 366}, 30);
    dress(coffeeCup, 13, true);
    addRightSign(13, coffeeCup, 30);
    const ek::Vec2 juicerAt[2] = {{199, 137}, {266, 135}};
    const char* juiceOf[2] = {"Juice_Flavout_2_1.png", "Juice_Flavout_1_1.png"};
    // Station ids follow the index, 60 and 61. They unlock apart: the seeding gives them levels 5
    // and 12.
    for (int i = 0; i < 2; ++i) {
        juicers[i] = placeSprite(this, "Phase2_Juicer_1.png", juicerAt[i], 37);
        dress(juicers[i], 60 + i, true);
        addRightSign(60 + i, juicers[i], 37);
        addJuicerParts(i, juiceOf[i]);
    }
    // Only the glass of juicer 60 starts shrunk to nothing; that of 61 keeps its scale.
    juicerGlasses[0]->setScale(0.0f);
    cupboardItem22 = placeSprite(this, "Phase2_KitchenCupboard_Item_1.png", {97, 139}, 35);
    dress(cupboardItem22, 22, true);
    addRightSign(22, cupboardItem22, 35);
    spareCupboardItem = placeSprite(this, "Phase2_KitchenCupboard_Item_2.png", {112, 45}, 35);
    park(spareCupboardItem);
    kitchenDirt = placeSprite(this, "Phase2_Kitchen_Dirt.png", {288, 137}, 35);
    kitchenDirt->setOpacity(0);
    dustbin = placeSprite(this, "Phase2Dustbin.png", {285, 62}, 35);
    park(dustbin);
    const struct {
        int id;
        const char* file;
        ek::Vec2 at;
    } kFruits[3] = {{35, "Juice_Fruit_2.png", {327, 46}},
                    {34, "Juice_Fruit_1.png", {141, 44}},
                    {36, "Juice_Fruit_3.png", {233, 45}}};
    for (const auto& fruit : kFruits) {
        // Stored by id, not by list position: 35, the first in the list, goes to fruits[1]. The
        // list order only sets the order in which the sprites are added.
        ek::Sprite*& sprite = fruits[fruit.id - 34];
        sprite = placeSprite(this, fruit.file, fruit.at, 36);
        dress(sprite, fruit.id, true);
        addRightSign(fruit.id, sprite, 36);
    }
    cupboardItem21 = placeSprite(this, "Phase2_KitchenCupboard_Item_2.png", {347, 154}, 36);
    dress(cupboardItem21, 21, false);
    addRightSign(21, cupboardItem21, 36);
}

void Phase2::buildYogaAndMusic() {
    placeSprite(this, "Yoga_Board.png", {585, 112}, 35);
    const ek::Vec2 matAt[2] = {{624, 164}, {625, 77}};
    for (int i = 0; i < 2; ++i) {
        yogaMats[i] = placeSprite(this, "Yoga_Carpet_1_5.png", matAt[i], 35);
        // The unlock test covers the first mat only. InitUpgrade() later sets the visible flag of
        // both mats from their upgrade status, so this result does not last.
        if (i == 0) dress(yogaMats[i], 28, false);
        addNewBadge(yogaMats[i], {111, 142}, 1);
        addRightSign(28 + i, yogaMats[i], 35);
        yogaDirt[i] = placeSprite(this, "Yoga_Carpet_Dirt_1.png", matAt[i], 35);
        yogaDirt[i]->setOpacity(0);
        yogaCleaning[i] = addCleaning(matAt[i], 35);
    }
    placeSprite(this, "Music_Mat.png", {910, 130}, 35);
    const ek::Vec2 chairAt[2] = {{856, 184}, {976, 184}};
    const ek::Vec2 dirtAt[2] = {{855, 207}, {973, 202}};
    for (int i = 0; i < 2; ++i) {
        musicChairs[i] = placeSprite(this, "Music_Chair_1.png", chairAt[i], 35);
        addNewBadge(musicChairs[i], {54, 203}, 1);
        addRightSign(30 + i, musicChairs[i], 35);
        musicDirt[i] = placeSprite(this, "Phase2_MusicChair_Dirt.png", dirtAt[i], 35);
        musicDirt[i]->setOpacity(0);
        musicCleaning[i] = addCleaning(chairAt[i], 35);
    }
    headphoneStand = placeSprite(this, "Music_Center_Tabel_1.png", {974, 38}, 38);
    dress(headphoneStand, 40, true);
    addRightSign(40, headphoneStand, 38);
    headphoneStandsParked[0] = placeSprite(this, "Music_Center_Tabel_2.png", {929, 172}, 38);
    headphoneStandsParked[1] = placeSprite(this, "Music_Center_Tabel_3.png", {896, 140}, 38);
    for (ek::Sprite* stand : headphoneStandsParked) park(stand);
}

void Phase2::buildSigns() {
    waitingSigns[0] = placeSprite(this, "Phase2_Symbol_WaitngChair.png", {507, 312}, 15);
    waitingSigns[1] = placeSprite(this, "Phase2_Symbol_WaitngChair.png", {575, 312}, 15);
    for (int i = 0; i < 2; ++i) {
        bathSigns[i] = placeSprite(this, "Phase2_Symbol_Bath.png", baths[i]->getPosition(), 0);
        // Shown while the bath is still locked. Bath 11 unlocks at level 7: at level 6 the test 6
        // < 7 shows the sign, at level 7 it is gone.
        bathSigns[i]->setVisible(CurrentLevel < Phase2Config::getUnlockLevel(11 + i));
    }
    musicSign31 = placeSprite(this, "Phase2_Symbol_MusicChair.png", {949, 138}, 35);
    yogaSigns[0] = placeSprite(this, "Phase2_Symbol_Yoga.png", {616, 164}, 35);
    yogaSigns[0]->setVisible(CurrentLevel < Phase2Config::getUnlockLevel(28));
    yogaSigns[1] = placeSprite(this, "Phase2_Symbol_Yoga.png", {617, 68}, 35);
    // A neutral start: InitUpgrade() turns on the sign of a station that has not been bought.
    for (ek::Sprite* sign : {waitingSigns[0], waitingSigns[1], musicSign31, yogaSigns[1]})
        sign->setVisible(false);
}

std::vector<ek::Sprite*> Phase2::allRightSigns() const {
    std::vector<ek::Sprite*> signs;
    for (const auto& entry : _rightSigns) signs.push_back(entry.second);
    // Held outside _rightSigns because no job point leads to it, yet it still has to be hidden
    // with the rest.
    if (_sandwichSign) signs.push_back(_sandwichSign);
    return signs;
}

void Phase2::buildStations() {
    buildBathSide();
    buildWaitingArea();
    buildDiningSets();
    buildKitchen();
    buildYogaAndMusic();
    // getRandomHeadPhone() takes the front entry without a test, so it may be called only while
    // this list holds an id.
    freeHeadphones = {40, 41, 42};
    // Needs the baths in place, as the bath signs copy their positions.
    buildSigns();
    // Signs are created visible; without this each station would start with its mark showing.
    for (ek::Sprite* sign : allRightSigns()) sign->setVisible(false);
}

void Phase2::InitGraph() {
    // spawnAttempt() gives up while this is null, so a failed creation means no customers rather
    // than a crash there.
    config = Phase2Config::create();
    adoptStationTable(config);
    servant = addWorker({971, 423}, 6, 6, 4);
    nextCustomerTag += 1;
}

std::vector<ek::Sprite*> Phase2::upgradeStations() const {
    // Same order as kOfferTypes. The dining set counts once, through its table, and the second set
    // is left out.
    return {waitingChairs[0], waitingChairs[1], waitingChairs[2], diningTable,
            yogaMats[0],      yogaMats[1],      musicChairs[0],   musicChairs[1]};
}

void Phase2::InitUpgrade() {
    for (int i = 0; i < 3; ++i) {
        // Status 0 means not bought: the chair is hidden and named after picture 1. From 1 on the
        // status is the picture number, so status 2 loads "Phase2_WaitingChar_2.png" and sets the
        // name "Phase2_WaitingChar_2_upgrade.png".
        const int level = Phase2Config::getUpgradeStatus(8 + i);
        // The first chair has no sign, so the signs lag one behind: chair 9 uses waitingSigns[0]
        // and chair 10 waitingSigns[1].
        ek::Sprite* sign = i == 0 ? nullptr : waitingSigns[i - 1];
        if (level < 1) {
            waitingChairs[i]->setVisible(false);
            waitingChairs[i]->setName("Phase2_WaitingChar_1_upgrade.png");
            if (sign) sign->setVisible(true);
        } else {
            waitingChairs[i]->setTexture(ek::formatString("Phase2_WaitingChar_%d.png", level));
            waitingChairs[i]->setName(ek::formatString("Phase2_WaitingChar_%d_upgrade.png", level));
            if (sign) sign->setVisible(false);
        }
    }
    const int dining = Phase2Config::getUpgradeStatus(18);
    if (dining < 1) {
        for (ek::Sprite* part : {diningTable, diningPot, diningChairs[0], diningChairs[1]})
            part->setVisible(false);
        diningTable->setName("DiningTabel_1_upgrade.png");
    } else {
        // Only the pictures change here. Whether the set shows is left to the unlock test made in
        // dress(), so a bought set can still be hidden at a level below its unlock level.
        diningTable->setTexture(ek::formatString("DiningTabel_%d.png", dining));
        diningChairs[0]->setTexture(ek::formatString("Phase2DiningChair_%d_1.png", dining));
        diningChairs[1]->setTexture(ek::formatString("Phase2DiningChair_%d_0.png", dining));
        diningTable->setName(ek::formatString("DiningTabel_%d_upgrade.png", dining));
    }
    // The second set is not offered, so it stays at level 0 and out of sight.
    if (Phase2Config::getUpgradeStatus(43) < 1) {
        for (ek::Sprite* part : {diningTable2, diningPot2, diningChairs2[0], diningChairs2[1]})
            part->setVisible(false);
        diningTable2->setName("DiningTabel_1_upgrade.png");
    }
    for (int i = 0; i < 2; ++i) {
        const int level = Phase2Config::getUpgradeStatus(28 + i);
        if (level < 1) {
            yogaMats[i]->setVisible(false);
            yogaMats[i]->setName("Yoga_Carpet_1_5_upgrade.png");
            yogaSigns[i]->setVisible(true);
        } else {
            yogaMats[i]->setTexture(ek::formatString("Yoga_Carpet_%d_5.png", level));
            yogaMats[i]->setName(ek::formatString("Yoga_Carpet_%d_5_upgrade.png", level));
            // Needed here, unlike for the chairs: the unlock test may have hidden the first mat
            // while it was built.
            yogaMats[i]->setVisible(true);
            yogaSigns[i]->setVisible(false);
        }
    }
    for (int i = 0; i < 2; ++i) {
        const int level = Phase2Config::getUpgradeStatus(30 + i);
        ek::Sprite* sign = i == 1 ? musicSign31 : nullptr;
        if (level < 1) {
            musicChairs[i]->setVisible(false);
            musicChairs[i]->setName("Music_Chair_1_upgrade.png");
            if (sign) sign->setVisible(true);
        } else {
            musicChairs[i]->setTexture(ek::formatString("Music_Chair_%d.png", level));
            musicChairs[i]->setName(ek::formatString("Music_Chair_%d_upgrade.png", level));
            if (sign) sign->setVisible(false);
        }
    }

    if (CurrentLevel <= 2) {
        StartView();
        return;
    }
    const std::vector<ek::Sprite*> stations = upgradeStations();
    const std::vector<int> types(std::begin(kOfferTypes), std::end(kOfferTypes));
    // Stations and types are matched by index, so both lists must have the same length and order.
    openUpgradeGate(100, stations, types, 2.0f);
}

void Phase2::onUpgradeOffered(int status) {
    ek::log("getUpgradeStatus=%d", status);
}

// Adjusts what surrounds a station after its upgrade: signs, badges and, for 18, the pot and
// chairs. Type 8 has no sign or badge and falls through to the default. The main sprites of the
// stations are not changed here.
void Phase2::UpgradeAccesories(int type) {
    const auto showBadge = [](ek::Node* station) {
        if (ek::Node* badge = badgeOf(station)) badge->setVisible(true);
    };
    switch (type) {
        case 9:
        case 10:
            waitingSigns[type - 9]->setVisible(false);
            break;
        case 18: {
            // Read back from the settings, so the new status must be stored before this call or
            // the chairs get the old picture.
            const int level = Phase2Config::getUpgradeStatus(18);
            diningPot->setVisible(true);
            for (int i = 0; i < 2; ++i) {
                diningChairs[i]->setVisible(true);
                showBadge(diningChairs[i]);
            }
            diningChairs[0]->setTexture(ek::formatString("Phase2DiningChair_%d_1.png", level));
            diningChairs[1]->setTexture(ek::formatString("Phase2DiningChair_%d_0.png", level));
            break;
        }
        case 28:
        case 29:
            showBadge(yogaMats[type - 28]);
            yogaSigns[type - 28]->setVisible(false);
            break;
        case 30:
            showBadge(musicChairs[0]);
            break;
        case 31:
            showBadge(musicChairs[1]);
            musicSign31->setVisible(false);
            break;
        default:
            break;
    }
}

PlayArea::TutorialPlan Phase2::tutorialPlan() const {
    // The stops in order: waiting chair 8, music chair 30, headphone stand 40, chair 30 again,
    // then the cash counter 1.
    return TutorialPlan{{8, 30, 40, 30, 1}};
}

Phase2Hint* Phase2::makeHint() {
    return Phase2Hint::create();
}

void Phase2::CharacterEntry(float delay) {
    // Skips the wait only when all three chairs are taken. A chair that was not bought holds
    // nobody, so it does not stop the timer; spawnAttempt() then finds no free place.
    if (config && config->getCharacter(8) && config->getCharacter(9) && config->getCharacter(10)) return;
    // The delay runs on the background, a child of this scene, so the captured pointer is not used
    // after the scene is gone.
    background->runAction(
        ek::Sequence::create(ek::DelayTime::create(delay), ek::CallFunc::create([this] { spawnAttempt(); })));
}

void Phase2::spawnAttempt() {
    // The conditions are tested again here because the scene may have begun closing, or the chairs
    // filled, during the delay.
    if (closingFlag || !config) return;
    const int levelCustomers = Phase2Config::getNumberOfCustomer(CurrentLevel);
    if (topPanel && topPanel->getTotalCustomerServed() >= levelCustomers) return;
    // Counts entries, not customers served: once as many have come in as the level allows, no more
    // follow, even while some are still being treated.
    if (customersEntered >= levelCustomers) return;
    // 0 stands for no free place, and then no customer is created at all.
    const int point = freeWaitingPlace(8, waitingChairs[1], waitingChairs[2]);
    Character* customer = point ? addNewcomer(kStartAt) : nullptr;
    if (!customer) return;
    // The last argument is an even coin flip on the lowest random bit.
    customer->CreateCharacter(tileMap, walkLayer, 1, 5, (ek::Random::arc4random() & 1) != 0);
    customer->setCharacterActivity(getRandomActivity(customer));
    // No need could be drawn for her. She is removed before being counted, so the level does not
    // lose a customer. Even a delay of 0 goes through an action, so the retry is not a nested
    // call, and the return keeps the removed customer from being used.
    if (customer->getActivity() == -1) {
        customer->removeFromParent();
        CharacterEntry(0);
        return;
    }
    customersEntered += 1;
    customer->moveTowardUsingConfig(point, customer, false);
    // In the tutorial the customer on chair 8 gets a bubble whose progress is switched off.
    if (point == 8 && tutorialActive && customer->bubble) customer->bubble->progressEnabled = false;
}

std::vector<int> Phase2::getRandomActivity(Character* /*customer*/) {
    // The callback answers by visibility whether a station is in use, which covers both unlocking
    // and buying. With juicer 61 still hidden, the answer for 61 is false.
    return Phase2Needs::draw(
        [this](int id) -> bool {
            switch (id) {
                case 11:
                case 12:
                    return baths[id - 11]->isVisible();
                case 18:
                    return diningTable->isVisible();
                case 20:
                    return cookingItem->isVisible();
                case 22:
                    return cupboardItem22->isVisible();
                case 28:
                case 29:
                    return yogaMats[id - 28]->isVisible();
                case 34:
                case 35:
                case 36:
                    return fruits[id - 34]->isVisible();
                case 55:
                    return bathTool55->isVisible();
                case 59:
                    return bathTool59->isVisible();
                case 60:
                case 61:
                    return juicers[id - 60]->isVisible();
                default:
                    // Ids without a case are refused, for example seat 19, music chair 30 or the
                    // coffee cup 13. A new station that should answer true here needs its own case
                    // above.
                    return false;
            }
        },
        tutorialActive);
}
