/*
 * Sends simulated touches and keys through the Director's event dispatcher and compares the
 * callbacks that ran, in order, with an expected journal of strings. Helpers build listeners whose
 * callbacks append to the fixture's journal, and tests replace single callbacks to remove nodes,
 * switch flags or stop an event in mid-dispatch. Most scenarios build nodes, register listeners,
 * send input and then compare the whole journal, so a missing, extra or misplaced call fails
 * alike. Listeners and nodes come out of create() with a pooled reference that tick() drains, so
 * tests that check lifetimes have to tick before the removal they watch.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineFixture.h"
#include "base/Ref.h"
#include "events/EventDispatcher.h"
#include "events/Touch.h"
#include "scene/Director.h"
#include "scene/Layer.h"
#include "scene/Node.h"

using namespace ek;

namespace {

using Journal = std::vector<std::string>;
using KeyCode = EventKeyboard::KeyCode;

// Looked up afresh on each call, because the dispatcher belongs to the Director and a test may
// destroy that; a pointer kept across tests could dangle.
EventDispatcher* dispatcher() {
    return Director::getInstance()->getEventDispatcher();
}

// A one-by-one listener that writes "name:phase" for every phase it hears.
EventListenerTouchOneByOne* recorder(Journal& journal, const std::string& name, bool claims = true,
                                     bool swallows = false) {
    // The new listener is held by the autorelease pool alone until it is registered, so a caller
    // that neither registers nor retains it loses it at the next tick.
    EventListenerTouchOneByOne* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(swallows);
    // The journal is captured by reference and must outlive the listener, while the name is copied
    // because the callbacks run long after this call has returned.
    listener->onTouchBegan = [&journal, name, claims](Touch*, Event*) {
        journal.push_back(name + ":began");
        return claims;
    };
    listener->onTouchMoved = [&journal, name](Touch*, Event*) { journal.push_back(name + ":moved"); };
    listener->onTouchEnded = [&journal, name](Touch*, Event*) { journal.push_back(name + ":ended"); };
    listener->onTouchCancelled = [&journal, name](Touch*, Event*) { journal.push_back(name + ":cancelled"); };
    return listener;
}

// Registers a recorder at the node's place in the scene graph. The returned pointer is not owning:
// it lets a test replace callbacks or flip flags, and stays valid while the dispatcher holds the
// listener. By default the listener claims a touch without swallowing it, so listeners below are
// asked too.
EventListenerTouchOneByOne* listenOn(Node* node, Journal& journal, const std::string& name,
                                     bool claims = true, bool swallows = false) {
    EventListenerTouchOneByOne* listener = recorder(journal, name, claims, swallows);
    dispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
    return listener;
}

// Key callbacks return nothing, so unlike the touch recorder there is no claim to make. The back
// key gets its own suffix, and other keys share one: a press of KEY_ENTER is written as
// "name:key-down".
EventListenerKeyboard* keyRecorder(Journal& journal, const std::string& name) {
    EventListenerKeyboard* listener = EventListenerKeyboard::create();
    listener->onKeyPressed = [&journal, name](KeyCode key, Event*) {
        journal.push_back(name + (key == KeyCode::KEY_BACK ? ":back-down" : ":key-down"));
    };
    listener->onKeyReleased = [&journal, name](KeyCode key, Event*) {
        journal.push_back(name + (key == KeyCode::KEY_BACK ? ":back-up" : ":key-up"));
    };
    return listener;
}

// The parent's reference keeps the node alive once the pool drains, so the raw pointer returned is
// good until the node is removed from its parent.
Node* child(Node* parent, int localZ = 0) {
    Node* node = Node::create();
    parent->addChild(node, localZ);
    return node;
}

class EventsTest : public ektest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The game plays with one finger; the tests that need more switch it back on.
        Director::getInstance()->getOpenGLView()->setMultipleTouchEnabled(false);
    }

    // Begins and ends at the same point with no move between, so a claiming recorder adds exactly
    // began and ended, and one that refuses adds began alone.
    void tap(int id = 0) {
        touchBegin(Vec2(10, 10), id);
        touchEnd(Vec2(10, 10), id);
    }

    // Shared by the listeners of a test. Comparisons cover its whole content, so a test with
    // several steps clears it between them or has to list the earlier entries again.
    Journal journal;
};

// --- order ---

TEST_F(EventsTest, SceneGraphOrderIsTopmostFirstByGlobalZThenTreeOrder) {
    // Drawing visits children with negative local z, then the node, then its other children. Here
    // that gives scene, under, first, behind, parent, front, later, highLocal, with raised lifted
    // out to the end by its global z. The expected journal is that list read backwards.
    Node* root = scene();
    Node* raised = child(root);       // added first, but drawn last through global z
    Node* under = child(raised, -3);  // global z is per node: this one stays in the tree order
    raised->setGlobalZOrder(10.0f);
    Node* first = child(root);
    Node* parent = child(root);
    Node* behind = child(parent, -1);  // drawn before its parent, so asked after it
    Node* front = child(parent, 2);
    Node* later = child(root);
    Node* highLocal = child(root, 5);  // added last but drawn above its siblings

    const std::vector<std::pair<Node*, std::string>> nodes = {
        {root, "scene"},    {raised, "raised"}, {under, "under"}, {first, "first"},        {parent, "parent"},
        {behind, "behind"}, {front, "front"},   {later, "later"}, {highLocal, "highLocal"}};
    // With claims set to false, each node adds one began and no ended, and no listener keeps the
    // touch from the ones after it.
    for (const auto& [node, name] : nodes) listenOn(node, journal, name, false);

    tap();
    const Journal expected = {"raised:began", "highLocal:began", "later:began", "front:began", "parent:began",
                              "behind:began", "first:began",     "under:began", "scene:began"};
    EXPECT_EQ(journal, expected);
}

// Changes local z, then global z, between taps without registering a and b again; the new order
// must show in the very next tap.
TEST_F(EventsTest, OrderIsTakenAtDispatchSoLaterZChangesCount) {
    Node* a = child(scene());
    Node* b = child(scene());
    listenOn(a, journal, "a", false);
    listenOn(b, journal, "b", false);
    tap();
    EXPECT_EQ(journal, (Journal{"b:began", "a:began"}));

    journal.clear();
    a->setLocalZOrder(1);
    tap();
    EXPECT_EQ(journal, (Journal{"a:began", "b:began"}));

    journal.clear();
    b->setGlobalZOrder(-1.0f);  // below everything at global z 0
    Node* c = child(scene(), -10);
    listenOn(c, journal, "c", false);
    tap();
    // The new node c has local z -10, below both siblings in the tree, yet it is asked before b:
    // b's global z of -1 outranks local z and puts it behind everything at global 0.
    EXPECT_EQ(journal, (Journal{"a:began", "c:began", "b:began"}));
}

// Negative priorities run before the scene graph and positive ones after it, each group from the
// lowest number up: -5, -1, -1, then the nodes, then 1 and 3. Equal priorities keep the order in
// which they were added.
TEST_F(EventsTest, FixedPrioritiesSurroundTheSceneGraphAndKeepRegistrationOrder) {
    auto fixed = [this](const std::string& name, int priority) {
        dispatcher()->addEventListenerWithFixedPriority(recorder(journal, name, false), priority);
    };
    fixed("plus3", 3);
    fixed("minus1", -1);
    listenOn(child(scene()), journal, "node", false);
    fixed("plus1", 1);
    fixed("minus5", -5);
    fixed("minus1-again", -1);
    // Several listeners on one node keep their order of registration.
    Node* shared = child(scene(), -1);
    listenOn(shared, journal, "shared-a", false);
    listenOn(shared, journal, "shared-b", false);

    tap();
    const Journal expected = {"minus5:began",   "minus1:began",   "minus1-again:began", "node:began",
                              "shared-a:began", "shared-b:began", "plus1:began",        "plus3:began"};
    EXPECT_EQ(journal, expected);
}

TEST_F(EventsTest, RegistrationMistakesAreRefusedAndLogged) {
    EventListenerTouchOneByOne* listener = recorder(journal, "once", false);
    dispatcher()->addEventListenerWithFixedPriority(listener, 2);
    // The second registration must leave the first one intact: the listener goes on at fixed
    // priority 2, is heard once rather than twice, and the scene's list stays empty.
    dispatcher()->addEventListenerWithSceneGraphPriority(listener, scene());
    dispatcher()->addEventListenerWithFixedPriority(recorder(journal, "zero", false), 0);
    dispatcher()->addEventListenerWithSceneGraphPriority(recorder(journal, "no-node", false), nullptr);
    dispatcher()->addEventListenerWithSceneGraphPriority(nullptr, scene());

    tap();
    EXPECT_EQ(journal, (Journal{"once:began"}));
    EXPECT_TRUE(dispatcher()->getListenersForTarget(scene()).empty());
    EXPECT_TRUE(logged("already registered"));
    EXPECT_TRUE(logged("fixed priority 0"));
}

// --- life of listeners ---

TEST_F(EventsTest, DispatcherRetainsListenersUntilRemoved) {
    WeakPtr<EventListener> kept = listenOn(scene(), journal, "kept");
    WeakPtr<EventListener> loose = recorder(journal, "loose");
    // Draining the pool drops the reference from create(). The unregistered listener has no other
    // and dies, while the registered one lives on through the dispatcher's reference.
    tick();
    EXPECT_FALSE(loose);
    ASSERT_TRUE(kept);
    EXPECT_TRUE(kept->isRegistered());
    EXPECT_EQ(kept->getAssociatedNode(), scene());

    tap();
    EXPECT_EQ(journal, (Journal{"kept:began", "kept:ended"}));

    // Outside a dispatch the removal gives up the last reference at once, so the weak pointer is
    // already empty on the next line without another tick.
    dispatcher()->removeEventListener(kept.get());
    EXPECT_FALSE(kept);
    journal.clear();
    tap();
    EXPECT_TRUE(journal.empty());
}

TEST_F(EventsTest, NodeCleanupAndDeathRemoveItsListeners) {
    Node* removed = child(scene());
    WeakPtr<EventListener> ofRemoved = listenOn(removed, journal, "removed");
    Node* detached = child(scene());
    Node* grandchild = child(detached);
    WeakPtr<EventListener> ofGrandchild = listenOn(grandchild, journal, "grandchild");
    // No parent holds this node, so the RefPtr has to carry it past the tick; resetting it later
    // is what destroys the node.
    RefPtr<Node> never = Node::create();  // never in a scene
    WeakPtr<EventListener> ofNever = listenOn(never.get(), journal, "never");

    tick();  // drains the pool: the dispatcher holds the only references now
    removed->removeFromParent();
    EXPECT_FALSE(ofRemoved);
    // The true argument extends the removal to descendants: the listener sits on the grandchild,
    // not on the node passed in.
    dispatcher()->removeEventListenersForTarget(detached, true);
    EXPECT_FALSE(ofGrandchild);
    ASSERT_TRUE(ofNever);
    EXPECT_EQ(dispatcher()->getListenersForTarget(never.get()).size(), 1u);
    never.reset();
    EXPECT_FALSE(ofNever);

    tap();
    EXPECT_TRUE(journal.empty());
}

// Removal resets the registered flag and the associated node, so the same object can come back
// under the other kind of priority. The RefPtr keeps it alive between the two registrations.
TEST_F(EventsTest, ARemovedListenerCanBeRegisteredAgain) {
    RefPtr<EventListenerTouchOneByOne> listener = recorder(journal, "again", false);
    dispatcher()->addEventListenerWithSceneGraphPriority(listener.get(), scene());
    dispatcher()->removeEventListener(listener.get());
    EXPECT_FALSE(listener->isRegistered());
    EXPECT_EQ(listener->getAssociatedNode(), nullptr);
    dispatcher()->addEventListenerWithFixedPriority(listener.get(), 1);
    tap();
    EXPECT_EQ(journal, (Journal{"again:began"}));
}

// --- claims and swallowing ---

TEST_F(EventsTest, OnlyTheClaimerHearsMovedAndEndedAtDesignPoints) {
    Node* back = child(scene());
    Node* top = child(scene());
    listenOn(top, journal, "top", false);
    // The node added later is asked first and refuses, so the touch goes on to this one, which
    // claims it. Refusing in began also gives up moved and ended for that touch.
    EventListenerTouchOneByOne* claimer = listenOn(back, journal, "back", true);
    std::vector<Vec2> seen;
    claimer->onTouchEnded = [&](Touch* touch, Event* event) {
        journal.push_back("back:ended");
        EXPECT_EQ(event->getCurrentTarget(), back);
        // At the end of the touch the start is still the first point, the previous location is
        // that of the last move, and the location is where the finger lifted.
        seen = {touch->getStartLocation(), touch->getPreviousLocation(), touch->getLocation()};
    };

    touchBegin(Vec2(100, 200));
    touchMove(Vec2(110, 220));
    touchEnd(Vec2(130, 250));
    EXPECT_EQ(journal, (Journal{"top:began", "back:began", "back:moved", "back:ended"}));
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0], Vec2(100, 200));
    EXPECT_EQ(seen[1], Vec2(110, 220));
    EXPECT_EQ(seen[2], Vec2(130, 250));
}

// The frame is twice the design size on both axes, so (200, 568) in the frame scales to (100,
// 284). Design y counts from the bottom, which turns 284 into 768 - 284 = 484. The location in
// view keeps the raw frame point.
TEST_F(EventsTest, ScreenPointsAreConvertedThroughTheView) {
    GLView* view = Director::getInstance()->getOpenGLView();
    view->setFrameSize(2048, 1536);
    view->setDesignResolutionSize(1024, 768, ResolutionPolicy::EXACT_FIT);
    EventListenerTouchOneByOne* listener = listenOn(scene(), journal, "scene");
    Vec2 location;
    Vec2 inView;
    listener->onTouchBegan = [&](Touch* touch, Event*) {
        location = touch->getLocation();
        inView = touch->getLocationInView();
        return true;
    };
    dispatcher()->handleTouchesBegin(0, Vec2(200, 568));  // top-left origin, frame pixels
    EXPECT_EQ(location, Vec2(100, 484));
    EXPECT_EQ(inView, Vec2(200, 568));
}

TEST_F(EventsTest, SwallowingIsReadAfterBeganReturns) {
    // A touch is kept from lower listeners when two things hold as began returns: the listener
    // claimed it and its swallow flag is on. The flag's value before the call does not count,
    // which is why the start value and the value set in began are separate columns.
    struct Case {
        const char* what;
        bool swallowAtStart;
        bool swallowSetInBegan;
        bool claims;
        bool lowerHears;
    };
    const Case cases[] = {
        {"swallowing claimer", true, true, true, false},
        {"swallowing listener that does not claim", true, true, false, true},
        {"overlay lets this touch through", true, false, true, true},
        {"switched on inside began", false, true, true, false},
        {"never swallows", false, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a fresh scene, so that the nodes and listeners of the case before are not
        // asked and cannot add entries.
        runScene(Scene::create());
        journal.clear();
        Node* lower = child(scene());
        Node* upper = child(scene());
        listenOn(lower, journal, "lower");
        // Stands for listeners that take touches as a group. A swallowed touch is withheld from it
        // as well, so it is heard exactly when the lower node is.
        EventListenerTouchAllAtOnce* all = EventListenerTouchAllAtOnce::create();
        all->onTouchesBegan = [this](const std::vector<Touch*>& touches, Event*) {
            journal.push_back("all:began x" + std::to_string(touches.size()));
        };
        all->onTouchesEnded = [this](const std::vector<Touch*>&, Event*) { journal.push_back("all:ended"); };
        dispatcher()->addEventListenerWithSceneGraphPriority(all, scene());
        EventListenerTouchOneByOne* top = listenOn(upper, journal, "upper", c.claims, c.swallowAtStart);
        // The raw pointer to the listener itself avoids a reference cycle; a RefPtr here would
        // have the callback keep its own listener alive.
        top->onTouchBegan = [top, &c, this](Touch*, Event*) {
            journal.push_back("upper:began");
            top->setSwallowTouches(c.swallowSetInBegan);
            return c.claims;
        };

        tap();
        // When the overlay lets the touch through, the journal reads upper:began, lower:began,
        // all:began x1, upper:ended, lower:ended, all:ended. When the upper listener refuses, the
        // same list lacks upper:ended.
        Journal expected = {"upper:began"};
        if (c.lowerHears) expected.push_back("lower:began");
        if (c.lowerHears) expected.push_back("all:began x1");
        if (c.claims) expected.push_back("upper:ended");
        if (c.lowerHears) expected.push_back("lower:ended");
        if (c.lowerHears) expected.push_back("all:ended");
        EXPECT_EQ(journal, expected);
    }
}

// The top listener refuses the touch and does not swallow, so the silence of the claiming listener
// below can come from stopPropagation alone.
TEST_F(EventsTest, StopPropagationEndsTheDispatch) {
    listenOn(scene(), journal, "below");
    EventListenerTouchOneByOne* top = listenOn(child(scene()), journal, "top", false);
    top->onTouchBegan = [this](Touch*, Event* event) {
        journal.push_back("top:began");
        event->stopPropagation();
        return false;
    };
    tap();
    EXPECT_EQ(journal, (Journal{"top:began"}));
}

// --- skipping ---

TEST_F(EventsTest, PausedAndNotRunningNodesAndDisabledListenersAreSkipped) {
    Node* paused = child(scene());
    listenOn(paused, journal, "paused");
    Node* disabledNode = child(scene());
    EventListenerTouchOneByOne* disabled = listenOn(disabledNode, journal, "disabled", false);
    // Held by a RefPtr because removal from the parent would otherwise drop the reference that
    // keeps the node for adding back later.
    RefPtr<Node> detached = child(scene());
    listenOn(detached.get(), journal, "detached");
    EventListenerTouchOneByOne* fixedOff = recorder(journal, "fixed-off");
    dispatcher()->addEventListenerWithFixedPriority(fixedOff, -1);
    fixedOff->setEnabled(false);

    paused->pause();
    disabled->setEnabled(false);
    detached->removeFromParentAndCleanup(false);  // keeps its listener, but is no longer running
    ASSERT_FALSE(detached->isRunning());
    ASSERT_EQ(dispatcher()->getListenersForTarget(detached.get()).size(), 1u);

    tap();
    EXPECT_TRUE(journal.empty());

    paused->resume();
    disabled->setEnabled(true);
    scene()->addChild(detached.get());
    tap();
    // Adding the detached node back makes it the last sibling, so it is asked first. The disabled
    // recorder refuses touches and so has no ended, and the fixed listener was left off and stays
    // silent.
    EXPECT_EQ(journal, (Journal{"detached:began", "disabled:began", "paused:began", "detached:ended",
                                "paused:ended"}));
}

TEST_F(EventsTest, NodesOfACoveredSceneAreSkippedUntilShownAgain) {
    listenOn(child(scene()), journal, "covered");
    Scene* cover = Scene::create();
    listenOn(cover, journal, "cover");
    Director::getInstance()->pushScene(cover);
    // The tick lets the pushed scene take over before the tap; the pop further down needs one for
    // the same reason.
    tick();
    tap();
    EXPECT_EQ(journal, (Journal{"cover:began", "cover:ended"}));

    journal.clear();
    Director::getInstance()->popScene();
    tick();
    tap();
    EXPECT_EQ(journal, (Journal{"covered:began", "covered:ended"}));
}

// The claim is dropped when the finger lifts, even though the paused node is not told. Without
// that, the stray move after resume would still reach the node as part of the old touch.
TEST_F(EventsTest, AClaimerPausedMidTouchMissesTheEndAndItsClaimIsDropped) {
    Node* node = child(scene());
    listenOn(node, journal, "node");
    touchBegin(Vec2(10, 10));
    node->pause();
    touchMove(Vec2(12, 12));
    touchEnd(Vec2(12, 12));
    node->resume();
    touchMove(Vec2(14, 14));  // no finger is down: nobody hears this
    EXPECT_EQ(journal, (Journal{"node:began"}));
    tap();
    EXPECT_EQ(journal, (Journal{"node:began", "node:began", "node:ended"}));
}

// --- the dispatcher switch ---

TEST_F(EventsTest, DispatcherSwitchStopsTouchesAndKeys) {
    listenOn(scene(), journal, "scene");
    auto* keys = keyRecorder(journal, "keys");
    dispatcher()->addEventListenerWithSceneGraphPriority(keys, scene());

    dispatcher()->setEnabled(false);
    tap();
    pressBack();
    EXPECT_TRUE(journal.empty());

    dispatcher()->setEnabled(true);
    tap();
    pressBack();
    EXPECT_EQ(journal, (Journal{"scene:began", "scene:ended", "keys:back-down", "keys:back-up"}));
}

TEST_F(EventsTest, SwitchingOffInsideACallbackStopsTheRestAndFreesTheFinger) {
    listenOn(scene(), journal, "below");
    EventListenerTouchOneByOne* top = listenOn(child(scene()), journal, "top", true);
    top->onTouchBegan = [this](Touch*, Event*) {
        journal.push_back("top:began");
        // The callback returns true without swallowing, so the switch itself is what keeps the
        // listener below from being asked.
        dispatcher()->setEnabled(false);
        return true;
    };
    touchBegin(Vec2(10, 10));
    touchEnd(Vec2(10, 10));  // lifted while off: forgotten
    EXPECT_EQ(journal, (Journal{"top:began"}));

    journal.clear();
    top->onTouchBegan = [this](Touch*, Event*) {
        journal.push_back("top:began");
        return true;
    };
    dispatcher()->setEnabled(true);
    tap();
    // The first entry is a plain began with no cancelled before it, which shows that the finger
    // lifted while the dispatcher was off was not still counted as down.
    EXPECT_EQ(journal, (Journal{"top:began", "below:began", "top:ended", "below:ended"}));
}

// --- removal during dispatch ---

TEST_F(EventsTest, AListenerRemovingItselfInBeganStillSwallowsThatTouch) {
    listenOn(scene(), journal, "below");
    EventListenerTouchOneByOne* self = listenOn(child(scene()), journal, "self", true, true);
    WeakPtr<EventListener> weak = self;
    // Drains the pool first, so that after removal the running dispatch is the last holder and the
    // weak pointer can be checked as soon as touchBegin returns.
    tick();
    self->onTouchBegan = [this, self](Touch*, Event*) {
        journal.push_back("self:began");
        dispatcher()->removeEventListener(self);
        return true;
    };
    touchBegin(Vec2(10, 10));
    EXPECT_FALSE(weak);  // released once its dispatch let go of it
    touchMove(Vec2(20, 20));
    touchEnd(Vec2(20, 20));
    // The touch was claimed and swallowed, so the listener below does not take it over when the
    // claimer goes; its move and end reach nobody.
    EXPECT_EQ(journal, (Journal{"self:began"}));
}

TEST_F(EventsTest, ANodeRemovingItselfInsideItsOwnCallbacksIsSafe) {
    listenOn(scene(), journal, "below");
    // Removed in began: the node dies after its callback returns; the touch goes on below.
    WeakPtr<Node> inBegan = child(scene());
    tick();
    EventListenerTouchOneByOne* first = listenOn(inBegan.get(), journal, "began-remover", false);
    // Captures the node weakly: a strong reference inside the callback would keep the node alive
    // and hide whether it dies after the dispatch.
    first->onTouchBegan = [this, inBegan](Touch*, Event* event) {
        journal.push_back("began-remover:began");
        inBegan->removeFromParent();
        EXPECT_EQ(event->getCurrentTarget(), inBegan.get());  // still alive inside its callback
        return false;
    };
    tap();
    EXPECT_FALSE(inBegan);
    EXPECT_EQ(journal, (Journal{"began-remover:began", "below:began", "below:ended"}));

    // Removed in ended, as a popup closes on its button.
    journal.clear();
    WeakPtr<Node> popup = child(scene());
    EventListenerTouchOneByOne* closing = listenOn(popup.get(), journal, "popup", true, true);
    closing->onTouchEnded = [this, popup](Touch*, Event*) {
        journal.push_back("popup:ended");
        popup->removeFromParent();
    };
    // Leaves the parent as the sole owner of the popup, so that closing it destroys it once its
    // callback has finished.
    tick();
    tap();
    EXPECT_FALSE(popup);
    EXPECT_EQ(journal, (Journal{"popup:began", "popup:ended"}));
    journal.clear();
    tap();
    // The popup swallowed touches while it lived; the next tap reaching the scene shows that its
    // hold on input went with it.
    EXPECT_EQ(journal, (Journal{"below:began", "below:ended"}));
}

TEST_F(EventsTest, ListenersAndNodesRemovedByOthersHearNothingMore) {
    Node* victimNode = child(scene());
    listenOn(victimNode, journal, "victim-node");
    EventListenerTouchOneByOne* victim = listenOn(child(scene()), journal, "victim");
    EventListenerTouchOneByOne* killer = listenOn(child(scene()), journal, "killer", true);
    // The killer is the last node added and so is asked first. It claims without swallowing, so
    // both victims would have been asked next in this same dispatch had they not been removed.
    killer->onTouchBegan = [&, this](Touch*, Event*) {
        journal.push_back("killer:began");
        dispatcher()->removeEventListener(victim);
        victimNode->removeFromParent();
        return true;
    };
    tap();
    EXPECT_EQ(journal, (Journal{"killer:began", "killer:ended"}));
}

TEST_F(EventsTest, AListenerAddedDuringDispatchStartsWithTheNextEvent) {
    Node* host = child(scene());
    EventListenerTouchOneByOne* adder = listenOn(child(scene()), journal, "adder", false);
    adder->onTouchBegan = [&, this](Touch*, Event*) {
        journal.push_back("adder:began");
        // The host lies below the adder, so a listener counted at once would still have had its
        // turn in this pass. The check for an empty list keeps the second tap from adding another.
        if (dispatcher()->getListenersForTarget(host).empty()) listenOn(host, journal, "added");
        return false;
    };
    tap();
    EXPECT_EQ(journal, (Journal{"adder:began"}));
    journal.clear();
    tap();
    EXPECT_EQ(journal, (Journal{"adder:began", "added:began", "added:ended"}));
}

// The claimer is removed along with the rest, so its own ended does not arrive, and the second tap
// finds no listener at all.
TEST_F(EventsTest, RemovingAllListenersInsideACallbackIsSafe) {
    listenOn(scene(), journal, "below");
    EventListenerTouchOneByOne* top = listenOn(child(scene()), journal, "top");
    top->onTouchBegan = [this](Touch*, Event*) {
        journal.push_back("top:began");
        dispatcher()->removeAllEventListeners();
        return true;
    };
    tap();
    tap();
    EXPECT_EQ(journal, (Journal{"top:began"}));
}

// --- fingers ---

TEST_F(EventsTest, ASecondFingerIsIgnoredWhileOneIsDown) {
    listenOn(scene(), journal, "scene");
    touchBegin(Vec2(10, 10), 0);
    touchBegin(Vec2(50, 50), 1);
    touchMove(Vec2(60, 60), 1);
    touchEnd(Vec2(60, 60), 1);
    touchEnd(Vec2(10, 10), 0);
    EXPECT_EQ(journal, (Journal{"scene:began", "scene:ended"}));

    journal.clear();
    tap(1);  // once the first is up, any finger may go down
    EXPECT_EQ(journal, (Journal{"scene:began", "scene:ended"}));
}

TEST_F(EventsTest, MultipleTouchesWhenTheViewEnablesThem) {
    Director::getInstance()->getOpenGLView()->setMultipleTouchEnabled(true);
    EventListenerTouchOneByOne* listener = listenOn(scene(), journal, "scene");
    // Writes the finger's id, so that the ends can be told apart: each must carry its own touch,
    // with 1 lifting before 0.
    listener->onTouchEnded = [this](Touch* touch, Event*) {
        journal.push_back("ended " + std::to_string(touch->getID()));
    };
    touchBegin(Vec2(10, 10), 0);
    touchBegin(Vec2(50, 50), 1);
    touchEnd(Vec2(50, 50), 1);
    touchEnd(Vec2(10, 10), 0);
    EXPECT_EQ(journal, (Journal{"scene:began", "scene:began", "ended 1", "ended 0"}));
}

// A repeated began with the same id is not treated as a second finger, even in single-touch mode.
// The old touch is closed with cancelled, so that its claimer can undo its state, and then the new
// one starts.
TEST_F(EventsTest, AFingerThatGoesDownAgainCancelsItsStaleTouch) {
    listenOn(scene(), journal, "scene");
    touchBegin(Vec2(10, 10), 0);
    touchBegin(Vec2(20, 20), 0);  // the lift was lost
    touchEnd(Vec2(20, 20), 0);
    EXPECT_EQ(journal, (Journal{"scene:began", "scene:cancelled", "scene:began", "scene:ended"}));
}

// --- keyboard ---

TEST_F(EventsTest, BackKeyReleaseReachesEveryEnabledListenerInOrder) {
    Node* screen = child(scene());
    Node* popup = child(scene());
    Node* pausedNode = child(scene());
    dispatcher()->addEventListenerWithSceneGraphPriority(keyRecorder(journal, "screen"), screen);
    dispatcher()->addEventListenerWithSceneGraphPriority(keyRecorder(journal, "popup"), popup);
    dispatcher()->addEventListenerWithFixedPriority(keyRecorder(journal, "fixed"), 1);
    // Shares a node with the enabled "screen" recorder, so its silence is due to its own flag and
    // not to the state of the node.
    auto* off = keyRecorder(journal, "off");
    dispatcher()->addEventListenerWithSceneGraphPriority(off, screen);
    off->setEnabled(false);
    dispatcher()->addEventListenerWithSceneGraphPriority(keyRecorder(journal, "paused"), pausedNode);
    pausedNode->pause();
    listenOn(scene(), journal, "touch");  // touch listeners hear no keys

    dispatcher()->handleKey(KeyCode::KEY_BACK, false);
    // Keys follow the same order as touches, topmost node first and positive fixed priorities
    // last, but no listener can claim one, so each enabled listener on a running node hears it.
    EXPECT_EQ(journal, (Journal{"popup:back-up", "screen:back-up", "fixed:back-up"}));
    journal.clear();
    dispatcher()->handleKey(KeyCode::KEY_ENTER, true);
    EXPECT_EQ(journal, (Journal{"popup:key-down", "screen:key-down", "fixed:key-down"}));
}

TEST_F(EventsTest, AKeyListenerEnabledLaterHearsTheBackKey) {
    Node* screen = child(scene());
    auto* keys = keyRecorder(journal, "screen");
    dispatcher()->addEventListenerWithSceneGraphPriority(keys, screen);
    keys->setEnabled(false);
    // The callback holds a raw pointer, which is enough because the dispatcher keeps the
    // registered listener alive through the second that passes.
    screen->scheduleOnce([keys](float) { keys->setEnabled(true); }, 1.0f, "EnabledKeyBack");
    pressBack();
    EXPECT_TRUE(journal.empty());
    advance(1.0f);
    pressBack();
    EXPECT_EQ(journal, (Journal{"screen:back-down", "screen:back-up"}));
}

TEST_F(EventsTest, DispatchEventDeliversPrebuiltEvents) {
    listenOn(scene(), journal, "scene");
    dispatcher()->addEventListenerWithFixedPriority(keyRecorder(journal, "keys"), -1);
    RefPtr<Touch> touch = new Touch();
    // new starts the count at one and the RefPtr adds its own; this release gives back the first,
    // leaving the RefPtr as the one owner.
    touch->release();
    touch->setTouchInfo(7, Vec2(5, 5));
    EventTouch began(EventTouch::EventCode::BEGAN);
    began.setTouches({touch.get()});
    dispatcher()->dispatchEvent(&began);
    EventTouch ended(EventTouch::EventCode::ENDED);
    // A separate event object carrying the same touch: the claim made during began has to be found
    // again through the touch, not through the event.
    ended.setTouches({touch.get()});
    dispatcher()->dispatchEvent(&ended);
    EventKeyboard key(KeyCode::KEY_BACK, false);
    dispatcher()->dispatchEvent(&key);
    // A null event is accepted and adds nothing to the journal.
    dispatcher()->dispatchEvent(nullptr);
    EXPECT_EQ(journal, (Journal{"scene:began", "scene:ended", "keys:back-up"}));
}

TEST_F(EventsTest, DirectorTeardownWithListenersHoldingNodesIsClean) {
    // A listener whose callback holds the last reference to a node: releasing it at teardown
    // destroys the node, which calls back into the dispatcher.
    RefPtr<Node> orphan = Node::create();
    Node* holder = child(scene());
    EventListenerTouchOneByOne* listener = listenOn(holder, journal, "holder");
    // The lambda copies the RefPtr, so the listener now owns a share of the orphan, and resetting
    // the local one below does not destroy it.
    listener->onTouchBegan = [orphan](Touch*, Event*) { return orphan != nullptr; };
    listenOn(orphan.get(), journal, "orphan");
    // Weak handles are taken before teardown because the raw pointers say nothing once their
    // objects are destroyed, whereas these turn empty and can still be tested.
    const WeakPtr<Node> orphanHandle(orphan.get());
    const WeakPtr<Node> holderHandle(holder);
    const WeakPtr<EventListenerTouchOneByOne> listenerHandle(listener);
    orphan.reset();
    ASSERT_TRUE(orphanHandle) << "the listener's callback keeps the node alive until teardown";
    Director::destroyInstance();
    EXPECT_FALSE(orphanHandle);
    EXPECT_FALSE(holderHandle);
    EXPECT_FALSE(listenerHandle);
}

}  // namespace
