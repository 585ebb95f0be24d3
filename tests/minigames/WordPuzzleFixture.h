// Fixture of the word-puzzle tests: a fresh game, the puzzle's globals at their start values, and
// level and bonus-word files of the test's own put in front of the shipped ones.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "GameFixture.h"
#include "audio/AudioEngine.h"
#include "base/Log.h"
#include "core/AppConfig.h"
#include "core/MSSprite.h"
#include "core/SC9Sprite.h"
#include "minigames/wordpuzzle/WordPlayArea.h"
#include "minigames/wordpuzzle/WordPuzzleData.h"
#include "storage/FileUtils.h"
#include "storage/Settings.h"

namespace wptest {

class WordPuzzleTest : public ektest::GameTest {
protected:
    void SetUp() override {
        ektest::GameTest::SetUp();
        resetWordPuzzleGlobals();
    }
    void TearDown() override {
        resetWordPuzzleGlobals();
        appconfig::setDictionaryService(appconfig::DictionaryHost, "");
        ektest::GameTest::TearDown();
    }

    ek::Settings& store() { return ek::Settings::getInstance(); }

    // Files of the test's own, found before the shipped ones.
    void useFiles(const std::string& levels, const std::string& bonus = R"({"extra": []})") {
        ek::FileUtils& files = ek::FileUtils::getInstance();
        const std::string dir = writableDir() + "wordfiles/";
        files.createDirectory(dir);
        files.writeStringToFile(levels, dir + "Worldlevel_2.json");
        files.writeStringToFile(bonus, dir + "World_extrawords.json");
        files.addSearchPath(dir, true);
    }

    // The play area of `level`, past its first second.
    WordPlayArea* open(int level) {
        WorldWhichLevel = level;
        runScene(WordPlayArea::createScene());
        advance(1.1f);
        return area();
    }
    WordPlayArea* area() const {
        for (ek::Node* child : scene()->getChildren())
            if (auto* found = dynamic_cast<WordPlayArea*>(child)) return found;
        return nullptr;
    }

    // The design point of wheel letter i (where its highlight stands).
    ek::Vec2 letterPoint(int i) {
        WordPlayArea* a = area();
        return a->wheel->convertToWorldSpace(a->highlights[i]->getPosition());
    }
    // Index on the wheel of the first letter c that is not in `skip`.
    int letterIndex(char c) { return static_cast<int>(area()->level.letters.find(c)); }

    // Drags through the wheel letters of `word` (each letter's first place on the wheel) and lifts.
    void spell(const std::string& word) {
        std::string used(area()->level.letters.size(), ' ');
        for (std::size_t n = 0; n < word.size(); ++n) {
            int i = -1;
            for (std::size_t j = 0; j < area()->level.letters.size(); ++j)
                if (area()->level.letters[j] == word[n] && used[j] == ' ') {
                    i = static_cast<int>(j);
                    used[j] = 'x';
                    break;
                }
            ASSERT_GE(i, 0) << word;
            if (n == 0)
                touchBegin(letterPoint(i));
            else
                touchMove(letterPoint(i));
        }
        touchEnd(letterPoint(letterIndex(word.back())));
    }

    std::size_t sounds(const std::string& file) {
        return ek::AudioEngine::getInstance()->countCalls("playEffect", file);
    }
};

}  // namespace wptest
