// Fixture of the area and HUD data tests: the shared engine fixture (fresh settings store in a temp
// folder, fixed clock, seeded random sources) plus freshly loaded globals and a scripted arc4random.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <initializer_list>
#include <memory>
#include <vector>

#include "GameFixture.h"
#include "core/Globals.h"
#include "platform/Seams.h"

namespace ektest {

// One expected spot of a station table: where every walker goes, and where the worker goes.
struct SpotRow {
    int point;
    float x, y;
    float workerX, workerY;
};

template <class Table, std::size_t N>
void expectSpots(const Table* table, const SpotRow (&rows)[N]) {
    for (const SpotRow& r : rows) {
        EXPECT_EQ(table->getDestinationPoints(r.point, false), ek::Vec2(r.x, r.y)) << r.point;
        EXPECT_EQ(table->getDestinationPoints(r.point, true), ek::Vec2(r.workerX, r.workerY)) << r.point;
    }
}

// Points the table does not list answer the area's fallback position, for walkers and worker alike.
template <class Table>
void expectFallbackSpots(const Table* table, std::initializer_list<int> points, const ek::Vec2& fallback) {
    for (int point : points) {
        EXPECT_EQ(table->getDestinationPoints(point, false), fallback) << point;
        EXPECT_EQ(table->getDestinationPoints(point, true), fallback) << point;
    }
}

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

private:
    std::shared_ptr<std::deque<uint32_t>> _script;
};

}  // namespace ektest
