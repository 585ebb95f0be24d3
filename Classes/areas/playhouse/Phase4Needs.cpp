/*
 * Builds one kid's need list from a table of frames, each a recipe for one main activity in one
 * level band. The front of the shuffled first pool picks the frame, and each step then becomes a
 * fixed id or an entry read from one of the other two pools. Those pools live in the object and
 * carry over from draw to draw.
 */
#include "areas/playhouse/Phase4Needs.h"

#include <iterator>

#include "areas/playhouse/Phase4Config.h"
#include "core/Globals.h"

namespace {

const int kPoolA[] = {16, 20, 22, 31};
const int kPoolB[] = {33, 34, 35, 36, 37, 38, 39, 40, 24, 25, 26, 27, 28, 29, 30};
const int kToilet = 41;
const int kBath = 42;

// Steps of a list frame: a need id, or an entry of pool B (1 to 4) or C read from its front.
const int kB1 = -1;
const int kB2 = -2;
const int kB3 = -3;
const int kB4 = -4;
const int kC1 = -10;

// frameFor takes the first row that fits, so rows for one main id must stay in rising lastLevel
// order. A frame with five steps has no closing 0; the loop over the array ends it.
struct ListFrame {
    int lastLevel;
    int main;
    int steps[5];  // 0 ends the frame
};

const ListFrame kFrames[] = {
    {2, 16, {16}},
    {2, 20, {20}},
    {2, 22, {22, kB1}},
    {2, 31, {31}},
    {7, 16, {16, 31}},
    {7, 20, {20, 31}},
    {7, 22, {22, kB1, kB2}},
    {7, 31, {31, kC1}},
    {19, 16, {16, 31, 22, kB1}},
    {19, 20, {20, 31, 22, kB1}},
    {19, 22, {22, kB1, kB2, kB3}},
    {19, 31, {31, 22, kB1, kC1}},
    {30, 16, {16, 31, 22, kB1, kB2}},
    {30, 20, {20, 31, 22, kB1, kB2}},
    {30, 22, {22, kB1, kB2, kB3, kB4}},
    {30, 31, {31, 22, kB1, kB2, kC1}},
};

const int kLastBandLevel = 30;

const ListFrame* frameFor(int level, int main) {
    // Levels past 30 reuse the last band: level 42 is looked up as 30.
    const int band = level > kLastBandLevel ? kLastBandLevel : level;
    for (const ListFrame& frame : kFrames) {
        if (band <= frame.lastLevel && frame.main == main) return &frame;
    }
    return nullptr;
}

bool isUnlocked(int id) {
    return CurrentLevel >= Phase4Config::getUnlockLevel(id);
}

}  // namespace

std::vector<int> Phase4Needs::getRandomActivity(bool tutorial) {
    if (tutorial) return {22, 24, 37, 40};

    _poolA.appendUnlocked(kPoolA, std::size(kPoolA), CurrentLevel, &Phase4Config::getUnlockLevel);
    NeedShuffle random;
    _poolA.shuffle(random);

    _poolB.appendUnlocked(kPoolB, std::size(kPoolB), CurrentLevel, &Phase4Config::getUnlockLevel);
    _poolB.shuffle(random);

    const int bath = isUnlocked(kToilet) ? kToilet : kBath;
    _poolC.appendUnlocked(&bath, 1, CurrentLevel, &Phase4Config::getUnlockLevel);
    _poolC.shuffle(random);

    std::vector<int> list;
    const ListFrame* frame = _poolA.empty() ? nullptr : frameFor(CurrentLevel, _poolA.at(0));
    if (!frame) return list;
    for (int step : frame->steps) {
        if (step == 0) break;
        if (step > 0) {
            list.push_back(step);
        } else if (step == kC1) {
            _poolC.appendEntry(0, list);
        } else {
            // The step turns into a pool index: kB1 (-1) reads entry 0, kB4 (-4) entry 3. kC1 has
            // to be tested before this, or -10 would read entry 9.
            _poolB.appendEntry(static_cast<std::size_t>(-step - 1), list);
        }
    }
    return list;
}
