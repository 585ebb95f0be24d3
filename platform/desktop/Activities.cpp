/*
 * Opens a care activity's popup by class name over the running play area and gives it a customer.
 * The makers() table holds, for each class, functions that build the plain popup, build its
 * Practice variant and recognise that variant. openActivity() checks the name, the area and that
 * no popup is open, then picks a customer; whether her need fits decides which variant is built.
 * The popup is made after those checks, so a refusal leaves the area as it was. Names must agree
 * between makers() and activityKinds(), which supplies the area numbers and fitting needs.
 */
#include "Activities.h"

#include "activities/ActivityPopup.h"
#include "activities/BPCheckUp.h"
#include "activities/BabyCleanup.h"
#include "activities/BloodBottle.h"
#include "activities/CandyMaking.h"
#include "activities/CraftMaking.h"
#include "activities/DiabetesCheckup.h"
#include "activities/DiaperChange.h"
#include "activities/HeartbeatCheckup.h"
#include "activities/IcreamMaking.h"
#include "activities/Injection.h"
#include "activities/Paintaing.h"
#include "activities/PreganancyCheckUp.h"
#include "activities/Sonography.h"
#include "activities/StretchCreamPopup.h"
#include "activities/Yoga.h"
#include "areas/PlayArea.h"
#include "characters/Character.h"
#include "scene/Create.h"
#include "scene/Director.h"

namespace desktop {

namespace {

// Above every area's own popups and HUD, below the level-finish popup.
constexpr int kActivityZ = 5000;

// A popup whose report names no station instead of the customer's front need or a newborn's station.
template <class Popup>
class Practice : public Popup {
public:
    // Hides the create() inherited from Popup, which would build a plain popup without the
    // override below.
    static Practice* create() { return ek::createWithInit<Practice>(); }
    // Yoga sets its value with the customer.
    void setCharacter(Character* customer) override {
        // The base call comes first because it may set reportValue; in the other order its value
        // would replace the one set here.
        Popup::setCharacter(customer);
        // The this-> is required: the base class depends on the template parameter, so the bare
        // name would not be looked up in it.
        this->reportValue = PlayArea::kNoStationReport;
    }
};

struct Maker {
    const char* name;
    ActivityPopup* (*plain)();
    ActivityPopup* (*practice)();
    bool (*practises)(const ek::Node*);
};

// Lambdas without captures convert to the plain function pointers that Maker holds. The type test
// tells the variants apart: a Practice<Injection> passes it, a plain Injection does not.
template <class Popup>
constexpr Maker maker(const char* name) {
    return {name, [] { return static_cast<ActivityPopup*>(Popup::create()); },
            [] { return static_cast<ActivityPopup*>(Practice<Popup>::create()); },
            [](const ek::Node* node) { return dynamic_cast<const Practice<Popup>*>(node) != nullptr; }};
}

// The table lives for the whole process and does not change, so the pointers makerOf() returns
// stay valid.
const std::vector<Maker>& makers() {
    static const std::vector<Maker> all = {
        maker<BPCheckUp>("BPCheckUp"),
        maker<BabyCleanup>("BabyCleanup"),
        maker<BloodBottle>("BloodBottle"),
        maker<CandyMaking>("CandyMaking"),
        maker<CraftMaking>("CraftMaking"),
        maker<DiabetesCheckup>("DiabetesCheckup"),
        maker<DiaperChange>("DiaperChange"),
        maker<HeartbeatCheckup>("HeartbeatCheckup"),
        maker<IcreamMaking>("IcreamMaking"),
        maker<Injection>("Injection"),
        maker<Paintaing>("Paintaing"),
        maker<PreganancyCheckUp>("PreganancyCheckUp"),
        maker<Sonography>("Sonography"),
        maker<StretchCreamPopup>("StretchCreamPopup"),
        maker<Yoga>("Yoga"),
    };
    return all;
}

const Maker* makerOf(const std::string& name) {
    for (const Maker& m : makers()) {
        if (name == m.name) return &m;
    }
    return nullptr;
}

}  // namespace

// Null is accepted: dynamic_cast of a null pointer gives null, so no row matches.
const char* practisedActivity(const ek::Node* popup) {
    for (const Maker& m : makers()) {
        if (m.practises(popup)) return m.name;
    }
    return nullptr;
}

namespace {

// The first PlayArea among the scene's direct children decides. If it is not running the answer is
// null, and later children are not tried.
PlayArea* runningArea() {
    ek::Scene* scene = ek::Director::getInstance()->getRunningScene();
    if (!scene) return nullptr;
    for (ek::Node* child : scene->getChildren()) {
        if (auto* area = dynamic_cast<PlayArea*>(child)) return area->isRunning() ? area : nullptr;
    }
    return nullptr;
}

}  // namespace

bool openActivity(const std::string& name, std::string& error) {
    const ActivityKind* kind = activityKind(name);
    // Area 0 stands for an unknown name, so real areas must be numbered from 1.
    const int areaNumber = kind ? kind->area : 0;
    if (areaNumber == 0) {
        error = "no activity named " + name;
        return false;
    }
    PlayArea* area = runningArea();
    if (!area || area->getAreaNumber() != areaNumber) {
        error = "no play area of area " + std::to_string(areaNumber) + " is running";
        return false;
    }
    for (ek::Node* child : area->getChildren()) {
        if (dynamic_cast<ActivityPopup*>(child)) {
            error = "an activity popup is already open";
            return false;
        }
    }
    // A customer paying, paid or leaving is done with her needs: an activity for her would hold her
    // on stage.
    const auto pick = [&](bool fitting) {
        // Prefers a customer who stands still and keeps the first walking one as a fallback. With
        // A walking and B standing it gives B; with both walking, A; with nobody eligible, null.
        Character* customer = nullptr;
        for (Character* c : area->customersOnStage()) {
            if (area->isPayingOrLeaving(c)) continue;
            // A kind without listed needs fits nobody, so "Sonography" always opens for practice.
            // "Injection" lists 43 and opens plainly for a customer whose current need is 43.
            if (fitting && !wishFits(*kind, c->getActivity())) continue;
            if (!customer) customer = c;
            if (!c->isWalking()) return c;
        }
        return customer;
    };
    Character* customer = pick(true);
    const bool practice = !customer;
    // The second pass drops the test of needs but still leaves out customers who are paying or
    // leaving.
    if (practice) customer = pick(false);
    if (!customer) {
        error = "no customer on stage who is not paying or leaving";
        return false;
    }
    const Maker* made = makerOf(name);
    // A name without a row in makers() and a create() that gives null end in the same error.
    ActivityPopup* popup = made ? (practice ? made->practice() : made->plain()) : nullptr;
    if (!popup) {
        error = "the popup could not be made";
        return false;
    }
    // A script's `expect scene NAME` finds a practice popup by its activity's name too.
    if (practice) popup->setName(name);
    area->addChild(popup, kActivityZ);
    // The popup joins the area before it gets its customer. The call is virtual, so a practice
    // popup clears its station report here.
    popup->setCharacter(customer);
    return true;
}

bool runningAreaIsClosing() {
    PlayArea* area = runningArea();
    return area && area->isClosingTime();
}

std::vector<std::string> activitiesOfRunningArea() {
    std::vector<std::string> names;
    // With no running area the list stays empty, which callers can treat like an area without
    // activities.
    if (PlayArea* area = runningArea()) {
        for (const ActivityKind& kind : activityKinds()) {
            if (kind.area == area->getAreaNumber()) names.push_back(kind.name);
        }
    }
    return names;
}

}  // namespace desktop
