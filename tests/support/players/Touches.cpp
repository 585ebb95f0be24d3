/*
 * Callers pass design points, which are converted once, just before the Director's event
 * dispatcher gets them.
 */
#include "players/Touches.h"

#include "events/EventDispatcher.h"
#include "scene/Director.h"
#include "scene/Node.h"

namespace ektest {

namespace {

ek::Vec2 toScreen(const ek::Vec2& design) {
    return ek::Director::getInstance()->convertToUI(design);
}

}  // namespace

// A drag needs the same id in its begin, move and end calls.
void touchBegin(const ek::Vec2& p, int id) {
    ek::Director::getInstance()->getEventDispatcher()->handleTouchesBegin(id, toScreen(p));
}

void touchMove(const ek::Vec2& p, int id) {
    ek::Director::getInstance()->getEventDispatcher()->handleTouchesMove(id, toScreen(p));
}

void touchEnd(const ek::Vec2& p, int id) {
    ek::Director::getInstance()->getEventDispatcher()->handleTouchesEnd(id, toScreen(p));
}

void tapAt(const ek::Vec2& p) {
    // Both halves use id 0 and the same point, with no tick between them, so a tap takes no frame.
    touchBegin(p);
    touchEnd(p);
}

void tapNode(const ek::Node& node) {
    const ek::Size size = node.getContentSize();
    // A 100 by 40 node is tapped at its local point (50, 20), converted to world space.
    tapAt(node.convertToWorldSpace(ek::Vec2(size.width / 2, size.height / 2)));
}

ek::Scene* runningScene() {
    return ek::Director::getInstance()->getRunningScene();
}

}  // namespace ektest
