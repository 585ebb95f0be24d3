// The hooks the launch sets for the core: scenes the core builds get their house-ad layer, and the
// reset of the globals lets go of the achievements layer kept for the run.
#include <functional>
#include <ostream>
#include <string>

#include "app_fixture.h"
#include "core/HintAnimation.h"
#include "core/MasterHintAnimation.h"
#include "core/ScreenSetup.h"
#include "scene/Director.h"
#include "scene/Layer.h"

namespace ektest {
namespace {

// The builder is a function, not a ready scene, because the cases are made when the tests are
// registered, before launch() has run. The name also becomes part of the test's name, so it may
// hold only letters and digits.
struct SceneCase {
    std::string name;
    std::function<ek::Scene*()> build;
};

// Lets the test framework print a case by its name instead of by its bytes.
std::ostream& operator<<(std::ostream& out, const SceneCase& c) {
    return out << c.name;
}

class CoreSceneHouseAdsTest : public AppTest, public ::testing::WithParamInterface<SceneCase> {};

TEST_P(CoreSceneHouseAdsTest, TheHouseAdLayerJoinsAThirdOfASecondLater) {
    store().setBoolForKey("isLocalAdsShow", true);
    ASSERT_TRUE(launch());
    ek::Scene* built = GetParam().build();
    ASSERT_NE(built, nullptr);
    runScene(built);
    // The new scene takes over on the next frame, so the check that it runs comes after a tick.
    tick();
    ASSERT_EQ(scene(), built);
    EXPECT_EQ(built->getChildByName("LocalAds"), nullptr);
    advance(0.35f);
    EXPECT_NE(built->getChildByName("LocalAds"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Builders, CoreSceneHouseAdsTest,
    ::testing::Values(SceneCase{"SceneWithHouseAds", [] { return sceneWithHouseAds(ek::Layer::create()); }},
                      SceneCase{"SceneWithOwnHouseAds",
                                [] { return sceneWithOwnHouseAds(ek::Layer::create()); }},
                      SceneCase{"HintOverlay", [] { return HintAnimation::scene(); }},
                      SceneCase{"CareHintOverlay", [] { return MasterHintAnimation::createScene(); }}),
    [](const ::testing::TestParamInfo<SceneCase>& info) { return info.param.name; });

class ScreenHooksTest : public AppTest {};

TEST_F(ScreenHooksTest, ResettingTheGlobalsReleasesTheAchievementsLayerKeptForTheRun) {
    ASSERT_TRUE(launch());
    AchivementsPopup* kept = AchivementsPopupObj;
    ASSERT_NE(kept, nullptr);
    advance(0.5f);
    // The test's own reference keeps the layer readable after the reset. Of the 2 references one
    // is the global's; the drop to 1 shows that the reset released it and did not merely clear the
    // pointer.
    kept->retain();
    ASSERT_EQ(kept->getReferenceCount(), 2u);
    resetGlobals();
    EXPECT_EQ(AchivementsPopupObj, nullptr);
    EXPECT_EQ(kept->getReferenceCount(), 1u);
    kept->release();
}

}  // namespace
}  // namespace ektest
