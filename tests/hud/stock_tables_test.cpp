// The stock panel's tables: every item an area can stock shows its own picture in the slot it lands
// in (an item without one is still recorded but shows nothing), and only the listed uses count toward
// the areas' achievements.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "HudTestKit.h"
#include "render/Texture2D.h"
#include "scene/Sprite.h"
#include "storage/Settings.h"

namespace {

using hudtest::HudTest;

// One picture and the items that share it within one area. An item number means nothing without
// its area: 21 is a trolley item in area 1, milk in area 2, P4_Popup_1.png in area 4 and a bucket
// in area 5.
struct SlotPictureRow {
    int area;
    std::vector<int> items;
    const char* picture;
};

// The table is built on the first call and then shared by reference between the two picture tests.
// The first test checks the items listed here and the second checks the numbers left out, so
// adding an item moves it from one test to the other with no further change. Rows are picked by
// their area field, so their order does not matter. A picture may appear in more than one row, as
// the ball does for items 12 and 18 of area 5.
const std::vector<SlotPictureRow>& slotPictureTable() {
    static const std::vector<SlotPictureRow> table = {
        {1, {11}, "Popup_NewsPaper.png"},
        {1, {21}, "Popup_Trolley_Item_1.png"},
        {1, {22}, "Popup_Sonography.png"},
        {1, {23}, "Popup_Trolley_Item_2.png"},
        {1, {24}, "Popup_Trolley_Item_8.png"},
        {1, {25}, "Popup_Trolley_Item_9.png"},
        {1, {26}, "Popup_Trolley_Item_4.png"},
        {1, {27}, "Popup_Trolley_Item_5.png"},
        {1, {28}, "Popup_Trolley_Item_7.png"},
        {1, {30}, "Popup_Trolley_Item_3.png"},
        {1, {31}, "Popup_Medicine_1.png"},
        {1, {32}, "Popup_Medicine_2.png"},
        {1, {33}, "Popup_Medicine_3.png"},
        {1, {34}, "Popup_Medicine_4.png"},
        {2, {13}, "Phase2_Thinking_Coffee.png"},
        {2, {14}, "Phase2_Thinking_Newspaper.png"},
        {2, {15}, "Phase2_Thinking_Salad.png"},
        {2, {18, 19}, "Phase2_Thinking_Dinning_1.png"},
        {2, {20}, "Phase2_Thinking_Choco.png"},
        {2, {21}, "Phase2_Thinking_Milk.png"},
        {2, {22}, "Phase2_Thinking_Egg.png"},
        {2, {25, 26, 27}, "Phase2_Thinking_Juicer_Chair_1.png"},
        {2, {28, 29}, "Phase2_Thinking_YogaMate.png"},
        {2, {30, 31}, "Phase2_Thinking_MusicChair_1.png"},
        {2, {34}, "Phase2_Thinking_2.png"},
        {2, {35}, "Phase2_Thinking_5.png"},
        {2, {36}, "Phase2_Thinking_6.png"},
        {2, {37}, "Phase2_Thinking_1.png"},
        {2, {38}, "Phase2_Thinking_3.png"},
        {2, {39}, "Phase2_Thinking_4.png"},
        {2, {40}, "Phase2_Thinking_HeadPhone_1.png"},
        {2, {41}, "Phase2_Thinking_HeadPhone_2.png"},
        {2, {42}, "Phase2_Thinking_HeadPhone_3.png"},
        {2, {47}, "Phase2_Thinking_Sandwich.png"},
        {2, {54}, "Phase2_Thinking_Sandwich_Coffee.png"},
        {2, {55}, "Phase2_Thinking_shampoo.png"},
        {2, {57}, "Phase2_Thinking_Servant.png"},
        {2, {59}, "Phase2_Thinking_Flower.png"},
        {2, {60}, "Phase2_Thinking_JuiceMachine_1.png"},
        {2, {61}, "Phase2_Thinking_JuiceMachine_2.png"},
        {3, {18}, "Popup_P3_Towel.png"},
        {3, {25}, "Popup_P3_CashCounter_Tool_4.png"},
        {3, {26}, "Popup_P3_CashCounter_Tool_2.png"},
        {3, {27}, "Popup_P3_CashCounter_Tool_3.png"},
        {3, {28}, "Popup_P3_CashCounter_Tool_1.png"},
        {3, {29}, "Popup_P3_Coffee_3.png"},
        {3, {30}, "Popup_P3_CupboardItem_3.png"},
        {3, {31}, "Popup_P3_CupboardItem_5.png"},
        {3, {32}, "Popup_P3_CupboardItem_1.png"},
        {3, {33}, "Popup_P3_CupboardItem_4.png"},
        {3, {34}, "Popup_P3_CupboardItem_2.png"},
        {3, {36}, "Popup_P3_Medicine_1.png"},
        {3, {37}, "Popup_P3_Medicine_2.png"},
        {3, {38}, "Popup_P3_FoodItem_1.png"},
        {3, {39}, "Popup_P3_FoodItem_2.png"},
        {3, {40}, "Popup_P3_FoodItem_3.png"},
        {3, {43}, "Popup_P3_CupboardItem_45.png"},
        {4, {12, 13, 14, 15}, "P4_Popup_25.png"},
        {4, {16, 17, 18, 19}, "P4_Popup_26.png"},
        {4, {20, 21}, "P4_Popup_1.png"},
        {4, {22, 23}, "P4_Popup_6.png"},
        {4, {24}, "P4_Popup_22.png"},
        {4, {25}, "P4_Popup_21.png"},
        {4, {26}, "P4_Popup_20.png"},
        {4, {27}, "P4_Popup_16.png"},
        {4, {28}, "P4_Popup_19.png"},
        {4, {29}, "P4_Popup_18.png"},
        {4, {30}, "P4_Popup_17.png"},
        {4, {31, 32}, "P4_Popup_2.png"},
        {4, {33}, "P4_Popup_13.png"},
        {4, {34}, "P4_Popup_5.png"},
        {4, {35}, "P4_Popup_11.png"},
        {4, {36}, "P4_Popup_7.png"},
        {4, {37}, "P4_Popup_10.png"},
        {4, {38}, "P4_Popup_12.png"},
        {4, {39}, "P4_Popup_15.png"},
        {4, {40}, "P4_Popup_9.png"},
        {4, {41}, "P4_Popup_23.png"},
        {4, {42}, "P4_Popup_24.png"},
        {4, {53}, "P4_Popup_8.png"},
        {5, {12}, "Phase2_Thinking_Ball.png"},
        {5, {14}, "Phase2_Thinking_IceCream.png"},
        {5, {16}, "Phase2_Thinking_Candy.png"},
        {5, {17}, "Phase2_Thinking_Servant.png"},
        {5, {18}, "Phase2_Thinking_Ball.png"},
        {5, {19}, "Phase2_Thinking_RockAtack.png"},
        {5, {20}, "Phase2_Thinking_Rake.png"},
        {5, {21}, "Phase2_Thinking_Bucket.png"},
        {5, {22}, "Phase2_Thinking_Digger.png"},
        {5, {23}, "Phase2_Thinking_ShowerCane.png"},
        {5, {24, 25, 26}, "Phase2_Thinking_Swing.png"},
        {5, {27}, "Phase2_Thinking_Swimming.png"},
        {5, {28}, "Phase2_Thinking_Ring.png"},
        {5, {29}, "Phase2_Thinking_Socks.png"},
        {5, {30}, "Phase2_Thinking_Duck.png"},
        {5, {31}, "Phase2_Thinking_JumpingWire.png"},
        {5, {32}, "Phase2_Thinking_Gloves.png"},
        {5, {33, 34}, "Phase2_Thinking_Carpet.png"},
        {5, {35, 36}, "Phase2_Thinking_Climb.png"},
        {5, {37}, "Phase2_Thinking_WaterTub.png"},
        {5, {38, 39}, "Phase2_Thinking_Horse.png"},
        {5, {40}, "Phase2_Thinking_Jumping.png"},
        {5, {47}, "Phase2_Thinking_Balloon.png"},
        {5, {48}, "Phase2_Thinking_Combo_Rake_Tub.png"},
        {5, {49}, "Phase2_Thinking_Combo_Digger_Tub.png"},
    };
    return table;
}

using StockTablesTest = HudTest;

TEST_F(StockTablesTest, EachStockedItemShowsItsAreasPicture) {
    for (int areaNumber = 1; areaNumber <= 5; ++areaNumber) {
        // The panel is built once per area, not once per item, so whatever one item leaves in the
        // stock is still there for the next.
        build(areaNumber, 1);
        for (const SlotPictureRow& row : slotPictureTable()) {
            if (row.area != areaNumber) continue;
            // The expected texture is fetched by name through the texture cache, and the check
            // below compares pointers. It therefore passes when the icon holds the very same
            // cached texture, not merely one that looks alike.
            ek::Texture2D* expected = ek::TextureCache::getInstance()->addImage(row.picture);
            // A missing picture has to stop the test here. With a null expectation, an icon
            // without a texture would pass the comparison below.
            ASSERT_NE(expected, nullptr) << row.picture;
            for (int item : row.items) {
                SCOPED_TRACE("area " + std::to_string(areaNumber) + " item " + std::to_string(item));
                const int slot = hud->addItemInStock(item);
                // The checks that follow read index 0, so the test stops if the item landed in
                // another slot.
                ASSERT_EQ(slot, 0);
                EXPECT_EQ(hud->slotItems[0], item);
                EXPECT_TRUE(hud->slotIcons[0]->isVisible());
                EXPECT_EQ(hud->slotIcons[0]->getTexture(), expected);
                // Taking the item out frees slot 0 for the next one. In area 2, for example, 18
                // goes in and out before 19 is added; with 18 still in stock, 19 could not land in
                // slot 0 and the assertion above would end the test.
                hud->RemoveMedicine(item, ek::Vec2(0, 0));
            }
        }
    }
}

TEST_F(StockTablesTest, AnItemWithoutAPictureIsRecordedButNotShown) {
    for (int areaNumber = 1; areaNumber <= 5; ++areaNumber) {
        // The set starts empty for each area, because a number pictured in one area may have no
        // picture in another. Item 29 is skipped in areas 2, 3, 4 and 5, where it has a picture,
        // but is checked in area 1.
        std::set<int> pictured;
        for (const SlotPictureRow& row : slotPictureTable()) {
            if (row.area == areaNumber) pictured.insert(row.items.begin(), row.items.end());
        }
        build(areaNumber, 1);
        // The range reaches a little past 61, the highest number in the table. In area 1, with 14
        // pictured items, 51 of the 65 numbers are left to check.
        for (int item = 1; item <= 65; ++item) {
            if (pictured.count(item)) continue;
            SCOPED_TRACE("area " + std::to_string(areaNumber) + " item " + std::to_string(item));
            // An item without a picture still takes up a slot like any other: it gets index 0 and
            // its number is stored there.
            ASSERT_EQ(hud->addItemInStock(item), 0);
            EXPECT_EQ(hud->slotItems[0], item);
            EXPECT_FALSE(hud->slotIcons[0]->isVisible());
            // The item has to be removed even though nothing is visible, since it occupies slot 0
            // and would push the next number elsewhere.
            hud->RemoveMedicine(item, ek::Vec2(0, 0));
        }
    }
}

TEST_F(StockTablesTest, UsesBesideTheCountedOnesCountNothing) {
    // These are storage keys and must match the stored spelling exactly. A key that nothing writes
    // to would read the same before and after, and its check would then say nothing.
    const char* const counters[] = {"addAchivementBloodPressure",         "addAchivementDiabetes",
                                    "addAchivementStretchCream",          "addAchivementPregnancy",
                                    "addAchivementTemprature",            "addAchivementMedicine",
                                    "addAchivementServe100XJuice_Phase2", "addAchivementServe100XFruit_Phase2",
                                    "addAchivementServe50XBath_Phase2",   "addAchivementInjection100",
                                    "addAchivementServedMilk100"};
    // The neighbours of every counted id, in its own area and in the others.
    const std::vector<int> neighbours = {20, 22, 24, 27, 29, 30, 33, 35, 37, 42, 44, 54, 56, 58, 59, 60, 62};
    // Pairs of area and item that do count, and so must be left out. The area is part of the pair:
    // 33 is skipped in area 1 but checked in the other four. Five of these pairs meet a number in
    // the list above ({1, 33}, {2, 35}, {2, 59}, {2, 60} and {3, 29}), so 80 of the 85
    // combinations are checked.
    const std::set<std::pair<int, int>> counted = {{1, 21}, {1, 23}, {1, 25}, {1, 26}, {1, 28}, {1, 31},
                                                   {1, 32}, {1, 33}, {1, 34}, {2, 60}, {2, 61}, {2, 34},
                                                   {2, 35}, {2, 36}, {2, 55}, {2, 59}, {3, 43}, {3, 29}};
    ek::Settings& settings = ek::Settings::getInstance();
    for (int areaNumber = 1; areaNumber <= 5; ++areaNumber) {
        build(areaNumber, 13);
        for (int item : neighbours) {
            if (counted.count({areaNumber, item})) continue;
            SCOPED_TRACE("area " + std::to_string(areaNumber) + " item " + std::to_string(item));
            std::vector<int> before;
            // The counters are read afresh before each removal, so a value left by an earlier step
            // does not matter; what counts is the change made by this one call.
            for (const char* key : counters) before.push_back(settings.getIntegerForKey(key));
            // The item is not put in stock first. The check is about the removal call and the id
            // passed to it, whatever the slots hold.
            hud->RemoveMedicine(item, ek::Vec2(0, 0));
            // before was filled in the order of counters, so index i means the same key in both,
            // and a failure names that key.
            for (std::size_t i = 0; i < before.size(); ++i) {
                EXPECT_EQ(settings.getIntegerForKey(counters[i]), before[i]) << counters[i];
            }
        }
    }
}

}  // namespace
