// The reward balloon of a screen made to fly at once, for the tests that play it by touches: the
// device online, the Java part's switches on with no rest between crossings, a video loaded, and
// every draw even, so the claim popup pays 100 coins.
#pragma once

#include "jni/JavaBridge.h"
#include "platform/Seams.h"
#include "storage/Settings.h"

namespace ektest {

inline void letTheBalloonFlyForCoins() {
    ek::JavaBridge::setBooleanAnswer("org/stagekit/cpp/AppActivity", "isInternetConnected", true);
    ek::Settings& store = ek::Settings::getInstance();
    store.setBoolForKey("isBalloonMove", true);
    store.setIntegerForKey("BalloonTime", 0);
    store.setIntegerForKey("isRVideoLoaded", 1);
    ek::Random::setSource({[] { return 2u; }, {}, {}, {}});
}

}  // namespace ektest
