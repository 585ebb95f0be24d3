// Device: the few services of the phone itself that the game asks for.
//
// - setKeepScreenOn: keeps the display from dimming while the game runs (recorded here).
// - openURL: hands a link to the system, which opens it in the browser or the store; true when it
//   was handed over. Here nothing is opened: the link is recorded and the call returns true.
// - getCurrentLanguageCode: the device's language as a two-letter ISO 639-1 code ("en" here unless
//   set for a test).
// - getPlatformName: "android" on a device, "desktop" on the desktop host and in tests.
// - getApplicationVersion: the app's version name ("1.0" here unless set).
//
// Thread-safe.
#pragma once

#include <string>
#include <vector>

namespace ek {

class Device {
public:
    static void setKeepScreenOn(bool on);
    static bool isKeepScreenOn();

    static bool openURL(const std::string& url);
    static std::vector<std::string> openedURLs();  // in call order

    static std::string getCurrentLanguageCode();
    static void setCurrentLanguageCode(const std::string& code);

    static std::string getPlatformName();

    static std::string getApplicationVersion();
    static void setApplicationVersion(const std::string& version);

    // Back to the start values: screen not kept on, no links, "en", "1.0" (tests).
    static void reset();
};

}  // namespace ek
