/*
 * Drives the station upgrade shop from outside: each test stores prices and balances, opens a
 * popup over stations it describes, taps nodes and advances the clock, then reads the nodes, the
 * station and the store. Prices and statuses are stored per area and type, and a price is looked
 * up under the status the station has now, not the one being bought. The popup's lists of items,
 * badges and price labels run in parallel, so one index means the same station throughout. A tap
 * counts only after the opening second and once a panel has finished growing, hence the waits
 * between steps.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "KillPoints.h"
#include "UpgradeTestKit.h"
#include "frontend/SubLevelScreen.h"
#include "hud/HIntPopup.h"
#include "hud/InsufficientCoinPopup.h"
#include "hud/ScorePanel.h"
#include "scene/Label.h"

namespace {

using upgradetest::pictureOf;
using upgradetest::StationSpec;
using upgradetest::store;

// Adds nothing to the kit's fixture; it only gives these tests a suite name of their own, while
// the helpers and the stations and shopArea members come from the base.
class UpgradePopupTest : public upgradetest::UpgradeTest {};

// --- the preview name ---

struct NameCase {
    // Area and type together decide where the level digit sits, because the same type number
    // stands for different furniture in different areas.
    int area;
    int type;
    const char* name;
    int level;
    const char* expected;  // "" for a name of another shape
};

// With the mark cut, most names end in the level digit, but mats 28 and 29 of area 2 keep it third
// from the end: Yoga_Carpet_1_5 at level 2 becomes Yoga_Carpet_2_5. The swing has no digit and
// comes back unchanged. The empty results cover a missing mark, nothing before the mark, and a
// character that is not a digit where the level is expected, such as the o of Yoga.
TEST_F(UpgradePopupTest, PreviewNameCutsTheMarkReplacesTheLevelDigitAndPutsTheMarkBack) {
    const std::vector<NameCase> cases = {
        {1, 1, "ClinicChair_2_upgrade.png", 3, "ClinicChair_3_upgrade.png"},
        {1, 4, "Phase1_Bed_1_upgrade.png", 1, "Phase1_Bed_1_upgrade.png"},
        {1, 9, "Phase1_WaitingChair_Single_2_upgrade.png", 3, "Phase1_WaitingChair_Single_3_upgrade.png"},
        {2, 28, "Yoga_Carpet_1_5_upgrade.png", 2, "Yoga_Carpet_2_5_upgrade.png"},
        {2, 29, "Yoga_Carpet_2_5_upgrade.png", 3, "Yoga_Carpet_3_5_upgrade.png"},
        {2, 30, "Music_Chair_1_upgrade.png", 2, "Music_Chair_2_upgrade.png"},
        {3, 24, "P3_BathBed_1_upgrade.png", 2, "P3_BathBed_2_upgrade.png"},
        {5, 24, "Phase5_Swing_upgrade.png", 2, "Phase5_Swing_upgrade.png"},
        {5, 38, "Phase5_Horse_1_upgrade.png", 2, "Phase5_Horse_2_upgrade.png"},
        // Names of another shape.
        {1, 1, "ClinicChair_2.png", 3, ""},
        {1, 1, "_upgrade.png", 3, ""},
        {1, 1, "Clinic_x_upgrade.png", 3, ""},
        {2, 28, "Yoga_upgrade.png", 2, ""},
    };
    for (const NameCase& c : cases) {
        // The expected value is compared as a whole string, so a digit replaced in the wrong place
        // fails as surely as a lost mark.
        EXPECT_EQ(upgradeNameAtLevel(c.name, upgradeLevelDigitFromEnd(c.area, c.type), c.level), c.expected)
            << c.area << " " << c.type << " " << c.name;
    }
    // The picture used in the scene is the station's name without the mark; a name that has no
    // mark gives an empty string rather than itself.
    EXPECT_EQ(scenePictureOf("Yoga_Carpet_1_5_upgrade.png"), "Yoga_Carpet_1_5.png");
    EXPECT_EQ(scenePictureOf("Phase5_Swing_upgrade.png"), "Phase5_Swing.png");
    EXPECT_EQ(scenePictureOf("Phase5_Swing.png"), "");
}

// The mat is at status 1, so the title, the text and the price are stored under status 1, while
// the preview already shows level 2, the step about to be bought.
TEST_F(UpgradePopupTest, ChoosingShowsTheNextStepOnTheAskPanel) {
    setPrice(2, 28, 1, 700);
    store().setStringForKey("Phase2_Type28_Status1_UpgradeTitle", "Yoga Mat");
    store().setStringForKey("Phase2_Type28_Status1_UpgradeInfo", "A softer mat");
    UpgradePopup* shop = openShop(2, 4, {{28, "Yoga_Carpet_1_5_upgrade.png", 1, {300, 300}}});
    ASSERT_NE(shop, nullptr);
    tapNode(shop->items[0]);
    // The panel grows from scale 0; after 0.6 s it stands at full size, which is also the wait the
    // buying tests use before they tap the buy button.
    advance(0.6f);
    EXPECT_EQ(shop->askPanel->getScale(), 1.0f);
    EXPECT_EQ(shop->titleLabel->getString(), "Yoga Mat");
    EXPECT_EQ(shop->infoLabel->getString(), "A softer mat");
    EXPECT_EQ(shop->askPriceLabel->getString(), "700");
    EXPECT_EQ(pictureOf(shop->preview), "Yoga_Carpet_2_5_upgrade.png");
    // The preview's place depends on the item: the mat stands at x 652, while the bed in the
    // last-step test stands at 672.
    EXPECT_EQ(shop->preview->getPosition(), ek::Vec2(652, 370));
    // The buy button's tag is the index of the chosen item in the popup's lists, and -1 when none
    // is chosen. The first item therefore gives 0, which must not be read as no choice.
    EXPECT_EQ(shop->buyButton->getTag(), 0);

    // Closing forgets the item; the ask panel is gone half a second later.
    tapNode(shop->askCloseButton);
    EXPECT_EQ(shop->buyButton->getTag(), -1);
    advance(0.55f);
    EXPECT_EQ(shop->askPanel->getScale(), 0.0f);
}

// --- the placement table ---

struct PlaceCase {
    int area;
    int type;
    const char* name;
    // Added to the station's own position: type 31 of area 4 at (300, 250) with offset (-9, 63)
    // puts its copy at (291, 313).
    ek::Vec2 offset;
    // Mirroring does not move the badge by a fixed rule: bed 6 of area 1 has its badge at 50,
    // which is 160 - 110, while the mirrored bath bed 24 of area 3 keeps 41 like its unmirrored
    // twin. That is why each row states both values.
    bool mirrored;
    ek::Vec2 badge;  // in the copy's space
};

TEST_F(UpgradePopupTest, CopiesSitOnTheirStationsByThePlacementTableOfEveryArea) {
    // Every picture here is 160 x 160: its centre is (80, 80).
    const std::vector<PlaceCase> cases = {
        {1, 1, "ClinicChair_1_upgrade.png", {0, 0}, false, {80, 50}},
        {1, 3, "ClinicChair_1_upgrade.png", {0, 0}, false, {80, 50}},
        {1, 4, "Phase1_Bed_1_upgrade.png", {0, 0}, false, {110, 110}},
        {1, 5, "Phase1_Bed_1_upgrade.png", {0, 0}, false, {110, 110}},
        {1, 6, "Phase1_Bed_1_upgrade.png", {0, 0}, true, {50, 110}},
        {1, 7, "Phase1_WaitingChair_Single_1_upgrade.png", {0, 0}, false, {80, 80}},
        {1, 9, "Phase1_WaitingChair_Single_1_upgrade.png", {0, 0}, false, {80, 80}},
        {2, 8, "DiningTabel_1_upgrade.png", {0, 0}, false, {35, 90}},
        {2, 10, "DiningTabel_1_upgrade.png", {0, 0}, false, {35, 90}},
        {2, 18, "DiningTabel_1_upgrade.png", {-1, 24.5f}, false, {112, 115}},
        {2, 28, "Yoga_Carpet_1_5_upgrade.png", {0.5f, -4.5f}, false, {108, 30}},
        {2, 29, "Yoga_Carpet_1_5_upgrade.png", {0.5f, -4.5f}, false, {108, 30}},
        {2, 30, "Music_Chair_1_upgrade.png", {-2.5f, 4}, false, {44, 84}},
        {2, 31, "Music_Chair_1_upgrade.png", {-2.5f, 4}, false, {44, 84}},
        {3, 8, "P3_WaitingChair_1_upgrade.png", {9.5f, 43}, false, {50, 80}},
        {3, 10, "P3_WaitingChair_1_upgrade.png", {9.5f, 43}, false, {50, 80}},
        {3, 12, "P3_Mamma_Bed_T_1_upgrade.png", {0, 0}, false, {130, 100}},
        {3, 14, "P3_Mamma_Bed_T_1_upgrade.png", {0, 0}, false, {130, 100}},
        {3, 19, "P3_WeightMachine_1_upgrade.png", {-21, 16.5f}, false, {85, 85}},
        {3, 20, "P3_WeightMachine_1_upgrade.png", {-21, 16.5f}, false, {85, 85}},
        {3, 21, "P3_WeightMachine_1_upgrade.png", {20, 0}, false, {61, 95}},
        {3, 22, "P3_WeightMachine_1_upgrade.png", {20, 0}, false, {61, 95}},
        {3, 23, "P3_BathBed_1_upgrade.png", {-21, 22}, false, {41, 95}},
        {3, 24, "P3_BathBed_1_upgrade.png", {21, 22}, true, {41, 95}},
        {4, 22, "P4_Carpet_1_upgrade.png", {2, 3}, false, {80, 80}},
        {4, 23, "P4_Carpet_1_upgrade.png", {2, 3}, false, {80, 80}},
        {4, 31, "P4_Baby_Julo_1_upgrade.png", {-9, 63}, false, {80, 80}},
        {4, 32, "P4_Baby_Julo_1_upgrade.png", {-9, 63}, false, {80, 80}},
        {5, 38, "Phase5_Horse_1_upgrade.png", {26, 3.5f}, false, {80, 80}},
        {5, 39, "Phase5_Horse_1_upgrade.png", {-26, 3.5f}, true, {80, 80}},
        {5, 24, "Phase5_Swing_upgrade.png", {0, 0}, false, {80, 80}},
    };
    for (const PlaceCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.area) + "/" + std::to_string(c.type));
        // The price depends on the type, so a label filled from another type's price would show:
        // type 28 must read 68, type 29 must read 69.
        setPrice(c.area, c.type, 1, 40 + c.type);
        UpgradePopup* shop = openShop(c.area, 4, {{c.type, c.name, 1, {300, 250}}});
        ASSERT_NE(shop, nullptr);
        // Stops the test before the index 0 reads below, which would run past the end of an empty
        // list.
        ASSERT_EQ(shop->items.size(), 1u);
        EXPECT_EQ(stations[0]->getTag(), c.type);
        EXPECT_EQ(shop->items[0]->getPosition(), ek::Vec2(300, 250) + c.offset);
        EXPECT_EQ(shop->items[0]->isFlippedX(), c.mirrored);
        EXPECT_EQ(shop->badges[0]->getPosition(), c.badge);
        // The coin box shares the badge's point, so a change to one placement value moves both.
        EXPECT_EQ(shop->coinBoxes[0]->getPosition(), c.badge);
        // A type that has no placement row keeps a null label in its slot, so the pointer is
        // checked before its text is read.
        ASSERT_NE(shop->priceLabels[0], nullptr);
        EXPECT_EQ(shop->priceLabels[0]->getString(), std::to_string(40 + c.type));
        // Takes the popup away with its area, so the next row opens on a scene without the
        // previous shop.
        shopArea->removeFromParent();
    }
}

// Three stations of one area cover the three outcomes: status 3 has nothing left to buy, status 0
// is still locked, and status 2 has one more step.
TEST_F(UpgradePopupTest, BadgesAndPlacesFollowTheStatuses) {
    UpgradePopup* shop = openShop(1, 4,
                                  {{1, "ClinicChair_3_upgrade.png", 3, {200, 250}},
                                   {2, "ClinicChair_1_upgrade.png", 0, {420, 250}},
                                   {3, "ClinicChair_2_upgrade.png", 2, {640, 250}}});
    ASSERT_NE(shop, nullptr);
    // A finished station's copy stays in the list and is only moved far outside the view. Dropping
    // it would shift the indexes of the two stations after it.
    EXPECT_EQ(shop->items[0]->getPosition(), ek::Vec2(100000, 100000));
    EXPECT_EQ(pictureOf(shop->badges[1]), "upgrade_lock.png");
    EXPECT_EQ(pictureOf(shop->badges[2]), "upgrade_arrow.png");
    EXPECT_EQ(pictureOf(shop->items[2]), "ClinicChair_2_upgrade.png");
}

// Type 12 has no placement row in area 1 and comes first on purpose: if the popup skipped it
// without leaving a slot, type 2 would take index 0 in one list and index 1 in another.
TEST_F(UpgradePopupTest, ATypeWithoutAPlacementRowKeepsTheListsAligned) {
    setCoins(1000);
    setPrice(1, 2, 1, 300);
    UpgradePopup* shop = openShop(
        1, 4,
        {{12, "ClinicChair_1_upgrade.png", 1, {200, 250}}, {2, "ClinicChair_1_upgrade.png", 1, {500, 250}}});
    ASSERT_NE(shop, nullptr);
    ASSERT_EQ(shop->items.size(), 2u);
    ASSERT_EQ(shop->priceLabels.size(), 2u);
    EXPECT_EQ(shop->priceLabels[0], nullptr);
    ASSERT_NE(shop->priceLabels[1], nullptr);
    // A label that says otherwise does not set the price: the area's config does.
    shop->priceLabels[1]->setString("1");
    tapNode(shop->items[1]);
    advance(0.6f);
    EXPECT_EQ(shop->askPriceLabel->getString(), "300");
    tapNode(shop->buyButton);
    // 1000 - 300 = 700 shows that the configured price was charged; a price parsed from the
    // altered label would have left 999.
    EXPECT_EQ(coins(), 700);
    EXPECT_EQ(status(1, 2), 2);
    // The station without a row keeps its status, which proves that the tapped index reached type
    // 2 and not its neighbour.
    EXPECT_EQ(status(1, 12), 1);
}

// --- buying ---

TEST_F(UpgradePopupTest, APriceEqualToTheBalanceBuysTheStepAndLeavesNothing) {
    // Balance and price are both 500, the boundary of the comparison: equal must count as enough,
    // and 500 - 500 leaves exactly 0.
    setCoins(500);
    setPrice(1, 2, 1, 500);
    // The price of the following step, stored under status 2. It becomes the label's text once the
    // purchase has raised the status from 1 to 2.
    setPrice(1, 2, 2, 900);
    UpgradePopup* shop = openShop(1, 4, {{2, "ClinicChair_1_upgrade.png", 1, {300, 300}}});
    ASSERT_NE(shop, nullptr);
    tapNode(shop->items[0]);
    advance(0.6f);
    tapNode(shop->buyButton);
    EXPECT_EQ(coins(), 0);
    EXPECT_EQ(status(1, 2), 2);
    // The station's name keeps the upgrade mark, because later level changes are worked out from
    // it, while its picture is the same name with the mark removed.
    EXPECT_EQ(stations[0]->getName(), "ClinicChair_2_upgrade.png");
    EXPECT_EQ(pictureOf(stations[0]), "ClinicChair_2.png");
    EXPECT_EQ(pictureOf(shop->items[0]), "ClinicChair_2_upgrade.png");
    EXPECT_EQ(shop->priceLabels[0]->getString(), "900");
    // The area is told the type that was bought, once; a second report would make the vector
    // longer and fail the comparison.
    EXPECT_EQ(shopArea->upgraded, std::vector<int>{2});
    // A completed purchase also clears the choice, so the button no longer points at an item.
    EXPECT_EQ(shop->buyButton->getTag(), -1);
    // Ten coins fly to the ask panel's coin and are gone after 0.65 s.
    int flying = 0;
    // The flying coins are recognised by their z order of 10000; each match adds 1, since a true
    // comparison converts to one.
    for (ek::Node* child : shop->getChildren()) flying += child->getLocalZOrder() == 10000;
    EXPECT_EQ(flying, 10);
    advance(0.6f);
    EXPECT_EQ(shop->okPanel->getScale(), 1.0f);
    // Brings the time since the tap to 0.7 s, past the 0.65 s at which the coins are removed.
    advance(0.1f);
    flying = 0;
    for (ek::Node* child : shop->getChildren()) flying += child->getLocalZOrder() == 10000;
    EXPECT_EQ(flying, 0);

    // Continue closes both panels; the item can be chosen again.
    tapNode(shop->continueButton);
    advance(0.55f);
    EXPECT_EQ(shop->askPanel->getScale(), 0.0f);
    EXPECT_EQ(shop->okPanel->getScale(), 0.0f);
}

// In Yoga_Carpet_1_5.png the seventh character from the end is the 1, counting four for the
// extension, then 5, the underscore and the digit. Changing the last digit instead would give
// Yoga_Carpet_1_6 and leave the level as it was.
TEST_F(UpgradePopupTest, AYogaMatTakesItsLevelFromTheSeventhLastCharacter) {
    setCoins(1000);
    setPrice(2, 29, 1, 100);
    UpgradePopup* shop = openShop(2, 4, {{29, "Yoga_Carpet_1_5_upgrade.png", 1, {300, 300}}});
    ASSERT_NE(shop, nullptr);
    tapNode(shop->items[0]);
    advance(0.6f);
    tapNode(shop->buyButton);
    EXPECT_EQ(status(2, 29), 2);
    EXPECT_EQ(stations[0]->getName(), "Yoga_Carpet_2_5_upgrade.png");
    EXPECT_EQ(pictureOf(shop->items[0]), "Yoga_Carpet_2_5_upgrade.png");
    // The two log lines show the intermediate values: the name with its mark removed, then the
    // level digit read from it.
    EXPECT_TRUE(logged("str == Yoga_Carpet_1_5.png"));
    EXPECT_TRUE(logged(" j == 1"));
}

// The other side of the boundary: 499 against a price of 500 must leave coins, status, name and
// the area's list of upgrades untouched.
TEST_F(UpgradePopupTest, OneCoinShortOpensTheShortagePopupAndChangesNothing) {
    setCoins(499);
    setPrice(2, 30, 1, 500);
    UpgradePopup* shop = openShop(2, 4, {{30, "Music_Chair_1_upgrade.png", 1, {300, 300}}});
    ASSERT_NE(shop, nullptr);
    tapNode(shop->items[0]);
    advance(0.6f);
    tapNode(shop->buyButton);
    InsufficientCoinPopup* shortage = shop->getShortagePopup();
    ASSERT_NE(shortage, nullptr);
    EXPECT_EQ(shortage->getParent(), shop);
    EXPECT_EQ(shortage->getLocalZOrder(), 1000);
    EXPECT_EQ(shortage->balanceKind, 0);
    // Play and back raise this flag; the shortage path leaves it down.
    EXPECT_FALSE(isOpenStorePopup);
    EXPECT_EQ(coins(), 499);
    EXPECT_EQ(status(2, 30), 1);
    EXPECT_EQ(stations[0]->getName(), "Music_Chair_1_upgrade.png");
    EXPECT_TRUE(shopArea->upgraded.empty());
    // The ask panel closes underneath while the shortage popup is shown, so 0.55 s later it is
    // back at scale 0.
    advance(0.55f);
    EXPECT_EQ(shop->askPanel->getScale(), 0.0f);
}

// At status 0 the purchase leads to status 1, and the station's name already carries a 1. Preview
// and name therefore stay at level 1, and only status, visibility and badge change.
TEST_F(UpgradePopupTest, BuyingAStationNotBoughtShowsItAndTurnsTheLockIntoAnArrow) {
    setCoins(1000);
    setPrice(4, 22, 0, 200);
    setPrice(4, 22, 1, 450);
    UpgradePopup* shop = openShop(4, 4, {{22, "P4_Carpet_1_upgrade.png", 0, {300, 300}}});
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(pictureOf(shop->badges[0]), "upgrade_lock.png");
    tapNode(shop->items[0]);
    advance(0.6f);
    EXPECT_EQ(pictureOf(shop->preview), "P4_Carpet_1_upgrade.png");
    tapNode(shop->buyButton);
    EXPECT_EQ(coins(), 800);
    EXPECT_EQ(status(4, 22), 1);
    EXPECT_TRUE(stations[0]->isVisible());
    EXPECT_EQ(stations[0]->getName(), "P4_Carpet_1_upgrade.png");
    EXPECT_EQ(pictureOf(shop->badges[0]), "upgrade_arrow.png");
    // The label moves from the price under status 0 to the one under status 1, so 200 gives way to
    // 450.
    EXPECT_EQ(shop->priceLabels[0]->getString(), "450");
    // Buying a station for the first time also records it under a separate unlock key, apart from
    // its status.
    EXPECT_EQ(store().getIntegerForKey("Phase4_UnlockAt_Tool_22"), 1);
    EXPECT_EQ(shopArea->upgraded, std::vector<int>{22});
}

TEST_F(UpgradePopupTest, TheLastStepTakesTheItemOutOfSight) {
    setCoins(1000);
    setPrice(3, 12, 2, 600);
    // The label is refreshed even after the last step, so the top status needs a price too; its 0
    // is what the label shows at the end.
    setPrice(3, 12, 3, 0);
    UpgradePopup* shop = openShop(3, 4, {{12, "P3_Mamma_Bed_T_2_upgrade.png", 2, {300, 300}}});
    ASSERT_NE(shop, nullptr);
    tapNode(shop->items[0]);
    advance(0.6f);
    EXPECT_EQ(shop->preview->getPosition(), ek::Vec2(672, 370));
    tapNode(shop->buyButton);
    EXPECT_EQ(status(3, 12), 3);
    EXPECT_EQ(coins(), 400);
    // The same far position that a station already at status 3 gets on opening, reached here by
    // the purchase itself.
    EXPECT_EQ(shop->items[0]->getPosition(), ek::Vec2(100000, 100000));
    EXPECT_EQ(stations[0]->getName(), "P3_Mamma_Bed_T_3_upgrade.png");
    EXPECT_EQ(shop->priceLabels[0]->getString(), "0");
}

TEST_F(UpgradePopupTest, TheSwingIsBoughtAsAnUpgradeFromStatusZero) {
    setCoins(1000);
    setPrice(5, 24, 0, 250);
    // The last argument keeps the station visible although its status is 0, unlike the carpet,
    // which appears only when it is bought.
    UpgradePopup* shop = openShop(5, 4, {{24, "Phase5_Swing_upgrade.png", 0, {300, 300}}}, true);
    ASSERT_NE(shop, nullptr);
    // Status 0 would normally give a lock; the swing shows the arrow because it is treated as an
    // upgrade of something already standing there.
    EXPECT_EQ(pictureOf(shop->badges[0]), "upgrade_arrow.png");
    tapNode(shop->items[0]);
    advance(0.6f);
    EXPECT_EQ(pictureOf(shop->preview), "Phase5_Swing_upgrade.png");
    tapNode(shop->buyButton);
    EXPECT_EQ(status(5, 24), 1);
    EXPECT_EQ(coins(), 750);
    // The picture loses the mark, but the name stays the same before and after, since there is no
    // level digit to raise.
    EXPECT_EQ(pictureOf(stations[0]), "Phase5_Swing.png");
    EXPECT_EQ(stations[0]->getName(), "Phase5_Swing_upgrade.png");
    EXPECT_EQ(shopArea->upgraded, std::vector<int>{24});
}

TEST_F(UpgradePopupTest, AStationNameOfAnotherShapeIsBoughtWithoutRenaming) {
    setCoins(1000);
    setPrice(1, 2, 1, 100);
    UpgradePopup* shop = openShop(1, 4, {{2, "ClinicChair.png", 1, {300, 300}}});
    ASSERT_NE(shop, nullptr);
    tapNode(shop->items[0]);
    advance(0.6f);
    // No preview name can be built from a name without the mark, so the sprite has no texture. The
    // purchase below must still go through, leaving the name as it was.
    EXPECT_EQ(shop->preview->getTexture(), nullptr);
    tapNode(shop->buyButton);
    EXPECT_EQ(status(1, 2), 2);
    EXPECT_EQ(stations[0]->getName(), "ClinicChair.png");
}

// While the ask panel is open only its buy and close buttons act; once bought, only continue.
TEST_F(UpgradePopupTest, APanelsButtonsActOnlyWhileThatPanelIsUp) {
    setCoins(1000);
    setPrice(1, 2, 1, 300);
    UpgradePopup* shop = openShop(1, 4, {{2, "ClinicChair_1_upgrade.png", 1, {300, 300}}});
    ASSERT_NE(shop, nullptr);
    tapNode(shop->items[0]);
    advance(0.6f);
    tapNode(shop->infoLabel);  // a tap on the panel's text buys nothing
    advance(0.6f);
    EXPECT_EQ(coins(), 1000);
    EXPECT_EQ(status(1, 2), 1);
    EXPECT_EQ(shop->askPanel->getScale(), 1.0f);

    tapNode(shop->buyButton);
    advance(0.6f);
    ASSERT_EQ(shop->okPanel->getScale(), 1.0f);
    tapNode(shop->askCloseButton);  // under the OK panel: the ask panel stays
    advance(0.6f);
    EXPECT_EQ(shop->askPanel->getScale(), 1.0f);
    EXPECT_EQ(shop->okPanel->getScale(), 1.0f);
    // 1000 - 300 = 700: neither the tap on the text nor the one on the covered close button
    // changed the balance.
    EXPECT_EQ(coins(), 700);
}

// A kill at any moment of a purchase leaves the coins and the station's new status both stored or
// neither: no state the file goes through has the coins paid and the station as it was.
TEST_F(UpgradePopupTest, ThePriceAndTheStatusItBuysReachTheFileInOneFlush) {
    struct Case {
        int area;
        // Its status is the starting one, and the price is stored under that same status.
        StationSpec station;
        bool keepVisible;
        int price;
        int statusAfter;
    };
    const Case cases[] = {
        {1, {2, "ClinicChair_1_upgrade.png", 1, {300, 300}}, false, 300, 2},
        {4, {22, "P4_Carpet_1_upgrade.png", 0, {300, 300}}, false, 200, 1},  // not bought yet
        {5, {24, "Phase5_Swing_upgrade.png", 0, {300, 300}}, true, 250, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.station.name);
        setCoins(1000);
        setPrice(c.area, c.station.type, c.station.status, c.price);
        UpgradePopup* shop = openShop(c.area, 4, {c.station}, c.keepVisible);
        ASSERT_NE(shop, nullptr);
        tapNode(shop->items[0]);
        advance(0.6f);
        const std::string statusKey =
            "Phase" + std::to_string(c.area) + "_Type" + std::to_string(c.station.type);
        // Created after the setup has been stored and just before the tap, so that the flush count
        // below covers the purchase alone.
        const ektest::KillPoints kills({"TotalCoins", statusKey});
        tapNode(shop->buyButton);
        // Long enough for the panels and coins to finish, so a write delayed until after the
        // animation would be counted as well.
        advance(1.0f);
        // Confirms that the purchase happened; without it, a tap that did nothing would also give
        // zero half-finished states.
        ASSERT_EQ(coins(), 1000 - c.price);
        ASSERT_EQ(status(c.area, c.station.type), c.statusAfter);
        const std::string paid = std::to_string(1000 - c.price);
        const std::string bought = std::to_string(c.statusAfter);
        // The two comparisons differ exactly when one half is stored without the other. In the
        // first case, 700 coins with status 1 or 1000 coins with status 2 would count; 1000 with 1
        // and 700 with 2 do not.
        EXPECT_EQ(kills.count([&](const ektest::KillPoints::State& s) {
            return (s.at("TotalCoins") == paid) != (s.at(statusKey) == bought);
        }),
                  0);
        EXPECT_EQ(kills.flushes(), 1);
        shopArea->removeFromParent();
    }
}

// The same with real kills: a child process buys, killed at its first, second, ... durable flush;
// the store opened again holds the purchase whole or not at all.
TEST_F(UpgradePopupTest, APurchaseKilledAtAnyOfItsFlushesIsWholeOrAbsentAfterTheRestart) {
    setPrice(1, 2, 1, 300);
    UpgradePopup* shop = openShop(1, 4, {{2, "ClinicChair_1_upgrade.png", 1, {300, 300}}});
    ASSERT_NE(shop, nullptr);
    tapNode(shop->items[0]);
    advance(0.6f);
    // Raised when the reopened store has 700 coins without status 2, or status 2 without 700
    // coins.
    int halfBought = 0;
    const int kills = ektest::killAtEachFlush(
        [] {
            // Puts back the starting balance and status, so that every kill is judged against the
            // same purchase from 1000 coins and status 1.
            setCoins(1000);
            setStatus(1, 2, 1);
        },
        [&] {
            tapNode(shop->buyButton);
            advance(1.0f);
        },
        [&] { halfBought += (coins() == 700) != (status(1, 2) == 2) ? 1 : 0; });
    // Without at least one kill the check would not have run, and zero half-finished purchases
    // would prove nothing.
    EXPECT_GT(kills, 0);
    EXPECT_EQ(halfBought, 0) << "of " << kills << " kills";
}

// --- play, back, show and hide ---

TEST_F(UpgradePopupTest, PlayClosesTheShopAndStartsTheLevelHalfASecondLater) {
    UpgradePopup* shop = openShop(2, 4, {{30, "Music_Chair_1_upgrade.png", 1, {300, 300}}});
    ASSERT_NE(shop, nullptr);
    // Cleared first, so that finding it raised after the tap can only be the work of the play
    // button.
    isOpenStorePopup = false;
    tapNode(shop->playButton);
    // The second tap lands while the shop is already closing and must not start the level again:
    // the count below is 1, not 2.
    tapNode(shop->playButton);
    EXPECT_TRUE(isOpenStorePopup);
    advance(0.45f);
    EXPECT_EQ(shopArea->startViews, 0);
    advance(0.1f);
    EXPECT_EQ(shopArea->startViews, 1);
    EXPECT_TRUE(shopArea->getChildren().size() == 1u);  // only the station is left
}

TEST_F(UpgradePopupTest, BackLeavesForTheLevelGridWithoutPlaying) {
    UpgradePopup* shop = openShop(2, 4, {{30, "Music_Chair_1_upgrade.png", 1, {300, 300}}});
    ASSERT_NE(shop, nullptr);
    const ek::RefPtr<upgradetest::ShopArea> keep(shopArea);  // outlives the scene it leaves
    isOpenStorePopup = false;
    tapNode(shop->backButton);
    EXPECT_TRUE(isOpenStorePopup);
    advance(0.55f);
    ASSERT_NE(scene(), nullptr);
    bool grid = false;
    for (ek::Node* child : scene()->getChildren())
        grid = grid || dynamic_cast<SubLevelScreen*>(child) != nullptr;
    EXPECT_TRUE(grid);
    // Both buttons close the shop and raise the same flag; what sets back apart is that the area
    // is not asked to start the level.
    EXPECT_EQ(shopArea->startViews, 0);
}

// Builds the popup by hand, because openShop already lets the first second pass before it returns.
TEST_F(UpgradePopupTest, TapsWaitForTheFirstSecondAfterShow) {
    CurrentPhase = 1;
    CurrentLevel = 4;
    auto* area = upgradetest::ShopArea::create(1);
    scene()->addChild(area);
    UpgradePopup* shop = UpgradePopup::create();
    area->addChild(shop, 50);
    shop->ShowPopup();
    advance(0.9f);
    tapNode(shop->playButton);
    // Longer than the half second play needs, so an accepted tap would have started the level by
    // now.
    advance(0.6f);
    EXPECT_EQ(area->startViews, 0);
    advance(0.2f);
    tapNode(shop->playButton);
    advance(0.55f);
    EXPECT_EQ(area->startViews, 1);
}

TEST_F(UpgradePopupTest, TheFrameCarriesTheLevelAndTheBalanceStrip) {
    UpgradePopup* shop = openShop(1, 7, {});
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->levelLabel->getString(), "Level 7");
    ASSERT_NE(shop->scorePanel, nullptr);
    EXPECT_EQ(shop->scorePanel->getParent(), shop->frameLayer);
    EXPECT_EQ(shop->scorePanel->getPosition(), ek::Vec2(70, -5));
    EXPECT_EQ(shop->frameLayer->getLocalZOrder(), 2);
}

// --- the tips ---

TEST_F(UpgradePopupTest, TipsShowOnTheFirstLevelThreeOfEachAreaAndCloseThemselves) {
    UpgradePopup* shop = openShop(2, 3, {});
    ASSERT_NE(shop, nullptr);
    auto* tips = dynamic_cast<HIntPopup*>(shop->getChildByTag(999));
    ASSERT_NE(tips, nullptr);
    // Above the flying coins at 10000 and the shortage popup at 1000, so the tips cover whatever
    // else the shop shows.
    EXPECT_EQ(tips->getLocalZOrder(), 10011);
    EXPECT_EQ(pictureOf(tips->character), "HInt_Char_1.png");
    EXPECT_TRUE(store().getBoolForKey("isOpen2"));
    // Built 1.05 s ago: it starts closing at 5 s and is gone at 6.2 s.
    advance(5.0f);
    // The clock stands at 1.05 + 5.0 = 6.05 s, with the closing under way; the next 0.2 s takes it
    // to 6.25 s, past the removal.
    EXPECT_NE(shop->getChildByTag(999), nullptr);
    advance(0.2f);
    EXPECT_EQ(shop->getChildByTag(999), nullptr);

    shopArea->removeFromParent();
    // The stored flag outlives the popup, so a new shop of area 2 finds it set and shows no tips,
    // while area 1 below still has its first showing to come.
    UpgradePopup* again = openShop(2, 3, {});
    EXPECT_EQ(again->getChildByTag(999), nullptr);
    shopArea->removeFromParent();
    UpgradePopup* otherArea = openShop(1, 3, {});
    auto* otherTips = dynamic_cast<HIntPopup*>(otherArea->getChildByTag(999));
    ASSERT_NE(otherTips, nullptr);
    EXPECT_EQ(pictureOf(otherTips->character), "HInt_Char_3.png");
}

TEST_F(UpgradePopupTest, TheTipsSwallowTapsMeantForTheShop) {
    UpgradePopup* shop = openShop(1, 3, {{2, "ClinicChair_1_upgrade.png", 1, {300, 300}}});
    ASSERT_NE(shop, nullptr);
    // The tips must really be up; otherwise the untouched shop below would say nothing about who
    // took the taps.
    ASSERT_NE(shop->getChildByTag(999), nullptr);
    tapNode(shop->items[0]);
    tapNode(shop->playButton);
    // Covers both the growth of the ask panel and the delay before the level starts, so either tap
    // getting through would be seen.
    advance(0.6f);
    EXPECT_EQ(shop->askPanel->getScale(), 0.0f);
    EXPECT_EQ(shopArea->startViews, 0);
}

}  // namespace
