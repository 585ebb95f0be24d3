// Every achievement row's reward in every area: each completed row claimed pays
// 1000 coins on rows 0, 3, 6, ... and 5 diamonds on the others, stores its
// claim and leaves its button off.
#include <gtest/gtest.h>

#include <string>

#include "RewardsTestKit.h"
#include "hud/Balances.h"
#include "rewards/AchivementsPopup.h"
#include "ui/Button.h"

namespace ektest {
namespace {

class AchievementRewardsTableTest : public RewardsTest {
protected:
  static ek::ui::Button *claimButton(AchivementsPopup *popup, int row) {
    return dynamic_cast<ek::ui::Button *>(popup->rows[row]->getChildByTag(row));
  }
  // The claim button's touch ending, as a tap on it gives.
  static void claim(AchivementsPopup *popup, int row) {
    popup->ClaimButtonPressed(claimButton(popup, row),
                              ek::ui::Widget::TouchEventType::ENDED);
  }
};

TEST_F(AchievementRewardsTableTest, EveryRowOfEveryAreaPaysItsRewardOnce) {
  const struct {
    int area;
    int rows;
  } areas[] = {{1, 21}, {2, 23}, {3, 21}, {4, 20}, {5, 23}};
  for (const auto &a : areas) {
    SCOPED_TRACE("area " + std::to_string(a.area));
    CurrentPhase = a.area;
    for (int id = 1; id <= a.rows; ++id) {
      const std::string key =
          ek::formatString("Phase%d_AchivementProgress_%d", a.area, id);
      if (a.area == 1) {
        store().setFloatForKey(key.c_str(), 100.0f);
      } else {
        store().setIntegerForKey(key.c_str(), 100);
      }
    }
    ek::RefPtr<AchivementsPopup> popup = AchivementsPopup::create();
    popup->addToHost(host, 10000, 999);
    popup->ShowPopup();
    ASSERT_EQ(popup->rows.size(), static_cast<std::size_t>(a.rows));
    for (int row = 0; row < a.rows; ++row) {
      SCOPED_TRACE("row " + std::to_string(row));
      const bool coins = row % 3 == 0;
      const int coinsBefore = getTotalCoins();
      const int diamondsBefore = getTotalDiamond();
      claim(popup.get(), row);
      advance(1.0f); // every icon has landed
      EXPECT_EQ(getTotalCoins() - coinsBefore, coins ? 1000 : 0);
      EXPECT_EQ(getTotalDiamond() - diamondsBefore, coins ? 0 : 5);
      EXPECT_FALSE(claimButton(popup.get(), row)->isEnabled());
      EXPECT_TRUE(store().getBoolForKey(
          ek::formatString("isClaimed_Phase%d_Index_%d", a.area, row).c_str()));
    }
    popup->removeFromParent();
  }
}

} // namespace
} // namespace ektest
