// The host's stand-in network: every request fails on a fixed frame after the one it was sent in,
// in the order sent, through the client's usual path; nothing after the client is gone.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "EngineFixture.h"
#include "StandInNetwork.h"
#include "network/HttpClient.h"

namespace {

struct Seen {
    long frame = -1;
    bool succeed = true;
    std::string error;
    std::string tag;
    std::string url;
};

class StandInNetworkTest : public ektest::EngineTest {
protected:
    void TearDown() override {
        ek::HttpClient::destroyInstance();
        EngineTest::TearDown();
    }

    void send(const std::string& url, const std::string& tag, bool immediate) {
        auto* request = new ek::HttpRequest();
        request->setUrl(url);
        request->setTag(tag);
        request->setResponseCallback([this](ek::HttpClient*, ek::HttpResponse* response) {
            seen.push_back({frame, response->isSucceed(), response->getErrorBuffer(), response->getTag(),
                            response->getUrl()});
        });
        if (immediate) {
            ek::HttpClient::getInstance()->sendImmediate(request);
        } else {
            ek::HttpClient::getInstance()->send(request);
        }
        request->release();
    }

    // The host's frame: answers handed over first, then the frame runs.
    void runFrame() {
        network.answerDue(frame);
        tick();
        ++frame;
    }

    desktop::StandInNetwork network;
    long frame = 0;
    std::vector<Seen> seen;
};

TEST_F(StandInNetworkTest, EveryRequestFailsHalfASecondAfterTheFrameItWasSentIn) {
    network.install();
    runFrame();
    // Sent during frame 1 (between frames the host stamps with the coming frame).
    network.answerDue(frame);
    send("https://promo.example/list", "list", false);
    send("https://words.example/def", "word", true);
    tick();
    ++frame;
    runFrame();
    network.answerDue(frame);
    send("https://promo.example/icon", "", false);
    tick();
    ++frame;
    while (frame < 40) runFrame();

    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].frame, 31);
    EXPECT_EQ(seen[1].frame, 31);
    EXPECT_EQ(seen[2].frame, 33);
    EXPECT_EQ(seen[0].url, "https://promo.example/list");
    EXPECT_EQ(seen[0].tag, "list");
    EXPECT_EQ(seen[1].tag, "word");
    EXPECT_EQ(seen[2].url, "https://promo.example/icon");
    for (const Seen& s : seen) {
        EXPECT_FALSE(s.succeed);
        EXPECT_EQ(s.error, "no network on the desktop host");
    }
    EXPECT_TRUE(logged("request list failed: no network on the desktop host"));
    EXPECT_EQ(network.requests(),
              (std::vector<std::string>{"https://promo.example/list", "https://words.example/def",
                                        "https://promo.example/icon"}));
}

TEST_F(StandInNetworkTest, AnswersDueAfterTheClientIsGoneOrClearedNeverArrive) {
    network.install();
    network.answerDue(frame);
    send("https://promo.example/list", "gone", false);
    ek::HttpClient::destroyInstance();
    send("https://promo.example/list", "cleared", false);
    network.clear();
    send("https://promo.example/list", "kept", false);
    while (frame < 40) runFrame();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].tag, "kept");
}

TEST_F(StandInNetworkTest, WithoutItTheClientFetchesAgain) {
    {
        desktop::StandInNetwork gone;
        gone.install();
    }
    // An unsupported scheme fails inside the client itself, with its own reason.
    send("ftp://promo.example/list", "real", false);
    for (int i = 0; i < 600 && seen.empty(); ++i) {
        tick();
        if (seen.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].error, "only http and https URLs are fetched");
}

}  // namespace
