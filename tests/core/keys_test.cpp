// Settings conventions the game relies on: untouched keys, day markers, writes that are flushed, and
// a bool read of a number written by the Java part.
#include "core/Keys.h"

#include "app_fixture.h"
#include "storage/Settings.h"

namespace ektest {
namespace {

class KeysTest : public AppTest {};

TEST_F(KeysTest, KeysNeverWrittenReadAsEmptyValues) {
    EXPECT_FALSE(store().getBoolForKey("isLaunchFirstTime"));
    EXPECT_EQ(store().getIntegerForKey("SpineResetData"), 0);
    EXPECT_FLOAT_EQ(store().getFloatForKey("Scale_Ratio"), 0.0f);
    EXPECT_EQ(store().getStringForKey("youtubelink"), "");
}

TEST_F(KeysTest, StoredValuesSurviveReopeningTheStore) {
    storeBool("flag", true);
    storeInt("count", 7);
    storeFloat("ratio", 0.86f);
    storeString("name", "pack");
    ek::Settings::destroyInstance();
    EXPECT_TRUE(store().getBoolForKey("flag"));
    EXPECT_EQ(store().getIntegerForKey("count"), 7);
    EXPECT_FLOAT_EQ(store().getFloatForKey("ratio"), 0.86f);
    EXPECT_EQ(store().getStringForKey("name"), "pack");
}

TEST_F(KeysTest, BannerLoadedReadsTheSameStoredAsOneOrAsTrue) {
    store().setIntegerForKey("IsBannerLoaded", 1);
    EXPECT_TRUE(store().getBoolForKey("IsBannerLoaded"));
    store().setBoolForKey("IsBannerLoaded", true);
    EXPECT_TRUE(store().getBoolForKey("IsBannerLoaded"));
    EXPECT_EQ(store().getIntegerForKey("IsBannerLoaded"), 1);
    store().setIntegerForKey("IsBannerLoaded", 0);
    EXPECT_FALSE(store().getBoolForKey("IsBannerLoaded"));
}

}  // namespace
}  // namespace ektest
