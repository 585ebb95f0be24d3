#include "network/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <thread>

#include "base/Log.h"
#include "scene/Director.h"
#include "scene/Scheduler.h"

namespace ek {

HttpRequest* HttpRequest::create() {
    auto* request = new HttpRequest();
    request->autorelease();
    return request;
}

namespace {

constexpr long kMaxRedirects = 5;
constexpr std::size_t kMaxInFlight = 4;  // transfers of send
constexpr std::size_t kImmediateSlots = 1;  // kept for sendImmediate
constexpr int kAnswersPerTick = 2;  // per lane

// What a transfer needs, copied from the request and the client's settings when it is sent.
struct Job {
    HttpRequest::Type type = HttpRequest::Type::GET;
    std::string url;
    std::vector<std::string> headers;
    std::vector<char> body;
    std::string tag;
    std::string lane;
    HttpRequest::Callback callback;
    HttpRequest::WorkerStep workerStep;
    long connectTimeoutMs = 0;
    long totalTimeoutMs = 0;
    std::size_t maxBody = 0;
    std::uint64_t number = 0;  // the order it was sent in, within its lane
    bool immediate = false;    // sendImmediate
};

struct Transfer {
    Job job;
    CURL* easy = nullptr;
    curl_slist* headerList = nullptr;
    std::vector<char> data;
    bool overCap = false;
    char errorBuffer[CURL_ERROR_SIZE] = {};

    ~Transfer() {
        if (easy) curl_easy_cleanup(easy);
        if (headerList) curl_slist_free_all(headerList);
    }
};

bool startsWithNoCase(const std::string& text, const char* prefix) {
    const std::size_t n = std::char_traits<char>::length(prefix);
    if (text.size() < n) return false;
    for (std::size_t i = 0; i < n; ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    }
    return true;
}

size_t onBody(char* bytes, size_t size, size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    const size_t n = size * count;
    if (transfer->data.size() + n > transfer->job.maxBody) {
        transfer->overCap = true;
        return 0;  // anything but n aborts the transfer
    }
    transfer->data.insert(transfer->data.end(), bytes, bytes + n);
    return n;
}

// Sets the easy handle up; an empty result means ready, else the reason it cannot run.
std::string prepare(Transfer& t) {
    const bool https = startsWithNoCase(t.job.url, "https://");
    if (!https && !startsWithNoCase(t.job.url, "http://")) return "only http and https URLs are fetched";
    for (const std::string& header : t.job.headers) {
        // A line break would start a header (or a body) of its own.
        if (header.find_first_of("\r\n") != std::string::npos) return "header with a line break";
    }
    t.easy = curl_easy_init();
    if (!t.easy) return "cannot create a transfer";
    CURL* e = t.easy;
    curl_easy_setopt(e, CURLOPT_URL, t.job.url.c_str());
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, https ? "https" : "http,https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, kMaxRedirects);
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, t.job.connectTimeoutMs);
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, t.job.totalTimeoutMs);
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t.job.maxBody));
    curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, onBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.errorBuffer);
    curl_easy_setopt(e, CURLOPT_PRIVATE, &t);
    for (const std::string& header : t.job.headers) {
        curl_slist* grown = curl_slist_append(t.headerList, header.c_str());
        if (!grown) return "out of memory";
        t.headerList = grown;
    }
    if (t.headerList) curl_easy_setopt(e, CURLOPT_HTTPHEADER, t.headerList);
    if (t.job.type == HttpRequest::Type::POST) {
        curl_easy_setopt(e, CURLOPT_POST, 1L);
        curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t.job.body.size()));
        curl_easy_setopt(e, CURLOPT_POSTFIELDS, t.job.body.empty() ? "" : t.job.body.data());
    }
    return std::string();
}

HttpResponse makeResponse(const Job& job) {
    HttpResponse response;
    response.setTag(job.tag);
    response.setUrl(job.url);
    return response;
}

HttpResponse finish(Transfer& t, CURLcode result) {
    HttpResponse response = makeResponse(t.job);
    long code = 0;
    curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &code);
    response.setResponseCode(code);
    std::string error;
    if (t.overCap || result == CURLE_FILESIZE_EXCEEDED) {
        error = formatString("response body larger than %zu bytes", t.job.maxBody);
        t.data.clear();
    } else if (result == CURLE_PARTIAL_FILE) {
        error = "connection closed before the whole body arrived";
    } else if (result != CURLE_OK) {
        error = t.errorBuffer[0] ? t.errorBuffer : curl_easy_strerror(result);
    } else if (code < 200 || code > 299) {
        error = formatString("HTTP status %ld", code);
    }
    response.setSucceed(error.empty());
    response.setErrorBuffer(error);
    response.setResponseData(std::move(t.data));
    return response;
}

// The multi handle and the thread that drives it.
struct Loop {
    CURLM* multi = nullptr;
    std::mutex mutex;
    std::vector<Job> pending;  // sent, not yet seen by the thread
    bool stopping = false;
    std::thread thread;
};

// A finished answer waiting for its turn on the engine thread.
struct Ready {
    HttpRequest::Callback callback;
    std::shared_ptr<HttpResponse> response;
};

// The answers of one lane: each job has a number in its lane; an answer is parked until the answers
// of the lane's earlier numbers are due, then waits in `due` for the engine-thread pump.
struct Lane {
    std::uint64_t nextNumber = 0;   // given to the next job sent
    std::uint64_t nextToApply = 0;  // the number the lane waits for
    std::map<std::uint64_t, Ready> parked;
    std::deque<Ready> due;
};

}  // namespace

struct HttpClient::Impl {
    std::mutex settingsMutex;
    long connectTimeoutMs = 30000;
    long readTimeoutMs = 60000;
    std::size_t maxBody = DEFAULT_MAX_BODY_SIZE;

    HttpClient* owner = nullptr;
    // Answers already posted to the engine thread check it, so none arrives after destroyInstance.
    std::shared_ptr<int> alive = std::make_shared<int>(0);
    Loop queue;

    // Answers are applied in the order the requests were sent within each lane; lanes never wait
    // for one another. Lanes are never removed, so references to them stay valid.
    std::mutex readyMutex;
    std::map<std::string, Lane> lanes;
    bool pumpPosted = false;

    Job jobFor(const HttpRequest& request) {
        Job job;
        job.type = request.getRequestType();
        job.url = request.getUrl();
        job.headers = request.getHeaders();
        job.body = request.getRequestData();
        job.tag = request.getTag();
        job.lane = request.getLane();
        job.callback = request.getCallback();
        job.workerStep = request.getWorkerStep();
        std::lock_guard<std::mutex> lock(settingsMutex);
        job.connectTimeoutMs = connectTimeoutMs;
        job.totalTimeoutMs = connectTimeoutMs + readTimeoutMs;
        job.maxBody = request.getMaxBodySize() > 0 ? request.getMaxBodySize() : maxBody;
        return job;
    }

    // Client thread: the worker step, then the answer waits for its turn in its lane.
    void deliver(Job& job, HttpResponse response) {
        if (job.workerStep) job.workerStep(&response);
        logFailure(response);
        bool post = false;
        {
            std::lock_guard<std::mutex> lock(readyMutex);
            Lane& lane = lanes[job.lane];
            lane.parked[job.number] =
                Ready{std::move(job.callback), std::make_shared<HttpResponse>(std::move(response))};
            while (!lane.parked.empty() && lane.parked.begin()->first == lane.nextToApply) {
                if (lane.parked.begin()->second.callback) lane.due.push_back(std::move(lane.parked.begin()->second));
                lane.parked.erase(lane.parked.begin());
                ++lane.nextToApply;
            }
            if (!pumpPosted && !lane.due.empty()) post = pumpPosted = true;
        }
        if (post) postPump();
    }

    void postPump() {
        std::weak_ptr<int> token = alive;
        Director::getInstance()->getScheduler()->runOnEngineThread([token, this] {
            if (token.expired()) return;
            pump();
        });
    }

    // Engine thread, at the start of a tick: at most kAnswersPerTick callbacks of each lane, in
    // request order; the rest wait for the next tick.
    void pump() {
        std::vector<Ready> batch;
        {
            std::lock_guard<std::mutex> lock(readyMutex);
            for (auto& [name, lane] : lanes) {
                for (int i = 0; i < kAnswersPerTick && !lane.due.empty(); ++i) {
                    batch.push_back(std::move(lane.due.front()));
                    lane.due.pop_front();
                }
            }
        }
        for (Ready& next : batch) next.callback(owner, next.response.get());
        bool more = false;
        {
            std::lock_guard<std::mutex> lock(readyMutex);
            for (const auto& [name, lane] : lanes) more = more || !lane.due.empty();
            pumpPosted = more;
        }
        if (more) postPump();
    }

    static void logFailure(const HttpResponse& response) {
        if (!response.isSucceed()) {
            logTagged("HttpClient", "request%s%s failed: %s", response.getTag().empty() ? "" : " ",
                      response.getTag().c_str(), response.getErrorBuffer().c_str());
        }
    }

    // A stand-in's answer: the worker step, then the callback at the start of the next tick, outside
    // the fetched answers' order (a stand-in takes every request, so there are none to wait for).
    static void handOver(const std::weak_ptr<int>& token, HttpClient* client, const HttpRequest::WorkerStep& step,
                         HttpRequest::Callback callback, HttpResponse response) {
        if (step) step(&response);
        logFailure(response);
        if (!callback) return;
        auto shared = std::make_shared<HttpResponse>(std::move(response));
        Director::getInstance()->getScheduler()->runOnEngineThread(
            [token, client, callback = std::move(callback), shared] {
                if (token.expired()) return;
                callback(client, shared.get());
            });
    }

    // True when a stand-in network took the request.
    bool offerToStandIn(const HttpRequest& request);

    std::once_flag started;
    // The first request to be fetched starts curl and the worker: a run whose requests all go to a
    // stand-in never sets up curl's transfer and TLS state (a few MB of the process).
    void startOnce() {
        std::call_once(started, [this] {
            static std::once_flag curlReady;
            std::call_once(curlReady, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
            start(queue);
        });
    }

    void start(Loop& loop) {
        loop.multi = curl_multi_init();
        loop.thread = std::thread([this, &loop] { run(loop); });
    }

    void stop(Loop& loop) {
        {
            std::lock_guard<std::mutex> lock(loop.mutex);
            loop.stopping = true;
        }
        if (loop.multi) curl_multi_wakeup(loop.multi);
        if (loop.thread.joinable()) loop.thread.join();
        if (loop.multi) curl_multi_cleanup(loop.multi);
        loop.multi = nullptr;
    }

    void add(Loop& loop, Job job, bool immediate) {
        {
            std::lock_guard<std::mutex> lock(loop.mutex);
            {
                std::lock_guard<std::mutex> numbers(readyMutex);
                job.number = lanes[job.lane].nextNumber++;
            }
            job.immediate = immediate;
            loop.pending.push_back(std::move(job));
        }
        curl_multi_wakeup(loop.multi);
    }

    // Starts a transfer; false when it could not be set up (its failure is delivered at once).
    bool begin(Loop& loop, Job job, std::vector<std::unique_ptr<Transfer>>& active) {
        auto transfer = std::make_unique<Transfer>();
        transfer->job = std::move(job);
        const std::string problem = prepare(*transfer);
        if (!problem.empty()) {
            HttpResponse response = makeResponse(transfer->job);
            response.setErrorBuffer(problem);
            deliver(transfer->job, std::move(response));
            return false;
        }
        curl_multi_add_handle(loop.multi, transfer->easy);
        active.push_back(std::move(transfer));
        return true;
    }

    void run(Loop& loop) {
        std::vector<std::unique_ptr<Transfer>> active;
        std::deque<Job> waiting;           // send
        std::deque<Job> waitingImmediate;  // sendImmediate
        std::size_t general = 0;           // send's transfers in `active`
        constexpr std::size_t kSlots = kMaxInFlight + kImmediateSlots;
        for (;;) {
            {
                std::lock_guard<std::mutex> lock(loop.mutex);
                if (loop.stopping) break;
                for (Job& job : loop.pending) (job.immediate ? waitingImmediate : waiting).push_back(std::move(job));
                loop.pending.clear();
            }
            while (!waitingImmediate.empty() && active.size() < kSlots) {
                Job job = std::move(waitingImmediate.front());
                waitingImmediate.pop_front();
                begin(loop, std::move(job), active);
            }
            while (!waiting.empty() && general < kMaxInFlight && active.size() < kSlots) {
                Job job = std::move(waiting.front());
                waiting.pop_front();
                if (begin(loop, std::move(job), active)) ++general;
            }
            int running = 0;
            curl_multi_perform(loop.multi, &running);
            int left = 0;
            while (CURLMsg* message = curl_multi_info_read(loop.multi, &left)) {
                if (message->msg != CURLMSG_DONE) continue;
                CURL* easy = message->easy_handle;
                const CURLcode result = message->data.result;
                auto it = std::find_if(active.begin(), active.end(), [easy](const auto& t) { return t->easy == easy; });
                curl_multi_remove_handle(loop.multi, easy);
                if (it == active.end()) continue;
                std::unique_ptr<Transfer> done = std::move(*it);
                active.erase(it);
                if (!done->job.immediate) --general;
                HttpResponse response = finish(*done, result);
                deliver(done->job, std::move(response));
            }
            // A slot freed above is filled at once.
            if (!waitingImmediate.empty() && active.size() < kSlots) continue;
            if (!waiting.empty() && general < kMaxInFlight && active.size() < kSlots) continue;
            curl_multi_poll(loop.multi, nullptr, 0, 1000, nullptr);
        }
        for (auto& transfer : active) curl_multi_remove_handle(loop.multi, transfer->easy);
        active.clear();
    }
};

namespace {
std::mutex s_instanceMutex;
HttpClient* s_instance = nullptr;
std::mutex s_standInMutex;
HttpClient::StandIn s_standIn;
}  // namespace

bool HttpClient::Impl::offerToStandIn(const HttpRequest& request) {
    StandIn standIn;
    {
        std::lock_guard<std::mutex> lock(s_standInMutex);
        standIn = s_standIn;
    }
    if (!standIn) return false;
    std::weak_ptr<int> token = alive;
    HttpClient* client = owner;
    auto once = std::make_shared<std::once_flag>();
    Answer answer = [token, client, once, step = request.getWorkerStep(), callback = request.getCallback(),
                     tag = request.getTag(), url = request.getUrl()](HttpResponse response) {
        std::call_once(*once, [&] {
            if (token.expired()) return;
            response.setTag(tag);
            response.setUrl(url);
            handOver(token, client, step, callback, std::move(response));
        });
    };
    standIn(request, std::move(answer));
    return true;
}

void HttpClient::setStandIn(StandIn standIn) {
    std::lock_guard<std::mutex> lock(s_standInMutex);
    s_standIn = std::move(standIn);
}

HttpClient* HttpClient::getInstance() {
    std::lock_guard<std::mutex> lock(s_instanceMutex);
    if (!s_instance) s_instance = new HttpClient();
    return s_instance;
}

void HttpClient::destroyInstance() {
    HttpClient* client = nullptr;
    {
        std::lock_guard<std::mutex> lock(s_instanceMutex);
        std::swap(client, s_instance);
    }
    delete client;
}

HttpClient::HttpClient() : _impl(std::make_unique<Impl>()) {
    _impl->owner = this;
}

HttpClient::~HttpClient() {
    _impl->stop(_impl->queue);
    // Only now: the thread reads it while it posts answers.
    _impl->alive.reset();
}

void HttpClient::send(HttpRequest* request) {
    if (!request || _impl->offerToStandIn(*request)) return;
    _impl->startOnce();
    _impl->add(_impl->queue, _impl->jobFor(*request), false);
}

void HttpClient::sendImmediate(HttpRequest* request) {
    if (!request || _impl->offerToStandIn(*request)) return;
    _impl->startOnce();
    _impl->add(_impl->queue, _impl->jobFor(*request), true);
}

void HttpClient::setTimeoutForConnect(float seconds) {
    std::lock_guard<std::mutex> lock(_impl->settingsMutex);
    _impl->connectTimeoutMs = std::max(1L, static_cast<long>(seconds * 1000.0f));
}

float HttpClient::getTimeoutForConnect() const {
    std::lock_guard<std::mutex> lock(_impl->settingsMutex);
    return static_cast<float>(_impl->connectTimeoutMs) / 1000.0f;
}

void HttpClient::setTimeoutForRead(float seconds) {
    std::lock_guard<std::mutex> lock(_impl->settingsMutex);
    _impl->readTimeoutMs = std::max(1L, static_cast<long>(seconds * 1000.0f));
}

float HttpClient::getTimeoutForRead() const {
    std::lock_guard<std::mutex> lock(_impl->settingsMutex);
    return static_cast<float>(_impl->readTimeoutMs) / 1000.0f;
}

void HttpClient::setMaxBodySize(std::size_t bytes) {
    std::lock_guard<std::mutex> lock(_impl->settingsMutex);
    _impl->maxBody = bytes;
}

std::size_t HttpClient::getMaxBodySize() const {
    std::lock_guard<std::mutex> lock(_impl->settingsMutex);
    return _impl->maxBody;
}

}  // namespace ek
