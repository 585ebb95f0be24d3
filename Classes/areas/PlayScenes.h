// The play scene of each area: the one place that maps an area number (CurrentPhase) to the scene
// that plays its levels. Numbers outside 1 to 5 have no scene (null).
#pragma once

namespace ek {
class Scene;
}

// A new scene for `area`, or null for a number outside 1 to 5.
ek::Scene* createPlayScene(int area);
