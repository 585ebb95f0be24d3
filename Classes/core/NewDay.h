// The new-day work of start-up, run again wherever a day may have turned (the foreground routine,
// the home screen, the level grid, the day counters): at a new date the thirty "Item%d" flags are
// cleared, and three challenge kinds are drawn with today's day counters set back to 0. Nothing on
// a date already seen. Engine thread only.
#pragma once

void CheckNewDay();

// The same for a day of the month and a date already read from the clock (start-up). The caller
// groups the writes.
void checkNewDayOn(int today, int date);
