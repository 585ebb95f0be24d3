// The JSON reader of outside text, and every reader of the game that uses it, fed deeply nested text
// on a thread with the stack of an ordinary Android thread (1 MiB).
#include <pthread.h>

#include <functional>
#include <string>

#include "GameFixture.h"
#include "core/FileHelpers.h"
#include "core/JsonText.h"
#include "minigames/wordpuzzle/WordPuzzleData.h"
#include "minigames/wordpuzzle/WorldDictionaryClass.h"
#include "network/HttpClient.h"
#include "promotion/PromotionData.h"
#include "scene/Label.h"
#include "storage/Settings.h"

namespace ektest {
namespace {

// An ordinary Android thread's stack; the sanitizers' bigger frames get more (still far too little
// for the recursion these tests catch).
#if defined(__SANITIZE_ADDRESS__)
constexpr std::size_t kSmallStack = 4u << 20;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr std::size_t kSmallStack = 4u << 20;
#else
constexpr std::size_t kSmallStack = 1u << 20;
#endif
#else
constexpr std::size_t kSmallStack = 1u << 20;
#endif

// Runs `work` to its end on a thread with a small stack.
void onSmallStack(const std::function<void()>& work) {
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstacksize(&attributes, kSmallStack);
    pthread_t thread;
    auto* job = new std::function<void()>(work);
    ASSERT_EQ(pthread_create(
                  &thread, &attributes,
                  [](void* arg) -> void* {
                      auto* f = static_cast<std::function<void()>*>(arg);
                      (*f)();
                      delete f;
                      return nullptr;
                  },
                  job),
              0);
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attributes);
}

std::string nested(int depth, const std::string& inner = "") {
    return std::string(static_cast<std::size_t>(depth), '[') + inner + std::string(static_cast<std::size_t>(depth), ']');
}

class JsonTextTest : public GameTest {
protected:
    static ek::Settings& store() { return ek::Settings::getInstance(); }
};

TEST_F(JsonTextTest, NestingUpToThirtyTwoReadsAndDeeperIsRefused) {
    struct Case {
        std::string text;
        JsonTextResult result;
    };
    const Case cases[] = {
        {nested(32, "1"), JsonTextResult::Parsed},
        {nested(33, "1"), JsonTextResult::TooDeep},
        {R"({"a": {"b": [[{"c": []}]]}})", JsonTextResult::Parsed},
        {std::string(200000, '['), JsonTextResult::TooDeep},
        {std::string(200000, '{'), JsonTextResult::NotJson},  // a key is missing long before the limit
        {"[1] x", JsonTextResult::NotJson},
        {"", JsonTextResult::NotJson},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 40));
        rapidjson::Document doc;
        const JsonTextRead read = readJsonText(c.text, doc, kJsonNoSizeLimit, "test text");
        EXPECT_EQ(read.result, c.result);
        if (!read.ok()) {
            EXPECT_TRUE(doc.IsNull());
        }
    }
    rapidjson::Document doc;
    EXPECT_EQ(readJsonText("[1] x", doc, kJsonNoSizeLimit, "t").parseErrorCode,
              static_cast<int>(rapidjson::kParseErrorDocumentRootNotSingular));
    EXPECT_TRUE(logged("test text: refused, nested deeper than 32"));
}

TEST_F(JsonTextTest, AStringKeepsItsBytesAfterANul) {
    rapidjson::Document doc;
    ASSERT_TRUE(readJsonText(std::string("[\"a\\u0000b\"]"), doc, kJsonNoSizeLimit, "t").ok());
    EXPECT_EQ(jsonString(doc[0]), std::string("a\0b", 3));
    EXPECT_EQ(jsonString(rapidjson::Value(3)), "");
}

// 120,000 brackets overflowed even the desktop's 8 MiB stack, and 20,000 a phone thread's.
TEST_F(JsonTextTest, EveryReaderSurvivesDeepNestingOnASmallStack) {
    const std::string deep = std::string(120000, '[');
    onSmallStack([&] {
        // The home screen's two tables, kept by the Java part: dropped, so the next start is clean.
        store().setStringForKey("levelvideodisplay", deep);
        store().setStringForKey("leveldisplaysequece", "{\"Level1\": " + deep);
        setUpLevelVideoDisplayFromJson();
        setUpLevelDisplaySequenceFromJson();
        // The promotion text of this run and the kept one.
        MoreAppJsonContent = "{\"more_apps\": " + deep;
        store().setStringForKey("MoreAppJsonContent", deep);
        setupMoreAppsMap();
        // The word files.
        readWordLevel("{\"LEVEL_1\": " + deep, 1);
        readBonusWords("{\"extra\": " + deep);
    });
    EXPECT_FALSE(store().hasKey("levelvideodisplay"));
    EXPECT_FALSE(store().hasKey("leveldisplaysequece"));
    EXPECT_FALSE(store().hasKey("MoreAppJsonContent"));
    EXPECT_EQ(GetViewNum(0), 1);
    EXPECT_TRUE(logged("\"levelvideodisplay\" dropped: its text does not read"));
}

TEST_F(JsonTextTest, ADeepDefinitionsAnswerChangesNothing) {
    store().setStringForKey("dist_cat", "kept meaning");
    WorldDictionaryClass* popup = WorldDictionaryClass::create();
    scene()->addChild(popup);
    popup->setWords({"cat"});
    const std::string deep = nested(120000, "{\"text\": \"x\"}");
    ek::HttpResponse response;
    response.setSucceed(true);
    response.setTag("cat");
    response.setResponseData(std::vector<char>(deep.begin(), deep.end()));
    onSmallStack([&] { popup->onHttpRequestCompleted(nullptr, &response); });
    EXPECT_EQ(popup->text->getString(), "kept meaning");
    EXPECT_EQ(store().getStringForKey("dist_cat"), "kept meaning");
}

}  // namespace
}  // namespace ektest
