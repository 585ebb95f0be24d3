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
        replaceScene(scene);
    }
    _ended = false;
}

void Director::replaceScene(Scene* scene) {
    if (!scene) return;
    if (_stack.empty()) {
        _stack.emplace_back(scene);
    } else {
        _stack.back() = scene;
    }
    _ended = false;
}

void Director::pushScene(Scene* scene) {
    if (!scene) return;
    _stack.emplace_back(scene);
    _ended = false;
}

void Director::popScene() {
    if (_stack.empty()) return;
    _stack.pop_back();
    if (_stack.empty()) _ended = true;
}

void Director::popToRootScene() {
    if (_stack.size() > 1) _stack.resize(1);
}

void Director::end() {
    _stack.clear();
    _ended = true;
}

void Director::pause() { _paused = true; }
void Director::resume() { _paused = false; }

void Director::applySceneChange() {
    // Held: the old scene's exit and clean-up may edit the stack and drop its last reference.
    RefPtr<Scene> next = _stack.empty() ? nullptr : _stack.back().get();
    if (next == _runningScene.get()) return;
    RefPtr<Scene> old = _runningScene;
    if (old) {
        if (old->isRunning()) old->onExit();
        bool stillStacked = false;
        for (const auto& s : _stack) stillStacked = stillStacked || s.get() == old.get();
        if (!stillStacked) old->cleanup();
    }
    _runningScene = next;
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
    if (!_paused) {
        _totalTime += dt;
        _scheduler.beginTick();
        _actionManager.update(dt);
        _scheduler.update(dt);
    }
    ++_frames;
    AutoreleasePool::getInstance().clear();
}

}  // namespace ek
