/*
 * Waiting is a loop of virtual tick calls: advance counts frames, while runUntil watches the
 * Director's clock.
 */
#include "players/Player.h"

#include <cmath>

#include "players/Touches.h"
#include "scene/Director.h"
#include "scene/Node.h"

namespace ektest {

void Player::tick(float dt) {
    ek::Director::getInstance()->mainLoop(dt);
}

void Player::advance(float seconds) {
    // 0.02 s is 1.2 frames and gives one tick; 0.008 s gives none.
    const long frames = std::lround(seconds * 60.0);
    for (long i = 0; i < frames; ++i) tick();
}

bool Player::runUntil(const std::function<bool()>& condition, float limit) {
    // An override of tick must still move the Director's clock, or an unmet condition loops
    // forever.
    const double end = now() + limit;
    while (now() < end) {
        if (condition()) return true;
        tick();
    }
    // The last tick may meet the condition just as time runs out.
    return condition();
}

double Player::now() const {
    return ek::Director::getInstance()->getTotalTime();
}

void Player::tapAt(const ek::Vec2& designPoint) {
    // Unqualified, this would call itself.
    ektest::tapAt(designPoint);
}

void Player::tapNode(const ek::Node* node) {
    if (!node) return;
    const ek::Size size = node->getContentSize();
    tapAt(node->convertToWorldSpace(ek::Vec2(size.width / 2, size.height / 2)));
}

}  // namespace ektest
