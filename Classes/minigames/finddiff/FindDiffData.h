// Find the difference: its own progress and balances in the settings store, and its fixed level
// tables (modes, number of differences, mode names, spot positions).
//
// The hint refill compares the local calendar time of the period's start (month, day, hour, minute,
// second, and beside them its year in "Hint_TimerSavedYear"; a store without the year places the
// start in the current year) with now; a start after now grants nothing and starts anew. The clock is read through the engine's time seam, and the stored fields are turned back
// into a moment by the C library's local-time rules (mktime), so the seam's local time and the
// process time zone must agree. Engine-thread only.
#pragma once

#include <string>
#include <vector>

#include "base/Types.h"

// Level modes.
constexpr int kModeNormal = 5000;
constexpr int kModeTime = 5001;
constexpr int kModeBonus = 5002;
constexpr int kModeRobo = 5003;
constexpr int kModeGray = 5005;
constexpr int kModeFlipped = 5006;
constexpr int kModeDifficult = 5007;
// The mode argument of getModeInLevel that selects the standard chapters.
constexpr int kStandardChapters = 30000;

// The level being played, set by the level select and the result screens.
extern int SelectedChapter;    // 1
extern int SelectedLevel;      // 1
extern int SelectedLevelMode;  // 5000
// Video bonus seconds for the next play, set by the result screens before a restart.
extern int WatchAdsSecond;           // 0
extern int VideoAdsSecondTimerMode;  // 0
void resetFindDiffGlobals();

// --- progress and balances ---
void GlobalConfigFD();
// A negative stored purse is written back as 0.
int getCoinFD();
int getHintFD();
void addHintFD(int n);
// Only ever raises the chapter's reached level.
void setReachLevelFD(int chapter, int level);
int getReachLevelFD(int chapter);
void setChapterLockFD(int chapter, bool locked);
bool getChapterLockFD(int chapter);
void addStarRewardSecond(int seconds);
// Starts a 300-s refill period now.
void SetHintTime();
// Seconds left in the period (0 to 300); a period that is over grants one hint and starts anew.
int getHintTime();
// getHintTime() / 3.
int getHintProgress();

// --- level tables ---
int getLevelNumber(int chapter, int level);
int getModeInLevel(int mode, int chapter, int level);
int getNumberOfSpotFindInLevel(int chapter, int level);
std::string getModeNameForLevelScreen(int level);
// Spot centres in pixels of the 640 x 425 picture (origin lower left); empty outside the chapters.
std::vector<ek::Vec2> getPositionForLevel(int chapter, int level);
