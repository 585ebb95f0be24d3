// What the five area players share: the play scene opened as the level start opens it, the finish
// popup, the open activity popup and the worker's idleness. Header-only: the support library itself
// knows only the engine.
#pragma once

#include "EngineFixture.h"
#include "Player.h"
#include "activities/ActivityPopup.h"
#include "areas/PlayArea.h"
#include "characters/Character.h"
#include "core/Globals.h"
#include "frontend/LevelFinishPopup.h"
#include "hud/UpgradePopup.h"
#include "scene/Director.h"

namespace ektest {

// The play scene of area `number` at `level`, opened as the level start opens it, one tick later;
// null when the scene holds none.
template <class Area>
Area* openPlayScene(int number, int level) {
    CurrentPhase = number;
    CurrentLevel = level;
    isIphone5 = true;
    I5_Width = 130;
    ek::Director* director = ek::Director::getInstance();
    director->replaceScene(Area::createScene());
    director->mainLoop(0.0f);
    director->mainLoop(1.0f / 60.0f);
    for (ek::Node* child : runningScene()->getChildren()) {
        if (auto* found = dynamic_cast<Area*>(child)) return found;
    }
    return nullptr;
}

template <class Area>
class AreaPlayer : public Player {
public:
    // One move of a player who serves everyone; false when nothing was to be done now.
    virtual bool playOneMove() = 0;
    // A move every tenth of a second, as a quick player taps, until the finish popup opens; false when
    // it has not after `limit` seconds.
    virtual bool playToTheEnd(float limit) {
        const double end = now() + limit;
        while (now() < end && !finishPopup()) {
            playOneMove();
            advance(0.1f);
        }
        return finishPopup() != nullptr;
    }

    // The level shop closed by its play button once it takes taps; true when it was open.
    bool closeUpgradePopup() {
        UpgradePopup* shop = area->getUpgradePopup();
        if (!shop || !shop->isShown()) return false;
        advance(1.1f);
        tapNode(shop->playButton);
        return true;
    }

    LevelFinishPopup* finishPopup() const {
        return dynamic_cast<LevelFinishPopup*>(area->getChildByTag(11111));
    }

    ActivityPopup* openPopup() const {
        for (ek::Node* child : area->getChildren()) {
            if (auto* popup = dynamic_cast<ActivityPopup*>(child)) return popup;
        }
        return nullptr;
    }

    bool workerIdle() const {
        Character* worker = area->getWorker();
        return !worker->isWalking() && !worker->isDoctorOnWork() && area->workerJobs.empty();
    }

    // A tap in the area's own coordinates.
    void tapArea(ek::Vec2 point) { tapAt(area->convertToWorldSpace(point)); }

    static bool shown(const ek::Node* node) { return node && node->isVisible(); }

    // A node's box in world space.
    static ek::Rect worldBox(const ek::Node* node) {
        const ek::Rect r = node->getBoundingBox();
        const ek::Vec2 lo = node->getParent()->convertToWorldSpace(ek::Vec2(r.getMinX(), r.getMinY()));
        const ek::Vec2 hi = node->getParent()->convertToWorldSpace(ek::Vec2(r.getMaxX(), r.getMaxY()));
        return ek::Rect(lo.x, lo.y, hi.x - lo.x, hi.y - lo.y);
    }

    Area* area = nullptr;
};

}  // namespace ektest
