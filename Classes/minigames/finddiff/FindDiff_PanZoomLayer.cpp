/*
 * Lets the player drag and pinch a layer while keeping it inside a bounds rectangle. Touch events
 * only maintain a list of held fingers, and the move handler reads that list, dragging with one
 * finger and zooming with two. Every move and zoom goes through the overridden setPosition and
 * setScale, which apply the limits, so the gesture code needs no edge checks of its own. The layer
 * keeps its own reference to each finger in the list and gives it back when the finger lifts or
 * the layer leaves the scene.
 */
#include "minigames/finddiff/FindDiff_PanZoomLayer.h"

#include <algorithm>
#include <cmath>

#include "scene/Create.h"
#include "scene/Director.h"

FindDiff_PanZoomLayer* FindDiff_PanZoomLayer::create() {
    return ek::createWithInit<FindDiff_PanZoomLayer>();
}

bool FindDiff_PanZoomLayer::init() {
    if (!ek::LayerColor::initWithColor(ek::Color4B(255, 0, 0, 0))) return false;
    setAnchorPoint(ek::Vec2(0, 0));
    return true;
}

// The new bounds take effect at the next setPosition or setScale; the current position is not
// corrected here. An empty rectangle switches the position limits off.
void FindDiff_PanZoomLayer::SetPanBoundsRect(const ek::Rect& bounds) {
    panBounds = bounds;
    minScale = 1.0f;
}

void FindDiff_PanZoomLayer::setScale(float scale) {
    scale = std::min(std::max(scale, minScale), maxScale);
    ek::LayerColor::setScale(scale, scale);
    // The allowed positions depend on the scale, so the old position is put through the limits
    // again after each change.
    setPosition(getPosition());
}

void FindDiff_PanZoomLayer::setPosition(const ek::Vec2& position) {
    ek::LayerColor::setPosition(position);
    if (panBounds == ek::Rect()) return;
    const float s = getScale();
    const float w = getContentSize().width;
    const float h = getContentSize().height;
    const float left = position.x / s;
    const float bottom = position.y / s;
    const float right = left + w / s;
    const float top = bottom + h / s;
    // Net effect on x: the position stays between bounds min * s + w and bounds max * s. With w
    // 1000 and bounds from -1000 to 0, scale 1 allows only 0, and scale 2 allows -1000 to 0.
    // Asking for 100 at scale 2 gives right 550 against maxX 500, so x becomes 500 * 2 - 1000 = 0.
    const float minX = panBounds.getMinX() + w / s;
    const float maxX = panBounds.getMaxX() + w / s;
    const float minY = panBounds.getMinY() + h / s;
    const float maxY = panBounds.getMaxY() + h / s;
    ek::Vec2 p = position;
    // The tests read the requested position, not the corrected one, so if both on an axis fire,
    // the later one wins.
    if (left < minX) p.x = minX * s;
    if (right > maxX) p.x = maxX * s - w;
    if (top > maxY) p.y = maxY * s - h;
    if (bottom < minY) p.y = minY * s;
    ek::LayerColor::setPosition(p);
}

void FindDiff_PanZoomLayer::onEnter() {
    ek::LayerColor::onEnter();
    // One listener per stay in the scene; onExit clears it so that the next entry registers a
    // fresh one.
    if (listener) return;
    listener = ek::EventListenerTouchAllAtOnce::create();
    listener->onTouchesBegan = [this](const std::vector<ek::Touch*>& list, ek::Event*) {
        onTouchesBegan(list);
    };
    listener->onTouchesMoved = [this](const std::vector<ek::Touch*>& list, ek::Event*) {
        onTouchesMoved(list);
    };
    listener->onTouchesEnded = [this](const std::vector<ek::Touch*>& list, ek::Event*) {
        onTouchesEnded(list);
    };
    // A cancelled touch is over like an ended one.
    listener->onTouchesCancelled = [this](const std::vector<ek::Touch*>& list, ek::Event*) {
        onTouchesEnded(list);
    };
    ek::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener.get(),
                                                                                              this);
}

void FindDiff_PanZoomLayer::onExit() {
    if (listener) {
        ek::Director::getInstance()->getEventDispatcher()->removeEventListener(listener.get());
        listener = nullptr;
    }
    // With the listener gone no end event will arrive, so fingers still held must be dropped here
    // or they would count in the next gesture.
    releaseTouches();
    ek::LayerColor::onExit();
}

void FindDiff_PanZoomLayer::releaseTouches() {
    for (ek::Touch* touch : touches) touch->release();
    touches.clear();
}

void FindDiff_PanZoomLayer::onTouchesBegan(const std::vector<ek::Touch*>& list) {
    if (holding) return;
    for (ek::Touch* touch : list) {
        // A finger already listed is skipped, so each is retained once and a single release
        // balances it.
        if (std::find(touches.begin(), touches.end(), touch) != touches.end()) continue;
        touch->retain();
        touches.push_back(touch);
    }
}

void FindDiff_PanZoomLayer::onTouchesMoved(const std::vector<ek::Touch*>& list) {
    (void)list;
    if (holding || touches.empty()) return;
    if (touches.size() == 1) {
        // At or near normal size one finger does not drag the layer.
        if (getScale() <= 1.05f) return;
        const ek::Touch* touch = touches.front();
        setPosition(getPosition() + (touch->getLocation() - touch->getPreviousLocation()));
        return;
    }
    // The two earliest fingers steer the pinch; a third has no effect until one of them lifts.
    const ek::Touch* a = touches[0];
    const ek::Touch* b = touches[1];
    const ek::Vec2 previousCentre = (a->getPreviousLocation() + b->getPreviousLocation()) * 0.5f;
    const ek::Vec2 currentCentre = (a->getLocation() + b->getLocation()) * 0.5f;
    const float previousDistance = a->getPreviousLocation().distance(b->getPreviousLocation());
    // Two fingers that started on one point give no ratio to scale by.
    if (previousDistance <= 0.0f) return;
    const float currentDistance = a->getLocation().distance(b->getLocation());
    const float old = getScale();
    // Fingers moving from 100 to 150 apart turn scale 1 into 1.5, which setScale then limits.
    setScale(old * currentDistance / previousDistance);
    if (getScale() < 1.0f) setScale(1.0f);
    const float scaled = getScale();
    if (scaled != old) {
        // Scaling grows the layer from its lower-left anchor, so it is shifted back by the local
        // pinch centre times the change in scale: q.x 50 and a change from 1 to 2 move it 50 left.
        // A scale held at its limit skips this.
        const ek::Vec2 q = convertToNodeSpaceAR(currentCentre);
        setPosition(getPosition() - ek::Vec2(q.x * (scaled - old), q.y * (scaled - old)));
    }
    if (!(currentCentre == previousCentre)) setPosition(getPosition() + (currentCentre - previousCentre));
}

// Unlike the other two handlers this one ignores holding, so a finger lifted during a hold still
// leaves the list. A finger that was never listed is passed over.
void FindDiff_PanZoomLayer::onTouchesEnded(const std::vector<ek::Touch*>& list) {
    for (ek::Touch* touch : list) {
        auto it = std::find(touches.begin(), touches.end(), touch);
        if (it == touches.end()) continue;
        (*it)->release();
        touches.erase(it);
    }
}
