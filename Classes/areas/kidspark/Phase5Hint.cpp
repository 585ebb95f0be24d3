#include "areas/kidspark/Phase5Hint.h"

#include "scene/Create.h"

namespace {

const AreaHint::Step kSteps[] = {
    {14, {361, 572}, 0.91f, 1.01f, "Tap on the icecream shop."},
    {18, {619, 644}, 0.24f, 0.25f, "Take the ball."},
    {44, {56, 193}, 0.41f, 0.58f, "Tap On The character."},
    {29, {670, 524}, 0.24f, 0.25f, "Tap on the socks."},
    {40, {777, 62}, 0.31f, 0.52f, "Tap On The character."},
    {1, {897, 363}, 1.04f, 1.11f, "Now cash out the kid at the cash counter."},
};

// The step at once; swallowing again 0.1 s after a tap let through, re-armed 1.5 s after it.
const AreaHint::Timings kTimings = {0.0f, 0.1f, 1.5f};

}  // namespace

Phase5Hint::Phase5Hint() : TableHint(kSteps, kTimings) {}

Phase5Hint* Phase5Hint::create() {
    return ek::createWithInit<Phase5Hint>();
}
