/*
 * Reads the local date from the engine's clock as plain integers and writes single settings, each
 * flushed before the call returns.
 */
#include "core/Keys.h"

#include "platform/Seams.h"
#include "storage/Settings.h"

int todayDayOfMonth() {
    return ek::Time::localTime().tm_mday;
}

int todayDate() {
    const std::tm now = ek::Time::localTime();
    // tm_year counts from 1900 and tm_mon from 0, hence the offsets: 27 December 2026 is 126, 11
    // and 27, giving 20260000 + 1200 + 27 = 20261227.
    return (now.tm_year + 1900) * 10000 + (now.tm_mon + 1) * 100 + now.tm_mday;
}

void storeBool(const std::string& key, bool value) {
    ek::Settings& settings = ek::Settings::getInstance();
    settings.setBoolForKey(key, value);
    settings.flush();
}

void storeInt(const std::string& key, int value) {
    ek::Settings& settings = ek::Settings::getInstance();
    settings.setIntegerForKey(key, value);
    settings.flush();
}

void storeFloat(const std::string& key, float value) {
    ek::Settings& settings = ek::Settings::getInstance();
    settings.setFloatForKey(key, value);
    settings.flush();
}

void storeString(const std::string& key, const std::string& value) {
    ek::Settings& settings = ek::Settings::getInstance();
    settings.setStringForKey(key, value);
    settings.flush();
}
