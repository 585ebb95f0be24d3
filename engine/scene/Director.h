// Director: the one clock, the scene stack and the engine's services.
//
// mainLoop(dt) is the only place where time advances (the host calls it at 1/60 s; tests advance it
// by hand). One tick: (1) a pending scene change takes effect; (2) unless the director is paused,
// the scheduler's tick (see Scheduler.h: queued functions, actions, updates, timers; queued functions
// run even while paused, and the pictures read in the background are taken into the texture cache
// right after them, TextureCache::takeBackgroundReads); (3) the autorelease pool drains; (4) every TextureCache::kSweepTicks ticks,
// the texture cache's sweep of pictures let go (TextureCache::sweepPicturesLetGo).
//
// Scene changes (runWithScene, replaceScene, pushScene, popScene) edit the stack at once but the
// running scene switches on the next tick, so the last request in a tick wins. At the switch the old
// scene gets onExit (its nodes count as paused from then on), and is cleaned up and released unless
// it is still on the stack (covered by a push); a scene taken off the stack before it was ever shown
// (replaced or popped in the tick it was asked for) is cleaned up at once, so the actions and timers
// its building started stop with it. Then the pictures no scene holds are released
// (TextureCache::releasePicturesNoSceneHolds), and the new scene gets onEnter. popScene on the last scene
// ends the director (no running scene).
//
// The window: design size 1024 x 768 stretched to the frame (GLView, EXACT_FIT). convertToGL turns
// a screen point into a design point.
#pragma once

#include <memory>
#include <vector>

#include "actions/Action.h"
#include "base/Ref.h"
#include "base/Types.h"
#include "scene/GLView.h"
#include "scene/Scheduler.h"

namespace ek {

class EventDispatcher;
class Scene;

class Director {
public:
    static Director* getInstance();
    // Drops the scenes, timers, actions, listeners and the view, and drains the pool; the next
    // getInstance() is a fresh director (tests).
    static void destroyInstance();

    GLView* getOpenGLView() const { return _view.get(); }
    void setOpenGLView(GLView* view);
    Size getWinSize() const;
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    Vec2 convertToGL(const Vec2& screenPoint) const;
    Vec2 convertToUI(const Vec2& glPoint) const;
    float getContentScaleFactor() const { return 1.0f; }

    void runWithScene(Scene* scene);
    void replaceScene(Scene* scene);
    void pushScene(Scene* scene);
    void popScene();
    void popToRootScene();
    void end();
    Scene* getRunningScene() const { return _runningScene.get(); }
    std::size_t getSceneCount() const { return _stack.size(); }

    void pause();
    void resume();
    bool isPaused() const { return _paused; }

    void mainLoop(float dt);
    double getTotalTime() const { return _totalTime; }
    uint64_t getTotalFrames() const { return _frames; }
    void setAnimationInterval(double seconds) { _animationInterval = seconds; }
    double getAnimationInterval() const { return _animationInterval; }

    Scheduler* getScheduler() { return &_scheduler; }
    ActionManager* getActionManager() { return &_actionManager; }
    EventDispatcher* getEventDispatcher() { return _eventDispatcher.get(); }

    ~Director();

private:
    Director();
    void applySceneChange();
    void cleanUpIfNeverShown(Scene* scene);

    RefPtr<GLView> _view;
    std::vector<RefPtr<Scene>> _stack;
    RefPtr<Scene> _runningScene;
    bool _ended = false;
    bool _paused = false;
    double _totalTime = 0.0;
    uint64_t _frames = 0;
    double _animationInterval = 1.0 / 60.0;
    Scheduler _scheduler;
    ActionManager _actionManager;
    std::unique_ptr<EventDispatcher> _eventDispatcher;
};

}  // namespace ek
