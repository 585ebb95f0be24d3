// The first-play tutorials of the five areas, each after two early taps: a child taps two stations
// between the play scene's opening and the tutorial's first step (both during the opening show, or one
// then and one as the tutorial opens, while its customer walks in). Whatever was tapped, every step stays
// reachable: the tutorial is played through to its end by taps inside its spots, then the clock runs and the
// next customer comes in. The points are the host scripts' first six tap points in each play scene.
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "AreaTestFixture.h"
#include "activities/IcreamMaking.h"
#include "areas/AreaHint.h"
#include "areas/PlayArea.h"
#include "areas/delivery/InitPhase3.h"
#include "areas/delivery/Phase3.h"
#include "areas/delivery/Phase3Hint.h"
#include "areas/hospital/InitPhase1.h"
#include "areas/hospital/Phase1.h"
#include "areas/kidspark/InitPhase5.h"
#include "areas/kidspark/Phase5.h"
#include "areas/kidspark/Phase5Hint.h"
#include "areas/momcare/InitPhase2.h"
#include "areas/momcare/Phase2.h"
#include "areas/playhouse/InitPhase4.h"
#include "areas/playhouse/Phase4.h"
#include "hud/TopPanel.h"
#include "scene/Director.h"
#include "storage/Settings.h"

namespace {

struct TutorialCase {
    const char* name;
    int number;
    void (*init)();
    PlayArea* (*open)();
    // One tap a step, in the order the steps show (screen points, as the host script taps them).
    std::vector<ek::Vec2> stepTaps;
    // The script's first six tap points in the play scene.
    std::vector<ek::Vec2> early;
};

template <class Area, int N>
PlayArea* openArea() {
    return ektest::openPlayScene<Area>(N, 1);
}

const std::vector<TutorialCase>& cases() {
    static const std::vector<TutorialCase> all = {
        {"hospital",
         1,
         InitPhase1,
         openArea<Phase1, 1>,
         {{756, 221}, {390, 520}, {417, 335}, {390, 520}, {755, 622}, {390, 520}, {780, 481}},
         {{756, 221}, {390, 520}, {417, 335}, {755, 622}, {780, 481}, {749, 136}}},
        {"momcare",
         2,
         InitPhase2,
         openArea<Phase2, 2>,
         {{455, 377}, {785, 190}, {883, 42}, {785, 190}, {894, 470}},
         {{455, 377}, {785, 190}, {883, 42}, {894, 470}, {448, 340}, {534, 340}}},
        {"delivery",
         3,
         InitPhase3,
         openArea<Phase3, 3>,
         {{739.2f, 169},
          {872, 571},
          {871.2f, 493},
          {228, 572},
          {728.8f, 667},
          {228, 572},
          {228, 572},
          {164.8f, 220},
          {164.8f, 220},
          {316.8f, 171},
          {136, 345},
          {316.8f, 171},
          {316.8f, 171},
          {136, 495},
          {781.6f, 331},
          {228, 572},
          {136, 495},
          {228, 572},
          {611.2f, 198}},
         {{739.2f, 169}, {872, 571}, {871.2f, 493}, {228, 572}, {728.8f, 667}, {164.8f, 220}}},
        {"playhouse",
         4,
         InitPhase4,
         openArea<Phase4, 4>,
         {{581, 336},
          {296, 65},
          {392, 252},
          {296, 65},
          {893, 72},
          {296, 65},
          {882, 250},
          {296, 65},
          {599, 270}},
         {{581, 336}, {296, 65}, {392, 252}, {893, 72}, {882, 250}, {599, 270}}},
        {"kidspark",
         5,
         InitPhase5,
         openArea<Phase5, 5>,
         {{391, 572}, {598, 644}, {147, 193}, {638, 524}, {724, 62}, {820, 363}},
         {{391, 572}, {546, 573}, {598, 644}, {147, 193}, {638, 524}, {724, 62}}},
    };
    return all;
}

struct Pair {
    int area;   // index into cases()
    int first;  // indices into its early points
    int second;
    bool bothInShow;  // else the second tap comes as the tutorial opens, before its first step shows
};

std::vector<Pair> allPairs() {
    std::vector<Pair> pairs;
    for (int area = 0; area < 5; ++area) {
        for (int first = 0; first < 6; ++first) {
            for (int second = 0; second < 6; ++second) {
                if (first == second) continue;
                pairs.push_back({area, first, second, true});
                pairs.push_back({area, first, second, false});
            }
        }
    }
    return pairs;
}

class TutorialEarlyTapsTest : public ektest::AreaTest, public ::testing::WithParamInterface<Pair> {
protected:
    AreaHint* hintOf(PlayArea* area) const {
        for (ek::Node* child : area->getChildren()) {
            if (auto* hint = dynamic_cast<AreaHint*>(child)) return hint;
        }
        return nullptr;
    }

    ActivityPopup* popupOf(PlayArea* area) const {
        for (ek::Node* child : area->getChildren()) {
            if (auto* popup = dynamic_cast<ActivityPopup*>(child)) return popup;
        }
        return nullptr;
    }

    // Taps each shown step's point once its spot is armed; an open popup is played where it needs a
    // tap (the ice-cream switch) and else left to run out. False when the tutorial has not ended.
    bool playTutorial(PlayArea* area, const TutorialCase& c, float limit) {
        const double end = now() + limit;
        double popupSince = -1;
        while (area->isTutorialActive() && now() < end) {
            if (ActivityPopup* popup = popupOf(area)) {
                if (popupSince < 0) popupSince = now();
                auto* iceCream = dynamic_cast<IcreamMaking*>(popup);
                if (iceCream && now() - popupSince > 0.5) {
                    tapNode(iceCream->getSwitch());
                    popupSince = now() + 100;  // once
                }
                tick();
                continue;
            }
            popupSince = -1;
            AreaHint* hint = hintOf(area);
            if (hint && hint->isVisible() && hint->tapArmed) {
                const std::size_t index = c.stepTaps.size() - hint->stepsLeft() - 1;
                if (index >= c.stepTaps.size()) return false;
                tapAt(c.stepTaps[index]);
                advance(0.1f);
                continue;
            }
            tick();
        }
        return !area->isTutorialActive();
    }
};

TEST_P(TutorialEarlyTapsTest, TwoEarlyTapsLeaveEveryStepReachable) {
    const Pair pair = GetParam();
    const TutorialCase& c = cases()[pair.area];
    c.init();
    ek::Settings::getInstance().setBoolForKey(ek::formatString("Phase%dConfig_HintShow_1", c.number), false);
    PlayArea* area = c.open();
    ASSERT_NE(area, nullptr);
    // The opening show runs 3.6 s; the first tap comes 2.6 s in, the second 0.1 s later or as the
    // tutorial opens, while its customer walks in.
    advance(2.6f);
    ASSERT_FALSE(area->isTutorialActive());
    tapAt(c.early[pair.first]);
    if (pair.bothInShow) {
        advance(0.1f);
        ASSERT_FALSE(area->isTutorialActive());
        tapAt(c.early[pair.second]);
    }
    ASSERT_TRUE(runUntil([&] { return area->isTutorialActive(); }, 8));
    AreaHint* hint = hintOf(area);
    ASSERT_NE(hint, nullptr);
    ASSERT_FALSE(hint->isVisible());
    if (!pair.bothInShow) tapAt(c.early[pair.second]);

    ASSERT_TRUE(playTutorial(area, c, 240))
        << "a step no tap completes: " << (hintOf(area) ? hintOf(area)->stepsLeft() : 0) << " steps left";
    EXPECT_TRUE(area->getTopPanel()->isClockRunning());
    EXPECT_TRUE(runUntil([&] { return area->getCustomersEntered() >= 2; }, 20));
}

INSTANTIATE_TEST_SUITE_P(AllAreas, TutorialEarlyTapsTest, ::testing::ValuesIn(allPairs()),
                         [](const ::testing::TestParamInfo<Pair>& info) {
                             return std::string(cases()[info.param.area].name) + "_" +
                                    std::to_string(info.param.first + 1) + "_" +
                                    std::to_string(info.param.second + 1) +
                                    (info.param.bothInShow ? "_inTheShow" : "_asItOpens");
                         });

// The event dispatcher switched off as the tutorial opens (as a screen may leave it): the overlay
// switches it on, so the steps take their taps.
TEST_F(TutorialEarlyTapsTest, TheOverlaySwitchesTheDispatcherOn) {
    ek::EventDispatcher* dispatcher = ek::Director::getInstance()->getEventDispatcher();
    for (const TutorialCase& c : cases()) {
        SCOPED_TRACE(c.name);
        c.init();
        ek::Settings::getInstance().setBoolForKey(ek::formatString("Phase%dConfig_HintShow_1", c.number),
                                                  false);
        PlayArea* area = c.open();
        ASSERT_NE(area, nullptr);
        advance(3.5f);
        ASSERT_FALSE(area->isTutorialActive());
        dispatcher->setEnabled(false);
        ASSERT_TRUE(runUntil([&] { return area->isTutorialActive(); }, 1));
        EXPECT_TRUE(dispatcher->isEnabled());
        EXPECT_TRUE(playTutorial(area, c, 240));
        dispatcher->setEnabled(true);
    }
}

// The dispatcher left off by the screen before (the level grid switches it off and on): areas 2 to 5
// switch it on as their scene's listener is registered, the hospital's HUD does, and a tap reaches the
// scene.
TEST_F(TutorialEarlyTapsTest, EachPlaySceneOpensWithTheDispatcherOn) {
    ek::EventDispatcher* dispatcher = ek::Director::getInstance()->getEventDispatcher();
    for (const TutorialCase& c : cases()) {
        SCOPED_TRACE(c.name);
        c.init();
        ek::Settings::getInstance().setBoolForKey(ek::formatString("Phase%dConfig_HintShow_1", c.number),
                                                  false);
        dispatcher->setEnabled(false);
        PlayArea* area = c.open();
        ASSERT_NE(area, nullptr);
        EXPECT_TRUE(dispatcher->isEnabled());
        ASSERT_TRUE(runUntil([&] { return area->isTutorialActive(); }, 8));
        EXPECT_TRUE(playTutorial(area, c, 240));
    }
}

// Without early taps each tutorial plays through: the taps of the table are the right ones.
TEST_F(TutorialEarlyTapsTest, EachTutorialPlaysThroughWithoutEarlyTaps) {
    for (const TutorialCase& c : cases()) {
        SCOPED_TRACE(c.name);
        c.init();
        ek::Settings::getInstance().setBoolForKey(ek::formatString("Phase%dConfig_HintShow_1", c.number),
                                                  false);
        PlayArea* area = c.open();
        ASSERT_NE(area, nullptr);
        ASSERT_TRUE(runUntil([&] { return area->isTutorialActive(); }, 8));
        ASSERT_TRUE(playTutorial(area, c, 240));
        EXPECT_TRUE(area->getTopPanel()->isClockRunning());
        EXPECT_TRUE(runUntil([&] { return area->getCustomersEntered() >= 2; }, 20));
    }
}

}  // namespace

class TutorialPromptTapsTest : public TutorialEarlyTapsTest {
protected:
    // Plays the tutorial tapping each step's point `after` seconds after the step shows, and a second
    // time `again` seconds later when `again` is positive; a step that stays up is tapped again once
    // its spot is armed. Gives the step numbers (from 1) whose first tap the overlay swallowed.
    std::vector<int> playPrompt(PlayArea* area, const TutorialCase& c, float after, float again, float limit) {
        std::vector<int> swallowed;
        const double end = now() + limit;
        bool wasShown = false;
        std::size_t lastLeft = 0;
        double shownAt = 0;
        bool tapped = false;
        while (area->isTutorialActive() && now() < end) {
            if (popupOf(area)) {
                if (auto* iceCream = dynamic_cast<IcreamMaking*>(popupOf(area))) {
                    advance(0.6f);
                    tapNode(iceCream->getSwitch());
                    runUntil([&] { return popupOf(area) == nullptr; }, 25);
                }
                tick();
                continue;
            }
            AreaHint* hint = hintOf(area);
            if (!hint || !hint->isVisible()) {
                wasShown = false;
                tick();
                continue;
            }
            if (!wasShown || hint->stepsLeft() != lastLeft) {
                wasShown = true;
                lastLeft = hint->stepsLeft();
                shownAt = now();
                tapped = false;
            }
            const std::size_t index = c.stepTaps.size() - hint->stepsLeft() - 1;
            if (index >= c.stepTaps.size()) return {-1};
            if (!tapped && now() - shownAt >= after - 0.001) {
                tapped = true;
                const ek::Vec2 unseen(-1, -1);
                area->touchLocation = unseen;
                const bool armed = hint->tapArmed;
                tapAt(c.stepTaps[index]);
                // With the scene's own touches off for a moment, the overlay's gate tells.
                const bool passed = area->touchLocation != unseen ||
                                    (!area->isTouchEnabled() && armed && hintOf(area) && !hint->tapArmed);
                if (!passed) swallowed.push_back(static_cast<int>(index) + 1);
                if (again > 0) {
                    advance(again);
                    tapAt(c.stepTaps[index]);
                }
            } else if (tapped && hint->tapArmed && now() - shownAt > after + 1.6) {
                tapAt(c.stepTaps[index]);
                shownAt = now();
            }
            tick();
        }
        if (area->isTutorialActive()) swallowed.push_back(0);
        return swallowed;
    }

    PlayArea* openTutorial(const TutorialCase& c) {
        c.init();
        ek::Settings::getInstance().setBoolForKey(ek::formatString("Phase%dConfig_HintShow_1", c.number), false);
        PlayArea* area = c.open();
        if (!area || !runUntil([&] { return area->isTutorialActive(); }, 8)) return nullptr;
        return area;
    }
};

// A step often shows before the last step's tap guard runs out (the ward's steps 0.2 s after its
// cue, or sooner when an earlier cue is pending; the park's at once): a tap on the spot 0.3 s after
// the step shows passes in every step of every area's tutorial.
TEST_F(TutorialPromptTapsTest, ATapOnEachStepSoonAfterItShowsPasses) {
    for (const TutorialCase& c : cases()) {
        SCOPED_TRACE(c.name);
        PlayArea* area = openTutorial(c);
        ASSERT_NE(area, nullptr);
        EXPECT_EQ(playPrompt(area, c, 0.3f, 0, 300), std::vector<int>{}) << "steps whose tap was swallowed";
        EXPECT_TRUE(area->getTopPanel()->isClockRunning());
    }
}

// Double taps 0.05 s apart on every step (the ward's 12 then 12, 19 then 19 and 23 then 23 among
// them): the second is swallowed or finds nothing to do, and the tutorial still ends.
TEST_F(TutorialPromptTapsTest, DoubleTapsOnEveryStepStillLetTheTutorialEnd) {
    for (const TutorialCase& c : cases()) {
        SCOPED_TRACE(c.name);
        PlayArea* area = openTutorial(c);
        ASSERT_NE(area, nullptr);
        EXPECT_EQ(playPrompt(area, c, 0.3f, 0.05f, 300), std::vector<int>{});
        EXPECT_TRUE(area->getTopPanel()->isClockRunning());
        EXPECT_TRUE(runUntil([&] { return area->getCustomersEntered() >= 2; }, 20));
    }
}

// Inside one step the guard stays: a second tap on a step still up is swallowed until 1.53 s (the
// park 1.5 s) after the first. A step shown inside that time takes its tap at once, and its own
// guard is not cut short by the earlier tap's.
TEST_F(TutorialPromptTapsTest, ASecondTapInsideOneStepIsSwallowedAndTheNextStepTakesItsTap) {
    const struct {
        const char* name;
        AreaHint* (*create)();
        int step;
        ek::Vec2 spot;
        float stepDelay;
        float rearm;
    } rows[] = {{"delivery", [] { return static_cast<AreaHint*>(Phase3Hint::create()); }, 12, {157, 572}, 0.2f,
                 1.53f},
                {"kidspark", [] { return static_cast<AreaHint*>(Phase5Hint::create()); }, 44, {56, 193}, 0.0f, 1.5f}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ek::Scene* scene = ek::Scene::create();
        runScene(scene);
        ek::Node* below = ek::Node::create();
        scene->addChild(below);
        auto heard = std::make_shared<int>(0);
        auto* listener = ek::EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [heard](ek::Touch*, ek::Event*) {
            ++*heard;
            return false;
        };
        ek::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, below);
        AreaHint* hint = row.create();
        ASSERT_NE(hint, nullptr);
        scene->addChild(hint, 1000000);
        hint->setActivityList({row.step, row.step, row.step});
        hint->hideHint();
        const auto reaches = [&] {
            const int before = *heard;
            tapAt(hint->convertToWorldSpace(row.spot));
            return *heard != before;
        };
        const auto waitUntil = [&](double from, double at) {
            while (now() - from < at) tick();
        };
        hint->showHint();
        advance(row.stepDelay + 0.02f);
        ASSERT_TRUE(hint->isVisible());
        const double first = now();
        ASSERT_TRUE(reaches());
        waitUntil(first, 0.3);
        EXPECT_FALSE(reaches()) << "a second tap inside the step";
        waitUntil(first, row.rearm - 0.03);
        EXPECT_FALSE(reaches());
        waitUntil(first, row.rearm + 0.03);
        EXPECT_TRUE(reaches()) << "the guard runs out";

        // The next step comes 0.4 s after a tap: its tap passes, and the guard of the earlier tap
        // does not open it again before its own time.
        const double second = now();
        hint->hideHint();
        waitUntil(second, 0.4 - row.stepDelay);
        hint->showHint();
        waitUntil(second, 0.4 + 0.02);
        ASSERT_TRUE(hint->isVisible());
        const double third = now();
        EXPECT_TRUE(reaches()) << "the next step's tap";
        waitUntil(second, row.rearm + 0.03);
        EXPECT_FALSE(reaches()) << "re-armed by the earlier tap's guard";
        waitUntil(third, row.rearm + 0.03);
        EXPECT_TRUE(reaches());
    }
}
