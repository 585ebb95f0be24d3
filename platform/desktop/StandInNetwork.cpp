#include "StandInNetwork.h"

#include <utility>

namespace desktop {

StandInNetwork::~StandInNetwork() {
    if (_installed) ek::HttpClient::setStandIn({});
}

void StandInNetwork::install() {
    _installed = true;
    ek::HttpClient::setStandIn([this](const ek::HttpRequest& request, ek::HttpClient::Answer answer) {
        std::lock_guard<std::mutex> lock(_mutex);
        _requests.push_back(request.getUrl());
        _pending.push_back({_frame + kAnswerFrames, std::move(answer)});
    });
}

void StandInNetwork::answerDue(long frame) {
    std::vector<ek::HttpClient::Answer> due;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        // Requests taken from here on count from this frame: after answerDue(10) a new one is due
        // at 40.
        _frame = frame;
        // Sent in order, each due a fixed time later: the due ones are at the front.
        std::size_t n = 0;
        while (n < _pending.size() && _pending[n].due <= frame) ++n;
        for (std::size_t i = 0; i < n; ++i) due.push_back(std::move(_pending[i].answer));
        _pending.erase(_pending.begin(), _pending.begin() + static_cast<std::ptrdiff_t>(n));
    }
    for (ek::HttpClient::Answer& answer : due) {
        ek::HttpResponse response;
        response.setSucceed(false);
        response.setErrorBuffer("no network on the desktop host");
        answer(std::move(response));
    }
}

void StandInNetwork::clear() {
    std::lock_guard<std::mutex> lock(_mutex);
    _pending.clear();
}

std::vector<std::string> StandInNetwork::requests() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _requests;
}

}  // namespace desktop
