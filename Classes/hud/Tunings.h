// The pace of a level: customer patience, the quick-service green bar, the delay between customers,
// walking speeds, and the level clock.
//
// Code tables keyed by the globals CurrentPhase (area 1 to 5) and CurrentLevel (1 to 30), read at the
// moment of the call; nothing is stored. The level argument of the five tuning functions is not read
// (callers pass CurrentLevel). An area outside 1 to 5 reads area 1's row; a level below 1 reads the
// first band and one above 30 the last.
//
// The level clock starts at getMinutes(n):getSecond(n) for a level of n customers. The seconds come
// from their own formula, not from the fraction of the minutes; they are 0 to 59.
#pragma once

// Seconds that a customer's full heart bar lasts.
float getPassionsOfCustomer(int level);
// Seconds per percent of the green bar (the full bar lasts 100 times this).
float getGreenProgressPassionsOfCusomer(int level);
// Seconds between two customers entering.
float getDelayBetweenCustomer(int level);
// Seconds per tile: customers and every character other than the role-3 and role-4 workers.
float getWalkingSpeedCustomer(int level);
// Seconds per tile of the role-3 and role-4 workers; faster while PowerUp is 0 ("Speed Up").
float getWalkingSpeedDoctor(int level);

int getMinutes(int customers);
int getSecond(int customers);
