// JavaBridge: static Java method calls by class, method name and JNI signature.
//
// Class names are slash-separated ("org/example/Activity"); signatures are JNI signatures
// ("(Ljava/lang/String;I)V"). Arguments are a list of JavaArg, one per parameter of the signature:
//     I int, Z bool, F float, Ljava/lang/String; a string, [Ljava/lang/String; a vector of strings,
//     [I a vector of ints.
// Results: V (callStaticVoidMethod), Z, I, F and Ljava/lang/String; (the other callStatic* forms).
//
// A call first looks the method up, as getStaticMethodInfo does. When the class or method does not
// exist, or the signature cannot be read, the lookup fails and the call does nothing: it returns
// false, 0, 0.0f or no string, and records nothing. A call whose arguments or result type do not
// match the signature fails the same way and logs an error (on a device it would crash the VM).
//
// Off the device there is no Java part: this is a stand-in that records every call made (class,
// method, signature, arguments) and answers with what a test configured for that class and method
// (false, 0, 0.0f and "" until configured). Methods and whole classes can be marked missing, and a
// handler can stand for what the Java side does when a method is called (it runs after the call is
// recorded, on the calling thread, outside the bridge's lock, so it may call back into the library).
//
// Thread-safe: calls, answers and the record are kept under one lock.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace ek {

// One argument of a Java call. Deliberately no conversions between kinds: pass 1.0f, not 1.0.
class JavaArg {
public:
    enum class Kind { Int, Bool, Float, String, StringArray, IntArray };

    JavaArg(int value) : _value(value) {}
    JavaArg(bool value) : _value(value) {}
    JavaArg(float value) : _value(value) {}
    JavaArg(const char* value) : _value(std::string(value ? value : "")) {}
    JavaArg(std::string value) : _value(std::move(value)) {}
    JavaArg(std::vector<std::string> value) : _value(std::move(value)) {}
    JavaArg(std::vector<int> value) : _value(std::move(value)) {}

    Kind kind() const { return static_cast<Kind>(_value.index()); }
    // The value of the matching kind; a neutral value (0, false, empty) for another kind.
    int asInt() const;
    bool asBool() const;
    float asFloat() const;
    std::string asString() const;
    std::vector<std::string> asStringArray() const;
    std::vector<int> asIntArray() const;

    bool operator==(const JavaArg& other) const { return _value == other._value; }
    bool operator!=(const JavaArg& other) const { return !(*this == other); }
    // Readable form for logs and test messages: 3, true, 1.5, "text", ["a", "b"], [1, 2].
    std::string toString() const;

private:
    std::variant<int, bool, float, std::string, std::vector<std::string>, std::vector<int>> _value;
};

struct JavaCall {
    std::string className;
    std::string methodName;
    std::string signature;
    std::vector<JavaArg> args;
    std::string toString() const;  // "class.method(signature) [args]"
};

struct JavaMethodInfo {
    std::string className;
    std::string methodName;
    std::string signature;
};

class JavaBridge {
public:
    using Args = std::vector<JavaArg>;
    using Handler = std::function<void(const JavaCall& call)>;
    // Computes a float method's answer from its call (the host answers sound lengths from a table).
    using FloatAnswerer = std::function<float(const JavaCall& call)>;

    // True when the static method exists; fills `info`. Nothing is cached: every call looks it up.
    static bool getStaticMethodInfo(JavaMethodInfo& info, const std::string& className,
                                    const std::string& methodName, const std::string& signature);

    // Each returns whether the call was made (void) or its result; see the header note for failures.
    static bool callStaticVoidMethod(const std::string& className, const std::string& methodName,
                                     const std::string& signature, const Args& args = {});
    static bool callStaticBooleanMethod(const std::string& className, const std::string& methodName,
                                        const std::string& signature, const Args& args = {});
    static int callStaticIntMethod(const std::string& className, const std::string& methodName,
                                   const std::string& signature, const Args& args = {});
    static float callStaticFloatMethod(const std::string& className, const std::string& methodName,
                                       const std::string& signature, const Args& args = {});
    // No value when the call failed or the Java method returned null.
    static std::optional<std::string> callStaticStringMethod(const std::string& className,
                                                             const std::string& methodName,
                                                             const std::string& signature,
                                                             const Args& args = {});

    // Stand-in controls (tests and the desktop host).
    static void setMethodMissing(const std::string& className, const std::string& methodName, bool missing = true);
    static void setClassMissing(const std::string& className, bool missing = true);
    static void setBooleanAnswer(const std::string& className, const std::string& methodName, bool answer);
    static void setIntAnswer(const std::string& className, const std::string& methodName, int answer);
    static void setFloatAnswer(const std::string& className, const std::string& methodName, float answer);
    // std::nullopt makes the Java method return null.
    static void setStringAnswer(const std::string& className, const std::string& methodName,
                                std::optional<std::string> answer);
    static void setHandler(const std::string& className, const std::string& methodName, Handler handler);
    // Takes precedence over setFloatAnswer; an empty function removes it.
    static void setFloatAnswerer(const std::string& className, const std::string& methodName,
                                 FloatAnswerer answerer);

    // The record, in call order.
    static std::vector<JavaCall> calls();
    static std::vector<JavaCall> callsTo(const std::string& className, const std::string& methodName);
    static std::size_t callCount(const std::string& className, const std::string& methodName);
    static void clearCalls();
    // Forgets calls, answers, missing marks and handlers.
    static void reset();
};

}  // namespace ek
