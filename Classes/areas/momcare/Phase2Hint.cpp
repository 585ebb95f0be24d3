#include "areas/momcare/Phase2Hint.h"

#include "core/ScreenSetup.h"
#include "scene/Create.h"

namespace {

const AreaHint::Step kSteps[] = {
    {8, {441, 377}, 0.38f, 0.61f, "Tap on the chair"},
    {30, {853, 192}, 0.49f, 0.59f, "Tap on the musical chair"},
    {40, {978, 44}, 0.40f, 0.42f, "Go and take the right tool"},
    {41, {978, 44}, 0.40f, 0.42f, "Go and take the right tool"},
    {42, {978, 44}, 0.40f, 0.42f, "Go and take the right tool"},
    {1, {942, 494}, 0.78f, 1.05f, "Now cash out the patient at the cash counter"},
};

// The step 0.2 s later; swallowing again 0.03 s after a tap let through, re-armed 1.5 s after that.
const AreaHint::Timings kTimings = {0.2f, 0.03f, 1.53f};

}  // namespace

Phase2Hint::Phase2Hint() : TableHint(kSteps, kTimings) {}

Phase2Hint* Phase2Hint::create() {
    return ek::createWithInit<Phase2Hint>();
}

ek::Scene* Phase2Hint::createScene() {
    return sceneWithHouseAds(Phase2Hint::create());
}
