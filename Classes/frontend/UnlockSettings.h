// The front end's two unlock tables in the settings store: from which newest level a power-up can be
// chosen in an area, and which areas of the area list are locked.
//
// Free functions; every write is flushed. A key never written reads 0 (a power open from the start)
// or false (an area open).
#pragma once

// "Power_Phase_<area>_Type_<power>" = level; the flag is not read.
void PowerUnLockAt(int power, bool flag, int level, int area);
int getPowerUnlockLevel(int power, int area);
// Whether the newest level of the current area (CurrentPhase; area 1 for any other number) has reached
// the power's unlock level there.
bool IsUnLock(int power);

// "setMainLevelLock_<area>": true while the area is locked.
void setMainLevelLock(int area, bool locked);
bool getMainLevelLock(int area);
