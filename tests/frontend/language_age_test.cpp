// The language list (what Done stores and where it leads, the rows, the layouts) and the age
// selection (its buttons, the way on to the story, what it stores).
#include <gtest/gtest.h>

#include <string>

#include "GameFixture.h"
#include "core/Globals.h"
#include "core/MultiLanguage.h"
#include "core/SC9Sprite.h"
#include "frontend/AgeSelectPopup.h"
#include "frontend/LanguageSelection.h"
#include "jni/JavaBridge.h"
#include "scene/Director.h"
#include "scene/Label.h"
#include "storage/FileUtils.h"
#include "storage/Settings.h"
#include "ui/Button.h"
#include "ui/ScrollView.h"

using ek::JavaBridge;
using TouchType = ek::ui::Widget::TouchEventType;

namespace {

// The Java class name under which the tests ask JavaBridge how often an ad method was called.
const char* const kTev = "org/stagekit/lib/TevActivity";

// A translation's place in its array is its language number, so LanguageID 1 turns "6-8" into "6-8
// ans". The "6-8" entry is what the age test reads back; the other age texts have no entry and
// must come through unchanged.
const char* const kTable = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
  <key>Play</key><array><string>Play</string><string>Jouer</string><string>Spielen</string></array>
  <key>6-8</key><array><string>6-8</string><string>6-8 ans</string></array>
</dict></plist>
)";

// Both the language tests and, through AgeTest, the age tests start from this fixture: an iPhone 5
// layout and a small translation table loaded from disk.
class ChoiceTest : public ektest::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        isIphone5 = true;
        I5_Width = 130;
        ASSERT_TRUE(ek::FileUtils::getInstance().writeStringToFile(kTable, writableDir() + "table.plist"));
        // The loader returns the number of keys, here "Play" and "6-8". The file has to be written
        // first because the loader takes a path, and an assert is used because the French texts
        // below depend on it.
        ASSERT_EQ(loadTranslationTable(writableDir() + "table.plist"), 2u);
    }
    ek::Settings& store() { return ek::Settings::getInstance(); }

    LanguageSelection* openLanguages() {
        LanguageSelection* popup = LanguageSelection::create();
        scene()->addChild(popup, 1000);
        return popup;
    }
    static void tapRow(LanguageSelection* popup, int row) {
        // Calls the handler directly with the end of a touch, so a row can be picked even when it
        // is scrolled out of view. The real touch path is covered by ARowIsChosenByATouchOnIt.
        popup->LangBTNPressed(popup->getRow(row), TouchType::ENDED);
    }
    static bool ticked(LanguageSelection* popup, int row) {
        // The tick is a permanent child that is shown or hidden, so a row is selected when its
        // tick is visible. There is no null check: the row must exist.
        return popup->getRow(row)->getChildByName("Tick")->isVisible();
    }
    // Adds the booleans up as 0 or 1 over the 32 rows, which shows that a new choice leaves no
    // second tick behind.
    static std::size_t tickedRows(LanguageSelection* popup) {
        std::size_t n = 0;
        for (int j = 0; j < 32; ++j) n += ticked(popup, j);
        return n;
    }
    // Finds the first direct child of the running scene that has type T. It does not search
    // deeper, and null means no such popup is open, which the tests use to prove that one has
    // closed.
    template <class T>
    T* sceneChild() const {
        for (ek::Node* child : scene()->getChildren()) {
            if (auto* found = dynamic_cast<T*>(child)) return found;
        }
        return nullptr;
    }
};

TEST_F(ChoiceTest, FirstStartDoneStoresTheLanguageAndOpensTheAgeSelection) {
    store().setBoolForKey("isLanguageFirstTime", true);
    store().setIntegerForKey("LanguageID", 0);  // as the first launch leaves it
    LanguageSelection* popup = openLanguages();
    EXPECT_TRUE(isLanguageScreen);
    // No row is preselected on the first start, although the stored language number is 0, which is
    // also the number of the English row.
    EXPECT_EQ(popup->getSelectedIndex(), -1);
    EXPECT_FALSE(popup->getDoneButton()->isVisible());
    EXPECT_EQ(tickedRows(popup), 0u);
    tapNode(popup->getDoneButton());  // hidden: nothing happens
    // Half a second is longer than the delay before Done opens the next popup, so a tap that had
    // wrongly counted would show by now.
    advance(0.5f);
    EXPECT_TRUE(store().getBoolForKey("isLanguageFirstTime"));
    EXPECT_TRUE(isLanguageScreen);

    tapRow(popup, 3);
    EXPECT_TRUE(popup->getDoneButton()->isVisible());
    EXPECT_TRUE(ticked(popup, 3));
    EXPECT_EQ(tickedRows(popup), 1u);
    EXPECT_EQ(popup->getRow(3)->getChildByName<ek::Label*>("LangName")->getTextColor(), ek::Color4B::WHITE);
    EXPECT_FALSE(store().hasKey("HLanguageID")) << "a row tap stores nothing";
    // The global still holds the old language: a row tap only moves the selection, and Done is
    // what applies it.
    EXPECT_EQ(LanguageID, 0);

    // Lets the tenth of a second pass in which a further tap after a row tap is ignored.
    advance(0.15f);
    tapNode(popup->getDoneButton());
    EXPECT_EQ(LanguageID, 3);
    EXPECT_EQ(GetMultilanguage(), 3);
    EXPECT_FALSE(store().getBoolForKey("isLanguageFirstTime"));
    // Checked next to the value so that the flag is known to be stored as false rather than
    // removed.
    EXPECT_TRUE(store().hasKey("isLanguageFirstTime"));
    EXPECT_EQ(store().getIntegerForKey("LanguageID"), 0) << "written only by the first launch";
    EXPECT_FALSE(isLanguageScreen);

    // The age selection is still missing 0.2 s after Done and present at 0.3 s, by which time the
    // language popup has left the scene.
    advance(0.2f);
    EXPECT_EQ(sceneChild<AgeSelectPopup>(), nullptr);
    advance(0.1f);
    AgeSelectPopup* age = sceneChild<AgeSelectPopup>();
    ASSERT_NE(age, nullptr);
    EXPECT_EQ(age->getLocalZOrder(), 1000);
    EXPECT_EQ(sceneChild<LanguageSelection>(), nullptr);
}

// Without the first-start flag the current language is preselected, so Done is visible without a
// row tap. Since the choice equals LanguageID, nothing is rebuilt.
TEST_F(ChoiceTest, ReopenedWithTheSameLanguageDoneOnlyCloses) {
    store().setBoolForKey("isGamePlayFirstTime", true);
    LanguageID = 2;
    ek::Scene* before = scene();
    LanguageSelection* popup = openLanguages();
    EXPECT_EQ(popup->getSelectedIndex(), 2);
    EXPECT_TRUE(ticked(popup, 2));
    EXPECT_TRUE(popup->getDoneButton()->isVisible());
    tapNode(popup->getDoneButton());
    // Well past the fifth of a second after which a changed language would replace the scene.
    advance(0.6f);
    EXPECT_EQ(sceneChild<LanguageSelection>(), nullptr);
    // The same scene pointer means the home screen was not built again.
    EXPECT_EQ(scene(), before);
    EXPECT_FALSE(store().hasKey("HLanguageID"));
    EXPECT_EQ(LanguageID, 2);
}

TEST_F(ChoiceTest, AnotherLanguageRebuildsTheHomeScreenInItAfterAFifthOfASecond) {
    store().setBoolForKey("isGamePlayFirstTime", true);
    ek::Scene* before = scene();
    LanguageSelection* popup = openLanguages();
    tapRow(popup, 1);
    // Row 0 was ticked on opening because LanguageID starts at 0; the tap on row 1 must take that
    // tick away.
    EXPECT_FALSE(ticked(popup, 0));
    advance(0.15f);
    tapNode(popup->getDoneButton());
    EXPECT_EQ(LanguageID, 1);
    EXPECT_EQ(GetMultilanguage(), 1);
    EXPECT_FALSE(store().hasKey("LanguageID"));
    // At 0.15 s the old scene still runs and at 0.25 s it has been replaced, which brackets the
    // 0.2 s delay. The language globals, by contrast, change at once with the tap on Done.
    advance(0.15f);
    EXPECT_EQ(scene(), before);
    advance(0.1f);
    ASSERT_NE(scene(), before);
    ek::Node* home = scene()->getChildByName("MainScreen");
    ASSERT_NE(home, nullptr);
    // Its texts are built in the new language: French labels take the system font.
    ek::Node* support = home->getChildByName("SupportButton");
    ASSERT_NE(support, nullptr);
    // The label hangs on the button's first child and not on the button itself, hence the step
    // through front().
    auto* caption = support->getChildren().front()->getChildByName<ek::Label*>("SupportLabel");
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->getSystemFontName(), "Arial Rounded MT Bold");
}

TEST_F(ChoiceTest, RowsFollowTheLanguageTableTopToBottom) {
    const char* const names[32] = {
        "English(English)",
        "French(Français)",
        "German(Deutsch)",
        "Dutch(Nederlands)",
        "Chinese(中文)",
        "Italian(Italiano)",
        "Indonasian(Bahasa Indonesia)",
        "Korean(한국어)",
        "Arabic(العربية)",
        "Vietnamese(Tiếng iệt)",
        "Spanish(Español)",
        "Persian(فارسی)",
        "Portuguese(Português)",
        "Japanese(日本語)",
        "Russian(Русский)",
        "Hindi(हिंदी)",
        "Greek(Ελληνικά)",
        "Turkish(Türkçe)",
        "Thai(ไทย)",
        "Hungarian(Magyar)",
        "Malay(Bahasa Melayu)",
        "Filipino(Filipino)",
        "Tagalog(Tagalog)",
        "Punjabi(ਪੰਜਾਬੀ)",
        "Hausa(Hausa)",
        "Myanmar(မြန်မာ)",
        "Ukrainian(Українська)",
        "Romanian(Română)",
        "Tamil(தமிழ்)",
        "Bengali(বাংলা)",
        "Telugu(తెలుగు)",
        "Polish(Polski)",
    };
    LanguageID = 1;  // names stand untranslated in every language
    // With this flag the list takes its narrow form: a 610 wide container and 585 wide rows,
    // against 944 for the rows of the full-width form.
    store().setBoolForKey("showadonlanguage", true);
    LanguageSelection* popup = openLanguages();
    // The height is 32 rows at a step of 113, which is 3616, plus 50 of margin.
    EXPECT_EQ(popup->getScrollView()->getInnerContainerSize(), ek::Size(610.0f, 3666.0f));
    for (int j = 0; j < 32; ++j) {
        ek::ui::Button* row = popup->getRow(j);
        ASSERT_NE(row, nullptr) << j;
        EXPECT_EQ(row->getTag(), 5000 + j);
        // Row 0 is the topmost at y 3604 and later rows go down by 113. With a row height of 98
        // this leaves a gap of 15 between neighbours.
        EXPECT_EQ(row->getPosition(), ek::Vec2(305.0f, 3604.0f - 113.0f * j)) << j;
        EXPECT_EQ(row->getContentSize(), ek::Size(585.0f, 98.0f));
        EXPECT_EQ(row->getChildByName<ek::Label*>("LangName")->getString(), names[j]) << j;
        EXPECT_NE(row->getChildByName("Flag"), nullptr) << j;
        EXPECT_EQ(ticked(popup, j), j == 1) << j;
    }
    // The last row as a plain number: 3604 - 113 * 31 = 101, so it still lies inside the
    // container.
    EXPECT_FLOAT_EQ(popup->getRow(31)->getPositionY(), 101.0f);
}

TEST_F(ChoiceTest, EveryLanguageNameIsArialFortyInItsBoxBesideTheFlag) {
    LanguageSelection* popup = openLanguages();
    for (int j = 0; j < 32; ++j) {
        SCOPED_TRACE(j);
        ek::ui::Button* row = popup->getRow(j);
        ASSERT_NE(row, nullptr);
        auto* name = row->getChildByName<ek::Label*>("LangName");
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(name->getSystemFontName(), "Arial");
        EXPECT_FLOAT_EQ(name->getSystemFontSize(), 40.0f);
        EXPECT_EQ(name->getDimensions(), ek::Size(360.0f, 37.0f));
        // Anchored at the left middle, so names of different lengths start at the same x of 110,
        // clear of the flag.
        EXPECT_EQ(name->getAnchorPoint(), ek::Vec2(0.0f, 0.5f));
        EXPECT_EQ(name->getPosition(), ek::Vec2(110.0f, row->getContentSize().height / 2.0f));
    }
}

TEST_F(ChoiceTest, RowTapsMoveTheSelectionAndASecondTapWithinATenthIsIgnored) {
    // Opens the list with nothing selected, so the first tap below is a real change.
    store().setBoolForKey("isLanguageFirstTime", true);
    LanguageSelection* popup = openLanguages();
    tapRow(popup, 2);
    // Row 4 is tapped 0.05 s after row 2 and is dropped. The next tap comes 0.15 s after the first
    // and is accepted, as is the one 0.15 s after that.
    advance(0.05f);
    tapRow(popup, 4);
    EXPECT_EQ(popup->getSelectedIndex(), 2);
    advance(0.1f);
    tapRow(popup, 2);  // the same row again stays selected
    EXPECT_EQ(popup->getSelectedIndex(), 2);
    EXPECT_TRUE(ticked(popup, 2));
    advance(0.15f);
    tapRow(popup, 4);
    EXPECT_EQ(popup->getSelectedIndex(), 4);
    EXPECT_FALSE(ticked(popup, 2));
    // The row that loses the selection must get its black text back; the chosen row's text is
    // white.
    EXPECT_EQ(popup->getRow(2)->getChildByName<ek::Label*>("LangName")->getTextColor(), ek::Color4B::BLACK);
    EXPECT_TRUE(ticked(popup, 4));
}

TEST_F(ChoiceTest, ARowIsChosenByATouchOnIt) {
    store().setBoolForKey("isLanguageFirstTime", true);
    LanguageSelection* popup = openLanguages();
    // Unlike tapRow this goes through touch handling, which shows that the row button is really
    // wired to the handler.
    tapNode(popup->getRow(0));
    EXPECT_EQ(popup->getSelectedIndex(), 0);
    EXPECT_TRUE(ticked(popup, 0));
}

TEST_F(ChoiceTest, BannerCheckRunsEveryThreeTenthsAfterTheFirstSecond) {
    store().setBoolForKey("isBannerShowFromConfig", true);
    openLanguages();
    // No call at 0.95 s, one at 1.05 s and a second at 1.35 s: the checks fall at 1.0 s and 1.3 s.
    advance(0.95f);
    EXPECT_EQ(JavaBridge::callCount(kTev, "hideBannerAdds"), 0u);
    advance(0.1f);
    EXPECT_EQ(JavaBridge::callCount(kTev, "hideBannerAdds"), 1u);
    advance(0.3f);
    EXPECT_EQ(JavaBridge::callCount(kTev, "hideBannerAdds"), 2u);
}

TEST_F(ChoiceTest, ListLayoutsWithAndWithoutTheSquareBanner) {
    WidthAdjust = 115.0f;  // w = 100
    NotchPixel = 30.0f;
    // One row of settings followed by the layout they must give. The last case combines a shown
    // banner with a small scale ratio: the list grows from 680 to 780, sits 50 lower, and the
    // whole content layer moves up by 80.
    const struct {
        const char* name;
        bool gamePlayed, bannerShown;
        float scaleRatio;
        bool fullWidth;
        ek::Vec2 scrollAt;
        ek::Size scrollSize;
        float rowWidth, contentY;
    } cases[] = {
        {"first start, no banner",
         false,
         false,
         1.0f,
         true,
         {512.0f, 279.0f},
         {964.0f, 680.0f},
         944.0f,
         0.0f},
        {"later, with banner", true, false, 1.0f, false, {892.0f, 329.0f}, {710.0f, 680.0f}, 685.0f, 0.0f},
        {"short screen, banner shown",
         true,
         true,
         0.86f,
         false,
         {892.0f, 279.0f},
         {710.0f, 780.0f},
         685.0f,
         80.0f},
    };
    for (const auto& c : cases) {
        // The settings are stored before the popup is created, because the layout is already fixed
        // when it opens.
        store().setBoolForKey("isGamePlayFirstTime", c.gamePlayed);
        store().setBoolForKey("IsSQBannerShown", c.bannerShown);
        store().setFloatForKey("Scale_Ratio", c.scaleRatio);
        LanguageSelection* popup = openLanguages();
        EXPECT_EQ(popup->isFullWidth(), c.fullWidth) << c.name;
        EXPECT_EQ(popup->getScrollView()->getPosition(), c.scrollAt) << c.name;
        EXPECT_EQ(popup->getScrollView()->getContentSize(), c.scrollSize) << c.name;
        EXPECT_FLOAT_EQ(popup->getRow(0)->getContentSize().width, c.rowWidth) << c.name;
        EXPECT_FLOAT_EQ(popup->getContentLayer()->getPositionY(), c.contentY) << c.name;
        // Takes the popup away so that the next case is measured alone in the scene.
        popup->removeFromParent();
    }
}

// --- age selection ---

class AgeTest : public ChoiceTest {
protected:
    // Returns a popup that already accepts taps. A test that must look at the state right after
    // opening creates the popup itself.
    AgeSelectPopup* openAges() {
        AgeSelectPopup* popup = AgeSelectPopup::create();
        scene()->addChild(popup, 1000);
        advance(0.1f);  // the content layer is busy for 0.05 s after opening
        return popup;
    }
    static void tapAge(AgeSelectPopup* popup, int index) {
        popup->LangBTNPressed(popup->getButton(index), TouchType::ENDED);
    }
};

TEST_F(AgeTest, SixAgeGroupsTopToBottomAndNoDoneOrClose) {
    // Expected in French. Only "6-8" is in the table, so the other five texts appear as their
    // keys.
    const char* const texts[6] = {"5 and under", "6-8 ans", "9-12", "13-15", "16-17", "18 and over"};
    LanguageID = 1;
    store().setBoolForKey("showadonagescreen", true);
    AgeSelectPopup* popup = openAges();
    EXPECT_EQ(popup->getScrollView()->getInnerContainerSize(), ek::Size(610.0f, 686.0f));
    EXPECT_FALSE(popup->getScrollView()->isTouchEnabled());
    for (int i = 0; i < 6; ++i) {
        ek::ui::Button* button = popup->getButton(i);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->getTag(), 5000 + i);
        // Button 0 is at y 619 and button 5 at 619 - 530 = 89. The step of 106 leaves 6 between
        // buttons of height 100.
        EXPECT_EQ(button->getPosition(), ek::Vec2(305.0f, 619.0f - 106.0f * i)) << i;
        EXPECT_EQ(button->getContentSize(), ek::Size(585.0f, 100.0f));
        EXPECT_EQ(button->getChildByName<ek::Label*>("AgeText")->getString(), texts[i]) << i;
    }
    // Both buttons exist but are parked far off the screen, where no touch reaches them. Tapping
    // an age is the way on.
    EXPECT_EQ(popup->getDoneButton()->getPosition(), ek::Vec2(100000.0f, 100000.0f));
    EXPECT_EQ(popup->getCloseButton()->getPosition(), ek::Vec2(100000.0f, 100000.0f));
}

TEST_F(AgeTest, AnyAgeLeadsToTheStoryAndOnlyMarksTheFirstStartOver) {
    for (int i = 0; i < 6; ++i) {
        // The previous pass ended on the story, so the next age needs a fresh scene to open in.
        runScene(ek::Scene::create());
        tick();
        // Despite its name the flag is true once the first start is over. The previous pass left
        // it true, so it is reset here.
        store().setBoolForKey("isGamePlayFirstTime", false);
        AgeSelectPopup* popup = openAges();
        tapAge(popup, i);
        EXPECT_EQ(popup->getSelectedIndex(), i);
        // The flag is still false 0.2 s after the tap and true at 0.3 s, while the story appears
        // only later, by 0.55 s.
        advance(0.2f);
        EXPECT_FALSE(store().getBoolForKey("isGamePlayFirstTime")) << i;
        advance(0.1f);
        EXPECT_TRUE(store().getBoolForKey("isGamePlayFirstTime")) << i;
        EXPECT_EQ(scene()->getChildByName("StoryScreen"), nullptr) << i;
        advance(0.25f);
        EXPECT_NE(scene()->getChildByName("StoryScreen"), nullptr) << i;
    }
}

TEST_F(AgeTest, LaterStartsGoStraightToTheStoryAndFurtherTapsAreIgnored) {
    store().setBoolForKey("isGamePlayFirstTime", true);
    AgeSelectPopup* popup = openAges();
    tapNode(popup->getButton(0));
    EXPECT_EQ(popup->getSelectedIndex(), 0);
    // The first choice holds the input until the story opens, so a tap on another age 0.15 s later
    // must not change the index.
    advance(0.15f);
    tapAge(popup, 4);
    EXPECT_EQ(popup->getSelectedIndex(), 0) << "the content layer is still busy";
    // The story is there 0.3 s after the tap, sooner than on a first start, where it is still
    // missing at that time.
    advance(0.15f);
    EXPECT_NE(scene()->getChildByName("StoryScreen"), nullptr);
}

TEST_F(AgeTest, FullWidthListWhenNoBannerIsExpected) {
    NotchPixel = 30.0f;
    AgeSelectPopup* popup = openAges();
    ASSERT_TRUE(popup->isFullWidth());
    EXPECT_EQ(popup->getScrollView()->getPosition(), ek::Vec2(512.0f, 289.0f));
    EXPECT_EQ(popup->getScrollView()->getContentSize(), ek::Size(964.0f, 680.0f));
    EXPECT_FLOAT_EQ(popup->getButton(5)->getContentSize().width, 944.0f);

    // The full-width popup asks for no native ad, so the single call counted at the end belongs to
    // the second popup.
    EXPECT_EQ(JavaBridge::callCount(kTev, "showNativeAdds"), 0u);

    store().setBoolForKey("showadonagescreen", true);
    store().setBoolForKey("isSQBannerShowFromConfig", true);
    // Created by hand because openAges lets 0.1 s pass, and the ad call has to be seen missing at
    // first and made within 0.05 s.
    AgeSelectPopup* withBanner = AgeSelectPopup::create();
    scene()->addChild(withBanner, 1000);
    EXPECT_FALSE(withBanner->isFullWidth());
    EXPECT_EQ(withBanner->getScrollView()->getPosition(), ek::Vec2(842.0f, 339.0f));
    EXPECT_EQ(JavaBridge::callCount(kTev, "showNativeAdds"), 0u);
    advance(0.05f);
    EXPECT_EQ(JavaBridge::callCount(kTev, "showNativeAdds"), 1u);
}

}  // namespace
