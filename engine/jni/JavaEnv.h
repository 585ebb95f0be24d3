// JavaEnv: the stand-in Java environment for calling the exported callbacks off the device.
//
// It plays the part of the Java thread's JNIEnv: make one on the calling thread, build the string
// arguments with newString, and pass get() and thiz() as the first two arguments:
//     ek::JavaEnv env;
//     Java_..._ScaleMyView(env.get(), env.thiz(), env.newString("100"));
// Every object it hands out is a local reference that lives until DeleteLocalRef or until the
// environment ends. Strings read with GetStringUTFChars are counted until released, so a test can
// see that a callback released what it read (unreleasedChars() == 0); the environment frees anything
// left over when it ends.
//
// One environment per thread, like a JNIEnv; different threads use different environments.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "jni/JniTypes.h"

namespace ek {

class JavaEnv final : public JNIEnv {
public:
    // `thisClassName` names the class that the callbacks' second argument stands for.
    explicit JavaEnv(const std::string& thisClassName = "");
    ~JavaEnv() override;
    JavaEnv(const JavaEnv&) = delete;
    JavaEnv& operator=(const JavaEnv&) = delete;

    JNIEnv* get() { return this; }
    jobject thiz() const { return _thiz; }
    jstring newString(const std::string& text);

    std::size_t unreleasedChars() const { return _chars.size(); }
    std::size_t localRefCount() const { return _refs.size(); }

    jstring NewStringUTF(const char* bytes) override;
    const char* GetStringUTFChars(jstring string, jboolean* isCopy) override;
    void ReleaseStringUTFChars(jstring string, const char* chars) override;
    jsize GetStringUTFLength(jstring string) override;
    jclass FindClass(const char* name) override;
    void DeleteLocalRef(jobject ref) override;

private:
    template <class T>
    T* keep(std::unique_ptr<T> object);

    std::vector<std::unique_ptr<JniObject>> _refs;
    std::vector<std::unique_ptr<char[]>> _chars;
    jobject _thiz = nullptr;
};

}  // namespace ek
