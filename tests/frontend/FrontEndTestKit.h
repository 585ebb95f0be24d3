// Test kit of the front end: a level grid stand-in on the running scene that opens the level-start
// popup as the grid does, scripted slot draws, and readers of the settings and records the screens
// write.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "areas/AreaSettings.h"
#include "audio/AudioEngine.h"
#include "core/Globals.h"
#include "frontend/LevelStartPopup.h"
#include "frontend/UnlockSettings.h"
#include "jni/JavaBridge.h"
#include "scene/Layer.h"
#include "storage/Settings.h"

namespace fetest {

inline ek::Settings& store() {
    return ek::Settings::getInstance();
}

// Children of `parent` of class T.
template <class T>
std::vector<T*> childrenOf(const ek::Node* parent) {
    std::vector<T*> found;
    if (!parent) return found;
    for (ek::Node* child : parent->getChildren()) {
        if (auto* typed = dynamic_cast<T*>(child)) found.push_back(typed);
    }
    return found;
}

class FrontEndTest : public ektest::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        ek::JavaBridge::reset();
        isIphone5 = true;
        // Always the first candidate: the unlock order is kept.
        setSlotPick([](uint32_t) { return 0u; });
    }
    void TearDown() override {
        setSlotPick(nullptr);
        ek::JavaBridge::reset();
        GameTest::TearDown();
    }

    // The unlock levels every area gets on the first run.
    static void seedPowerUnlocks() {
        const int table[5][2] = {{3, 5}, {4, 9}, {0, 13}, {2, 17}, {1, 20}};
        for (int area = 1; area <= 5; ++area) {
            for (const auto& row : table) PowerUnLockAt(row[0], false, row[1], area);
        }
    }
    static void setNewestLevel(int area, int level) {
        store().setIntegerForKey("Phase" + std::to_string(area) + "_CurrentLevel", level);
    }
    static void setPowerCount(int area, int power, int count) {
        store().setIntegerForKey("Phase_" + std::to_string(area) + "_Power_" + std::to_string(power), count);
    }
    static int powerCount(int area, int power) {
        return store().getIntegerForKey("Phase_" + std::to_string(area) + "_Power_" + std::to_string(power));
    }
    static int toys() { return store().getIntegerForKey("TotalToys"); }

    // The grid: a layer on the running scene; the popup is added at z 100 and shown once.
    LevelStartPopup* openPopup(int area, int level, bool waitForEntry = true) {
        CurrentPhase = area;
        CurrentLevel = level;
        grid = ek::Layer::create();
        scene()->addChild(grid);
        LevelStartPopup* popup = LevelStartPopup::create();
        if (!popup) return nullptr;
        grid->addChild(popup, 100);
        popup->ShowPopup();
        if (waitForEntry) advance(3.0f);
        return popup;
    }

    int soundsPlayed(const std::string& file) const {
        int count = 0;
        for (const ek::AudioCall& call : ek::AudioEngine::getInstance()->getCalls()) {
            if (call.name == "playEffect" && call.file == file) ++count;
        }
        return count;
    }

    ek::Layer* grid = nullptr;
};

}  // namespace fetest
