// A popup whose report names no station (a popup opened for practice, over any customer) changes
// nothing in play in any area: no need of hers is booked, and the worker and she, busy with other
// jobs, stay busy. Played at level 30 on the area's own clock.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "AreaTestFixture.h"
#include "activities/BPCheckUp.h"
#include "activities/CandyMaking.h"
#include "activities/CraftMaking.h"
#include "activities/Injection.h"
#include "activities/Yoga.h"
#include "areas/delivery/Phase3.h"
#include "areas/hospital/Phase1.h"
#include "areas/kidspark/Phase5.h"
#include "areas/momcare/Phase2.h"
#include "areas/playhouse/Phase4.h"
#include "hud/UpgradePopup.h"
#include "players/LevelThirty.h"
#include "scene/Create.h"

namespace {

// Wraps each area's own popup class so that its report value is zero, then runs one scenario
// through all five areas. A table row opens the area and makes the popup; the loop waits for a
// standing customer, marks her and the worker busy, lets the popup run until it has reported, and
// compares needs and busy flags with those from before.
template <class Popup>
class NoStation : public Popup {
public:
    // Names NoStation as the type to build, so the object carries the override below.
    static NoStation* create() { return ek::createWithInit<NoStation>(); }
    void setCharacter(Character* customer) override {
        Popup::setCharacter(customer);
        // Written after the base call, so a value set there cannot survive.
        this->reportValue = 0;
    }
};

class PracticeReportTest : public ektest::AreaTest {
protected:
    template <class Area>
    static PlayArea* open(int number) {
        ektest::seedLevelThirty(number);
        // The key is built from the area number, as in "Phase3Config_HintShow_1" for 3, and is set
        // before the scene opens.
        ek::Settings::getInstance().setBoolForKey("Phase" + std::to_string(number) + "Config_HintShow_1", true);
        return ektest::openPlayScene<Area>(number, ektest::kLevelThirty);
    }
};

TEST_F(PracticeReportTest, AReportNamingNoStationBooksNoNeedAndKeepsABusyWorkerBusy) {
    struct Case {
        int area;
        const char* popup;
        // Held as a function, so an area opens only when the loop reaches its row.
        std::function<PlayArea*()> open;
        std::function<ActivityPopup*()> make;
    };
    const Case cases[] = {
        {1, "BPCheckUp", [] { return open<Phase1>(1); }, [] { return NoStation<BPCheckUp>::create(); }},
        {2, "Yoga", [] { return open<Phase2>(2); }, [] { return NoStation<Yoga>::create(); }},
        {3, "Injection", [] { return open<Phase3>(3); }, [] { return NoStation<Injection>::create(); }},
        {4, "CraftMaking", [] { return open<Phase4>(4); }, [] { return NoStation<CraftMaking>::create(); }},
        {5, "CandyMaking", [] { return open<Phase5>(5); }, [] { return NoStation<CandyMaking>::create(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.popup);
        PlayArea* area = c.open();
        ASSERT_NE(area, nullptr);
        if (UpgradePopup* shop = area->getUpgradePopup()) shop->HidePopup();
        Character* customer = nullptr;
        ASSERT_TRUE(runUntil(
            [&] {
                for (Character* on : area->customersOnStage()) {
                    // There is no break, so the last customer on stage who fits is taken; while
                    // none does, customer stays null and the wait goes on.
                    if (!on->isWalking() && !on->needs.empty() && !area->isPayingOrLeaving(on)) customer = on;
                }
                return customer != nullptr;
            },
            60.0f));
        area->unschedule("CustomerSpawner");
        // Tells later whether she still exists, which the raw pointer cannot.
        ek::WeakPtr<Character> her(customer);
        const std::vector<int> needs = customer->needs;
        // Both held by other jobs, as far as the report can tell.
        customer->setDoctorOnWork(true);
        Character* worker = area->getWorker();
        ASSERT_NE(worker, nullptr);
        worker->setDoctorOnWork(true);

        ActivityPopup* popup = c.make();
        ASSERT_NE(popup, nullptr);
        // Holds a reference, so hasReported() can still be asked if the area drops the popup.
        ek::RefPtr<ActivityPopup> keep(popup);
        area->addChild(popup, 5000);
        popup->setCharacter(customer);
        EXPECT_EQ(popup->getReportValue(), 0);
        ASSERT_TRUE(runUntil([&] { return popup->hasReported(); }, 21.0f));
        // Two more seconds let effects that follow the report show up.
        advance(2.0f);

        EXPECT_TRUE(worker->isDoctorOnWork());
        // Must come before customer is used again, since that pointer would dangle if she had
        // gone.
        ASSERT_NE(her.get(), nullptr);
        EXPECT_EQ(customer->needs, needs);
        EXPECT_TRUE(customer->isDoctorOnWork());
    }
}

}  // namespace
