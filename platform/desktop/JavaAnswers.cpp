/*
 * Plays the Java side of ads and the connection test. set() keeps the script's choices, a show
 * call from the game queues a callback name with its due frame, and answerDue() fires what has
 * come due. Shows are stamped with the frame of the last answerDue() call, so it has to run before
 * each frame.
 */
#include "JavaAnswers.h"

#include <cstddef>

#include "base/Log.h"
#include "jni/CallbackRegistry.h"
#include "jni/JavaBridge.h"
#include "storage/Settings.h"

namespace desktop {

namespace {

const char* const kActivity = "org/stagekit/cpp/AppActivity";
const char* const kTev = "org/stagekit/lib/TevActivity";
const char* const kVideoShows[] = {"showVideoAd", "showISVideoAd"};
const char* const kInterstitialShows[] = {"showInterstitialAd", "showISInterstitialAd"};

}  // namespace

// The handlers capture this, so the destructor has to replace them. They read the choice at the
// moment of the show; a later set() does not alter an answer already queued.
JavaAnswers::JavaAnswers() {
    const auto video = [this](const ek::JavaCall&) {
        if (_reward != "none") answerLater(_reward == "grant" ? "getReward" : "videoFailCallback");
    };
    const auto interstitial = [this](const ek::JavaCall&) {
        if (_interstitial == "close") answerLater("FullAdClosedCallback");
    };
    for (const char* show : kVideoShows) ek::JavaBridge::setHandler(kTev, show, video);
    for (const char* show : kInterstitialShows) ek::JavaBridge::setHandler(kTev, show, interstitial);
}

JavaAnswers::~JavaAnswers() {
    for (const char* show : kVideoShows) ek::JavaBridge::setHandler(kTev, show, {});
    for (const char* show : kInterstitialShows) ek::JavaBridge::setHandler(kTev, show, {});
}

void JavaAnswers::set(const std::string& what, const std::string& how) {
    if (what == "internet") ek::JavaBridge::setBooleanAnswer(kActivity, "isInternetConnected", how == "on");
    if (what == "video") {
        // The Java part keeps the loaded state in the store itself.
        ek::JavaBridge::setBooleanAnswer(kTev, "isRewardVideoAvailable", how == "on");
        ek::Settings::getInstance().setIntegerForKey("isRVideoLoaded", how == "on" ? 1 : 0);
        ek::Settings::getInstance().flush();
    }
    if (what == "reward") _reward = how;
    if (what == "interstitial") _interstitial = how;
}

void JavaAnswers::answerLater(const char* callback) {
    // A show during frame 100 is due at frame 160.
    _due.emplace_back(_frame + kAnswerFrames, callback);
}

void JavaAnswers::answerDue(long frame) {
    _frame = frame;
    // A callback may show another ad and so append here. Indexing survives that, and the new
    // entry, due 60 frames on, stays queued.
    for (std::size_t i = 0; i < _due.size();) {
        if (_due[i].first > frame) {
            ++i;
            continue;
        }
        // Copied, as the entry is erased before the callback runs.
        const std::string callback = _due[i].second;
        _due.erase(_due.begin() + static_cast<std::ptrdiff_t>(i));
        ek::log("desktop host: the Java part answers %s", callback.c_str());
        std::string error;
        if (!ek::CallbackRegistry::getInstance().invoke(callback, {}, nullptr, &error))
            ek::logError("desktop host: java %s: %s", callback.c_str(), error.c_str());
    }
}

}  // namespace desktop
