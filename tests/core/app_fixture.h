// Fixture of the start-up, global and toolkit tests: the engine fixture plus the globals of a freshly
// loaded library, and helpers that launch the application as the platform glue does.
#pragma once

#include <memory>
#include <string>

#include "EngineFixture.h"
#include "app/GameApplication.h"
#include "base/Log.h"
#include "core/AppConfig.h"
#include "core/Globals.h"
#include "jni/JavaBridge.h"
#include "rewards/AchivementsPopup.h"
#include "storage/Settings.h"

namespace ektest {

class AppTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        resetGlobals();
        // Start-up requests the promotion list: never from the outside world in a test.
        appconfig::setPromotionHost(kRefusingHost);
    }
    void TearDown() override {
        _app.reset();
        resetGlobals();
        EngineTest::TearDown();
        appconfig::setPromotionHost(appconfig::PromotionHost);
    }

    // Nothing listens on the discard port of this machine: the request fails at once.
    static constexpr const char* kRefusingHost = "http://127.0.0.1:9";

    // A fresh application object (as after a new load of the library) and its launch routine; then
    // one tick so the first scene is running.
    bool launch() {
        _app = std::make_unique<GameApplication>();
        _app->initGLContextAttrs();
        const bool launched = _app->applicationDidFinishLaunching();
        tick();
        return launched;
    }
    GameApplication* app() const { return _app.get(); }

    static ek::Settings& store() { return ek::Settings::getInstance(); }

    static std::size_t javaCalls(const std::string& className, const std::string& method) {
        return ek::JavaBridge::callCount(className, method);
    }

    std::size_t linesContaining(const std::string& fragment) const {
        std::size_t n = 0;
        for (const std::string& line : logLines()) {
            if (line.find(fragment) != std::string::npos) ++n;
        }
        return n;
    }

private:
    std::unique_ptr<GameApplication> _app;
};

inline constexpr const char* kActivityClass = "org/stagekit/cpp/AppActivity";
inline constexpr const char* kAdsClass = "org/stagekit/lib/TevActivity";

}  // namespace ektest
