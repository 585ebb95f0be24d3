// Fixture of the table tests that run one situation in each of the five play areas: an area's first
// settings seeded, then a level of it under way with nobody on stage, handed to the test as the
// area's own scene class so that it can call what only that class has (CoinCollect).
#pragma once

#include "AreaTestFixture.h"
#include "areas/delivery/InitPhase3.h"
#include "areas/delivery/Phase3.h"
#include "areas/hospital/InitPhase1.h"
#include "areas/hospital/Phase1.h"
#include "areas/kidspark/InitPhase5.h"
#include "areas/kidspark/Phase5.h"
#include "areas/momcare/InitPhase2.h"
#include "areas/momcare/Phase2.h"
#include "areas/playhouse/InitPhase4.h"
#include "areas/playhouse/Phase4.h"
#include "characters/Character.h"
#include "core/Globals.h"
#include "hud/UpgradePopup.h"
#include "storage/Settings.h"

namespace ektest {

class EmptyLevelTest : public AreaTest {
protected:
    // The first-run settings of area `number` (1 to 5), with its first-level tutorial already seen.
    static void seedArea(int number) {
        switch (number) {
            case 1:
                InitPhase1();
                break;
            case 2:
                InitPhase2();
                break;
            case 3:
                InitPhase3();
                break;
            case 4:
                InitPhase4();
                break;
            case 5:
                InitPhase5();
                break;
            default:
                ADD_FAILURE() << "no area " << number;
                return;
        }
        ek::Settings::getInstance().setBoolForKey(
            ek::formatString("Phase%dConfig_HintShow_1", number).c_str(), true);
    }

    // `play(scene)` with level `level` of area `number` under way: the shop closed, the clock running,
    // the spawner stopped and the first customers taken off the stage. Nothing when it cannot open.
    template <class Play>
    void inEmptyLevel(int number, int level, Play play) {
        switch (number) {
            case 1:
                return run(openPlayScene<Phase1>(1, level), play);
            case 2:
                return run(openPlayScene<Phase2>(2, level), play);
            case 3:
                return run(openPlayScene<Phase3>(3, level), play);
            case 4:
                return run(openPlayScene<Phase4>(4, level), play);
            case 5:
                return run(openPlayScene<Phase5>(5, level), play);
            default:
                ADD_FAILURE() << "no area " << number;
        }
    }

    // Every customer off the stage, her place freed.
    static void clearStage(PlayArea* area) {
        for (Character* customer : area->customersOnStage()) {
            area->getStationTable()->setCharacter(customer->getDestination(), nullptr, -1);
            customer->removeFromParent();
        }
    }

    // One more customer let in by the area's spawn step; null (a failure) when none came.
    Character* letOneIn(PlayArea* area) {
        area->CharacterEntry(0);
        if (!runUntil([&] { return !area->customersOnStage().empty(); }, 1)) {
            ADD_FAILURE() << "no customer came in";
            return nullptr;
        }
        return area->customersOnStage().back();
    }

private:
    template <class Scene, class Play>
    void run(Scene* area, Play play) {
        if (!area) return;
        if (UpgradePopup* shop = area->getUpgradePopup()) shop->HidePopup();
        advance(4.2f);
        area->unschedule("CustomerSpawner");
        clearStage(area);
        play(area);
    }
};

}  // namespace ektest
