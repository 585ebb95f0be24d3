/*
 * Adds to the stored counters of the day's challenges; the public functions choose the key and the
 * amount, and raise does the write.
 */
#include "rewards/DailyChallenge.h"

#include "base/Log.h"
#include "core/Globals.h"
#include "core/NewDay.h"
#include "platform/Seams.h"
#include "storage/NumberText.h"
#include "storage/Settings.h"

namespace {

int today() {
    return ek::Time::localTime().tm_mday;
}

void raise(const std::string& key, int by) {
    // A count past midnight must not land on last month's count of the same day number.
    CheckNewDay();
    ek::Settings& store = ek::Settings::getInstance();
    // The sum is clamped, so a counter at its limit cannot wrap round to a negative count.
    store.setIntegerForKey(key, ek::numtext::addClamped(store.getIntegerForKey(key), by));
    store.flush();
}

}  // namespace

void DailyservedPatient() {
    // Day 7 in area 2 counts under "Treatment Challenge72"; DailyChallengePopup builds the same
    // key.
    raise(ek::formatString("Treatment Challenge%d%d", today(), CurrentPhase), 1);
}

void Daily50Medicine() {
    raise(ek::formatString("Classic Challenge%d", today()), 1);
}

void DailySagaChallenge() {
    addSagaChallengePoints(1);
}

void addSagaChallengePoints(int count) {
    if (count <= 0) return;
    raise(ek::formatString("Saga Challenge%d", today()), count);
}
