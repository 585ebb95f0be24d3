// The entry function the Android glue and the desktop host call: its log line, the owner that
// replaces an earlier instance, and a boot through it to the first scene.
#include "app_fixture.h"
#include "audio/AudioEngine.h"
#include "jni/JavaEnv.h"
#include "platform/Application.h"

namespace ektest {
namespace {

class EntryTest : public AppTest {};

TEST_F(EntryTest, EntryLogsUnderMainAndCreatesTheApplication) {
    ek::JavaEnv env;
    ek_android_app_init(env.get());
    ASSERT_NE(dynamic_cast<GameApplication*>(ek::Application::getInstance()), nullptr);
    EXPECT_EQ(linesContaining("main: "), 1u);
}

TEST_F(EntryTest, SecondEntryReplacesTheFirstInstance) {
    ek::JavaEnv env;
    ek_android_app_init(env.get());
    const ek::Application* first = ek::Application::getInstance();
    ek_android_app_init(env.get());
    ek::Application* second = ek::Application::getInstance();
    // The new object is made while the old one still lives, so the two cannot share an address; the
    // old one's destruction leaves the new one as the instance.
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_NE(dynamic_cast<GameApplication*>(second), nullptr);
    EXPECT_EQ(linesContaining("main: "), 2u);
}

TEST_F(EntryTest, BootThroughTheEntryRunsTheSplashSceneAndSurvivesBackgroundAndForeground) {
    ek::JavaEnv env;
    ek_android_app_init(env.get());
    ek::Application* application = ek::Application::getInstance();
    ASSERT_NE(application, nullptr);
    EXPECT_TRUE(application->run());
    advance(3.0f);
    ASSERT_NE(scene(), nullptr);
    EXPECT_NE(scene()->getChildByName("SplashScreen"), nullptr);

    // The instance the entry made is the one the lifecycle reaches.
    ek::AudioEngine* audio = ek::AudioEngine::getInstance();
    application->applicationDidEnterBackground();
    advance(0.5f);
    EXPECT_TRUE(ek::Director::getInstance()->isPaused());
    EXPECT_FLOAT_EQ(audio->getEffectsVolume(), 0.000001f);
    EXPECT_FLOAT_EQ(audio->getBackgroundMusicVolume(), 0.000001f);
    application->applicationWillEnterForeground();
    advance(0.5f);
    EXPECT_FALSE(ek::Director::getInstance()->isPaused());
    EXPECT_FLOAT_EQ(audio->getEffectsVolume(), 1.0f);
    EXPECT_FLOAT_EQ(audio->getBackgroundMusicVolume(), 1.0f);
    EXPECT_NE(scene()->getChildByName("SplashScreen"), nullptr);
}

}  // namespace
}  // namespace ektest
