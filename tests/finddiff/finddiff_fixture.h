// Fixture of the find-the-difference tests: the game fixture with the process time zone pinned to
// UTC (the fixture's local time is UTC, and the hint refill turns local fields back with mktime)
// and the find-the-difference globals at their start values.
#pragma once

#include <cstdlib>
#include <ctime>
#include <string>

#include "GameFixture.h"
#include "minigames/finddiff/FindDiffData.h"

namespace ektest {

class FindDiffTest : public GameTest {
protected:
    void SetUp() override {
        const char* tz = std::getenv("TZ");
        hadTz = tz != nullptr;
        if (hadTz) savedTz = tz;
        setenv("TZ", "UTC0", 1);
        tzset();
        GameTest::SetUp();
        resetFindDiffGlobals();
    }
    void TearDown() override {
        resetFindDiffGlobals();
        GameTest::TearDown();
        if (hadTz) {
            setenv("TZ", savedTz.c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }

private:
    bool hadTz = false;
    std::string savedTz;
};

}  // namespace ektest
