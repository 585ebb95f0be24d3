// Achievement tables and the run-long achievements popup: rows per area, progress shown, claim edges
// and the moves between hosts.
#include <gtest/gtest.h>

#include "KillPoints.h"
#include "RewardsTestKit.h"
#include "hud/Balances.h"
#include "render/Texture2D.h"
#include "rewards/AchievementTables.h"
#include "rewards/AchivementsPopup.h"
#include "scene/Label.h"
#include "scene/ProgressTimer.h"
#include "scene/Sprite.h"
#include "ui/Button.h"

namespace ektest {
namespace {

class AchievementsTest : public RewardsTest {
protected:
    AchivementsPopup* open(ek::Node* on) {
        if (!popup) popup = AchivementsPopup::create();
        popup->addToHost(on, 10000, 999);
        popup->ShowPopup();
        return popup.get();
    }
    ek::ui::Button* claimButton(int row) const {
        return dynamic_cast<ek::ui::Button*>(popup->rows[row]->getChildByTag(row));
    }
    void claim(int row) {
        popup->ClaimButtonPressed(claimButton(row), ek::ui::Widget::TouchEventType::ENDED);
    }
    ek::RefPtr<AchivementsPopup> popup;
};

TEST_F(AchievementsTest, TablesHoldEachAreasRowsInOrder) {
    struct Case {
        int area;
        int rows;
        const char* lastTitle;
        const char* lastDescription;
    };
    const Case cases[] = {{1, 21, "Doctor Of The Year", "Unlock all the levels"},
                          {2, 23, "Best Care Taker In The World", "Unlock all the levels"},
                          {3, 21, "Doctor Of The Year", "Unlock all the levels"},
                          {4, 20, "Doctor Of The Year", "Unlock all the levels"},
                          {5, 23, "Killing It", "Unlock all the levels"},
                          {0, 0, nullptr, nullptr},
                          {6, 0, nullptr, nullptr}};
    for (const Case& c : cases) {
        ASSERT_EQ(achievementRowCount(c.area), c.rows) << c.area;
        if (c.rows == 0) {
            EXPECT_EQ(achievementRows(c.area), nullptr);
            continue;
        }
        EXPECT_STREQ(achievementRows(c.area)[0].title, "Power Up Fan");
        EXPECT_STREQ(achievementRows(c.area)[c.rows - 1].title, c.lastTitle);
        EXPECT_STREQ(achievementRows(c.area)[c.rows - 1].description, c.lastDescription);
    }
    // Trailing spaces are part of the lookup texts.
    EXPECT_STREQ(achievementRows(2)[5].description, "Unlock all the tool storage ");
    EXPECT_STREQ(achievementRows(3)[19].description, "Reach to level 25 ");
    EXPECT_STREQ(achievementRows(5)[4].description, "Unlock all the toys ");
    // Coins on ids 1, 4, 7, ..., 22; diamonds elsewhere (area 4: id 19 coins, id 20 diamonds).
    for (int k = 0; k < 23; ++k)
        EXPECT_EQ(achievementPaysCoins(k),
                  k == 0 || k == 3 || k == 6 || k == 9 || k == 12 || k == 15 || k == 18 || k == 21);
}

TEST_F(AchievementsTest, RowsShowTheCappedProgressAndTheButtonOnlyAtExactlyHundred) {
    store().setFloatForKey("Phase1_AchivementProgress_1", 150.0f);
    store().setFloatForKey("Phase1_AchivementProgress_18", 99.6f);
    store().setFloatForKey("Phase1_AchivementProgress_2", 100.0f);
    open(host);
    ASSERT_EQ(popup->rows.size(), 21u);
    EXPECT_EQ(popup->percentLabels[0]->getString(), "100%");
    EXPECT_FLOAT_EQ(popup->progressBars[0]->getPercentage(), 100.0f);
    EXPECT_TRUE(claimButton(0)->isVisible());
    EXPECT_EQ(popup->percentLabels[17]->getString(), "100%");
    EXPECT_FALSE(claimButton(17)->isVisible());
    EXPECT_TRUE(claimButton(1)->isVisible());
    EXPECT_EQ(popup->rows[0]->getChildByTag(143)->getName(), "Coin");
    EXPECT_EQ(popup->rows[1]->getChildByTag(143)->getName(), "Diamond");
}

TEST_F(AchievementsTest, AClaimStoresItsFlagAndCreditsAtOnceWhateverTheIconsDo) {
    CurrentPhase = 2;
    store().setIntegerForKey("Phase2_AchivementProgress_1", 100);
    store().setIntegerForKey("Phase2_AchivementProgress_2", 100);
    open(host);
    ASSERT_EQ(popup->rows.size(), 23u);
    scriptRandom({4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4});  // stops at i = 9: nine icons fly
    {
        // The flag and the coins reach the file together: a kill leaves both or neither.
        const KillPoints kills({"isClaimed_Phase2_Index_0", "TotalCoins"});
        claim(0);
        EXPECT_EQ(kills.count([](const KillPoints::State& s) {
            return (s.at("isClaimed_Phase2_Index_0") == "true") != (s.at("TotalCoins") == "1000");
        }),
                  0);
    }
    EXPECT_TRUE(store().getBoolForKey("isClaimed_Phase2_Index_0"));
    EXPECT_EQ(getTotalCoins(), 1000);  // credited with the flag, before any icon lands
    EXPECT_FALSE(claimButton(0)->isEnabled());
    EXPECT_EQ(popup->claimLabels[0]->getString(), "Achieved");

    // The host goes away during the flight: nothing more is paid, and nothing is lost.
    host->removeFromParent();
    advance(1.0f);
    EXPECT_EQ(getTotalCoins(), 1000);

    ek::Layer* next = ek::Layer::create();
    scene()->addChild(next);
    scriptRandom({0, 0, 0, 0, 0, 0});  // five icons
    open(next);
    claim(1);
    advance(1.0f);
    EXPECT_EQ(getTotalDiamond(), 5);
    EXPECT_EQ(getTotalCoins(), 1000);
    open(next);
    EXPECT_FALSE(claimButton(0)->isEnabled());
    EXPECT_EQ(popup->claimLabels[1]->getString(), "Achieved");
}

TEST_F(AchievementsTest, EachShowingBuildsTheCurrentAreasRows) {
    open(host);
    EXPECT_EQ(popup->rows.size(), 21u);
    CurrentPhase = 4;
    store().setBoolForKey("isClaimed_Phase4_Index_19", true);
    store().setIntegerForKey("Phase4_AchivementProgress_20", 100);
    open(host);
    ASSERT_EQ(popup->rows.size(), 20u);
    EXPECT_FALSE(claimButton(19)->isEnabled());
    EXPECT_EQ(popup->claimLabels[19]->getString(), "Achieved");
    CurrentPhase = 1;
    open(host);
    EXPECT_EQ(popup->rows.size(), 21u);
}

TEST_F(AchievementsTest, TheLayerMovesBetweenHostsAndStillClosesInTheNextScene) {
    open(host);
    ek::Layer* second = ek::Layer::create();
    scene()->addChild(second);
    open(second);
    EXPECT_EQ(popup->getParent(), second);
    EXPECT_EQ(host->getChildByTag(999), nullptr);

    // A new scene: the old one is cleaned up with the popup still in it.
    runScene(ek::Scene::create());
    tick();
    ek::Layer* grid = ek::Layer::create();
    scene()->addChild(grid);
    open(grid);
    advance(0.6f);
    EXPECT_FALSE(isOpenStorePopup);
    tapNode(popup->closeButton);
    EXPECT_TRUE(isOpenStorePopup);
    advance(0.1f);
    EXPECT_LT(popup->panel->getPositionY(), 0.0f);
}

// The board's picture is held only while the popup is shown on stage: not as built at start-up,
// not a second after it is hidden, not once its host is gone, so the cache lets it go; shown again,
// the board has it at its full size.
TEST_F(AchievementsTest, TheBoardHoldsItsPictureOnlyWhileThePopupIsShownOnStage) {
    popup = AchivementsPopup::create();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->board->getTexture(), nullptr) << "built off stage";
    open(host);
    ASSERT_NE(popup->board->getTexture(), nullptr);
    EXPECT_EQ(popup->board->getTexture()->getPixelsWide(), 850);

    advance(0.6f);
    tapNode(popup->closeButton);
    advance(0.5f);
    EXPECT_NE(popup->board->getTexture(), nullptr) << "still moving away";
    advance(0.6f);
    EXPECT_EQ(popup->board->getTexture(), nullptr) << "hidden";

    popup->ShowPopup();
    ASSERT_NE(popup->board->getTexture(), nullptr);
    host->removeFromParent();  // the settings popup that hosted it closes
    EXPECT_EQ(popup->board->getTexture(), nullptr) << "off stage";
    advance(21.0f);
    EXPECT_EQ(ek::TextureCache::getInstance()->getTextureForKey("AchivementsPopup.png"), nullptr);

    ek::Layer* grid = ek::Layer::create();
    scene()->addChild(grid);
    open(grid);
    ASSERT_NE(popup->board->getTexture(), nullptr);
    // The whole picture again, as the board's file holds it.
    const ek::Size file = ek::TextureCache::getInstance()->addImage("AchivementsPopup.png")->getContentSize();
    EXPECT_EQ(popup->board->getContentSize().width, file.width);
    EXPECT_EQ(popup->board->getTextureRect().size.height, file.height);
}

TEST_F(AchievementsTest, TheCloseButtonWaitsForThePanelAndTouchesStayTakenForASecond) {
    open(host);
    tapNode(popup->closeButton);  // the 0.005 s show step still runs
    EXPECT_FALSE(isOpenStorePopup);
    advance(0.1f);
    tapNode(popup->closeButton);
    EXPECT_TRUE(isOpenStorePopup);
    advance(0.5f);
    EXPECT_TRUE(popup->getTouchListener()->isSwallowTouches());
    advance(0.6f);
    EXPECT_FALSE(popup->getTouchListener()->isSwallowTouches());
}

}  // namespace
}  // namespace ektest
