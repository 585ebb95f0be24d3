/*
 * Brings the engine up in this process and takes it down again, flushing the settings before the
 * engine's singletons are destroyed.
 */
#include "AppLife.h"

#include "jni/JavaEnv.h"
#include "network/HttpClient.h"
#include "platform/Application.h"
#include "scene/Director.h"
#include "storage/Settings.h"

namespace desktop {

bool launchApp() {
    ek::Director* director = ek::Director::getInstance();
    // Set ahead of the entry function and run(), so both find a view of this size.
    director->getOpenGLView()->setFrameSize(1024, 768);
    {
        ek::JavaEnv env;
        ek_android_app_init(env.get());
    }
    ek::Application* app = ek::Application::getInstance();
    return app && app->run();
}

void endApp(StandInNetwork& network) {
    network.clear();
    ek::Settings::getInstance().flush();
    ek::HttpClient::destroyInstance();
    ek::Director::destroyInstance();
}

void closeStore() {
    ek::Settings::getInstance().flush();
    // The store may go once this returns.
    ek::Settings::getInstance().waitUntilStored();
    ek::Settings::destroyInstance();
}

}  // namespace desktop
