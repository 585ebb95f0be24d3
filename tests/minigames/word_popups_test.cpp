// The bonus-words list and the definitions popup, with the dictionary service played by a local
// server: a good answer, an error, a time-out, a malformed body and answers that come too late.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "LocalHttpServer.h"
#include "WordPuzzleFixture.h"
#include "minigames/wordpuzzle/ExtraWords.h"
#include "minigames/wordpuzzle/WorldDictionaryClass.h"
#include "network/HttpClient.h"
#include "promotion/moreApp.h"
#include "render/Image.h"
#include "storage/FileUtils.h"
#include "scene/Label.h"
#include "ui/ScrollView.h"

namespace {

using Route = ektest::LocalHttpServer::Route;

class ExtraWordsTest : public wptest::WordPuzzleTest {
protected:
    // The popup joins the scene before it gets its words, as the definitions popup below does. The
    // returned pointer is a plain one: a test that closes the popup and still reads it has to hold
    // a reference of its own.
    ExtraWords* popup(std::vector<std::string> words) {
        ExtraWords* p = ExtraWords::create();
        scene()->addChild(p);
        p->setWords(std::move(words));
        return p;
    }
};

// The note exists only for an empty list: here emptyNote is set and there are no word labels,
// while the eleven words of the next test leave it null.
TEST_F(ExtraWordsTest, EmptyListShowsTheNote) {
    ExtraWords* p = popup({});
    ASSERT_NE(p->emptyNote, nullptr);
    EXPECT_EQ(p->emptyNote->getString(), "No Extra Word");
    EXPECT_EQ(p->emptyNote->getPosition(), ek::Vec2(568, 300));
    EXPECT_TRUE(p->wordLabels.empty());
}

TEST_F(ExtraWordsTest, ColumnsOfFive) {
    ExtraWords* p = popup({"ONE", "TWO", "SIX", "TEN", "NET", "TOE", "A", "B", "C", "D", "E"});
    EXPECT_EQ(p->emptyNote, nullptr);
    // Word i stands in column i / 5 and row i % 5, with columns 160 apart and rows 40 apart. The
    // first column starts at y 408 and the later ones at 403, so one formula for every column
    // would not match. Word 10 is column 2, row 0: x = 324 + 2 * 160 = 644, y = 403.
    const ek::Vec2 expected[] = {{324, 408}, {324, 368}, {324, 328}, {324, 288}, {324, 248}, {484, 403},
                                 {484, 363}, {484, 323}, {484, 283}, {484, 243}, {644, 403}};
    ASSERT_EQ(p->wordLabels.size(), 11u);
    for (int i = 0; i < 11; ++i) EXPECT_EQ(p->wordLabels[i]->getPosition(), expected[i]) << i;
    EXPECT_EQ(p->wordLabels[5]->getString(), "TOE");
    EXPECT_EQ(p->wordLabels[0]->getAnchorPoint(), ek::Vec2(0.0f, 0.5f));
}

TEST_F(ExtraWordsTest, CloseRemovesItOnceAndASecondTapIsIgnored) {
    ExtraWords* p = popup({"ONE"});
    // Closing takes the popup out of the scene, and the last check still asks it for its parent.
    // This reference keeps the object alive until then.
    ek::RefPtr<ExtraWords> keep(p);
    advance(0.4f);  // past the opening effect
    // The close button's position is relative to mainLayer, not to the popup, so mainLayer does
    // the conversion. The point is taken once the opening effect is over and is used for both
    // taps.
    const ek::Vec2 close = p->mainLayer->convertToWorldSpace(p->closeButton->getPosition());
    tapAt(close);
    EXPECT_EQ(ek::AudioEngine::getInstance()->countCalls("playEffect", "ui tap.mp3"), 1u);
    // The popup is still closing here. The effect count staying at 1 shows that the second tap did
    // not reach the close action again.
    tapAt(close);
    EXPECT_EQ(ek::AudioEngine::getInstance()->countCalls("playEffect", "ui tap.mp3"), 1u);
    advance(0.6f);
    EXPECT_EQ(p->getParent(), nullptr);
}

// Each test gets its own fixture and so its own server, which is why a test can compare
// server.requests() with an exact total. The popup is driven through ticks, while the server's
// delays run in wall time, so the tests have to let both pass.
class DefinitionsTest : public wptest::WordPuzzleTest {
protected:
    void SetUp() override {
        WordPuzzleTest::SetUp();
        // A fatal failure in SetUp makes gtest skip the test body, so no test waits for answers
        // from a server that did not start. TearDown still runs.
        ASSERT_TRUE(server.isRunning());
        appconfig::setDictionaryService(server.url(""), "0123456789abcdef0123456789abcdef0123456789abcdef0");
        forgetMoreAppIconsAsked();
    }
    void TearDown() override {
        // The client goes before the server it talks to, and the base fixture, which was set up
        // first, is taken down last.
        ek::HttpClient::destroyInstance();
        server.stop();
        WordPuzzleTest::TearDown();
    }

    // The word has to be given in lower case: the popup receives "CAT" but asks for "cat", and a
    // route under the capitals would not be met.
    static std::string path(const std::string& word) { return "/v4/word.json/" + word + "/definitions"; }
    // Builds a JSON list numbered from 1: entries(2) gives [{"text": "meaning 1"},{"text":
    // "meaning 2"}]. The numbers let a test see which entries were shown and in what order.
    static std::string entries(int count) {
        std::string body = "[";
        for (int i = 1; i <= count; ++i)
            body += (i > 1 ? "," : "") + ek::formatString(R"({"text": "meaning %d"})", i);
        return body + "]";
    }
    // The delay is in seconds of wall time. Set the route before the popup shows the word, because
    // showing a word without a kept text sends the request.
    void route(const std::string& word, int status, const std::string& body, double delay = 0.0) {
        Route r;
        r.status = status;
        r.body = body;
        r.delaySeconds = delay;
        server.setRoute(path(word), r);
    }

    // setWords shows the first word at once: its kept text if there is one, otherwise "No words
    // found" until a good answer comes. A dist_ key that a test wants to be found must therefore
    // be stored before this call.
    WorldDictionaryClass* popup(std::vector<std::string> words) {
        WorldDictionaryClass* p = WorldDictionaryClass::create();
        scene()->addChild(p, 5000, 5000);
        p->setWords(std::move(words));
        return p;
    }
    // Ticks until the popup has handled `count` answers (at most 5 s of wall time).
    void waitForAnswers(ek::WeakPtr<WorldDictionaryClass> p, int count) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        // The weak pointer turns false if the popup is destroyed, which ends the loop instead of
        // reading a dead object. The count runs from the popup's creation and includes failed and
        // dropped answers, so a second wait on the same popup asks for 2, not 1.
        while (p && p->answersHandled < count && std::chrono::steady_clock::now() < deadline) {
            tick();
            // Answers travel in wall time, so ticks alone could run far ahead of the server. The
            // short sleep gives it time to answer.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // A fatal assertion in a helper leaves only the helper. The calling test goes on after a
        // failed wait, so its later checks may fail as well.
        ASSERT_TRUE(p);
        ASSERT_EQ(p->answersHandled, count);
    }
    void tapButton(WorldDictionaryClass* p, ek::Node* button) {
        tapAt(p->convertToWorldSpace(button->getPosition()));
    }

    ektest::LocalHttpServer server;
};

TEST_F(DefinitionsTest, GoodAnswerIsShownAndCachedUnderTheLowerCaseWord) {
    route("cat", 200, entries(3));
    WorldDictionaryClass* p = popup({"CAT"});
    EXPECT_EQ(p->title->getString(), "cat");
    EXPECT_EQ(p->text->getString(), "No words found");
    EXPECT_FALSE(p->nextButton->isVisible());
    EXPECT_FALSE(p->previousButton->isVisible());
    waitForAnswers(p, 1);
    // Each definition is put after two line breaks and a space. The same finished string is shown
    // and stored, so a kept text needs no JSON parsing later.
    const std::string expected = "\n\n meaning 1\n\n meaning 2\n\n meaning 3";
    EXPECT_EQ(p->text->getString(), expected);
    EXPECT_EQ(store().getStringForKey("dist_cat"), expected);
    // A line counts as 40 high and the scroll area is never lower than 560. If nothing wraps, this
    // text has 7 lines: the label stands at y 280, and the inner container stays at 560.
    const float height = p->text->getStringNumLines() * 40.0f;
    EXPECT_EQ(p->scroll->getInnerContainerSize().height, std::max(height, 560.0f));
    EXPECT_FLOAT_EQ(p->text->getPositionY(), height);

    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "GET");
    EXPECT_EQ(requests[0].target, "/v4/word.json/cat/definitions");
    EXPECT_EQ(requests[0].header("content-type"), "application/json; charset=utf-8");
    EXPECT_EQ(requests[0].header("accept"), "application/json");
    EXPECT_EQ(requests[0].header("api_key"), "0123456789abcdef0123456789abcdef0123456789abcdef0");
    // The search is for the first sixteen characters of the key, so a log line with a shortened
    // key fails too.
    for (const std::string& line : logLines())
        EXPECT_EQ(line.find("0123456789abcdef"), std::string::npos) << line;
}

TEST_F(DefinitionsTest, OnlyTheFirstTenEntriesAndEntriesWithoutText) {
    route("tea", 200, entries(12));
    WorldDictionaryClass* p = popup({"TEA"});
    waitForAnswers(p, 1);
    EXPECT_NE(p->text->getString().find("meaning 10"), std::string::npos);
    EXPECT_EQ(p->text->getString().find("meaning 11"), std::string::npos);

    // An entry without a text, or one that is not an object, still takes its place as an empty
    // definition. Three entries therefore give three prefixes, with words only after the second.
    route("eat", 200, R"([{"word": "eat"}, {"text": "to take food"}, 7])");
    WorldDictionaryClass* q = popup({"EAT"});
    waitForAnswers(q, 1);
    EXPECT_EQ(q->text->getString(), "\n\n \n\n to take food\n\n ");
}

TEST_F(DefinitionsTest, FailedAnswersChangeNothingAndAreAskedAgain) {
    struct Case {
        const char* name;
        int status;
        const char* body;
    };
    // Each case fails at a different point. The 500 answer has a well-formed list, so only its
    // status rules it out; the second body breaks off inside a string; the third parses but is no
    // list; the last is a list with nothing to show.
    const Case cases[] = {{"error", 500, R"([{"text": "server trouble"}])"},
                          {"malformed", 200, R"([{"text": "cut off)"},
                          {"object", 200, R"({"text": "not a list"})"},
                          {"empty", 200, "[]"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        route("dog", c.status, c.body);
        WorldDictionaryClass* p = popup({"DOG"});
        waitForAnswers(p, 1);
        EXPECT_EQ(p->text->getString(), "No words found");
        EXPECT_EQ(store().getStringForKey("dist_dog"), "");
        p->removeFromParent();
    }
    // One request for each popup: a failed answer is not kept under dist_dog, so the next popup
    // with the same word asks again.
    EXPECT_EQ(server.requests().size(), 4u);
}

// The scroll list shows ten definitions of a sentence or two; an 8 MB answer froze the game and was
// kept and shown again.
TEST_F(DefinitionsTest, OverlongAnswersAreRefusedAndOverlongDefinitionsLeftOut) {
    // The body is valid JSON padded with spaces, so its size is the only reason to refuse it: 1 +
    // 1048576 + 20 = 1048597 bytes, the number expected in the log.
    route("fig", 200, "[" + std::string(1 << 20, ' ') + R"({"text": "a fruit"}])");
    WorldDictionaryClass* p = popup({"FIG"});
    waitForAnswers(p, 1);
    EXPECT_EQ(p->text->getString(), "No words found");
    EXPECT_EQ(store().getStringForKey("dist_fig"), "");
    EXPECT_TRUE(logged("definitions answer: 1048597 bytes refused (at most 262144)"));

    // A definition of exactly 1000 bytes is shown and one of 1001 is left out, but its empty place
    // stays between its neighbours. The log counts from 0, so "definition 1" is the second entry.
    const std::string longest(1000, 'a');
    route("ant", 200, R"([{"text": ")" + longest + R"("}, {"text": ")" + longest + R"(b"}, {"text": "small"}])");
    WorldDictionaryClass* q = popup({"ANT"});
    waitForAnswers(q, 1);
    EXPECT_EQ(q->text->getString(), "\n\n " + longest + "\n\n \n\n small");
    EXPECT_TRUE(logged("definition 1 of \"ant\" left out: 1001 bytes (at most 1000)"));
}

TEST_F(DefinitionsTest, AKeptTextLongerThanTenDefinitionsIsDroppedAndAskedAgain) {
    route("owl", 200, entries(1));
    // The limit on a kept text is ten definitions of 1000 bytes, each with its 3-byte prefix: 10 *
    // 1003 = 10030. The text for "owl" is one byte over and is replaced by a new answer; the one
    // for "cat" is exactly at the limit and is used without a request.
    store().setStringForKey("dist_owl", std::string(10 * 1003 + 1, 'x'));
    store().setStringForKey("dist_cat", std::string(10 * 1003, 'x'));
    WorldDictionaryClass* p = popup({"OWL", "CAT"});
    waitForAnswers(p, 1);
    EXPECT_EQ(store().getStringForKey("dist_owl"), "\n\n meaning 1");
    tapButton(p, p->nextButton);
    EXPECT_EQ(p->text->getString(), std::string(10 * 1003, 'x'));  // at the limit: shown
    EXPECT_EQ(server.requests().size(), 1u);
}

TEST_F(DefinitionsTest, TimeOutChangesNothing) {
    // The server holds its answer for a whole second, far beyond both limits, so the client gives
    // up first. The time-out still counts as a handled answer, which is what ends the wait.
    ek::HttpClient::getInstance()->setTimeoutForConnect(0.2f);
    ek::HttpClient::getInstance()->setTimeoutForRead(0.1f);
    route("cow", 200, entries(1), 1.0);
    WorldDictionaryClass* p = popup({"COW"});
    waitForAnswers(p, 1);
    EXPECT_EQ(p->text->getString(), "No words found");
    EXPECT_EQ(store().getStringForKey("dist_cow"), "");
}

TEST_F(DefinitionsTest, CachedWordsMakeNoRequestWhilePaging) {
    store().setStringForKey("dist_ant", "\n\n a small insect");
    store().setStringForKey("dist_net", "\n\n a mesh");
    WorldDictionaryClass* p = popup({"ANT", "NET"});
    EXPECT_EQ(p->text->getString(), "\n\n a small insect");
    EXPECT_TRUE(p->nextButton->isVisible());
    tapButton(p, p->nextButton);
    EXPECT_EQ(p->title->getString(), "net");
    EXPECT_EQ(p->text->getString(), "\n\n a mesh");
    EXPECT_FALSE(p->nextButton->isVisible());
    EXPECT_TRUE(p->previousButton->isVisible());
    advance(0.4f);
    tapButton(p, p->previousButton);
    EXPECT_EQ(p->title->getString(), "ant");
    EXPECT_FALSE(p->previousButton->isVisible());
    EXPECT_TRUE(p->nextButton->isVisible());
    // A few ticks pass first, so that a request started late would have a chance to show up in the
    // server's list.
    for (int i = 0; i < 10; ++i) tick();
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(DefinitionsTest, AnswerForAWordNoLongerShownIsDropped) {
    route("ant", 200, entries(2), 0.3);
    store().setStringForKey("dist_net", "\n\n a mesh");
    WorldDictionaryClass* p = popup({"ANT", "NET"});
    tapButton(p, p->nextButton);  // before the answer for "ant" arrives
    // "net" has a kept text and asks for nothing, so the one answer counted here is the late one
    // for "ant". It is counted but neither shown nor stored, and that is why going back to "ant"
    // has to ask again.
    waitForAnswers(p, 1);
    EXPECT_EQ(p->text->getString(), "\n\n a mesh");
    EXPECT_EQ(store().getStringForKey("dist_ant"), "");
    advance(0.4f);
    tapButton(p, p->previousButton);  // asked again
    waitForAnswers(p, 2);
    EXPECT_EQ(store().getStringForKey("dist_ant"), "\n\n meaning 1\n\n meaning 2");
}

TEST_F(DefinitionsTest, AnswersAfterThePopupClosedAreDropped) {
    // One arrives while the popup slides away, one after it is gone.
    route("cat", 200, entries(1), 0.1);
    route("dog", 200, entries(1), 0.5);
    WorldDictionaryClass* sliding = popup({"CAT"});
    // The closed popup may be destroyed by any later tick. The weak handle lets the test check
    // that it still exists before reading it.
    ek::WeakPtr<WorldDictionaryClass> slidingHandle(sliding);
    tapButton(sliding, sliding->closeButton);
    std::this_thread::sleep_for(std::chrono::milliseconds(400));  // the answer waits for the next tick
    // No tick ran during the sleep, so the popup has not finished sliding. These three ticks
    // deliver the answer while it still exists: it is counted, but the text and the store stay as
    // they were.
    for (int i = 0; i < 3; ++i) tick();
    ASSERT_TRUE(slidingHandle);
    EXPECT_EQ(slidingHandle->answersHandled, 1);
    EXPECT_EQ(slidingHandle->text->getString(), "No words found");
    EXPECT_EQ(store().getStringForKey("dist_cat"), "");

    WorldDictionaryClass* gone = popup({"DOG"});
    ek::WeakPtr<WorldDictionaryClass> goneHandle(gone);
    tapButton(gone, gone->closeButton);
    advance(0.6f);
    EXPECT_FALSE(goneHandle);
    // The answer for "dog" is due after 0.5 s. Ticking for 0.8 s of wall time makes sure it
    // arrives with no popup left to take it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(800);
    while (std::chrono::steady_clock::now() < deadline) {
        tick();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(server.requests().size(), 2u);
    EXPECT_EQ(store().getStringForKey("dist_dog"), "");
}

// The promotion list and six icons are held by the server (four fill the client's slots, three wait);
// the definitions still come at once, and the icons' answers, let go last to first, are still
// handled in the order they were asked for, after the list's.
TEST_F(DefinitionsTest, TheDefinitionsComeAtOnceWhileThePromotionListAndItsIconsAreHeld) {
    Route list;
    list.body = R"({"more_apps":[]})";
    // A route with a gate holds its answer until openGate is called with the same name, so the
    // test fixes the order of the answers without relying on delays.
    list.gate = "list";
    server.setRoute("/list", list);
    // The icons are answered with a real encoded picture, 4 by 4 pixels of 4 bytes each.
    ek::Image* picture = ek::Image::create();
    const std::vector<unsigned char> rgba(4 * 4 * 4, 90);
    ASSERT_TRUE(picture->initWithRawData(rgba.data(), 4, 4, true));
    const std::vector<unsigned char> png = picture->encodePNG(false);
    const int icons = 6;
    for (int i = 0; i < icons; ++i) {
        Route icon;
        icon.body.assign(png.begin(), png.end());
        icon.gate = "icon " + std::to_string(i);
        server.setRoute("/i/" + std::to_string(i) + ".png", icon);
    }
    // The list is asked for before the icons. The checks below depend on this order, because
    // answers are handled in the order of asking.
    DownloadMoreAppJson(server.url("/list"));
    for (int i = 0; i < icons; ++i)
        DownloadMoreAppAppIcon("com.maker.n" + std::to_string(i), server.url("/i/" + std::to_string(i) + ".png"));
    // The _IconUrl key is the sign that an icon's answer has been handled. The icon's file is no
    // such sign, since it can be on disk earlier.
    const auto iconKnown = [this](int i) {
        return !store().getStringForKey("Appcom.maker.n" + std::to_string(i) + "_IconUrl").empty();
    };

    route("cat", 200, entries(2));
    WorldDictionaryClass* p = popup({"CAT"});
    waitForAnswers(p, 1);
    EXPECT_EQ(p->text->getString(), "\n\n meaning 1\n\n meaning 2");
    EXPECT_EQ(MoreAppJsonContent, "");
    for (int i = 0; i < icons; ++i) EXPECT_FALSE(iconKnown(i)) << i;

    // Icons 5 to 1 are answered; each waits for the answers asked for before it.
    for (int i = icons - 1; i >= 1; --i) server.openGate("icon " + std::to_string(i));
    // Icon 5 was asked for last. Its file shows that its answer has arrived, although nothing may
    // be handled while the list and icon 0 are still held.
    const std::string fileOfLast = ek::FileUtils::getInstance().getWritablePath() + "com.maker.n5_MoreAppIcon.png";
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!ek::FileUtils::getInstance().isFileExist(fileOfLast) && std::chrono::steady_clock::now() < deadline) {
        tick();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    for (int i = 0; i < 5; ++i) tick();
    for (int i = 0; i < icons; ++i) EXPECT_FALSE(iconKnown(i)) << i;
    server.openGate("list");
    server.openGate("icon 0");
    const auto handled = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    std::vector<int> seen;
    while (seen.size() < icons && std::chrono::steady_clock::now() < handled) {
        tick();
        for (int i = 0; i < icons; ++i) {
            // Records each icon once, in the tick in which its key first appears. Icons found in
            // the same tick are added in index order, whatever their real order was.
            if (iconKnown(i) && std::find(seen.begin(), seen.end(), i) == seen.end()) seen.push_back(i);
        }
        // The list's answer comes before any icon's.
        if (!seen.empty()) {
            EXPECT_EQ(MoreAppJsonContent, R"({"more_apps":[]})");
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // The pair check below divides each index by 2: 0, 1, 2, 3, 4, 5 become 0, 0, 1, 1, 2, 2,
    // which must not fall. Icon 4 before icon 1 would give 2 before 0 and fail, while 1 before 0
    // would pass.
    ASSERT_EQ(seen.size(), static_cast<std::size_t>(icons));
    // Two a tick: within a tick the order does not show, so check pairs.
    for (int i = 0; i + 1 < icons; ++i) EXPECT_LE(seen[i] / 2, seen[i + 1] / 2) << i;
}

// The middle word is reached once with the next button and once with the previous one, so an arrow
// hidden at either end has to come back. All three texts are kept beforehand, so no answer is
// waited for.
TEST_F(DefinitionsTest, BothArrowsShowOnAMiddleWordPagedToFromEitherSide) {
    store().setStringForKey("dist_ant", "\n\n a small insect");
    store().setStringForKey("dist_net", "\n\n a mesh");
    store().setStringForKey("dist_ten", "\n\n a number");
    WorldDictionaryClass* p = popup({"ANT", "NET", "TEN"});
    tapButton(p, p->nextButton);
    advance(0.4f);
    EXPECT_EQ(p->title->getString(), "net");
    EXPECT_TRUE(p->previousButton->isVisible());
    EXPECT_TRUE(p->nextButton->isVisible());
    tapButton(p, p->nextButton);
    advance(0.4f);
    EXPECT_FALSE(p->nextButton->isVisible());
    tapButton(p, p->previousButton);
    advance(0.4f);
    EXPECT_EQ(p->title->getString(), "net");
    EXPECT_TRUE(p->previousButton->isVisible());
    EXPECT_TRUE(p->nextButton->isVisible());
}

}  // namespace
