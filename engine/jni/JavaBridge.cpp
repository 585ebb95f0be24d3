/*
 * Plays the Java side of static calls from in-memory tables. The callStatic* methods all go
 * through makeCall, which parses the signature, checks existence and argument kinds, records the
 * call and runs the callbacks; each wrapper then picks its own part of the Answer. The setters
 * edit the same BridgeState, so they have to run before the call they are meant to affect. Tables
 * are keyed by class and method name without the signature, so overloads share answers, handlers
 * and missing marks.
 */
#include "jni/JavaBridge.h"

#include <map>
#include <mutex>
#include <set>
#include <utility>

#include "base/Log.h"

namespace ek {

// ---- JavaArg ----

int JavaArg::asInt() const {
    const int* v = std::get_if<int>(&_value);
    return v ? *v : 0;
}
// Kinds are not converted: JavaArg(1).asBool() is false, because the variant holds an int, not a
// bool.
bool JavaArg::asBool() const {
    const bool* v = std::get_if<bool>(&_value);
    return v ? *v : false;
}
float JavaArg::asFloat() const {
    const float* v = std::get_if<float>(&_value);
    return v ? *v : 0.0f;
}
std::string JavaArg::asString() const {
    const std::string* v = std::get_if<std::string>(&_value);
    return v ? *v : std::string();
}
std::vector<std::string> JavaArg::asStringArray() const {
    const auto* v = std::get_if<std::vector<std::string>>(&_value);
    return v ? *v : std::vector<std::string>();
}
std::vector<int> JavaArg::asIntArray() const {
    const auto* v = std::get_if<std::vector<int>>(&_value);
    return v ? *v : std::vector<int>();
}

std::string JavaArg::toString() const {
    switch (kind()) {
        case Kind::Int: return std::to_string(asInt());
        case Kind::Bool: return asBool() ? "true" : "false";
        case Kind::Float: return formatString("%g", static_cast<double>(asFloat()));
        case Kind::String: return "\"" + asString() + "\"";
        case Kind::StringArray: {
            std::string out = "[";
            for (const std::string& s : asStringArray()) out += (out.size() > 1 ? ", \"" : "\"") + s + "\"";
            return out + "]";
        }
        case Kind::IntArray: {
            std::string out = "[";
            for (int i : asIntArray()) out += (out.size() > 1 ? ", " : "") + std::to_string(i);
            return out + "]";
        }
    }
    return "?";
}

std::string JavaCall::toString() const {
    std::string out = className + "." + methodName + signature + " [";
    for (std::size_t i = 0; i < args.size(); ++i) out += (i ? ", " : "") + args[i].toString();
    return out + "]";
}

// ---- signatures ----

namespace {

enum class JavaType { Void, Int, Bool, Float, String, StringArray, IntArray };

// An array result can be parsed, but no callStatic* form asks for one, so a call with such a
// signature ends as a mismatch.
struct Signature {
    std::vector<JavaType> params;
    JavaType result = JavaType::Void;
};

// Reads one type at `pos`; false for the types the bridge cannot pass.
bool readType(const std::string& s, std::size_t& pos, JavaType& type) {
    static const std::pair<const char*, JavaType> kTypes[] = {
        {"I", JavaType::Int},
        {"Z", JavaType::Bool},
        {"F", JavaType::Float},
        {"V", JavaType::Void},
        {"Ljava/lang/String;", JavaType::String},
        {"[Ljava/lang/String;", JavaType::StringArray},
        {"[I", JavaType::IntArray},
    };
    // No entry is a prefix of another, so table order does not matter. pos may equal s.size(),
    // where compare sees an empty piece and matches nothing, but must not exceed it, or compare
    // throws.
    for (const auto& [text, t] : kTypes) {
        const std::string token = text;
        if (s.compare(pos, token.size(), token) == 0) {
            pos += token.size();
            type = t;
            return true;
        }
    }
    return false;
}

bool parseSignature(const std::string& s, Signature& out) {
    if (s.empty() || s[0] != '(') return false;
    std::size_t pos = 1;
    while (pos < s.size() && s[pos] != ')') {
        JavaType t;
        // readType also takes V, which is valid only as a result, so "(V)V" is refused here.
        if (!readType(s, pos, t) || t == JavaType::Void) return false;
        out.params.push_back(t);
    }
    if (pos >= s.size()) return false;
    ++pos;
    return readType(s, pos, out.result) && pos == s.size();
}

// The kind has to match exactly: an Int for an F parameter fails, since nothing is widened.
bool argMatches(const JavaArg& arg, JavaType type) {
    switch (type) {
        case JavaType::Int: return arg.kind() == JavaArg::Kind::Int;
        case JavaType::Bool: return arg.kind() == JavaArg::Kind::Bool;
        case JavaType::Float: return arg.kind() == JavaArg::Kind::Float;
        case JavaType::String: return arg.kind() == JavaArg::Kind::String;
        case JavaType::StringArray: return arg.kind() == JavaArg::Kind::StringArray;
        case JavaType::IntArray: return arg.kind() == JavaArg::Kind::IntArray;
        case JavaType::Void: return false;
    }
    return false;
}

using MethodKey = std::pair<std::string, std::string>;

// One record per method, with a field for each result type. text starts as "" rather than nullopt,
// so an unconfigured string method does not look as if it returned null.
struct Answer {
    bool boolean = false;
    int integer = 0;
    float number = 0.0f;
    std::optional<std::string> text = std::string();
};

// mutex guards the other fields. It is not recursive, so a handler run while it is held would
// deadlock on calling the bridge.
struct BridgeState {
    std::mutex mutex;
    std::vector<JavaCall> calls;
    std::map<MethodKey, Answer> answers;
    std::map<MethodKey, JavaBridge::Handler> handlers;
    std::map<MethodKey, JavaBridge::FloatAnswerer> floatAnswerers;
    std::set<MethodKey> missingMethods;
    std::set<std::string> missingClasses;
};

BridgeState& state() {
    static BridgeState s;
    return s;
}

// The caller must hold the mutex. Methods exist by default; an empty name or a missing mark says
// otherwise.
bool existsLocked(const BridgeState& s, const std::string& className, const std::string& methodName) {
    return !className.empty() && !methodName.empty() && s.missingClasses.count(className) == 0 &&
           s.missingMethods.count({className, methodName}) == 0;
}

// Looks the method up, checks the arguments and records the call. False when the call is not made.
bool makeCall(const std::string& className, const std::string& methodName, const std::string& signature,
              const JavaBridge::Args& args, JavaType expectedResult, Answer& answer) {
    Signature sig;
    if (!parseSignature(signature, sig)) {
        logError("JavaBridge: unreadable or unsupported signature %s for %s.%s", signature.c_str(),
                 className.c_str(), methodName.c_str());
        return false;
    }
    JavaBridge::Handler handler;
    JavaBridge::FloatAnswerer floatAnswerer;
    {
        BridgeState& s = state();
        std::lock_guard<std::mutex> lock(s.mutex);
        if (!existsLocked(s, className, methodName)) return false;
        // Different counts make matches false before the loop starts, which keeps sig.params[i] in
        // range.
        bool matches = sig.result == expectedResult && sig.params.size() == args.size();
        for (std::size_t i = 0; matches && i < args.size(); ++i) matches = argMatches(args[i], sig.params[i]);
        if (!matches) {
            JavaCall bad{className, methodName, signature, args};
            logError("JavaBridge: call does not match its signature: %s", bad.toString().c_str());
            return false;
        }
        // Recorded before the handler runs, so the handler finds its own call in calls(), and
        // calls it makes come later in the record.
        s.calls.push_back({className, methodName, signature, args});
        auto a = s.answers.find({className, methodName});
        // Copied before the handler runs: an answer the handler sets counts from the next call on.
        // Without an entry the caller's default Answer stands.
        if (a != s.answers.end()) answer = a->second;
        auto h = s.handlers.find({className, methodName});
        // Copied too, so a handler that removes itself or resets the bridge does not destroy the
        // function being run.
        if (h != s.handlers.end()) handler = h->second;
        auto f = s.floatAnswerers.find({className, methodName});
        if (f != s.floatAnswerers.end()) floatAnswerer = f->second;
    }
    // Outside the lock: both may call back into the bridge.
    if (handler) handler(JavaCall{className, methodName, signature, args});
    // Runs after the handler and overwrites the configured number. The result type is not tested
    // here, but only callStaticFloatMethod reads number.
    if (floatAnswerer) answer.number = floatAnswerer(JavaCall{className, methodName, signature, args});
    return true;
}

// operator[] creates a default Answer for a new key, and each setter's edit changes one field, so
// a method's other answers are kept. edit runs under the lock and must not call the bridge.
template <class F>
void editAnswer(const std::string& className, const std::string& methodName, F edit) {
    BridgeState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    edit(s.answers[{className, methodName}]);
}

}  // namespace

// ---- JavaBridge ----

bool JavaBridge::getStaticMethodInfo(JavaMethodInfo& info, const std::string& className,
                                     const std::string& methodName, const std::string& signature) {
    // An unreadable signature fails silently here, while makeCall logs it. info is written on
    // success only.
    Signature sig;
    if (!parseSignature(signature, sig)) return false;
    {
        BridgeState& s = state();
        std::lock_guard<std::mutex> lock(s.mutex);
        if (!existsLocked(s, className, methodName)) return false;
    }
    info = {className, methodName, signature};
    return true;
}

bool JavaBridge::callStaticVoidMethod(const std::string& className, const std::string& methodName,
                                      const std::string& signature, const Args& args) {
    Answer answer;
    return makeCall(className, methodName, signature, args, JavaType::Void, answer);
}

bool JavaBridge::callStaticBooleanMethod(const std::string& className, const std::string& methodName,
                                         const std::string& signature, const Args& args) {
    Answer answer;
    return makeCall(className, methodName, signature, args, JavaType::Bool, answer) && answer.boolean;
}

int JavaBridge::callStaticIntMethod(const std::string& className, const std::string& methodName,
                                    const std::string& signature, const Args& args) {
    Answer answer;
    // A method marked missing gives 0 even with setIntAnswer in place, as the mark is tested
    // before answers are read.
    return makeCall(className, methodName, signature, args, JavaType::Int, answer) ? answer.integer : 0;
}

float JavaBridge::callStaticFloatMethod(const std::string& className, const std::string& methodName,
                                        const std::string& signature, const Args& args) {
    Answer answer;
    return makeCall(className, methodName, signature, args, JavaType::Float, answer) ? answer.number : 0.0f;
}

std::optional<std::string> JavaBridge::callStaticStringMethod(const std::string& className,
                                                              const std::string& methodName,
                                                              const std::string& signature, const Args& args) {
    Answer answer;
    // nullopt has two sources: a failed call here, or an answer configured as null below.
    if (!makeCall(className, methodName, signature, args, JavaType::String, answer)) return std::nullopt;
    return answer.text;
}

void JavaBridge::setMethodMissing(const std::string& className, const std::string& methodName, bool missing) {
    BridgeState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (missing) {
        s.missingMethods.insert({className, methodName});
    } else {
        // Marks are kept in a set, so one erase undoes repeated marking. A mark on the class is
        // separate and still keeps the method missing.
        s.missingMethods.erase({className, methodName});
    }
}

void JavaBridge::setClassMissing(const std::string& className, bool missing) {
    BridgeState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (missing) {
        s.missingClasses.insert(className);
    } else {
        s.missingClasses.erase(className);
    }
}

void JavaBridge::setBooleanAnswer(const std::string& className, const std::string& methodName, bool answer) {
    editAnswer(className, methodName, [answer](Answer& a) { a.boolean = answer; });
}

void JavaBridge::setIntAnswer(const std::string& className, const std::string& methodName, int answer) {
    editAnswer(className, methodName, [answer](Answer& a) { a.integer = answer; });
}

void JavaBridge::setFloatAnswer(const std::string& className, const std::string& methodName, float answer) {
    editAnswer(className, methodName, [answer](Answer& a) { a.number = answer; });
}

void JavaBridge::setStringAnswer(const std::string& className, const std::string& methodName,
                                 std::optional<std::string> answer) {
    // Captured by reference so the string can be moved; editAnswer runs the lambda before
    // returning, while answer is still alive.
    editAnswer(className, methodName, [&answer](Answer& a) { a.text = std::move(answer); });
}

void JavaBridge::setFloatAnswerer(const std::string& className, const std::string& methodName,
                                  FloatAnswerer answerer) {
    BridgeState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    // Removing the answerer brings back the number from setFloatAnswer, which is stored separately
    // in answers.
    if (answerer) {
        s.floatAnswerers[{className, methodName}] = std::move(answerer);
    } else {
        s.floatAnswerers.erase({className, methodName});
    }
}

void JavaBridge::setHandler(const std::string& className, const std::string& methodName, Handler handler) {
    BridgeState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    // One handler per method: a second replaces the first, and an empty one erases it.
    if (handler) {
        s.handlers[{className, methodName}] = std::move(handler);
    } else {
        s.handlers.erase({className, methodName});
    }
}

std::vector<JavaCall> JavaBridge::calls() {
    BridgeState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.calls;
}

std::vector<JavaCall> JavaBridge::callsTo(const std::string& className, const std::string& methodName) {
    BridgeState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    std::vector<JavaCall> out;
    for (const JavaCall& c : s.calls) {
        // The signature is not compared, so calls to different overloads are returned together.
        if (c.className == className && c.methodName == methodName) out.push_back(c);
    }
    return out;
}

std::size_t JavaBridge::callCount(const std::string& className, const std::string& methodName) {
    // callsTo takes the lock itself; holding it here as well would deadlock.
    return callsTo(className, methodName).size();
}

void JavaBridge::clearCalls() {
    BridgeState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    // Answers, handlers and missing marks stay in force; reset drops those too.
    s.calls.clear();
}

void JavaBridge::reset() {
    BridgeState& s = state();
    // Handlers may own objects whose destructors call back into the bridge: drop them unlocked.
    std::map<MethodKey, Handler> handlers;
    std::map<MethodKey, FloatAnswerer> floatAnswerers;
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        s.calls.clear();
        s.answers.clear();
        s.missingMethods.clear();
        s.missingClasses.clear();
        // Swapping with empty maps clears the state; the functions are destroyed when reset
        // returns, after the inner block has released the lock.
        handlers.swap(s.handlers);
        floatAnswerers.swap(s.floatAnswerers);
    }
}

}  // namespace ek
