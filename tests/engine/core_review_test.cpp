// Re-entrancy, timing and life-cycle edges of the engine core: hooks that change the tree while a
// node is being removed, work scheduled from inside a tick, scene changes requested from scene hooks,
// and handles read while an object is being torn down.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "EngineFixture.h"
#include "actions/Actions.h"
#include "scene/Director.h"
#include "scene/Layer.h"
#include "scene/Node.h"

using namespace ek;

namespace {

class CoreReviewTest : public ektest::EngineTest {};

// Runs a hook when it leaves the running scene.
class ExitHookNode : public Node {
public:
    static ExitHookNode* create(std::function<void()> hook) {
        auto* n = new ExitHookNode();
        n->_hook = std::move(hook);
        n->autorelease();
        return n;
    }
    void onExit() override {
        if (_hook) _hook();
        Node::onExit();
    }

private:
    std::function<void()> _hook;
};

class ExitHookScene : public Scene {
public:
    static ExitHookScene* create(std::function<void()> hook) {
        auto* s = new ExitHookScene();
        s->_hook = std::move(hook);
        s->autorelease();
        return s;
    }
    void onExit() override {
        if (_hook) _hook();
        Scene::onExit();
    }

private:
    std::function<void()> _hook;
};

// A child that tells its owner it is gone, if the owner is still there (a customer and its area).
class OwnedNode : public Node {
public:
    static OwnedNode* create(Node* owner, bool* sawOwner) {
        auto* n = new OwnedNode();
        n->_owner = owner;
        n->_sawOwner = sawOwner;
        n->autorelease();
        return n;
    }
    ~OwnedNode() override { *_sawOwner = _owner.get() != nullptr; }

private:
    WeakPtr<Node> _owner;
    bool* _sawOwner = nullptr;
};

}  // namespace

TEST_F(CoreReviewTest, AChildWhoseExitRemovesASiblingLeavesTheTreeConsistent) {
    Node* parent = Node::create();
    scene()->addChild(parent);
    Node* first = Node::create();
    parent->addChild(first);
    WeakPtr<Node> weakFirst = first;
    // Leaving, the middle child takes the one before it along (a popup and its dimmer).
    Node* middle = ExitHookNode::create([first] { first->removeFromParent(); });
    parent->addChild(middle);
    WeakPtr<Node> weakMiddle = middle;
    Node* last = Node::create();
    parent->addChild(last);
    tick();

    parent->removeChild(middle);
    ASSERT_EQ(parent->getChildrenCount(), 1u);
    EXPECT_EQ(parent->getChildren()[0], last);
    EXPECT_EQ(last->getParent(), parent);
    EXPECT_TRUE(last->isRunning());
    EXPECT_FALSE(weakFirst);
    EXPECT_FALSE(weakMiddle);
}

TEST_F(CoreReviewTest, RemovingTheLastChildWhoseExitRemovesASiblingIsSafe) {
    Node* parent = Node::create();
    scene()->addChild(parent);
    Node* first = Node::create();
    parent->addChild(first);
    Node* last = ExitHookNode::create([first] { first->removeFromParent(); });
    parent->addChild(last);
    WeakPtr<Node> weakLast = last;
    tick();

    parent->removeAllChildren();
    EXPECT_EQ(parent->getChildrenCount(), 0u);
    tick();
    EXPECT_FALSE(weakLast);
}

TEST_F(CoreReviewTest, TimersAndUpdatesScheduledByAnActionStartWithTheNextTick) {
    Node* n = Node::create();
    scene()->addChild(n);
    int fired = 0;
    int updates = 0;
    n->runAction(CallFunc::create([&] {
        n->scheduleOnce([&](float) { ++fired; }, 1.0f, "once");
        n->schedule([&](float) { ++updates; }, "every");
    }));
    tick();  // the call runs, and schedules
    EXPECT_EQ(updates, 0);
    advance(59.0f / 60.0f);
    EXPECT_EQ(fired, 0);  // only 59 ticks since it was scheduled
    EXPECT_EQ(updates, 59);
    tick();
    EXPECT_EQ(fired, 1);
}

TEST_F(CoreReviewTest, ASceneThatAsksForAnotherSceneAsItLeavesDoesNotLoseTheIncomingOne) {
    Director* director = Director::getInstance();
    WeakPtr<Scene> third;
    auto* first = ExitHookScene::create([&] {
        Scene* s = Scene::create();
        third = s;
        director->replaceScene(s);
    });
    runScene(first);
    WeakPtr<Scene> weakFirst = first;
    WeakPtr<Scene> second;
    // Asked for inside a tick: by the switch, the stack alone holds the incoming scene.
    first->scheduleOnce(
        [&](float) {
            Scene* s = Scene::create();
            second = s;
            director->replaceScene(s);
        },
        0.0f, "leave");
    tick();
    ASSERT_TRUE(second);
    tick();  // the switch: the first scene leaves and asks for a third
    tick();
    ASSERT_TRUE(third);
    EXPECT_EQ(director->getRunningScene(), third.get());
    EXPECT_FALSE(weakFirst);
    EXPECT_FALSE(second);
}

TEST_F(CoreReviewTest, AWeakHandleReadsNullWhileItsObjectIsBeingDestroyed) {
    bool sawOwner = true;
    Node* owner = LayerColor::create();
    scene()->addChild(owner);
    owner->addChild(OwnedNode::create(owner, &sawOwner));
    tick();
    // The owner's own destructor has run by the time its children go.
    owner->removeFromParent();
    EXPECT_FALSE(sawOwner);
}

TEST_F(CoreReviewTest, AnUpdateThatSchedulesAnEarlierOneStillRunsOncePerTick) {
    // An update of priority 1 (a particle system's) makes a node with a default-priority update.
    class Late : public Node {
    public:
        void update(float) override {
            ++calls;
            if (calls == 1) {
                Node* early = Node::create();
                getParent()->addChild(early);
                early->scheduleUpdate();
            }
        }
        int calls = 0;
    };
    auto* late = new Late();
    late->autorelease();
    scene()->addChild(late);
    late->scheduleUpdateWithPriority(1);
    tick();
    EXPECT_EQ(late->calls, 1);
    tick();
    EXPECT_EQ(late->calls, 2);
}
