// The native methods of the Java class com/harnwick/stagekit/jni/AndroidJNI: how the app's Java part
// reports events to the game (sign-in, pause and resume of the view, rewards, ads closed, the view
// scale above a banner, asset-pack folder, state and progress, a sound-file test, no internet).
//
// They run on whatever thread the Java part calls them from. Scalars the engine polls are atomics
// written at once (Globals.h); the settings store is thread-safe, so the reward flag is set at once.
// Everything that touches engine state (the director's pause, the running scene, the search path)
// and the globals made of more than one word (AssetPackState, GreateJobTime) is handed to the engine
// thread and happens at the start of the next tick. isSoundFIleExist answers at once for a full path
// or on the engine thread; from another thread a relative name is resolved on the engine thread
// while the caller waits, for at most a second (false when no tick came).
// AssetPackSearchPath, on the engine thread: adds the pack folder to the search path, starts the
// pack's copy into the writable folder (copyDirectory, FileHelpers.h), then adds the writable folder.
//
// Each is also registered by its Java method name in ek::CallbackRegistry, so the desktop host's
// script can fire it.
#pragma once

#include "jni/JniTypes.h"

#define EK_JNI(name) Java_com_harnwick_stagekit_jni_AndroidJNI_##name

extern "C" {
JNIEXPORT void JNICALL EK_JNI(SignInSuccessfully)(JNIEnv* env, jobject thiz);
JNIEXPORT void JNICALL EK_JNI(SignOutSuccessfully)(JNIEnv* env, jobject thiz);
JNIEXPORT void JNICALL EK_JNI(PauseView)(JNIEnv* env, jobject thiz);
JNIEXPORT void JNICALL EK_JNI(ResumeView)(JNIEnv* env, jobject thiz);
JNIEXPORT void JNICALL EK_JNI(getReward)(JNIEnv* env, jobject thiz);
JNIEXPORT void JNICALL EK_JNI(FullAdClosedCallback)(JNIEnv* env, jobject thiz);
JNIEXPORT void JNICALL EK_JNI(ScaleMyView)(JNIEnv* env, jobject thiz, jstring percent);
JNIEXPORT void JNICALL EK_JNI(AssetPackSearchPath)(JNIEnv* env, jobject thiz, jstring folder);
JNIEXPORT void JNICALL EK_JNI(getDownloadPercentage)(JNIEnv* env, jobject thiz, jstring percent);
JNIEXPORT void JNICALL EK_JNI(downLoadCancelCallback)(JNIEnv* env, jobject thiz, jboolean cancelled);
JNIEXPORT void JNICALL EK_JNI(AssetPackState)(JNIEnv* env, jobject thiz, jstring state);
JNIEXPORT jboolean JNICALL EK_JNI(isSoundFIleExist)(JNIEnv* env, jobject thiz, jstring path);
JNIEXPORT void JNICALL EK_JNI(getMorePath)(JNIEnv* env, jobject thiz, jstring path);
JNIEXPORT void JNICALL EK_JNI(NoInternetAvailableCallback)(JNIEnv* env, jobject thiz);
JNIEXPORT void JNICALL EK_JNI(videoFailCallback)(JNIEnv* env, jobject thiz);
JNIEXPORT void JNICALL EK_JNI(GetNotchPixel)(JNIEnv* env, jobject thiz);
JNIEXPORT void JNICALL EK_JNI(isMoreAppShowFromService)(JNIEnv* env, jobject thiz);
JNIEXPORT void JNICALL EK_JNI(isshowFullAdAtLevelScreenFromService)(JNIEnv* env, jobject thiz);
}
