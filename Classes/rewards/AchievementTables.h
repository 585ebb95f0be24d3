// The achievements of the five play areas: per area an ordered table of English titles and
// descriptions, looked up in the translation table exactly as written (trailing spaces included).
//
// Row k (from 0) reads progress id k + 1 of its area and pays 1000 coins when k % 3 == 0, else 5
// diamonds. An area number outside 1 to 5 has no rows.
#pragma once

struct AchievementRow {
    const char* title;
    const char* description;
};

// Rows of the area (null when it has none) and their count (0 then).
const AchievementRow* achievementRows(int area);
int achievementRowCount(int area);
// Whether row k pays coins (else diamonds).
bool achievementPaysCoins(int row);
