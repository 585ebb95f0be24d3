// Word-puzzle data: the shared globals, the settings keys, the level and bonus-word files, the level
// completion rule, the two hint counters and the theme colours.
//
// Levels are numbered from 1. A map v holds levels 100 v + 1 to 100 v + 100 in ten groups of
// WorldsubLevelCount levels. Every settings write is flushed. Engine-thread only.
#pragma once

#include <string>
#include <vector>

#include "base/Types.h"

extern int WorldWhichLevel;               // 1: the level being played or chosen
extern int WorldWhichView;                // 0: map of the current progress
extern int WorldSubLevel;                 // 0: group of the current progress
extern const int WorldsubLevelCount[10];  // {5, 5, 5, 10, 10, 10, 10, 10, 15, 20}

namespace wordkeys {
inline constexpr const char* CurrentLevel = "MG_WordPuzzleCurrentLevel";
inline constexpr const char* SelectedSubLevel = "currentSelectedSubLavel";
inline constexpr const char* SelectedView = "currentSelectedWhichView";
inline constexpr const char* RunningLevel = "WhichWorldPuzzleRunning";
inline constexpr const char* FoundWord = "cw_%d";
inline constexpr const char* TutorialShown = "isHintEnable";
inline constexpr const char* CoinPaid = "isCoin%d";
inline constexpr const char* LevelUnlock = "isLevelUnlock%d";
inline constexpr const char* MapUnlock = "isMapUnlock%d";
inline constexpr const char* Progress = "progress_%d_%d";
inline constexpr const char* Hint1 = "hint1";
inline constexpr const char* Hint2 = "hint2";
inline constexpr const char* HintVideo = "WordPuzzleHint";
inline constexpr const char* TapHintVideo = "WordPuzzleTapHint";
inline constexpr const char* Definitions = "dist_%s";
}  // namespace wordkeys

inline constexpr const char* WordLevelFile = "Worldlevel_2.json";
inline constexpr const char* WordBonusFile = "World_extrawords.json";
inline constexpr int WordLevelCount = 1000;
inline constexpr int WordMaxLevelWords = 20;  // the "cw_%d" keys 0 to 19
inline constexpr int WordMinLetters = 3;      // the wheel has slot tables for 3 to 8 letters
inline constexpr int WordMaxLetters = 8;

// One level as read from the level file.
struct WordLevel {
    std::vector<std::string> words;  // "SPELL", in file order
    std::string letters;             // "WORDS", wheel letters in slot order
    bool valid = false;              // passed validateWordLevel
};

// Level n of the level file text. A level that is missing or malformed comes back with valid false
// and no words or letters, after one log line saying why. A level is well formed when "SPELL" holds
// 1 to 20 strings and "WORDS" 3 to 8 letters, and every word can be spelled from the wheel, each
// letter used at most as often as "WORDS" holds it.
WordLevel readWordLevel(const std::string& fileText, int level);
WordLevel loadWordLevel(int level);  // from WordLevelFile
// Why the level is refused, or "" when it is well formed.
std::string validateWordLevel(const std::vector<std::string>& words, const std::string& letters);

// The bonus words of the file's "extra" array, letters a to z in capitals; empty when absent.
std::vector<std::string> readBonusWords(const std::string& fileText);
std::vector<std::string> loadBonusWords();

// Applies the completion of level WorldWhichLevel: first-completion progress and unlocks, the next
// level, the group and map of the progress and the highest completed level.
void completeWordLevel();

int getHint1();
void deductHint1(int n);
int getHint2();
void deductHint2(int n);

// The theme colour of the group key (map x 10 + group + 1, 1 to 100).
ek::Color3B wordThemeColour(int groupKey);

// Tests only: the globals back to their start values.
void resetWordPuzzleGlobals();
