/*
 * Answers HTTP requests from a table of routes that a test fills in, with one thread accepting and
 * one more for each connection. A connection thread reads the request, records it, copies the
 * matching route, sits out its gate and delay, then sends head, body and filler. The mutex guards
 * routes, requests and open gates, and the condition variable wakes waiting answers when a gate
 * opens or the server stops. Stopping raises a flag that the waits and polling loops check, then
 * joins the threads.
 */
#include "LocalHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>

namespace ektest {

namespace {

std::string lower(std::string s) {
    // The cast matters: tolower is undefined for a negative char, which a byte above 127 can be.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string trim(const std::string& s) {
    const auto b = s.find_first_not_of(" \t");
    if (b == std::string::npos) return "";
    const auto e = s.find_last_not_of(" \t");
    return s.substr(b, e - b + 1);
}

const char* reason(int status) {
    switch (status) {
        case 200: return "OK";
        case 204: return "No Content";
        case 301: return "Moved Permanently";
        case 302: return "Found";
        case 404: return "Not Found";
        case 500: return "Internal Server Error";
        default: return "Status";
    }
}

// send may take only part of the data, so this loops until all is gone. MSG_NOSIGNAL turns a
// client that hung up into an error return; otherwise SIGPIPE could kill the whole test process.
bool sendAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
        if (n <= 0) return false;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

std::string LocalHttpServer::Request::header(const std::string& name) const {
    auto it = headers.find(lower(name));
    return it == headers.end() ? std::string() : it->second;
}

// On any failure _listenFd stays -1 and no thread starts, so isRunning() tells whether
// construction worked.
LocalHttpServer::LocalHttpServer() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return;
    const int on = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;  // any free port
    socklen_t length = sizeof address;
    // getsockname reads back the port that the system picked for the 0 above.
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, 16) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ::close(fd);
        return;
    }
    _listenFd = fd;
    _port = ntohs(address.sin_port);
    // Started last, since the loop reads _listenFd from its own thread.
    _acceptThread = std::thread([this] { acceptLoop(); });
}

LocalHttpServer::~LocalHttpServer() { stop(); }

std::string LocalHttpServer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(_port) + path;
}

void LocalHttpServer::setRoute(const std::string& target, Route route) {
    std::lock_guard<std::mutex> lock(_mutex);
    _routes[target] = std::move(route);
}

std::vector<LocalHttpServer::Request> LocalHttpServer::requests() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _requests;
}

void LocalHttpServer::openGate(const std::string& gate) {
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _openGates.insert(gate);
    }
    _wake.notify_all();
}

void LocalHttpServer::stop() {
    {
        // The flag is atomic, yet it is set under the mutex: otherwise a waiter that had just
        // tested it, but was not yet asleep, could miss the notify and a gate wait would never
        // end.
        std::lock_guard<std::mutex> lock(_mutex);
        _stopping = true;
    }
    _wake.notify_all();
    if (_acceptThread.joinable()) _acceptThread.join();
    // The accept thread has ended, so the list no longer grows.
    for (std::thread& t : _connections) {
        if (t.joinable()) t.join();
    }
    _connections.clear();
    // Closed only after the accept thread has ended, so that thread never polls a closed
    // descriptor. A second stop() finds nothing to join and -1 here.
    if (_listenFd >= 0) ::close(_listenFd);
    _listenFd = -1;
}

void LocalHttpServer::acceptLoop() {
    while (!_stopping) {
        pollfd p{_listenFd, POLLIN, 0};
        // The 50 ms limit lets the loop notice _stopping; a blocking accept with no client would
        // hold stop() up forever.
        if (::poll(&p, 1, 50) <= 0) continue;
        const int fd = ::accept(_listenFd, nullptr, nullptr);
        if (fd < 0) continue;
        _connections.emplace_back([this, fd] {
            serve(fd);
            ::close(fd);
        });
    }
}

bool LocalHttpServer::waitOrStop(double seconds) {
    std::unique_lock<std::mutex> lock(_mutex);
    // wait_for returns the predicate's value, hence the negation: true means the full time passed,
    // false that the server is stopping.
    return !_wake.wait_for(lock, std::chrono::duration<double>(seconds), [this] { return _stopping.load(); });
}

bool LocalHttpServer::waitForGate(const std::string& gate) {
    std::unique_lock<std::mutex> lock(_mutex);
    _wake.wait(lock, [&] { return _stopping.load() || _openGates.count(gate) > 0; });
    return !_stopping;
}

// Collects bytes until the headers and the announced body are in. The five seconds cover the whole
// request, not each read; a timeout, a stop or an early close gives false, and serve() then sends
// no answer.
bool LocalHttpServer::readRequest(int fd, Request& request) {
    std::string raw;
    std::size_t headerEnd = std::string::npos;
    std::size_t contentLength = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    char buffer[4096];
    for (;;) {
        // The 4 is the blank line's "\r\n\r\n": with headerEnd at 40 and a length of 10, 54 bytes
        // are needed.
        if (headerEnd != std::string::npos && raw.size() >= headerEnd + 4 + contentLength) break;
        if (_stopping || std::chrono::steady_clock::now() > deadline) return false;
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 50) <= 0) continue;
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) return false;
        raw.append(buffer, static_cast<std::size_t>(n));
        if (headerEnd == std::string::npos) {
            // Searches everything received so far, so an end mark split between two reads is still
            // found.
            headerEnd = raw.find("\r\n\r\n");
            if (headerEnd == std::string::npos) continue;
            std::size_t lineStart = raw.find("\r\n") + 2;
            const std::string requestLine = raw.substr(0, lineStart - 2);
            // For "GET /a?b=1 HTTP/1.1" the spaces are at 3 and 10, which makes the target the 6
            // characters from 4.
            const auto sp1 = requestLine.find(' ');
            const auto sp2 = requestLine.find(' ', sp1 + 1);
            if (sp1 == std::string::npos || sp2 == std::string::npos) return false;
            request.method = requestLine.substr(0, sp1);
            request.target = requestLine.substr(sp1 + 1, sp2 - sp1 - 1);
            while (lineStart < headerEnd) {
                const std::size_t lineEnd = raw.find("\r\n", lineStart);
                const std::string line = raw.substr(lineStart, lineEnd - lineStart);
                const auto colon = line.find(':');
                if (colon != std::string::npos) {
                    // Splits at the first colon only, so a value may contain more of them. A
                    // repeated header keeps its last value.
                    request.headers[lower(trim(line.substr(0, colon)))] = trim(line.substr(colon + 1));
                }
                lineStart = lineEnd + 2;
            }
            contentLength = static_cast<std::size_t>(std::strtoul(request.header("Content-Length").c_str(), nullptr, 10));
        }
    }
    request.body = raw.substr(headerEnd + 4, contentLength);
    return true;
}

LocalHttpServer::Route LocalHttpServer::routeFor(const std::string& target) const {
    std::lock_guard<std::mutex> lock(_mutex);
    auto it = _routes.find(target);
    // The exact target wins; otherwise the query is cut off, so "/a?b=1" falls back to the route
    // for "/a".
    if (it == _routes.end()) it = _routes.find(target.substr(0, target.find('?')));
    if (it != _routes.end()) return it->second;
    Route missing;
    missing.status = 404;
    missing.body = "not found";
    return missing;
}

void LocalHttpServer::serve(int fd) {
    Request request;
    if (!readRequest(fd, request)) return;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        // Recorded before the gate and the delay, so a test can see the request while its answer
        // is still held back.
        _requests.push_back(request);
    }
    const Route route = routeFor(request.target);
    if (!route.gate.empty() && !waitForGate(route.gate)) return;
    if (route.delaySeconds > 0.0 && !waitOrStop(route.delaySeconds)) return;
    std::string head = "HTTP/1.1 " + std::to_string(route.status) + " " + reason(route.status) + "\r\n";
    if (route.sendContentLength) {
        // kBodyLength stands for the true length: a body of 10 with 100 filler bytes announces
        // 110. Any other value is sent as it is, whatever follows.
        const std::size_t length =
            route.promisedLength == kBodyLength ? route.body.size() + route.fillerLength : route.promisedLength;
        head += "Content-Length: " + std::to_string(length) + "\r\n";
    }
    for (const auto& [name, value] : route.headers) head += name + ": " + value + "\r\n";
    head += "Connection: close\r\n\r\n";
    if (!sendAll(fd, head.data(), head.size())) return;
    if (request.method == "HEAD") return;
    if (route.dripSeconds > 0.0) {
        for (const char c : route.body) {
            // The pause also follows the last byte, so 5 bytes at 0.1 s take about half a second.
            if (!sendAll(fd, &c, 1) || !waitOrStop(route.dripSeconds)) return;
        }
    } else if (!sendAll(fd, route.body.data(), route.body.size())) {
        return;
    }
    // One block of at most 64 KiB is sent repeatedly: 150000 bytes go out as 65536, 65536 and
    // 18928.
    const std::string filler(std::min<std::size_t>(route.fillerLength, 64 * 1024), 'f');
    for (std::size_t left = route.fillerLength; left > 0;) {
        const std::size_t n = std::min(left, filler.size());
        if (!sendAll(fd, filler.data(), n)) return;
        left -= n;
    }
}

}  // namespace ektest
