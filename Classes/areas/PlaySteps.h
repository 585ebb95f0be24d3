// The small steps every area's play loop is written with: a value among a few, a customer's front
// need, a node on screen, and a step run a few seconds later. The timed forms are actions on the
// node, so they stop with it (paused with it, dropped when it leaves).
#pragma once

#include <functional>
#include <initializer_list>

namespace ek {
class FiniteTimeAction;
class Node;
}  // namespace ek

class Character;

namespace play {

// The z at which every area opens an activity popup over its scene.
constexpr int kActivityPopupZ = 10000;

bool oneOf(int value, std::initializer_list<int> values);
// Her first need, -1 for none (or no customer).
int frontNeed(const Character* customer);
// A node that exists and is visible.
bool shown(const ek::Node* node);
// A delay of `seconds`, then `step`.
ek::FiniteTimeAction* after(float seconds, std::function<void()> step);
// The same, run on `node`.
void after(ek::Node* node, float seconds, std::function<void()> step);

}  // namespace play
