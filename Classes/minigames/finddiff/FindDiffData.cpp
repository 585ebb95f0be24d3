/*
 * Keeps the game's purse, hints, reached levels and chapter locks in the settings store, and
 * answers questions about a level from fixed tables. Setters flush on their own, so a value is
 * durable once the call returns. The hint refill has no timer: getHintTime works out the time left
 * from the stored start, and a hint is granted only when somebody asks. Some table lookups also
 * read the Selected globals, which callers set beforehand.
 */
#include "minigames/finddiff/FindDiffData.h"

#include <cstdio>
#include <ctime>

#include "platform/Seams.h"
#include "storage/Settings.h"

int SelectedChapter = 1;
int SelectedLevel = 1;
int SelectedLevelMode = kModeNormal;
int WatchAdsSecond = 0;
int VideoAdsSecondTimerMode = 0;

void resetFindDiffGlobals() {
    SelectedChapter = 1;
    SelectedLevel = 1;
    SelectedLevelMode = kModeNormal;
    WatchAdsSecond = 0;
    VideoAdsSecondTimerMode = 0;
}

namespace {

constexpr int kHintPeriod = 300;

ek::Settings& store() {
    return ek::Settings::getInstance();
}

std::string chapterKey(const char* format, int chapter) {
    char key[64];
    std::snprintf(key, sizeof key, format, chapter);
    return key;
}

}  // namespace

void GlobalConfigFD() {
    ek::Settings& settings = store();
    if (settings.getBoolForKey("IsFindDiffFirstTime")) return;
    // The seeds go in before the flag, and one flush makes them durable together: a run killed
    // half-way seeds again instead of leaving an empty purse for good.
    ek::Settings::FlushGroup group(settings);
    settings.setIntegerForKey("StarRewardCounter", 1);
    // This setter and the next flush on their own, so the group has to be open before them to keep
    // the seed in one piece.
    setReachLevelFD(1, 1);
    setChapterLockFD(1, false);
    settings.setIntegerForKey("UDGameCoin", 1000);
    settings.setIntegerForKey("UDGameHint", 5);
    settings.setBoolForKey("IsFindDiffFirstTime", true);
    settings.flush();
}

int getCoinFD() {
    ek::Settings& settings = store();
    int coins = settings.getIntegerForKey("UDGameCoin");
    if (coins < 0) {
        settings.setIntegerForKey("UDGameCoin", 0);
        settings.flush();
        return 0;
    }
    return coins;
}

int getHintFD() {
    return store().getIntegerForKey("UDGameHint");
}

void addHintFD(int n) {
    ek::Settings& settings = store();
    settings.setIntegerForKey("UDGameHint", settings.getIntegerForKey("UDGameHint") + n);
    settings.flush();
}

void setReachLevelFD(int chapter, int level) {
    ek::Settings& settings = store();
    const std::string key = chapterKey("ReachLevel_%d", chapter);
    // Winning an old level again ends here: with 10 stored, a win on level 3 asks for 4 and
    // nothing is written.
    if (settings.getIntegerForKey(key) >= level) return;
    settings.setIntegerForKey(key, level);
    settings.flush();
}

int getReachLevelFD(int chapter) {
    return store().getIntegerForKey(chapterKey("ReachLevel_%d", chapter));
}

void setChapterLockFD(int chapter, bool locked) {
    ek::Settings& settings = store();
    const std::string key = chapterKey("IsLockChapter_%d", chapter);
    if (!getChapterLockFD(chapter)) {
        settings.setBoolForKey("isChapterUnlockEffect", true);
        settings.setIntegerForKey(key, 0);
    } else {
        settings.setIntegerForKey(key, locked ? 1 : 0);
    }
    settings.flush();
}

bool getChapterLockFD(int chapter) {
    // Chapters above 3 count as locked whatever the store holds; for the others any non-zero value
    // means locked.
    if (chapter > 3) return true;
    return store().getIntegerForKey(chapterKey("IsLockChapter_%d", chapter)) != 0;
}

void addStarRewardSecond(int seconds) {
    ek::Settings& settings = store();
    settings.setIntegerForKey("StarRewardSecond", settings.getIntegerForKey("StarRewardSecond") + seconds);
    settings.flush();
}

// One reading of the clock supplies all the fields, so they belong to the same second. The month
// is kept as std::tm counts it, 0 to 11, but the year in full, and getHintTime takes the 1900 off
// again.
void SetHintTime() {
    ek::Settings& settings = store();
    const std::tm now = ek::Time::localTime();
    settings.setIntegerForKey("Hint_TimerSavedMonth", now.tm_mon);
    settings.setIntegerForKey("Hint_TimerSavedMonthOfTheDay", now.tm_mday);
    settings.setIntegerForKey("Hint_TimerSavedHour", now.tm_hour);
    settings.setIntegerForKey("Hint_TimerSavedMin", now.tm_min);
    settings.setIntegerForKey("Hint_TimerSavedSec", now.tm_sec);
    settings.setIntegerForKey("Hint_TimerSavedYear", now.tm_year + 1900);
    settings.flush();
}

int getHintTime() {
    ek::Settings& settings = store();
    const std::time_t now = ek::Time::now();
    std::tm start = ek::Time::localTime();
    start.tm_mon = settings.getIntegerForKey("Hint_TimerSavedMonth");
    start.tm_mday = settings.getIntegerForKey("Hint_TimerSavedMonthOfTheDay");
    start.tm_hour = settings.getIntegerForKey("Hint_TimerSavedHour");
    start.tm_min = settings.getIntegerForKey("Hint_TimerSavedMin");
    start.tm_sec = settings.getIntegerForKey("Hint_TimerSavedSec");
    // Without its year a start from a later year, read after the clock was set back across New Year,
    // would count the months back to its date this year as passed. A store from before the year was
    // kept places the start in this year, and a December start read in January in the last.
    if (settings.hasKey("Hint_TimerSavedYear")) {
        start.tm_year = settings.getIntegerForKey("Hint_TimerSavedYear") - 1900;
    } else if (start.tm_mon == 11 && ek::Time::localTime().tm_mon == 0) {
        --start.tm_year;
    }
    const std::time_t moment = std::mktime(&start);
    if (std::difftime(moment, now) > 0) {
        // A start ahead of now (clock set back) would stall the refill until then: start afresh now.
        SetHintTime();
        return kHintPeriod;
    }
    // Started 200 s ago, 100 s are left. At exactly 300 s the result is 0 and nothing is granted
    // yet; a second later one hint is added and a new period starts, so an absence of an hour also
    // brings just one.
    const double left = kHintPeriod - std::difftime(now, moment);
    if (left < 0) {
        addHintFD(1);
        SetHintTime();
        return kHintPeriod;
    }
    if (left > kHintPeriod) return kHintPeriod;
    return static_cast<int>(left);
}

// Turns the 300 s into 100 steps that run down, so 100 s left gives 33. Asking has the side
// effects of getHintTime: it can grant a hint and restart the period.
int getHintProgress() {
    return getHintTime() / 3;
}

// Numbers the levels through all chapters at 25 each: chapter 2, level 3 is 3 + 50 - 25 = 28.
int getLevelNumber(int chapter, int level) {
    return level + 25 * chapter - 25;
}

// The table is the same for each chapter and starts at level 1, so level 13 reads entry 12,
// kModeTime. With another mode argument or a level outside 1 to 25 the mode already selected is
// given back.
int getModeInLevel(int mode, int chapter, int level) {
    (void)chapter;
    static const int kModes[25] = {kModeNormal,    kModeNormal,  kModeNormal,  kModeNormal, kModeNormal,
                                   kModeFlipped,   kModeBonus,   kModeNormal,  kModeRobo,   kModeFlipped,
                                   kModeNormal,    kModeGray,    kModeTime,    kModeRobo,   kModeFlipped,
                                   kModeDifficult, kModeFlipped, kModeGray,    kModeRobo,   kModeDifficult,
                                   kModeGray,      kModeTime,    kModeFlipped, kModeGray,   kModeDifficult};
    if (mode != kStandardChapters || level < 1 || level > 25) return SelectedLevelMode;
    return kModes[level - 1];
}

// Goes by SelectedLevelMode and not by the table, so that global has to match the level before the
// call. Among normal levels, 9 gives 6 differences and 10 gives 7, while gray and flipped levels
// step up at 11.
int getNumberOfSpotFindInLevel(int chapter, int level) {
    if (chapter == 1 && level == 1) return 5;
    switch (SelectedLevelMode) {
        case kModeNormal:
            return level > 9 ? 7 : 6;
        case kModeTime:
            return level >= 11 ? 7 : 5;
        case kModeRobo:
            return level >= 10 ? 7 : 5;
        case kModeGray:
        case kModeFlipped:
            return level > 10 ? 7 : 6;
        case kModeDifficult:
            return 8;
        default:
            return 6;
    }
}

std::string getModeNameForLevelScreen(int level) {
    switch (getModeInLevel(kStandardChapters, SelectedChapter, level)) {
        case kModeNormal:
            return "Normal Level";
        case kModeTime:
            return "Time Level";
        case kModeBonus:
            return "Bonus Level";
        case kModeRobo:
            return "Robo Level";
        case kModeGray:
            return "Gray Level";
        case kModeFlipped:
            return "Flipped Level";
        case kModeDifficult:
            return "Difficult Level";
        default:
            return "";
    }
}

std::vector<ek::Vec2> getPositionForLevel(int chapter, int level) {
#include "minigames/finddiff/FindDiffSpots.inc"
    // The included table defines kSpots inside this function and counts chapters and levels from
    // 0, so the range test has to come before the indexing.
    if (chapter < 1 || chapter > 3 || level < 1 || level > 25) return {};
    return kSpots[chapter - 1][level - 1];
}
