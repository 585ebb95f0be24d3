// Shared fixture of the mini-game tests: scenes built through their createScene, taps at points of a
// layer laid out in the mini games' 1136 x 640 space (converted through the real fit), scripted
// arc4random draws, and the mini games' globals put back before each test.
#pragma once

#include <deque>
#include <memory>
#include <random>

#include "GameFixture.h"
#include "minigames/dotsboxes/EdgeTables.h"
#include "minigames/sudoku/Sudoku.h"
#include "platform/Seams.h"
#include "scene/Director.h"
#include "scene/Layer.h"

namespace ektest {

class MiniGameTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        winner = 0;
        Player_Check = 0;
        Sudoku_TimeCount = 1800;
        Sudoku_POPUP_IS = 0;
    }

    // The running scene's first child of type T (the screen layer), or null.
    template <class T>
    T* screen() const {
        if (!scene()) return nullptr;
        for (ek::Node* child : scene()->getChildren()) {
            if (auto* layer = dynamic_cast<T*>(child)) return layer;
        }
        return nullptr;
    }

    // Runs a new scene and lets it settle for one frame.
    void open(ek::Scene* next) {
        ASSERT_NE(next, nullptr);
        runScene(next);
    }

    ek::Vec2 world(const ek::Node* layer, ek::Vec2 point) const { return layer->convertToWorldSpace(point); }
    void tapIn(const ek::Node* layer, ek::Vec2 point) { tapAt(world(layer, point)); }
    void tapOn(const ek::Node* node) { tapNode(node); }

    // From now on arc4random answers these values first, then a seeded engine.
    void scriptArc4(std::deque<uint32_t> values) {
        auto queue = std::make_shared<std::deque<uint32_t>>(std::move(values));
        auto engine = std::make_shared<std::mt19937>(777u);
        _arc4 = queue;
        ek::Random::setSource({[queue, engine] {
                                   if (queue->empty()) return static_cast<uint32_t>((*engine)());
                                   const uint32_t v = queue->front();
                                   queue->pop_front();
                                   return v;
                               },
                               [engine] { return static_cast<uint32_t>((*engine)()); },
                               [engine] { return static_cast<int>((*engine)() % 2147483648u); },
                               [engine](unsigned seed) { engine->seed(seed); }});
    }
    void pushArc4(std::initializer_list<uint32_t> values) {
        if (!_arc4) scriptArc4({});
        for (uint32_t v : values) _arc4->push_back(v);
    }

private:
    std::shared_ptr<std::deque<uint32_t>> _arc4;
};

}  // namespace ektest
