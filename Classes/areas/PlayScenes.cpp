/*
 * Picks a scene factory by area number from a five-entry table and calls it.
 */
#include "areas/PlayScenes.h"

#include "areas/delivery/Phase3.h"
#include "areas/hospital/Phase1.h"
#include "areas/kidspark/Phase5.h"
#include "areas/momcare/Phase2.h"
#include "areas/playhouse/Phase4.h"

namespace {

using SceneFactory = ek::Scene* (*)();

// Element area - 1.
const SceneFactory kPlayScenes[5] = {&Phase1::createScene, &Phase2::createScene, &Phase3::createScene,
                                     &Phase4::createScene, &Phase5::createScene};

}  // namespace

ek::Scene* createPlayScene(int area) {
    if (area < 1 || area > 5) return nullptr;
    // Area 3 reads element 2, Phase3::createScene; the range check above keeps the index within 0
    // to 4.
    return kPlayScenes[area - 1]();
}
