// JNI-like types: the vocabulary of the functions the app's Java part calls into the library.
//
// The exported callbacks keep their usual shape,
//     extern "C" JNIEXPORT void JNICALL Java_<package>_<Class>_<method>(JNIEnv* env, jobject thiz, ...)
// and read a Java string argument with env->GetStringUTFChars(s, nullptr), which stays valid until
// the matching env->ReleaseStringUTFChars(s, chars). A null jstring reads as a null pointer, so a
// callback tests the pointer before using it. Every callback must release what it gets.
//
// These are the project's own minimal types, not a platform header: JNIEnv is an interface whose one
// implementation here is the stand-in environment ek::JavaEnv (jni/JavaEnv.h), which the desktop host
// and the tests use to call the exported functions. A JNIEnv belongs to one thread.
#pragma once

#include <cstdint>
#include <string>

#define JNIEXPORT __attribute__((visibility("default")))
#define JNICALL

using jboolean = uint8_t;
using jbyte = int8_t;
using jchar = uint16_t;
using jshort = int16_t;
using jint = int32_t;
using jlong = int64_t;
using jfloat = float;
using jdouble = double;
using jsize = jint;

constexpr jboolean JNI_FALSE = 0;
constexpr jboolean JNI_TRUE = 1;

// Java objects as the environment hands them out (local references owned by the environment).
struct JniObject {
    virtual ~JniObject() = default;
};
struct JniClass : JniObject {
    explicit JniClass(std::string className) : name(std::move(className)) {}
    std::string name;  // slash-separated, as in "java/lang/String"
};
struct JniString : JniObject {
    explicit JniString(std::string text) : utf8(std::move(text)) {}
    std::string utf8;
};

using jobject = JniObject*;
using jclass = JniClass*;
using jstring = JniString*;

// The part of the Java environment the library uses.
struct JNIEnv {
    virtual ~JNIEnv() = default;

    // A new local reference to a Java string holding `bytes` (UTF-8); null for null.
    virtual jstring NewStringUTF(const char* bytes) = 0;
    // The string's UTF-8 bytes, NUL-terminated, valid until ReleaseStringUTFChars; null for null.
    // *isCopy (when given) is set to JNI_TRUE: the bytes are always a copy.
    virtual const char* GetStringUTFChars(jstring string, jboolean* isCopy) = 0;
    virtual void ReleaseStringUTFChars(jstring string, const char* chars) = 0;
    // Length in bytes of the UTF-8 text; 0 for null.
    virtual jsize GetStringUTFLength(jstring string) = 0;
    // A local reference to the class of that name.
    virtual jclass FindClass(const char* name) = 0;
    // Frees a local reference at once instead of when the environment ends.
    virtual void DeleteLocalRef(jobject ref) = 0;
};
