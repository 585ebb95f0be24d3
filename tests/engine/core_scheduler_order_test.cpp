// Run order with many targets: updates by priority then as scheduled, timers as scheduled, kept
// through removals between ticks, removals during a tick and the sweep of removed entries.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineFixture.h"
#include "actions/Action.h"
#include "scene/Director.h"
#include "scene/Layer.h"
#include "scene/Node.h"
#include "scene/Scheduler.h"

using namespace ek;

namespace {

class SchedulerOrderTest : public ektest::EngineTest {
protected:
    Scheduler* scheduler() const { return Director::getInstance()->getScheduler(); }

    // A timer firing every tick that logs "t<i>" for target i.
    void everyTick(int i) {
        scheduler()->schedule([this, i](float) { log.push_back("t" + std::to_string(i)); }, &targets[i], 0.0f,
                              false, "k");
    }
    void update(int i, int priority) {
        scheduler()->scheduleUpdate([this, i](float) { log.push_back("u" + std::to_string(i)); }, &targets[i],
                                    priority, false);
    }
    std::vector<std::string> tickLog() {
        log.clear();
        tick();
        return log;
    }

    int targets[200] = {};
    std::vector<std::string> log;
};

// Records its steps in a shared log.
class LoggingAction : public ActionInterval {
public:
    static LoggingAction* create(const std::string& name, std::vector<std::string>* log) {
        auto* a = new LoggingAction();
        a->initWithDuration(100.0f);
        a->_name = name;
        a->_log = log;
        a->autorelease();
        return a;
    }
    void update(float) override { _log->push_back(_name); }

private:
    std::string _name;
    std::vector<std::string>* _log = nullptr;
};

}  // namespace

TEST_F(SchedulerOrderTest, UpdatesRunByPriorityThenAsScheduledAndTimersAsScheduled) {
    // Priorities 1, -1, 0, 1, -1, 0, ... over six targets; timers scheduled last to first.
    const int priorities[] = {1, -1, 0, 1, -1, 0};
    for (int i = 0; i < 6; ++i) update(i, priorities[i]);
    for (int i = 5; i >= 0; --i) everyTick(i);
    tick();  // what was scheduled first runs on the next tick
    EXPECT_EQ(tickLog(), (std::vector<std::string>{"u1", "u4", "u2", "u5", "u0", "u3", "t5", "t4", "t3", "t2",
                                                   "t1", "t0"}));
}

TEST_F(SchedulerOrderTest, RemovalsBetweenTicksKeepTheOrderOfTheRest) {
    for (int i = 0; i < 200; ++i) {
        everyTick(i);
        update(i, i % 2);
    }
    // Drop every target but 7, 42, 43, 150 and 199, in an order of their own.
    const int kept[] = {7, 42, 43, 150, 199};
    for (int i = 199; i >= 0; --i) {
        if (i == 7 || i == 42 || i == 43 || i == 150 || i == 199) continue;
        if (i % 3 == 0) {
            scheduler()->removeTarget(&targets[i]);
        } else {
            scheduler()->unschedule("k", &targets[i]);
            scheduler()->unscheduleUpdate(&targets[i]);
        }
    }
    for (int i : kept) EXPECT_TRUE(scheduler()->isScheduled("k", &targets[i])) << i;
    EXPECT_FALSE(scheduler()->isScheduled("k", &targets[8]));
    tick();
    EXPECT_EQ(tickLog(), (std::vector<std::string>{"u42", "u150", "u7", "u43", "u199", "t7", "t42", "t43",
                                                   "t150", "t199"}));

    // A removed target scheduled again goes last, whatever its old place.
    everyTick(8);
    update(8, 0);
    tick();
    EXPECT_EQ(tickLog(), (std::vector<std::string>{"u42", "u150", "u8", "u7", "u43", "u199", "t7", "t42",
                                                   "t43", "t150", "t199", "t8"}));
}

TEST_F(SchedulerOrderTest, RemovalsDuringATickTakeEffectAtOnce) {
    // Update 1 removes update 3 (later this tick) and update 0 (already run); update 2 adds an
    // update of a lower priority, which waits for the next tick and then runs first.
    update(0, 0);
    scheduler()->scheduleUpdate(
        [this](float) {
            log.push_back("u1");
            scheduler()->unscheduleUpdate(&targets[3]);
            scheduler()->unscheduleUpdate(&targets[0]);
        },
        &targets[1], 0, false);
    scheduler()->scheduleUpdate(
        [this](float) {
            log.push_back("u2");
            update(100, -5);
        },
        &targets[2], 0, false);
    update(3, 0);
    update(4, 0);
    // Timer 1 removes timer 2 (later this tick) and itself.
    everyTick(0);
    scheduler()->schedule(
        [this](float) {
            log.push_back("t1");
            scheduler()->unschedule("k", &targets[2]);
            scheduler()->unschedule("k", &targets[1]);
        },
        &targets[1], 0.0f, false, "k");
    everyTick(2);
    everyTick(3);
    EXPECT_EQ(tickLog(), (std::vector<std::string>{"u0", "u1", "u2", "u4", "t0", "t1", "t3"}));
    EXPECT_EQ(tickLog(), (std::vector<std::string>{"u100", "u1", "u2", "u4", "t0", "t3"}));
}

TEST_F(SchedulerOrderTest, RepeatedSetUpAndTearDownBetweenTicksKeepsOrderAndKeys) {
    // Far more removals than live entries between two ticks: the sweep must not lose or reorder any.
    for (int round = 0; round < 5; ++round) {
        for (int i = 0; i < 200; ++i) everyTick(i);
        for (int i = 0; i < 200; ++i) {
            if (i != 3 && i != 120) scheduler()->unschedule("k", &targets[i]);
        }
        for (int i = 0; i < 200; ++i) {
            if (i != 3 && i != 120) {
                EXPECT_FALSE(scheduler()->isScheduled("k", &targets[i]));
            }
        }
    }
    scheduler()->schedule([this](float) { log.push_back("other"); }, &targets[3], 0.0f, false, "other");
    tick();
    EXPECT_EQ(tickLog(), (std::vector<std::string>{"t3", "t120", "other"}));
}

TEST_F(SchedulerOrderTest, PausedTargetsAreSkippedAndKeepTheirPlace) {
    scheduler()->pauseTarget(&targets[1]);  // paused before it has anything
    for (int i = 0; i < 4; ++i) {
        everyTick(i);
        update(i, 0);
    }
    scheduler()->schedule([this](float) { log.push_back("p2"); }, &targets[2], 0.0f, true, "paused");
    EXPECT_TRUE(scheduler()->isTargetPaused(&targets[2]));
    EXPECT_EQ(tickLog(), (std::vector<std::string>{"u0", "u3", "t0", "t3"}));

    scheduler()->resumeTarget(&targets[1]);
    scheduler()->resumeTarget(&targets[2]);
    EXPECT_EQ(tickLog(), (std::vector<std::string>{"u0", "u1", "u2", "u3", "t0", "t1", "t2", "t3", "p2"}));

    // A removed target forgets its pause along with everything else.
    scheduler()->pauseTarget(&targets[3]);
    scheduler()->removeTarget(&targets[3]);
    EXPECT_FALSE(scheduler()->isTargetPaused(&targets[3]));
    everyTick(3);
    EXPECT_EQ(tickLog(), (std::vector<std::string>{"u0", "u1", "u2", "t0", "t1", "t2", "p2", "t3"}));
}

TEST_F(SchedulerOrderTest, StoppingOneActionOfManyNodesLeavesTheOthersInOrder) {
    std::vector<Node*> nodes;
    std::vector<Action*> actions;
    for (int i = 0; i < 50; ++i) {
        Node* node = Node::create();
        scene()->addChild(node);
        nodes.push_back(node);
        actions.push_back(node->runAction(LoggingAction::create("a" + std::to_string(i), &log)));
        node->runAction(LoggingAction::create("b" + std::to_string(i), &log));
    }
    for (int i = 0; i < 50; ++i) {
        if (i != 10 && i != 11 && i != 30) nodes[static_cast<std::size_t>(i)]->stopAllActions();
    }
    actions[10]->retain();  // kept to be stopped again below
    nodes[11]->stopAction(actions[11]);
    nodes[30]->stopAction(actions[10]);  // another node's action is found by the action itself
    EXPECT_EQ(nodes[10]->getNumberOfRunningActions(), 1u);
    EXPECT_EQ(tickLog(), (std::vector<std::string>{"b10", "b11", "a30", "b30"}));
    nodes[30]->stopAction(actions[10]);  // already stopped: nothing happens
    EXPECT_EQ(tickLog(), (std::vector<std::string>{"b10", "b11", "a30", "b30"}));
    actions[10]->release();
    for (Node* node : nodes) node->stopAllActions();  // before the log goes
}
