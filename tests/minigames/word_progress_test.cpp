// Word-puzzle data: the completion rule over a whole map, a repeated completion, map flags, hint
// counters, theme colours, reading and refusing levels, the bonus list and the shipped files.
#include <gtest/gtest.h>

#include "WordPuzzleFixture.h"

namespace {

class WordProgressTest : public wptest::WordPuzzleTest {
protected:
    // Completes `level` as the level-complete screen does, with the stored group and map.
    void complete(int level) {
        // completeWordLevel works from these three globals. The group and map come from the store
        // and not from the level number, so a test can complete a level while another group is
        // selected. The keys must be spelled exactly as here, "SubLavel" included.
        WorldWhichLevel = level;
        WorldSubLevel = store().getIntegerForKey("currentSelectedSubLavel");
        WorldWhichView = store().getIntegerForKey("currentSelectedWhichView");
        completeWordLevel();
    }
};

TEST_F(WordProgressTest, AMapPlayedInOrder) {
    EXPECT_EQ(store().getIntegerForKey("MG_WordPuzzleCurrentLevel"), 0);
    complete(1);
    // Each of the five levels of group 0 adds 20, and completing level n unlocks level n + 1.
    // After level 5 the group is full, and the selected group moves on to 1.
    EXPECT_EQ(store().getIntegerForKey("progress_0_0"), 20);
    EXPECT_TRUE(store().getBoolForKey("isLevelUnlock2"));
    EXPECT_EQ(store().getIntegerForKey("MG_WordPuzzleCurrentLevel"), 1);
    EXPECT_EQ(WorldWhichLevel, 2);
    for (int level = 2; level <= 5; ++level) complete(level);
    EXPECT_EQ(WorldSubLevel, 1);
    EXPECT_EQ(WorldWhichView, 0);
    EXPECT_EQ(store().getIntegerForKey("currentSelectedSubLavel"), 1);
    for (int level = 6; level <= 99; ++level) complete(level);
    // Level 100 ends the map: only then is a map flag set, the group goes back to 0 and the map
    // number goes up by one.
    EXPECT_FALSE(store().getBoolForKey("isMapUnlock0"));
    complete(100);
    EXPECT_EQ(WorldSubLevel, 0);
    EXPECT_EQ(WorldWhichView, 1);
    EXPECT_EQ(store().getIntegerForKey("currentSelectedWhichView"), 1);
    EXPECT_TRUE(store().getBoolForKey("isMapUnlock0"));
    EXPECT_EQ(store().getIntegerForKey("MG_WordPuzzleCurrentLevel"), 100);
    EXPECT_EQ(WorldWhichLevel, 101);
    // Not every group ends at 100: group 8 stops at 90 even when the whole map has been played.
    const int full[10] = {100, 100, 100, 100, 100, 100, 100, 100, 90, 100};
    for (int g = 0; g < 10; ++g)
        EXPECT_EQ(store().getIntegerForKey(ek::formatString("progress_0_%d", g)), full[g]) << g;
}

TEST_F(WordProgressTest, ASecondCompletionOnlyMovesToTheNextLevel) {
    for (int level = 1; level <= 10; ++level) complete(level);
    // Ten levels fill groups 0 and 1 and leave group 2 selected. The value is saved here to show
    // that the replay does not add to it.
    const int progress = store().getIntegerForKey("progress_0_1");
    // Level 5 again, from the stored group 2: nothing stored changes but the level and group.
    complete(5);
    EXPECT_EQ(WorldWhichLevel, 6);
    EXPECT_EQ(store().getIntegerForKey("progress_0_1"), progress);
    EXPECT_EQ(store().getIntegerForKey("progress_0_2"), 0);
    EXPECT_EQ(store().getIntegerForKey("MG_WordPuzzleCurrentLevel"), 10);
    EXPECT_FALSE(store().getBoolForKey("isLevelUnlock12"));
    // Level 5 replayed from group 0 moves the group on by one.
    store().setIntegerForKey("currentSelectedSubLavel", 0);
    // Level 5 closes group 0, so the selection moves to group 1 again, but the progress stays at
    // 100 and does not grow to 120.
    complete(5);
    EXPECT_EQ(WorldSubLevel, 1);
    EXPECT_EQ(store().getIntegerForKey("progress_0_0"), 100);
}

TEST_F(WordProgressTest, MapFlagFollowsTheHighestSetOne) {
    // With flag 3 already set, finishing the map numbered 1 sets flag 4. The new flag is one above
    // the highest set flag and does not depend on the map played; with no flag set it is flag 0,
    // as in the test of a whole map.
    store().setBoolForKey("isMapUnlock3", true);
    store().setIntegerForKey("currentSelectedSubLavel", 9);
    store().setIntegerForKey("currentSelectedWhichView", 1);
    complete(200);
    EXPECT_TRUE(store().getBoolForKey("isMapUnlock4"));
    EXPECT_FALSE(store().getBoolForKey("isMapUnlock0"));
    // The step depends on the group: one level of group 9 adds 5, where one of group 0 adds 20.
    EXPECT_EQ(store().getIntegerForKey("progress_1_9"), 5);
    EXPECT_EQ(WorldWhichView, 2);
    EXPECT_EQ(WorldSubLevel, 0);
}

TEST_F(WordProgressTest, HintCounters) {
    EXPECT_EQ(getHint1(), 0);
    store().setIntegerForKey("hint1", 3);
    deductHint1(1);
    EXPECT_EQ(store().getIntegerForKey("hint1"), 2);
    // No hint2 was stored, so it counts as 0, and the deduction does not stop there: 0 - 1 = -1.
    deductHint2(1);
    EXPECT_EQ(getHint2(), -1);
}

TEST_F(WordProgressTest, ThemeColourByGroupKey) {
    const struct {
        int key;
        ek::Color3B colour;
    } cases[] = {{1, {237, 75, 254}}, {3, {22, 228, 146}},  {4, {255, 190, 148}}, {13, {255, 62, 138}},
                 {22, {255, 52, 47}}, {27, {15, 221, 228}}, {100, {0, 207, 5}}};
    for (const auto& c : cases) EXPECT_EQ(wordThemeColour(c.key), c.colour) << c.key;
}

TEST_F(WordProgressTest, ReadingLevels) {
    // Each level from 2 on breaks one rule. "EEL" needs two Es and the letters hold one; "AB" has
    // only two letters; a word is a number; one word is empty; the level is not an object. Level 7
    // is not in the file.
    const std::string file = R"({"LEVEL_1": {"SPELL": ["TEA", "EAT"], "WORDS": "ETA", "X": 1},
                                 "LEVEL_1": {"SPELL": ["ATE"], "WORDS": "ETA"},
                                 "LEVEL_2": {"SPELL": ["EEL"], "WORDS": "ELS"},
                                 "LEVEL_3": {"SPELL": ["AB"], "WORDS": "AB"},
                                 "LEVEL_4": {"SPELL": [3], "WORDS": "ABC"},
                                 "LEVEL_5": {"SPELL": ["ABC", ""], "WORDS": "ABC"},
                                 "LEVEL_6": "ABC"})";
    WordLevel first = readWordLevel(file, 1);  // the first member of a name counts
    EXPECT_TRUE(first.valid);
    EXPECT_EQ(first.words, (std::vector<std::string>{"TEA", "EAT"}));
    EXPECT_EQ(first.letters, "ETA");
    for (int level : {2, 3, 4, 5, 6, 7}) {
        // A refused level comes back empty, not half filled: level 5 does not keep its good word
        // "ABC" beside the empty one.
        WordLevel refused = readWordLevel(file, level);
        EXPECT_FALSE(refused.valid) << level;
        EXPECT_TRUE(refused.words.empty()) << level;
        EXPECT_TRUE(refused.letters.empty()) << level;
        EXPECT_TRUE(logged(ek::formatString("Word level %d refused", level))) << level;
    }
    EXPECT_FALSE(readWordLevel("{ not json", 1).valid);
}

TEST_F(WordProgressTest, BonusWordsInCapitals) {
    // Only the letters a to z are raised, so the bytes of "é" stay as they are. The number is
    // skipped, and the words keep their order.
    EXPECT_EQ(readBonusWords(R"({"extra": ["tea", "Eat", "ATE", "élan", 4]})"),
              (std::vector<std::string>{"TEA", "EAT", "ATE", "éLAN"}));
    EXPECT_TRUE(readBonusWords(R"({"other": ["tea"]})").empty());
    EXPECT_TRUE(readBonusWords("[").empty());
}

TEST_F(WordProgressTest, ShippedFilesHoldAThousandPlayableLevels) {
    // Each load reads the whole file: a sample across the ten maps, both ends included.
    for (int level = 1; level <= 1000; level += 9) {
        WordLevel l = loadWordLevel(level);
        EXPECT_TRUE(l.valid) << level;
        EXPECT_GE(l.words.size(), 2u) << level;
    }
    // Level 1000 is the last one: the next number is refused like any level that a file does not
    // hold.
    EXPECT_TRUE(loadWordLevel(1000).valid);
    EXPECT_FALSE(loadWordLevel(1001).valid);
    const std::vector<std::string> bonus = loadBonusWords();
    EXPECT_GT(bonus.size(), 100u);
    // The check goes byte by byte, so an accented letter, which the reader would let through,
    // fails here.
    for (const std::string& word : bonus)
        for (char c : word) EXPECT_TRUE(c >= 'A' && c <= 'Z') << word;
}

TEST_F(WordProgressTest, EveryGroupKeyTakesTheThemeColourOfItsTableEntry) {
    const ek::Color3B colours[11] = {{255, 62, 138}, {237, 75, 254},  {76, 164, 254}, {154, 75, 254},
                                     {255, 52, 47},  {75, 91, 254},   {22, 228, 146}, {15, 221, 228},
                                     {0, 207, 5},    {255, 190, 148}, {255, 62, 138}};
    // Gives the index into colours for each group key. Keys start at 1, so entry 0 only fills the
    // place. Key 4 has index 9, which is {255, 190, 148}. Colours 0 and 10 are equal, so the test
    // cannot tell these two indexes apart.
    const int set[101] = {0, 1, 1, 6, 9, 1, 5, 2, 6,  3, 5,  1, 10, 10, 8, 6, 6, 8, 5, 8,  5, 1, 4, 10, 6, 5,
                          4, 7, 5, 5, 3, 1, 2, 9, 6,  3, 6,  6, 5,  5,  1, 1, 5, 6, 2, 10, 3, 6, 3, 6,  5, 6,
                          5, 6, 5, 3, 4, 2, 6, 3, 10, 1, 6,  5, 1,  8,  5, 9, 5, 8, 6, 6,  8, 5, 1, 9,  6, 8,
                          3, 1, 6, 1, 5, 8, 6, 6, 1,  6, 10, 6, 5,  2,  5, 5, 1, 3, 6, 10, 1, 2, 8};
    for (int key = 1; key <= 100; ++key) {
        EXPECT_EQ(wordThemeColour(key), colours[set[key]]) << "group key " << key;
    }
}

}  // namespace
