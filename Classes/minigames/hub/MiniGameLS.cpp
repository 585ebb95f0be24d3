#include "minigames/hub/MiniGameLS.h"

#include "scene/Create.h"

ek::Scene* MiniGameLS::createScene() {
    ek::Scene* scene = ek::Scene::create();
    if (MiniGameLS* layer = create()) scene->addChild(layer);
    return scene;
}

MiniGameLS* MiniGameLS::create() {
    return ek::createWithInit<MiniGameLS>();
}
