// Fixture of the game's tests: the engine fixture plus the game's globals reloaded with their start
// values before and after each test. Header-only: the support library itself knows only the engine.
#pragma once

#include "EngineFixture.h"
#include "app/ScreenWiring.h"
#include "core/Globals.h"

namespace ektest {

class GameTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        wireScreens();
        resetGlobals();
    }
    void TearDown() override {
        resetGlobals();
        EngineTest::TearDown();
    }
};

}  // namespace ektest
