/*
 * Shows the popup for a missing balance in a host node and follows it through closing, the
 * handover to the store and a second visit. Shortage popup and store are children of the same
 * host, found there by the tags 2373 and 2374. They also share the global isOpenStorePopup, which
 * is false while either is open and true again once the player closes one. Where a delay matters,
 * a test stops just short of it and then just past it. The last test turns to the hospital area
 * and buys an upgrade there.
 */
#include <gtest/gtest.h>

#include <string>

#include "GameFixture.h"
#include "Kept.h"
#include "UpgradeTestKit.h"
#include "areas/hospital/InitPhase1.h"
#include "areas/hospital/Phase1.h"
#include "core/Globals.h"
#include "frontend/LevelStartPopup.h"
#include "hud/InsufficientCoinPopup.h"
#include "rewards/StorePopup.h"
#include "scene/Layer.h"
#include "storage/Settings.h"

namespace {

using upgradetest::pictureOf;

ek::Settings& store() {
    return ek::Settings::getInstance();
}

class ShortagePopupTest : public ektest::GameTest {
protected:
    // A host layer on the running scene with the popup shown in it under `tag`.
    InsufficientCoinPopup* open(int kind, int tag = -1) {
        // Every call makes a new host and leaves the former one on the scene, so host stands for
        // the latest popup's parent.
        host = ek::Layer::create();
        scene()->addChild(host);
        InsufficientCoinPopup* popup = InsufficientCoinPopup::create();
        if (!popup) return nullptr;
        host->addChild(popup, 10000, tag);
        // The kind is set before ShowPopup. Title, message and pictures are already right when
        // this method returns, with no frame run in between.
        popup->balanceKind = kind;
        popup->ShowPopup();
        return popup;
    }
    // The result is null both when no child has the tag and when the tagged child is of another
    // type, so one check covers both cases.
    StorePopup* storeIn(ek::Node* node) const { return dynamic_cast<StorePopup*>(node->getChildByTag(2374)); }

    ek::Layer* host = nullptr;
};

TEST_F(ShortagePopupTest, TheStoreButtonHandsOverToTheStoreInTheHost) {
    InsufficientCoinPopup* popup = open(0, 2373);
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(isOpenStorePopup);
    EXPECT_EQ(popup->getTitle(), "INSUFFICIENT COINS");
    advance(0.7f);
    EXPECT_NEAR(popup->boardLayer->getPosition().x, 0.0f, 1e-3f);
    EXPECT_EQ(popup->boardLayer->getPosition().y, 0.0f);
    tapNode(popup->storeButton);
    tapNode(popup->storeButton);  // within the half second: nothing more
    advance(0.45f);
    // Nothing has happened 0.45 s after the tap, and at 0.55 s the store is there, which puts the
    // half-second delay between the two checks.
    EXPECT_EQ(storeIn(host), nullptr);
    advance(0.1f);
    ektest::Kept<StorePopup> shop = storeIn(host);
    ASSERT_NE(shop.get(), nullptr);
    EXPECT_EQ(shop->getLocalZOrder(), 10000);
    EXPECT_EQ(shop->getTab(), 100);
    EXPECT_TRUE(shop->isShown());
    // The shortage popup is gone and its mark with it; the store keeps the strips shut until it closes.
    EXPECT_EQ(host->getChildByTag(2373), nullptr);
    EXPECT_EQ(host->getChildrenCount(), 1u);
    EXPECT_FALSE(isOpenStorePopup);
    advance(1.7f);  // the store takes taps once its entry is over
    tapNode(shop->closeButton);
    EXPECT_FALSE(shop->isShown());
    EXPECT_TRUE(isOpenStorePopup);

    // A second shortage reuses the hidden store.
    InsufficientCoinPopup* second = InsufficientCoinPopup::create();
    host->addChild(second, 10000, 2373);
    second->balanceKind = 1;
    second->ShowPopup();
    advance(0.7f);
    tapNode(second->storeButton);
    advance(0.55f);
    // The same object is found again, now on tab 1100 instead of 100, and the count of one rules
    // out a second store beside it.
    EXPECT_EQ(storeIn(host), shop);
    EXPECT_EQ(shop->getTab(), 1100);
    EXPECT_EQ(host->getChildrenCount(), 1u);
}

TEST_F(ShortagePopupTest, TheDiamondAndToyFormsSpeakEnglish) {
    const struct {
        int kind;
        const char* title;
        const char* message;
        const char* button;
        const char* box;
    } forms[] = {
        {1, "INSUFFICIENT DIAMONDS", "You don't have enough Diamond to complete this purchase",
         "StoreButton_Dia.png", "insuficiant_box_Dia.png"},
        {2, "INSUFFICIENT TOYS", "You do not have enough toys to complete this purchase", "StoreButton.png",
         "insuficiant_box.png"},
    };
    // The language is set before the popups are made, and both forms must still come out with the
    // English strings above.
    LanguageID = 3;
    for (const auto& form : forms) {
        SCOPED_TRACE(form.title);
        InsufficientCoinPopup* popup = open(form.kind);
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->getTitle(), form.title);
        EXPECT_EQ(popup->messageLabel->getString(), form.message);
        EXPECT_EQ(pictureOf(popup->storeButton), form.button);
        EXPECT_EQ(pictureOf(popup->titleBox), form.box);
    }
}

TEST_F(ShortagePopupTest, CloseSetsTheFlagAndTheClosingPopupIgnoresTaps) {
    InsufficientCoinPopup* popup = open(0);
    ASSERT_NE(popup, nullptr);
    advance(0.7f);
    tapNode(popup->closeButton);
    EXPECT_TRUE(isOpenStorePopup);
    tapNode(popup->storeButton);
    advance(0.95f);
    // Closing takes about a second: the popup is still there at 0.95 s and gone at 1.05 s. A store
    // asked for by the ignored tap would have been added by now, so the count of one also shows
    // that the tap did nothing.
    EXPECT_EQ(host->getChildrenCount(), 1u);
    advance(0.1f);
    EXPECT_EQ(host->getChildrenCount(), 0u);
}

TEST_F(ShortagePopupTest, AfterOneVisitToTheStoreTheLevelStartPopupOpensTheShortageAgain) {
    CurrentPhase = 1;
    CurrentLevel = 2;
    setSlotPick([](uint32_t) { return 0u; });
    // Nine toys are too few to start the level, so Play brings up the shortage popup, this time as
    // a child of the start popup.
    store().setIntegerForKey("TotalToys", 9);
    host = ek::Layer::create();
    scene()->addChild(host);
    LevelStartPopup* start = LevelStartPopup::create();
    ASSERT_NE(start, nullptr);
    host->addChild(start, 100);
    start->ShowPopup();
    advance(3.0f);
    tapNode(start->playButton);
    auto* shortage = dynamic_cast<InsufficientCoinPopup*>(start->getChildByTag(2373));
    ASSERT_NE(shortage, nullptr);
    advance(0.7f);
    tapNode(shortage->storeButton);
    advance(0.55f);
    StorePopup* shop = storeIn(start);
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->getTab(), 2100);  // the toy tab
    EXPECT_FALSE(isOpenStorePopup);
    advance(1.7f);  // the store takes taps once its entry is over
    tapNode(shop->closeButton);
    EXPECT_TRUE(isOpenStorePopup);

    advance(1.5f);  // the store is gone from the screen
    // The balance is still 9, so Play has to lead to a shortage popup once more; the earlier visit
    // must leave nothing behind that blocks it.
    tapNode(start->playButton);
    EXPECT_NE(dynamic_cast<InsufficientCoinPopup*>(start->getChildByTag(2373)), nullptr);
    setSlotPick(nullptr);
}

// The hospital's shop tells the scene of a purchase.
TEST_F(ShortagePopupTest, BuyingABedInTheHospitalBringsItsGroupIn) {
    InitPhase1();
    store().setBoolForKey("Phase1Config_HintShow_1", true);
    for (int type = 1; type <= 9; ++type) Phase1Config::setUpgradeStatus(type, 1);
    // Type 5 goes back to 0 after the loop, which leaves it as the one upgrade still to buy when
    // the area is built. Types count from 1 and the shop's boxes from 0, so type 5 is coinBoxes[4]
    // below.
    Phase1Config::setUpgradeStatus(5, 0);
    store().setIntegerForKey("TotalCoins", 100000);
    store().setBoolForKey("isOpen1", true);
    CurrentPhase = 1;
    CurrentLevel = 4;
    runScene(Phase1::createScene());
    tick();
    Phase1* area = nullptr;
    for (ek::Node* child : scene()->getChildren()) {
        if (auto* found = dynamic_cast<Phase1*>(child)) area = found;
    }
    ASSERT_NE(area, nullptr);
    UpgradePopup* shop = area->getUpgradePopup();
    ASSERT_NE(shop, nullptr);
    advance(2.1f);
    ASSERT_EQ(shop->items.size(), 9u);
    // The price is read from the area's own table, so the test survives a new price as long as
    // 100000 coins cover it.
    const int price = Phase1Config::getCoin(5);
    // The scanner is checked while still hidden, so that its showing up later can be put down to
    // the purchase.
    EXPECT_FALSE(area->bedGroups[1].scanner->isVisible());
    tapNode(shop->coinBoxes[4]);
    advance(0.6f);
    tapNode(shop->buyButton);
    EXPECT_EQ(store().getIntegerForKey("TotalCoins"), 100000 - price);
    EXPECT_EQ(Phase1Config::getUpgradeStatus(5), 1);
    EXPECT_TRUE(area->bedGroups[1].bed->isVisible());
    EXPECT_TRUE(area->bedGroups[1].scanner->isVisible());
    EXPECT_FALSE(area->bedSymbols[1]->isVisible());
}

}  // namespace
