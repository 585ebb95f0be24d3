// Fixture of the settings, rating, exit and support tests: the game's fixture with an application
// object (links are handed to it), a clean Java bridge, the square banner switched on so its hide
// calls reach the bridge, and readers of the links, the bridge calls and the audio volumes.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameFixture.h"
#include "audio/AudioEngine.h"
#include "core/Globals.h"
#include "jni/JavaBridge.h"
#include "platform/Application.h"
#include "platform/Device.h"
#include "rewards/SettingsPopup.h"
#include "scene/Layer.h"
#include "scene/Sprite.h"
#include "storage/Settings.h"

namespace settest {

class LinkApp : public ek::Application {
public:
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
};

inline ek::Settings& store() {
    return ek::Settings::getInstance();
}

class SettingsTest : public ektest::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        ek::JavaBridge::reset();
        notifications = 1;
        store().setBoolForKey("isSQBannerShowFromConfig", true);
        host = ek::Layer::create();
        scene()->addChild(host);
    }
    void TearDown() override {
        notifications = 1;
        ek::JavaBridge::reset();
        GameTest::TearDown();
    }

    static std::vector<std::string> links() { return ek::Device::openedURLs(); }
    static int linksTo(const std::string& link) {
        int count = 0;
        for (const std::string& opened : links()) count += opened == link ? 1 : 0;
        return count;
    }
    static std::size_t javaCalls(const std::string& method) {
        std::size_t count = 0;
        for (const ek::JavaCall& call : ek::JavaBridge::calls()) count += call.methodName == method ? 1 : 0;
        return count;
    }
    static float musicVolume() { return ek::AudioEngine::getInstance()->getBackgroundMusicVolume(); }
    static float effectsVolume() { return ek::AudioEngine::getInstance()->getEffectsVolume(); }

    LinkApp app;
    ek::Layer* host = nullptr;
};

}  // namespace settest
