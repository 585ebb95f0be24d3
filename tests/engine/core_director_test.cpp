/*
 * These tests drive the director through scene changes, pausing and coordinate conversion, and
 * check what a game would observe from outside. A request to replace, push or pop a scene is only
 * noted when it is made and is carried out by the next tick, so each test asks first, ticks, and
 * then looks at the current scene. Weak handles show when a scene or node has really been freed,
 * while step and timer counters show whether its work still runs. The clock moves in ticks of 1/60
 * s, which is why half a second is expected to give exactly 30 steps.
 */
#include <gtest/gtest.h>

#include <vector>

#include "EngineFixture.h"
#include "actions/Action.h"
#include "scene/Director.h"
#include "scene/Layer.h"
#include "scene/Node.h"

using namespace ek;

namespace {

class DirectorTest : public ektest::EngineTest {};

class CountingScene : public Scene {
public:
    static CountingScene* create() {
        auto* s = new CountingScene();
        // The caller gets a pointer it does not own: unless something retains the scene, it is
        // gone when the frame's pool is drained.
        s->autorelease();
        return s;
    }
    void onEnter() override {
        ++entered;
        Scene::onEnter();
    }
    void onExit() override {
        ++exited;
        Scene::onExit();
    }
    int entered = 0;
    int exited = 0;
};

// Counts its steps; never finishes on its own.
class Ticker : public ActionInterval {
public:
    // The counter is borrowed, so the variable behind it must outlive every step of the action.
    static Ticker* create(int* counter) {
        auto* a = new Ticker();
        // A million seconds is far longer than these tests advance, so the action cannot end by
        // itself and distort a count.
        a->initWithDuration(1e6f);
        a->_counter = counter;
        a->autorelease();
        return a;
    }
    void update(float) override { ++*_counter; }

private:
    int* _counter = nullptr;
};

}  // namespace

TEST_F(DirectorTest, SceneChangeTakesEffectOnTheNextTickAndTheLastRequestWins) {
    Scene* first = scene();
    // Held weakly so that the test itself does not keep the scene alive; the raw pointer in first
    // must not be dereferenced once the switch has happened.
    WeakPtr<Scene> oldScene = first;
    WeakPtr<CountingScene> skipped = CountingScene::create();
    CountingScene* last = CountingScene::create();
    Director::getInstance()->replaceScene(skipped.get());
    Director::getInstance()->replaceScene(last);
    // Both requests are pending here, yet the old scene is still current.
    EXPECT_EQ(scene(), first);
    tick();
    EXPECT_EQ(scene(), last);
    EXPECT_EQ(last->entered, 1);
    EXPECT_FALSE(skipped);  // never entered, released with the frame
    EXPECT_FALSE(oldScene);
}

// A scene dropped before it is shown (replaced, popped, or ended in the tick it was asked for) takes
// its nodes with it: the actions and timers its building started neither run nor keep them alive.
TEST_F(DirectorTest, ASceneDroppedBeforeItIsShownStopsWhatItsBuildingStarted) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        void (*drop)(Director*);
    };
    const Case cases[] = {
        {"replaced", [](Director* d) { d->replaceScene(CountingScene::create()); }},
        {"popped", [](Director* d) { d->popScene(); }},
        {"popped to the root", [](Director* d) { d->popToRootScene(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Director* director = Director::getInstance();
        int steps = 0;
        int fired = 0;
        WeakPtr<Node> child;
        {
            CountingScene* skipped = CountingScene::create();
            Node* node = Node::create();
            skipped->addChild(node);
            node->runAction(Ticker::create(&steps));
            // Captures only the counter, so the callback adds no reference to the node that would
            // hide a leak.
            node->scheduleOnce([&fired](float) { ++fired; }, 0.1f, "later");
            child = node;
            // The push and the drop happen with no tick between them, so the scene is discarded
            // while still waiting to be shown.
            director->pushScene(skipped);
            c.drop(director);
        }
        // Thirty ticks are half a second, well past the 0.1 s timer, so a surviving timer would
        // have fired by now.
        for (int i = 0; i < 30; ++i) tick();
        EXPECT_EQ(steps, 0);
        EXPECT_EQ(fired, 0);
        EXPECT_FALSE(child);
        // Brings the stack back to its base scene for the next case; after "replaced", the
        // replacement would otherwise stay on top.
        director->popToRootScene();
        tick();
    }
}

TEST_F(DirectorTest, APushedSceneCoversTheOldOneWhichStaysPausedUntilShownAgain) {
    Node* below = Node::create();
    scene()->addChild(below);
    int steps = 0, timer = 0;
    below->runAction(Ticker::create(&steps));
    below->schedule([&](float) { ++timer; }, "t");
    Scene* base = scene();

    CountingScene* cover = CountingScene::create();
    WeakPtr<CountingScene> coverHandle = cover;
    Director::getInstance()->pushScene(cover);
    tick();
    EXPECT_EQ(scene(), cover);
    EXPECT_FALSE(below->isRunning());
    // The counts are taken after the switching tick, so the test does not depend on whether that
    // tick still stepped the old scene.
    const int stepsWhenCovered = steps, timerWhenCovered = timer;
    advance(1.0f);
    EXPECT_EQ(steps, stepsWhenCovered);
    EXPECT_EQ(timer, timerWhenCovered);

    Director::getInstance()->popScene();
    tick();
    EXPECT_EQ(scene(), base);
    EXPECT_FALSE(coverHandle);
    advance(0.5f);
    EXPECT_GT(steps, stepsWhenCovered);
    EXPECT_GT(timer, timerWhenCovered);
}

TEST_F(DirectorTest, PauseOfOneNodeSparesItsChildren) {
    // An alert pauses the tree below it and resumes only itself; its own sequences then run.
    Layer* area = Layer::create();
    scene()->addChild(area);
    Node* customer = Node::create();
    area->addChild(customer);
    Layer* popup = Layer::create();
    area->addChild(popup);
    int customerSteps = 0, popupSteps = 0;
    customer->runAction(Ticker::create(&customerSteps));
    popup->runAction(Ticker::create(&popupSteps));

    // The visit includes the area itself, which is why it still reports being paused after only
    // the popup is resumed.
    area->visitInDrawOrder([](Node* n) { n->pause(); });
    popup->resume();
    advance(0.5f);
    EXPECT_EQ(customerSteps, 0);
    EXPECT_EQ(popupSteps, 30);
    EXPECT_TRUE(area->isPaused());

    area->visitInDrawOrder([](Node* n) { n->resume(); });
    advance(0.5f);
    EXPECT_EQ(customerSteps, 30);
}

TEST_F(DirectorTest, AUserPausedNodeStaysPausedThroughAPushAndPop) {
    Node* n = Node::create();
    scene()->addChild(n);
    int steps = 0;
    n->runAction(Ticker::create(&steps));
    // This pause is the node's own. Covering and uncovering the scene must not cancel it, so only
    // the explicit resume further down may start the steps.
    n->pause();
    Director::getInstance()->pushScene(Scene::create());
    tick();
    Director::getInstance()->popScene();
    tick();
    advance(0.5f);
    EXPECT_EQ(steps, 0);
    n->resume();
    advance(0.5f);
    EXPECT_EQ(steps, 30);
}

TEST_F(DirectorTest, ActionsAndTimersAddedToAPausedNodeWaitForResume) {
    Node* n = Node::create();
    scene()->addChild(n);
    n->pause();
    int steps = 0, fired = 0;
    n->runAction(Ticker::create(&steps));
    n->scheduleOnce([&](float) { ++fired; }, 0.2f, "once");
    advance(1.0f);
    EXPECT_EQ(steps, 0);
    EXPECT_EQ(fired, 0);
    n->resume();
    // Time spent paused does not count towards the delay: 0.25 s is 15 ticks, the 0.2 s timer
    // comes due within them, and the action makes 15 steps.
    advance(0.25f);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(steps, 15);
}

TEST_F(DirectorTest, DirectorPauseStopsTheClockButNotTheQueue) {
    Node* n = Node::create();
    scene()->addChild(n);
    int steps = 0, queued = 0;
    n->runAction(Ticker::create(&steps));
    Director::getInstance()->pause();
    Director::getInstance()->getScheduler()->runOnEngineThread([&] { ++queued; });
    const double t = Director::getInstance()->getTotalTime();
    advance(1.0f);
    EXPECT_EQ(steps, 0);
    EXPECT_EQ(queued, 1);
    // Exact comparison is right here, because a paused clock is not advanced at all.
    EXPECT_EQ(Director::getInstance()->getTotalTime(), t);
    Director::getInstance()->resume();
    tick();
    // One step after resuming, not 61: the paused second is not made up for.
    EXPECT_EQ(steps, 1);
}

TEST_F(DirectorTest, DesignSpaceIsStretchedToTheFrame) {
    Director* d = Director::getInstance();
    GLView* view = d->getOpenGLView();
    view->setFrameSize(2048, 1152);
    // The axes scale independently: 2048 / 1024 = 2 across and 1152 / 768 = 1.5 down.
    view->setDesignResolutionSize(1024, 768, ResolutionPolicy::EXACT_FIT);
    EXPECT_EQ(d->getWinSize(), Size(1024, 768));
    EXPECT_EQ(d->getVisibleSize(), Size(1024, 768));
    EXPECT_EQ(d->getVisibleOrigin(), Vec2::ZERO);
    // Frame coordinates grow downwards and design coordinates upwards, so the top left corner maps
    // to y = 768. For the point (1024, 288) below, x = 1024 / 2 = 512 and y = 768 - 288 / 1.5 =
    // 576.
    EXPECT_TRUE(d->convertToGL(Vec2(0, 0)).equals(Vec2(0, 768)));
    EXPECT_TRUE(d->convertToGL(Vec2(2048, 1152)).equals(Vec2(1024, 0)));
    EXPECT_TRUE(d->convertToGL(Vec2(1024, 288)).equals(Vec2(512, 576)));
    EXPECT_TRUE(d->convertToUI(d->convertToGL(Vec2(17, 33))).equals(Vec2(17, 33), 1e-3f));
}

TEST_F(DirectorTest, PoppingTheLastSceneEndsTheRun) {
    // The stack holds a single scene, so this pop leaves nothing to show and the current scene
    // becomes null on the tick.
    Director::getInstance()->popScene();
    tick();
    EXPECT_EQ(scene(), nullptr);
}
