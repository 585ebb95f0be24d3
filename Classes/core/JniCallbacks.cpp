/*
 * Turns calls from Java into changes of game state by two routes: plain flags and numbers are
 * written on the calling thread, while work on the director, the search path and the string and
 * time globals is queued through onEngineThread. Java strings are first copied by readText, so
 * queued work owns its data and holds no JNI reference. The sound-file test is the one call that
 * returns an answer, and it may block its caller to get it. During static initialization
 * registerAll also enters the same functions in the callback registry under their Java names.
 */
#include "core/JniCallbacks.h"

#include <chrono>
#include <climits>
#include <condition_variable>
#include <cstdlib>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "base/Log.h"
#include "core/FileHelpers.h"
#include "core/Globals.h"
#include "core/demoClass.h"
#include "jni/CallbackRegistry.h"
#include "platform/Seams.h"
#include "scene/Director.h"
#include "storage/FileUtils.h"
#include "storage/Settings.h"

namespace {

// A Java string argument as text; null reads as the empty string. The characters are released
// before returning.
std::string readText(JNIEnv* env, jstring text) {
    if (!env || !text) return std::string();
    // Returns null when the VM cannot supply the characters, with a Java exception left pending;
    // the caller then sees the same empty string as for a null argument.
    const char* chars = env->GetStringUTFChars(text, nullptr);
    if (!chars) return std::string();
    // The copy ends at the first zero byte. JNI's modified UTF-8 writes an embedded U+0000 as two
    // non-zero bytes, so a Java string is not cut short here.
    std::string copy(chars);
    env->ReleaseStringUTFChars(text, chars);
    return copy;
}

// C atoi rules (leading blanks, a sign, the leading digits; 0 when there are none), clamped to the
// int range instead of overflowing.
int leadingInt(const std::string& text) {
    // strtol itself saturates at the limits of long. Where long is 64 bits the two checks below do
    // the clamping, so "3000000000" gives 2147483647; where it is 32 bits strtol has already done
    // it.
    const long value = std::strtol(text.c_str(), nullptr, 10);
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

// The work may run after the caller has returned, so the lambdas passed here must capture locals
// by value, as the ones in this file do.
void onEngineThread(std::function<void()> work) {
    ek::Director::getInstance()->getScheduler()->runOnEngineThread(std::move(work));
}

GameTimePoint now() {
    return std::chrono::system_clock::from_time_t(ek::Time::now());
}

void stampGreatJobTime() {
    // The time is taken here, on the calling thread, so the wait for the next tick does not shift
    // the stamp; the queued lambda just stores it.
    const GameTimePoint stamp = now();
    onEngineThread([stamp] { GreateJobTime = stamp; });
}

// The answer to a file test handed to the engine thread; shared so that a late answer after the
// caller gave up lands safely.
struct FileTest {
    std::mutex mutex;
    std::condition_variable done;
    bool answered = false;
    bool exists = false;
};

const std::chrono::milliseconds kFileTestWait(1000);

bool fileExists(const std::string& path) {
    ek::FileUtils& files = ek::FileUtils::getInstance();
    // On the engine thread the test must run directly: queueing it and then waiting would block
    // the very thread that has to run it, and the wait could end only by timing out.
    ek::Scheduler* scheduler = ek::Director::getInstance()->getScheduler();
    // Full paths are safe to test from any thread; names go through the search paths, which only
    // the engine thread may read.
    if (files.isAbsolutePath(path) || scheduler->isEngineThread()) return files.isFileExist(path);

    auto test = std::make_shared<FileTest>();
    scheduler->runOnEngineThread([test, path] {
        // The file is tested before the lock is taken, so the mutex is held just long enough to
        // publish the result.
        const bool exists = ek::FileUtils::getInstance().isFileExist(path);
        std::lock_guard<std::mutex> lock(test->mutex);
        test->exists = exists;
        test->answered = true;
        test->done.notify_all();
    });
    std::unique_lock<std::mutex> lock(test->mutex);
    // The predicate is checked before the first sleep, so an answer that arrived before this line
    // is not missed, and a spurious wake-up goes back to waiting. The lock is released while
    // waiting, which lets the engine thread write the answer.
    if (!test->done.wait_for(lock, kFileTestWait, [&] { return test->answered; })) {
        ek::log("isSoundFIleExist: no engine tick to test %s", path.c_str());
        // A timeout looks the same to Java as a missing file. The queued test may still run later;
        // it then writes to the FileTest that its own shared pointer keeps alive.
        return false;
    }
    return test->exists;
}

}  // namespace

extern "C" {

JNIEXPORT void JNICALL EK_JNI(SignInSuccessfully)(JNIEnv*, jobject) {
    isSignIn = true;
}

JNIEXPORT void JNICALL EK_JNI(SignOutSuccessfully)(JNIEnv*, jobject) {
    isSignIn = false;
}

JNIEXPORT void JNICALL EK_JNI(PauseView)(JNIEnv*, jobject) {
    onEngineThread([] { ek::Director::getInstance()->pause(); });
}

JNIEXPORT void JNICALL EK_JNI(ResumeView)(JNIEnv*, jobject) {
    // Queued functions run while the director is paused, so the resume gets through.
    onEngineThread([] { ek::Director::getInstance()->resume(); });
}

JNIEXPORT void JNICALL EK_JNI(getReward)(JNIEnv*, jobject) {
    ek::Settings& store = ek::Settings::getInstance();
    // "TempItem" holds the name of another key, and that key is the one set. If it holds "Item3",
    // the boolean "Item3" becomes true.
    store.setBoolForKey(store.getStringForKey("TempItem"), true);
    store.flush();
    stampGreatJobTime();
}

JNIEXPORT void JNICALL EK_JNI(FullAdClosedCallback)(JNIEnv*, jobject) {
    stampGreatJobTime();
}

JNIEXPORT void JNICALL EK_JNI(ScaleMyView)(JNIEnv* env, jobject, jstring percent) {
    // Stored before the rescale is queued, so the queued call finds the new value. "50" gives
    // 50.0, "12.7" gives 12.0, and null or text without leading digits gives 0.
    ScalePixels = static_cast<float>(leadingInt(readText(env, percent)));
    onEngineThread([] {
        // There may be no running scene when the tick comes; the new value then stays in
        // ScalePixels without a rescale.
        if (ek::Director::getInstance()->getRunningScene()) demoClass::ScaleMyView_Global();
    });
}

JNIEXPORT void JNICALL EK_JNI(AssetPackSearchPath)(JNIEnv* env, jobject, jstring folder) {
    const std::string path = readText(env, folder);
    ek::log("Assetpack Cpp 1.0 %s", path.c_str());
    onEngineThread([path] {
        ek::FileUtils& files = ek::FileUtils::getInstance();
        files.addSearchPath(path);
        // The copy runs on its own thread and renames each file into place when it is whole.
        copyDirectory(path, files.getWritablePath());
        files.addSearchPath(files.getWritablePath());
    });
}

JNIEXPORT void JNICALL EK_JNI(getDownloadPercentage)(JNIEnv* env, jobject, jstring percent) {
    // Text after the digits is ignored, so "45%" stores 45; null or empty text stores 0.
    DW_Percentage = leadingInt(readText(env, percent));
}

JNIEXPORT void JNICALL EK_JNI(downLoadCancelCallback)(JNIEnv*, jobject, jboolean cancelled) {
    isDownloadCancel = cancelled != JNI_FALSE;
}

JNIEXPORT void JNICALL EK_JNI(AssetPackState)(JNIEnv* env, jobject, jstring state) {
    const std::string text = readText(env, state);
    ek::log("Assetpack Cpp 1.0 %s", text.c_str());
    // Inside the lambda AssetPackState is the global string; the JNI function's real name carries
    // the macro's prefix, so the two do not clash.
    onEngineThread([text] { AssetPackState = text; });
}

JNIEXPORT jboolean JNICALL EK_JNI(isSoundFIleExist)(JNIEnv* env, jobject, jstring path) {
    return fileExists(readText(env, path)) ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT void JNICALL EK_JNI(getMorePath)(JNIEnv* env, jobject, jstring path) {
    // The temporary string lives until the end of the full statement, so its c_str() stays valid
    // for the log call.
    ek::log("MoreAppBTNImgPath : %s", readText(env, path).c_str());
    ek::log("img Path 1");
}

JNIEXPORT void JNICALL EK_JNI(NoInternetAvailableCallback)(JNIEnv*, jobject) {
    ek::log("NoInternetAvailbleCallback");
}

// A failed video is not reported to the game; the reward flag simply stays false.
JNIEXPORT void JNICALL EK_JNI(videoFailCallback)(JNIEnv*, jobject) {}

// Does nothing, but the symbol must exist: a Java call to a native method with no implementation
// throws UnsatisfiedLinkError.
JNIEXPORT void JNICALL EK_JNI(GetNotchPixel)(JNIEnv*, jobject) {}

JNIEXPORT void JNICALL EK_JNI(isMoreAppShowFromService)(JNIEnv*, jobject) {}

JNIEXPORT void JNICALL EK_JNI(isshowFullAdAtLevelScreenFromService)(JNIEnv*, jobject) {}

}  // extern "C"

namespace {

bool registerAll() {
    ek::CallbackRegistry& registry = ek::CallbackRegistry::getInstance();
    bool ok = true;
    // With &= the right side is evaluated even after a failure, so one refused name does not keep
    // the later ones from being registered; && would stop at the first.
    ok &= registry.addExported("SignInSuccessfully", &EK_JNI(SignInSuccessfully));
    ok &= registry.addExported("SignOutSuccessfully", &EK_JNI(SignOutSuccessfully));
    ok &= registry.addExported("PauseView", &EK_JNI(PauseView));
    ok &= registry.addExported("ResumeView", &EK_JNI(ResumeView));
    ok &= registry.addExported("getReward", &EK_JNI(getReward));
    ok &= registry.addExported("FullAdClosedCallback", &EK_JNI(FullAdClosedCallback));
    ok &= registry.addExported("ScaleMyView", &EK_JNI(ScaleMyView));
    ok &= registry.addExported("AssetPackSearchPath", &EK_JNI(AssetPackSearchPath));
    ok &= registry.addExported("getDownloadPercentage", &EK_JNI(getDownloadPercentage));
    ok &= registry.addExported("downLoadCancelCallback", &EK_JNI(downLoadCancelCallback));
    ok &= registry.addExported("AssetPackState", &EK_JNI(AssetPackState));
    ok &= registry.addExported("isSoundFIleExist", &EK_JNI(isSoundFIleExist));
    ok &= registry.addExported("getMorePath", &EK_JNI(getMorePath));
    ok &= registry.addExported("NoInternetAvailableCallback", &EK_JNI(NoInternetAvailableCallback));
    ok &= registry.addExported("videoFailCallback", &EK_JNI(videoFailCallback));
    ok &= registry.addExported("GetNotchPixel", &EK_JNI(GetNotchPixel));
    ok &= registry.addExported("isMoreAppShowFromService", &EK_JNI(isMoreAppShowFromService));
    ok &= registry.addExported("isshowFullAdAtLevelScreenFromService",
                               &EK_JNI(isshowFullAdAtLevelScreenFromService));
    return ok;
}

// Nothing calls registerAll by hand; initializing this constant is what runs it.
const bool kRegistered = registerAll();

}  // namespace
