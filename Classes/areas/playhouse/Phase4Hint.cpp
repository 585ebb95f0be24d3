#include "areas/playhouse/Phase4Hint.h"

#include "scene/Create.h"

namespace {

const AreaHint::Step kSteps[] = {
    {1, {619, 263}, 0.41f, 0.54f, "Now cash out the kid at the cash counter"},
    {22, {322, 67}, 0.98f, 0.81f, "Tap on the carpet"},
    {24, {360, 247}, 0.26f, 0.56f, "Go and take the right toy", 403.72f},
    {37, {988, 73}, 0.31f, 0.34f, "Take the right fruit"},
    {40, {972, 251}, 0.37f, 0.36f, "Tap on the milk shake maker"},
    {43, {598, 336}, 0.33f, 0.59f, "Tap on the baby"},
};

// The step 0.2 s later; swallowing again 0.03 s after a tap let through, re-armed 1.5 s after that.
const AreaHint::Timings kTimings = {0.2f, 0.03f, 1.53f};

}  // namespace

Phase4Hint::Phase4Hint() : TableHint(kSteps, kTimings) {}

Phase4Hint* Phase4Hint::create() {
    return ek::createWithInit<Phase4Hint>();
}
