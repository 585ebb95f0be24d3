// CallbackRegistry: the exported Java callbacks by method name, so they can be fired from text.
//
// On a device the Java part calls the exported functions itself. Off the device the desktop host's
// script (and anything else that only has text) fires them through this registry: the file that
// defines the callbacks registers each one under its Java method name at static initialisation,
//     namespace {
//     const bool kRegistered =
//         ek::CallbackRegistry::getInstance().addExported("ScaleMyView", &Java_..._ScaleMyView);
//     }
// and invoke("ScaleMyView", {"100"}) then calls it in a fresh stand-in environment (JavaEnv) with
// each text turned into the parameter's type: jstring as it is, jint and jfloat as decimal numbers
// (the whole text must be the number), jboolean as true/false/1/0. A result comes back as text
// ("true"/"false", a number, the string); void gives "".
//
// Static registrars in a static library are only linked when something pulls their object file in;
// the desktop host links the game library whole for that reason.
//
// Thread-safe; a callback runs on the invoking thread, outside the registry's lock.
#pragma once

#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "jni/JavaEnv.h"
#include "jni/JniTypes.h"

namespace ek {

class CallbackRegistry {
public:
    // Fills `result` and returns true, or explains in `error` why the arguments do not fit.
    using Function =
        std::function<bool(const std::vector<std::string>& args, std::string& result, std::string& error)>;

    static CallbackRegistry& getInstance();

    // Whether the arguments read as the parameters' types; false with the reason.
    using Check = std::function<bool(const std::vector<std::string>& args, std::string& error)>;

    // False when the name is empty or taken, or the function empty (the first registration stays).
    // `check` (optional) lets check() test the arguments' types as well as their number.
    bool add(const std::string& name, std::size_t argumentCount, Function function, Check check = {});
    template <class R, class... A>
    bool addExported(const std::string& name, R (*function)(JNIEnv*, jobject, A...));
    void remove(const std::string& name);

    bool contains(const std::string& name) const;
    std::vector<std::string> names() const;  // sorted

    // Runs a callback. False, with the reason in *error, for an unknown name, a wrong number of
    // arguments or an argument that does not read as its type; the callback is then not called.
    bool invoke(const std::string& name, const std::vector<std::string>& args, std::string* result = nullptr,
                std::string* error = nullptr) const;
    // What invoke would refuse, without calling anything: false, with the same reason, for an
    // unknown name, a wrong number of arguments or (exported callbacks) one that does not read as
    // its type. For checking a script before it runs.
    bool check(const std::string& name, const std::vector<std::string>& args, std::string* error = nullptr) const;

private:
    struct Entry {
        std::size_t argumentCount;
        Function function;
        Check check;
    };
    // The entry of `name`, or an error; false when unknown or the count is wrong.
    bool find(const std::string& name, std::size_t argumentCount, Entry& entry, std::string& error) const;
    mutable std::mutex _mutex;
    std::vector<std::pair<std::string, Entry>> _entries;
};

namespace callback_text {
bool read(const std::string& text, JavaEnv& env, jstring& out, std::string& error);
bool read(const std::string& text, JavaEnv& env, jboolean& out, std::string& error);
bool read(const std::string& text, JavaEnv& env, jint& out, std::string& error);
bool read(const std::string& text, JavaEnv& env, jfloat& out, std::string& error);
std::string write(jboolean value);
std::string write(jint value);
std::string write(jfloat value);
std::string write(jstring value);

template <class... A, std::size_t... I>
bool readAll(const std::vector<std::string>& args, std::string& error, std::index_sequence<I...>) {
    (void)args;
    JavaEnv env;
    std::tuple<A...> values{};
    return (read(args[I], env, std::get<I>(values), error) && ...);
}

template <class R, class... A, std::size_t... I>
bool call(R (*function)(JNIEnv*, jobject, A...), const std::vector<std::string>& args, std::string& result,
          std::string& error, std::index_sequence<I...>) {
    (void)args;
    JavaEnv env;
    std::tuple<A...> values{};
    if (!(read(args[I], env, std::get<I>(values), error) && ...)) return false;
    if constexpr (std::is_void_v<R>) {
        function(env.get(), env.thiz(), std::get<I>(values)...);
        result.clear();
    } else {
        result = write(function(env.get(), env.thiz(), std::get<I>(values)...));
    }
    return true;
}
}  // namespace callback_text

template <class R, class... A>
bool CallbackRegistry::addExported(const std::string& name, R (*function)(JNIEnv*, jobject, A...)) {
    if (!function) return false;
    return add(
        name, sizeof...(A),
        [function](const std::vector<std::string>& args, std::string& result, std::string& error) {
            return callback_text::call(function, args, result, error, std::index_sequence_for<A...>{});
        },
        [](const std::vector<std::string>& args, std::string& error) {
            return callback_text::readAll<A...>(args, error, std::index_sequence_for<A...>{});
        });
}

}  // namespace ek
