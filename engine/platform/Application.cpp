/*
 * Keeps a pointer to the newest Application and passes the default operations on: animation
 * interval and screen size to the Director, language, platform, version and links to Device.
 */
#include "platform/Application.h"

#include "platform/Device.h"
#include "scene/Director.h"

namespace ek {

namespace {
Application* s_application = nullptr;
}

Application::Application() {
    // Set in the base constructor, so getInstance() already answers while the derived constructor
    // is still running.
    s_application = this;
}

Application::~Application() {
    if (s_application == this) s_application = nullptr;
}

Application* Application::getInstance() {
    return s_application;
}

bool Application::run() {
    initGLContextAttrs();
    return applicationDidFinishLaunching();
}

void Application::setAnimationInterval(float seconds) {
    Director::getInstance()->setAnimationInterval(seconds);
}

std::string Application::getCurrentLanguageCode() const {
    return Device::getCurrentLanguageCode();
}

std::string Application::getTargetPlatform() const {
    return Device::getPlatformName();
}

std::string Application::getVersion() const {
    return Device::getApplicationVersion();
}

bool Application::openURL(const std::string& url) {
    return Device::openURL(url);
}

void Application::applicationScreenSizeChanged(int width, int height) {
    // Without a view the new size is dropped, not remembered for a view made later.
    if (GLView* view = Director::getInstance()->getOpenGLView()) {
        view->setFrameSize(static_cast<float>(width), static_cast<float>(height));
    }
}

}  // namespace ek
