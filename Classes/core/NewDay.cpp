#include "core/NewDay.h"

#include <string>
#include <vector>

#include "base/Log.h"
#include "core/Keys.h"
#include "core/NeedShuffle.h"
#include "platform/Seams.h"
#include "storage/Settings.h"

namespace {

constexpr int kDailyItems = 30;
constexpr int kChallengeKinds = 6;
constexpr int kChallengesPerDay = 3;
constexpr int kPlayAreas = 5;

// A day marker and the whole date beside it. The date decides, since the day number alone takes the
// same day of a later month for today; a store from before the date key has only the day number,
// which decides once and the date is written beside it.
bool isNewDay(ek::Settings& settings, const char* marker, const char* dateKey, int today, int date) {
    const int stored = settings.getIntegerForKey(dateKey);
    if (stored != 0) return stored != date;
    if (settings.getIntegerForKey(marker) != today) return true;
    storeInt(dateKey, date);
    return false;
}

void clearDailyItems(ek::Settings& settings, int today, int date) {
    if (!isNewDay(settings, keys::CurrentDay, keys::CurrentDayDate, today, date)) return;
    storeInt(keys::CurrentDay, today);
    storeInt(keys::CurrentDayDate, date);
    for (int n = 1; n <= kDailyItems; ++n) storeBool(ek::formatString(keys::Item, n), false);
}

// The day counters are keyed by the day of the month only: at a new date today's restart at 0, or
// last month's counts of the same day number would carry into today.
void restartDayCounters(int today) {
    storeInt(ek::formatString("Classic Challenge%d", today), 0);
    storeInt(ek::formatString("Saga Challenge%d", today), 0);
    for (int area = 1; area <= kPlayAreas; ++area)
        storeInt(ek::formatString("Treatment Challenge%d%d", today, area), 0);
}

// Draws three of the six challenge kinds. A kind's done-flag is kept per area and per kind, so a
// kind drawn again is cleared in every area, not only in the one that happens to be current.
void drawDailyChallenges(ek::Settings& settings, int today, int date) {
    if (!isNewDay(settings, keys::ChangeDailyChallenge, keys::ChangeDailyChallengeDate, today, date)) return;
    storeInt(keys::ChangeDailyChallenge, today);
    storeInt(keys::ChangeDailyChallengeDate, date);
    restartDayCounters(today);

    std::vector<int> kinds;
    for (int kind = 0; kind < kChallengeKinds; ++kind) kinds.push_back(kind);
    NeedShuffle generator;
    for (std::size_t i = 0; i + 1 < kinds.size(); ++i) {
        const std::size_t j = generator.below(static_cast<uint32_t>(kinds.size() - i));
        if (j != 0) std::swap(kinds[i], kinds[i + j]);
    }

    for (int k = 0; k < kChallengesPerDay; ++k) {
        const int kind = kinds[static_cast<std::size_t>(k)];
        for (int area = 1; area <= kPlayAreas; ++area) {
            storeBool(ek::formatString(keys::IsDailyChallengeDone, area, kind), false);
        }
        const std::string key = ek::formatString(keys::DailyChallenge, k);
        storeInt(key, kind);
        ek::log("DailyChallengeSet = %d ==ID%d", settings.getIntegerForKey(key), kind);
    }
}

}  // namespace

void checkNewDayOn(int today, int date) {
    ek::Settings& settings = ek::Settings::getInstance();
    clearDailyItems(settings, today, date);
    drawDailyChallenges(settings, today, date);
}

void CheckNewDay() {
    const int today = todayDayOfMonth();
    const int date = todayDate();
    // Markers and resets are stored together: a kill between them would keep yesterday's flags.
    ek::Settings::FlushGroup newDay(ek::Settings::getInstance());
    checkNewDayOn(today, date);
}
