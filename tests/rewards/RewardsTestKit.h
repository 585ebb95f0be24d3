// Fixture of the reward popups' tests: the area fixture (scripted random draws, seeded globals) with a
// full-screen host layer on the running scene and the store's short-hands.
#pragma once

#include "../areas/AreaTestFixture.h"
#include "core/Globals.h"
#include "scene/Layer.h"
#include "storage/Settings.h"

namespace ektest {

class RewardsTest : public AreaTest {
protected:
    void SetUp() override {
        AreaTest::SetUp();
        host = ek::Layer::create();
        scene()->addChild(host);
        CoinDestination = ek::Vec2(284, 764);
        DiamondDestination = ek::Vec2(477, 755);
        ToyDestination = ek::Vec2(675, 755);
        isIphone5 = true;
        I5_Width = 130;
    }
    static ek::Settings& store() { return ek::Settings::getInstance(); }

    ek::Layer* host = nullptr;
};

}  // namespace ektest
