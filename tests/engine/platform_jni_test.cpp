// The Java part's stand-ins: static calls through the bridge, the stand-in environment, the callback
// registry, the engine-thread queue that callbacks from the Java thread use, and the device services.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "EngineFixture.h"
#include "jni/CallbackRegistry.h"
#include "jni/JavaBridge.h"
#include "jni/JavaEnv.h"
#include "platform/Device.h"
#include "scene/Director.h"

namespace {

// Class names take the slash form that JNI lookups use, and together with a method name they key
// the answers, the missing marks and the call counts.
const std::string kActivity = "org/example/app/Activity";
const std::string kAds = "org/example/app/Ads";

// The bridge keeps its answers, marks, handlers and call log in static state shared by the whole
// process, so it is reset on both sides of each test. The engine base adds the log capture that
// logged() reads.
class JavaBridgeTest : public ektest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ek::JavaBridge::reset();
    }
    // A handler may hold references to locals of the test body, which are gone by now. The reset
    // drops such handlers before the engine is torn down.
    void TearDown() override {
        ek::JavaBridge::reset();
        EngineTest::TearDown();
    }
};

using ek::JavaArg;
using ek::JavaBridge;

TEST_F(JavaBridgeTest, RecordsEachCallWithItsArgumentsAndReturnsTheConfiguredAnswer) {
    // Answers are set per class and method without a signature. The signature comes with the call,
    // and there it has to fit both the arguments and the kind of call.
    JavaBridge::setBooleanAnswer(kActivity, "isInternetConnected", true);
    JavaBridge::setFloatAnswer(kActivity, "getTotalDuration", 2.5f);
    JavaBridge::setIntAnswer(kActivity, "isBoxLoaded", 3);
    JavaBridge::setStringAnswer(kActivity, "getAssetPackState", std::string("COMPLETED"));

    EXPECT_TRUE(JavaBridge::callStaticBooleanMethod(kActivity, "isInternetConnected", "()Z"));
    EXPECT_FLOAT_EQ(JavaBridge::callStaticFloatMethod(kActivity, "getTotalDuration", "(Ljava/lang/String;)F",
                                                      {"/sounds/tap.mp3"}),
                    2.5f);
    EXPECT_EQ(JavaBridge::callStaticIntMethod(kActivity, "isBoxLoaded", "()I"), 3);
    EXPECT_EQ(JavaBridge::callStaticStringMethod(kActivity, "getAssetPackState", "()Ljava/lang/String;"),
              std::optional<std::string>("COMPLETED"));
    // A void call has no answer to pass on, so its boolean says whether the call was made.
    EXPECT_TRUE(JavaBridge::callStaticVoidMethod(kActivity, "addShortcut", "(Ljava/lang/String;I)V",
                                                 {"Play Levels", 2}));
    EXPECT_TRUE(JavaBridge::callStaticVoidMethod(
        kAds, "sendEvent", "(Ljava/lang/String;[Ljava/lang/String;[I)V",
        {"level_end", std::vector<std::string>{"level", "coins"}, std::vector<int>{4, 120}}));
    EXPECT_TRUE(JavaBridge::callStaticVoidMethod(kAds, "loadBanner", "(Z)V", {false}));

    // The log keeps call order: indexes 0 to 3 are the four calls with answers, 4 is addShortcut,
    // 5 is sendEvent and 6 is loadBanner.
    const std::vector<ek::JavaCall> calls = JavaBridge::calls();
    ASSERT_EQ(calls.size(), 7u);
    EXPECT_EQ(calls[0].methodName, "isInternetConnected");
    EXPECT_EQ(calls[1].args, std::vector<JavaArg>{JavaArg("/sounds/tap.mp3")});
    EXPECT_EQ(calls[4].className, kActivity);
    EXPECT_EQ(calls[4].signature, "(Ljava/lang/String;I)V");
    EXPECT_EQ(calls[4].args, (std::vector<JavaArg>{JavaArg("Play Levels"), JavaArg(2)}));
    // The text form joins class and method with a dot, appends the signature directly, then lists
    // the arguments in brackets. Strings are quoted and escaped array elements aside, numbers
    // stand bare, as in [4, 120].
    EXPECT_EQ(calls[5].toString(),
              "org/example/app/Ads.sendEvent(Ljava/lang/String;[Ljava/lang/String;[I)V "
              "[\"level_end\", [\"level\", \"coins\"], [4, 120]]");
    EXPECT_EQ(calls[6].args[0], JavaArg(false));
    EXPECT_EQ(JavaBridge::callCount(kAds, "loadBanner"), 1u);
}

TEST_F(JavaBridgeTest, UnconfiguredMethodsAnswerNeutralValues) {
    EXPECT_FALSE(JavaBridge::callStaticBooleanMethod(kActivity, "isShowRevokeConsentPrivacy", "()Z"));
    EXPECT_EQ(JavaBridge::callStaticIntMethod(kActivity, "count", "()I"), 0);
    EXPECT_EQ(JavaBridge::callStaticFloatMethod(kActivity, "length", "()F"), 0.0f);
    EXPECT_EQ(JavaBridge::callStaticStringMethod(kActivity, "state", "()Ljava/lang/String;"),
              std::optional<std::string>(""));
    // A method without a configured answer still counts as existing, so its call is made and
    // logged like any other. Only a missing mark or a signature that does not fit keeps a call out
    // of the log.
    EXPECT_EQ(JavaBridge::calls().size(), 4u);
}

TEST_F(JavaBridgeTest, AStringMethodCanReturnNull) {
    JavaBridge::setStringAnswer(kActivity, "getAssetPackState", std::nullopt);
    EXPECT_EQ(JavaBridge::callStaticStringMethod(kActivity, "getAssetPackState", "()Ljava/lang/String;"),
              std::nullopt);
    // A failed lookup gives nullopt too. The recorded call is what tells a Java null from a method
    // that could not be found.
    EXPECT_EQ(JavaBridge::callCount(kActivity, "getAssetPackState"), 1u);
}

TEST_F(JavaBridgeTest, AMissingMethodFailsTheLookupAndRecordsNothing) {
    JavaBridge::setMethodMissing(kActivity, "isInternetConnected");
    // The missing mark wins over a configured answer, whichever was set first. The answer is kept
    // meanwhile and comes back once the mark is lifted further down.
    JavaBridge::setBooleanAnswer(kActivity, "isInternetConnected", true);

    ek::JavaMethodInfo info;
    EXPECT_FALSE(JavaBridge::getStaticMethodInfo(info, kActivity, "isInternetConnected", "()Z"));
    EXPECT_FALSE(JavaBridge::callStaticBooleanMethod(kActivity, "isInternetConnected", "()Z"));
    // The mark goes by name, so asking for the method with another signature or another return
    // type fails as well.
    EXPECT_FALSE(JavaBridge::callStaticVoidMethod(kActivity, "isInternetConnected", "()V"));
    EXPECT_EQ(JavaBridge::callStaticStringMethod(kActivity, "isInternetConnected", "()Ljava/lang/String;"),
              std::nullopt);
    EXPECT_TRUE(JavaBridge::calls().empty());

    // The rest of the class is still there, and the method comes back when unmarked.
    EXPECT_TRUE(JavaBridge::getStaticMethodInfo(info, kActivity, "mainScreenFalse", "()V"));
    EXPECT_EQ(info.methodName, "mainScreenFalse");
    JavaBridge::setMethodMissing(kActivity, "isInternetConnected", false);
    EXPECT_TRUE(JavaBridge::callStaticBooleanMethod(kActivity, "isInternetConnected", "()Z"));
}

TEST_F(JavaBridgeTest, AMissingClassFailsEveryMethodOfIt) {
    JavaBridge::setClassMissing(kAds);
    ek::JavaMethodInfo info;
    EXPECT_FALSE(JavaBridge::getStaticMethodInfo(info, kAds, "showBannerAdds", "()V"));
    EXPECT_FALSE(JavaBridge::callStaticVoidMethod(kAds, "showBannerAdds", "()V"));
    // A failed int call falls back to 0, the same value an unconfigured method gives. Callers that
    // must tell the two apart need getStaticMethodInfo first.
    EXPECT_EQ(JavaBridge::callStaticIntMethod(kAds, "count", "()I"), 0);
    EXPECT_TRUE(JavaBridge::callStaticVoidMethod(kActivity, "mainScreenFalse", "()V"));
    EXPECT_EQ(JavaBridge::calls().size(), 1u);
}

TEST_F(JavaBridgeTest, CallsThatDoNotMatchTheirSignatureAreNotMade) {
    struct Case {
        const char* what;
        std::string signature;
        JavaBridge::Args args;
    };
    // Each row has one fault. In the unterminated row, for example, the single int would fit the
    // I, so only the lost parenthesis can cause the refusal, and "()Z" has matching empty
    // arguments but the wrong result for a void call.
    const Case cases[] = {
        {"int for a string", "(Ljava/lang/String;)V", {7}},
        {"bool for an int", "(I)V", {true}},
        {"too few arguments", "(Ljava/lang/String;I)V", {"label"}},
        {"too many arguments", "()V", {1}},
        {"string for a string array", "([Ljava/lang/String;)V", {"pack"}},
        {"result is not void", "()Z", {}},
        {"unsupported object type", "(Landroid/content/Context;)V", {"x"}},
        {"no parentheses", "V", {}},
        {"unterminated", "(I", {1}},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(JavaBridge::callStaticVoidMethod(kActivity, "m", c.signature, c.args)) << c.what;
    }
    // The result type is checked in the other direction too: a V signature does not serve a call
    // that expects a boolean.
    EXPECT_FALSE(JavaBridge::callStaticBooleanMethod(kActivity, "m", "()V")) << "void for a boolean call";
    EXPECT_TRUE(JavaBridge::calls().empty());
    // Both log texts must turn up somewhere in the run. Which row produces which one is not
    // checked here.
    EXPECT_TRUE(logged("does not match its signature"));
    EXPECT_TRUE(logged("unsupported signature"));
}

TEST_F(JavaBridgeTest, AHandlerStandsForTheJavaSideAndMayCallBack) {
    int handled = 0;
    // The handler runs inside the call, on the calling thread, which is why the counter can be
    // checked directly afterwards and captured by reference.
    JavaBridge::setHandler(kAds, "showVideoAd", [&](const ek::JavaCall& call) {
        ++handled;
        EXPECT_EQ(call.methodName, "showVideoAd");
        // The Java side answering with a call of its own must not dead-lock the bridge.
        EXPECT_TRUE(JavaBridge::callStaticVoidMethod(kAds, "onShown", "()V"));
    });
    EXPECT_TRUE(JavaBridge::callStaticVoidMethod(kAds, "showVideoAd", "()V"));
    EXPECT_EQ(handled, 1);
    const auto calls = JavaBridge::calls();
    ASSERT_EQ(calls.size(), 2u);
    // The outer call is logged before its handler runs, so the nested onShown comes second.
    EXPECT_EQ(calls[1].methodName, "onShown");

    // The reset removes the handler along with the log. The same call still succeeds afterwards,
    // but the counter stays at 1.
    JavaBridge::reset();
    EXPECT_TRUE(JavaBridge::callStaticVoidMethod(kAds, "showVideoAd", "()V"));
    EXPECT_EQ(handled, 1);
}

TEST_F(JavaBridgeTest, AFloatAnswererComputesTheAnswerFromTheCall) {
    const char* media = "org/example/Media";
    // The fixed answer is set first to show that an answerer takes precedence without erasing it.
    JavaBridge::setFloatAnswer(media, "length", 1.0f);
    JavaBridge::setFloatAnswerer(media, "length", [](const ek::JavaCall& call) {
        return call.args.at(0).asString() == "long.mp3" ? 7.5f : -1.0f;
    });
    EXPECT_FLOAT_EQ(JavaBridge::callStaticFloatMethod(media, "length", "(Ljava/lang/String;)F", {"long.mp3"}), 7.5f);
    EXPECT_FLOAT_EQ(JavaBridge::callStaticFloatMethod(media, "length", "(Ljava/lang/String;)F", {"x.mp3"}), -1.0f);
    // An empty function removes the answerer, and the fixed 1.0 shows through again. The later
    // reset clears that as well, leaving the neutral 0.
    JavaBridge::setFloatAnswerer(media, "length", {});
    EXPECT_FLOAT_EQ(JavaBridge::callStaticFloatMethod(media, "length", "(Ljava/lang/String;)F", {"x.mp3"}), 1.0f);
    JavaBridge::reset();
    EXPECT_FLOAT_EQ(JavaBridge::callStaticFloatMethod(media, "length", "(Ljava/lang/String;)F", {"x.mp3"}), 0.0f);
}

TEST_F(JavaBridgeTest, CallsFromManyThreadsAreAllRecorded) {
    constexpr int kThreads = 8;
    constexpr int kCalls = 200;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t] {
            for (int i = 0; i < kCalls; ++i) {
                // Each call carries its own number, so a lost or doubled record can be spotted.
                // Thread 3 at its call 5 sends 3 * 200 + 5 = 605, and the whole range is 0 to
                // 1599.
                JavaBridge::callStaticVoidMethod(kAds, "sendEvent", "(I)V", {t * kCalls + i});
            }
        });
    }
    // The log may be read as final only after all threads are done. A std::thread destroyed while
    // still joinable would also end the process.
    for (auto& thread : threads) thread.join();
    const auto calls = JavaBridge::calls();
    ASSERT_EQ(calls.size(), static_cast<size_t>(kThreads * kCalls));
    // The size check alone would miss one call recorded twice in place of another. With 1600
    // records and 1600 different numbers seen, each call was logged exactly once.
    std::vector<bool> seen(kThreads * kCalls, false);
    for (const auto& call : calls) seen[call.args[0].asInt()] = true;
    EXPECT_EQ(std::count(seen.begin(), seen.end(), true), kThreads * kCalls);
}

// ---- the stand-in environment ----

TEST(JavaEnvTest, StringsReadBackAsUtf8UntilReleased) {
    ek::JavaEnv env;
    jstring s = env.newString("Größe 42%");
    // It starts as JNI_FALSE so that the JNI_TRUE below proves the call wrote to it.
    jboolean isCopy = JNI_FALSE;
    const char* chars = env.get()->GetStringUTFChars(s, &isCopy);
    EXPECT_STREQ(chars, "Größe 42%");
    EXPECT_EQ(isCopy, JNI_TRUE);
    // The length is in bytes, not characters: the nine characters include ö and ß, which take two
    // bytes each in UTF-8, giving 11.
    EXPECT_EQ(env.get()->GetStringUTFLength(s), 11);
    // Characters handed out stay on the environment's books until they are released with the same
    // string and pointer.
    EXPECT_EQ(env.unreleasedChars(), 1u);
    env.get()->ReleaseStringUTFChars(s, chars);
    EXPECT_EQ(env.unreleasedChars(), 0u);

    jstring made = env.get()->NewStringUTF("made here");
    EXPECT_EQ(made->utf8, "made here");
    // The count is compared with its own earlier value, because the string made at the start may
    // still hold a reference.
    const std::size_t refs = env.localRefCount();
    env.get()->DeleteLocalRef(made);
    EXPECT_EQ(env.localRefCount(), refs - 1);
}

TEST(JavaEnvTest, NullStringsReadAsNull) {
    ek::JavaEnv env;
    EXPECT_EQ(env.get()->GetStringUTFChars(nullptr, nullptr), nullptr);
    EXPECT_EQ(env.get()->NewStringUTF(nullptr), nullptr);
    EXPECT_EQ(env.get()->GetStringUTFLength(nullptr), 0);
    // A null read hands out nothing, so there is nothing to release afterwards.
    EXPECT_EQ(env.unreleasedChars(), 0u);
}

// ---- the callback registry ----

// Stand-ins with the shape of exported callbacks.
std::string g_lastText;
// This doubles as a sign that a callback ran: probeMixed stores into it, probeNone increments it,
// and the fixture sets it back to 0 before each test.
int g_lastNumber = 0;
float g_lastScale = 0.0f;
bool g_lastFlag = false;
// The start value differs from the expected 0, so a check for 0 passes only if probeText really
// stored its count.
std::size_t g_unreleasedAfterCall = 99;

// The parameters follow the shape of an exported JNI function: environment, object, then the typed
// arguments. The text is copied before the release because the characters may not be read after
// it.
void probeText(JNIEnv* env, jobject, jstring text) {
    const char* chars = env->GetStringUTFChars(text, nullptr);
    g_lastText = chars ? chars : "";
    env->ReleaseStringUTFChars(text, chars);
    g_unreleasedAfterCall = static_cast<ek::JavaEnv*>(env)->unreleasedChars();
}
void probeMixed(JNIEnv*, jobject, jint number, jfloat scale, jboolean flag) {
    g_lastNumber = number;
    g_lastScale = scale;
    g_lastFlag = flag == JNI_TRUE;
}
// The comparison is finished before the release, and only its outcome outlives the characters. The
// registry turns the returned jboolean into the text "true" or "false".
jboolean probeAnswer(JNIEnv* env, jobject, jstring path) {
    const char* chars = env->GetStringUTFChars(path, nullptr);
    const bool found = std::string(chars) == "/found";
    env->ReleaseStringUTFChars(path, chars);
    return found ? JNI_TRUE : JNI_FALSE;
}
void probeNone(JNIEnv*, jobject) { ++g_lastNumber; }

class CallbackRegistryTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The registry is one shared instance, and a name already present is refused. Each test
        // therefore needs these names to be free at the start.
        auto& r = ek::CallbackRegistry::getInstance();
        // No parameter list is passed: the registry learns the number and types of the arguments
        // from the function pointer's own type.
        ASSERT_TRUE(r.addExported("probeText", &probeText));
        ASSERT_TRUE(r.addExported("probeMixed", &probeMixed));
        ASSERT_TRUE(r.addExported("probeAnswer", &probeAnswer));
        ASSERT_TRUE(r.addExported("probeNone", &probeNone));
        g_lastNumber = 0;
    }
    void TearDown() override {
        auto& r = ek::CallbackRegistry::getInstance();
        // Without this removal the next SetUp would fail on its first addExported, since the first
        // registration of a name stays.
        for (const char* name : {"probeText", "probeMixed", "probeAnswer", "probeNone"}) r.remove(name);
    }
};

TEST_F(CallbackRegistryTest, InvokesByNameWithArgumentsReadAsTheirTypes) {
    auto& r = ek::CallbackRegistry::getInstance();
    // A leftover text shows that invoke overwrites the result even for a callback that returns
    // nothing.
    std::string result = "stale";
    std::string error;
    ASSERT_TRUE(r.invoke("probeText", {"/data/pack one"}, &result, &error)) << error;
    EXPECT_EQ(g_lastText, "/data/pack one");
    EXPECT_EQ(result, "");
    EXPECT_EQ(g_unreleasedAfterCall, 0u);

    // Arguments arrive as text and are converted by the parameter types: "-42" becomes a jint,
    // "0.86" a jfloat and "true" a jboolean.
    ASSERT_TRUE(r.invoke("probeMixed", {"-42", "0.86", "true"}, &result, &error)) << error;
    EXPECT_EQ(g_lastNumber, -42);
    EXPECT_FLOAT_EQ(g_lastScale, 0.86f);
    EXPECT_TRUE(g_lastFlag);

    ASSERT_TRUE(r.invoke("probeAnswer", {"/found"}, &result));
    EXPECT_EQ(result, "true");
    ASSERT_TRUE(r.invoke("probeAnswer", {"/lost"}, &result));
    EXPECT_EQ(result, "false");

    EXPECT_TRUE(r.contains("probeNone"));
    const auto names = r.names();
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
}

TEST_F(CallbackRegistryTest, RefusesCallsThatDoNotFitWithoutCallingTheCallback) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
        const char* errorPart;
    };
    // The name, the argument count and each argument's text can cause a refusal. 99999999999
    // consists of digits only but exceeds the largest jint, 2147483647. Hexadecimal forms and inf,
    // which the C conversion functions can accept, are refused here.
    const Case cases[] = {
        {"noSuchCallback", {}, "no callback named noSuchCallback"},
        {"probeNone", {"extra"}, "takes 0 arguments, got 1"},
        {"probeMixed", {"1", "2"}, "takes 3 arguments, got 2"},
        {"probeMixed", {"12abc", "1", "true"}, "not an int: 12abc"},
        {"probeMixed", {"99999999999", "1", "true"}, "not an int"},
        {"probeMixed", {"1", "wide", "true"}, "not a number: wide"},
        {"probeMixed", {"1", "1", "yes"}, "not a boolean: yes"},
        {"probeMixed", {"0x10", "1", "true"}, "not an int: 0x10"},
        {"probeMixed", {"1", "0x1p3", "true"}, "not a number: 0x1p3"},
        {"probeMixed", {"1", "inf", "true"}, "not a number: inf"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(ek::CallbackRegistry::getInstance().invoke(c.name, c.args, nullptr, &error)) << c.name;
        EXPECT_NE(error.find(c.errorPart), std::string::npos) << error;
        // check() refuses the same, with the same reason, and calls nothing either.
        std::string checkError;
        EXPECT_FALSE(ek::CallbackRegistry::getInstance().check(c.name, c.args, &checkError)) << c.name;
        EXPECT_EQ(checkError, error);
    }
    // Had probeMixed run, it would have stored its first argument here, and probeNone would have
    // counted up. The 0 set by the fixture shows that neither did.
    EXPECT_EQ(g_lastNumber, 0);
    std::string error = "stale";
    // Exponent notation is allowed for floats, so "1.5e2" reads as 150. A successful check also
    // clears the old error text.
    EXPECT_TRUE(ek::CallbackRegistry::getInstance().check("probeMixed", {"-42", "1.5e2", "false"}, &error));
    EXPECT_EQ(error, "");
    EXPECT_TRUE(ek::CallbackRegistry::getInstance().check("probeNone", {}));
    EXPECT_EQ(g_lastNumber, 0) << "check calls nothing";
}

TEST_F(CallbackRegistryTest, TheFirstRegistrationOfANameStays) {
    auto& r = ek::CallbackRegistry::getInstance();
    // The second function even has another parameter list. That the call below works with no
    // arguments and counts up shows the first one is still in place.
    EXPECT_FALSE(r.addExported("probeNone", &probeText));
    EXPECT_FALSE(r.add("", 0, [](const std::vector<std::string>&, std::string&, std::string&) { return true; }));
    ASSERT_TRUE(r.invoke("probeNone", {}));
    EXPECT_EQ(g_lastNumber, 1);
}

// ---- the engine-thread queue ----

class EngineThreadTest : public ektest::EngineTest {};

TEST_F(EngineThreadTest, AFunctionPostedFromAnotherThreadRunsOnTheNextTickOnTheEngineThread) {
    // tick() is called from the test's own thread, which makes it the engine thread here.
    const std::thread::id engineThread = std::this_thread::get_id();
    std::vector<int> order;
    std::thread::id ranOn;
    std::thread poster([&] {
        ek::Scheduler* scheduler = ek::Director::getInstance()->getScheduler();
        for (int i = 1; i <= 3; ++i) {
            // The loop variable is captured by value because the function runs long after the loop
            // has ended. The two references hold, as the test outlives the tick.
            scheduler->runOnEngineThread([&order, &ranOn, i] {
                order.push_back(i);
                ranOn = std::this_thread::get_id();
            });
        }
    });
    // The join comes before any look at the list, so all three functions are queued and no other
    // thread is posting.
    poster.join();
    EXPECT_TRUE(order.empty()) << "nothing runs before the tick";
    tick();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(ranOn, engineThread);
    tick();
    EXPECT_EQ(order.size(), 3u) << "each function runs once";
}

TEST_F(EngineThreadTest, ACallbackFromTheJavaThreadReachesEngineStateOnTheNextTick) {
    // A callback shaped like the exported ones, that hands its engine work to the engine thread.
    static std::atomic<int> s_calls{0};
    static std::string s_folder;
    // Statics outlive the test body, so a repeated run in the same process would otherwise start
    // with old values.
    s_calls = 0;
    s_folder.clear();
    auto& registry = ek::CallbackRegistry::getInstance();
    ASSERT_TRUE(registry.addExported(
        "probeSearchPath", +[](JNIEnv* env, jobject, jstring folder) {
            const char* chars = env->GetStringUTFChars(folder, nullptr);
            // The posted function runs after the characters have been released, so it takes its
            // own copy of the text.
            std::string copy = chars;
            env->ReleaseStringUTFChars(folder, chars);
            ++s_calls;
            ek::Director::getInstance()->getScheduler()->runOnEngineThread(
                [copy] { s_folder = copy + "@" + std::to_string(ek::Director::getInstance()->getTotalFrames()); });
        }));
    const uint64_t framesBefore = ek::Director::getInstance()->getTotalFrames();
    std::thread java([&] { EXPECT_TRUE(registry.invoke("probeSearchPath", {"/pack"})); });
    java.join();
    // Removing the name before the tick does no harm: the function already posted stands on its
    // own and needs no registration.
    registry.remove("probeSearchPath");
    EXPECT_EQ(s_calls.load(), 1);
    EXPECT_EQ(s_folder, "");
    tick();
    // It ran inside the tick (the frame counter shows which one).
    EXPECT_EQ(s_folder.substr(0, 6), "/pack@");
    // The prefix "/pack@" is six characters long, so the number starts at index 6. The tick may
    // count its frame before or after running the queue, and both values are accepted.
    EXPECT_GE(std::stoull(s_folder.substr(6)), framesBefore);
    EXPECT_LE(std::stoull(s_folder.substr(6)), framesBefore + 1);
}

// ---- device services ----

class DeviceTest : public ektest::EngineTest {
protected:
    // Device settings are static and would carry over into the next test. The first check of the
    // screen flag below relies on this reset.
    void TearDown() override {
        ek::Device::reset();
        EngineTest::TearDown();
    }
};

TEST_F(DeviceTest, RecordsKeepScreenOnAndOpenedLinks) {
    EXPECT_FALSE(ek::Device::isKeepScreenOn());
    ek::Device::setKeepScreenOn(true);
    EXPECT_TRUE(ek::Device::isKeepScreenOn());

    EXPECT_TRUE(ek::Device::openURL("https://example.org/store?id=1"));
    EXPECT_TRUE(ek::Device::openURL("mailto:help@example.org"));
    // Opened addresses are kept in call order and exactly as passed, whatever their scheme.
    EXPECT_EQ(ek::Device::openedURLs(),
              (std::vector<std::string>{"https://example.org/store?id=1", "mailto:help@example.org"}));
}

TEST_F(DeviceTest, LanguagePlatformAndVersion) {
    EXPECT_EQ(ek::Device::getCurrentLanguageCode(), "en");
    ek::Device::setCurrentLanguageCode("fr");
    EXPECT_EQ(ek::Device::getCurrentLanguageCode(), "fr");
    EXPECT_EQ(ek::Device::getPlatformName(), "desktop");
    EXPECT_EQ(ek::Device::getApplicationVersion(), "1.0");
    // The reset brings back the default language, undoing the "fr" set above.
    ek::Device::reset();
    EXPECT_EQ(ek::Device::getCurrentLanguageCode(), "en");
    EXPECT_TRUE(ek::Device::openedURLs().empty());
}

}  // namespace
