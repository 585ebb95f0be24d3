// Day-by-day counters behind three of the daily challenges.
//
// Each raises an int in the settings store keyed by the local day of the month at the moment of the
// call (the day is read at every call, never cached) and flushes. Only the day is in the key; the
// daily-challenge draw at a new date sets today's keys back to 0, so a day of a later month does not
// carry on from the old count.
#pragma once

// Customers cashed out today in the current area: "Treatment Challenge<day><CurrentPhase>".
void DailyservedPatient();
// Medicines given today, all areas: "Classic Challenge<day>".
void Daily50Medicine();
// Toys earned today, all areas: "Saga Challenge<day>".
void DailySagaChallenge();
// The same as `count` calls of DailySagaChallenge, with one write and one flush.
void addSagaChallengePoints(int count);
