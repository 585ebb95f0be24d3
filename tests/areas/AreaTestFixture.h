// Fixture of the area and HUD data tests: the shared engine fixture (fresh settings store in a temp
// folder, fixed clock, seeded random sources) plus freshly loaded globals and a scripted arc4random.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "GameFixture.h"
#include "core/Globals.h"
#include "platform/Seams.h"
#include "players/AreaPlayer.h"
#include "scene/Director.h"

namespace ektest {

class AreaTest : public GameTest {
protected:
    // The next arc4random() draws, in order; a draw past the end fails the test.
    void scriptRandom(std::vector<uint32_t> values) {
        _script = std::make_shared<std::deque<uint32_t>>(values.begin(), values.end());
        auto script = _script;
        ek::Random::setSource({[script] {
                                   if (script->empty()) {
                                       ADD_FAILURE() << "more random draws than scripted";
                                       return uint32_t(
                                           0xFFFFFFFFu);  // accepted by every bounded pick, so no pick loops
                                   }
                                   const uint32_t value = script->front();
                                   script->pop_front();
                                   return value;
                               },
                               {},
                               {},
                               {}});
    }
    std::size_t unusedRandom() const { return _script ? _script->size() : 0; }

    // The play scene of area `number` at `level`, opened as the level start opens it, one tick later.
    template <class Area>
    Area* openPlayScene(int number, int level) {
        Area* area = ektest::openPlayScene<Area>(number, level);
        if (!area) ADD_FAILURE() << "no play scene of area " << number;
        return area;
    }

    double now() const { return ek::Director::getInstance()->getTotalTime(); }

    // Ticks until the condition holds; false after `limit` seconds.
    bool runUntil(const std::function<bool()>& condition, float limit = 30.0f) {
        const double end = now() + limit;
        while (now() < end) {
            if (condition()) return true;
            tick();
        }
        return condition();
    }

private:
    std::shared_ptr<std::deque<uint32_t>> _script;
};

}  // namespace ektest
