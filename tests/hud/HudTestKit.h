// Test kit of the in-play HUD: a play area on the shared PlayArea base that records what its HUD asks
// of it, and a fixture that builds area and HUD on the running scene the way the play scenes do.
#pragma once

#include <gtest/gtest.h>

#include <new>
#include <string>

#include "GameFixture.h"
#include "KitArea.h"
#include "areas/AreaSettings.h"
#include "areas/PlayArea.h"
#include "audio/AudioEngine.h"
#include "characters/Character.h"
#include "core/Globals.h"
#include "hud/Balances.h"
#include "hud/TopPanel.h"

namespace hudtest {

class HudArea : public KitArea<HudArea> {
public:
    void DirectCustomerToCashCounter() override { ++directCalls; }
    void PauseCharacterProgress() override { ++pauseProgressCalls; }
    void ResumeCharacterProgress() override { ++resumeProgressCalls; }
    Character* getWorker() const override { return worker; }

    TopPanel* buildHud() {
        topPanel = TopPanel::create();
        if (topPanel) addChild(topPanel, 50);
        return topPanel;
    }
    // A customer as the spawner adds one: the next tag, then the cursor moves on.
    Character* addCustomer() {
        Character* customer = Character::create();
        addChild(customer, 10, nextCustomerTag + 1);
        ++nextCustomerTag;
        return customer;
    }
    Character* addWorker() {
        worker = Character::create();
        addChild(worker, 1);
        return worker;
    }

    Character* worker = nullptr;
    int directCalls = 0;
    int pauseProgressCalls = 0;
    int resumeProgressCalls = 0;

private:
    friend class KitArea<HudArea>;
    explicit HudArea(int areaNumber) : KitArea(areaNumber) {}
};

class HudTest : public ektest::GameTest {
protected:
    // The first-start defaults of the stock slots: 0 and 1 open, 2 to 4 locked, in every area.
    static void seedStockSlots() {
        for (int area = 1; area <= 5; ++area) {
            for (int slot = 0; slot < 5; ++slot) setStockPanel(area, slot, slot >= 2);
        }
    }

    // An area of the given number with its HUD, as a play scene builds them: the wide layout, the
    // area scaled to 0.8 across, the HUD at z 50.
    TopPanel* build(int areaNumber, int level, int power = -1, bool seedSlots = true) {
        if (seedSlots) seedStockSlots();
        CurrentPhase = areaNumber;
        CurrentLevel = level;
        PowerUp = power;
        isIphone5 = true;
        I5_Width = 130;
        if (area) area->removeFromParent();
        area = HudArea::create(areaNumber);
        area->setScale(0.8f, 1.0f);
        scene()->addChild(area);
        hud = area->buildHud();
        return hud;
    }

    std::string clock() const { return hud->clockLabel->getString(); }

    static int played(const std::string& file) {
        int count = 0;
        for (const ek::AudioCall& call : ek::AudioEngine::getInstance()->getCalls()) {
            if (call.name == "playEffect" && call.file == file) ++count;
        }
        return count;
    }

    HudArea* area = nullptr;
    TopPanel* hud = nullptr;
};

}  // namespace hudtest
