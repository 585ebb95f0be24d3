// Cost of one frame tick of a busy scene: 2,000 nodes running actions and 200 interval timers.
#include <benchmark/benchmark.h>

#include <string>

#include "actions/Actions.h"
#include "actions/Ease.h"
#include "scene/Director.h"
#include "scene/Layer.h"
#include "scene/Node.h"

namespace {

// A fixed step, so each tick advances the scene equally however long it really takes.
constexpr float FRAME = 1.0f / 60.0f;

// A fresh director with a running scene; torn down with everything in it.
class BusyScene {
public:
    BusyScene(int actionNodes, int timers) {
        // The benchmark function can run several times, so each run starts without the nodes and
        // timers of the last.
        ek::Director::destroyInstance();
        ek::Director* director = ek::Director::getInstance();
        ek::Scene* scene = ek::Scene::create();
        director->runWithScene(scene);
        director->mainLoop(FRAME);  // makes the scene current

        for (int i = 0; i < actionNodes; ++i) {
            ek::Node* node = ek::Node::create();
            node->setPosition(static_cast<float>(i % 1024), static_cast<float>(i % 768));
            scene->addChild(node);
            // Gives seven cycle lengths, from 1.4 s to 2.0 s, so the nodes do not all change step
            // on the same frame. Each cycle moves 20 out and back and returns the scale to 1, so
            // long runs do not drift.
            const float offset = static_cast<float>(i % 7) * 0.05f;
            node->runAction(ek::RepeatForever::create(ek::Sequence::create(
                ek::MoveBy::create(0.5f + offset, ek::Vec2(20, 0)), ek::ScaleTo::create(0.3f, 1.2f),
                ek::EaseBackOut::create(ek::MoveBy::create(0.4f, ek::Vec2(-20, 0))),
                ek::ScaleTo::create(0.2f + offset, 1.0f))));
        }
        for (int i = 0; i < timers; ++i) {
            ek::Node* node = ek::Node::create();
            scene->addChild(node);
            // Ten intervals from 0.1 s to 1.0 s; 200 timers put twenty on each.
            const float interval = 0.1f + static_cast<float>(i % 10) * 0.1f;
            // The callback holds this, so the object must outlive its timers; the destructor
            // removes the director before the members go.
            node->schedule([this](float dt) { _timerTime += dt; }, interval, "spawn");
        }
        director->mainLoop(FRAME);  // drains the pool of the set-up objects
    }
    ~BusyScene() { ek::Director::destroyInstance(); }
    double timerTime() const { return _timerTime; }

private:
    double _timerTime = 0.0;
};

void BM_FrameTick(benchmark::State& state) {
    BusyScene busy(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    ek::Director* director = ek::Director::getInstance();
    for (auto _ : state) {
        director->mainLoop(FRAME);
    }
    // Uses the timers' sum, so the work of the callbacks cannot be optimised away.
    benchmark::DoNotOptimize(busy.timerTime());
    state.counters["nodes"] = static_cast<double>(state.range(0));
    state.counters["timers"] = static_cast<double>(state.range(1));
}
BENCHMARK(BM_FrameTick)->Args({2000, 200})->Unit(benchmark::kMicrosecond);

}  // namespace
