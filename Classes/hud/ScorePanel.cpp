#include "hud/ScorePanel.h"

#include "scene/Create.h"

ScorePanel* ScorePanel::create() {
    return ek::createWithInit<ScorePanel>();
}

bool ScorePanel::init() {
    if (!ek::Layer::init()) return false;
    setName("ScorePanel");
    return true;
}
