/*
 * Builds the need lists by putting fixed ids first and last and pool picks between them. The pools
 * are members that grow and are reshuffled on each ordinary draw, so what a mom gets depends on
 * the level and on the draws before hers.
 */
#include "areas/delivery/Phase3Needs.h"

#include "areas/delivery/Phase3Config.h"
#include "core/Globals.h"
#include "platform/Seams.h"

namespace {

const int kChangingRoom = 35;
const int kMomBed = 12;
const int kDelivery = 42;
const int kOwnNewbornBase = 43;
const int kBath = 19;
const int kNappyBed = 23;
const int kTowel = 18;
const int kBabyBed = 15;

const int kPoolA[] = {32, 43, 36, 34, 30};
const int kPoolB[] = {38, 39, 40, 34, 36};
const int kPoolC[] = {26, 25, 27, 28};
const int kPoolD[] = {21, 37};

const int kTutorialTreatment = 30;
const int kTutorialFood = 38;

template <std::size_t N>
void grow(NeedPool& pool, const int (&ids)[N]) {
    // The unlock test runs against CurrentLevel at the moment of the draw, so the level must be
    // set before a list is asked for.
    pool.appendUnlocked(ids, N, CurrentLevel, &Phase3Config::getUnlockLevel);
}

}  // namespace

std::vector<int> Phase3Needs::getRandomActivity(int babyTag, bool tutorial) {
    std::vector<int> list = {kChangingRoom, kMomBed};
    if (tutorial) {
        // With a baby tag of 2 the last entry is 45, the need that visitMomBed ends when the
        // newborn is brought back.
        list.insert(list.end(), {kTutorialTreatment, kDelivery, kTutorialFood, kOwnNewbornBase + babyTag});
        return list;
    }

    grow(_poolA, kPoolA);
    NeedShuffle random;
    _poolA.shuffle(random);
    _poolA.appendEntry(0, list);

    list.push_back(kDelivery);

    grow(_poolB, kPoolB);
    _poolB.shuffle(random);
    _poolB.appendEntry(0, list);

    list.push_back(kOwnNewbornBase + babyTag);
    return list;
}

std::vector<int> Phase3Needs::getRandomActivityOfBaby(bool tutorial) {
    std::vector<int> list = {kBath, kNappyBed, kTowel};
    if (tutorial) {
        list.push_back(kBabyBed);
        return list;
    }

    grow(_poolC, kPoolC);
    grow(_poolD, kPoolD);
    NeedShuffle random;
    _poolC.shuffle(random);
    _poolD.shuffle(random);

    const int level = CurrentLevel;
    if (level >= 3 && level <= 7) {
        _poolC.appendEntry(0, list);
    } else if (level >= 8 && _poolC.size() >= 2) {
        // At level 10, with C shuffled to 25, 28 first, D to 21 first and an odd draw, the list is
        // 19, 23, 18, 25, 28, 21, 15.
        _poolC.appendEntry(0, list);
        _poolC.appendEntry(1, list);
        const bool extraPick = level >= 20 || (ek::Random::arc4random() & 1u) != 0;
        if (extraPick) _poolD.appendEntry(0, list);
    }

    list.push_back(kBabyBed);
    return list;
}
