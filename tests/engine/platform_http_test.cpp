// The HTTP client against a local server: answers on the engine thread, failures of every kind,
// the body cap, immediate requests and shutdown.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "EngineFixture.h"
#include "LocalHttpServer.h"
#include "network/HttpClient.h"

namespace {

using Route = ektest::LocalHttpServer::Route;

// Sets only status and body. Delay, gate, headers and promised length keep Route's defaults unless
// the test changes them afterwards.
Route route(int status, std::string body) {
    Route r;
    r.status = status;
    r.body = std::move(body);
    return r;
}

// Request settings for start() and fetch(). A maxBody of 0 means the request has no cap of its own
// and the client's cap applies.
struct Options {
    std::vector<std::string> headers;
    std::string tag;
    std::string lane;
    std::size_t maxBody = 0;
    bool immediate = false;
    bool post = false;
    std::string postBody;
};

// What the response callback saw. The test and the callback share it, and it has no lock because
// callbacks are expected on the engine thread, inside a tick. Until the callback runs it holds
// these defaults, so an unanswered request reads as not done and not succeeded.
struct Answer {
    bool done = false;
    int calls = 0;
    bool succeed = false;
    long code = 0;
    std::string body;
    std::string error;
    std::string tag;
    std::string url;
    // True if the callback ran inside tickInside(), on the thread that ran SetUp, and was handed
    // the current client instance.
    bool onEngineThreadInTick = false;
};

class HttpClientTest : public ektest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs against a
        // server that did not start.
        ASSERT_TRUE(server.isRunning());
        _engineThread = std::this_thread::get_id();
    }
    void TearDown() override {
        // The client goes first: its callbacks hold a raw pointer to this fixture and its
        // transfers talk to the server, so both must outlive it.
        ek::HttpClient::destroyInstance();
        server.stop();
        EngineTest::TearDown();
    }

    // Sends one request and returns at once; the Answer is filled in later, during a tick. The
    // callback holds its own shared_ptr, so the Answer stays valid even if the test has dropped
    // its copy.
    std::shared_ptr<Answer> start(const std::string& url, const Options& options = {}) {
        auto answer = std::make_shared<Answer>();
        // Built with new and released at once, as the promotion task does off the engine thread.
        auto* request = new ek::HttpRequest();
        request->setUrl(url);
        request->setHeaders(options.headers);
        request->setTag(options.tag);
        request->setLane(options.lane);
        request->setMaxBodySize(options.maxBody);
        if (options.post) {
            request->setRequestType(ek::HttpRequest::Type::POST);
            // The size is passed separately, so the body does not depend on a terminating zero.
            request->setRequestData(options.postBody.data(), options.postBody.size());
        }
        request->setResponseCallback([this, answer](ek::HttpClient* client, ek::HttpResponse* response) {
            answer->done = true;
            // Counted as well as flagged, so that a second callback for the same request would
            // show up as 2.
            ++answer->calls;
            answer->succeed = response->isSucceed();
            answer->code = response->getResponseCode();
            answer->body = response->getResponseDataString();
            answer->error = response->getErrorBuffer();
            answer->tag = response->getTag();
            answer->url = response->getUrl();
            answer->onEngineThreadInTick = _inTick && std::this_thread::get_id() == _engineThread &&
                                           client == ek::HttpClient::getInstance();
        });
        if (options.immediate) {
            ek::HttpClient::getInstance()->sendImmediate(request);
        } else {
            ek::HttpClient::getInstance()->send(request);
        }
        // Gives up the creator's reference. From here on the client has to keep the request alive,
        // and this function must not touch it again.
        request->release();
        return answer;
    }

    // Ticks until every answer has been handled, or 10 s of wall time have passed.
    void waitFor(const std::vector<std::shared_ptr<Answer>>& answers) {
        // The steady clock is used because a change of the system time must not stretch or cut the
        // wait.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        auto allDone = [&] {
            for (const auto& a : answers) {
                if (!a->done) return false;
            }
            return true;
        };
        // Running out of time is not reported here. Callers have to look at done themselves, as
        // fetch() does.
        while (!allDone() && std::chrono::steady_clock::now() < deadline) {
            tickInside();
            // The pause leaves time for the transfers, which run on other threads, instead of
            // spinning through ticks.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }

    // Sends one request and ticks until it is answered. It returns a copy, so later callbacks
    // would not change it; after a time-out the copy holds the defaults and the test is already
    // marked as failed.
    Answer fetch(const std::string& url, const Options& options = {}) {
        auto answer = start(url, options);
        waitFor({answer});
        EXPECT_TRUE(answer->done) << url;
        return *answer;
    }

    // Ticks the engine with _inTick set, so that a callback can tell delivery in a tick from
    // delivery at some other moment. Tests must tick through this and not through tick(), or
    // onEngineThreadInTick stays false.
    void tickInside() {
        _inTick = true;
        tick();
        _inTick = false;
    }

    // gtest builds a new fixture for each test, so routes and the request log start empty and
    // tests can compare exact request counts.
    ektest::LocalHttpServer server;

private:
    std::thread::id _engineThread;
    bool _inTick = false;
};

TEST_F(HttpClientTest, GetDeliversTheBodyOnTheEngineThreadWithTheTagAndSendsTheHeaders) {
    server.setRoute("/v4/word.json/apple/definitions", route(200, R"([{"text":"a fruit"}])"));
    Options options;
    options.headers = {"Content-Type:application/json; charset=utf-8", "Accept:application/json",
                       "api_key:0123abcd"};
    options.tag = "apple";
    const std::string url = server.url("/v4/word.json/apple/definitions");
    const Answer answer = fetch(url, options);

    EXPECT_TRUE(answer.succeed) << answer.error;
    EXPECT_EQ(answer.code, 200);
    EXPECT_EQ(answer.body, R"([{"text":"a fruit"}])");
    EXPECT_EQ(answer.error, "");
    EXPECT_EQ(answer.tag, "apple");
    EXPECT_EQ(answer.url, url);
    EXPECT_TRUE(answer.onEngineThreadInTick);
    EXPECT_EQ(answer.calls, 1);

    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "GET");
    EXPECT_EQ(requests[0].header("Content-Type"), "application/json; charset=utf-8");
    EXPECT_EQ(requests[0].header("Accept"), "application/json");
    EXPECT_EQ(requests[0].header("api_key"), "0123abcd");

    // Nothing more arrives later.
    for (int i = 0; i < 10; ++i) tickInside();
}

TEST_F(HttpClientTest, FailuresAreReportedAsFailures) {
    ek::HttpClient* client = ek::HttpClient::getInstance();
    client->setTimeoutForConnect(0.5f);
    // The limit is connect plus read, here 0.5 + 0.3 = 0.8 s, well below the 3 s that /slow takes
    // to answer.
    client->setTimeoutForRead(0.3f);
    client->setMaxBodySize(1000);

    Route truncated = route(200, std::string(10, 'x'));
    // Announces 100 bytes but sends 10 and closes, so the client must notice the missing 90 even
    // though the status was 200.
    truncated.promisedLength = 100;
    Route slow = route(200, "late");
    slow.delaySeconds = 3.0;
    // One byte over the cap of 1000, and refused by its Content-Length. The streamed route below
    // sends no length, so there the excess can only be found by counting bytes as they arrive.
    Route overCap = route(200, std::string(1001, 'y'));
    Route overCapStreamed = route(200, std::string(5000, 'z'));
    overCapStreamed.sendContentLength = false;
    Route toFtp = route(302, "");
    toFtp.headers = {{"Location", "ftp://127.0.0.1/file"}};
    server.setRoute("/truncated", truncated);
    server.setRoute("/slow", slow);
    server.setRoute("/big", overCap);
    server.setRoute("/big-streamed", overCapStreamed);
    server.setRoute("/to-ftp", toFtp);
    server.setRoute("/error", route(500, "oops"));
    server.setRoute("/not-modified", route(304, ""));
    server.setRoute("/found-nowhere", route(302, "no Location"));

    // One failing request and what its answer must show. A code of 0 means that no status was
    // received, either because the request was refused before sending or because it timed out. An
    // empty errorPart matches any text, and an empty body is not compared.
    struct Case {
        std::string what;
        std::string url;
        std::vector<std::string> headers;
        long code;
        std::string errorPart;
        std::string body;
    };
    // The order of the rows matters: the checks after the loop take answers[4] and answers[5] to
    // be the two rows over the cap. A new row belongs at the end, or those indexes must move with
    // it. No route is set for /missing, so the server gives its own 404 with the body "not found".
    const std::vector<Case> cases = {
        {"not found", server.url("/missing"), {}, 404, "HTTP status 404", "not found"},
        {"server error", server.url("/error"), {}, 500, "HTTP status 500", "oops"},
        {"closed before the promised length", server.url("/truncated"), {}, 200, "closed before", ""},
        {"time-out", server.url("/slow"), {}, 0, "timed out", ""},
        {"over the cap by Content-Length", server.url("/big"), {}, 200, "larger than 1000 bytes", ""},
        {"over the cap while streaming", server.url("/big-streamed"), {}, 200, "larger than 1000 bytes", ""},
        {"redirect to another scheme", server.url("/to-ftp"), {}, 302, "", ""},
        {"final 304", server.url("/not-modified"), {}, 304, "HTTP status 304", ""},
        {"302 without a Location", server.url("/found-nowhere"), {}, 302, "HTTP status 302", "no Location"},
        {"not http", "ftp://127.0.0.1/file", {}, 0, "only http and https", ""},
        {"no URL", "", {}, 0, "only http and https", ""},
        {"header with a line break", server.url("/missing"), {"X-A:1\r\nX-B:2"}, 0, "line break", ""},
    };
    // All requests are sent before any wait, so they share one 10 s limit and failures of
    // different kinds have to get along in the same queue.
    std::vector<std::shared_ptr<Answer>> answers;
    for (const Case& c : cases) {
        Options options;
        options.headers = c.headers;
        answers.push_back(start(c.url, options));
    }
    waitFor(answers);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        const Answer& a = *answers[i];
        SCOPED_TRACE(c.what);
        // Stops at an answer that did not arrive, since its default fields would otherwise produce
        // a string of misleading failures.
        ASSERT_TRUE(a.done);
        EXPECT_FALSE(a.succeed);
        EXPECT_EQ(a.code, c.code);
        // Checked apart from errorPart because the redirect row has an empty one, and searching
        // for an empty string succeeds even in an empty message.
        EXPECT_FALSE(a.error.empty());
        EXPECT_NE(a.error.find(c.errorPart), std::string::npos) << a.error;
        if (!c.body.empty()) {
            EXPECT_EQ(a.body, c.body);
        }
        EXPECT_TRUE(a.onEngineThreadInTick);
    }
    // Over the cap never hands out a part of the body.
    EXPECT_EQ(answers[4]->body, "");
    EXPECT_EQ(answers[5]->body, "");
    EXPECT_TRUE(logged("HttpClient: request failed: HTTP status 404"));
}

TEST_F(HttpClientTest, TheTimeLimitIsConnectPlusRead) {
    ek::HttpClient* client = ek::HttpClient::getInstance();
    client->setTimeoutForConnect(1.5f);
    // The limit comes to 1.5 + 0.1 = 1.6 s, four times the delay of the route, which leaves room
    // for a slow machine.
    client->setTimeoutForRead(0.1f);
    // 0.4 s is past the read time-out alone but well within connect + read.
    Route slowish = route(200, "in time");
    slowish.delaySeconds = 0.4;
    server.setRoute("/slowish", slowish);
    const Answer a = fetch(server.url("/slowish"));
    EXPECT_TRUE(a.succeed) << a.error;
    EXPECT_EQ(a.body, "in time");
}

TEST_F(HttpClientTest, ABodyExactlyAtTheCapArrivesWhole) {
    // The cap is inclusive: 4096 bytes pass at a cap of 4096, while 1001 bytes fail at 1000 in the
    // failure test.
    ek::HttpClient::getInstance()->setMaxBodySize(4096);
    server.setRoute("/exact", route(200, std::string(4096, 'e')));
    Route streamed = route(200, std::string(4096, 's'));
    // Without a Content-Length the limit is applied to the bytes counted, and that path must have
    // the same boundary.
    streamed.sendContentLength = false;
    server.setRoute("/exact-streamed", streamed);
    const Answer a = fetch(server.url("/exact"));
    const Answer b = fetch(server.url("/exact-streamed"));
    EXPECT_TRUE(a.succeed) << a.error;
    EXPECT_EQ(a.body, std::string(4096, 'e'));
    EXPECT_TRUE(b.succeed) << b.error;
    EXPECT_EQ(b.body.size(), 4096u);
}

TEST_F(HttpClientTest, ARequestsOwnCapHoldsForItAlone) {
    server.setRoute("/small", route(200, std::string(100, 's')));
    server.setRoute("/over", route(200, std::string(101, 'o')));
    Options capped;
    capped.maxBody = 100;
    const Answer atCap = fetch(server.url("/small"), capped);
    const Answer over = fetch(server.url("/over"), capped);
    // The same 101 bytes that were just refused now pass, because the cap of 100 belonged to the
    // earlier requests and not to the client.
    const Answer uncapped = fetch(server.url("/over"));
    EXPECT_TRUE(atCap.succeed) << atCap.error;
    EXPECT_EQ(atCap.body.size(), 100u);
    EXPECT_FALSE(over.succeed);
    EXPECT_NE(over.error.find("larger than 100 bytes"), std::string::npos) << over.error;
    EXPECT_EQ(over.body, "");
    EXPECT_TRUE(uncapped.succeed) << uncapped.error;
    EXPECT_EQ(ek::HttpClient::getInstance()->getMaxBodySize(), ek::HttpClient::DEFAULT_MAX_BODY_SIZE);
}

// Six held requests of one lane fill send's four slots; an immediate request of another lane starts
// at once and is answered while they are held. The held lane's answers keep their order although
// they finish out of it.
TEST_F(HttpClientTest, LanesWaitOnlyForThemselvesAndAnImmediateRequestHasASlotOfItsOwn) {
    std::vector<std::shared_ptr<Answer>> held;
    std::vector<int> order;
    for (int i = 0; i < 6; ++i) {
        Route r = route(200, "held " + std::to_string(i));
        // The server holds answer i back until openGate is called with this name, so the test
        // decides the order in which transfers finish instead of relying on delays.
        r.gate = "h" + std::to_string(i);
        server.setRoute("/held/" + std::to_string(i), r);
    }
    for (int i = 0; i < 6; ++i) {
        auto* request = new ek::HttpRequest();
        request->setUrl(server.url("/held/" + std::to_string(i)));
        request->setLane("icons");
        // Notes the request's number when its answer is applied. The vector is captured by
        // reference, which works because callbacks run in the ticks made by this test body.
        request->setResponseCallback([&order, i](ek::HttpClient*, ek::HttpResponse* response) {
            EXPECT_TRUE(response->isSucceed()) << i;
            order.push_back(i);
        });
        ek::HttpClient::getInstance()->send(request);
        request->release();
    }
    // The held ones have taken send's slots before the immediate one is sent.
    const auto started = std::chrono::steady_clock::now();
    // Waits without ticking: the requests leave from other threads, so they reach the server
    // although the engine stands still.
    while (server.requests().size() < 4 && std::chrono::steady_clock::now() < started + std::chrono::seconds(2)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // Gives a fifth held request time to turn up, so that the count of 4 shows a limit and not
    // just a slow start.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(server.requests().size(), 4u) << "send runs four at a time";
    server.setRoute("/now", route(200, "now"));
    Options words;
    // A lane of its own, because in "icons" the answer would have to wait behind held request 0.
    words.lane = "words";
    words.immediate = true;
    const Answer now = fetch(server.url("/now"), words);
    EXPECT_TRUE(now.succeed) << now.error;
    EXPECT_TRUE(order.empty());
    EXPECT_EQ(server.requests().size(), 5u) << "four held, and the immediate one";

    // 1 to 3 finish first and wait for 0; 4 and 5 get slots as the first ones free them.
    for (const char* gate : {"h5", "h4", "h3", "h2", "h1"}) server.openGate(gate);
    // Ticks for a fixed 300 ms, as there is no event to wait for: the point is that nothing is
    // delivered while request 0 is still held.
    const auto settle = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
    while (std::chrono::steady_clock::now() < settle) {
        tickInside();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_TRUE(order.empty()) << "the lane's answers wait for its first";
    server.openGate("h0");
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (order.size() < 6 && std::chrono::steady_clock::now() < deadline) {
        tickInside();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // Gates 5 to 1 were opened before gate 0, yet the callbacks ran in the order of sending.
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4, 5}));
}

TEST_F(HttpClientTest, TheDefaultCapTakesALargeBody) {
    EXPECT_EQ(ek::HttpClient::getInstance()->getMaxBodySize(), ek::HttpClient::DEFAULT_MAX_BODY_SIZE);
    std::string big(3 * 1024 * 1024, '\0');
    // A repeating alphabet makes misplaced data visible. Block sizes that are powers of two are
    // not multiples of 26, so swapped blocks no longer line up: 4096 bytes, for one, shift the
    // pattern by 14 letters.
    for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>('a' + i % 26);
    server.setRoute("/icon.png", route(200, big));
    const Answer a = fetch(server.url("/icon.png"));
    EXPECT_TRUE(a.succeed) << a.error;
    EXPECT_EQ(a.body, big);
}

TEST_F(HttpClientTest, RedirectsWithinHttpAreFollowed) {
    Route moved = route(302, "");
    // A path without scheme or host, which the client has to resolve against the URL it asked for.
    moved.headers = {{"Location", "/new"}};
    server.setRoute("/old", moved);
    server.setRoute("/new", route(200, "moved here"));
    const Answer a = fetch(server.url("/old"));
    EXPECT_TRUE(a.succeed) << a.error;
    // The code is that of the final response; the 302 on the way does not show.
    EXPECT_EQ(a.code, 200);
    EXPECT_EQ(a.body, "moved here");
}

TEST_F(HttpClientTest, PostSendsItsBody) {
    // 201 instead of 200, to show that success is not tied to that one status.
    server.setRoute("/submit", route(201, "created"));
    Options options;
    options.post = true;
    options.postBody = "a=1&b=2";
    const Answer a = fetch(server.url("/submit"), options);
    EXPECT_TRUE(a.succeed) << a.error;
    EXPECT_EQ(a.code, 201);
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].body, "a=1&b=2");
}

TEST_F(HttpClientTest, AConnectionRefusedFails) {
    ektest::LocalHttpServer closed;
    // The URL is taken while the server still runs, and stopping it leaves nothing listening on
    // that port, so the connection is refused.
    const std::string url = closed.url("/nothing");
    closed.stop();
    const Answer a = fetch(url);
    EXPECT_FALSE(a.succeed);
    EXPECT_EQ(a.code, 0);
    EXPECT_FALSE(a.error.empty());
}

// The transfers run side by side (the fast ones reach the server while the slow one waits), but the
// answers are applied in the order the requests were sent, and at most two in a tick.
TEST_F(HttpClientTest, TransfersRunSideBySideAndAnswersArriveInRequestOrderTwoATick) {
    Route slow = route(200, "slow");
    slow.delaySeconds = 0.5;
    server.setRoute("/slow", slow);
    server.setRoute("/fast", route(200, "fast"));
    std::vector<std::string> order;
    // The tick in which each answer was applied, in step with order: tickOf[i] belongs to
    // order[i].
    std::vector<int> tickOf;
    int ticks = 0;
    auto record = [&](const std::string& name) {
        auto* request = new ek::HttpRequest();
        request->setUrl(server.url(name == "slow" ? "/slow" : "/fast"));
        request->setResponseCallback([&, name](ek::HttpClient*, ek::HttpResponse* response) {
            EXPECT_TRUE(response->isSucceed()) << name;
            order.push_back(name);
            tickOf.push_back(ticks);
        });
        // "now" is sent last and sets no lane, like the others. It gets a transfer at once, but
        // its answer still takes its turn after the four before it.
        if (name == "now") {
            ek::HttpClient::getInstance()->sendImmediate(request);
        } else {
            ek::HttpClient::getInstance()->send(request);
        }
        request->release();
    };
    for (const char* name : {"slow", "fast 1", "fast 2", "fast 3", "now"}) record(name);

    // Every fast request reaches the server before the slow answer comes.
    const auto started = std::chrono::steady_clock::now();
    // No ticks here, so answers pile up in the client. That makes the grouping by tick below
    // predictable.
    while (server.requests().size() < 5 && std::chrono::steady_clock::now() < started + std::chrono::seconds(5)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(server.requests().size(), 5u);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (order.size() < 5 && std::chrono::steady_clock::now() < deadline) {
        // Raised before the tick, so that callbacks run in the same tick note the same number.
        ++ticks;
        tickInside();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(order, (std::vector<std::string>{"slow", "fast 1", "fast 2", "fast 3", "now"}));
    ASSERT_EQ(tickOf.size(), 5u);
    // Once "slow" is in, the rest are ready and go out in pairs. If it is applied in tick 40, the
    // five ticks are 40, 40, 41, 41, 42.
    EXPECT_EQ(tickOf[1], tickOf[0]);
    EXPECT_EQ(tickOf[2], tickOf[0] + 1);
    EXPECT_EQ(tickOf[3], tickOf[0] + 1);
    EXPECT_EQ(tickOf[4], tickOf[0] + 2);
}

// At most four transfers are in flight; a request waits for a free slot, and sendImmediate goes
// ahead of the waiting ones. A worker step runs off the engine thread before the callback.
TEST_F(HttpClientTest, FourTransfersAtATimeAndTheWorkerStepRunsOffTheEngineThread) {
    Route slow = route(200, "slow");
    // The first of the four slots to come free, 0.8 s in and a full second before the other three,
    // which is when /late can start.
    slow.delaySeconds = 0.8;
    server.setRoute("/slow", slow);
    // The others hold their slots longer, so the first free slot goes to one request alone.
    Route slower = route(200, "slower");
    slower.delaySeconds = 1.8;
    server.setRoute("/slower", slower);
    server.setRoute("/late", route(200, "late"));
    server.setRoute("/now", route(200, "now"));
    std::vector<std::shared_ptr<Answer>> answers;
    answers.push_back(start(server.url("/slow")));
    for (int i = 0; i < 3; ++i) answers.push_back(start(server.url("/slower")));
    answers.push_back(start(server.url("/late")));
    const auto started = std::chrono::steady_clock::now();
    while (server.requests().size() < 4 && std::chrono::steady_clock::now() < started + std::chrono::seconds(1)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(server.requests().size(), 4u) << "the fifth waits for a free slot";

    // A default id stands for no thread, so the later comparison with std::thread::id() proves
    // that the step ran at all.
    std::thread::id stepThread;
    auto* request = new ek::HttpRequest();
    request->setUrl(server.url("/now"));
    request->setWorkerStep([&stepThread](ek::HttpResponse* response) {
        stepThread = std::this_thread::get_id();
        // Replaces the body "now" from the server. The callback must then see "done", which shows
        // that the step ran before it and that its change was kept.
        response->setResponseData(std::vector<char>{'d', 'o', 'n', 'e'});
    });
    // Built by hand because start() has no way to set a worker step. Its callback fills in done
    // and body, and the other fields keep their defaults.
    auto immediate = std::make_shared<Answer>();
    request->setResponseCallback([immediate](ek::HttpClient*, ek::HttpResponse* response) {
        immediate->done = true;
        immediate->body = response->getResponseDataString();
    });
    ek::HttpClient::getInstance()->sendImmediate(request);
    request->release();
    answers.push_back(immediate);
    waitFor(answers);
    // An ASSERT, since entries 4 and 5 are read next.
    ASSERT_EQ(server.requests().size(), 6u);
    // The server logs requests as they arrive. /now was sent after /late but comes in ahead of it,
    // because /late is still waiting for a slot.
    EXPECT_EQ(server.requests()[4].target, "/now");
    EXPECT_EQ(server.requests()[5].target, "/late");
    EXPECT_EQ(immediate->body, "done");
    EXPECT_NE(stepThread, std::thread::id());
    EXPECT_NE(stepThread, std::this_thread::get_id());
}

TEST_F(HttpClientTest, NoCallbackRunsAfterTheClientIsDestroyed) {
    Route slow = route(200, "never seen");
    // Far longer than the rest of this test needs, so both slow transfers are still in flight when
    // the client is destroyed.
    slow.delaySeconds = 5.0;
    server.setRoute("/slow", slow);
    server.setRoute("/fast", route(200, "fast"));
    auto queued = start(server.url("/slow"));
    Options immediate;
    immediate.immediate = true;
    auto running = start(server.url("/slow"), immediate);
    // Its answer is handed over to the engine queue but not yet run.
    auto posted = start(server.url("/fast"));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // Waits for the server to see all three requests, without a tick. A tick here could run a
    // callback before the client is destroyed and defeat the test.
    while (server.requests().size() < 3 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Time for the fast response to travel back, so that there is a finished answer for
    // destroyInstance to drop.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));

    ek::HttpClient::destroyInstance();  // stops the transfers in flight and joins the threads
    // At two answers a tick, 30 ticks would be more than enough to deliver all three if any had
    // been left in the queue.
    for (int i = 0; i < 30; ++i) tickInside();
    EXPECT_FALSE(queued->done);
    EXPECT_FALSE(running->done);
    EXPECT_FALSE(posted->done);

    // A fresh client works as before.
    const Answer again = fetch(server.url("/fast"));
    EXPECT_TRUE(again.succeed);
}

TEST_F(HttpClientTest, SettingsReadBack) {
    ek::HttpClient* client = ek::HttpClient::getInstance();
    // These defaults hold only on a new client. TearDown destroys the instance after each test, so
    // the shorter limits set in other tests do not carry over.
    EXPECT_FLOAT_EQ(client->getTimeoutForConnect(), 30.0f);
    EXPECT_FLOAT_EQ(client->getTimeoutForRead(), 60.0f);
    client->setTimeoutForConnect(5.0f);
    client->setTimeoutForRead(12.5f);
    EXPECT_FLOAT_EQ(client->getTimeoutForConnect(), 5.0f);
    EXPECT_FLOAT_EQ(client->getTimeoutForRead(), 12.5f);
}

}  // namespace
