// The reports of the nine popups of areas 2 to 5: each to its own area, at 20 s when untouched, with
// its value, and with null once the customer has gone; the plain report hook still hears them; and
// each switches input on before its report, even when the area took it away meanwhile.
#include <functional>
#include <vector>

#include "ActivityTestKit.h"
#include "activities/BabyCleanup.h"
#include "activities/BloodBottle.h"
#include "activities/CandyMaking.h"
#include "activities/CraftMaking.h"
#include "activities/DiaperChange.h"
#include "activities/IcreamMaking.h"
#include "activities/Injection.h"
#include "activities/Paintaing.h"
#include "activities/Yoga.h"

namespace acttest {
namespace {

// Runs one table of popups through the same checks, so a rule of the shared report is tested on
// each kind with its own area, value and way of being opened. A round picks the area with useArea,
// opens the popup through the table's function and waits for the 20 s time-out or looks at what
// was left behind. Two further tests use an area that overrides just the plain hook, and two
// popups played to success. The order matters: the popup is added to the area first and gets its
// customer after that.
constexpr double kFrame = 1.0 / 60.0;

// Holds the table and the helpers that open a popup. The functions in the table capture the
// fixture, so they can be called only while the test runs.
class CareReportsTest : public ActivityTest {
protected:
    struct Kind {
        const char* name;
        // Passed to useArea before opening; a popup whose area is not the one in play leaves
        // without a report.
        int area;
        int value;        // expected in the report
        int heartSounds;  // the newborn bath loses its hearts silently
        // Adds the popup to the current area, hands it the customer and starts the clock for
        // sinceOpened.
        std::function<ActivityPopup*(Character*)> open;
    };

    template <class Popup>
    static Popup* make() {
        // EXPECT_NE does not stop the test, so a failed create is recorded here and the null
        // pointer still goes on to the caller.
        Popup* popup = Popup::create();
        EXPECT_NE(popup, nullptr);
        return popup;
    }

    // Popups that are given a number report it back (57, 19 and 24 here, all different, so a
    // mix-up shows); those without one report -1.
    std::vector<Kind> kinds() {
        return {
            {"Yoga", 2, 57, 3,
             [this](Character* c) { return add(make<Yoga>(), [c](Yoga* p) { p->setCharacter(c, 57); }); }},
            {"BabyCleanup", 3, 19, 0,
             [this](Character* c) {
                 return add(make<BabyCleanup>(), [c](BabyCleanup* p) {
                     p->setCharacter(c);
                     p->setDestinationPoint(19);
                 });
             }},
            {"DiaperChange", 3, 24, 3,
             [this](Character* c) {
                 return add(make<DiaperChange>(), [c](DiaperChange* p) {
                     p->setCharacter(c);
                     p->setDestinationPoint(24);
                 });
             }},
            {"BloodBottle", 3, -1, 3, [this](Character* c) { return plain(make<BloodBottle>(), c); }},
            {"Injection", 3, -1, 3, [this](Character* c) { return plain(make<Injection>(), c); }},
            {"CraftMaking", 4, -1, 3, [this](Character* c) { return plain(make<CraftMaking>(), c); }},
            {"Paintaing", 4, -1, 3, [this](Character* c) { return plain(make<Paintaing>(), c); }},
            {"IcreamMaking", 5, -1, 3, [this](Character* c) { return plain(make<IcreamMaking>(), c); }},
            {"CandyMaking", 5, -1, 3, [this](Character* c) { return plain(make<CandyMaking>(), c); }},
        };
    }

    // Hand is a callable that gives the popup its customer and, for some kinds, its point. It runs
    // at once, after addChild, so the popup already has its parent by then.
    template <class Popup, class Hand>
    ActivityPopup* add(Popup* popup, Hand hand) {
        area->addChild(popup, 10000);
        hand(popup);
        opened = now();
        return popup;
    }
    template <class Popup>
    ActivityPopup* plain(Popup* popup, Character* c) {
        return add(popup, [c](Popup* p) { p->setCharacter(c); });
    }
};

// Each round depends on useArea for an area without earlier reports, and on clearCalls so that the
// heart sounds of the last kind are not counted again.
TEST_F(CareReportsTest, UntouchedEachReportsToItsAreaAt20sWithItsValue) {
    for (const Kind& kind : kinds()) {
        SCOPED_TRACE(kind.name);
        useArea(kind.area);
        ek::AudioEngine::getInstance()->clearCalls();
        ActivityPopup* popup = kind.open(customer);
        // The popup removes itself when it reports; this reference keeps the pointer valid for the
        // inScene check below.
        ek::RefPtr<ActivityPopup> keep(popup);
        EXPECT_EQ(popup->getCustomerTag(), 1001);
        ASSERT_GE(runUntilReport(), 0);
        EXPECT_NEAR(sinceOpened(), 20.0, kFrame);
        ASSERT_EQ(area->reports.size(), 1u);
        EXPECT_EQ(area->reports[0].customer, customer);
        EXPECT_EQ(area->reports[0].value, kind.value);
        EXPECT_EQ(soundsPlayed("heart go from progress bar.mp3"), static_cast<std::size_t>(kind.heartSounds));
        EXPECT_FALSE(inScene(popup));
        EXPECT_TRUE(dispatcher()->isEnabled());
    }
}

TEST_F(CareReportsTest, ACustomerWhoLeftIsReportedAsNull) {
    for (const Kind& kind : kinds()) {
        SCOPED_TRACE(kind.name);
        useArea(kind.area);
        kind.open(customer);
        advance(2.0f);
        // Removed and released: the popup must not hand on what it was given.
        customer->removeFromParent();
        ASSERT_GE(runUntilReport(), 0);
        EXPECT_EQ(area->reports[0].customer, nullptr);
        // The value does not depend on the customer and survives her leaving.
        EXPECT_EQ(area->reports[0].value, kind.value);
    }
}

TEST_F(CareReportsTest, OverAnotherAreaNoReportIsMade) {
    for (const Kind& kind : kinds()) {
        SCOPED_TRACE(kind.name);
        // Takes the next area and wraps from 5 to 2, so the area stays within 2 to 5 and is never
        // the popup's own: 3 becomes 4, 5 becomes 2.
        useArea(kind.area == 5 ? 2 : kind.area + 1);
        ActivityPopup* popup = kind.open(customer);
        ek::RefPtr<ActivityPopup> keep(popup);
        // Half a second past the time-out, so the popup has had its chance to report and must be
        // gone.
        advance(20.5f);
        EXPECT_TRUE(area->reports.empty());
        EXPECT_FALSE(inScene(popup));
    }
}

// An area that hears only the plain report.
class PlainArea : public PlayArea {
public:
    // Two-step creation: null if allocation or init fails, otherwise an autoreleased area that
    // lives on only if something retains it, here the scene it is added to.
    static PlainArea* create() {
        auto* area = new (std::nothrow) PlainArea();
        if (!area || !area->init()) {
            delete area;
            return nullptr;
        }
        area->autorelease();
        return area;
    }
    void CharacterReachedAtDesination(int, Character*, Character*) override {}
    void CharacterEntry(float) override {}
    void onActivityDone(const ek::WeakPtr<Character>& customer) override {
        // Stores null when the customer is gone, as the weak pointer then gives none.
        reported.push_back(customer.get());
    }
    // Plain pointers that own nothing; they are compared while the area still holds the mother.
    std::vector<Character*> reported;

private:
    PlainArea() : PlayArea(3) {}
};

TEST_F(CareReportsTest, AnAreaWithOnlyThePlainHookStillHearsTheReport) {
    // Has to match the number given to PlayArea and the popup's own area, or the popup leaves
    // without a report.
    CurrentPhase = 3;
    PlainArea* plainArea = PlainArea::create();
    scene()->addChild(plainArea);
    Character* mother = Character::create();
    plainArea->addChild(mother, 10, 1001);
    BabyCleanup* popup = BabyCleanup::create();
    plainArea->addChild(popup, 100000);
    popup->setCharacter(mother);
    // The plain hook has no parameter for this value, so only the customer arrives.
    popup->setDestinationPoint(20);
    advance(20.5f);
    ASSERT_EQ(plainArea->reported.size(), 1u);
    EXPECT_EQ(plainArea->reported[0], mother);
}

TEST_F(CareReportsTest, TheDripAndTheIceCreamSwitchInputOnBeforeTheirReports) {
    struct Case {
        const char* name;
        int area;
        // Opens the popup and makes the one tap that completes it, so the time since opening is
        // also the time since the tap.
        std::function<ActivityPopup*()> playToSuccess;
    };
    const Case cases[] = {
        {"BloodBottle", 3,
         [this] {
             auto popup = open<BloodBottle>();
             tapAt(ek::Vec2(321, 385));
             return popup;
         }},
        {"IcreamMaking", 5,
         [this] {
             auto popup = open<IcreamMaking>();
             tapAt(ek::Vec2(555, 573));
             return popup;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        useArea(c.area);
        ek::RefPtr<ActivityPopup> keep(c.playToSuccess());
        // The area takes input away meanwhile, for its own reasons.
        dispatcher()->setEnabled(false);
        // The wait is kept well under 20 s, so a time-out cannot stand in for the success report.
        ASSERT_GE(runUntilReport(8.0f), 0);
        EXPECT_NEAR(sinceOpened(), 5.0, 2 * kFrame);
        EXPECT_TRUE(area->reports[0].inputOn);
    }
}

}  // namespace
}  // namespace acttest
