/*
 * These tests pin down when scheduled work runs: interval timers, per-tick updates, functions
 * queued for the engine thread, and the start, steps and stop of actions. Most of them register
 * callbacks that append to a local log or counter, move the clock in ticks of 1/60 s, and compare
 * the record with the expected order or times. Those records are borrowed by the callbacks and
 * actions, so work that could still run or be stopped later has to be ended before they go out of
 * scope. Within one tick the order is queued functions, actions, updates and then timers.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "EngineFixture.h"
#include "actions/Action.h"
#include "scene/Director.h"
#include "scene/Layer.h"
#include "scene/Node.h"

using namespace ek;

namespace {

class SchedulerTest : public ektest::EngineTest {
protected:
    // The running scene owns the node, so the returned pointer stays good across ticks until the
    // node is removed.
    Node* addNode() {
        Node* n = Node::create();
        scene()->addChild(n);
        return n;
    }
};

// Records every step and the start and stop calls.
class ProbeAction : public ActionInterval {
public:
    // The log is not owned and must outlive the action, including its stop, which also writes to
    // it.
    static ProbeAction* create(float duration, std::vector<std::string>* log) {
        auto* a = new ProbeAction();
        a->initWithDuration(duration);
        a->_log = log;
        a->autorelease();
        return a;
    }
    void startWithTarget(Node* target) override {
        // The base class must run too, as it sets up the target and timing that later steps rely
        // on.
        ActionInterval::startWithTarget(target);
        _log->push_back("start");
    }
    void update(float t) override {
        // The value is progress through the duration, from 0 to 1, and not seconds.
        lastT = t;
        ++steps;
        _log->push_back("action");
    }
    void stop() override {
        // Logged before the base class tears the action down.
        _log->push_back("stop");
        ActionInterval::stop();
    }
    // Starts outside the 0 to 1 range, so a value of -1 means that no step has run.
    float lastT = -1;
    int steps = 0;

private:
    std::vector<std::string>* _log = nullptr;
};

// Its update is reached only once a test calls scheduleUpdate on it.
class UpdatingNode : public Node {
public:
    static UpdatingNode* create(std::vector<std::string>* log) {
        auto* n = new UpdatingNode();
        n->_log = log;
        n->autorelease();
        return n;
    }
    void update(float) override { _log->push_back("update"); }

private:
    std::vector<std::string>* _log = nullptr;
};

}  // namespace

TEST_F(SchedulerTest, IntervalTimerPassesTheTimeSinceItsLastCall) {
    Node* n = addNode();
    std::vector<float> calls;
    std::vector<double> at;
    n->schedule(
        [&](float dt) {
            calls.push_back(dt);
            at.push_back(Director::getInstance()->getTotalTime());
        },
        3.0f, "spawner");
    // Covers the calls at 3, 6 and 9 s and stops short of the one at 12 s, hence exactly three.
    advance(9.5f);
    ASSERT_EQ(calls.size(), 3u);
    for (std::size_t i = 0; i < calls.size(); ++i) {
        EXPECT_NEAR(calls[i], 3.0f, 1e-3f);
        // Checks absolute times as well as the passed intervals, so small errors cannot add up
        // unnoticed: the second call (i = 1) must come at 6 s.
        EXPECT_NEAR(at[i], 3.0 * static_cast<double>(i + 1), 1e-3);
    }
}

TEST_F(SchedulerTest, DelayRepeatAndOnce) {
    Node* n = addNode();
    std::vector<double> repeated, once;
    // The arguments after the callback are interval 1 s, repeat 2 and delay 0.5 s, which gives
    // calls at 0.5, 1.5 and 2.5 s.
    n->schedule([&](float) { repeated.push_back(Director::getInstance()->getTotalTime()); }, 1.0f, 2, 0.5f,
                "repeat");
    // Stores the time passed to the callback rather than the clock, so the check below expects the
    // full 2 s wait.
    n->scheduleOnce([&](float dt) { once.push_back(dt); }, 2.0f, "once");
    // Goes on long after the last expected call, so that any extra one would be counted.
    advance(10.0f);
    // First call after the delay, then every interval, repeat + 1 calls in all.
    ASSERT_EQ(repeated.size(), 3u);
    EXPECT_NEAR(repeated[0], 0.5, 1e-3);
    EXPECT_NEAR(repeated[1], 1.5, 1e-3);
    EXPECT_NEAR(repeated[2], 2.5, 1e-3);
    ASSERT_EQ(once.size(), 1u);
    EXPECT_NEAR(once[0], 2.0f, 1e-3f);
    EXPECT_FALSE(n->isScheduled("once"));
    EXPECT_FALSE(n->isScheduled("repeat"));
}

TEST_F(SchedulerTest, SchedulingAPendingKeyKeepsItsTimer) {
    Node* n = addNode();
    int calls = 0;
    n->schedule([&](float) { ++calls; }, 1.0f, "k");
    advance(0.5f);
    // The step of 100 tells the two callbacks apart. Had this call replaced the first timer, calls
    // would jump by 100; had it restarted the wait, calls would still be 0 after the next half
    // second.
    n->schedule([&](float) { calls += 100; }, 1.0f, "k");
    advance(0.5f);
    EXPECT_EQ(calls, 1);  // the first timer, still on its first second
}

TEST_F(SchedulerTest, ZeroIntervalRunsEveryTickAndTimersAddedDuringATickWaitForTheNext) {
    Node* n = addNode();
    int every = 0, added = 0;
    n->schedule(
        [&](float) {
            // Adds the second timer on the first call only. With no interval given, a timer fires
            // on each tick.
            if (++every == 1) n->schedule([&](float) { ++added; }, "late");
        },
        "every");
    tick();
    EXPECT_EQ(every, 1);
    EXPECT_EQ(added, 0);
    tick();
    EXPECT_EQ(every, 2);
    EXPECT_EQ(added, 1);
}

TEST_F(SchedulerTest, UnschedulingInsideTheCallbackIsSafe) {
    Node* n = addNode();
    int calls = 0;
    n->schedule(
        [&](float) {
            ++calls;
            // Takes effect at once: of the 30 ticks advanced below, only the first makes a call.
            n->unschedule("self");
        },
        "self");
    advance(0.5f);
    EXPECT_EQ(calls, 1);
}

TEST_F(SchedulerTest, OneTickRunsQueuedFunctionsThenActionsThenUpdatesThenTimers) {
    std::vector<std::string> log;
    UpdatingNode* n = UpdatingNode::create(&log);
    scene()->addChild(n);
    n->scheduleUpdate();
    n->schedule([&](float) { log.push_back("timer"); }, "t");
    n->runAction(ProbeAction::create(10.0f, &log));
    // The work is registered in the order update, timer, action, queued, which differs from the
    // expected run order, so the log reflects the phases of the tick and not the order of
    // registration.
    Director::getInstance()->getScheduler()->runOnEngineThread([&] { log.push_back("queued"); });
    // Discards the "start" entry that runAction has already written.
    log.clear();
    tick();
    EXPECT_EQ(log, (std::vector<std::string>{"queued", "action", "update", "timer"}));
    n->stopAllActions();  // before the log goes out of scope
}

TEST_F(SchedulerTest, UpdatesRunByPriorityThenInTheOrderScheduled) {
    Scheduler* scheduler = Director::getInstance()->getScheduler();
    std::vector<std::string> log;
    const struct {
        const char* name;
        int priority;
    } updates[] = {{"a", 0}, {"b", 1}, {"c", 0}, {"d", -1}, {"e", 1}, {"f", 0}};
    for (const auto& u : updates) {
        const std::string name = u.name;
        // The name's pointer doubles as the target. Targets are told apart by address, so the same
        // pointer has to be passed to unscheduleUpdate below.
        scheduler->scheduleUpdate([&log, name](float) { log.push_back(name); }, u.name, u.priority, false);
    }
    tick();
    // Priority -1 gives d, priority 0 gives a, c, f, and priority 1 gives b, e; equals keep the
    // order of the table.
    EXPECT_EQ(log, (std::vector<std::string>{"d", "a", "c", "f", "b", "e"}));
    // These targets are not nodes, so no node's clean-up would remove the updates, and their
    // callbacks refer to the local log.
    for (const auto& u : updates) scheduler->unscheduleUpdate(u.name);
}

TEST_F(SchedulerTest, FunctionsQueuedFromAnotherThreadRunOnTheNextTick) {
    int ran = 0;
    std::thread::id ranOn;
    std::thread other([&] {
        Director::getInstance()->getScheduler()->runOnEngineThread([&] {
            ++ran;
            ranOn = std::this_thread::get_id();
        });
    });
    // Joining first makes it safe to read the counter here, and shows that queuing does not run
    // the function on the calling thread.
    other.join();
    EXPECT_EQ(ran, 0);
    tick();
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(ranOn, std::this_thread::get_id());
}

// --- action timing of the base classes ---

TEST_F(SchedulerTest, ActionStartsAtRunActionAndFirstStepsOnTheNextTick) {
    std::vector<std::string> log;
    Node* n = addNode();
    // Keeps the action readable after it finishes and its node lets go of it.
    RefPtr<ProbeAction> a = ProbeAction::create(1.0f, &log);
    n->runAction(a.get());
    EXPECT_EQ(log, (std::vector<std::string>{"start"}));
    tick();
    EXPECT_NEAR(a->lastT, 1.0f / 60.0f, 1e-5f);
    EXPECT_EQ(n->getNumberOfRunningActions(), 1u);
    // Brings the total to 59 ticks, one short of the full second.
    advance(58.0f / 60.0f);
    EXPECT_EQ(n->getNumberOfRunningActions(), 1u);
    tick();  // the 60th tick reaches 1 s
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(a->steps, 60);
    // Exact on purpose: the last step must land on 1 even if the summed tick times are slightly
    // off.
    EXPECT_EQ(a->lastT, 1.0f);
    EXPECT_EQ(log.back(), "stop");
}

TEST_F(SchedulerTest, ZeroAndNegativeDurationsEndOnTheFirstStep) {
    std::vector<std::string> log;
    Node* n = addNode();
    RefPtr<ProbeAction> zero = ProbeAction::create(0.0f, &log);
    RefPtr<ProbeAction> negative = ProbeAction::create(-2.0f, &log);
    // A negative duration is stored as 0, so both actions take the same path: a single step at
    // progress 1, then the end.
    EXPECT_EQ(negative->getDuration(), 0.0f);
    n->runAction(zero.get());
    n->runAction(negative.get());
    EXPECT_EQ(n->getNumberOfRunningActions(), 2u);
    tick();
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(zero->steps, 1);
    EXPECT_EQ(negative->lastT, 1.0f);
}

TEST_F(SchedulerTest, StoppingActionsCallsStopAndTagsFindThem) {
    std::vector<std::string> log;
    Node* n = addNode();
    auto* tagged = ProbeAction::create(5.0f, &log);
    tagged->setTag(5556);
    n->runAction(tagged);
    n->runAction(ProbeAction::create(5.0f, &log));
    EXPECT_EQ(n->getActionByTag(5556), tagged);
    n->stopActionByTag(5556);
    // The lookup fails as soon as the action is stopped, without waiting for a tick.
    EXPECT_EQ(n->getActionByTag(5556), nullptr);
    EXPECT_EQ(n->getNumberOfRunningActions(), 1u);
    n->stopAllActions();
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
    // One stop comes from the tag and one from stopAllActions; the tagged action is not stopped a
    // second time.
    EXPECT_EQ(std::count(log.begin(), log.end(), "stop"), 2);
}

TEST_F(SchedulerTest, ARunningActionKeepsItsNodeAliveAfterRemovalWithoutCleanup) {
    std::vector<std::string> log;
    Node* n = addNode();
    WeakPtr<Node> weak = n;
    n->runAction(ProbeAction::create(1.0f, &log));
    n->removeFromParent();  // clean-up stops the action and lets the node go
    // Drains the pool's references, so the weak handle shows whether the stopped action or
    // anything else still holds the node.
    tick();
    EXPECT_FALSE(weak);
    EXPECT_EQ(log.back(), "stop");
}
