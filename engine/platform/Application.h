// Application: the one application object the platform glue drives.
//
// The game derives its own class and overrides the four routines; the platform calls them on the
// engine thread:
//   - initGLContextAttrs: before the drawing surface is made (set GLView's context attributes);
//   - applicationDidFinishLaunching: once the engine has finished launching; true to go on;
//   - applicationDidEnterBackground / applicationWillEnterForeground: when the app leaves the screen
//     and when it comes back.
// run() is what the glue calls after the object exists: the context attributes, then the launch.
//
// The newest object is the instance: constructing one makes it getInstance(), and destroying an
// object that is no longer the instance leaves the newer one in place, so an entry function that
// runs twice can make the new object before it drops the old.
//
// The other operations (animation interval, language, platform, version, links, screen-size change)
// work as they stand; the game rarely overrides them. Engine-thread only.
#pragma once

#include <string>

#include "jni/JniTypes.h"

namespace ek {

class Application {
public:
    virtual ~Application();

    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;
    virtual void initGLContextAttrs() {}

    virtual void setAnimationInterval(float seconds);
    // Two-letter ISO 639-1 code of the device's language.
    virtual std::string getCurrentLanguageCode() const;
    // "android" on a device, "desktop" here.
    virtual std::string getTargetPlatform() const;
    virtual std::string getVersion() const;
    // Hands the link to the system's browser or store; true when it was handed over.
    virtual bool openURL(const std::string& url);
    virtual void applicationScreenSizeChanged(int width, int height);

    // The context attributes, then the launch routine; its result.
    bool run();

    // The newest application object, or null.
    static Application* getInstance();

protected:
    Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;
};

}  // namespace ek

// Defined by the game: the platform glue calls it once the library is loaded, on the thread that
// loaded it, with that thread's Java environment. It creates the application object.
extern "C" void ek_android_app_init(JNIEnv* env);
