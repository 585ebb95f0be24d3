/*
 * Drives the engine one tick at a time and holds the scene stack. Scene requests edit _stack at
 * once, but its top becomes _runningScene only in applySceneChange, at the start of the next
 * mainLoop. Between those two points they can differ, so clean-up has to look at both: a scene
 * still running is left for the switch, which gives it its exit first.
 */
#include "scene/Director.h"

#include "events/EventDispatcher.h"
#include "render/Texture2D.h"
#include "scene/Layer.h"

namespace ek {
namespace {
Director* s_director = nullptr;
}

Director* Director::getInstance() {
    if (!s_director) s_director = new Director();
    return s_director;
}

void Director::destroyInstance() {
    if (!s_director) return;
    delete s_director;
    s_director = nullptr;
}

Director::Director() : _eventDispatcher(std::make_unique<EventDispatcher>()) {
    // Set before anything can ask for the instance from inside the constructor.
    s_director = this;
    GLView* view = new GLView();
    _view = view;
    // The RefPtr holds its own reference, so the one that came with new is given back.
    view->release();
}

Director::~Director() {
    // Tear down while the instance is still reachable: node destructors talk to the services.
    if (_runningScene) {
        if (_runningScene->isRunning()) _runningScene->onExit();
        _runningScene->cleanup();
    }
    for (auto& scene : _stack) scene->cleanup();
    _runningScene.reset();
    _stack.clear();
    _actionManager.removeAllActions();
    AutoreleasePool::getInstance().clear();
    _scheduler.unscheduleAll();
    _eventDispatcher->removeAllEventListeners();
    AutoreleasePool::getInstance().clear();
}

void Director::setOpenGLView(GLView* view) {
    if (view) _view = view;
}

Size Director::getWinSize() const { return _view->getDesignResolutionSize(); }
Size Director::getVisibleSize() const { return _view->getVisibleSize(); }
Vec2 Director::getVisibleOrigin() const { return _view->getVisibleOrigin(); }
Vec2 Director::convertToGL(const Vec2& screenPoint) const { return _view->screenToDesign(screenPoint); }
Vec2 Director::convertToUI(const Vec2& glPoint) const { return _view->designToScreen(glPoint); }

void Director::runWithScene(Scene* scene) {
    if (!scene) return;
    if (_stack.empty()) {
        _stack.emplace_back(scene);
    } else {
        // With scenes already stacked this replaces the top one, so the stack does not grow.
        replaceScene(scene);
    }
    _ended = false;
}

void Director::replaceScene(Scene* scene) {
    if (!scene) return;
    if (_stack.empty()) {
        _stack.emplace_back(scene);
    } else {
        // Held because overwriting the slot may drop the last reference before the clean-up.
        RefPtr<Scene> dropped = _stack.back();
        _stack.back() = scene;
        cleanUpIfNeverShown(dropped.get());
    }
    _ended = false;
}

// A scene taken off the stack before it was ever shown gets no exit but its clean-up: without it, the
// actions and timers its building started went on holding and running its nodes for good.
void Director::cleanUpIfNeverShown(Scene* scene) {
    if (!scene || scene == _runningScene.get()) return;
    // The same scene may be stacked twice, or be replaced by itself; an entry that remains keeps
    // it from being cleaned up.
    for (const auto& s : _stack) {
        if (s.get() == scene) return;
    }
    scene->cleanup();
}

void Director::pushScene(Scene* scene) {
    if (!scene) return;
    _stack.emplace_back(scene);
    _ended = false;
}

void Director::popScene() {
    if (_stack.empty()) return;
    RefPtr<Scene> dropped = _stack.back();
    _stack.pop_back();
    cleanUpIfNeverShown(dropped.get());
    if (_stack.empty()) _ended = true;
}

void Director::popToRootScene() {
    if (_stack.size() <= 1) return;
    // With A, B, C stacked and C running, B is cleaned up here and C at the next tick, after its
    // exit.
    std::vector<RefPtr<Scene>> dropped(_stack.begin() + 1, _stack.end());
    _stack.resize(1);
    for (const auto& scene : dropped) cleanUpIfNeverShown(scene.get());
}

void Director::end() {
    std::vector<RefPtr<Scene>> dropped;
    // Swapped out first, so the clean-ups already see an empty stack. The next tick then finds no
    // scene to run and exits the running one.
    dropped.swap(_stack);
    for (const auto& scene : dropped) cleanUpIfNeverShown(scene.get());
    _ended = true;
}

void Director::pause() { _paused = true; }
void Director::resume() { _paused = false; }

void Director::applySceneChange() {
    // Held: the old scene's exit and clean-up may edit the stack and drop its last reference.
    RefPtr<Scene> next = _stack.empty() ? nullptr : _stack.back().get();
    // A push and a pop within one tick leave the same top, so nothing exits or enters.
    if (next == _runningScene.get()) return;
    RefPtr<Scene> old = _runningScene;
    if (old) {
        if (old->isRunning()) old->onExit();
        bool stillStacked = false;
        for (const auto& s : _stack) stillStacked = stillStacked || s.get() == old.get();
        if (!stillStacked) old->cleanup();
    }
    _runningScene = next;
    // Let go before the pictures are released, or the old scene could still be holding its own.
    old = nullptr;
    TextureCache::releasePicturesNoSceneHolds();
    if (next) {
        next->onEnter();
        next->onEnterTransitionDidFinish();
    }
}

void Director::mainLoop(float dt) {
    applySceneChange();
    _scheduler.runQueuedFunctions();
    TextureCache::takeBackgroundReads();
    if (!_paused) {
        _totalTime += dt;
        _scheduler.beginTick();
        _actionManager.update(dt);
        _scheduler.update(dt);
    }
    // Counted while paused too, unlike _totalTime, so the sweep below keeps its pace.
    ++_frames;
    // Drained after the updates, so an object autoreleased during them lasts until they are done.
    AutoreleasePool::getInstance().clear();
    if (_frames % TextureCache::kSweepTicks == 0) TextureCache::sweepPicturesLetGo();
}

}  // namespace ek
