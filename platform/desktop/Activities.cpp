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

ActivityPopup* create(const std::string& name) {
    if (name == "BPCheckUp") return BPCheckUp::create();
    if (name == "BabyCleanup") return BabyCleanup::create();
    if (name == "BloodBottle") return BloodBottle::create();
    if (name == "CandyMaking") return CandyMaking::create();
    if (name == "CraftMaking") return CraftMaking::create();
    if (name == "DiabetesCheckup") return DiabetesCheckup::create();
    if (name == "DiaperChange") return DiaperChange::create();
    if (name == "HeartbeatCheckup") return HeartbeatCheckup::create();
    if (name == "IcreamMaking") return IcreamMaking::create();
    if (name == "Injection") return Injection::create();
    if (name == "Paintaing") return Paintaing::create();
    if (name == "PreganancyCheckUp") return PreganancyCheckUp::create();
    if (name == "Sonography") return Sonography::create();
    if (name == "StretchCreamPopup") return StretchCreamPopup::create();
    if (name == "Yoga") return Yoga::create();
    return nullptr;
}

// A popup whose report names no station instead of a mom's front need or a newborn's station.
template <class Popup>
class Practice : public Popup {
public:
    static Practice* create() { return ek::createWithInit<Practice>(); }
    bool init() override {
        if (!Popup::init()) return false;
        this->reportValue = kPracticePoint;
        return true;
    }
};

}  // namespace

const char* practisedActivity(const ek::Node* popup) {
    if (dynamic_cast<const Practice<Injection>*>(popup)) return "Injection";
    if (dynamic_cast<const Practice<BloodBottle>*>(popup)) return "BloodBottle";
    if (dynamic_cast<const Practice<BabyCleanup>*>(popup)) return "BabyCleanup";
    if (dynamic_cast<const Practice<DiaperChange>*>(popup)) return "DiaperChange";
    return nullptr;
}

namespace {

// A popup of a practice wish (see ActivityKind::practice).
ActivityPopup* createForPractice(const std::string& name) {
    if (name == "Injection") return Practice<Injection>::create();
    if (name == "BloodBottle") return Practice<BloodBottle>::create();
    if (name == "BabyCleanup") return Practice<BabyCleanup>::create();
    if (name == "DiaperChange") return Practice<DiaperChange>::create();
    return nullptr;
}

PlayArea* runningArea() {
    ek::Scene* scene = ek::Director::getInstance()->getRunningScene();
    if (!scene) return nullptr;
    for (ek::Node* child : scene->getChildren()) {
        if (auto* area = dynamic_cast<PlayArea*>(child)) return area->isRunning() ? area : nullptr;
    }
    return nullptr;
}

}  // namespace

bool openActivity(const std::string& name, std::string& error, bool wish) {
    const ActivityKind* kind = activityKind(name);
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
        Character* customer = nullptr;
        for (Character* c : area->customersOnStage()) {
            if (area->isPayingOrLeaving(c)) continue;
            if (fitting && !wishFits(*kind, c->getActivity())) continue;
            if (!customer) customer = c;
            if (!c->isWalking()) return c;
        }
        return customer;
    };
    Character* customer = pick(wish);
    const bool practice = wish && !customer && kind->practice;
    if (practice) customer = pick(false);
    if (!customer) {
        error = wish ? "no customer on stage whose need it serves" : "no customer on stage who is not paying or leaving";
        return false;
    }
    ActivityPopup* popup = practice ? createForPractice(name) : create(name);
    if (!popup) {
        error = "the popup could not be made";
        return false;
    }
    area->addChild(popup, kActivityZ);
    popup->setCharacter(customer);
    return true;
}

bool runningAreaIsClosing() {
    PlayArea* area = runningArea();
    return area && area->isClosingTime();
}

std::vector<std::string> activitiesOfRunningArea() {
    std::vector<std::string> names;
    if (PlayArea* area = runningArea()) {
        for (const ActivityKind& kind : activityKinds()) {
            if (kind.area == area->getAreaNumber()) names.push_back(kind.name);
        }
    }
    return names;
}

}  // namespace desktop
