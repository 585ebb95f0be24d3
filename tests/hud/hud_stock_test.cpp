// The HUD's stock panel: slot unlocks, the slot states, the cursor, combos, uses and discards.
#include <gtest/gtest.h>

#include <set>

#include "HudTestKit.h"
#include "scene/Sprite.h"
#include "storage/Settings.h"

namespace {

using hudtest::HudTest;

// The stages of a slot, told from its icon alone: hidden at opacity 0, hidden at 150, shown at
// 150, shown at 255. Other stands for any other pair, so a half-made change fails a test instead
// of passing as a neighbouring stage.
enum class Slot { Free, Arriving, Waiting, Ready, Other };

class StockTest : public HudTest {
protected:
    // Looks at the icon and not at slotItems. A slot can hold an item while its icon is still
    // hidden, so the tests check the two separately.
    Slot state(int k) const {
        const ek::Sprite* icon = hud->slotIcons[k];
        const bool shown = icon->isVisible();
        const int opacity = icon->getOpacity();
        if (!shown && opacity == 0) return Slot::Free;
        if (!shown && opacity == 150) return Slot::Arriving;
        if (shown && opacity == 150) return Slot::Waiting;
        if (shown && opacity == 255) return Slot::Ready;
        return Slot::Other;
    }
    int shownBoxes() const {
        int shown = 0;
        for (ek::Sprite* box : hud->slotBoxes) shown += box->isVisible() ? 1 : 0;
        return shown;
    }
    // The held items without their slots. A multiset ignores the order but keeps duplicates, so
    // two slots with the same item count as two; -1 marks an empty slot and is left out.
    std::multiset<int> held() const {
        std::multiset<int> items;
        for (int item : hud->slotItems) {
            if (item != -1) items.insert(item);
        }
        return items;
    }
    // The tapped station sprite an item flies from.
    ek::Sprite* station() {
        ek::Sprite* sprite = ek::Sprite::create("StockBox.png");
        sprite->setPosition(ek::Vec2(300, 300));
        area->addChild(sprite);
        return sprite;
    }
    int stored(const std::string& key) const { return ek::Settings::getInstance().getIntegerForKey(key); }
};

TEST_F(StockTest, SlotsUnlockAtLevels7And10And13AndStayUnlocked) {
    build(2, 1);
    EXPECT_EQ(shownBoxes(), 2);
    // Levels 7, 10 and 13 open one slot each, and a lower level follows every time. The number of
    // boxes must not drop there, which shows that an unlock is kept and not worked out from the
    // level being played.
    const struct {
        int level;
        int boxes;
    } steps[] = {{7, 3}, {1, 3}, {10, 4}, {6, 4}, {13, 5}, {2, 5}};
    for (const auto& step : steps) {
        build(2, step.level, -1, false);
        EXPECT_EQ(shownBoxes(), step.boxes) << "level " << step.level;
    }
    // The slot index counts from 0, so 4 is the fifth slot, opened at level 13, and 2 below is the
    // third.
    EXPECT_FALSE(isStockPanelLocked(2, 4));
    // Another area keeps its own locks.
    build(3, 1, -1, false);
    EXPECT_EQ(shownBoxes(), 2);
    EXPECT_TRUE(isStockPanelLocked(3, 2));
}

// The boxes stand 70 apart from y = 250 up to 530. Icons are children of their boxes, so an icon's
// position is measured inside its box and not on the screen.
TEST_F(StockTest, LayoutOfTheSlots) {
    build(1, 13);
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(hud->slotBoxes[k]->getPosition(), ek::Vec2(1113, 250 + 70 * k)) << k;
        EXPECT_EQ(hud->slotBoxes[k]->getParent(), hud);
        EXPECT_EQ(hud->slotIcons[k]->getParent(), hud->slotBoxes[k]);
        EXPECT_EQ(state(k), Slot::Free);
        EXPECT_EQ(hud->slotItems[k], -1);
    }
    EXPECT_EQ(hud->nextSlot, 0);
}

// The item is recorded in slotItems as soon as it takes off, but isMedicineExist answers true only
// once the slot is Ready. Code that asks whether an item can be used must not go by slotItems.
TEST_F(StockTest, AnItemGoesFreeArrivingWaitingReadyFree) {
    build(1, 1);
    ASSERT_TRUE(hud->isExistInStockPanel());
    hud->addMedicineToPanel(station(), 21);
    EXPECT_EQ(state(0), Slot::Arriving);
    EXPECT_EQ(hud->slotItems[0], 21);
    EXPECT_EQ(played("tool go to panel woosh.mp3"), 1);
    advance(0.6f);
    EXPECT_EQ(state(0), Slot::Waiting);
    EXPECT_EQ(played("tool set in panel.mp3"), 1);
    EXPECT_FALSE(hud->isMedicineExist(21));

    hud->unLockItem(21);
    // Readying takes between 0.4 and 0.6 s after unLockItem, and the slot shows as Waiting until
    // then.
    advance(0.4f);
    EXPECT_EQ(state(0), Slot::Waiting);
    advance(0.2f);
    EXPECT_EQ(state(0), Slot::Ready);
    EXPECT_TRUE(hud->isMedicineExist(21));

    hud->RemoveMedicine(21, ek::Vec2(0, 0));
    EXPECT_EQ(state(0), Slot::Free);
    EXPECT_EQ(hud->slotItems[0], -1);
    EXPECT_FALSE(hud->isMedicineExist(21));
    EXPECT_EQ(stored("addAchivementBloodPressure"), 1);
}

// Level 1 has two open slots. The third item gets -1, is not recorded, and leaves the cursor at 2,
// on the locked slot.
TEST_F(StockTest, FullPanelBeforeALockedSlotRefusesTheItem) {
    build(1, 1);
    EXPECT_EQ(hud->addItemInStock(21), 0);
    EXPECT_EQ(hud->addItemInStock(23), 1);
    EXPECT_FALSE(hud->isExistInStockPanel());
    EXPECT_EQ(hud->addItemInStock(25), -1);
    EXPECT_EQ(hud->nextSlot, 2);
    EXPECT_EQ(held(), (std::multiset<int>{21, 23}));
}

// Items 31 to 34 fill slots 0 to 3. After slots 2 and 1 are emptied the cursor reads 2 although
// slot 1 is free as well, so a new item's slot must be taken from addItemInStock's return value
// and not from nextSlot.
TEST_F(StockTest, CursorFollowsTheFirstFreeSlotAndADiscardRehomesIt) {
    build(1, 13);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(hud->addItemInStock(31 + k), k);
    hud->RemoveMedicine(33, ek::Vec2(0, 0));  // slot 2 frees
    hud->DiscardSlot(1);                      // icons left in slots 0 and 3
    EXPECT_EQ(hud->nextSlot, 2);
    EXPECT_EQ(hud->slotIcons[3]->getPosition(), ek::Vec2(32, 28));
    EXPECT_EQ(played("delete tool.mp3"), 1);
    EXPECT_EQ(hud->addItemInStock(21), 1);  // the first free slot, not the cursor
    // Slots 0, 1 and 3 are now taken, so 2 is the first free slot again.
    EXPECT_EQ(hud->nextSlot, 2);
}

TEST_F(StockTest, AnItemWithoutAPictureIsStillRecorded) {
    build(4, 1);
    EXPECT_EQ(hud->addItemInStock(99), 0);
    // The slot is taken although nothing is shown, so a hidden icon does not prove that a slot is
    // empty.
    EXPECT_EQ(hud->slotItems[0], 99);
    EXPECT_FALSE(hud->slotIcons[0]->isVisible());
}

// Two parts merge once one of them is readied: in area 2, 13 and 47 become 54. With 20, 21 and 22
// held in area 5, the readied 21 joins 22 into 49 and leaves 20 alone. Rows whose items stay the
// same are pairs with no combo in that area.
TEST_F(StockTest, CombosOfTheAreas) {
    const struct {
        int area;
        std::multiset<int> before;
        int readied;
        std::multiset<int> after;
    } rows[] = {
        {2, {13, 47}, 47, {54}},     {3, {33, 31}, 31, {43}},     {5, {20, 21, 22}, 21, {20, 49}},
        {5, {21, 20}, 20, {48}},     {1, {21, 23}, 23, {21, 23}}, {4, {20, 21}, 21, {20, 21}},
        {2, {13, 31}, 31, {13, 31}},
    };
    for (const auto& row : rows) {
        build(row.area, 13);
        // A multiset runs in rising order, so {33, 31} enters the panel as 31 and then 33,
        // whatever the order in the table.
        for (int item : row.before) hud->addItemInStock(item);
        hud->unLockItem(row.readied);
        // 1.1 s covers both waits, first the readying and then the merge about half a second
        // later.
        advance(1.1f);
        EXPECT_EQ(held(), row.after) << "area " << row.area << " readied " << row.readied;
    }
}

// 21, 13 and 47 sit in slots 0, 1 and 2. When the merge takes 13 and 47, slot 1 is the lowest free
// one, so 54 lands there, Ready at once and without a flight sound.
TEST_F(StockTest, AComboTakesItsPartsWithoutFlightsAndLandsReadyInTheLowestFreeSlot) {
    build(2, 13);
    hud->addItemInStock(21);
    hud->addItemInStock(13);
    hud->addItemInStock(47);
    hud->unLockItem(47);
    advance(0.6f);
    EXPECT_EQ(hud->slotItems[2], 47);  // ready, not merged yet
    advance(0.5f);
    EXPECT_EQ(hud->slotItems[0], 21);
    EXPECT_EQ(hud->slotItems[1], 54);
    EXPECT_EQ(state(1), Slot::Ready);
    EXPECT_EQ(state(2), Slot::Free);
    EXPECT_EQ(played("tool go to panel woosh.mp3"), 0);
}

TEST_F(StockTest, ASlotTakenDuringItsFlightStaysFree) {
    build(2, 13);
    hud->addItemInStock(13);
    // Starts the 0.5 s wait for the merge by hand, with just one of the two parts in the panel.
    // The other part arrives during that wait.
    hud->VerifyCombo();
    advance(0.2f);
    hud->addMedicineToPanel(station(), 47);  // into slot 1, landing at 0.7 s
    advance(0.4f);                           // the combo at 0.5 s takes 13 and 47
    EXPECT_EQ(hud->slotItems[0], 54);
    EXPECT_EQ(hud->slotItems[1], -1);
    // By 1.0 s the flight's landing time of 0.7 s has passed. The landing must notice that its
    // item is gone, or it would show an icon in an empty slot.
    advance(0.4f);
    EXPECT_EQ(state(1), Slot::Free);
    EXPECT_TRUE(hud->isExistInStockPanel());
    EXPECT_EQ(hud->addItemInStock(14), 1);
}

// One unLockItem call readies both slots that hold 22. There is a single 21 to merge with, so one
// 49 is made and one 22 is left over.
TEST_F(StockTest, TwoSlotsOfOneItemBothTurnReady) {
    build(5, 13);
    hud->addItemInStock(22);
    hud->addItemInStock(22);
    hud->addItemInStock(21);
    hud->unLockItem(22);
    advance(1.2f);
    EXPECT_EQ(held(), (std::multiset<int>{22, 49}));
}

// The same item can count differently by area: 34 is a medicine in area 1 and a fruit in area 2.
// Pairs such as 31 and 34, or 55 and 59, check two numbers that share a counter.
TEST_F(StockTest, UsesAdvanceTheirAreasCounters) {
    const struct {
        int area;
        int item;
        const char* counter;
    } rows[] = {
        {1, 21, "addAchivementBloodPressure"},
        {1, 23, "addAchivementDiabetes"},
        {1, 25, "addAchivementStretchCream"},
        {1, 26, "addAchivementPregnancy"},
        {1, 28, "addAchivementTemprature"},
        {1, 31, "addAchivementMedicine"},
        {1, 34, "addAchivementMedicine"},
        {2, 60, "addAchivementServe100XJuice_Phase2"},
        {2, 61, "addAchivementServe100XJuice_Phase2"},
        {2, 34, "addAchivementServe100XFruit_Phase2"},
        {2, 36, "addAchivementServe100XFruit_Phase2"},
        {2, 55, "addAchivementServe50XBath_Phase2"},
        {2, 59, "addAchivementServe50XBath_Phase2"},
        {3, 43, "addAchivementInjection100"},
        {3, 29, "addAchivementServedMilk100"},
    };
    for (const auto& row : rows) {
        build(row.area, 13);
        // Counters live on across builds and several rows share one, so each row compares with the
        // value just before its own use.
        const int before = stored(row.counter);
        hud->RemoveMedicine(row.item, ek::Vec2(0, 0));  // counted also when not held
        EXPECT_EQ(stored(row.counter), before + 1) << "area " << row.area << " item " << row.item;
    }
    // Uses that count nothing.
    build(1, 13);
    hud->RemoveMedicine(22, ek::Vec2(0, 0));
    build(5, 13);
    hud->RemoveMedicine(22, ek::Vec2(0, 0));
    // These totals come from the table alone, one row for Diabetes and two for Medicine. The two
    // uses of item 22 added nothing to them.
    EXPECT_EQ(stored("addAchivementDiabetes"), 1);
    EXPECT_EQ(stored("addAchivementMedicine"), 2);
}

TEST_F(StockTest, ATargetGivesTheUsedItemAFlight) {
    build(1, 1);
    hud->addItemInStock(21);
    const std::size_t children = hud->getChildrenCount();
    hud->RemoveMedicine(21, ek::Vec2(400, 300));
    ASSERT_EQ(hud->getChildrenCount(), children + 1);
    // The flight is the newest child and has a high z-order, so it is found at the back of the
    // list. It removes itself within 0.6 s, which brings the child count back.
    ek::Node* flight = hud->getChildren().back();
    EXPECT_EQ(flight->getLocalZOrder(), 10000);
    EXPECT_FLOAT_EQ(flight->getGlobalZOrder(), 1.0f);
    EXPECT_EQ(played("tool go to panel woosh.mp3"), 1);
    advance(0.6f);
    EXPECT_EQ(hud->getChildrenCount(), children);
}

TEST_F(StockTest, ServeDirectlyBypassesThePanel) {
    build(1, 1, 4);
    EXPECT_EQ(shownBoxes(), 0);
    ASSERT_NE(hud->noToolLabel, nullptr);
    EXPECT_EQ(hud->noToolLabel->getString(), "No Tool Required");
    EXPECT_EQ(hud->noToolLabel->getPosition(), ek::Vec2(1113, 530));
    EXPECT_FLOAT_EQ(hud->noToolLabel->getRotation(), 90.0f);
    // True for an item that was never added: in this mode any tool counts as at hand.
    EXPECT_TRUE(hud->isMedicineExist(28));

    for (int i = 0; i < 2; ++i) hud->addMedicineToPanel(station(), 21 + 2 * i);
    EXPECT_EQ(played("tool go to panel woosh.mp3"), 0);
    EXPECT_EQ(held(), (std::multiset<int>{21, 23}));
    // The panel reports room although both open slots are taken, yet addItemInStock still refuses
    // a third item. The two answers differ in this mode.
    EXPECT_TRUE(hud->isExistInStockPanel());
    EXPECT_EQ(hud->addItemInStock(25), -1);  // the locked slot 2

    hud->RemoveMedicine(21, ek::Vec2(0, 0));
    // A use is counted but takes nothing out, so the held items stay as they were.
    EXPECT_EQ(held(), (std::multiset<int>{21, 23}));
    EXPECT_EQ(stored("addAchivementBloodPressure"), 1);
}

}  // namespace
