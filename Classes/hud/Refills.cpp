#include "hud/Refills.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <ctime>

#include "base/Log.h"
#include "hud/Balances.h"
#include "platform/Seams.h"
#include "rewards/DailyChallenge.h"
#include "storage/Settings.h"

namespace {

const int kRefillPeriodSeconds = 180;
const int kRefillCap = 50;
const int kNamedWaitSeconds = 300;
const int kMaxPeriods = 400 * 86400 / kRefillPeriodSeconds;
const char* const kToyStampPrefix = "ShopGlobalTimer";
const char* const kToyStampSuffix = "1";
const char* const kLaunchStampPrefix = "ShopGlobalTimer";

// The five field keys of a stamp: prefix + "SavedMonth" ... + suffix, and for a stamp that keeps its
// year, "SavedYear" the same way (empty for one that does not).
struct StampKeys {
    std::string month, day, hour, minute, second, year;

    StampKeys(const std::string& prefix, const std::string& suffix)
        : month(prefix + "SavedMonth" + suffix),
          day(prefix + "SavedMonthOfTheDay" + suffix),
          hour(prefix + "SavedHour" + suffix),
          minute(prefix + "SavedMin" + suffix),
          second(prefix + "SavedSec" + suffix) {}
};

StampKeys toyStamp() {
    // Without its year a stamp from a later year, read after the clock was set back across New Year,
    // would count the months back to its date in the current year as passed.
    StampKeys keys(kToyStampPrefix, kToyStampSuffix);
    keys.year = std::string(kToyStampPrefix) + "SavedYear" + kToyStampSuffix;
    return keys;
}
StampKeys namedStamp(const std::string& name) {
    return StampKeys(name + "Timer", "");
}

void writeStampNow(const StampKeys& keys) {
    const std::tm now = ek::Time::localTime();
    ek::Settings& store = ek::Settings::getInstance();
    store.setIntegerForKey(keys.month, now.tm_mon);
    store.setIntegerForKey(keys.day, now.tm_mday);
    store.setIntegerForKey(keys.hour, now.tm_hour);
    store.setIntegerForKey(keys.minute, now.tm_min);
    store.setIntegerForKey(keys.second, now.tm_sec);
    if (!keys.year.empty()) store.setIntegerForKey(keys.year, now.tm_year + 1900);
    store.flush();
}

// Days from 1970-01-01 to a proleptic Gregorian date (month 1-12).
int64_t daysFromCivil(int64_t year, int64_t month, int64_t day) {
    year -= month <= 2 ? 1 : 0;
    const int64_t era = (year >= 0 ? year : year - 399) / 400;
    const int64_t yearOfEra = year - era * 400;
    const int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

// Seconds of a broken-down wall-clock time on one linear scale, carrying out-of-range fields into the
// next one as the C library's normalising conversion does. Differences of two such values are the
// elapsed time between them at one fixed UTC offset, which is how the stamp is rebuilt (with the
// current daylight-saving state).
int64_t wallClockSeconds(int64_t year, int64_t month0, int64_t day, int64_t hour, int64_t minute,
                         int64_t second) {
    year += month0 >= 0 ? month0 / 12 : -((11 - month0) / 12);
    month0 -= 12 * (month0 >= 0 ? month0 / 12 : -((11 - month0) / 12));
    const int64_t days = daysFromCivil(year, month0 + 1, 1) + (day - 1);
    return days * 86400 + hour * 3600 + minute * 60 + second;
}

// Seconds from the stamp to now, the stamp rebuilt in its stored year, or in the current year when none
// is stored; negative when it lies after now. With `acrossNewYear` a yearless December stamp read in
// January is read as last year's.
double secondsSince(const StampKeys& keys, bool acrossNewYear) {
    const std::tm now = ek::Time::localTime();
    ek::Settings& store = ek::Settings::getInstance();
    const int month = store.getIntegerForKey(keys.month);
    const int day = store.getIntegerForKey(keys.day);
    const int hour = store.getIntegerForKey(keys.hour);
    const int minute = store.getIntegerForKey(keys.minute);
    const int second = store.getIntegerForKey(keys.second);

    const int64_t year = now.tm_year + 1900;
    const int64_t nowSeconds =
        wallClockSeconds(year, now.tm_mon, now.tm_mday, now.tm_hour, now.tm_min, now.tm_sec);
    // A store from before the year was kept reads as this year.
    if (!keys.year.empty() && store.hasKey(keys.year)) {
        const int64_t stampYear = store.getIntegerForKey(keys.year);
        return static_cast<double>(nowSeconds - wallClockSeconds(stampYear, month, day, hour, minute, second));
    }
    int64_t elapsed = nowSeconds - wallClockSeconds(year, month, day, hour, minute, second);
    // Unlike a plain current-year reading, a December stamp read in January counts across New Year.
    // Any other stamp after now means the clock was set back; it stays negative, which credits
    // nothing and restarts the stamp.
    if (acrossNewYear && elapsed < 0 && month == 11 && now.tm_mon == 0) {
        elapsed = nowSeconds - wallClockSeconds(year - 1, month, day, hour, minute, second);
    }
    return static_cast<double>(elapsed);
}

}  // namespace

float InitToysUsingTime() {
    if (getTotalToys() > kRefillCap - 1) return 0.0f;

    const double elapsed = secondsSince(toyStamp(), true);
    const double total = elapsed / kRefillPeriodSeconds;
    ek::log("total=%f", total);

    if (total > 0) {
        // A sound stamp is read as at most a year and a bit old; the bound only keeps corrupted
        // fields from overflowing the counts.
        const int periods = static_cast<int>(std::min(std::floor(total), double(kMaxPeriods)));
        // Anything beyond the cap is cut below, so crediting more than the cap changes nothing.
        addTotalToys(std::min(periods, kRefillCap));
        addSagaChallengePoints(periods);
    }
    if (getTotalToys() > kRefillCap) {
        ek::Settings& store = ek::Settings::getInstance();
        store.setIntegerForKey("TotalToys", kRefillCap);
        store.flush();
        writeStampNow(toyStamp());
    }
    // A stamp after now, from a clock set back, credited nothing above; unlike a yearless reading it
    // is never taken for one of an earlier year, and the period starts afresh from now.
    if (elapsed >= kRefillPeriodSeconds || elapsed < 0) {
        writeStampNow(toyStamp());
        return static_cast<float>(kRefillPeriodSeconds);
    }
    return static_cast<float>(elapsed);
}

void stampToyRefill() {
    writeStampNow(toyStamp());
}

void setSystemTime(const std::string& name) {
    writeStampNow(namedStamp(name));
}

float getSystemTime(const std::string& name) {
    const double elapsed = secondsSince(namedStamp(name), false);
    if (elapsed >= kNamedWaitSeconds) {
        ek::Settings& store = ek::Settings::getInstance();
        store.setBoolForKey("TimeOver_" + name, true);
        store.flush();
    }
    // An over wait answers its full length; a stamp after now answers more, which the store reads
    // as "restart the wait".
    const double left = kNamedWaitSeconds - elapsed;
    return static_cast<float>(left < 0 ? kNamedWaitSeconds : left);
}

void setTime() {
    writeStampNow(StampKeys(kLaunchStampPrefix, ""));
}
