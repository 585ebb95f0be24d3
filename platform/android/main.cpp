// Entry file that the Android glue calls once the library is loaded: it creates the application
// object.
//
// The object lives in one process-wide owner. When the glue calls again in the same process (the
// activity is made anew while the library stays loaded), the new object is made first, so it is the
// engine's application from then on, and the old one is destroyed after it.
#include <memory>

#include "app/GameApplication.h"
#include "base/Log.h"
#include "platform/Application.h"

namespace {
std::unique_ptr<GameApplication>& applicationOwner() {
    static std::unique_ptr<GameApplication> owner;
    return owner;
}
}  // namespace

extern "C" void ek_android_app_init(JNIEnv* /*env*/) {
    ek::logTagged("main", "library loaded: creating the application object");
    std::unique_ptr<GameApplication> application(new GameApplication());
    applicationOwner() = std::move(application);
}
