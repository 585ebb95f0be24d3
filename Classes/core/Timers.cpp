/*
 * Measures play time from clocks held in globals and waiting time from stamps held in settings,
 * and uses the second kind to plan return reminders. CreateNewDailyChallange counts a new day,
 * cancels the reminder that the player's return has made pointless, schedules the next one and
 * finally records the day. The first-start stamp must exist before the elapsed time means
 * anything; getSavedTimeCommon creates it if it is absent.
 */
#include "core/Timers.h"

#include <chrono>
#include <cstdint>

#include "base/Log.h"
#include "core/Globals.h"
#include "core/Keys.h"
#include "core/demoClass.h"
#include "platform/Seams.h"
#include "storage/Settings.h"

namespace {

constexpr int kFirstStartTimer = 62;
constexpr const char* kTitle = "Time to Play!";
constexpr const char* kText = "A new adventure is waiting just for you!";
constexpr const char* kStampKey = "SaveTimerSavedTimeStamp%d";
constexpr const char* kShownKey = "isTimerShow_%d";
constexpr const char* kResetDay = "ResetDailyChallenge";
constexpr const char* kDayCounter = "UserDayCounter";
constexpr const char* kNotificationSet = "IsNotificationSet";
constexpr const char* kNotificationCounter = "NotificationCounter";

ek::Settings& settings() {
    return ek::Settings::getInstance();
}

GameTimePoint now() {
    return std::chrono::system_clock::from_time_t(ek::Time::now());
}

double secondsSince(GameTimePoint start) {
    return std::chrono::duration<double>(now() - start).count();
}

// The low 32 bits of the seconds since 1970, as the stamps keep them.
int stampNow() {
    return static_cast<int>(static_cast<uint32_t>(static_cast<uint64_t>(ek::Time::now())));
}

// The first day's reminders: 2, 4 and 8 days ahead. A return in the day before one of them
// cancels it (ids 1 to 3 in scheduling order).
struct ReminderWindow {
    int from;  // first elapsed second that cancels
    int to;    // first elapsed second that no longer does
    int id;
};
// Each window is the 24 hours before a reminder falls due: the one due at 172800 s is cancelled
// from 86401 up to 172799. A return after 100000 s therefore gives id 1, and one after 200000 s
// matches no window.
constexpr ReminderWindow kWindows[] = {{604801, 691200, 3}, {259201, 345600, 2}, {86401, 172800, 1}};
constexpr int kFirstDayReminders[] = {172800, 345600, 691200};

// The delay in seconds of the reminder scheduled on day count `day`; -1 for none.
int reminderDelayForDay(int day) {
    // In days the delays are 1 for counts 0 and 1, 2 for counts 2 and 3, then 7, 14, 32 and 30 for
    // counts 4 to 7, and 15 from count 8 on.
    if (day < 0) return -1;
    if (day <= 1) return 86400;
    if (day <= 3) return 172800;
    switch (day) {
        case 4:
            return 604800;
        case 5:
            return 1209600;
        case 6:
            return 2764800;
        case 7:
            return 2592000;
        default:
            return 1296000;
    }
}

// The first day's reminder that a return `elapsed` seconds after the first start cancels, or 0.
int reminderIdForReturn(int elapsed) {
    for (const ReminderWindow& window : kWindows) {
        if (elapsed >= window.from && elapsed < window.to) return window.id;
    }
    return 0;
}

}  // namespace

void setGamePlayStarTime() {
    GamePlayStartTime = now();
}

double getGamePlaytime() {
    return secondsSince(GamePlayStartTime);
}

void setLevelPlayStartTime() {
    // Both level clocks restart together; the flag tells callers that the level clock holds a real
    // start.
    LevelPlayStartTime = now();
    GreateJobTime = now();
    isLevelStartTimeSet = true;
}

bool isLevelPlayStartTimeSet() {
    return isLevelStartTimeSet;
}

double getLevelPlaytime() {
    return secondsSince(LevelPlayStartTime);
}

void SaveTimeCommon(int id) {
    storeInt(ek::formatString(kStampKey, id), stampNow());
    setTimerStatus(id, true);
}

double getSavedTimeCommon(int id) {
    const int current = stampNow();
    const std::string key = ek::formatString(kStampKey, id);
    // A stored value below 1 counts as no stamp. The current time is then saved and read back, so
    // the result is 0; unlike SaveTimeCommon, this does not mark the timer as shown.
    if (settings().getIntegerForKey(key) < 1) storeInt(key, current);
    const int stamp = settings().getIntegerForKey(key);
    // A device clock set back behind the stamp gives 0 instead of a negative time.
    if (current < stamp) return 0.0;
    return static_cast<double>(current) - static_cast<double>(stamp);
}

void setTimerStatus(int id, bool on) {
    if (on) storeBool(ek::formatString(kShownKey, id), true);
}

bool getTimerStatus(int id) {
    return settings().getBoolForKey(ek::formatString(kShownKey, id));
}

void CreateNewDailyChallange() {
    const int today = todayDayOfMonth();
    if (today == settings().getIntegerForKey(kResetDay)) return;

    storeInt(kDayCounter, settings().getIntegerForKey(kDayCounter) + 1);
    // Runs once per installation's settings: the flag stops later days from resetting the counter.
    if (!settings().getBoolForKey(kNotificationSet)) {
        settings().setIntegerForKey(kNotificationCounter, 0);
        settings().setBoolForKey(kNotificationSet, true);
        settings().flush();
    }

    const int day = settings().getIntegerForKey(kDayCounter);
    if (day == 1) {
        // The three long reminders are in addition to the one-day reminder scheduled below, so the
        // first day makes four requests.
        for (int delay : kFirstDayReminders) demoClass::SetNotification(delay, kTitle, kText);
    } else {
        const int elapsed = static_cast<int>(getSavedTimeCommon(kFirstStartTimer));
        const int id = reminderIdForReturn(elapsed);
        // Outside the windows the id falls back to the number stored under NotificationCounter.
        demoClass::CancelNotification(id != 0 ? id : settings().getIntegerForKey(kNotificationCounter));
    }
    const int delay = reminderDelayForDay(day);
    if (delay >= 0) demoClass::SetNotification(delay, kTitle, kText);

    // Stored last; from here on the test at the top ends further calls on the same day.
    storeInt(kResetDay, today);
}
