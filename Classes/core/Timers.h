// Timers of the toolkit: in-memory clocks of the whole play and of the current level, saved time
// stamps that survive restarts, and the daily plan of the return notifications.
//
// The clocks read the wall clock through the engine's time seam (platform/Seams.h): they measure
// calendar time for the house ads and the ad pacing, never game timing. A saved stamp is the low 32
// bits of the seconds since 1970, stored as "SaveTimerSavedTimeStamp<id>"; timer 62 is the first
// start. The notification plan runs once per day of the month and schedules and cancels through
// demoClass, which does nothing while the player has switched reminders off. Engine-thread only.
#pragma once

// --- clocks ---
void setGamePlayStarTime();
// Seconds since setGamePlayStarTime (since 1970 before it first runs).
double getGamePlaytime();
// Starts the level clock (LevelPlayStartTime and GreateJobTime) and sets isLevelStartTimeSet.
void setLevelPlayStartTime();
bool isLevelPlayStartTimeSet();
double getLevelPlaytime();

// --- saved stamps ---
// Stores now under the timer's key and marks the timer as shown.
void SaveTimeCommon(int id);
// Seconds since the timer's stamp, never negative; a timer without a stamp gets one now (0).
double getSavedTimeCommon(int id);
// Only switches the mark on; false does nothing.
void setTimerStatus(int id, bool on);
bool getTimerStatus(int id);

// --- return notifications ---
// Once per day of the month: counts the day, plans the first day's reminders or cancels the one
// the player came back before, and schedules the next reminder by the day count.
void CreateNewDailyChallange();
