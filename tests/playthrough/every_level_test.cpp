// Every level of every area played by the area's scripted player, from the level-start popup to the
// finish popup, each in a fresh store: once with only what the store holds at first start (and what
// the area gives for free on the way), once with every station bought to its last step; then levels
// 10, 20 and 30 again with each power the level offers and a pause mid-play. Each level prints one
// line: area, level, shop state, hearts, served/total, coins/target. Then every level once more with
// everything bought, the player clumsy (a stray input after every third right move, on two seeds):
// it must still reach its finish popup with the stage empty; a level that does not is printed as
// "stuck" with the last log lines and the node tree.
//
// Optimised builds play all of it, five levels (or one power run) an entry, so that ctest runs them
// side by side; unoptimised builds play a small sample.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <deque>
#include <functional>
#include <initializer_list>
#include <random>
#include <string>
#include <type_traits>
#include <vector>

#include "EngineFixture.h"
#include "NodeTree.h"
#include "areas/AreaSettings.h"
#include "areas/delivery/InitPhase3.h"
#include "areas/hospital/InitPhase1.h"
#include "areas/kidspark/InitPhase5.h"
#include "areas/momcare/InitPhase2.h"
#include "areas/playhouse/InitPhase4.h"
#include "characters/Character.h"
#include "characters/CharacterPopup.h"
#include "core/Globals.h"
#include "core/SC9Sprite.h"
#include "frontend/LVL_StoryScreen.h"
#include "frontend/LevelFinishPopup.h"
#include "frontend/LevelStartPopup.h"
#include "frontend/PauseScreen.h"
#include "hud/TopPanel.h"
#include "hud/UpgradePopup.h"
#include "players/DeliveryPlayer.h"
#include "players/HospitalPlayer.h"
#include "players/KidsParkPlayer.h"
#include "players/MomCarePlayer.h"
#include "players/PlayHousePlayer.h"
#include "scene/Director.h"
#include "scene/Layer.h"
#include "storage/Settings.h"

namespace {

enum class Shop { FirstStart, AllBought };

// Power 1 ("Complete Running Process") is the only one spent by a tap: at a random moment, or just
// after a payment, while the paid customer's bubble shrinks.
enum class PowerTap { None, RandomMoment, AfterPayment };

struct LevelRun {
    int area;
    int level;
    Shop shop;
    int power = -1;
    PowerTap powerTap = PowerTap::None;
    bool pause = false;
    unsigned clumsySeed = 0;  // 0: no stray inputs
};

// A stray input after every third right move, on average.
constexpr unsigned kRightMovesPerStray = 3;
// Virtual seconds a clumsy level may take after its closing time: the last customers' patience.
constexpr float kAfterClosing = 600.0f;

struct Outcome {
    bool finished = false;
    bool passed = false;
    int hearts = 0;
    int served = 0;
    int total = 0;
    int coins = 0;
    int target = 0;
    int leftOnStage = 0;
    bool powerUsed = false;
    bool paused = false;
    int strays = 0;
};

const char* const kAreaNames[6] = {"", "hospital", "mom care", "delivery", "play house", "kids park"};

// Virtual seconds a level may take from the popup's play button to its finish popup.
constexpr float kLevelLimit = 2400.0f;

template <int N>
void buyEverything(std::initializer_list<int> types) {
    for (int type : types) AreaSettings<N>::setUpgradeStatus(type, 3);
}

// The store as the first start leaves it, every tutorial seen, toys for the fee, and with
// everything bought every upgrade type at its last status.
void seedStore(int area, Shop shop) {
    switch (area) {
        case 1:
            InitPhase1();
            if (shop == Shop::AllBought) buyEverything<1>({1, 2, 3, 4, 5, 6, 7, 8, 9});
            break;
        case 2:
            InitPhase2();
            if (shop == Shop::AllBought) buyEverything<2>({8, 9, 10, 18, 43, 28, 29, 30, 31});
            break;
        case 3:
            InitPhase3();
            if (shop == Shop::AllBought)
                buyEverything<3>({8, 9, 10, 12, 13, 14, 15, 16, 17, 19, 20, 21, 22, 23, 24});
            break;
        case 4:
            InitPhase4();
            if (shop == Shop::AllBought) {
                buyEverything<4>({22, 23, 31, 32});
                // As the shop's unlock leaves them: the second carpet and bed there from level 1.
                for (int type : {23, 32}) AreaSettings<4>::setUnlockLevel(type, 1);
            }
            break;
        case 5:
            InitPhase5();
            if (shop == Shop::AllBought) buyEverything<5>({38, 39, 24});
            break;
    }
    ek::Settings& store = ek::Settings::getInstance();
    store.setBoolForKey(("Phase" + std::to_string(area) + "Config_HintShow_1").c_str(), true);
    store.setIntegerForKey("TotalToys", 50);
    store.flush();
}

template <class T>
T* onScene() {
    for (ek::Node* child : ektest::runningScene()->getChildren()) {
        if (auto* found = dynamic_cast<T*>(child)) return found;
    }
    return nullptr;
}

// The first node of class T below `node`, depth first.
template <class T>
T* findBelow(ek::Node* node) {
    for (ek::Node* child : node->getChildren()) {
        if (auto* found = dynamic_cast<T*>(child)) return found;
        if (T* below = findBelow<T>(child)) return below;
    }
    return nullptr;
}

// The area's player, driven as a quick child plays: it serves, and the run's power tap and pause
// come in between its moves.
template <class AreaPlayer>
class LevelPlayer : public AreaPlayer {
public:
    using AreaPlayer::advance;
    using AreaPlayer::area;
    using AreaPlayer::now;
    using AreaPlayer::runUntil;
    using AreaPlayer::tapNode;

    // The level-start popup as the level grid opens it, its play button, the story pages of an odd
    // level, then the play scene; false when no play scene came.
    bool startFromPopup() {
        ek::Layer* grid = ek::Layer::create();
        ektest::runningScene()->addChild(grid);
        LevelStartPopup* popup = LevelStartPopup::create();
        if (!popup) return false;
        grid->addChild(popup, 100);
        popup->ShowPopup();
        advance(3.0f);
        tapNode(popup->playButton);
        return runUntil(
            [this] {
                if (auto* pages = findBelow<LVL_StoryScreen>(ektest::runningScene())) {
                    tapNode(pages->nextButton);
                    advance(0.4f);
                }
                using Area = std::remove_pointer_t<decltype(area)>;
                area = onScene<Area>();
                return area != nullptr;
            },
            30.0f);
    }

    // The level shop closed by its play button (past the tips card of its first showing).
    void closeShop() {
        for (int i = 0; i < 40; ++i) {
            UpgradePopup* shop = area->getUpgradePopup();
            if (!shop || !shop->isShown()) return;
            advance(0.5f);
            shop = area->getUpgradePopup();
            if (!shop || !shop->isShown()) return;
            if (!shop->getChildByTag(UpgradePopup::kTipsTag)) tapNode(shop->playButton);
        }
    }

    void playLevel(const LevelRun& run, float limit) {
        std::mt19937 draws(static_cast<unsigned>(run.area * 1000 + run.level * 10 + run.power));
        const double start = now();
        // A random moment in the first two minutes of play, or the first payment after 20 s.
        const double powerAt = start + 10.0 + std::uniform_real_distribution<double>(0.0, 110.0)(draws);
        const double pauseAt = start + 30.0 + std::uniform_real_distribution<double>(0.0, 60.0)(draws);
        TopPanel* hud = area->getTopPanel();
        int servedBefore = hud->getTotalCustomerServed();
        double end = start + limit;
        bool closing = false;
        while (now() < end && !this->finishPopup()) {
            if (run.clumsySeed && !closing && area->isClosingTime()) {
                closing = true;
                end = std::min(end, now() + kAfterClosing);
            }
            if (run.pause && !paused && now() >= pauseAt) pauseAndResume();
            if (run.powerTap == PowerTap::RandomMoment && !powerUsed && now() >= powerAt) tapPower();
            if (run.powerTap == PowerTap::AfterPayment && !powerUsed && now() >= start + 20.0) {
                // The payment is booked as the served count rises; her bubble shrinks 0.35 s to 0.8 s
                // after it.
                if (hud->getTotalCustomerServed() > servedBefore) {
                    advance(0.2f);
                    tapPower();
                }
            }
            servedBefore = hud->getTotalCustomerServed();
            this->playMove();
            advance(0.1f);
        }
    }

    void tapPower() {
        powerUsed = true;
        TopPanel* hud = area->getTopPanel();
        if (hud->powerButton && hud->powerButton->isVisible()) tapNode(hud->powerButton);
    }

    // The HUD's pause button, a few seconds under the pause popup, then its resume button.
    void pauseAndResume() {
        paused = true;
        TopPanel* hud = area->getTopPanel();
        tapNode(hud->pauseButton);
        PauseScreen* pause = nullptr;
        for (ek::Node* child : hud->getChildren()) {
            if (auto* found = dynamic_cast<PauseScreen*>(child)) pause = found;
        }
        if (!pause) return;
        advance(5.0f);
        tapNode(pause->getResumeButton());
        advance(0.5f);
    }

    bool powerUsed = false;
    bool paused = false;
    int strays = 0;
};

// Who is on stage and what each waits for, and the worker's queue: the first look at a stalled level.
void printCast(PlayArea& area) {
    std::printf("the customers (tag, point, need, newborn's need, walking, busy, bubble out):");
    for (Character* c : area.customersOnStage()) {
        const bool bubble = c->bubble && c->bubble->popupBack && c->bubble->popupBack->isVisible() &&
                            c->bubble->popupBack->getScaleY() >= 1.0f;
        std::printf(" [%d %d %d %d %d %d %d]", c->getTag(), c->getDestination(), c->getActivity(),
                    c->getBabyActivity(), c->isWalking() ? 1 : 0, c->isDoctorOnWork() ? 1 : 0, bubble ? 1 : 0);
    }
    Character* worker = area.getWorker();
    std::printf("\nthe worker: walking %d, busy %d, carrying %d, jobs", worker && worker->isWalking() ? 1 : 0,
                worker && worker->isDoctorOnWork() ? 1 : 0, worker && worker->carrying ? 1 : 0);
    for (int job : area.workerJobs) std::printf(" %d", job);
    if (worker && worker->getMom()) std::printf(", with the newborn of %d", worker->getMom()->getTag());
    std::printf("\nthe stock panel:");
    for (int item : area.getTopPanel()->slotItems) std::printf(" %d", item);
    std::printf("\n");
}

template <class AreaPlayer>
Outcome playWith(const LevelRun& run) {
    Outcome outcome;
    ektest::EngineSandbox sandbox;
    std::deque<std::string> lastLines;
    const auto keep = [&lastLines](const std::string& tag, const std::string& line) {
        lastLines.push_back(tag.empty() ? line : tag + ": " + line);
        if (lastLines.size() > 40) lastLines.pop_front();
    };
    if (!sandbox.open(keep)) {
        ADD_FAILURE() << "no temporary folder";
        return outcome;
    }
    resetGlobals();
    // The popup's slot order is drawn once a process; a fixed pick keeps each level's draws its own.
    setSlotPick([](uint32_t) { return 0u; });
    seedStore(run.area, run.shop);
    CurrentPhase = run.area;
    CurrentLevel = run.level;
    isIphone5 = true;
    I5_Width = 130;
    PowerUp = run.power;
    const AreaLevelData* data = areaLevelData(run.area);
    outcome.total = data->getNumberOfCustomer(run.level);
    outcome.target = data->getTargetAtLevel(run.level);
    {
        LevelPlayer<AreaPlayer> player;
        if (player.startFromPopup()) {
            player.closeShop();
            if (run.clumsySeed) player.beClumsy(run.clumsySeed * 7919u + run.level, kRightMovesPerStray);
            player.playLevel(run, kLevelLimit);
            TopPanel* hud = player.area->getTopPanel();
            LevelFinishPopup* finish = player.finishPopup();
            outcome.finished = finish != nullptr;
            outcome.passed = finish && finish->isPassed();
            outcome.served = hud->getTotalCustomerServed();
            outcome.coins = hud->levelCoinCount;
            outcome.leftOnStage = static_cast<int>(player.area->customersOnStage().size());
            outcome.powerUsed = player.powerUsed;
            outcome.paused = player.paused;
            outcome.strays = player.strayInputs();
            if (run.clumsySeed && !finish) {
                std::printf("stuck: %s level %d seed %u at %.0f s; the last log lines:\n", kAreaNames[run.area],
                            run.level, run.clumsySeed, player.now());
                for (const std::string& line : lastLines) std::printf("  %s\n", line.c_str());
                printCast(*player.area);
                std::printf("the node tree:\n");
                desktop::printTree(ektest::runningScene());
            }
        } else {
            ADD_FAILURE() << kAreaNames[run.area] << " level " << run.level << ": no play scene";
        }
    }
    outcome.hearts = data->getNumberOfHeartAtLevel(run.level);
    setSlotPick(nullptr);
    resetGlobals();
    sandbox.close();
    return outcome;
}

Outcome play(const LevelRun& run) {
    switch (run.area) {
        case 1:
            return playWith<ektest::HospitalPlayer>(run);
        case 2:
            return playWith<ektest::MomCarePlayer>(run);
        case 3:
            return playWith<ektest::DeliveryPlayer>(run);
        case 4:
            return playWith<ektest::PlayHousePlayer>(run);
        default:
            return playWith<ektest::KidsParkPlayer>(run);
    }
}

std::string describe(const LevelRun& run, const Outcome& outcome) {
    char line[200];
    std::string state = run.shop == Shop::AllBought ? "everything bought" : "first-start shop";
    if (run.power >= 0) {
        state += " power " + std::to_string(run.power);
        if (run.powerTap == PowerTap::RandomMoment) state += " (random moment)";
        if (run.powerTap == PowerTap::AfterPayment) state += " (after a payment)";
    }
    if (run.pause) state += " paused";
    if (run.clumsySeed) {
        char line[200];
        std::snprintf(line, sizeof line, "%-10s level %2d  seed %u  stray inputs %3d  served %2d/%2d  hearts %d%s",
                      kAreaNames[run.area], run.level, run.clumsySeed, outcome.strays, outcome.served,
                      outcome.total, outcome.hearts, outcome.finished ? "" : "  stuck");
        return line;
    }
    std::snprintf(line, sizeof line, "%-10s level %2d  %-44s hearts %d  served %2d/%2d  coins %4d/%4d%s",
                  kAreaNames[run.area], run.level, state.c_str(), outcome.hearts, outcome.served,
                  outcome.total, outcome.coins, outcome.target,
                  outcome.finished ? "" : "  (no finish popup)");
    return line;
}

struct Entry {
    int area;
    Shop shop;
    std::vector<int> levels;
};

// What a level is known to fall short of, each with its reason. Nothing else is excused: every other
// level reaches its finish popup, passes, has every customer served and, with everything bought,
// three hearts.
enum Shortfall : unsigned { kNotAllServed = 1, kFewerHearts = 2, kNotPassed = 4 };

struct KnownShortfall {
    int area;
    Shop shop;
    unsigned allowed;
    std::vector<int> levels;
};

const KnownShortfall kKnownShortfalls[] = {
    // The hospital's levels 8 to 19 against the first-start targets of a fresh store (19 coins a
    // customer): a customer's list holds a station and two paid needs of 5 coins, and her tip is 1 or
    // 2, so she brings 11 to 13 coins with her praise; three hearts need 90 percent, 17.1 coins a
    // customer.
    {1, Shop::AllBought, kFewerHearts, {8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19}},
    // The delivery ward against the first-start targets (20 coins a mom at levels 1 and 2, 21 to level
    // 7, 28 to level 20, 33 after; three hearts need 90 percent). Every mom is served with her patience
    // full, but four deliveries in five send her home with her newborn at once, her other needs
    // dropped: she brings her one paid need before the delivery (10 coins) and her tip (1 up to level
    // 7, 1 or 2 to 19, 1 to 3 after). Only every fifth newborn goes to care; its mom brings 30 to 50
    // coins up to level 7 and about 60 later. With the praise (1 or 2 coins, now and then, for a need
    // shown quickly) that is 21 to 25 coins a mom from level 8, against 25.2 and 29.7: three hearts
    // only on the best draw of every list and tip. Up to level 7 the lists decide, before praise:
    // level 1 brings at most 64 of the 72 needed, level 3 148 of 151.2, level 4 170 of 189; level 6
    // needs two of its three cared moms' food picks (38, 39, 34, 36) to be paid ones (110 + 120 to 150
    // + 14 tips, of 264.6), level 7 all three (120 + 120 to 150 + 15 tips, of 283.5).
    {3, Shop::AllBought, kFewerHearts, {1,  3,  4,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16,
                                        17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30}},
    // The play house's levels 24 and 25 with the first-start shop: one carpet (the second is not
    // bought), and most kids want it after the craft table, the trampoline or a bed, each keeping it
    // 25 to 55 s for up to five needs. At level 24 a kid waits 63 s at the waiting point for it, and
    // three kids back from the bed and the craft table take it in turn before the next, who leaves
    // after 109 s; giving it to the least patient instead loses a kid at levels 16 and 17.
    {4, Shop::FirstStart, kNotAllServed, {24, 25}},
};

unsigned allowedShortfalls(const LevelRun& run) {
    unsigned allowed = 0;
    for (const KnownShortfall& known : kKnownShortfalls) {
        if (known.area != run.area || known.shop != run.shop) continue;
        for (int level : known.levels) {
            if (level == run.level) allowed |= known.allowed;
        }
    }
    return allowed;
}

class EveryLevelTest : public ::testing::TestWithParam<Entry> {};

TEST_P(EveryLevelTest, EachLevelIsPassedEveryCustomerServed) {
    const Entry& entry = GetParam();
    for (int level : entry.levels) {
        const LevelRun run{entry.area, level, entry.shop};
        const Outcome outcome = play(run);
        const unsigned allowed = allowedShortfalls(run);
        std::string line = describe(run, outcome);
        if (allowed) line += "  (known shortfall)";
        std::printf("%s\n", line.c_str());
        std::fflush(stdout);
        std::string faults;
        if (!outcome.finished) faults += " no finish popup;";
        if (!outcome.passed && !(allowed & kNotPassed)) faults += " not passed;";
        if (outcome.served != outcome.total && !(allowed & kNotAllServed)) faults += " not everyone served;";
        if (entry.shop == Shop::AllBought && outcome.hearts != 3 && !(allowed & kFewerHearts))
            faults += " fewer than three hearts;";
        EXPECT_EQ(faults, "") << line;
    }
}

std::string entryName(const ::testing::TestParamInfo<Entry>& info) {
    const char* const names[6] = {"", "Hospital", "MomCare", "Delivery", "PlayHouse", "KidsPark"};
    const std::vector<int>& levels = info.param.levels;
    return std::string(names[info.param.area]) +
           (info.param.shop == Shop::AllBought ? "EverythingBought" : "FirstStartShop") + "Levels" +
           std::to_string(levels.front()) + "To" + std::to_string(levels.back());
}

// Levels 10, 20 and 30 with each power the level offers (unlocked at 5, 9, 13, 17 and 20), one run an
// entry, and the pause button tapped mid-play.
std::vector<LevelRun> powerRuns(int area, int level) {
    const int unlockAt[5] = {13, 20, 17, 5, 9};
    std::vector<LevelRun> runs;
    for (int power = 0; power < 5; ++power) {
        if (level < unlockAt[power]) continue;
        if (power == 1) {
            runs.push_back({area, level, Shop::AllBought, 1, PowerTap::RandomMoment, true});
            runs.push_back({area, level, Shop::AllBought, 1, PowerTap::AfterPayment, true});
        } else {
            runs.push_back({area, level, Shop::AllBought, power, PowerTap::None, true});
        }
    }
    return runs;
}

class LevelPowersTest : public ::testing::TestWithParam<LevelRun> {};

TEST_P(LevelPowersTest, EachPowerAndAPauseStillReachTheFinishWithTheStageEmpty) {
    const LevelRun& run = GetParam();
    const Outcome outcome = play(run);
    const std::string line = describe(run, outcome);
    std::printf("%s\n", line.c_str());
    std::string faults;
    if (!outcome.finished) faults += " no finish popup;";
    if (outcome.leftOnStage != 0) faults += " customers left on stage;";
    if (!outcome.paused) faults += " never paused;";
    if (run.powerTap != PowerTap::None && !outcome.powerUsed) faults += " power button never tapped;";
    EXPECT_EQ(faults, "") << line;
}

std::string powerRunName(const ::testing::TestParamInfo<LevelRun>& info) {
    const char* const names[6] = {"", "Hospital", "MomCare", "Delivery", "PlayHouse", "KidsPark"};
    const LevelRun& run = info.param;
    std::string name = std::string(names[run.area]) + "Level" + std::to_string(run.level) + "Power" +
                       std::to_string(run.power);
    if (run.powerTap == PowerTap::RandomMoment) name += "AtARandomMoment";
    if (run.powerTap == PowerTap::AfterPayment) name += "AfterAPayment";
    return name;
}

struct ClumsyEntry {
    int area;
    unsigned seed;
    std::vector<int> levels;
};

class ClumsyLevelTest : public ::testing::TestWithParam<ClumsyEntry> {};

TEST_P(ClumsyLevelTest, StrayInputsStillLeadToTheFinishWithTheStageEmpty) {
    const ClumsyEntry& entry = GetParam();
    for (int level : entry.levels) {
        LevelRun run{entry.area, level, Shop::AllBought};
        run.clumsySeed = entry.seed;
        const Outcome outcome = play(run);
        const std::string line = describe(run, outcome);
        std::printf("%s\n", line.c_str());
        std::fflush(stdout);
        std::string faults;
        if (!outcome.finished) faults += " no finish popup;";
        if (outcome.leftOnStage != 0) faults += " customers left on stage;";
        if (outcome.strays == 0) faults += " no stray input;";
        EXPECT_EQ(faults, "") << line;
    }
}

std::string clumsyName(const ::testing::TestParamInfo<ClumsyEntry>& info) {
    const char* const names[6] = {"", "Hospital", "MomCare", "Delivery", "PlayHouse", "KidsPark"};
    const std::vector<int>& levels = info.param.levels;
    return std::string(names[info.param.area]) + "Seed" + std::to_string(info.param.seed) + "Levels" +
           std::to_string(levels.front()) + "To" + std::to_string(levels.back());
}

#ifdef NDEBUG
std::vector<int> levelsFromTo(int first, int last) {
    std::vector<int> levels;
    for (int level = first; level <= last; ++level) levels.push_back(level);
    return levels;
}

std::vector<Entry> everyEntry() {
    std::vector<Entry> entries;
    for (int area = 1; area <= 5; ++area) {
        for (Shop shop : {Shop::FirstStart, Shop::AllBought}) {
            for (int first = 1; first <= 30; first += 5)
                entries.push_back({area, shop, levelsFromTo(first, first + 4)});
        }
    }
    return entries;
}
INSTANTIATE_TEST_SUITE_P(EveryLevel, EveryLevelTest, ::testing::ValuesIn(everyEntry()), entryName);
std::vector<LevelRun> everyPowerRun() {
    std::vector<LevelRun> runs;
    for (int area = 1; area <= 5; ++area) {
        for (int level : {10, 20, 30}) {
            for (const LevelRun& run : powerRuns(area, level)) runs.push_back(run);
        }
    }
    return runs;
}
INSTANTIATE_TEST_SUITE_P(LevelPowers, LevelPowersTest, ::testing::ValuesIn(everyPowerRun()), powerRunName);
std::vector<ClumsyEntry> everyClumsyEntry() {
    std::vector<ClumsyEntry> entries;
    for (int area = 1; area <= 5; ++area) {
        for (unsigned seed : {1u, 2u}) {
            for (int first = 1; first <= 30; first += 5) entries.push_back({area, seed, levelsFromTo(first, first + 4)});
        }
    }
    return entries;
}
INSTANTIATE_TEST_SUITE_P(ClumsyLevels, ClumsyLevelTest, ::testing::ValuesIn(everyClumsyEntry()), clumsyName);
#else
// Unoptimised: one early level of each area, and the power runs of one level.
INSTANTIATE_TEST_SUITE_P(Sample, EveryLevelTest,
                         ::testing::Values(Entry{1, Shop::FirstStart, {2}}, Entry{2, Shop::FirstStart, {2}},
                                           Entry{3, Shop::FirstStart, {2}}, Entry{4, Shop::FirstStart, {2}},
                                           Entry{5, Shop::FirstStart, {2}}),
                         entryName);
INSTANTIATE_TEST_SUITE_P(Sample, LevelPowersTest, ::testing::ValuesIn(powerRuns(4, 10)), powerRunName);
INSTANTIATE_TEST_SUITE_P(Sample, ClumsyLevelTest, ::testing::Values(ClumsyEntry{3, 1, {12}}), clumsyName);
#endif

}  // namespace
