// Translated texts over a small table of the test's own, the language setting, and the shipped table.
#include <cctype>
#include <ostream>
#include <string>

#include "app_fixture.h"
#include "core/MultiLanguage.h"
#include "storage/FileUtils.h"

namespace ektest {
namespace {

// Looks texts up in a small table written to disk for each test, then checks the stored language
// setting and the shipped table. A row is an array whose position is the language number, with
// English at 0. The rows here are uneven on purpose: one is short, one has an empty text and one
// is not an array, so each way of falling back to the key can be reached.
const char* const kTable = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
  <key>Play</key><array><string>PLAY!</string><string>Jouer</string><string>Spielen</string><string>Spelen</string></array>
  <key>Short</key><array><string>Short</string><string>Court</string><string>Kurz</string></array>
  <key>Blank</key><array><string>Blank</string><string></string></array>
  <key>NotAnArray</key><string>oops</string>
</dict></plist>
)";

class LanguageTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        ASSERT_TRUE(ek::FileUtils::getInstance().writeStringToFile(kTable, writableDir() + "table.plist"));
        // The count of 4 covers every top-level key, including the one whose value is not an
        // array; that entry is turned down only at lookup.
        ASSERT_EQ(loadTranslationTable(writableDir() + "table.plist"), 4u);
    }
};

struct LookupCase {
    int language;
    const char* text;
    const char* shown;
};

// GoogleTest finds this by argument type and prints the case readably in failure messages instead
// of as raw bytes.
void PrintTo(const LookupCase& c, std::ostream* os) {
    *os << "language " << c.language << ", \"" << c.text << "\"";
}

// WithParamInterface adds the parameter to a fixture that is already a test class; TestWithParam
// would bring in a second Test base.
class LookupTest : public LanguageTest, public ::testing::WithParamInterface<LookupCase> {};

TEST_P(LookupTest, TextInTheCurrentLanguageOrTheEnglishText) {
    LanguageID = GetParam().language;
    EXPECT_EQ(MultiLanguage(GetParam().text), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    Lookups, LookupTest,
    ::testing::Values(LookupCase{0, "Play", "PLAY!"},  // element 0, even where it differs from the key
                      LookupCase{1, "Play", "Jouer"}, LookupCase{3, "Play", "Spelen"},
                      LookupCase{5, "Short", "Short"},  // array too short: the English key
                      LookupCase{-1, "Play", "Play"},   // not a valid index
                      LookupCase{1, "Blank", ""},       // an empty translation stays empty
                      LookupCase{2, "Missing text", "Missing text"},
                      LookupCase{1, "NotAnArray", "NotAnArray"},
                      LookupCase{1, "play", "play"}),  // keys match exactly
    [](const auto& info) {
        const int language = info.param.language;
        std::string name =
            "Language" + (language < 0 ? "Minus" + std::to_string(-language) : std::to_string(language));
        name += '_';
        // Test names may hold only letters, digits and underscores and must be unique, so -1 with
        // "Play" becomes LanguageMinus1_Play. The cast matters because isalnum is undefined for
        // negative char values.
        for (const char* ch = info.param.text; *ch; ++ch) {
            name += std::isalnum(static_cast<unsigned char>(*ch)) ? *ch : '_';
        }
        return name;
    });

TEST_F(LanguageTest, BeforeTheTableIsLoadedEveryTextComesBackUnchanged) {
    // SetUp has already loaded a table, so the reset is what brings back the unloaded state.
    resetGlobals();
    LanguageID = 1;
    EXPECT_EQ(MultiLanguage("Play"), "Play");
}

TEST_F(LanguageTest, AMissingTableFileGivesEnglishEverywhere) {
    // A failed load also drops the table from SetUp; otherwise language 1 would still give
    // "Jouer".
    EXPECT_EQ(loadTranslationTable("no-such-table.plist"), 0u);
    LanguageID = 1;
    EXPECT_EQ(MultiLanguage("Play"), "Play");
}

TEST_F(LanguageTest, SetMultilanguageStoresTheChoiceAndLeavesTheGlobalAlone) {
    EXPECT_EQ(GetMultilanguage(), 0);
    LanguageID = 2;
    SetMultilanguage(7);
    EXPECT_EQ(GetMultilanguage(), 7);
    EXPECT_EQ(store().getIntegerForKey("HLanguageID"), 7);
    EXPECT_EQ(LanguageID, 2);
}

TEST_F(LanguageTest, ShippedTableHas32LanguagesPerTextWithEnglishFirst) {
    ASSERT_GT(loadTranslationTable("MultiLanguage.plist"), 0u);
    for (const auto& [key, value] : *towerPositions) {
        const ek::ValueVector& row = value.asValueVector();
        ASSERT_EQ(row.size(), 32u) << key;
        // The English text equals its key, so falling back to the key shows the same words as a
        // lookup in language 0.
        EXPECT_EQ(row[0].asString(), key);
        for (const ek::Value& text : row) EXPECT_FALSE(text.asString().empty()) << key;
    }
}

}  // namespace
}  // namespace ektest
