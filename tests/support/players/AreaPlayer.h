// What the five area players share: the play scene opened as the level start opens it, the finish
// popup, the open activity popup, the worker's idleness and the clumsy mode. Header-only, and free of
// the test framework: the players' library itself (Player, Touches) knows only the engine, and the
// tests and the host's soak both play with these.
//
// Clumsy mode (beClumsy): a child's stray inputs between the right moves, drawn from the player's own
// seeded generator. After a right move, one time in `rightPerStray` on average, one of: a tap on a
// random touch target of the play scene (every shown sprite of the area that is not a background,
// the customers and the worker among them, and the HUD's but the pause button), a double tap on one,
// a burst of two to four taps (jobs queued while the worker is busy), or a right target tapped again
// at a wrong moment (one of the player's last right taps, the worker now on his way). Half the
// popups that close are followed by such a right target at once. The right moves still come, so the
// level must still end as the rules end it.
#pragma once

#include <cstdint>
#include <deque>
#include <random>
#include <vector>

#include "players/Touches.h"
#include "players/Player.h"
#include "activities/ActivityPopup.h"
#include "areas/PlayArea.h"
#include "characters/Character.h"
#include "core/Globals.h"
#include "frontend/LevelFinishPopup.h"
#include "hud/TopPanel.h"
#include "hud/UpgradePopup.h"
#include "scene/Director.h"
#include "scene/Sprite.h"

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
            playMove();
            advance(0.1f);
        }
        return finishPopup() != nullptr;
    }

    // Stray inputs from now on, one after `rightPerStray` right moves on average (0: none).
    void beClumsy(uint32_t seed, unsigned rightPerStray) {
        _draws.seed(seed);
        _rightPerStray = rightPerStray;
    }
    // Taps made as stray inputs so far.
    int strayInputs() const { return _strays; }

    // One right move and, in clumsy mode, the stray inputs that follow it; what playOneMove says.
    bool playMove() {
        const bool popupBefore = _popupWasOpen || openPopup() != nullptr;
        const bool moved = playOneMove();
        _popupWasOpen = openPopup() != nullptr;
        if (_rightPerStray == 0 || _popupWasOpen || finishPopup()) return moved;
        if (popupBefore) {
            // In the half second after a popup closed.
            if (below(2) == 0) strayRightAgain();
        } else if (moved && below(_rightPerStray) == 0) {
            stray();
        }
        return moved;
    }

    void tapAt(const ek::Vec2& designPoint) override {
        if (!_straying) {
            _rightTaps.push_back(designPoint);
            if (_rightTaps.size() > 6) _rightTaps.pop_front();
        }
        Player::tapAt(designPoint);
    }

    // The level shop closed by its play button once it takes taps; true when it was open.
    bool closeUpgradePopup() {
        UpgradePopup* shop = area->getUpgradePopup();
        if (!shop || !shop->isShown()) return false;
        advance(1.1f);
        // A shop already closing (its play button tapped a moment ago) is gone by now.
        shop = area->getUpgradePopup();
        if (shop && shop->isShown()) tapNode(shop->playButton);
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

private:
    // [0, bound), from the generator's own output (no std distribution: the same with every library).
    unsigned below(unsigned bound) { return static_cast<unsigned>(_draws() % bound); }

    // A point inside the box, away from its very edge.
    ek::Vec2 inside(const ek::Rect& box) {
        const float fx = 0.1f + 0.8f * static_cast<float>(below(1000)) / 1000.0f;
        const float fy = 0.1f + 0.8f * static_cast<float>(below(1000)) / 1000.0f;
        return ek::Vec2(box.getMinX() + fx * box.size.width, box.getMinY() + fy * box.size.height);
    }

    static bool shownOnScreen(const ek::Node* node) {
        for (const ek::Node* n = node; n; n = n->getParent()) {
            if (!n->isVisible() || n->getScaleX() == 0.0f || n->getScaleY() == 0.0f) return false;
        }
        const auto* sprite = dynamic_cast<const ek::Sprite*>(node);
        return !sprite || sprite->getOpacity() > 0;
    }

    // The shown sprites below `node` that a child could aim at: not the HUD (added on its own), no
    // popup, nothing as large as a background.
    void collectTargets(ek::Node* node, std::vector<ek::Rect>& boxes) const {
        const ek::Size window = ek::Director::getInstance()->getWinSize();
        for (ek::Node* child : node->getChildren()) {
            if (!child->isVisible() || child == area->getTopPanel() || dynamic_cast<ActivityPopup*>(child) ||
                dynamic_cast<UpgradePopup*>(child) || dynamic_cast<LevelFinishPopup*>(child))
                continue;
            if (dynamic_cast<ek::Sprite*>(child) && shownOnScreen(child)) {
                const ek::Rect box = worldBox(child);
                const bool background = box.size.width > window.width / 2 && box.size.height > window.height / 2;
                const bool onScreen = box.getMaxX() > 0 && box.getMaxY() > 0 && box.getMinX() < window.width &&
                                      box.getMinY() < window.height;
                if (!background && onScreen && box.size.width > 2 && box.size.height > 2) boxes.push_back(box);
            }
            collectTargets(child, boxes);
        }
    }

    std::vector<ek::Rect> strayTargets() const {
        std::vector<ek::Rect> boxes;
        collectTargets(area, boxes);
        if (TopPanel* hud = area->getTopPanel()) {
            std::vector<const ek::Node*> parts = {hud->openCloseBoard, hud->powerButton, hud->sidePanel,
                                                  hud->clockPanel,     hud->servedPanel, hud->progressBack,
                                                  hud->coinIcon};
            for (const ek::Sprite* slot : hud->slotBoxes) parts.push_back(slot);
            for (const ek::Sprite* slot : hud->slotIcons) parts.push_back(slot);
            for (const ek::Node* part : parts) {
                if (part && part != hud->pauseButton && shownOnScreen(part)) boxes.push_back(worldBox(part));
            }
        }
        return boxes;
    }

    void strayTap(const ek::Vec2& p) {
        _straying = true;
        Player::tapAt(p);
        _straying = false;
        ++_strays;
    }

    bool strayAtRandom(int taps) {
        const std::vector<ek::Rect> boxes = strayTargets();
        if (boxes.empty()) return false;
        for (int i = 0; i < taps && !finishPopup() && !openPopup(); ++i) {
            strayTap(inside(boxes[below(static_cast<unsigned>(boxes.size()))]));
            advance(0.05f * static_cast<float>(1 + below(4)));
        }
        return true;
    }

    void strayRightAgain() {
        if (_rightTaps.empty()) {
            strayAtRandom(1);
            return;
        }
        const ek::Vec2 p = _rightTaps[below(static_cast<unsigned>(_rightTaps.size()))];
        // Never the pause button, which a run may have tapped on purpose.
        const TopPanel* hud = area->getTopPanel();
        if (hud && shownOnScreen(hud->pauseButton) && worldBox(hud->pauseButton).containsPoint(p)) return;
        strayTap(p);
    }

    void stray() {
        switch (below(4)) {
            case 0:
                strayAtRandom(1);
                break;
            case 1: {
                const std::vector<ek::Rect> boxes = strayTargets();
                if (boxes.empty()) break;
                const ek::Vec2 p = inside(boxes[below(static_cast<unsigned>(boxes.size()))]);
                strayTap(p);
                advance(0.1f);
                strayTap(p);
                break;
            }
            case 2:
                strayAtRandom(2 + static_cast<int>(below(3)));
                break;
            default:
                strayRightAgain();
                break;
        }
    }

    std::mt19937 _draws;
    unsigned _rightPerStray = 0;
    int _strays = 0;
    bool _straying = false;
    bool _popupWasOpen = false;
    std::deque<ek::Vec2> _rightTaps;  // the latest right taps, oldest first
};

}  // namespace ektest
