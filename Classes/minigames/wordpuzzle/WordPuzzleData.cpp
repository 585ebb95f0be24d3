/*
 * Reads word levels and bonus words from JSON text, refuses levels that cannot be played, and
 * records a finished level in the settings. The load functions fetch the file text and hand it to
 * the read functions, which work on the text alone. Three globals say which level is played and
 * which map and group the progress has reached; completeWordLevel takes them as input, moves them
 * on and stores the result, so they must be right before it is called.
 */
#include "minigames/wordpuzzle/WordPuzzleData.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <map>

#include "base/Log.h"
#include "core/JsonText.h"
#include "storage/FileUtils.h"
#include "storage/Settings.h"

int WorldWhichLevel = 1;
int WorldWhichView = 0;
int WorldSubLevel = 0;
// The ten counts add up to 100, the levels of one map. completeWordLevel divides by them and sums
// them, so none may be zero and the total must stay 100.
const int WorldsubLevelCount[10] = {5, 5, 5, 10, 10, 10, 10, 10, 15, 20};

namespace {

ek::Settings& settings() {
    return ek::Settings::getInstance();
}

const ek::Color3B kThemeColours[11] = {{255, 62, 138}, {237, 75, 254},  {76, 164, 254}, {154, 75, 254},
                                       {255, 52, 47},  {75, 91, 254},   {22, 228, 146}, {15, 221, 228},
                                       {0, 207, 5},    {255, 190, 148}, {255, 62, 138}};

// Each value is an index into kThemeColours and is used unchecked, so it must stay within 0 to 10.
// The position is the group key: key 4 holds 9, which gives {255, 190, 148}.
const int kColourSet[101] = {0, 1, 1,  6,  9,  1, 5, 2, 6, 3, 5, 1, 10, 10, 8, 6, 6, 8, 5,  8, 5,
                             1, 4, 10, 6,  5,  4, 7, 5, 5, 3, 1, 2, 9,  6,  3, 6, 6, 5, 5,  1, 1,
                             5, 6, 2,  10, 3,  6, 3, 6, 5, 6, 5, 6, 5,  3,  4, 2, 6, 3, 10, 1, 6,
                             5, 1, 8,  5,  9,  5, 8, 6, 6, 8, 5, 1, 9,  6,  8, 3, 1, 6, 1,  5, 8,
                             6, 6, 1,  6,  10, 6, 5, 2, 5, 5, 1, 3, 6,  10, 1, 2, 8};

// Bytes outside a to z, such as those of accented UTF-8 letters, pass through unchanged, whatever
// the locale.
std::string upperAscii(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

}  // namespace

std::string validateWordLevel(const std::vector<std::string>& words, const std::string& letters) {
    if (letters.size() < static_cast<std::size_t>(WordMinLetters) ||
        letters.size() > static_cast<std::size_t>(WordMaxLetters))
        return ek::formatString("%zu letters, not 3 to 8", letters.size());
    if (words.empty()) return "no words";
    if (words.size() > static_cast<std::size_t>(WordMaxLevelWords))
        return ek::formatString("%zu words, more than 20", words.size());
    std::map<char, int> wheel;
    for (char c : letters) ++wheel[c];
    for (const std::string& word : words) {
        if (word.empty()) return "an empty word";
        std::map<char, int> need;
        for (char c : word) ++need[c];
        // The map's operator[] gives 0 for a letter the wheel lacks, so a missing letter and too
        // few copies fail the same test. With the wheel "TEA", the word "TEAT" needs two T and
        // finds one.
        for (const auto& [letter, count] : need)
            if (wheel[letter] < count) return "\"" + word + "\" cannot be spelled from the wheel";
    }
    return "";
}

WordLevel readWordLevel(const std::string& fileText, int level) {
    WordLevel result;
    rapidjson::Document doc;
    const bool read = readJsonText(fileText, doc, kJsonNoSizeLimit, WordLevelFile).ok();
    const std::string name = ek::formatString("LEVEL_%d", level);
    std::string reason;
    // RapidJSON's FindMember needs an object, so the root is tested first; the level entry gets
    // the same test before its own members are looked up.
    if (!read || !doc.IsObject()) {
        reason = "the level file does not parse";
    } else {
        auto member = doc.FindMember(name.c_str());
        if (member == doc.MemberEnd() || !member->value.IsObject()) {
            reason = "no such level";
        } else {
            const auto& entry = member->value;
            auto spell = entry.FindMember("SPELL");
            auto letters = entry.FindMember("WORDS");
            if (spell == entry.MemberEnd() || !spell->value.IsArray()) {
                reason = "no \"SPELL\" array";
            } else if (letters == entry.MemberEnd() || !letters->value.IsString()) {
                reason = "no \"WORDS\" string";
            } else {
                for (const auto& word : spell->value.GetArray()) {
                    if (!word.IsString()) {
                        reason = "a word that is not a string";
                        break;
                    }
                    result.words.emplace_back(word.GetString(), word.GetStringLength());
                }
                result.letters.assign(letters->value.GetString(), letters->value.GetStringLength());
                // A reason set in the loop is kept, and the partly read word list is then not
                // validated.
                if (reason.empty()) reason = validateWordLevel(result.words, result.letters);
            }
        }
    }
    if (!reason.empty()) {
        ek::log("Word level %d refused: %s", level, reason.c_str());
        // A fresh object goes back because result may already hold words or letters of the refused
        // level.
        return WordLevel{};
    }
    result.valid = true;
    return result;
}

WordLevel loadWordLevel(int level) {
    return readWordLevel(ek::FileUtils::getInstance().getStringFromFile(WordLevelFile), level);
}

// Unlike a level, the list is taken entry by entry: one that is not a string is skipped and the
// rest are kept, duplicates included.
std::vector<std::string> readBonusWords(const std::string& fileText) {
    std::vector<std::string> words;
    rapidjson::Document doc;
    if (!readJsonText(fileText, doc, kJsonNoSizeLimit, WordBonusFile).ok() || !doc.IsObject()) return words;
    auto extra = doc.FindMember("extra");
    if (extra == doc.MemberEnd() || !extra->value.IsArray()) return words;
    for (const auto& word : extra->value.GetArray())
        if (word.IsString())
            words.push_back(upperAscii(std::string(word.GetString(), word.GetStringLength())));
    return words;
}

std::vector<std::string> loadBonusWords() {
    return readBonusWords(ek::FileUtils::getInstance().getStringFromFile(WordBonusFile));
}

void completeWordLevel() {
    ek::Settings& store = settings();
    const int level = WorldWhichLevel;
    int view = WorldWhichView;
    // The clamp keeps every later index into WorldsubLevelCount within its ten entries.
    int group = std::clamp(WorldSubLevel, 0, 9);
    // Built before group can move on below, so the gain is booked on the group that was current
    // when the level was finished.
    const std::string progressKey = ek::formatString(wordkeys::Progress, view, group);
    const int progress = store.getIntegerForKey(progressKey);
    const std::string nextUnlock = ek::formatString(wordkeys::LevelUnlock, level + 1);
    // The unlock flag of the next level doubles as the mark that this one was completed before, so
    // a replay adds no progress and unlocks nothing.
    if (!store.getBoolForKey(nextUnlock)) {
        if (level % 100 == 0) {
            // With no map flag set yet the first one (0) is set.
            int highest = -1;
            // The scan does not stop at the first flag, so highest ends as the largest map number
            // set. With flags 0 and 1 set, map 2 is unlocked.
            for (int i = 0; i < 10; ++i)
                if (store.getBoolForKey(ek::formatString(wordkeys::MapUnlock, i))) highest = i;
            store.setBoolForKey(ek::formatString(wordkeys::MapUnlock, highest + 1), true);
            store.flush();
        }
        // A level in a group of 5 adds 20, one in a group of 20 adds 5.
        store.setIntegerForKey(progressKey, progress + 100 / WorldsubLevelCount[group]);
        store.flush();
        store.setBoolForKey(nextUnlock, true);
        store.flush();
    }
    WorldWhichLevel = level + 1;
    // groupEnd becomes the last level of the current group. On map 1 in group 2 it is 100 + 5 + 5
    // + 5 = 115, so finishing 115 moves on to group 3, while a replay of level 40 leaves the group
    // alone. Level 100 ends group 9 of map 0 and leads to group 0 of map 1.
    int groupEnd = 100 * view;
    for (int i = 0; i <= group; ++i) groupEnd += WorldsubLevelCount[i];
    if (level >= groupEnd) {
        ++group;
        if (group > 9) {
            group = 0;
            ++view;
        }
    }
    WorldSubLevel = group;
    WorldWhichView = view;
    // The stored value is only raised: replaying level 3 after level 40 leaves 40.
    if (level >= store.getIntegerForKey(wordkeys::CurrentLevel))
        store.setIntegerForKey(wordkeys::CurrentLevel, level);
    store.setIntegerForKey(wordkeys::SelectedSubLevel, group);
    store.setIntegerForKey(wordkeys::SelectedView, view);
    store.flush();
}

int getHint1() {
    return settings().getIntegerForKey(wordkeys::Hint1);
}
// A negative n adds hints, since n is simply subtracted from the stored count.
void deductHint1(int n) {
    settings().setIntegerForKey(wordkeys::Hint1, getHint1() - n);
    settings().flush();
}
int getHint2() {
    return settings().getIntegerForKey(wordkeys::Hint2);
}
void deductHint2(int n) {
    settings().setIntegerForKey(wordkeys::Hint2, getHint2() - n);
    settings().flush();
}

// Keys outside 0 to 100 take the colour of the nearest end, which keeps the lookup inside the
// table.
ek::Color3B wordThemeColour(int groupKey) {
    return kThemeColours[kColourSet[std::clamp(groupKey, 0, 100)]];
}

// The settings are left as they are, so stored unlocks and progress outlast this call.
void resetWordPuzzleGlobals() {
    WorldWhichLevel = 1;
    WorldWhichView = 0;
    WorldSubLevel = 0;
}
