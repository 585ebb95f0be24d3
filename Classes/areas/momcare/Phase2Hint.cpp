#include "areas/momcare/Phase2Hint.h"

#include "areas/momcare/Phase2.h"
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

}  // namespace

Phase2Hint* Phase2Hint::create() {
    return ek::createWithInit<Phase2Hint>();
}

const AreaHint::Step* Phase2Hint::findStep(int step) const {
    for (const Step& entry : kSteps) {
        if (entry.step == step) return &entry;
    }
    return nullptr;
}

void Phase2Hint::tutorialEnded() {
    if (auto* scene = dynamic_cast<Phase2*>(getParent())) {
        scene->setTutorialActive(false);
        scene->HintCompleted();
    }
}
