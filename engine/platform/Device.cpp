/*
 * Holds the device services as plain values in one process-wide record instead of asking a system.
 * Callers on different threads share that record, so each function that touches it takes its mutex
 * for the whole read or write. Getters return copies, which stay valid after the lock is released.
 */
#include "platform/Device.h"

#include <mutex>

#include "base/Log.h"

namespace ek {

namespace {

struct DeviceState {
    std::mutex mutex;
    bool keepScreenOn = false;
    std::vector<std::string> urls;
    std::string language = "en";
    std::string version = "1.0";
};

DeviceState& state() {
    // Built on the first call, which C++ makes thread-safe, so it also works from other static
    // initialisers.
    static DeviceState s;
    return s;
}

}  // namespace

void Device::setKeepScreenOn(bool on) {
    DeviceState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.keepScreenOn = on;
}

bool Device::isKeepScreenOn() {
    DeviceState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.keepScreenOn;
}

bool Device::openURL(const std::string& url) {
    // Logged before the lock is taken, so the mutex is not held during output.
    logTagged("Device", "openURL %s", url.c_str());
    DeviceState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.urls.push_back(url);
    return true;
}

std::vector<std::string> Device::openedURLs() {
    DeviceState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    // The copy is made while the lock is held; a caller can walk it while another thread adds
    // links.
    return s.urls;
}

std::string Device::getCurrentLanguageCode() {
    DeviceState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.language;
}

void Device::setCurrentLanguageCode(const std::string& code) {
    DeviceState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.language = code;
}

std::string Device::getPlatformName() {
#if defined(__ANDROID__)
    return "android";
#else
    return "desktop";
#endif
}

std::string Device::getApplicationVersion() {
    DeviceState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.version;
}

void Device::setApplicationVersion(const std::string& version) {
    DeviceState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.version = version;
}

void Device::reset() {
    DeviceState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    // These values repeat the initialisers of DeviceState; change both together.
    s.keepScreenOn = false;
    s.urls.clear();
    s.language = "en";
    s.version = "1.0";
}

}  // namespace ek
