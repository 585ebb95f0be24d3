#include "areas/hospital/Phase1Hint.h"

#include "scene/Create.h"

namespace {

const AreaHint::Step kSteps[] = {
    {7, {817, 221}, 0.49f, 0.97f, "Tap on the patient."},
    {1, {357, 574}, 0.76f, 1.41f, "Tap on the chair."},
    {27, {393, 335}, 0.29f, 0.5f, "Go and take the right tool."},
    {31, {816, 622}, 0.32f, 0.45f, "Go and take the right tool."},
    {35, {847, 481}, 0.89f, 1.01f, "Now cash out the patient at the cash counter."},
};

// The step at once; swallowing again 0.1 s after a tap let through, re-armed 1.5 s after it.
const AreaHint::Timings kTimings = {0.0f, 0.1f, 1.5f};

}  // namespace

Phase1Hint::Phase1Hint() : TableHint(kSteps, kTimings) {}

Phase1Hint* Phase1Hint::create() {
    return ek::createWithInit<Phase1Hint>();
}
