/*
 * Keeps named callbacks in a list behind a mutex and runs them from string arguments. invoke and
 * check share one route: find copies the entry out under the lock and tests the argument count,
 * then the copied function or check runs with the lock released. The read and write overloads at
 * the end turn text into Java values and results back into text, for the templates in the header.
 * A failing read leaves its output untouched and puts the offending text in the error.
 */
#include "jni/CallbackRegistry.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "base/Log.h"

namespace ek {

// Built on first use, so registrars that run during static initialisation can reach it whatever
// the order of files.
CallbackRegistry& CallbackRegistry::getInstance() {
    static CallbackRegistry registry;
    return registry;
}

bool CallbackRegistry::add(const std::string& name, std::size_t argumentCount, Function function, Check check) {
    if (name.empty() || !function) return false;
    std::lock_guard<std::mutex> lock(_mutex);
    // The scan and the insertion share one lock, so two threads adding the same name cannot both
    // succeed.
    for (const auto& entry : _entries) {
        if (entry.first == name) return false;
    }
    _entries.push_back({name, Entry{argumentCount, std::move(function), std::move(check)}});
    return true;
}

void CallbackRegistry::remove(const std::string& name) {
    Function dropped;  // destroyed outside the lock
    // Locals are destroyed in reverse order: the lock goes first, then the function, whose
    // captured objects may run code of their own.
    std::lock_guard<std::mutex> lock(_mutex);
    auto it = std::find_if(_entries.begin(), _entries.end(), [&](const auto& e) { return e.first == name; });
    if (it == _entries.end()) return;
    dropped = std::move(it->second.function);
    _entries.erase(it);
}

bool CallbackRegistry::contains(const std::string& name) const {
    std::lock_guard<std::mutex> lock(_mutex);
    return std::any_of(_entries.begin(), _entries.end(), [&](const auto& e) { return e.first == name; });
}

std::vector<std::string> CallbackRegistry::names() const {
    std::vector<std::string> out;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        for (const auto& entry : _entries) out.push_back(entry.first);
    }
    std::sort(out.begin(), out.end());
    return out;
}

bool CallbackRegistry::find(const std::string& name, std::size_t argumentCount, Entry& entry,
                            std::string& error) const {
    bool found = false;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        for (const auto& e : _entries) {
            if (e.first == name) {
                // A copy, so the callback survives a concurrent remove and may itself use the
                // registry while it runs.
                entry = e.second;
                found = true;
                break;
            }
        }
    }
    if (!found) {
        error = "no callback named " + name;
        return false;
    }
    if (argumentCount != entry.argumentCount) {
        error = formatString("%s takes %zu argument%s, got %zu", name.c_str(), entry.argumentCount,
                             entry.argumentCount == 1 ? "" : "s", argumentCount);
        return false;
    }
    return true;
}

bool CallbackRegistry::invoke(const std::string& name, const std::vector<std::string>& args, std::string* result,
                              std::string* error) const {
    std::string ignoredResult;
    std::string ignoredError;
    std::string& res = result ? *result : ignoredResult;
    std::string& err = error ? *error : ignoredError;
    // Cleared first, so text left from an earlier call cannot pass for this one's.
    res.clear();
    err.clear();
    Entry entry;
    if (!find(name, args.size(), entry, err)) return false;
    return entry.function(args, res, err);
}

bool CallbackRegistry::check(const std::string& name, const std::vector<std::string>& args,
                             std::string* error) const {
    std::string ignoredError;
    std::string& err = error ? *error : ignoredError;
    err.clear();
    Entry entry;
    if (!find(name, args.size(), entry, err)) return false;
    // Entries added without a check pass on the argument count alone.
    return !entry.check || entry.check(args, err);
}

namespace callback_text {

bool read(const std::string& text, JavaEnv& env, jstring& out, std::string&) {
    out = env.newString(text);
    return true;
}

bool read(const std::string& text, JavaEnv&, jboolean& out, std::string& error) {
    if (text == "true" || text == "1") {
        out = JNI_TRUE;
    } else if (text == "false" || text == "0") {
        out = JNI_FALSE;
    } else {
        error = "not a boolean: " + text;
        return false;
    }
    return true;
}

bool read(const std::string& text, JavaEnv&, jint& out, std::string& error) {
    errno = 0;
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    // "12a" leaves end at 'a'; empty text leaves it at the terminator and needs its own test.
    // "2147483648" fails the range test where long has 64 bits. Where it has 32, strtol clamps to
    // INT32_MAX and only errno tells, which is zeroed above because strtol never clears it.
    if (text.empty() || *end != '\0' || errno == ERANGE || value < INT32_MIN || value > INT32_MAX) {
        error = "not an int: " + text;
        return false;
    }
    out = static_cast<jint>(value);
    return true;
}

bool read(const std::string& text, JavaEnv&, jfloat& out, std::string& error) {
    char* end = nullptr;
    const float value = std::strtof(text.c_str(), &end);
    // Decimal only: strtof would also take hexadecimal ("0x1p3").
    const bool decimal = text.find_first_not_of("0123456789+-.eE") == std::string::npos;
    // "1e50" passes the character filter but overflows to infinity, which isfinite refuses; "inf"
    // and "nan" already fail the filter.
    if (text.empty() || !decimal || *end != '\0' || !std::isfinite(value)) {
        error = "not a number: " + text;
        return false;
    }
    out = value;
    return true;
}

std::string write(jboolean value) { return value ? "true" : "false"; }
std::string write(jint value) { return std::to_string(value); }
// %g keeps six significant digits: 1234567 becomes "1.23457e+06".
std::string write(jfloat value) { return formatString("%g", static_cast<double>(value)); }
std::string write(jstring value) { return value ? value->utf8 : "null"; }

}  // namespace callback_text

}  // namespace ek
