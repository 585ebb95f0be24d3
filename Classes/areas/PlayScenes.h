// The play scene of each area: the one place that maps an area number (CurrentPhase) to the scene
// that plays its levels.
//
// An area whose scene is not built yet opens a stand-in: an empty play layer that only writes
// "Area <n> has no play scene yet" to the log, so a level start always ends in a scene of its own.
// Numbers outside 1 to 5 have no scene (null).
#pragma once

#include "scene/Layer.h"

// A new scene for `area`, or null for a number outside 1 to 5.
ek::Scene* createPlayScene(int area);

// The stand-in play layer; it remembers the area and level it was opened for.
class MissingPlayScene : public ek::Layer {
public:
    static ek::Scene* createScene(int area);
    static MissingPlayScene* create(int area);
    bool init(int area);

    int getArea() const { return _area; }
    int getLevel() const { return _level; }

private:
    int _area = 0;
    int _level = 0;
};
