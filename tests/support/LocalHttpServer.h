// LocalHttpServer: a tiny HTTP/1.1 server on 127.0.0.1 for tests of the HTTP client.
//
// It listens on a free port from construction until stop() (or destruction), one thread per
// connection, one request per connection (every answer says "Connection: close"). Each route answers
// one request target (the path, with or without its query): a status, extra headers and a body,
// optionally after a delay, optionally promising a longer Content-Length than the body it sends
// (then it closes the connection early) or sending no Content-Length at all (the close ends the
// body). A route may also hold its answer until the test opens a named gate, send its body one byte
// at a time with a pause between bytes (a dripping server), or follow its body with filler bytes made
// as they are sent (a large answer that the server does not hold in memory). An unknown target
// answers 404. Every request received is recorded.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <list>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace ektest {

class LocalHttpServer {
public:
    struct Route {
        int status = 200;
        std::string body;
        std::vector<std::pair<std::string, std::string>> headers;  // extra response headers
        double delaySeconds = 0.0;                                 // before the answer starts
        std::size_t promisedLength = kBodyLength;                  // the Content-Length sent
        bool sendContentLength = true;
        std::string gate;                   // when set, the answer waits until openGate(gate)
        double dripSeconds = 0.0;           // when set, the pause after each byte of the body
        std::size_t fillerLength = 0;       // bytes of 'f' sent after the body, counted in its length
    };
    static constexpr std::size_t kBodyLength = static_cast<std::size_t>(-1);

    struct Request {
        std::string method;
        std::string target;  // path and query as sent
        std::map<std::string, std::string> headers;  // names in lower case
        std::string body;
        std::string header(const std::string& name) const;  // "" when absent
    };

    LocalHttpServer();
    ~LocalHttpServer();
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    bool isRunning() const { return _listenFd >= 0; }
    int port() const { return _port; }
    // "http://127.0.0.1:<port>" followed by the path.
    std::string url(const std::string& path) const;

    void setRoute(const std::string& target, Route route);
    std::vector<Request> requests() const;
    // Lets the answers waiting at this gate (and later ones) go.
    void openGate(const std::string& gate);
    // Stops listening, ends pending delays and joins every thread.
    void stop();

private:
    void acceptLoop();
    void serve(int fd);
    bool readRequest(int fd, Request& request);
    Route routeFor(const std::string& target) const;
    bool waitOrStop(double seconds);
    bool waitForGate(const std::string& gate);

    int _listenFd = -1;
    int _port = 0;
    std::atomic<bool> _stopping{false};
    mutable std::mutex _mutex;
    std::condition_variable _wake;
    std::map<std::string, Route> _routes;
    std::vector<Request> _requests;
    std::set<std::string> _openGates;
    std::thread _acceptThread;
    std::list<std::thread> _connections;
};

}  // namespace ektest
