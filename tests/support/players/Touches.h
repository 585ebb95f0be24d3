// Touches for scripted players: input at design points, through the event dispatcher as the platform
// hands it over, so that a tap reaches exactly the listeners a person's would. Shared by the tests and
// the host's soak (no test framework here).
#pragma once

#include "base/Types.h"

namespace ek {
class Node;
class Scene;
}  // namespace ek

namespace ektest {

void touchBegin(const ek::Vec2& designPoint, int id = 0);
void touchMove(const ek::Vec2& designPoint, int id = 0);
void touchEnd(const ek::Vec2& designPoint, int id = 0);
void tapAt(const ek::Vec2& designPoint);
// A tap at the centre of a node's box in world space.
void tapNode(const ek::Node& node);
ek::Scene* runningScene();

}  // namespace ektest
