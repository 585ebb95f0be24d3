// Activities: the host opens a care activity's popup by its class name, as an area does when its
// worker starts a task: over the running play area of the activity's own area, for a customer on
// stage whose front need it serves, else for practice (the first who stands still, else the first).
// For scripts (`activity NAME`) and the soak, which reach few activities by random play.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ActivityKinds.h"

namespace ek {
class Node;
}

namespace desktop {

// Opens the popup; false with the reason (an unknown name, no play area of its area running, no
// customer on stage, an activity popup already open). It goes to a customer the kind's wishFits
// allows, or else to any customer as a practice popup (ActivityKinds.h), for a script's line and a
// soak wish alike.
bool openActivity(const std::string& name, std::string& error);

// The activity a practice popup stands for ("Injection"), or null for any other node.
const char* practisedActivity(const ek::Node* popup);

// The activities of the running play area's own area, or none.
std::vector<std::string> activitiesOfRunningArea();

// Whether the running play area's closing time has passed (false when no play area runs).
bool runningAreaIsClosing();

}  // namespace desktop
