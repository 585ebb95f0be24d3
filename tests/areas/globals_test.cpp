/*
 * Changes a set of globals, calls resetGlobals() and checks that these and several untouched ones
 * hold their start values.
 */
#include "core/Globals.h"

#include <gtest/gtest.h>

namespace {

TEST(Globals, ResetRestoresTheStartValues) {
    // Every value set here differs from its start value, so a global that the reset forgets fails
    // its check below.
    CurrentPhase = 4;
    CurrentLevel = 17;
    PowerUp = 2;
    isOpenStorePopup = false;
    isIphone5 = true;
    I5_Width = 130;
    CoinDestination = ek::Vec2(284, 764);
    SystemFontName = "other";
    AssetPackNameList.push_back("AssetPack1");
    LvlNMQuillbrook[3].push_back("name");
    ActionMAP[nullptr] = 200;

    resetGlobals();

    EXPECT_EQ(CurrentPhase, 1);
    EXPECT_EQ(CurrentLevel, 1);
    EXPECT_EQ(PowerUp, -1);
    EXPECT_TRUE(isOpenStorePopup);
    EXPECT_FALSE(isIphone5);
    EXPECT_EQ(I5_Width, 0);
    EXPECT_EQ(CoinDestination, ek::Vec2(0, 0));
    EXPECT_EQ(SystemFontName, "sans-serif-black");
    EXPECT_TRUE(AssetPackNameList.empty());
    EXPECT_TRUE(LvlNMQuillbrook[3].empty());
    EXPECT_TRUE(ActionMAP.empty());
    // Emptying a hash map does not change its load limit, so the limit gets a check of its own.
    EXPECT_FLOAT_EQ(ActionMAP.max_load_factor(), 1.0f);
    EXPECT_FLOAT_EQ(IPAD_WIDTH1, 1024.0f);
    EXPECT_FLOAT_EQ(IPAD_HEIGHT1, 768.0f);
    EXPECT_FLOAT_EQ(ScalePixels, 100.0f);
    EXPECT_EQ(WidthAdjust, 0.0f);
    EXPECT_EQ(HeightAdjust, 0.0f);
    EXPECT_EQ(NotchPixel, 0.0f);
    EXPECT_EQ(music, 1);
    EXPECT_EQ(effect, 1);
    EXPECT_EQ(WhichLevelScreen, 1);
}

}  // namespace
