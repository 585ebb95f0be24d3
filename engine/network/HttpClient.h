// HttpClient: HTTP GET (and POST) requests whose answers are handled on the engine thread.
//
// A request names the URL, the headers ("Name:value" lines), an optional tag that comes back with the
// response, and the callback. The URL always comes from the caller; only http:// and https:// URLs
// are fetched. Redirects are followed (at most 5) and may only lead to http or https, and an https
// request only to https.
//
//   send(request)          queues the transfer for the client's one worker thread;
//   sendImmediate(request) starts it at once, for a request the player waits for.
// The worker runs at most 4 transfers of send side by side; the others wait for a free slot.
// sendImmediate has a fifth slot that send's transfers never take: an immediate transfer starts at
// once unless five are running (then it goes ahead of every waiting one), so it never waits for a
// slot held by send's requests alone. No thread is started per request; curl and the worker thread
// are set up by the first request that is fetched (none while a stand-in takes them all).
//
// Answers. A request's worker step (setWorkerStep), when it has one, runs on the client's thread
// with the finished response, success or not, and may change it (decode and save a body, turn a
// success into a failure); it must not touch engine-thread objects. Then the callback runs exactly
// once on the engine thread at the start of a later tick (Scheduler::runOnEngineThread), unless the
// client is destroyed first. A request names its lane (setLane; the default is the unnamed lane), one
// per caller whose answers belong together. Within a lane callbacks run in the order the requests
// were sent (an answer waits for those of the lane's requests sent before it), at most 2 per lane
// per tick: a burst of answers is applied over several frames. Lanes never wait for one another,
// so a slow answer holds back only its own lane. An answer waiting for its turn keeps its response
// (body included): a worker step that has made what it needs of a large body should drop it.
// send and sendImmediate copy everything they need from the request, so the caller
// may release it right after; later changes to it do not reach the transfer. Both may be called from
// any thread. Off the engine thread make requests with `new HttpRequest` and release() them (the
// autorelease pool is engine-thread only).
//
// A response succeeds when the whole body arrived and the status is 2xx. Everything else fails,
// with the reason in getErrorBuffer(): a bad URL or header, no connection, a time-out, a connection
// closed before the promised body was complete, a body over the size cap (never a truncated
// success), a status outside 2xx (its code and body are kept).
//
// Time-outs: a transfer that has not connected after the connect time-out fails, and so does one
// that has not finished after connect + read time-out in total. Defaults: 30 s and 60 s; the body cap
// is 8 MiB, and a request may set a cap of its own (setMaxBodySize). Settings apply to requests sent
// after they change.
//
// A stand-in network (the desktop host's repeatable runs): while one is set, send and sendImmediate
// fetch nothing and hand the request to it, on the calling thread, with an answer function. The
// response passed to that (at any later time; once) goes through the request's worker step on the
// thread that answers, then reaches its callback as a fetched one does: logged when it failed, with
// the request's tag and URL, on the engine thread at the start of the next tick (in the order the
// stand-in answers), and not at all once the client has been destroyed. setStandIn({}) brings the
// network back.
//
// destroyInstance stops every transfer still running or queued (their callbacks are not called),
// drops answers not yet handled, and joins the client's thread. Call it before
// Director::destroyInstance: answers are handed to the Director's scheduler.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/Ref.h"

namespace ek {

class HttpClient;
class HttpResponse;

class HttpRequest : public Ref {
public:
    enum class Type { GET, POST };
    // `response` is valid for the duration of the call.
    using Callback = std::function<void(HttpClient* client, HttpResponse* response)>;
    // Runs on the client's thread before the callback (see above).
    using WorkerStep = std::function<void(HttpResponse* response)>;

    HttpRequest() = default;
    static HttpRequest* create();  // autoreleased; engine thread only

    void setRequestType(Type type) { _type = type; }
    Type getRequestType() const { return _type; }
    void setUrl(const std::string& url) { _url = url; }
    const std::string& getUrl() const { return _url; }
    void setHeaders(const std::vector<std::string>& headers) { _headers = headers; }
    const std::vector<std::string>& getHeaders() const { return _headers; }
    // The POST body.
    void setRequestData(const char* data, std::size_t size) { _data.assign(data, data + size); }
    const std::vector<char>& getRequestData() const { return _data; }
    void setTag(const std::string& tag) { _tag = tag; }
    const std::string& getTag() const { return _tag; }
    // The lane whose order the answer keeps (see above).
    void setLane(const std::string& lane) { _lane = lane; }
    const std::string& getLane() const { return _lane; }
    // The body cap of this request; 0 (the default) means the client's.
    void setMaxBodySize(std::size_t bytes) { _maxBody = bytes; }
    std::size_t getMaxBodySize() const { return _maxBody; }
    void setResponseCallback(Callback callback) { _callback = std::move(callback); }
    const Callback& getCallback() const { return _callback; }
    void setWorkerStep(WorkerStep step) { _workerStep = std::move(step); }
    const WorkerStep& getWorkerStep() const { return _workerStep; }

private:
    Type _type = Type::GET;
    std::string _url;
    std::vector<std::string> _headers;
    std::vector<char> _data;
    std::string _tag;
    std::string _lane;
    std::size_t _maxBody = 0;
    Callback _callback;
    WorkerStep _workerStep;
};

class HttpResponse {
public:
    bool isSucceed() const { return _succeed; }
    // The HTTP status, 0 when no answer arrived.
    long getResponseCode() const { return _code; }
    const std::vector<char>* getResponseData() const { return &_data; }
    std::string getResponseDataString() const { return std::string(_data.begin(), _data.end()); }
    // Why the request failed; empty on success.
    const std::string& getErrorBuffer() const { return _error; }
    // The request's tag and URL.
    const std::string& getTag() const { return _tag; }
    const std::string& getUrl() const { return _url; }

    // Filled by the client; a test may build a response by hand for a handler.
    void setSucceed(bool succeed) { _succeed = succeed; }
    void setResponseCode(long code) { _code = code; }
    void setResponseData(std::vector<char> data) { _data = std::move(data); }
    void setErrorBuffer(const std::string& error) { _error = error; }
    void setTag(const std::string& tag) { _tag = tag; }
    void setUrl(const std::string& url) { _url = url; }

private:
    bool _succeed = false;
    long _code = 0;
    std::vector<char> _data;
    std::string _error;
    std::string _tag;
    std::string _url;
};

class HttpClient {
public:
    static constexpr std::size_t DEFAULT_MAX_BODY_SIZE = 8u * 1024u * 1024u;

    static HttpClient* getInstance();
    static void destroyInstance();

    using Answer = std::function<void(HttpResponse response)>;
    using StandIn = std::function<void(const HttpRequest& request, Answer answer)>;
    static void setStandIn(StandIn standIn);

    void send(HttpRequest* request);
    void sendImmediate(HttpRequest* request);

    void setTimeoutForConnect(float seconds);
    float getTimeoutForConnect() const;
    void setTimeoutForRead(float seconds);
    float getTimeoutForRead() const;
    void setMaxBodySize(std::size_t bytes);
    std::size_t getMaxBodySize() const;

    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    struct Impl;

private:
    HttpClient();
    std::unique_ptr<Impl> _impl;
};

}  // namespace ek
