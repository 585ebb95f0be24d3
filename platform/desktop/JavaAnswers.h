// JavaAnswers: what the app's Java part answers in a host run, as a script's javaanswer lines set it.
//
// internet on|off is the connection test's answer; video on|off a rewarded video loaded or not (the
// Java part keeps that state in the store too); reward grant|refuse|none answers a shown rewarded
// video kAnswerFrames frames later with getReward, with videoFailCallback, or not at all;
// interstitial close|none answers a shown interstitial kAnswerFrames frames later with
// FullAdClosedCallback (the player closed it), or leaves it open. Until set: no answer to either.
// The answers are fired through the callback registry by answerDue, before the frame they are due
// in, each logged as "desktop host: the Java part answers CALLBACK". Installs its Java handlers while
// it lives; one at a time.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace desktop {

class JavaAnswers {
public:
    static constexpr long kAnswerFrames = 60;  // one second

    JavaAnswers();
    ~JavaAnswers();
    JavaAnswers(const JavaAnswers&) = delete;
    JavaAnswers& operator=(const JavaAnswers&) = delete;

    // A javaanswer line: what and how as the script checked them (Script.h).
    void set(const std::string& what, const std::string& how);
    // Before frame `frame` runs (frames count from 0): fires the answers due by then, and stamps the
    // shows asked for during the frame with it.
    void answerDue(long frame);

private:
    void answerLater(const char* callback);

    std::string _reward = "none";
    std::string _interstitial = "none";
    long _frame = 0;
    std::vector<std::pair<long, std::string>> _due;
};

}  // namespace desktop
