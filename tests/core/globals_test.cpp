// Start values of the shared globals, what start-up changes, and the reset hook.
#include "app_fixture.h"
#include "rewards/AchivementsPopup.h"

namespace ektest {
namespace {

// Checks the shared globals before launch(), after it, and after resetGlobals(). The tests read
// and write the globals directly, so the first one lists the start values that the later ones
// measure change against. Objects reached through a global are watched by weak pointer or by
// address, which shows whether start-up keeps, replaces or releases them.
class GlobalsTest : public AppTest {};

TEST_F(GlobalsTest, StartValuesAreThoseOfAFreshlyLoadedLibrary) {
    EXPECT_EQ(CurrentPhase, 1);
    EXPECT_EQ(CurrentLevel, 1);
    EXPECT_EQ(PowerUp, -1);
    EXPECT_TRUE(isOpenStorePopup);
    EXPECT_EQ(WhichLevelScreen, 1);
    EXPECT_EQ(music, 1);
    EXPECT_EQ(effect, 1);
    EXPECT_EQ(LanguageID, 0);
    EXPECT_EQ(towerPositions, nullptr);
    EXPECT_EQ(SystemFontName, "sans-serif-black");
    EXPECT_FALSE(isIphone5);
    EXPECT_EQ(I5_Width, 0);
    EXPECT_FLOAT_EQ(IPAD_WIDTH1, 1024.0f);
    EXPECT_FLOAT_EQ(IPAD_HEIGHT1, 768.0f);
    EXPECT_TRUE(isAllPopupDynamic);
    EXPECT_FLOAT_EQ(ScalePixels.load(), 100.0f);
    EXPECT_FLOAT_EQ(BtnScaleY, 1.0f);
    EXPECT_TRUE(isMainScreen);
    EXPECT_EQ(WhichLevelToOpen, 1);
    EXPECT_EQ(CoinDestination, ek::Vec2());
    EXPECT_EQ(AchivementsPopupObj, nullptr);
    EXPECT_TRUE(AssetPackNameList.empty());
    EXPECT_FLOAT_EQ(ActionMAP.max_load_factor(), 1.0f);
    EXPECT_EQ(GamePlayStartTime.time_since_epoch().count(), 0);
    EXPECT_FALSE(AppResumedOnce);
}

TEST_F(GlobalsTest, LayoutOffsetsStayZeroAndTheLayoutSwitchStaysOnAfterStartUp) {
    launch();
    EXPECT_TRUE(isIphone5);
    EXPECT_EQ(I5_Width, 130);
    EXPECT_FLOAT_EQ(WidthAdjust, 0.0f);
    EXPECT_FLOAT_EQ(HeightAdjust, 0.0f);
    EXPECT_FLOAT_EQ(NotchPixel, 0.0f);
    EXPECT_EQ(PowerUp, -1);
    EXPECT_EQ(CurrentPhase, 1);
}

TEST_F(GlobalsTest, ResetPutsBackWhatStartUpChangedAndLetsGoOfWhatItKept) {
    launch();
    ek::WeakPtr<AchivementsPopup> layer(AchivementsPopupObj);
    advance(0.1f);
    // The layer has to outlive a few frames here, or the later check that the reset released it
    // would prove nothing.
    ASSERT_TRUE(layer);
    // Both values leave their start value of 1, so the checks after the reset cannot pass by
    // chance.
    music = 0;
    CurrentPhase = 4;

    resetGlobals();
    EXPECT_FALSE(layer);  // released: start-up held the only reference
    EXPECT_EQ(AchivementsPopupObj, nullptr);
    EXPECT_EQ(towerPositions, nullptr);
    EXPECT_FALSE(isIphone5);
    EXPECT_EQ(I5_Width, 0);
    EXPECT_EQ(music, 1);
    EXPECT_EQ(CurrentPhase, 1);
    EXPECT_TRUE(LeaderboardId.empty());
    EXPECT_TRUE(AssetPackNameList.empty());
}

TEST_F(GlobalsTest, ASecondLaunchKeepsOneAchievementsLayerAndOneTable) {
    launch();
    ek::WeakPtr<AchivementsPopup> first(AchivementsPopupObj);
    const ek::ValueMap* table = towerPositions;
    launch();
    advance(0.1f);
    EXPECT_FALSE(first);
    ASSERT_NE(AchivementsPopupObj, nullptr);
    // A count of 1 means the global is the sole owner: the second launch makes a new layer and
    // drops the old one, while the table stays the same object.
    EXPECT_EQ(AchivementsPopupObj->getReferenceCount(), 1u);
    EXPECT_EQ(towerPositions, table);
}

}  // namespace
}  // namespace ektest
