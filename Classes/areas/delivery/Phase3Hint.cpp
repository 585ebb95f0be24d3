/*
 * Hands the ward's fixed tutorial steps and timings to the TableHint base through the constructor;
 * apart from the two constant tables it holds no state of its own.
 */
#include "areas/delivery/Phase3Hint.h"

#include "scene/Create.h"

namespace {

// Rows run by ascending point or item id, not in the order a mom meets them: 35 stands near the
// end although the changing room is her first need.
const AreaHint::Step kSteps[] = {
    {1, {636, 198}, 0.55f, 0.67f, "Now cash out the patient at the cash counter"},
    {8, {796, 169}, 0.5f, 0.9f, "Tap on the chair"},
    {12, {157, 572}, 0.92f, 0.51f, "Tap on the bed."},
    {15, {42, 495}, 0.76f, 0.84f, "Tap on the baby bed."},
    {18, {42, 345}, 0.45f, 0.5f, "Go and take the right tool"},
    {19, {78, 220}, 0.8f, 0.54f, "Now tap on the washing area"},
    {23, {268, 171}, 0.44f, 0.91f, "Take the baby to the nappy bed"},
    {30, {783, 667}, 0.36f, 0.36f, "Go and take the right tool"},
    {35, {962, 571}, 0.63f, 1.12f, "Take her to the changing room"},
    {38, {849, 331}, 0.4f, 0.4f, "Go and take the right tool"},
    {41, {961, 493}, 0.46f, 1.07f, " Tap on the patient"},
};

// The step 0.2 s later; swallowing again 0.03 s after a tap let through, re-armed 1.5 s after that.
const AreaHint::Timings kTimings = {0.2f, 0.03f, 1.53f};

}  // namespace

Phase3Hint::Phase3Hint() : TableHint(kSteps, kTimings) {}

Phase3Hint* Phase3Hint::create() {
    return ek::createWithInit<Phase3Hint>();
}
