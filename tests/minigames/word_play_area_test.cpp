// The word-puzzle play area: grid layout, the word check with its sounds, dragging, the level end,
// found-word memory, the tutorial, refused levels, hints and the popups it opens. Played by touches
// through the event dispatcher.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "BalloonFlight.h"
#include "WordPuzzleFixture.h"
#include "core/Globals.h"
#include "core/MSSprite.h"
#include "minigames/hub/AlertMsgCommon.h"
#include "minigames/wordpuzzle/ExtraWords.h"
#include "minigames/wordpuzzle/WorldLevelComplete.h"
#include "minigames/wordpuzzle/World_LS.h"
#include "promotion/GreatJob.h"
#include "promotion/UnlockLevelPopup.h"
#include "promotion/VideoBallon.h"
#include "scene/Label.h"
#include "ui/Button.h"

namespace {

// Levels 1 to 5 can be played and 6 to 10 must be refused: nine wheel letters, a word the wheel
// cannot spell, an empty word list, 21 words and no word list at all. The order of the words
// matters, since a word's index is also its grid row and the number in its "cw_" key.
const char* kLevels = R"({
  "LEVEL_1": {"SPELL": ["ACT", "CAT"], "WORDS": "TAC"},
  "LEVEL_2": {"SPELL": ["ATE", "EAT", "TEA"], "WORDS": "ETA"},
  "LEVEL_3": {"SPELL": ["NOTE", "TONE", "NET", "TEN", "ONE", "TOE", "NOT"], "WORDS": "ENOT"},
  "LEVEL_4": {"SPELL": ["TEN", "NET"], "WORDS": "TENO"},
  "LEVEL_5": {"SPELL": ["LANE", "LATE", "LEAN", "NEAT", "PALE", "PANE", "PLAN", "TALE", "PEAT", "PELT", "LENT", "TAPE"],
              "WORDS": "PLANET"},
  "LEVEL_6": {"SPELL": ["CAT"], "WORDS": "CATSDOGRE"},
  "LEVEL_7": {"SPELL": ["CAT", "DOG"], "WORDS": "CAT"},
  "LEVEL_8": {"SPELL": [], "WORDS": "CAT"},
  "LEVEL_9": {"SPELL": ["A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R", "S",
                        "T", "U"], "WORDS": "ABC"},
  "LEVEL_10": {"WORDS": "CAT"}
})";
// The mixed case checks that bonus words are compared in capitals, and "no" is shorter than every
// word of level 4, which makes it unusable there.
const char* kBonus = R"({"extra": ["one", "Toe", "no"]})";

// The fixture writes its own level and bonus files before any level opens, so grid places, wheel
// letters and word indexes are known to the tests. They play by touches and read the play area's
// members and the settings.
class WordPlayAreaTest : public wptest::WordPuzzleTest {
protected:
    void SetUp() override {
        WordPuzzleTest::SetUp();
        useFiles(kLevels, kBonus);
        store().setBoolForKey("isHintEnable", true);  // no tutorial unless a test asks for it
    }
    ek::Vec2 boxPoint(int row, int box) {
        MSSprite* b = area()->rows[row][box];
        return b->getParent()->convertToWorldSpace(b->getPosition());
    }
};

TEST_F(WordPlayAreaTest, GridLinesScaleAndBoxPlaces) {
    struct Case {
        int level;
        int lines;
        float scale;
        std::vector<std::vector<ek::Vec2>> rows;  // first and last box of each word, holder frame
    };
    const Case cases[] = {
        {1, 2, 1.2f, {{{278, 253.5f}, {442, 253.5f}}, {{278, 152.5f}, {442, 152.5f}}}},
        {3,
         4,
         1.0f,
         {{{93.5f, 354.5f}, {339.5f, 354.5f}},
          {{93.5f, 253.5f}, {339.5f, 253.5f}},
          {{462.5f, 253.5f}, {626.5f, 253.5f}},
          {{93.5f, 152.5f}, {257.5f, 152.5f}},
          {{380.5f, 152.5f}, {544.5f, 152.5f}},
          {{93.5f, 51.5f}, {257.5f, 51.5f}},
          {{380.5f, 51.5f}, {544.5f, 51.5f}}}},
        // Twelve words of four: 7 to 11 boxes a line need 6 lines or more, so the limit grows to 12.
        {5, 4, 7.0f / 12.0f, {{{-111.5f, 354.5f}, {134.5f, 354.5f}}, {{257.5f, 354.5f}, {503.5f, 354.5f}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        WordPlayArea* a = open(c.level);
        EXPECT_EQ(a->lineCount, c.lines);
        EXPECT_FLOAT_EQ(a->gridHolder->getScale(), c.scale);
        for (std::size_t k = 0; k < c.rows.size(); ++k) {
            EXPECT_EQ(a->rows[k].front()->getPosition(), c.rows[k][0]) << k;
            EXPECT_EQ(a->rows[k].back()->getPosition(), c.rows[k][1]) << k;
            for (MSSprite* box : a->rows[k]) {
                // Tag 0 is a covered box; a found word or a hint sets it to 10.
                EXPECT_FALSE(box->isVisible());
                EXPECT_EQ(box->getTag(), 0);
            }
        }
    }
    // A 4-letter row on its own spans 236 to 482.
    useFiles(R"({"LEVEL_1": {"SPELL": ["NOTE"], "WORDS": "ENOT"}})");
    WordPlayArea* a = open(1);
    EXPECT_EQ(a->rows[0].front()->getPosition(), ek::Vec2(236, 152.5f));
    EXPECT_EQ(a->rows[0].back()->getPosition(), ek::Vec2(482, 152.5f));
    EXPECT_FLOAT_EQ(a->gridHolder->getScale(), 1.0f);
}

// Each opening left about 5.5 KB of rest scales behind: 116 MB after 20,000 levels.
TEST_F(WordPlayAreaTest, OpeningLevelsAgainAndAgainKeepsTheSpriteRegistryFlat) {
    open(1);
    // Measured after one opening, so whatever stays registered while a level is open belongs to
    // the baseline. The loop alternates levels 1 and 2, and level 1 is opened last so that like is
    // compared with like.
    const std::size_t afterFirst = SpriteUniqueDetail.size();
    for (int i = 0; i < 5; ++i) open(1 + i % 2);
    open(1);
    EXPECT_LE(SpriteUniqueDetail.size(), afterFirst);
}

TEST_F(WordPlayAreaTest, WheelSlotsAndThemeColour) {
    store().setIntegerForKey("currentSelectedSubLavel", 2);
    store().setIntegerForKey("currentSelectedWhichView", 0);  // group key 3: colour 6
    WordPlayArea* a = open(2);
    ASSERT_EQ(a->highlights.size(), 3u);
    // Slot (77, 110) of the three-letter wheel: 77 + 14.5 = 91.5 and 412 - 110 - 14.5 = 287.5.
    EXPECT_EQ(a->highlights[0]->getPosition(), ek::Vec2(91.5f, 287.5f));
    EXPECT_EQ(a->highlights[2]->getPosition(), ek::Vec2(206.5f, 64.5f));
    EXPECT_EQ(a->letterLabels[1]->getString(), "T");
    EXPECT_EQ(a->highlights[0]->getColor(), ek::Color3B(22, 228, 146));
    EXPECT_EQ(a->rows[0][0]->getColor(), ek::Color3B(22, 228, 146));
    EXPECT_FLOAT_EQ(a->highlights[0]->getScale(), 1.0f);
    WordPlayArea* big = open(5);
    EXPECT_EQ(big->highlights[3]->getPosition(), ek::Vec2(206.5f, 65.5f));  // (192, 332) of six
    EXPECT_EQ(WordPlayArea::wheelSlot(8, 7), ek::Vec2(64.5f, 221.5f));
}

// Slots as given in the wheel picture's frame, y downward; a letter stands at (x + 14.5, 412 - y - 14.5).
TEST_F(WordPlayAreaTest, EveryWheelSlotOfEveryWordLength) {
    const std::vector<std::vector<ek::Vec2>> slots = {
        {{77, 110}, {307, 110}, {192, 333}},
        {{192, 50}, {333, 191}, {192, 333}, {50, 191}},
        {{192, 50}, {325, 141}, {284, 299}, {100, 299}, {59, 141}},
        {{192, 50}, {316, 135}, {311, 265}, {192, 332}, {73, 265}, {61, 135}},
        {{100, 85}, {223, 55}, {318, 127}, {318, 249}, {218, 332}, {100, 299}, {50, 192}},
        {{104, 80}, {207, 50}, {302, 100}, {333, 204}, {279, 296}, {177, 330}, {82, 279}, {50, 176}}};
    for (std::size_t row = 0; row < slots.size(); ++row) {
        // The table starts with the three-letter wheel, so row 0 means 3 letters and row 5 means
        // 8.
        const int letters = static_cast<int>(row) + 3;
        for (std::size_t i = 0; i < slots[row].size(); ++i) {
            const ek::Vec2 given = slots[row][i];
            EXPECT_EQ(WordPlayArea::wheelSlot(letters, static_cast<int>(i)),
                      ek::Vec2(given.x + 14.5f, 412.0f - given.y - 14.5f))
                << letters << " letters, slot " << i;
        }
    }
}

TEST_F(WordPlayAreaTest, AHintBoxJumpsFromTheHintButtonToItsPlaceInHalfASecond) {
    store().setIntegerForKey("hint1", 2);
    WordPlayArea* a = open(4);
    std::vector<std::pair<MSSprite*, ek::Vec2>> places;
    // The places are noted before the hint, because the hinted box is moved away at once and its
    // own position no longer tells where it belongs.
    for (const auto& row : a->rows)
        for (MSSprite* box : row) places.push_back({box, box->getPosition()});
    store().setBoolForKey("WordPuzzleHint", true);
    tick();
    MSSprite* hinted = nullptr;
    ek::Vec2 place;
    for (const auto& [box, at] : places) {
        // The tag changes as soon as the hint is given, while the box is still in flight, so it
        // already identifies the box here.
        if (box->getTag() == 10) {
            hinted = box;
            place = at;
        }
    }
    ASSERT_NE(hinted, nullptr);
    EXPECT_NE(hinted->getPosition(), place);  // it starts at the hint button
    advance(0.55f);
    EXPECT_NE(hinted->getPosition(), place);
    advance(0.1f);
    EXPECT_EQ(hinted->getPosition(), place);
    // Two full turns on the way, ending upright.
    EXPECT_FLOAT_EQ(hinted->getRotation(), 720.0f);
}

TEST_F(WordPlayAreaTest, ATapHintCostsOneStoredTapHint) {
    store().setIntegerForKey("hint2", 3);
    WordPlayArea* a = open(4);
    // Lets the first second pass, during which the play area takes no touches.
    advance(1.0f);
    store().setBoolForKey("WordPuzzleTapHint", true);
    tick();
    ASSERT_TRUE(a->tapHintMode);
    MSSprite* target = nullptr;
    // Ends with the last covered box of the row, since each match replaces the one before.
    for (MSSprite* box : a->rows[0])
        if (box->getTag() != 10) target = box;
    ASSERT_NE(target, nullptr);
    tapAt(target->getParent()->convertToWorldSpace(target->getPosition()));
    EXPECT_EQ(target->getTag(), 10);
    // The tap on the box is complete here, and exactly one of the three stored tap hints is gone.
    EXPECT_EQ(store().getIntegerForKey("hint2"), 2);
}

TEST_F(WordPlayAreaTest, ALevelWordCallsTheAdBreak) {
    WordPlayArea* a = open(2);
    // The break is let through: its call stamps GreateJobTime at once and opens 0.5 s later.
    store().setBoolForKey("IsGreatJobShow", true);
    store().setIntegerForKey("GreateJobShowTime", 0);
    // Reset to the zero time, so any stamp made by the call shows up as a difference.
    GreateJobTime = GameTimePoint{};
    spell("EAT");
    EXPECT_NE(GreateJobTime, GameTimePoint{});
    advance(0.6f);
    bool opened = false;
    for (ek::Node* child : a->getChildren()) opened = opened || dynamic_cast<GreatJob*>(child) != nullptr;
    EXPECT_TRUE(opened);
}

TEST_F(WordPlayAreaTest, LevelWordOpensItsRowAndIsRemembered) {
    open(2);
    spell("EAT");
    EXPECT_EQ(sounds("word_valid.mp3"), 1u);
    EXPECT_EQ(sounds("word_invalid.mp3"), 0u);
    // The key's number is the word's index in the level: EAT is the second word of level 2, so it
    // is stored under "cw_1".
    EXPECT_EQ(store().getStringForKey("cw_1"), "EAT");
    // A found word is blanked and not erased from the list, which keeps the other indexes in step
    // with their rows and keys.
    EXPECT_EQ(area()->levelWords[1], "");
    for (MSSprite* box : area()->rows[1]) {
        EXPECT_TRUE(box->isVisible());
        EXPECT_EQ(box->getTag(), 10);
    }
    EXPECT_TRUE(area()->lines.empty());
    EXPECT_TRUE(area()->selection.empty());
    advance(0.6f);
    EXPECT_EQ(area()->wordLabel->getString(), "");

    // Found again: the repeat banner with both sounds.
    spell("EAT");
    // The sound counts run on from the first find, so word_valid staying at 1 shows that the
    // repeat scored nothing.
    EXPECT_EQ(sounds("word_already.mp3"), 1u);
    EXPECT_EQ(sounds("word_invalid.mp3"), 1u);
    EXPECT_EQ(sounds("word_valid.mp3"), 1u);

    // Leaving and coming back keeps it; another level drops it.
    WordPlayArea* again = open(2);
    for (MSSprite* box : again->rows[1]) EXPECT_EQ(box->getTag(), 10);
    EXPECT_EQ(again->foundWords, std::vector<std::string>{"EAT"});
    EXPECT_EQ(again->levelWords[1], "");
    open(4);
    // Opening a different level clears the found words of the one before and records its own
    // number as the running level.
    EXPECT_EQ(store().getStringForKey("cw_1"), "");
    EXPECT_EQ(store().getIntegerForKey("WhichWorldPuzzleRunning"), 4);
}

TEST_F(WordPlayAreaTest, BonusWordsOncePerLevelAndNeverShorterThanTheLevelWords) {
    open(4);
    spell("ONE");
    EXPECT_EQ(sounds("word_extra.mp3"), 1u);
    EXPECT_EQ(area()->foundBonusWords, std::vector<std::string>{"ONE"});
    EXPECT_EQ(sounds("word_invalid.mp3"), 0u);
    advance(0.6f);
    spell("ONE");
    // The bonus sound stays at 1 and only the invalid sound is added. A repeated bonus word is
    // simply refused, while a repeated level word also plays word_already.
    EXPECT_EQ(sounds("word_extra.mp3"), 1u);
    EXPECT_EQ(sounds("word_already.mp3"), 0u);
    EXPECT_EQ(sounds("word_invalid.mp3"), 1u);
    advance(0.6f);
    spell("TOE");  // "Toe" in the file: compared in capitals
    EXPECT_EQ(sounds("word_extra.mp3"), 2u);
    advance(0.6f);
    spell("NO");  // in the bonus list, shorter than every level word
    EXPECT_EQ(sounds("word_extra.mp3"), 2u);
    EXPECT_EQ(sounds("word_invalid.mp3"), 2u);
    advance(0.6f);
    spell("NOT");  // neither
    EXPECT_EQ(sounds("word_invalid.mp3"), 3u);
    EXPECT_EQ(area()->foundBonusWords, (std::vector<std::string>{"ONE", "TOE"}));
}

TEST_F(WordPlayAreaTest, DragExtendsBacksOffAndIgnoresOtherSelectedLetters) {
    open(4);  // wheel T E N O
    touchBegin(letterPoint(0));
    EXPECT_EQ(sounds("letter_select_1.mp3"), 1u);
    EXPECT_EQ(area()->wordLabel->getString(), "T");
    // There is one line per selected letter: the fixed ones join letters and the last one follows
    // the finger.
    EXPECT_EQ(area()->lines.size(), 1u);
    touchMove(letterPoint(1));
    touchMove(letterPoint(2));
    EXPECT_EQ(area()->wordLabel->getString(), "TEN");
    EXPECT_EQ(area()->selection, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(area()->lines.size(), 3u);
    // The fixed line from T to E: length over 161, turned toward E.
    ek::Sprite* fixed = area()->lines[0].get();
    const ek::Vec2 t = area()->highlights[0]->getPosition();
    const ek::Vec2 e = area()->highlights[1]->getPosition();
    EXPECT_NEAR(fixed->getScaleY(), t.distance(e) / 161.0f, 1e-4);
    // atan2 counts counterclockwise and the sprite turns clockwise, hence the minus sign.
    // Unturned, the line points down: straight down is -90 degrees and gives rotation 0, to the
    // right gives -90.
    EXPECT_NEAR(fixed->getRotation(), -std::atan2(e.y - t.y, e.x - t.x) * 180.0f / 3.14159265f - 90.0f, 1e-3);
    // The display: left cap at 403 - 19 L, right cap at 365 + 19 L, middle scaled L - 1.
    EXPECT_FLOAT_EQ(area()->leftCap->getPositionX(), 346);
    // With three letters shown, L is 3: the caps stand at 403 - 57 = 346 and 365 + 57 = 422, and
    // the middle is scaled to 2.
    EXPECT_FLOAT_EQ(area()->rightCap->getPositionX(), 422);
    EXPECT_FLOAT_EQ(area()->middlePiece->getScaleX(), 2);
    touchMove(letterPoint(0));  // selected, not second to last: nothing
    EXPECT_EQ(area()->wordLabel->getString(), "TEN");
    touchMove(letterPoint(1));  // second to last: N is released
    EXPECT_EQ(area()->wordLabel->getString(), "TE");
    EXPECT_EQ(area()->selection, (std::vector<int>{0, 1}));
    EXPECT_EQ(area()->highlights[2]->getTag(), 0);
    EXPECT_FALSE(area()->highlights[2]->isVisible());
    EXPECT_EQ(area()->lines.size(), 2u);
    // The line that follows the finger starts again at E with no length, in place of the one fixed
    // between E and N.
    EXPECT_EQ(area()->lines.back()->getScaleY(), 0.0f);
    // N can be taken again after its release, and the finished drag still counts as TEN.
    touchMove(letterPoint(2));
    touchEnd(letterPoint(2));
    EXPECT_EQ(store().getStringForKey("cw_0"), "TEN");
}

TEST_F(WordPlayAreaTest, CancelledTouchDropsItsDragUnchecked) {
    open(4);
    touchBegin(letterPoint(0));
    touchMove(letterPoint(1));
    touchMove(letterPoint(2));
    // The dispatcher expects UI coordinates, so the world point is converted first; 0 is the id of
    // the touch being cancelled.
    ek::Director::getInstance()->getEventDispatcher()->handleTouchesCancel(
        0, ek::Director::getInstance()->convertToUI(letterPoint(2)));
    EXPECT_TRUE(logged("onTouchCancelled"));
    EXPECT_EQ(sounds("word_valid.mp3"), 0u);
    EXPECT_EQ(sounds("word_invalid.mp3"), 0u);
    EXPECT_EQ(store().getStringForKey("cw_0"), "");
    // The drag had spelled a level word, so its entry still being there shows that a cancel skips
    // the word check and does not just score nothing.
    EXPECT_EQ(area()->levelWords[0], "TEN");
    EXPECT_TRUE(area()->lines.empty());
    EXPECT_TRUE(area()->selection.empty());
    for (MSSprite* h : area()->highlights) EXPECT_FALSE(h->isVisible());
    advance(0.6f);
    EXPECT_EQ(area()->wordLabel->getString(), "");
    spell("TEN");  // a fresh drag still scores
    EXPECT_EQ(sounds("word_valid.mp3"), 1u);
}

TEST_F(WordPlayAreaTest, LevelEndRunsOncePerLevel) {
    open(4);
    spell("TEN");
    advance(0.6f);
    spell("NET");
    EXPECT_TRUE(area()->levelDone);
    // The found words are forgotten when the level ends, so playing it again starts with a covered
    // grid.
    EXPECT_EQ(store().getStringForKey("cw_0"), "");
    EXPECT_EQ(store().getStringForKey("cw_1"), "");
    // Later touches, lifted and cancelled, on the finished level.
    touchBegin(letterPoint(0));
    touchEnd(letterPoint(0));
    touchBegin(letterPoint(0));
    ek::Director::getInstance()->getEventDispatcher()->handleTouchesCancel(
        0, ek::Director::getInstance()->convertToUI(letterPoint(0)));
    advance(1.0f);
    tick();
    ASSERT_NE(scene()->getChildren().empty(), true);
    EXPECT_NE(dynamic_cast<WorldLevelComplete*>(scene()->getChildren().front()), nullptr);
    advance(2.0f);
    EXPECT_EQ(store().getIntegerForKey("MG_WordPuzzleCurrentLevel"), 4);
    EXPECT_TRUE(store().getBoolForKey("isLevelUnlock5"));
    // A second run of the level end would unlock one level too many and play the win sound twice;
    // these checks catch the touches made on the finished level.
    EXPECT_FALSE(store().getBoolForKey("isLevelUnlock6"));
    EXPECT_EQ(WorldWhichLevel, 5);
    EXPECT_EQ(sounds("game_win.mp3"), 1u);
}

TEST_F(WordPlayAreaTest, MalformedLevelsAreRefusedAndLeadBackToTheLevelSelect) {
    struct Case {
        int level;
        const char* why;
    };
    const Case cases[] = {{6, "9 letters"}, {7, "cannot be spelled"}, {8, "no words"},
                          {9, "21 words"},  {10, "no \"SPELL\""},     {11, "no such level"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        // The progress is set to the level before, so a refused level that counted as played would
        // show as a change.
        store().setIntegerForKey("MG_WordPuzzleCurrentLevel", c.level - 1);
        // The level select is run first and the play area pushed on top, so a refusal has a screen
        // to return to. The scene count of 1 further down shows that it went back and did not
        // stack another.
        runScene(World_LS::createScene());
        WorldWhichLevel = c.level;
        ek::Director::getInstance()->pushScene(WordPlayArea::createScene());
        tick();
        WordPlayArea* a = area();
        ASSERT_NE(a, nullptr);
        EXPECT_TRUE(
            logged(ek::formatString("Word level %d cannot be played, back to the level select", c.level)))
            << c.why;
        // Neither grid nor wheel is built for a refused level, so nothing on the screen can be
        // played in the short time before it leaves.
        EXPECT_TRUE(a->rows.empty());
        EXPECT_TRUE(a->highlights.empty());
        advance(0.2f);
        EXPECT_NE(dynamic_cast<World_LS*>(scene()->getChildren().front()), nullptr);
        EXPECT_EQ(ek::Director::getInstance()->getSceneCount(), 1u);
        EXPECT_EQ(store().getIntegerForKey("MG_WordPuzzleCurrentLevel"), c.level - 1);
        EXPECT_FALSE(store().getBoolForKey(ek::formatString("isLevelUnlock%d", c.level + 1).c_str()));
        EXPECT_EQ(sounds("game_win.mp3"), 0u);
        EXPECT_EQ(WorldWhichLevel, c.level);
    }
    // Built as the only scene (no level select below it), it builds the level select itself.
    WorldWhichLevel = 8;
    runScene(WordPlayArea::createScene());
    advance(0.1f);
    EXPECT_NE(dynamic_cast<World_LS*>(scene()->getChildren().front()), nullptr);
}

TEST_F(WordPlayAreaTest, TutorialOnTheFirstVisitOfLevelOne) {
    store().setBoolForKey("isHintEnable", false);
    WordPlayArea* a = open(1);  // wheel T A C
    EXPECT_TRUE(a->tutorialRunning);
    // The flag is stored when the tutorial starts, not when it is finished, so leaving halfway
    // does not bring it back.
    EXPECT_TRUE(store().getBoolForKey("isHintEnable"));
    for (MSSprite* away : {a->shuffleButton, a->hintButton, a->tapHintButton, a->bonusButton})
        EXPECT_EQ(away->getPosition(), ek::Vec2(100000, 100000));
    touchBegin(letterPoint(0));  // only letter 1 starts a drag
    EXPECT_TRUE(a->selection.empty());
    touchEnd(letterPoint(0));
    // The wheel reads T A C, so ACT is spelled by letters 1, 2 and 0 in that order.
    touchBegin(letterPoint(1));
    touchMove(letterPoint(2));
    touchMove(letterPoint(0));
    touchEnd(letterPoint(0));
    EXPECT_EQ(store().getStringForKey("cw_0"), "ACT");
    EXPECT_FALSE(a->tutorialRunning);
    EXPECT_EQ(a->hand->getOpacity(), 0);
    // The buttons stay away for the rest of this visit, even though the tutorial is over, and are
    // back in place when the level is opened again.
    EXPECT_EQ(a->shuffleButton->getPosition(), ek::Vec2(100000, 100000));
    WordPlayArea* later = open(1);
    EXPECT_FALSE(later->tutorialRunning);
    EXPECT_EQ(later->shuffleButton->getPosition(), ek::Vec2(881, 585));
}

TEST_F(WordPlayAreaTest, NoTouchDuringTheFirstSecond) {
    WorldWhichLevel = 4;
    // The scene is run directly so that the test decides how much time passes: a touch at 0.5 s is
    // ignored and one at 1.1 s is taken.
    runScene(WordPlayArea::createScene());
    advance(0.5f);
    touchBegin(letterPoint(0));
    EXPECT_TRUE(area()->selection.empty());
    touchEnd(letterPoint(0));
    advance(0.6f);
    touchBegin(letterPoint(0));
    EXPECT_EQ(area()->selection.size(), 1u);
}

TEST_F(WordPlayAreaTest, HintRewardUncoversOneBoxAndTheHintAlertWhenNoneIsLeft) {
    store().setIntegerForKey("hint1", 2);
    WordPlayArea* a = open(4);
    store().setBoolForKey("WordPuzzleHint", true);
    tick();
    EXPECT_FALSE(store().getBoolForKey("WordPuzzleHint"));
    EXPECT_EQ(store().getIntegerForKey("hint1"), 1);
    EXPECT_EQ(sounds("hint_jiggle.mp3"), 1u);
    int uncovered = 0;
    // Each box tagged 10 adds 1, so the sum is the number of uncovered boxes in the whole grid.
    for (const auto& row : a->rows)
        for (MSSprite* box : row) uncovered += box->getTag() == 10;
    EXPECT_EQ(uncovered, 1);
    advance(1.0f);
    // The tap hint: the mode toggles, a tap on a hidden box uncovers it and ends the mode.
    store().setBoolForKey("WordPuzzleTapHint", true);
    tick();
    EXPECT_TRUE(a->tapHintMode);
    EXPECT_TRUE(a->dimmer->isVisible());
    MSSprite* target = nullptr;
    // The first hint uncovered a single box, so a three-letter row is sure to have a covered one
    // left to aim at.
    for (MSSprite* box : a->rows[1])
        if (box->getTag() != 10) target = box;
    ASSERT_NE(target, nullptr);
    tapAt(target->getParent()->convertToWorldSpace(target->getPosition()));
    EXPECT_EQ(target->getTag(), 10);
    EXPECT_EQ(target->getOpacity(), 150);
    EXPECT_FALSE(a->tapHintMode);
    EXPECT_EQ(sounds("hint_thunder.mp3"), 1u);

    // Boxes opened by hints do not count as found words: both words still have to be spelled
    // before the level ends.
    spell("TEN");
    advance(0.6f);
    spell("NET");
    EXPECT_TRUE(a->levelDone);
}

TEST_F(WordPlayAreaTest, HintButtonWithoutHiddenBoxesShowsTheAlert) {
    WordPlayArea* a = open(2);
    // All boxes are tagged as uncovered without finding a word, so no place is left for a hint
    // while the level is still running.
    for (auto& row : a->rows)
        for (MSSprite* box : row) box->setTag(10);
    tapAt(a->hintButton->getParent()->convertToWorldSpace(a->hintButton->getPosition()));
    auto* alert = dynamic_cast<AlertMsgCommon*>(a->getChildByTag(6565));
    ASSERT_NE(alert, nullptr);
    ASSERT_NE(alert->getMessageLabel(), nullptr);
    EXPECT_EQ(alert->getMessageLabel()->getString(), "No Space For Hint!");
    EXPECT_EQ(alert->getLocalZOrder(), 1000);
}

TEST_F(WordPlayAreaTest, BonusWordsPopupPausesTheScreen) {
    WordPlayArea* a = open(4);
    spell("ONE");
    advance(0.6f);
    tapAt(a->bonusButton->getParent()->convertToWorldSpace(a->bonusButton->getPosition()));
    auto* popup = dynamic_cast<ExtraWords*>(a->getChildByTag(5000));
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getLocalZOrder(), 5000);
    EXPECT_EQ(popup->words, std::vector<std::string>{"ONE"});
    advance(0.5f);
    // TEN is a level word that would normally score, so the empty key shows that the touches did
    // not reach the play area.
    spell("TEN");  // under the popup: nothing
    EXPECT_EQ(store().getStringForKey("cw_0"), "");
}

TEST_F(WordPlayAreaTest, HelpLayerHoldsEveryOtherTouchUntilClosed) {
    WordPlayArea* a = open(4);
    auto point = [](ek::Node* n) { return n->getParent()->convertToWorldSpace(n->getPosition()); };
    tapAt(point(a->helpButton));
    advance(0.35f);
    EXPECT_EQ(a->helpLayer->getPosition(), ek::Vec2(0, 0));
    advance(0.5f);
    // The layer has fully arrived and any waiting time has passed, so only the open help can be
    // what stops this touch. The same touch works once the help is closed.
    touchBegin(letterPoint(0));  // ignored while the help shows
    EXPECT_TRUE(a->selection.empty());
    touchEnd(letterPoint(0));
    tapAt(point(a->helpClose));
    advance(0.35f);
    EXPECT_EQ(a->helpLayer->getPosition(), ek::Vec2(20000, 20000));
    touchBegin(letterPoint(0));
    EXPECT_EQ(a->selection.size(), 1u);
    touchEnd(letterPoint(0));
}

TEST_F(WordPlayAreaTest, ShuffleMovesEveryLetterToAnotherSlotOfTheWheel) {
    WordPlayArea* a = open(5);
    std::vector<ek::Vec2> slots;
    for (int i = 0; i < 6; ++i) slots.push_back(WordPlayArea::wheelSlot(6, i));
    tapAt(a->shuffleButton->getParent()->convertToWorldSpace(a->shuffleButton->getPosition()));
    advance(0.4f);
    std::vector<bool> taken(6, false);
    for (int i = 0; i < 6; ++i) {
        // Positions are compared exactly, so each letter must have come to rest on a slot.
        // Together with the taken list this proves that the six letters share out the six slots
        // with no two in one place.
        auto at = std::find(slots.begin(), slots.end(), a->highlights[i]->getPosition());
        ASSERT_NE(at, slots.end()) << i;
        EXPECT_FALSE(taken[at - slots.begin()]);
        taken[at - slots.begin()] = true;
        // The label has to travel with its highlight, or the letter seen would differ from the one
        // picked up by a touch.
        EXPECT_EQ(a->letterLabels[i]->getPosition(), a->highlights[i]->getPosition());
    }
    spell("LANE");  // letters are found where they now stand
    EXPECT_EQ(sounds("word_valid.mp3"), 1u);
}

// The reward balloon crosses the play area; tapped, its video paid and the claim popup tapped, it
// credits 100 coins, and the play area, frozen under the popup, plays on once it has closed.
TEST_F(WordPlayAreaTest, TheRewardBalloonCrossesThePlayAreaAndItsVideoPaysByTouches) {
    ektest::letTheBalloonFlyForCoins();
    store().setIntegerForKey("TotalCoins", 1000);
    store().setIntegerForKey("TotalDiamond", 40);
    WordPlayArea* a = open(2);
    std::vector<VideoBallon*> balloons;
    for (ek::Node* child : a->getChildren())
        if (auto* b = dynamic_cast<VideoBallon*>(child)) balloons.push_back(b);
    // Exactly one balloon may belong to the play area, as a second could pay out again.
    ASSERT_EQ(balloons.size(), 1u);
    VideoBallon* balloon = balloons.front();
    EXPECT_EQ(balloon->getLocalZOrder(), 100);
    advance(8.9f);  // half way across
    ASSERT_TRUE(balloon->balloon->isVisible());
    tapNode(balloon->balloon);
    advance(2.6f);  // the video's cover
    ASSERT_EQ(store().getStringForKey("TempItem"), "NEWWatchAd1");
    // The stored flag stands for the finished video. The next tick turns it into the reward and
    // clears it, so the same video is not paid twice.
    store().setBoolForKey("NEWWatchAd1", true);  // the video paid
    tick();
    const auto popups = [balloon] {
        int n = 0;
        for (ek::Node* child : balloon->getChildren()) n += dynamic_cast<UnlockLevelPopup*>(child) != nullptr;
        return n;
    };
    ASSERT_EQ(popups(), 1);
    // The coins are credited when the claim popup opens, 1000 + 100. The later tap only closes the
    // popup, which is why the total is checked again after it.
    EXPECT_EQ(store().getIntegerForKey("TotalCoins"), 1100);
    EXPECT_FALSE(store().getBoolForKey("NEWWatchAd1"));

    advance(1.0f);
    tapAt({512, 384});
    advance(0.6f);
    EXPECT_EQ(popups(), 0);
    EXPECT_EQ(store().getIntegerForKey("TotalCoins"), 1100);
    EXPECT_EQ(store().getIntegerForKey("TotalDiamond"), 40);
    // A word that scores shows that touches and the word check work again after the popup has
    // gone.
    spell("EAT");
    EXPECT_EQ(store().getStringForKey("cw_1"), "EAT");
}

TEST_F(WordPlayAreaTest, BackPopsToTheScreenBelow) {
    // An empty scene is enough here, because only the return to this very object is checked.
    ek::Scene* below = ek::Scene::create();
    runScene(below);
    WorldWhichLevel = 4;
    ek::Director::getInstance()->pushScene(WordPlayArea::createScene());
    tick(0.0f);
    // Past the first second, so that the tap on the back button is taken.
    advance(1.1f);
    WordPlayArea* a = area();
    ASSERT_NE(a, nullptr);
    tapAt(a->backButton->getParent()->convertToWorldSpace(a->backButton->getPosition()));
    advance(3.3f);
    // The play area is still in front 3.3 s after the tap and is gone shortly after 3.4 s, so the
    // delay is checked from both sides.
    EXPECT_EQ(area(), a);
    advance(0.1f);
    tick();
    // The same scene object is in front again, so the play area was popped and the screen below
    // was not built anew.
    EXPECT_EQ(scene(), below);
}

}  // namespace
