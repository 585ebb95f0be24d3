// Every outcome of the front end's own draws over fixed seeds: the day's three challenge kinds and the
// lucky wheel's prize. Each outcome the rules allow is seen at least once, and nothing else ever.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "RewardsTestKit.h"
#include "core/NewDay.h"
#include "hud/Balances.h"
#include "platform/Seams.h"
#include "rewards/SpinWheelPopup.h"
#include "scene/Label.h"
#include "scene/Sprite.h"

namespace ektest {
namespace {

class RewardDrawOutcomesTest : public RewardsTest {
protected:
    // What the segment at the top of the wheel shows: (coins, diamonds) on its plate, (0, 0) for
    // "Oops!"; (-1, -1) when no plate or blank label stands there.
    static std::pair<int, int> shownAtTop(const SpinWheelPopup* wheel) {
        const int turned = static_cast<int>(wheel->wheel->getRotation()) % 360;
        const ek::Texture2D* coin = ek::Sprite::create("SpinWheelCoin.png")->getTexture();
        for (ek::Node* child : wheel->wheel->getChildren()) {
            if ((static_cast<int>(child->getRotation()) + turned) % 360 != 0) continue;
            if (dynamic_cast<ek::Label*>(child)) return {0, 0};
            const ek::Label* amount = nullptr;
            const ek::Sprite* icon = nullptr;
            for (ek::Node* part : child->getChildren()) {
                if (auto* label = dynamic_cast<ek::Label*>(part)) amount = label;
                if (auto* sprite = dynamic_cast<ek::Sprite*>(part)) icon = sprite;
            }
            if (!amount || !icon) continue;  // the segment's picture
            const int shown = std::stoi(amount->getString());
            return icon->getTexture() == coin ? std::make_pair(shown, 0) : std::make_pair(0, shown);
        }
        return {-1, -1};
    }
};

// Three of the six kinds, drawn once a day from a shuffle seeded by the random device: over 720
// device seeds every ordered choice of three different kinds comes up, 6 x 5 x 4 = 120 of them.
TEST_F(RewardDrawOutcomesTest, TheDaysChallengesTakeEveryOrderedThreeOfTheSixKinds) {
    std::set<std::vector<int>> seen;
    for (uint32_t seed = 1; seed <= 720; ++seed) {
        ek::Random::setSource({{}, [seed] { return seed; }, {}, {}});
        checkNewDayOn(static_cast<int>(seed % 28) + 1, static_cast<int>(seed));  // a new date each time
        std::vector<int> kinds;
        for (int k = 0; k < 3; ++k)
            kinds.push_back(store().getIntegerForKey(ek::formatString("DailyChallenge%d", k)));
        seen.insert(kinds);
    }
    std::set<std::vector<int>> allowed;
    for (int a = 0; a < 6; ++a)
        for (int b = 0; b < 6; ++b)
            for (int c = 0; c < 6; ++c)
                if (a != b && b != c && a != c) allowed.insert({a, b, c});
    EXPECT_EQ(seen, allowed);
}

// The first spin of the day over 64 seeds of arc4random: every segment's prize is paid, blanks pay
// nothing, no other amount is ever credited, and the segment that stops at the top shows what is paid.
TEST_F(RewardDrawOutcomesTest, TheWheelsFirstSpinPaysEverySegmentsPrize) {
    std::map<std::pair<int, int>, int> paid;  // (coins, diamonds) -> spins
    for (uint32_t seed = 1; seed <= 64; ++seed) {
        for (ek::Node* child : std::vector<ek::Node*>(host->getChildren())) child->removeFromParent();
        SpinWheelPopup* wheel = SpinWheelPopup::create();
        host->addChild(wheel, 100);
        wheel->ShowPopup();
        advance(2.1f);
        auto engine = std::make_shared<std::mt19937>(seed);
        ek::Random::setSource({[engine] { return static_cast<uint32_t>((*engine)()); }, {}, {}, {}});
        const int coins = getTotalCoins();
        const int diamonds = getTotalDiamond();
        tapNode(wheel->spinLabel);
        advance(6.1f);
        const std::pair<int, int> prize = {getTotalCoins() - coins, getTotalDiamond() - diamonds};
        paid[prize] += 1;
        EXPECT_EQ(shownAtTop(wheel), prize) << "seed " << seed;  // what stops at the top is what is paid
    }
    std::set<std::pair<int, int>> seen;
    for (const auto& entry : paid) seen.insert(entry.first);
    const std::set<std::pair<int, int>> prizes = {{0, 5},   {0, 10},  {0, 15}, {100, 0},
                                                  {250, 0}, {500, 0}, {0, 0}};
    EXPECT_EQ(seen, prizes);
}

}  // namespace
}  // namespace ektest
