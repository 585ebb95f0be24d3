/*
 * Formats printf-style messages into strings and passes them to one process-wide sink, or to
 * stderr when none is installed. The text is built before the lock is taken; one mutex then covers
 * both calling the sink and replacing it, so a sink never runs on two threads at once through
 * here.
 */
#include "base/Log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <vector>

namespace ek {
namespace {

std::mutex& sinkMutex() {
    static std::mutex m;
    return m;
}

LogSink& currentSink() {
    static LogSink sink;
    return sink;
}

std::string vformat(const char* format, va_list args) {
    va_list copy;
    // The measuring pass uses up its argument list, so it gets a copy and args stays fresh for the
    // second pass.
    va_copy(copy, args);
    const int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (n <= 0) return {};
    std::vector<char> buffer(static_cast<std::size_t>(n) + 1);
    std::vsnprintf(buffer.data(), buffer.size(), format, args);
    return std::string(buffer.data(), static_cast<std::size_t>(n));
}

void emit(const char* tag, const std::string& line) {
    std::lock_guard<std::mutex> lock(sinkMutex());
    if (currentSink()) {
        // Runs with the mutex held: a sink that logs or calls setLogSink would deadlock.
        currentSink()(tag, line);
    } else if (*tag) {
        std::fprintf(stderr, "[%s] %s\n", tag, line.c_str());
    } else {
        std::fprintf(stderr, "%s\n", line.c_str());
    }
}

}  // namespace

void log(const char* format, ...) {
    va_list args;
    va_start(args, format);
    const std::string line = vformat(format, args);
    va_end(args);
    emit("", line);
}

void logTagged(const char* tag, const char* format, ...) {
    va_list args;
    va_start(args, format);
    const std::string line = vformat(format, args);
    va_end(args);
    // emit dereferences the tag, so null becomes "".
    emit(tag ? tag : "", line);
}

void logError(const char* format, ...) {
    va_list args;
    va_start(args, format);
    const std::string line = vformat(format, args);
    va_end(args);
    emit("error", line);
}

LogSink setLogSink(LogSink sink) {
    std::lock_guard<std::mutex> lock(sinkMutex());
    LogSink previous = std::move(currentSink());
    currentSink() = std::move(sink);
    return previous;
}

std::string formatString(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string s = vformat(format, args);
    va_end(args);
    return s;
}

}  // namespace ek
