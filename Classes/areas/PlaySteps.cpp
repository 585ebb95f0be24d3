/*
 * Stateless helpers: three plain tests, and a timed step built as a delay followed by a callback,
 * which the node form runs at once.
 */
#include "areas/PlaySteps.h"

#include <utility>

#include "actions/Actions.h"
#include "characters/Character.h"

namespace play {

bool oneOf(int value, std::initializer_list<int> values) {
    for (int v : values) {
        if (v == value) return true;
    }
    return false;
}

int frontNeed(const Character* customer) {
    // The emptiness test has to come first, because front() on an empty list is undefined.
    return customer && !customer->needs.empty() ? customer->needs.front() : -1;
}

bool shown(const ek::Node* node) {
    return node && node->isVisible();
}

ek::FiniteTimeAction* after(float seconds, std::function<void()> step) {
    return ek::Sequence::create(ek::DelayTime::create(seconds), ek::CallFunc::create(std::move(step)));
}

void after(ek::Node* node, float seconds, std::function<void()> step) {
    node->runAction(after(seconds, std::move(step)));
}

}  // namespace play
