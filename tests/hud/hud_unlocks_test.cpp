// The "New" badge and the six daily-challenge goal tests.
#include <gtest/gtest.h>

#include <algorithm>

#include "../areas/AreaTestFixture.h"
#include "actions/Animate.h"
#include "areas/hospital/Phase1Config.h"
#include "core/Globals.h"
#include "hud/NewUnlock.h"
#include "scene/Label.h"
#include "scene/Sprite.h"
#include "storage/Settings.h"

namespace {

using UnlocksTest = ektest::AreaTest;

void store(const std::string& key, int value) {
    ek::Settings::getInstance().setIntegerForKey(key, value);
}

// The fixture's clock stands on the 15th; the 14th is yesterday.
TEST_F(UnlocksTest, DayCountersUnlockJustPastTheirGoal) {
    // The Treatment key ends in the day and then the area, so "151" is day 15 in area 1. The
    // current area has to be 1 for that row to read its own key.
    CurrentPhase = 1;
    const struct {
        const char* today;
        const char* yesterday;
        int goal;
        bool (*test)();
    } rows[] = {
        {"Classic Challenge15", "Classic Challenge14", 50, Phase1Config::isClassicDailyChallengeUnlocked},
        {"Treatment Challenge151", "Treatment Challenge141", 30,
         Phase1Config::isTreatmentDailyChallengeUnlocked},
        {"Saga Challenge15", "Saga Challenge14", 200, Phase1Config::isSagaDailyChallengeUnlocked},
    };
    for (const auto& row : rows) {
        // Yesterday's counter is far over the goal and today's has not been written yet. A test
        // that read the wrong day, or added the days up, would unlock here.
        store(row.yesterday, row.goal + 100);
        EXPECT_FALSE(row.test()) << row.today;
        // Reaching the goal is not enough. The challenges open at 51, 31 and 201.
        store(row.today, row.goal);
        EXPECT_FALSE(row.test()) << row.today;
        store(row.today, row.goal + 1);
        EXPECT_TRUE(row.test()) << row.today;
    }
}

TEST_F(UnlocksTest, TreatmentCountsTheCurrentAreaOnly) {
    // Day 15, area 2: 40 is over the goal of 30, but it counts only while area 2 is the current
    // one.
    store("Treatment Challenge152", 40);
    CurrentPhase = 1;
    EXPECT_FALSE(Phase1Config::isTreatmentDailyChallengeUnlocked());
    CurrentPhase = 2;
    EXPECT_TRUE(Phase1Config::isTreatmentDailyChallengeUnlocked());
}

TEST_F(UnlocksTest, CompletionWantsANewestLevelAbove5) {
    for (int area = 1; area <= 5; ++area) {
        CurrentPhase = area;
        const std::string key = ek::formatString("Phase%d_CurrentLevel", area);
        // Level 5 is still too low and 6 is enough, in each of the five areas.
        store(key, 5);
        EXPECT_FALSE(Phase1Config::isCompletionDailyChallengeUnlocked()) << area;
        store(key, 6);
        EXPECT_TRUE(Phase1Config::isCompletionDailyChallengeUnlocked()) << area;
    }
    // There is no area 6, so the answer is false whatever the store holds.
    CurrentPhase = 6;
    EXPECT_FALSE(Phase1Config::isCompletionDailyChallengeUnlocked());
}

TEST_F(UnlocksTest, HeartSumsUnlockJustPastTheirGoal) {
    const struct {
        int lastLevel;
        int goal;
        bool (*test)();
    } rows[] = {
        {5, 12, Phase1Config::isChronicleDailyChallengeUnlocked},
        {10, 25, Phase1Config::isStarDailyChallengeUnlocked},
    };
    for (int area = 1; area <= 5; ++area) {
        CurrentPhase = area;
        for (const auto& row : rows) {
            // The goal exactly, with level 1 empty so that one more heart fits there.
            int left = row.goal;
            // Hands out the goal from the last level downwards, at most 3 hearts a level. For 12,
            // levels 5 to 2 get 3 each; for 25, levels 10 to 3 get 3 each and level 2 gets 1.
            // Level 1 stays empty in both.
            for (int level = row.lastLevel; level >= 1; --level) {
                const int hearts = level == 1 ? 0 : std::min(3, left);
                store(ek::formatString("Phase%d_NoofHeart_Level_%d", area, level), hearts);
                left -= hearts;
            }
            ASSERT_EQ(left, 0);
            // If the level after the last one were counted, its 3 hearts would push the sum past
            // the goal and the next check would fail. The second row writes levels 1 to 10 afresh,
            // so the first row's extra hearts in level 6 do no harm.
            store(ek::formatString("Phase%d_NoofHeart_Level_%d", area, row.lastLevel + 1), 3);  // not counted
            EXPECT_FALSE(row.test()) << "area " << area << " goal " << row.goal;
            // One more heart in level 1 makes 13 or 26, just past the goal.
            store(ek::formatString("Phase%d_NoofHeart_Level_%d", area, 1), 1);
            EXPECT_TRUE(row.test()) << "area " << area << " goal " << row.goal;
        }
    }
    // Area 0 stands for no area at all, and both tests must answer false.
    CurrentPhase = 0;
    EXPECT_FALSE(Phase1Config::isChronicleDailyChallengeUnlocked());
    EXPECT_FALSE(Phase1Config::isStarDailyChallengeUnlocked());
}

TEST_F(UnlocksTest, TheNewBadge) {
    ek::RefPtr<ek::Node> held(createNewUnlock());  // kept across frames before it is added
    ek::Node* badge = held.get();
    ASSERT_NE(badge, nullptr);
    EXPECT_EQ(badge->getAnchorPoint(), ek::Vec2(0.5f, 1.0f));
    EXPECT_FLOAT_EQ(badge->getScale(), 0.8f);
    const ek::Size size = badge->getContentSize();
    const ek::Vec2 centre(size.width / 2, size.height / 2);

    ek::Sprite* rays = nullptr;
    ek::Sprite* arrow = nullptr;
    ek::Label* label = nullptr;
    // The parts have no names to look up, so they are told apart by their traits: the label by its
    // type, the rays by z-order -1, and the arrow by its top-centre anchor. Another child with one
    // of these traits would confuse the search.
    for (ek::Node* child : badge->getChildren()) {
        if (auto* text = dynamic_cast<ek::Label*>(child)) label = text;
        if (child->getLocalZOrder() == -1) rays = dynamic_cast<ek::Sprite*>(child);
        if (child->getAnchorPoint() == ek::Vec2(0.5f, 1.0f)) arrow = dynamic_cast<ek::Sprite*>(child);
    }
    ASSERT_NE(rays, nullptr);
    ASSERT_NE(arrow, nullptr);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), "New");
    EXPECT_EQ(rays->getPosition(), centre);
    EXPECT_FLOAT_EQ(rays->getScale(), 0.5f);
    EXPECT_EQ(arrow->getPosition(), ek::Vec2(centre.x, centre.y - 20));

    // Nothing moves until the badge is in a running scene.
    advance(0.25f);
    // The quarter second before this was spent outside the scene, so it must not count towards the
    // motion below.
    EXPECT_FLOAT_EQ(rays->getRotation(), 0.0f);
    scene()->addChild(badge);
    advance(0.25f);
    // A quarter turn in a quarter second, so the rays turn once a second.
    EXPECT_NEAR(rays->getRotation(), 90.0f, 0.01f);
    advance(0.25f);
    // Half a second into the scene the arrow is 30 lower than at the start, and after a full
    // second it is back.
    EXPECT_NEAR(arrow->getPositionY(), centre.y - 50, 0.01f);
    advance(0.5f);
    EXPECT_NEAR(arrow->getPositionY(), centre.y - 20, 0.01f);

    // Every call builds a new badge without a parent, so the caller has to add it to a node or
    // hold it.
    ek::Node* other = createNewUnlock();
    EXPECT_NE(other, badge);
    EXPECT_EQ(other->getParent(), nullptr);
}

}  // namespace
