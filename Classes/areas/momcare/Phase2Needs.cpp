/*
 * Builds one customer's list of ids by appending chosen activities to a Draw, whose list is then
 * returned. draw() raises the run-wide counter, picks a branch by CurrentLevel and then fills up a
 * list that came out too short. Some random numbers are drawn only when an earlier test passes, so
 * reordering the tests changes which lists a given random sequence yields. Draw keeps a reference
 * to the caller's predicate and must not outlive the call.
 */
#include "areas/momcare/Phase2Needs.h"

#include "areas/momcare/Phase2Config.h"
#include "core/Globals.h"
#include "platform/Seams.h"

namespace Phase2Needs {
namespace {

// Tutorial draws count too, as draw() raises it before it looks at the tutorial flag.
int gDraws = 0;

// Need ids of the area.
const int kBath = 11;
const int kBath2 = 12;
const int kDining = 18;
const int kYogaMat = 28;
const int kYogaMat2 = 29;
const int kMusicChair = 30;
const int kHeadphones = 40;
const int kShampoo = 55;
// Paired behind the mat; the play loop opens a yoga session when this id is at the front.
const int kServant = 57;
const int kFlowers = 59;
const int kCombo = 54;

// A food or drink and what replaces it while it is not in service.
struct FoodChoice {
    int want;
    int otherwise;
};

// Choices 1 to 10 of the levels 7 to 19; 3 to 5 also serve levels 3 to 6 and 6 to 10 levels 20 to 30.
const FoodChoice kFoodChoices[10] = {
    {15, 15}, {21, 21}, {20, 54}, {60, 54}, {54, 54}, {34, 20}, {35, 20}, {36, 20}, {20, 20}, {22, 20},
};

class Draw {
public:
    explicit Draw(const StationShown& shown) : _shown(shown) {}

    bool inService(int id) const { return CurrentLevel >= Phase2Config::getUnlockLevel(id) && isShown(id); }
    // An empty predicate shows nothing, so no id is in service and the list ends up as 30, 40.
    bool isShown(int id) const { return _shown && _shown(id); }
    bool yogaAvailable() const { return inService(kYogaMat) || inService(kYogaMat2); }
    bool bathAvailable() const {
        // Bath 1's unlock level stands for both baths, and either sprite is enough.
        return CurrentLevel >= Phase2Config::getUnlockLevel(kBath) && (isShown(kBath) || isShown(kBath2));
    }

    static bool heads() { return (ek::Random::arc4random() & 1u) != 0; }
    static int valueMod(int m) {
        return static_cast<int>(ek::Random::arc4random() % static_cast<uint32_t>(m));
    }
    static int randomIn(int low, int high) {
        // Both ends are included: for 3 to 5 the bound is 3, the pick is 0 to 2 and the result 3
        // to 5.
        return low + static_cast<int>(ek::Random::arc4randomUniform(static_cast<uint32_t>(high - low + 1)));
    }

    void add(int id) { list.push_back(id); }
    void addPair(int first, int second) {
        add(first);
        add(second);
    }
    // Choice 1 to 10 of kFoodChoices.
    void addFood(int choice) {
        const FoodChoice& food = kFoodChoices[choice - 1];
        // The replacement goes in untested: choice 6 gives 34 while that is in service and 20 when
        // it is not.
        add(inService(food.want) ? food.want : food.otherwise);
    }
    void addMusic() { addPair(kMusicChair, kHeadphones); }
    void addYogaIfAvailable() {
        if (yogaAvailable()) addPair(kYogaMat, kServant);
    }
    void addBathPair(bool withCoin) {
        if (!bathAvailable()) return;
        // With withCoin set, the coin is flipped before the shampoo is looked up, so it uses up a
        // random number either way. Tails falls through to the flowers, and without those nothing
        // is added.
        const bool shampoo = withCoin ? heads() && inService(kShampoo) : inService(kShampoo);
        if (shampoo) {
            addPair(kBath, kShampoo);
        } else if (inService(kFlowers)) {
            addPair(kBath, kFlowers);
        }
    }

    std::vector<int> list;

private:
    const StationShown& _shown;
};

void drawFirstLevels(Draw& d) {
    if (d.inService(kDining) && Draw::heads()) {
        d.addPair(kDining, Draw::heads() ? 15 : 21);
    } else {
        d.addMusic();
    }
}

// The odd form adds nothing without the dining table; draw() then fills the list.
void drawEarlyLevels(Draw& d, int k) {
    if (k % 2 == 0) {
        d.addMusic();
        d.add(kDining);
        d.addFood(Draw::randomIn(3, 5));
    } else if (d.inService(kDining)) {
        d.add(kDining);
        d.add(Draw::randomIn(1, 2) == 1 ? 15 : 21);
        d.addFood(Draw::randomIn(3, 5));
    }
}

void drawMiddleLevels(Draw& d) {
    const bool heads = Draw::heads();
    if (heads || !d.isShown(kYogaMat2)) {
        if (d.inService(kDining)) {
            d.add(kDining);
            const uint32_t spare = ek::Random::arc4random();
            // Heads picks 1 to 5 and tails 5 to 10; a spare of 7 gives 7 % 6 + 5 = 6. The spare is
            // drawn before the coin and thrown away on heads.
            const int choice = Draw::heads() ? Draw::valueMod(5) + 1 : static_cast<int>(spare % 6u) + 5;
            d.addFood(choice);
        }
        d.addMusic();
        if (Draw::heads() && d.yogaAvailable()) {
            d.addPair(kYogaMat, kServant);
        } else {
            d.addBathPair(true);
        }
    } else {
        d.addMusic();
        d.addYogaIfAvailable();
        d.addBathPair(true);
    }
}

void drawLateLevels(Draw& d) {
    if (Draw::heads()) {
        if (d.inService(kDining)) {
            d.add(kDining);
            if (Draw::valueMod(5) == 0) d.add(kCombo);
            d.addFood(6 + Draw::valueMod(5));
        }
        d.addYogaIfAvailable();
        d.addBathPair(true);
    } else {
        d.addMusic();
        d.addYogaIfAvailable();
        d.addBathPair(false);
    }
}

}  // namespace

std::vector<int> draw(const StationShown& shown, bool tutorial) {
    const int k = gDraws++;
    Draw d(shown);
    if (tutorial) {
        d.addMusic();
        return d.list;
    }

    const int level = CurrentLevel;
    if (level <= 2) {
        drawFirstLevels(d);
    } else if (level <= 6) {
        drawEarlyLevels(d, k);
    } else if (level <= 19) {
        drawMiddleLevels(d);
    } else {
        drawLateLevels(d);
    }

    // Only without the dining table can the tree above leave the list empty.
    if (d.list.empty()) {
        // With mat 28 in service no coin is needed; with just mat 29 it takes heads. Either way
        // the list names mat 28, which the play loop accepts for both mats.
        if (d.inService(kYogaMat) || (d.inService(kYogaMat2) && Draw::heads())) {
            d.addPair(kYogaMat, kServant);
        } else if (d.bathAvailable()) {
            d.addBathPair(true);
        }
    }
    // The list is still empty when, for example, the bath is available but the shampoo lost its
    // coin and the flowers are not in service.
    if (d.list.size() < 2) d.list = {kMusicChair, kHeadphones};
    return d.list;
}

int drawCount() {
    return gDraws;
}

void resetDrawCount() {
    gDraws = 0;
}

}  // namespace Phase2Needs
