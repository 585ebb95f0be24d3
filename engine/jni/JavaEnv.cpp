/*
 * Hands out raw pointers to Java-like objects while _refs owns them, so a pointer dies when
 * DeleteLocalRef erases its entry or the environment ends. Characters read from a string live
 * apart in _chars, where ReleaseStringUTFChars finds them by address. Neither list is locked.
 */
#include "jni/JavaEnv.h"

#include <algorithm>
#include <cstring>

#include "base/Log.h"

namespace ek {

JavaEnv::JavaEnv(const std::string& thisClassName) {
    // This entry counts too: localRefCount() is 1 in a fresh environment.
    _thiz = keep(std::make_unique<JniClass>(thisClassName));
}

JavaEnv::~JavaEnv() = default;

template <class T>
T* JavaEnv::keep(std::unique_ptr<T> object) {
    // Taken before the move, which leaves object null.
    T* raw = object.get();
    _refs.push_back(std::move(object));
    return raw;
}

jstring JavaEnv::newString(const std::string& text) { return keep(std::make_unique<JniString>(text)); }

jstring JavaEnv::NewStringUTF(const char* bytes) {
    if (!bytes) return nullptr;
    return newString(bytes);
}

const char* JavaEnv::GetStringUTFChars(jstring string, jboolean* isCopy) {
    if (isCopy) *isCopy = JNI_TRUE;
    if (!string) return nullptr;
    const std::string& text = string->utf8;
    auto copy = std::make_unique<char[]>(text.size() + 1);
    // The extra byte is the terminator: "100" copies 4 bytes.
    std::memcpy(copy.get(), text.c_str(), text.size() + 1);
    const char* chars = copy.get();
    _chars.push_back(std::move(copy));
    return chars;
}

void JavaEnv::ReleaseStringUTFChars(jstring, const char* chars) {
    // Each read makes its own buffer, so reading one string twice needs two releases.
    auto it = std::find_if(_chars.begin(), _chars.end(), [chars](const auto& c) { return c.get() == chars; });
    if (it == _chars.end()) {
        // On a device this corrupts the heap; here it is a caller's bug worth a loud line.
        logError("JavaEnv: ReleaseStringUTFChars of chars this environment did not hand out");
        return;
    }
    _chars.erase(it);
}

jsize JavaEnv::GetStringUTFLength(jstring string) {
    return string ? static_cast<jsize>(string->utf8.size()) : 0;
}

// No lookup happens: any name yields a new object, and null yields an empty name.
jclass JavaEnv::FindClass(const char* name) { return keep(std::make_unique<JniClass>(name ? name : "")); }

void JavaEnv::DeleteLocalRef(jobject ref) {
    if (!ref || ref == _thiz) return;  // thiz belongs to the caller, as on a device
    auto it = std::find_if(_refs.begin(), _refs.end(), [ref](const auto& r) { return r.get() == ref; });
    // Chars already read from a deleted string stay valid, being separate copies; an unknown ref
    // is ignored.
    if (it != _refs.end()) _refs.erase(it);
}

}  // namespace ek
