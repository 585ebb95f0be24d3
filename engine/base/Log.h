// Logging: printf-style debug lines.
//
// Lines go to stderr by default. A sink can be installed (the tests capture lines with it); the sink
// receives the tag ("" for the untagged form) and the formatted line without a trailing newline.
// Safe to call from any thread.
#pragma once

#include <functional>
#include <string>

namespace ek {

using LogSink = std::function<void(const std::string& tag, const std::string& line)>;

void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
void logTagged(const char* tag, const char* format, ...) __attribute__((format(printf, 2, 3)));
// Lines for the error stream ("Error parsing JSON: ..."): tag "error".
void logError(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Installs a sink; an empty function restores the default. Returns the previous sink.
LogSink setLogSink(LogSink sink);

// printf into a std::string.
std::string formatString(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace ek
