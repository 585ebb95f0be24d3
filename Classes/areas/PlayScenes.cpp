#include "areas/PlayScenes.h"

#include "areas/hospital/Phase1.h"
#include "areas/momcare/Phase2.h"
#include "base/Log.h"
#include "core/Globals.h"
#include "scene/Create.h"

namespace {

using SceneFactory = ek::Scene* (*)();

// Element area - 1. A null entry opens the stand-in.
const SceneFactory kPlayScenes[5] = {&Phase1::createScene, &Phase2::createScene, nullptr, nullptr, nullptr};

}  // namespace

ek::Scene* createPlayScene(int area) {
    if (area < 1 || area > 5) return nullptr;
    if (SceneFactory factory = kPlayScenes[area - 1]) return factory();
    return MissingPlayScene::createScene(area);
}

ek::Scene* MissingPlayScene::createScene(int area) {
    ek::Scene* scene = ek::Scene::create();
    MissingPlayScene* layer = MissingPlayScene::create(area);
    if (!scene || !layer) return nullptr;
    scene->addChild(layer);
    return scene;
}

MissingPlayScene* MissingPlayScene::create(int area) {
    return ek::createWithInit<MissingPlayScene>(area);
}

bool MissingPlayScene::init(int area) {
    if (!ek::Layer::init()) return false;
    _area = area;
    _level = CurrentLevel;
    setName("MissingPlayScene");
    ek::log("Area %d has no play scene yet", area);
    return true;
}
