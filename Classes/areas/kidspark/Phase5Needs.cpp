#include "areas/kidspark/Phase5Needs.h"

#include "areas/kidspark/Phase5Config.h"
#include "core/Globals.h"
#include "platform/Seams.h"

namespace Phase5Needs {
namespace {

// Stations (place needs) and what follows them.
const int kBalloon = 12;
const int kIceCream = 14;
const int kCandy = 16;
const int kSwing = 24;
const int kCarpet = 33;
const int kClimbing = 35;
const int kWaterTub = 37;
const int kHorse = 38;
const int kJumping = 40;
const int kSandPit = 46;
const int kBabySitter = 17;

// Toys: the id asked for, and the sprite tested for it where that differs.
const int kBall = 18;
const int kWateringCan = 23;
const int kSwimmingItem = 27;
const int kRing = 28;
const int kSocks = 29;
const int kDuck = 30;
const int kSkippingRope = 31;
const int kGloves = 32;
const int kRakeWithBucket = 48;
const int kRakeSprite = 20;

const int kFromLevel7 = 7;
const int kFromLevel20 = 20;

enum Group { WaterTub, Carpet, Jumping, IceCream, Candy, Horse, Swing, Balloon, SandPit, Climbing, None };

// Levels 1 and 2: the group of each case 0 to 9.
const Group kEarlyCases[10] = {WaterTub, Carpet, Jumping, IceCream, Candy,
                               Horse,    Swing,  Balloon, SandPit,  Climbing};

// Levels 3 on: one step is a group, the group used when it is unavailable, or else a fixed pair
// appended without a test; `fromLevel` 0 runs at every level.
struct Step {
    Group group;
    Group otherwise;
    int pair[2];
    int fromLevel;
};

// Case 10's water tub also needs an odd coin; that step is written out in drawLaterCase.
const Step kLaterCases[4][4] = {
    {{None, None, {0, 0}, 0},
     {Carpet, Swing, {0, 0}, 0},
     {Jumping, None, {0, 0}, kFromLevel7},
     {Horse, None, {0, 0}, kFromLevel20}},
    {{Carpet, None, {0, 0}, 0},
     {Climbing, None, {0, 0}, 0},
     {SandPit, None, {0, 0}, kFromLevel7},
     {Balloon, None, {0, 0}, kFromLevel20}},
    {{Jumping, None, {0, 0}, 0},
     {SandPit, None, {kWaterTub, kBall}, 0},
     {Swing, None, {0, 0}, kFromLevel7},
     {Candy, None, {kIceCream, kBabySitter}, kFromLevel20}},
    {{Horse, None, {kWaterTub, kBall}, 0},
     {Climbing, None, {kIceCream, kBabySitter}, 0},
     {Swing, None, {0, 0}, kFromLevel7},
     {Balloon, None, {0, 0}, kFromLevel20}},
};

class Draw {
public:
    explicit Draw(const StationShown& shown) : _shown(shown) {}

    bool available(int id) const {
        return CurrentLevel >= Phase5Config::getUnlockLevel(id) && _shown && _shown(id);
    }

    static bool odd() { return (ek::Random::arc4random() & 1u) != 0; }
    static int oneTo(int high) {
        return 1 + static_cast<int>(ek::Random::arc4randomUniform(static_cast<uint32_t>(high)));
    }

    void add(int first, int second) {
        list.push_back(first);
        list.push_back(second);
    }

    static int station(Group group) {
        static const int kStations[] = {kWaterTub, kCarpet, kJumping, kIceCream, kCandy,
                                        kHorse,    kSwing,  kBalloon, kSandPit,  kClimbing};
        return kStations[group];
    }

    // Appends the group when its station is available; answers whether it did.
    bool apply(Group group) {
        if (group == None || !available(station(group))) return false;
        switch (group) {
            case WaterTub:
                addWaterTub();
                break;
            case Carpet:
                add(kCarpet, !odd() && available(kRing) ? kRing : kSkippingRope);
                break;
            case Jumping:
                add(kJumping, kSocks);
                break;
            case SandPit:
                addSandPit();
                break;
            case Climbing:
                add(kClimbing, kGloves);
                break;
            default:
                add(station(group), kBabySitter);
                break;
        }
        return true;
    }

    void addWaterTub() {
        list.push_back(kWaterTub);
        switch (oneTo(3)) {
            case 1:
                if (available(kBall)) list.push_back(kBall);
                break;
            case 2:
                list.push_back(available(kSwimmingItem) ? kSwimmingItem : kBall);
                break;
            default:
                list.push_back(available(kDuck) ? kDuck : kBall);
                break;
        }
    }

    void addSandPit() {
        list.push_back(kSandPit);
        if (oneTo(2) == 1) {
            // On the first two levels the rake must be there too; later it always is.
            if (CurrentLevel >= 3 || available(kRakeSprite)) list.push_back(kRakeWithBucket);
        } else {
            list.push_back(available(kWateringCan) ? kWateringCan : kRakeWithBucket);
        }
    }

    void runStep(const Step& step) {
        if (step.fromLevel != 0 && CurrentLevel < step.fromLevel) return;
        if (apply(step.group)) return;
        if (apply(step.otherwise)) return;
        if (step.pair[0] != 0) add(step.pair[0], step.pair[1]);
    }

    std::vector<int> list;

private:
    const StationShown& _shown;
};

void drawLaterCase(Draw& d, int n) {
    if (n == 0 && d.available(kWaterTub) && Draw::odd()) d.addWaterTub();
    for (const Step& step : kLaterCases[n]) d.runStep(step);
}

}  // namespace

std::vector<int> draw(const StationShown& shown, bool tutorial) {
    if (tutorial) return {kIceCream, kBabySitter, kWaterTub, kBall, kJumping, kSocks};

    Draw d(shown);
    if (CurrentLevel < 3) {
        d.apply(kEarlyCases[ek::Random::arc4random() % 10u]);
    } else {
        drawLaterCase(d, static_cast<int>(ek::Random::arc4random() % 4u));
    }

    if (d.list.empty()) {
        if (Draw::odd()) {
            d.add(kWaterTub, kBall);
        } else {
            d.add(kIceCream, kBabySitter);
        }
        if (CurrentLevel >= 3) d.add(kJumping, kSocks);
    }
    return d.list;
}

}  // namespace Phase5Needs
