// Day-by-day counters behind three of the daily challenges.
//
// Each raises an int in the settings store keyed by the local day of the month at the moment of the
// call (the day is read at every call, never cached) and flushes. Only the day is in the key, so the
// same day of a later month carries on from the old count; nothing resets these keys.
#pragma once

// Customers cashed out today in the current area: "Treatment Challenge<day><CurrentPhase>".
void DailyservedPatient();
// Medicines given today, all areas: "Classic Challenge<day>".
void Daily50Medicine();
// Toys earned today, all areas: "Saga Challenge<day>".
void DailySagaChallenge();
// The same as `count` calls of DailySagaChallenge, with one write and one flush.
void addSagaChallengePoints(int count);
