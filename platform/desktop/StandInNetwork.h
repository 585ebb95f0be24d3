// StandInNetwork: the network of a repeatable host run (--seed, --soak).
//
// A real request fails after however long the name look-up takes, so its answer would reach the game
// on a frame that real time decides. While installed, every request the game sends (HttpClient's
// stand-in) fails with "no network on the desktop host" kAnswerFrames frames after the frame it was
// sent in; the host hands the answers over before each frame (answerDue), in the order the requests
// were sent, and their callbacks run at the start of that frame.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "network/HttpClient.h"

namespace desktop {

class StandInNetwork {
public:
    static constexpr long kAnswerFrames = 30;  // half a second

    StandInNetwork() = default;
    ~StandInNetwork();
    StandInNetwork(const StandInNetwork&) = delete;
    StandInNetwork& operator=(const StandInNetwork&) = delete;

    // Takes over HttpClient's requests until the object goes.
    void install();
    // Before frame `frame` runs (frames count from 0): hands over the answers due by then, and
    // stamps requests sent during the frame with it.
    void answerDue(long frame);
    // Drops the answers not yet handed over (the engine is being torn down).
    void clear();
    // Requests taken so far, "URL" each, in the order sent.
    std::vector<std::string> requests() const;

private:
    struct Pending {
        long due = 0;
        ek::HttpClient::Answer answer;
    };
    mutable std::mutex _mutex;
    bool _installed = false;
    long _frame = 0;
    std::vector<Pending> _pending;
    std::vector<std::string> _requests;
};

}  // namespace desktop
