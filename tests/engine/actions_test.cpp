/*
 * Drives the action system through a ticking engine fixture and checks when actions start, step,
 * stop and end, and which values they leave on a node. A typical test adds a node to the scene,
 * gives it actions with runAction, moves time on with tick or advance, and then reads the node, a
 * counter or the shared log. Probe actions write starts and stops into that log, so a container's
 * treatment of its children becomes visible. Later tests cover failed creation, cloning and
 * reversal, and the easing curves are also called directly as plain functions.
 */
#include "actions/Actions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "actions/Action.h"
#include "actions/Ease.h"
#include "scene/Director.h"
#include "scene/Node.h"

using namespace ek;

namespace {

// The expected tick numbers rest on a plain tick() lasting this long: a delay of 1 s is due on
// tick 60. The fraction has no exact binary form, so summed ticks may miss a whole second
// slightly, yet the tests still demand the exact tick.
constexpr float FRAME = 1.0f / 60.0f;

// Counts starts, updates and stops per name, so tests can see what a container did to its children.
struct ProbeLog {
    // Keeps the order across differently named probes, which the two counters below cannot show.
    std::vector<std::string> events;
    // Reading a name with operator[] inserts it with 0, so a probe that never started compares
    // equal to 0 without a separate lookup.
    std::map<std::string, int> starts;
    std::map<std::string, int> stops;
};

// A timed action that changes nothing on its node. It forwards start and stop to its base class,
// so containers handle it like any other interval while it records what happened.
class Probe : public ActionInterval {
public:
    // The caller gets an autoreleased pointer and owns nothing. Keep the probe in a RefPtr if it
    // is read after its container may have dropped it. The log is held as a raw pointer and must
    // outlive the probe, because stop() writes to it.
    static Probe* create(const std::string& name, float duration, ProbeLog* log) {
        auto* probe = new Probe();
        probe->initWithDuration(duration);
        probe->_name = name;
        probe->_log = log;
        probe->autorelease();
        return probe;
    }
    // A repeated probe comes through here once per pass, so the count is the number of passes
    // begun and not the number of probes.
    void startWithTarget(Node* target) override {
        ActionInterval::startWithTarget(target);
        ++_log->starts[_name];
        _log->events.push_back(_name + ":start");
    }
    // Keeps just the latest progress value, unclamped, so a test sees exactly what a container or
    // an ease passed down.
    void update(float t) override { lastT = t; }
    // The log is written before the base class lets go of its state, and a second stop would be
    // counted too. That is how the tests catch double stops.
    void stop() override {
        ++_log->stops[_name];
        _log->events.push_back(_name + ":stop");
        ActionInterval::stop();
    }
    // Ordinary progress starts at 0, so -1 means that no update has arrived yet.
    float lastT = -1.0f;

private:
    std::string _name;
    ProbeLog* _log = nullptr;
};

// An instant that stops every action of its node when it runs, and counts its own stops.
class StopAllOnRun : public ActionInstant {
public:
    static StopAllOnRun* create(ProbeLog* log) {
        auto* action = new StopAllOnRun();
        action->_log = log;
        action->autorelease();
        return action;
    }
    // Stopping the node's actions from here re-enters stop() on this same action while update() is
    // still on the stack. Nothing is touched after the call, so this method does not depend on the
    // members the stop may have reset.
    void update(float /*t*/) override { _target->stopAllActions(); }
    void stop() override {
        // The fixed key is shared by all instances, so a test that reuses the log must clear it
        // between cases.
        ++_log->stops["stopper"];
        ActionInstant::stop();
    }

private:
    ProbeLog* _log = nullptr;
};

// A stand-in for a progress bar node.
class FakeBar : public Node, public ProgressTarget {
public:
    // Deriving from both Node and ProgressTarget lets the bar join the scene, run actions and take
    // percentages, while a plain Node lacks the second half.
    static FakeBar* create() {
        auto* bar = new FakeBar();
        bar->autorelease();
        return bar;
    }
    // Stores the value without clamping, so a test reads exactly what the action wrote.
    void setPercentage(float p) override { percentage = p; }
    float getPercentage() const override { return percentage; }
    float percentage = 0.0f;
};

// Adds to the engine fixture a probe log and short helpers for making nodes, waiting on a
// condition and building callbacks.
class ActionsTest : public ektest::EngineTest {
protected:
    // Outlives TearDown, which stops the actions still running.
    ProbeLog log;

    // The returned pointer is not owning. The tests that remove a node from the scene hold a
    // WeakPtr or RefPtr beside it, because removal can destroy the node.
    Node* addNode() {
        Node* n = Node::create();
        scene()->addChild(n);
        return n;
    }
    // Ticks until `done` holds; returns the tick that made it hold (0 when it never did).
    int ticksUntil(const std::function<bool()>& done, int limit) {
        // Counting starts at 1 so that 0 is free to mean "never". The condition is tested after a
        // tick, so one that already held before the call still gives 1.
        for (int i = 1; i <= limit; ++i) {
            tick();
            if (done()) return i;
        }
        return 0;
    }
    CallFunc* counter(int* count) {
        // Captures the pointer and not the number, so the int must outlive the action, and a clone
        // of the action adds to the same int.
        return CallFunc::create([count] { ++*count; });
    }
    CallFunc* recorder(std::vector<std::string>* out, const std::string& what) {
        // The text is copied into the callback, but the vector is reached through a pointer and
        // must outlive the action.
        return CallFunc::create([out, what] { out->push_back(what); });
    }
};

// --- timing ---

TEST_F(ActionsTest, ActionStartsAtRunActionAndFirstStepsWithTheNextTicksDt) {
    int calls = 0;
    Node* n = addNode();
    // The probe is the first child of the sequence, so its start count shows that runAction starts
    // the whole chain down to the first child at once, while lastT still at -1 shows that no step
    // was taken.
    auto* probe = Probe::create("p", 1.0f, &log);
    n->runAction(Sequence::create(probe, counter(&calls)));
    EXPECT_EQ(log.starts["p"], 1);
    EXPECT_EQ(probe->lastT, -1.0f);
    n->runAction(counter(&calls));
    // Even an instant action waits for a tick; runAction does not call it on the spot.
    EXPECT_EQ(calls, 0);
    // A quarter of the probe's 1 s gives progress 0.25. The single call comes from the second
    // action, since the counter behind the probe is not due before 1 s.
    tick(0.25f);
    EXPECT_FLOAT_EQ(probe->lastT, 0.25f);
    EXPECT_EQ(calls, 1);
}

TEST_F(ActionsTest, DelayFiresOnTheTickWhereElapsedTimeReachesIt) {
    struct Case {
        float delay;
        int tick;
    };
    // A delay of 0.02 s needs two ticks, because one lasts about 0.0167 s and two about 0.0333 s.
    // Zero and negative delays still wait for the first tick.
    const Case cases[] = {{1.0f, 60}, {0.5f, 30}, {0.25f, 15}, {2.0f, 120},
                          {FRAME, 1}, {0.02f, 2}, {0.0f, 1},   {-3.0f, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.delay);
        Node* n = addNode();
        int calls = 0;
        n->runAction(Sequence::create(DelayTime::create(c.delay), counter(&calls)));
        EXPECT_EQ(ticksUntil([&] { return calls > 0; }, 200), c.tick);
        // Another second of ticks would expose a callback that fires twice or a finished sequence
        // that stays registered.
        advance(1.0f);
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
    }
}

TEST_F(ActionsTest, ZeroAndNegativeDurationsEndOnTheirFirstStepAtTheirEndValue) {
    Node* n = addNode();
    auto* zero = MoveBy::create(0.0f, Vec2(10, 0));
    // A negative duration is stored as 0, so this action ends on its first step just like the
    // zero-length move.
    auto* negative = ScaleTo::create(-1.0f, 3.0f);
    EXPECT_EQ(negative->getDuration(), 0.0f);
    n->runAction(zero);
    n->runAction(negative);
    tick();
    EXPECT_EQ(n->getPosition(), Vec2(10, 0));
    EXPECT_EQ(n->getScale(), 3.0f);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionsTest, SequenceRunsItsCallOnTheTickThatReachesExactlyOneSecond) {
    Node* n = addNode();
    int calls = 0;
    n->runAction(Sequence::create(DelayTime::create(1.0f), counter(&calls), DelayTime::create(1.0f)));
    // After 59 ticks about 0.983 s have passed, one tick short of the call.
    advance(59 * FRAME);
    EXPECT_EQ(calls, 0);
    tick();
    EXPECT_EQ(calls, 1);
    // The call takes no time, so the second delay counts from 1 s. This brings the total to 119
    // ticks, and the sequence must end on tick 120, not one later.
    advance(59 * FRAME);
    EXPECT_EQ(n->getNumberOfRunningActions(), 1u);
    tick();
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(calls, 1);
}

TEST_F(ActionsTest, SequenceHandsLeftoverTimeToTheNextStepInTheSameTick) {
    Node* n = addNode();
    n->runAction(Sequence::create(DelayTime::create(0.01f), MoveBy::create(1.0f, Vec2(600, 0))));
    tick(0.02f);
    // The move got the 0.01 s the delay did not use.
    EXPECT_NEAR(n->getPositionX(), 6.0f, 1e-3f);
    // In total 0.51 s have passed and the delay used 0.01 s, so the move is at 0.5 of its 1 s: 600
    // * 0.5 = 300.
    tick(0.49f);
    EXPECT_NEAR(n->getPositionX(), 300.0f, 1e-2f);
}

TEST_F(ActionsTest, InstantActionsRunExactlyOnceWhenASequenceEndsInOneStep) {
    Node* n = addNode();
    std::vector<std::string> calls;
    // Instants stand at the start, between delays, next to a zero-length delay and at the very
    // end, the places where a step that jumps over several children could skip or repeat one.
    n->runAction(Sequence::create(recorder(&calls, "a"), DelayTime::create(1.0f), recorder(&calls, "b"),
                                  DelayTime::create(0.0f), recorder(&calls, "c"), DelayTime::create(1.0f),
                                  Place::create(Vec2(5, 5)), recorder(&calls, "d")));
    // One step of 10 s crosses all child boundaries of a 2 s sequence.
    tick(10.0f);
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "c", "d"}));
    EXPECT_EQ(n->getPosition(), Vec2(5, 5));
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
    advance(1.0f);
    EXPECT_EQ(calls.size(), 4u);
}

TEST_F(ActionsTest, SequenceOfInstantsAloneRunsThemInOrderOnOneTick) {
    Node* n = addNode();
    // Starting hidden makes the order matter: Show gives visible, Hide gives hidden and the toggle
    // gives visible again. Had the toggle run before Hide, the node would end hidden.
    n->setVisible(false);
    std::vector<std::string> calls;
    n->runAction(Sequence::create({Show::create(), recorder(&calls, "shown"), Hide::create(),
                                   ToggleVisibility::create(), recorder(&calls, "toggled")}));
    tick();
    EXPECT_EQ(calls, (std::vector<std::string>{"shown", "toggled"}));
    EXPECT_TRUE(n->isVisible());
}

TEST_F(ActionsTest, RepeatCountsPassesExactly) {
    Node* n = addNode();
    int polls = 0;
    // Forty passes of 0.5 s last 20 s, which is 1200 ticks.
    auto* repeat = Repeat::create(Sequence::create(DelayTime::create(0.5f), counter(&polls)), 40);
    n->runAction(repeat);
    // One tick short of the end, at about 19.98 s, pass 39 has finished at 19.5 s and pass 40 is
    // still running.
    advance(1199 * FRAME);
    EXPECT_EQ(polls, 39);
    EXPECT_EQ(repeat->getPassesDone(), 39u);
    tick();  // 20 s
    EXPECT_EQ(polls, 40);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
    advance(2.0f);
    EXPECT_EQ(polls, 40);
}

TEST_F(ActionsTest, RepeatRestartsItsInnerActionEachPass) {
    Node* n = addNode();
    // The move reaches 30 only if each pass takes the node's current position as its new start:
    // 10, 20, 30. Restarting from the first position would leave it at 10.
    n->runAction(Spawn::create(Repeat::create(MoveBy::create(0.5f, Vec2(10, 0)), 3),
                               Repeat::create(Probe::create("p", 0.5f, &log), 3)));
    advance(1.5f);
    EXPECT_FLOAT_EQ(n->getPositionX(), 30.0f);
    EXPECT_EQ(log.starts["p"], 3);
    EXPECT_EQ(log.stops["p"], 3);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionsTest, RepeatOfAnInstantActionRunsEveryPassInOneTick) {
    Node* n = addNode();
    int calls = 0;
    // The inner action has no duration, so the passes cannot be told apart by elapsed time and
    // must be counted instead.
    n->runAction(Repeat::create(counter(&calls), 3));
    tick();
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);

    // A count of zero is valid: the action is created and ends on the next tick without calling
    // its child.
    n->runAction(Repeat::create(counter(&calls), 0));
    tick();
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionsTest, RepeatTakesTheLargestUnsignedCountAndKeepsGoing) {
    Node* n = addNode();
    // The count is the largest 32-bit unsigned value, which would turn into -1 if it passed
    // through a signed int. At 0.6 s a pass the total is about 2.58e9 s, hence the duration check
    // against 1e9.
    auto* jelly =
        Repeat::create(Sequence::create(ScaleTo::create(0.2f, 1.1f, 0.9f), ScaleTo::create(0.2f, 0.9f, 1.1f),
                                        ScaleTo::create(0.2f, 1.0f, 1.0f)),
                       4294967295u);
    ASSERT_NE(jelly, nullptr);
    EXPECT_EQ(jelly->getTimes(), 4294967295u);
    EXPECT_GT(jelly->getDuration(), 1e9f);
    n->runAction(jelly);
    // 60 s divided by 0.6 s gives 100 finished passes, and the last scale of a pass returns the
    // node to 1.
    advance(60.0f);
    EXPECT_EQ(jelly->getPassesDone(), 100u);
    EXPECT_EQ(n->getNumberOfRunningActions(), 1u);
    EXPECT_NEAR(n->getScaleX(), 1.0f, 1e-4f);
}

TEST_F(ActionsTest, RepeatForeverNeverFinishes) {
    Node* n = addNode();
    int slow = 0;
    int everyTick = 0;
    n->runAction(RepeatForever::create(Sequence::create(DelayTime::create(0.5f), counter(&slow))));
    // The loop must give control back after such a pass, or one tick would never return. Ten
    // seconds at 60 ticks each give 600 calls, while the 0.5 s loop above makes 20.
    n->runAction(RepeatForever::create(counter(&everyTick)));
    advance(10.0f);
    EXPECT_EQ(slow, 20);
    EXPECT_EQ(everyTick, 600);  // a pass that takes no time runs once per tick
    EXPECT_EQ(n->getNumberOfRunningActions(), 2u);
}

TEST_F(ActionsTest, SpawnRunsChildrenTogetherAndLastsAsLongAsTheLongest) {
    Node* n = addNode();
    int calls = 0;
    // The children last 1 s, 2 s and no time at all, so each one ends on a different tick while
    // the spawn goes on until the longest is done.
    auto* spawn =
        Spawn::create(MoveBy::create(1.0f, Vec2(60, 0)), ScaleTo::create(2.0f, 3.0f), counter(&calls));
    EXPECT_EQ(spawn->getDuration(), 2.0f);
    n->runAction(spawn);
    tick();
    EXPECT_EQ(calls, 1);
    // At tick 60 the move is complete and the scale is halfway from 1 to 3, which is 2.
    advance(59 * FRAME);
    EXPECT_FLOAT_EQ(n->getPositionX(), 60.0f);
    EXPECT_NEAR(n->getScale(), 2.0f, 1e-3f);
    advance(59 * FRAME);
    EXPECT_EQ(n->getNumberOfRunningActions(), 1u);
    tick();
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(n->getScale(), 3.0f);
    EXPECT_EQ(calls, 1);
}

// --- stop ---

TEST_F(ActionsTest, StopAllActionsStopsEveryStartedActionOnceAndNothingElse) {
    Node* n = addNode();
    // At 0.5 s seq1 is still running, so seq2 has not started. The 0.3 s and 0.4 s probes have
    // each finished one pass and begun a second, which is why their start counts are 2.
    n->runAction(
        Spawn::create(Sequence::create(Probe::create("seq1", 1.0f, &log), Probe::create("seq2", 1.0f, &log)),
                      Repeat::create(Probe::create("rep", 0.3f, &log), 5),
                      EaseSineIn::create(Probe::create("ease", 2.0f, &log)),
                      RepeatForever::create(Probe::create("forever", 0.4f, &log))));
    n->runAction(Probe::create("alone", 3.0f, &log));
    advance(0.5f);
    n->stopAllActions();
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(log.starts["seq2"], 0);
    // A child that never started must not be stopped either, as its stop would act without a
    // target.
    EXPECT_EQ(log.stops["seq2"], 0);
    EXPECT_EQ(log.starts["rep"], 2);
    EXPECT_EQ(log.starts["forever"], 2);
    for (const char* name : {"seq1", "rep", "ease", "forever", "alone"}) {
        SCOPED_TRACE(name);
        EXPECT_GE(log.starts[name], 1);
        // Stops of finished passes count as well: rep was stopped once at the end of pass one and
        // once by stopAllActions, matching its two starts.
        EXPECT_EQ(log.stops[name], log.starts[name]);
    }
    // More ticks show that the stopped containers do not carry on and reach seq2 later.
    advance(1.0f);
    EXPECT_EQ(log.starts["seq2"], 0);
}

TEST_F(ActionsTest, FinishedChildrenAreStoppedOnceAsTheyEnd) {
    Node* n = addNode();
    n->runAction(
        Sequence::create(Probe::create("a", 0.5f, &log), Probe::create("b", 0.0f, &log),
                         Spawn::create(Probe::create("c", 0.1f, &log), Probe::create("d", 0.3f, &log))));
    // A child is stopped before the next one starts. The zero-length b still gets its own start
    // and stop, and in the spawn c ends at 0.1 s, ahead of d at 0.3 s.
    advance(1.0f);
    EXPECT_EQ(log.events, (std::vector<std::string>{"a:start", "a:stop", "b:start", "b:stop", "c:start",
                                                    "d:start", "c:stop", "d:stop"}));
}

TEST_F(ActionsTest, RemoveSelfInASequenceRemovesTheNodeAndEndsTheSequence) {
    Node* n = addNode();
    // A weak pointer does not keep the node alive, so a null result shows that removal released
    // the last owner.
    WeakPtr<Node> weak(n);
    int after = 0;
    // Removing the node with cleanup stops its actions, this sequence included, so the counter
    // behind it is not reached.
    n->runAction(Sequence::create(DelayTime::create(0.5f), RemoveSelf::create(), counter(&after)));
    advance(0.5f);
    EXPECT_EQ(scene()->getChildrenCount(), 0u);
    EXPECT_EQ(weak.get(), nullptr);
    EXPECT_EQ(after, 0);
}

TEST_F(ActionsTest, RemoveSelfWithoutCleanupKeepsTheRestOfTheSequenceForWhenTheNodeComesBack) {
    Node* n = addNode();
    // Leaving the scene gives up the scene's reference, so this one keeps the node alive until it
    // is added back.
    RefPtr<Node> keep(n);
    int after = 0;
    // With false the node leaves without its actions being stopped. The sequence then stands still
    // while the node is outside the scene, and the counter stays at 0 through 0.5 s of ticks.
    n->runAction(Sequence::create(RemoveSelf::create(false), DelayTime::create(0.1f), counter(&after)));
    advance(0.5f);
    EXPECT_EQ(n->getParent(), nullptr);
    EXPECT_EQ(after, 0);
    EXPECT_EQ(n->getNumberOfRunningActions(), 1u);
    scene()->addChild(n);
    advance(0.1f);
    EXPECT_EQ(after, 1);
}

TEST_F(ActionsTest, CallbackThatRemovesItsOwnNodeIsSafe) {
    Node* n = addNode();
    WeakPtr<Node> weak(n);
    int after = 0;
    // A second action on the same node, so the removal has to deal with an action other than the
    // one that is calling back.
    n->runAction(MoveBy::create(1.0f, Vec2(10, 0)));
    n->runAction(RepeatForever::create(
        Sequence::create(DelayTime::create(0.1f),
                         CallFuncN::create([](Node* self) { self->removeFromParent(); }), counter(&after))));
    // The callback is due at 0.1 s. The remaining time would let a loop that survived its node
    // start another pass.
    advance(0.2f);
    EXPECT_EQ(weak.get(), nullptr);
    EXPECT_EQ(after, 0);
}

TEST_F(ActionsTest, CallbackThatStopsAllItsNodesActionsIsSafe) {
    Node* n = addNode();
    int after = 0;
    int fresh = 0;
    n->runAction(EaseBackOut::create(MoveBy::create(1.0f, Vec2(10, 0))));
    // The callback ends the very repeat that is running it and then adds a new action to the same
    // node. The old sequence must not go on to its next child, and the new action must not be lost
    // with the old ones.
    n->runAction(Repeat::create(Sequence::create(DelayTime::create(0.1f), CallFunc::create([&] {
                                                     n->stopAllActions();
                                                     // Runs from the next tick, like any new action.
                                                     n->runAction(counter(&fresh));
                                                     EXPECT_EQ(fresh, 0);
                                                 }),
                                                 counter(&after)),
                                5));
    advance(0.1f);
    EXPECT_EQ(after, 0);
    EXPECT_EQ(fresh, 0);
    // The eased move was stopped in mid-flight, so the node has to stay at this position from here
    // on.
    const float x = n->getPositionX();
    tick();
    EXPECT_EQ(fresh, 1);
    advance(1.0f);
    EXPECT_EQ(n->getPositionX(), x);
    EXPECT_EQ(after, 0);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionsTest, ActionThatStopsItsContainerIsStoppedOnceAndNothingAfterItRuns) {
    using Make = std::function<Action*(FiniteTimeAction * stopper, FiniteTimeAction * after)>;
    // Each entry builds one kind of container around the same two actions, so the same stop and
    // call counts can be demanded of them all. The names go into the failure trace.
    const std::vector<std::pair<const char*, Make>> containers = {
        {"Sequence", [](FiniteTimeAction* s, FiniteTimeAction* a) { return Sequence::create(s, a); }},
        {"Spawn", [](FiniteTimeAction* s, FiniteTimeAction* a) { return Spawn::create(s, a); }},
        {"Repeat",
         [](FiniteTimeAction* s, FiniteTimeAction* a) { return Repeat::create(Sequence::create(s, a), 3); }},
        {"RepeatForever", [](FiniteTimeAction* s,
                             FiniteTimeAction* a) { return RepeatForever::create(Sequence::create(s, a)); }},
        {"eased Sequence",
         [](FiniteTimeAction* s, FiniteTimeAction* a) {
             // The delays put the stopper in the middle of the sequence, so the stop arrives
             // through the ease while it is partway along its curve.
             return EaseSineOut::create(
                 Sequence::create(DelayTime::create(0.1f), s, a, DelayTime::create(0.1f)));
         }},
    };
    for (const auto& c : containers) {
        SCOPED_TRACE(c.first);
        // The log is shared by all the cases, so without this the stopper's count would carry over
        // from the container before.
        log.stops.clear();
        Node* n = addNode();
        int after = 0;
        n->runAction(c.second(StopAllOnRun::create(&log), counter(&after)));
        advance(0.5f);
        // Both stopAllActions and the container returning from the child's update could stop the
        // child. One of them has to find that it is already done.
        EXPECT_EQ(log.stops["stopper"], 1);
        EXPECT_EQ(after, 0);
        EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
    }
}

TEST_F(ActionsTest, CallbackStoppingItsOwnSequenceByTagEndsOnlyThatSequence) {
    Node* n = addNode();
    int after = 0;
    // The tag is looked up when the callback runs, so it is enough that setTag comes before
    // runAction.
    auto* seq = Sequence::create(CallFunc::create([&] { n->stopActionByTag(7); }), counter(&after));
    seq->setTag(7);
    n->runAction(seq);
    n->runAction(MoveBy::create(0.5f, Vec2(30, 0)));
    advance(0.5f);
    EXPECT_EQ(after, 0);
    // The move on the same node has no such tag and completes its full 30 units, so the stop
    // reached just the tagged sequence.
    EXPECT_FLOAT_EQ(n->getPositionX(), 30.0f);
}

TEST_F(ActionsTest, PausedNodeKeepsTheProgressOfItsSequence) {
    Node* n = addNode();
    int calls = 0;
    n->runAction(Sequence::create(MoveBy::create(1.0f, Vec2(60, 0)), counter(&calls)));
    advance(0.5f);
    // The 2 s that pass while paused are not added to the action's time. Half a second before and
    // half a second after make up the full 1 s.
    n->pause();
    advance(2.0f);
    EXPECT_NEAR(n->getPositionX(), 30.0f, 1e-3f);
    EXPECT_EQ(calls, 0);
    n->resume();
    advance(0.5f);
    EXPECT_EQ(n->getPositionX(), 60.0f);
    EXPECT_EQ(calls, 1);
}

// --- eased containers ---

TEST_F(ActionsTest, EasedSequenceRunsItsCallOnceWhereTheEasedProgressPassesIt) {
    Node* n = addNode();
    int calls = 0;
    n->runAction(EaseSineInOut::create(Sequence::create(MoveBy::create(0.5f, Vec2(100, 0)), counter(&calls),
                                                        MoveBy::create(0.5f, Vec2(100, 0)))));
    // After 29 ticks sine in-out turns 0.483 into about 0.474, so the first move is near x = 95
    // and the call at the halfway point is still ahead.
    advance(29 * FRAME);
    EXPECT_EQ(calls, 0);
    EXPECT_LT(n->getPositionX(), 100.0f);
    tick();  // sine in-out maps one half to one half
    EXPECT_EQ(calls, 1);
    advance(0.5f);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(n->getPositionX(), 200.0f);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionsTest, EasedSequenceHoldsWhenTheEaseSwingsBackAndNeverReentersAChild) {
    Node* n = addNode();
    int calls = 0;
    // Bounce-out passes 0.9 early, drops back to 0.75, then climbs again.
    n->runAction(EaseBounceOut::create(Sequence::create(MoveBy::create(0.9f, Vec2(90, 0)), counter(&calls),
                                                        MoveBy::create(0.1f, Vec2(10, 0)))));
    // Starts above any x this path reaches, so the first sample after the call replaces it.
    float lowestAfterCall = 1000.0f;
    for (int i = 0; i < 60; ++i) {
        tick();
        if (calls > 0) lowestAfterCall = std::min(lowestAfterCall, n->getPositionX());
    }
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(lowestAfterCall, 90.0f);
    EXPECT_EQ(n->getPositionX(), 100.0f);
}

TEST_F(ActionsTest, OvershootingEaseReachesTheLastChildAndLandsOnTheEnd) {
    Node* n = addNode();
    // Back-out gives about 1.088 at half time, beyond the end of the sequence. That excess has to
    // reach the last move for x to exceed 200, and the final step must still land on 200 exactly.
    n->runAction(EaseBackOut::create(
        Sequence::create(MoveTo::create(0.5f, Vec2(100, 0)), MoveTo::create(0.5f, Vec2(200, 0)))));
    float highest = 0.0f;
    for (int i = 0; i < 60; ++i) {
        tick();
        highest = std::max(highest, n->getPositionX());
    }
    EXPECT_GT(highest, 200.0f);
    EXPECT_EQ(n->getPositionX(), 200.0f);
}

TEST_F(ActionsTest, EasedPulseForeverEndsEachPassOnItsRestingScale) {
    Node* n = addNode();
    // A pass lasts 0.5 s. Halfway through, the curve gives 0.5, or 0.25 s into the sequence, so
    // the first scaling is at about 1 + 0.1 * 0.25 / 0.3 = 1.083.
    n->runAction(RepeatForever::create(
        EaseBounceInOut::create(Sequence::create(ScaleTo::create(0.3f, 1.1f), ScaleTo::create(0.2f, 1.0f)))));
    for (int pass = 1; pass <= 10; ++pass) {
        advance(0.25f);
        EXPECT_GT(n->getScale(), 1.0f) << "pass " << pass;
        advance(0.25f);
        EXPECT_NEAR(n->getScale(), 1.0f, 1e-5f) << "pass " << pass;
    }
    EXPECT_EQ(n->getNumberOfRunningActions(), 1u);
}

TEST_F(ActionsTest, EasedRepeatAndSpawnRunTheirChildrenToTheEnd) {
    Node* n = addNode();
    int calls = 0;
    n->runAction(EaseInOut::create(
        Repeat::create(Sequence::create(MoveBy::create(0.25f, Vec2(10, 0)), counter(&calls)), 4), 2.0f));
    n->runAction(EaseSineOut::create(
        Spawn::create(ScaleTo::create(0.5f, 2.0f), Probe::create("short", 0.2f, &log), counter(&calls))));
    advance(1.0f);
    // Four calls come from the repeat and one from the spawn. The short probe ends well before its
    // spawn does and must not be stopped again when the ease finishes.
    EXPECT_EQ(calls, 5);
    EXPECT_EQ(n->getPositionX(), 40.0f);
    EXPECT_EQ(n->getScale(), 2.0f);
    EXPECT_EQ(log.stops["short"], 1);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
}

// --- values ---

TEST_F(ActionsTest, MovesLandExactlyAndConcurrentMovesAddUp) {
    Node* a = addNode();
    // From this start, adding the difference to the target may not give the target back in float.
    // The later check uses equality, so the last step has to hit the end value itself.
    a->setPosition(0.1f, 0.7f);
    a->runAction(MoveTo::create(0.3f, Vec2(123.456f, -7.89f)));
    Node* b = addNode();
    b->runAction(MoveBy::create(1.0f, Vec2(60, 0)));
    b->runAction(MoveBy::create(1.0f, Vec2(0, 30)));
    Node* c = addNode();
    // An absolute and a relative move share this node. Reaching (100, 50) requires the absolute
    // one to respect the y change made by the other instead of writing its own y over it.
    c->runAction(MoveTo::create(1.0f, Vec2(100, 0)));
    c->runAction(MoveBy::create(1.0f, Vec2(0, 50)));
    advance(0.5f);
    EXPECT_NEAR(b->getPositionX(), 30.0f, 1e-3f);
    EXPECT_NEAR(b->getPositionY(), 15.0f, 1e-3f);
    advance(0.5f);
    EXPECT_EQ(a->getPosition(), Vec2(123.456f, -7.89f));
    EXPECT_NEAR(b->getPositionX(), 60.0f, 1e-3f);
    EXPECT_NEAR(b->getPositionY(), 30.0f, 1e-3f);
    EXPECT_NEAR(c->getPositionX(), 100.0f, 1e-3f);
    EXPECT_NEAR(c->getPositionY(), 50.0f, 1e-3f);
}

TEST_F(ActionsTest, JumpsRiseToTheirHeightAndEndOnTheirTarget) {
    Node* n = addNode();
    n->setPosition(10, 20);
    // Two jumps in 1 s take 0.5 s each, so the first peak is at 0.25 s: x = 10 + 60 * 0.25 = 25
    // and y = 20 + 50 = 70.
    n->runAction(JumpBy::create(1.0f, Vec2(60, 0), 50.0f, 2));
    advance(0.25f);
    EXPECT_NEAR(n->getPositionX(), 25.0f, 1e-3f);
    EXPECT_NEAR(n->getPositionY(), 70.0f, 1e-3f);  // top of the first jump
    advance(0.25f);
    EXPECT_NEAR(n->getPositionY(), 20.0f, 1e-3f);
    advance(0.5f);
    EXPECT_NEAR(n->getPositionX(), 70.0f, 1e-3f);
    EXPECT_NEAR(n->getPositionY(), 20.0f, 1e-3f);

    Node* m = addNode();
    // The height is added to the straight path. Halfway, that path is at y = -2.2, so the node is
    // at -2.2 - 125 = -127.2.
    m->runAction(JumpTo::create(0.5f, Vec2(33.3f, -4.4f), -125.0f, 1));
    advance(0.25f);
    EXPECT_NEAR(m->getPositionY(), -127.2f, 1e-3f);  // the top of a jump of -125
    advance(0.25f);
    EXPECT_EQ(m->getPosition(), Vec2(33.3f, -4.4f));
}

TEST_F(ActionsTest, BezierFollowsItsCurveAndLandsOnTheEnd) {
    Node* n = addNode();
    n->setPosition(100, 100);
    // The end point comes first, followed by the two control points. At half time the weights are
    // 1, 3, 3, 1 over 8, so x = (100 + 300 + 600 + 200) / 8 = 150 and y = (100 + 600 + 600 + 100)
    // / 8 = 175.
    BezierConfig curve{Vec2(200, 100), Vec2(100, 200), Vec2(200, 200)};
    n->runAction(BezierTo::create(1.0f, curve));
    advance(0.5f);
    EXPECT_NEAR(n->getPositionX(), 150.0f, 1e-2f);
    EXPECT_NEAR(n->getPositionY(), 175.0f, 1e-2f);
    advance(0.5f);
    EXPECT_EQ(n->getPosition(), Vec2(200, 100));

    Node* m = addNode();
    // These points are offsets from the node's start. With the start at zero, halfway gives x =
    // (300 + 100) / 8 = 50 and y = (300 + 300) / 8 = 75.
    m->runAction(BezierBy::create(1.0f, BezierConfig{Vec2(100, 0), Vec2(0, 100), Vec2(100, 100)}));
    advance(0.5f);
    EXPECT_NEAR(m->getPositionX(), 50.0f, 1e-2f);
    EXPECT_NEAR(m->getPositionY(), 75.0f, 1e-2f);
}

TEST_F(ActionsTest, ScalesEndOnTheirValues) {
    Node* a = addNode();
    a->setScale(0.3f);
    a->runAction(ScaleTo::create(0.45f, 1.0f));
    Node* b = addNode();
    b->setScale(-1.0f, 2.0f);  // mirrored
    // Both axes move straight from their own start, even through zero: halfway x is (-1 + 1.2) / 2
    // = 0.1 and y is (2 + 0.9) / 2 = 1.45.
    b->runAction(ScaleTo::create(1.0f, 1.2f, 0.9f));
    Node* c = addNode();
    c->setScale(2.0f, 3.0f);
    // The factor multiplies the current scale on both axes, so (2, 3) becomes (1, 1.5).
    c->runAction(ScaleBy::create(1.0f, 0.5f));
    Node* d = addNode();
    d->runAction(ScaleBy::create(1.0f, 2.0f, -1.0f));
    advance(0.5f);
    EXPECT_NEAR(b->getScaleX(), 0.1f, 1e-3f);
    EXPECT_NEAR(b->getScaleY(), 1.45f, 1e-3f);
    advance(0.5f);
    EXPECT_EQ(a->getScale(), 1.0f);
    EXPECT_EQ(b->getScaleX(), 1.2f);
    EXPECT_EQ(b->getScaleY(), 0.9f);
    EXPECT_EQ(c->getScaleX(), 1.0f);
    EXPECT_EQ(c->getScaleY(), 1.5f);
    EXPECT_EQ(d->getScaleX(), 2.0f);
    EXPECT_EQ(d->getScaleY(), -1.0f);
}

TEST_F(ActionsTest, RotateToTurnsTheShortWayAndRotateByAdds) {
    struct Case {
        float from, to, end;
    };
    // The end is the start plus a turn of at most 180 degrees and is not brought back into 0 to
    // 360. From 350 to 10 the short way is +20, giving 370; from 0 to 270 it is -90.
    const Case cases[] = {{0, 90, 90},    {0, 270, -90},  {350, 10, 370},
                          {10, 350, -10}, {720, 45, 765}, {-30, 30, 30}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.to);
        Node* n = addNode();
        n->setRotation(c.from);
        n->runAction(RotateTo::create(0.5f, c.to));
        advance(0.5f);
        EXPECT_FLOAT_EQ(n->getRotation(), c.end);
        // The end may differ from the requested angle by whole turns, so the comparison is made
        // modulo 360.
        EXPECT_NEAR(std::fmod(n->getRotation() - c.to, 360.0f), 0.0f, 1e-3f);
    }
    Node* w = addNode();
    w->setRotation(10);
    // Relative turns are not shortened, so 725 is more than two full turns: 10 - 5 + 5 + 5 + 725 =
    // 740.
    w->runAction(Sequence::create(RotateBy::create(0.1f, -5), RotateBy::create(0.1f, 5),
                                  RotateBy::create(0.1f, 5), RotateBy::create(0.1f, 725)));
    advance(0.4f);
    EXPECT_FLOAT_EQ(w->getRotation(), 740.0f);
}

TEST_F(ActionsTest, FadesAndTintsReadBackExactly) {
    Node* a = addNode();
    a->runAction(FadeTo::create(1.0f, 0));
    Node* b = addNode();
    b->setOpacity(0);
    // The four fades last 1 s together. Each must begin from the opacity the one before left, and
    // a result rounded down from just under 100 would read 99 and fail.
    b->runAction(Sequence::create(FadeIn::create(0.2f), FadeTo::create(0.2f, 254), FadeOut::create(0.2f),
                                  FadeTo::create(0.4f, 100)));
    Node* c = addNode();
    c->runAction(TintTo::create(1.0f, 55, 155, 255));
    advance(0.5f);
    // Half of 255 is 127.5, so one step either way is accepted.
    EXPECT_NEAR(a->getOpacity(), 128, 1);
    EXPECT_EQ(c->getColor(), Color3B(155, 205, 255));
    advance(0.5f);
    EXPECT_EQ(a->getOpacity(), 0);
    EXPECT_EQ(b->getOpacity(), 100);
    EXPECT_EQ(c->getColor(), Color3B(55, 155, 255));
}

TEST_F(ActionsTest, ProgressActionsDriveAProgressTargetAndIgnoreOtherNodes) {
    FakeBar* bar = FakeBar::create();
    scene()->addChild(bar);
    bar->percentage = 40.0f;
    // The first action begins at the bar's present 40 and is at 70 halfway to 100. The second sets
    // its own start of 100 and is at 50 halfway to 0.
    bar->runAction(
        Sequence::create(ProgressTo::create(1.0f, 100.0f), ProgressFromTo::create(0.5f, 100.0f, 0.0f)));
    advance(0.5f);
    EXPECT_NEAR(bar->percentage, 70.0f, 1e-3f);
    advance(0.5f);
    EXPECT_NEAR(bar->percentage, 100.0f, 1e-3f);
    advance(0.25f);
    EXPECT_NEAR(bar->percentage, 50.0f, 1e-3f);
    advance(0.25f);
    EXPECT_EQ(bar->percentage, 0.0f);

    // This node is no ProgressTarget, so the actions have nothing to write to. They still have to
    // run out their time and leave the node.
    Node* plain = addNode();
    plain->runAction(ProgressFromTo::create(0.5f, 0.0f, 100.0f));
    plain->runAction(ProgressTo::create(0.5f, 50.0f));
    advance(1.0f);
    EXPECT_EQ(plain->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionsTest, CallFuncNReceivesItsTarget) {
    Node* n = addNode();
    Node* seen = nullptr;
    n->runAction(CallFuncN::create([&](Node* target) { seen = target; }));
    tick();
    EXPECT_EQ(seen, n);
}

// --- create, clone, reverse ---

TEST_F(ActionsTest, CreateReturnsNullOnBadInput) {
    MoveBy* move = MoveBy::create(1.0f, Vec2(1, 1));
    RepeatForever* forever = RepeatForever::create(MoveBy::create(1.0f, Vec2(1, 1)));
    // A typed null, since a bare nullptr would not tell the create calls which action type is
    // meant.
    FiniteTimeAction* none = nullptr;
    // Holding the results as Action* lets one table cover all the classes. The NaN rate needs its
    // own case because NaN fails every ordered comparison, so a test like rate <= 0 lets it
    // through. An ease around RepeatForever is refused because an endless action has no end to map
    // the curve onto.
    const std::vector<std::pair<const char*, Action*>> cases = {
        {"Sequence with a null", Sequence::create(move, none)},
        {"empty Sequence", Sequence::create(std::vector<FiniteTimeAction*>{})},
        {"Spawn with a null", Spawn::create({none, move})},
        {"empty Spawn", Spawn::create(std::vector<FiniteTimeAction*>{})},
        {"Repeat of null", Repeat::create(none, 3)},
        {"RepeatForever of null", RepeatForever::create(none)},
        {"empty CallFunc", CallFunc::create(std::function<void()>())},
        {"empty CallFuncN", CallFuncN::create(std::function<void(Node*)>())},
        {"negative jumps", JumpBy::create(1.0f, Vec2(), 10.0f, -1)},
        {"ease of null", EaseSineOut::create(nullptr)},
        {"ease of RepeatForever", EaseBounceInOut::create(forever)},
        {"zero rate", EaseIn::create(move, 0.0f)},
        {"negative rate", EaseOut::create(move, -2.0f)},
        {"NaN rate", EaseInOut::create(move, std::nanf(""))},
        {"zero period", EaseElasticOut::create(move, 0.0f)},
    };
    for (const auto& c : cases) EXPECT_EQ(c.second, nullptr) << c.first;
}

TEST_F(ActionsTest, CreateReturnsAnAutoreleasedAction) {
    Action* made[] = {DelayTime::create(1.0f), Sequence::create(Show::create()), MoveTo::create(1.0f, Vec2()),
                      EaseElasticOut::create(ScaleTo::create(1.0f, 2.0f)), RemoveSelf::create()};
    for (Action* a : made) {
        ASSERT_NE(a, nullptr);
        // The single reference is the one the pool will release, so a caller who keeps the action
        // without retaining it or running it would lose it when the pool drains.
        EXPECT_EQ(a->getReferenceCount(), 1u);
        EXPECT_TRUE(AutoreleasePool::getInstance().contains(a));
    }
}

TEST_F(ActionsTest, CloneRunsLikeTheOriginalAndIndependently) {
    int calls = 0;
    // Nests containers, an ease and a callback, so the clone has to copy the whole tree. The run
    // lasts 0.5 + 0.2 + 0.2 = 0.9 s.
    auto* original = Sequence::create(MoveBy::create(0.5f, Vec2(10, 0)), counter(&calls),
                                      Repeat::create(EaseBackIn::create(ScaleBy::create(0.1f, 2.0f)), 2),
                                      Spawn::create(FadeOut::create(0.2f), TintTo::create(0.2f, 0, 0, 0)));
    RefPtr<Sequence> copy(original->clone());  // run a few ticks later, after the pool drains
    ASSERT_TRUE(copy);
    EXPECT_NE(copy.get(), original);
    EXPECT_FLOAT_EQ(copy->getDuration(), original->getDuration());
    Node* a = addNode();
    Node* b = addNode();
    a->runAction(original);
    advance(0.25f);
    // The copy starts while the original is still in its first move. A child shared between the
    // two would be restarted on the second node and leave the first one short.
    b->runAction(copy.get());
    advance(1.5f);
    for (Node* n : {a, b}) {
        EXPECT_EQ(n->getPositionX(), 10.0f);
        EXPECT_EQ(n->getScale(), 4.0f);
        EXPECT_EQ(n->getOpacity(), 0);
        EXPECT_EQ(n->getColor(), Color3B(0, 0, 0));
    }
    // The copied callback still points at the same int, so the two runs add up to 2.
    EXPECT_EQ(calls, 2);
}

TEST_F(ActionsTest, ReverseUndoesRelativeActionsAndRefusesAbsoluteOnes) {
    Node* n = addNode();
    n->setPosition(5, 5);
    // Six steps of 0.2 s make 1.2 s one way and 2.4 s with the way back.
    auto* there =
        Sequence::create(MoveBy::create(0.2f, Vec2(30, 10)), ScaleBy::create(0.2f, 2.0f, 4.0f),
                         RotateBy::create(0.2f, 45), JumpBy::create(0.2f, Vec2(10, 0), 20, 1),
                         BezierBy::create(0.2f, BezierConfig{Vec2(20, 20), Vec2(0, 40), Vec2(20, 40)}),
                         EaseSineIn::create(MoveBy::create(0.2f, Vec2(0, 7))));
    // Undoing needs the steps in opposite order as well as inverted, for example scaling by 0.5
    // and 0.25 after 2 and 4. The reverse is built before the forward run starts.
    Sequence* back = there->reverse();
    ASSERT_NE(back, nullptr);
    n->runAction(Sequence::create(there, back));
    advance(2.4f);
    EXPECT_NEAR(n->getPositionX(), 5.0f, 1e-3f);
    EXPECT_NEAR(n->getPositionY(), 5.0f, 1e-3f);
    EXPECT_FLOAT_EQ(n->getScaleX(), 1.0f);
    EXPECT_FLOAT_EQ(n->getScaleY(), 1.0f);
    EXPECT_FLOAT_EQ(n->getRotation(), 0.0f);

    // An absolute move does not know where it began until it runs, so it has no reverse, and one
    // such child makes the reverse of the whole sequence null.
    EXPECT_EQ(Sequence::create(MoveBy::create(1, Vec2()), MoveTo::create(1, Vec2()))->reverse(), nullptr);
    // A factor of 0 has no inverse, so no later scaling could restore the size.
    EXPECT_EQ(ScaleBy::create(1.0f, 0.0f)->reverse(), nullptr);
    EXPECT_EQ(TintTo::create(1.0f, Color3B::RED)->reverse(), nullptr);
    EXPECT_TRUE(logged("reverse is not supported"));
    EXPECT_NE(dynamic_cast<FadeOut*>(FadeIn::create(1.0f)->reverse()), nullptr);
    EXPECT_NE(dynamic_cast<Hide*>(Show::create()->reverse()), nullptr);
    // Played backwards, a bounce at the start becomes a bounce at the end, so the ease changes to
    // its counterpart along with the inner action.
    EXPECT_NE(dynamic_cast<EaseBounceOut*>(EaseBounceIn::create(MoveBy::create(1, Vec2()))->reverse()),
              nullptr);
}

// --- easing curves ---

TEST(EasingCurves, EveryCurveMapsZeroToZeroAndOneToOne) {
    // Curves with a rate or period are wrapped in lambdas that fix it, so all of them fit the
    // one-argument signature.
    const std::vector<std::pair<const char*, std::function<float(float)>>> curves = {
        {"easeIn", [](float t) { return easing::easeIn(t, 2.5f); }},
        {"easeOut", [](float t) { return easing::easeOut(t, 2.5f); }},
        {"easeInOut", [](float t) { return easing::easeInOut(t, 3.0f); }},
        {"sineIn", easing::sineIn},
        {"sineOut", easing::sineOut},
        {"sineInOut", easing::sineInOut},
        {"exponentialIn", easing::exponentialIn},
        {"exponentialOut", easing::exponentialOut},
        {"exponentialInOut", easing::exponentialInOut},
        {"backIn", easing::backIn},
        {"backOut", easing::backOut},
        {"backInOut", easing::backInOut},
        {"bounceIn", easing::bounceIn},
        {"bounceOut", easing::bounceOut},
        {"bounceInOut", easing::bounceInOut},
        {"elasticIn", [](float t) { return easing::elasticIn(t, 0.3f); }},
        {"elasticOut", [](float t) { return easing::elasticOut(t, 0.3f); }},
        {"elasticInOut", [](float t) { return easing::elasticInOut(t, 0.45f); }},
    };
    for (const auto& c : curves) {
        // Equality is intended, because eased actions must begin and end exactly on their values.
        // A bare formula can miss: 2^(10(t - 1)) gives about 0.00098 at t = 0, so the ends need
        // separate care.
        EXPECT_EQ(c.second(0.0f), 0.0f) << c.first;
        EXPECT_EQ(c.second(1.0f), 1.0f) << c.first;
        // Inside the range just finiteness is demanded, because back and elastic curves rightly go
        // below 0 or above 1.
        for (float t = 0.05f; t < 1.0f; t += 0.05f)
            EXPECT_TRUE(std::isfinite(c.second(t))) << c.first << " " << t;
    }
}

TEST(EasingCurves, KnownValues) {
    struct Case {
        const char* name;
        float value;
        float expected;
    };
    // The values can be worked out by hand: rate 2 gives 0.5^2 = 0.25 for easeIn and 0.25^(1/2) =
    // 0.5 for easeOut. For elasticOut at 0.15 the swing is 2^(-1.5) = 0.3535534 above 1.
    const Case cases[] = {
        {"easeIn rate 2 at 0.5", easing::easeIn(0.5f, 2.0f), 0.25f},
        {"easeOut rate 2 at 0.25", easing::easeOut(0.25f, 2.0f), 0.5f},
        {"easeInOut rate 2 at 0.25", easing::easeInOut(0.25f, 2.0f), 0.125f},
        {"easeInOut rate 2 at 0.75", easing::easeInOut(0.75f, 2.0f), 0.875f},
        {"easeOut rate 1 is linear", easing::easeOut(0.3f, 1.0f), 0.3f},
        {"sineOut at 0.5", easing::sineOut(0.5f), 0.70710678f},
        {"sineIn at 0.5", easing::sineIn(0.5f), 0.29289322f},
        {"sineInOut at 0.5", easing::sineInOut(0.5f), 0.5f},
        {"exponentialOut at 0.1", easing::exponentialOut(0.1f), 0.5f},
        {"exponentialIn at 0.9", easing::exponentialIn(0.9f), 0.5f},
        {"backIn at 0.5", easing::backIn(0.5f), -0.0876975f},
        {"backOut at 0.5", easing::backOut(0.5f), 1.0876975f},
        {"backInOut at 0.5", easing::backInOut(0.5f), 0.5f},
        {"bounceOut first landing", easing::bounceOut(1.0f / 2.75f), 1.0f},
        {"bounceOut at 0.5", easing::bounceOut(0.5f), 0.765625f},
        {"bounceIn at 0.5", easing::bounceIn(0.5f), 0.234375f},
        {"bounceInOut at 0.5", easing::bounceInOut(0.5f), 0.5f},
        {"elasticOut crosses 1 at a quarter period", easing::elasticOut(0.075f, 0.3f), 1.0f},
        {"elasticOut first peak", easing::elasticOut(0.15f, 0.3f), 1.3535534f},
        {"elasticIn mirrors elasticOut", easing::elasticIn(0.85f, 0.3f), 1.0f - 1.3535534f},
        {"elasticInOut at 0.5", easing::elasticInOut(0.5f, 0.45f), 0.5f},
    };
    for (const Case& c : cases) EXPECT_NEAR(c.value, c.expected, 1e-5f) << c.name;
}

TEST_F(ActionsTest, EaseHandsTheCurvedProgressToItsInnerAction) {
    RefPtr<Probe> probe(Probe::create("p", 1.0f, &log));  // read after the ease has let it go
    EaseIn* ease = EaseIn::create(probe.get(), 3.0f);
    ASSERT_NE(ease, nullptr);
    EXPECT_EQ(ease->getDuration(), 1.0f);
    EXPECT_EQ(ease->getInnerAction(), probe.get());
    addNode()->runAction(ease);
    // Half of the 1 s duration at rate 3 gives 0.5^3 = 0.125, the value the probe must receive in
    // place of 0.5.
    tick(0.5f);
    EXPECT_FLOAT_EQ(probe->lastT, 0.125f);
    tick(0.5f);
    EXPECT_EQ(probe->lastT, 1.0f);
    EXPECT_EQ(log.stops["p"], 1);
}

TEST_F(ActionsTest, RunningActionsOfATargetAreListedInOrderUntilTheyEnd) {
    Node* n = addNode();
    // runAction returns the action it was given, so the pointers can be compared with the
    // manager's list.
    Action* brief = n->runAction(DelayTime::create(0.1f));
    Action* loop = n->runAction(RepeatForever::create(RotateBy::create(1.0f, 90.0f)));
    Action* move = n->runAction(MoveBy::create(1.0f, Vec2(10, 0)));
    ActionManager* actions = Director::getInstance()->getActionManager();
    EXPECT_EQ(actions->getRunningActionsInTarget(n), (std::vector<Action*>{brief, loop, move}));
    // The 0.1 s delay has ended by now. The two that remain keep their order, with no gap where
    // the first one was.
    advance(0.5f);
    EXPECT_EQ(actions->getRunningActionsInTarget(n), (std::vector<Action*>{loop, move}));
    // The stopped action leaves the list at once, without waiting for a tick.
    n->stopAction(loop);
    EXPECT_EQ(actions->getRunningActionsInTarget(n), std::vector<Action*>{move});
    // A node that has had no actions gives an empty list, so callers need no check beforehand.
    EXPECT_TRUE(actions->getRunningActionsInTarget(addNode()).empty());
}

}  // namespace
