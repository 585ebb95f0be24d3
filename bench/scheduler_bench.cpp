// Cost of many nodes coming and going: each of N nodes gets a timer, a per-frame update and an
// action, then the whole batch is removed with clean-up and destroyed. Both phases should grow
// linearly with N.
#include <benchmark/benchmark.h>

#include <vector>

#include "actions/Actions.h"
#include "scene/Director.h"
#include "scene/Layer.h"
#include "scene/Node.h"

namespace {

constexpr float FRAME = 1.0f / 60.0f;

class Batch {
public:
    Batch() {
        ek::Director::destroyInstance();
        ek::Director* director = ek::Director::getInstance();
        _scene = ek::Scene::create();
        director->runWithScene(_scene);
        director->mainLoop(FRAME);  // makes the scene current
    }
    ~Batch() { ek::Director::destroyInstance(); }

    void setUp(int count) {
        _holder = ek::Node::create();
        _scene->addChild(_holder);
        for (int i = 0; i < count; ++i) {
            ek::Node* node = ek::Node::create();
            _holder->addChild(node);
            node->schedule([this](float dt) { _time += dt; }, 1.0f, "tick");
            node->scheduleUpdate();
            node->runAction(ek::RepeatForever::create(ek::RotateBy::create(1.0f, 90.0f)));
        }
    }

    void tearDown() {
        _holder->removeFromParent();
        ek::Director::getInstance()->mainLoop(FRAME);  // releases what the actions held
    }

    double time() const { return _time; }

private:
    ek::Scene* _scene = nullptr;
    ek::Node* _holder = nullptr;
    double _time = 0.0;
};

void BM_ScheduleNodes(benchmark::State& state) {
    Batch batch;
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        batch.setUp(count);
        state.PauseTiming();
        batch.tearDown();
        state.ResumeTiming();
    }
    benchmark::DoNotOptimize(batch.time());
    state.counters["nodes"] = static_cast<double>(count);
}
BENCHMARK(BM_ScheduleNodes)->Arg(1024)->Arg(8192)->Unit(benchmark::kMillisecond);

void BM_TearDownNodes(benchmark::State& state) {
    Batch batch;
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        batch.setUp(count);
        state.ResumeTiming();
        batch.tearDown();
    }
    benchmark::DoNotOptimize(batch.time());
    state.counters["nodes"] = static_cast<double>(count);
}
BENCHMARK(BM_TearDownNodes)->Arg(1024)->Arg(8192)->Unit(benchmark::kMillisecond);

}  // namespace
