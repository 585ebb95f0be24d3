// The activity popup frame: the heart timer, the single report, the checked customer, the parent
// check, input and looping sounds on every way out, touch capture and the back key.
#include <functional>
#include <string>
#include <vector>

#include "ActivityTestKit.h"
#include "actions/Actions.h"
#include "activities/BPCheckUp.h"
#include "activities/DiabetesCheckup.h"
#include "activities/HeartbeatCheckup.h"
#include "activities/PreganancyCheckUp.h"
#include "activities/Sonography.h"
#include "activities/StretchCreamPopup.h"
#include "jni/JavaBridge.h"
#include "scene/Create.h"

namespace acttest {
namespace {

// A bare activity: the timer panel and hooks the tests drive.
class TestActivity : public ActivityPopup {
public:
    static TestActivity* create() { return ek::createWithInit<TestActivity>(); }
    // Area 1, the one the fixture opens its popups in.
    TestActivity() : ActivityPopup(1) {}

    using ActivityPopup::playLoop;
    using ActivityPopup::playRubSound;
    using ActivityPopup::reportAction;
    using ActivityPopup::switchInputOff;

    // Counts the touches that reach the popup's own hook, to tell them from touches that pass
    // through to the area.
    int touchesBegan = 0;

protected:
    // Builds just the timer panel, so what a test sees comes from the frame and not from a game's
    // own steps.
    bool buildActivity() override {
        createTimerPanel();
        return true;
    }
    void touchBegan() override { ++touchesBegan; }
};

class FrameTest : public ActivityTest {
protected:
    struct Kind {
        const char* name;
        // Returns a plain pointer while the area holds the popup; tests that outlast its removal
        // take a reference of their own.
        std::function<ActivityPopup*()> open;
    };

    // The six popups that share the area of the fixture, for the checks that have to hold for each
    // of them. The functions capture the fixture.
    std::vector<Kind> hospitalPopups() {
        return {
            {"BPCheckUp", [this] { return open<BPCheckUp>(); }},
            {"DiabetesCheckup", [this] { return open<DiabetesCheckup>(); }},
            {"HeartbeatCheckup", [this] { return open<HeartbeatCheckup>(); }},
            {"PreganancyCheckUp", [this] { return open<PreganancyCheckUp>(); }},
            {"Sonography", [this] { return open<Sonography>(); }},
            {"StretchCreamPopup", [this] { return open<StretchCreamPopup>(); }},
        };
    }
};

constexpr double kFrame = 1.0 / 60.0;

TEST_F(FrameTest, UntouchedPopupsLoseHeartsAt5_6_8_6_12_6AndReportAt20) {
    for (const Kind& kind : hospitalPopups()) {
        SCOPED_TRACE(kind.name);
        // The area is the same for all six, so old reports would end the loop at once.
        area->reports.clear();
        ek::AudioEngine::getInstance()->clearCalls();
        ActivityPopup* popup = kind.open();
        ek::RefPtr<ActivityPopup> keep(popup);
        std::vector<double> heartTimes;
        std::vector<float> barAtLoss;
        std::size_t lost = 0;
        // The bound of 25 s ends the loop if a popup fails to report, and the checks below then
        // fail.
        while (area->reports.empty() && sinceOpened() < 25) {
            tick();
            const std::size_t sounds = soundsPlayed("heart go from progress bar.mp3");
            // A higher sound count marks a lost heart. Looking after each tick catches its time to
            // within one frame.
            if (sounds > lost) {
                lost = sounds;
                heartTimes.push_back(sinceOpened());
                barAtLoss.push_back(popup->getTimerBar()->getPercentage());
                EXPECT_TRUE(
                    showsPicture(popup->getHeart(static_cast<int>(lost)), "BPCheckUp_HeartEmpty.png"));
                // Hearts go in order, so the next one must still be full; after the third there is
                // none to look at.
                if (lost < 3) {
                    EXPECT_TRUE(
                        showsPicture(popup->getHeart(static_cast<int>(lost) + 1), "BPCheckUp_Heart.png"));
                }
            }
        }
        ASSERT_EQ(heartTimes.size(), 3u);
        EXPECT_NEAR(heartTimes[0], 5.6, kFrame);
        EXPECT_NEAR(heartTimes[1], 8.6, kFrame);
        EXPECT_NEAR(heartTimes[2], 12.6, kFrame);
        // The bar loses 5 per second over 20 s: 100 - 5.6 * 5 = 72, and likewise 57 at 8.6 s and
        // 37 at 12.6 s.
        EXPECT_FLOAT_EQ(barAtLoss[0], 72.0f);
        EXPECT_FLOAT_EQ(barAtLoss[1], 57.0f);
        EXPECT_FLOAT_EQ(barAtLoss[2], 37.0f);

        ASSERT_EQ(area->reports.size(), 1u);
        EXPECT_NEAR(sinceOpened(), 20.0, kFrame);
        EXPECT_EQ(area->reports[0].customer, customer);
        EXPECT_FALSE(inScene(popup));
        EXPECT_TRUE(logged("Time Over"));
        // Gives a late second report time to show up.
        advance(2.0f);
        EXPECT_EQ(area->reports.size(), 1u);
    }
}

TEST_F(FrameTest, ASuccessReportInTheTimeOutFrameMakesOneReport) {
    // The report step ends on the very tick of the time-out, from a node drawn before the timer
    // bar and from one drawn after it.
    for (bool onBackground : {true, false}) {
        SCOPED_TRACE(onBackground ? "on the dim background" : "on a heart");
        area->reports.clear();
        auto popup = open<TestActivity>();
        ek::RefPtr<TestActivity> keep(popup);
        // The two nodes put the report step on either side of the timer in the order of the tick,
        // so whichever comes first, the other must find the report already made.
        ek::Node* runner = onBackground ? popup->getDimBackground() : popup->getHeart(3);
        runner->runAction(ek::Sequence::create(ek::DelayTime::create(20.0f), popup->reportAction(true)));
        advance(21.0f);
        ASSERT_EQ(area->reports.size(), 1u);
        EXPECT_NEAR(area->reports[0].time - opened, 20.0, kFrame);
        EXPECT_FALSE(inScene(popup));
    }
}

TEST_F(FrameTest, ATaskFinishedInTheLastSecondsReportsOnce) {
    // The device tap at 18 s: its burst (the countdown's halt) would come at 20 s, with the time-out.
    auto popup = open<PreganancyCheckUp>();
    advance(0.5f);
    tapAt(ek::Vec2(490, 525));
    // Brings the clock to 18 s, with 2 s left for the device's countdown.
    advance(17.5f);
    ASSERT_FALSE(popup->getDropper()->getOpacity() == 255);
    tapNode(popup->getDeviceScreen());
    EXPECT_TRUE(popup->getResultPicture()->isVisible());
    // Runs to 26 s, past both the time-out and anything the finished task could still have under
    // way.
    advance(8.0f);
    ASSERT_EQ(area->reports.size(), 1u);
    EXPECT_EQ(area->reports[0].customer, customer);
}

TEST_F(FrameTest, TheReportCarriesNullOnceTheAreaNoLongerHoldsTheCustomer) {
    struct Case {
        const char* name;
        std::function<void(Character*)> leave;
    };
    // Holds the second case's customer alive after removal, so that a check for a living object
    // alone would still find her.
    std::vector<ek::RefPtr<Character>> keptElsewhere;
    const Case cases[] = {
        {"removed and gone", [](Character* c) { c->removeFromParent(); }},
        {"removed, still held elsewhere",
         [&keptElsewhere](Character* c) {
             keptElsewhere.emplace_back(c);
             c->removeFromParent();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        area->reports.clear();
        // The previous round took the customer away, so each round starts with a new one under the
        // same tag.
        area->removeChildByTag(1001);
        customer = addCustomer(1001, 1);
        auto popup = open<HeartbeatCheckup>();
        EXPECT_EQ(popup->getCustomerTag(), 1001);
        advance(3.0f);
        c.leave(customer);
        // 3 s and 18 s together pass the time-out at 20 s.
        advance(18.0f);
        ASSERT_EQ(area->reports.size(), 1u);
        EXPECT_EQ(area->reports[0].customer, nullptr);
    }
}

// A report needs both the right area as parent and that area in play. The third case has the right
// parent but the wrong CurrentPhase, and is turned away like the others.
TEST_F(FrameTest, WithoutTheExpectedAreaAsParentThePopupLeavesWithoutAReport) {
    TestArea* otherArea = TestArea::create(2);
    scene()->addChild(otherArea);
    ek::Layer* layer = ek::Layer::create();
    scene()->addChild(layer);
    struct Case {
        const char* name;
        ek::Node* parent;
        int currentPhase;
    };
    const Case cases[] = {
        {"a plain layer", layer, 1},
        {"another area", otherArea, 2},
        {"its own area while another area plays", area, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CurrentPhase = c.currentPhase;
        auto popup = open<TestActivity>(c.parent);
        ek::RefPtr<TestActivity> keep(popup);
        advance(1.0f);
        // With input off when the time runs out, the way out without a report must switch it on as
        // well.
        popup->switchInputOff();
        advance(19.5f);
        EXPECT_TRUE(area->reports.empty());
        EXPECT_TRUE(otherArea->reports.empty());
        EXPECT_FALSE(inScene(popup));
        EXPECT_TRUE(dispatcher()->isEnabled());
        EXPECT_TRUE(logged("left without a report"));
    }
}

TEST_F(FrameTest, LeavingSwitchesInputBackOnOnlyWhenThePopupSwitchedItOff) {
    // Removed by the area while its success has input off.
    auto popup = open<TestActivity>();
    popup->switchInputOff();
    area->removeChild(popup);
    // Leaving the scene is enough to give input back; no report has been made here.
    EXPECT_TRUE(dispatcher()->isEnabled());

    // The area switched input on in its report: it stays on.
    area->switchInputOnAtReport = true;
    popup = open<TestActivity>();
    popup->switchInputOff();
    // The report goes out with input off, and the area switches it on inside its handler. The
    // popup leaving afterwards must not undo that.
    popup->runAction(ek::Sequence::create(ek::DelayTime::create(1.0f), popup->reportAction(false)));
    advance(1.5f);
    ASSERT_EQ(area->reports.size(), 1u);
    EXPECT_FALSE(area->reports[0].inputOn);
    EXPECT_TRUE(dispatcher()->isEnabled());

    // Someone else switched input off: the popup leaving leaves it off.
    popup = open<TestActivity>();
    dispatcher()->setEnabled(false);
    // The popup gives back only what it took itself, and it never called switchInputOff here.
    area->removeChild(popup);
    EXPECT_FALSE(dispatcher()->isEnabled());
}

TEST_F(FrameTest, LoopingEffectsStopOnEveryWayOut) {
    struct Case {
        const char* name;
        std::function<void(TestActivity*)> leave;
    };
    // The scene goes last: the area goes with it.
    const Case cases[] = {
        {"report", [](TestActivity* p) { p->runAction(p->reportAction(false)); }},
        {"time-out", [](TestActivity*) {}},
        {"removed by the area", [this](TestActivity* p) { area->removeChild(p); }},
        {"the scene replaced", [this](TestActivity*) { runScene(ek::Scene::create()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto popup = open<TestActivity>();
        ek::RefPtr<TestActivity> keep(popup);
        // Two loops at once show that the popup keeps track of each one and not just of the last.
        const unsigned first = popup->playLoop("sonography machine.mp3");
        const unsigned second = popup->playLoop("blood check machine countdown.mp3");
        ek::AudioEngine* audio = ek::AudioEngine::getInstance();
        ASSERT_TRUE(audio->isEffectActive(first));
        advance(1.0f);
        c.leave(popup);
        advance(20.0f);
        EXPECT_FALSE(audio->isEffectActive(first));
        EXPECT_FALSE(audio->isEffectActive(second));
        EXPECT_FALSE(inScene(popup));
    }
}

// The result tells whether the sound was started. Calls within its 1 s are refused and not queued,
// so the tries at 0 s and 0.9 s add nothing and just two sounds are counted.
TEST_F(FrameTest, ARubSoundWaitsOutItsLengthOnTheDimBackground) {
    ek::JavaBridge::setFloatAnswer("org/stagekit/cpp/MediaManager", "getTotalDuration", 1.0f);
    auto popup = open<TestActivity>();
    EXPECT_TRUE(popup->playRubSound("hand rub.mp3"));
    EXPECT_FALSE(popup->playRubSound("hand rub.mp3"));
    advance(0.9f);
    EXPECT_FALSE(popup->playRubSound("hand rub.mp3"));
    advance(0.2f);
    EXPECT_TRUE(popup->playRubSound("hand rub.mp3"));
    EXPECT_EQ(soundsPlayed("hand rub.mp3"), 2u);
}

TEST_F(FrameTest, ThePopupTakesEveryTouchAndTheBackKeyDoesNothing) {
    int areaTouches = 0;
    auto* below = ek::EventListenerTouchOneByOne::create();
    below->onTouchBegan = [&areaTouches](ek::Touch*, ek::Event*) {
        ++areaTouches;
        // Claims the touch, so the listener would have taken it had the popup let it through.
        return true;
    };
    dispatcher()->addEventListenerWithSceneGraphPriority(below, area);

    auto popup = open<TestActivity>();
    tapAt(ek::Vec2(10, 10));
    tapAt(ek::Vec2(512, 384));
    EXPECT_EQ(popup->touchesBegan, 2);
    EXPECT_EQ(areaTouches, 0);
    EXPECT_EQ(popup->getLastTouch(), ek::Vec2(512, 384));

    // The back key is off at first and comes on about 1 s after opening. One press falls before
    // that and one after, and neither closes the popup or makes a report.
    EXPECT_FALSE(popup->isKeyBackEnabled());
    pressBack();
    advance(0.9f);
    EXPECT_FALSE(popup->isKeyBackEnabled());
    advance(0.2f);
    EXPECT_TRUE(popup->isKeyBackEnabled());
    pressBack();
    advance(0.5f);
    EXPECT_TRUE(inScene(popup));
    EXPECT_TRUE(area->reports.empty());
}

TEST_F(FrameTest, TouchesReachTheArtUnderAHorizontallyScaledArea) {
    // The play scenes are scaled 0.8 horizontally; art positions stay in the popup's own space.
    area->setScaleX(0.8f);
    auto heartbeat = open<HeartbeatCheckup>();
    advance(0.5f);
    // Converting from the area's space gives the place on the screen where the scaled art is
    // drawn; with the area at the origin x is 578 * 0.8 = 462.4. The popup has to turn that back
    // into 578 to hit its marker.
    tapAt(area->convertToWorldSpace(ek::Vec2(578, 441)));
    EXPECT_EQ(heartbeat->getMarker()->getTag(), 1);
    EXPECT_NEAR(heartbeat->getLastTouch().x, 578, 0.01);
    EXPECT_NEAR(heartbeat->getLastTouch().y, 441, 0.01);
    area->removeChild(heartbeat);

    auto diabetes = open<DiabetesCheckup>();
    advance(0.5f);
    // Ends 45 and 50 from the drop spot in the popup's own space, which is close enough to drop
    // the meter.
    drag({area->convertToWorldSpace(ek::Vec2(483, 369)), area->convertToWorldSpace(ek::Vec2(390, 470))});
    EXPECT_FALSE(dispatcher()->isEnabled());
    EXPECT_FALSE(diabetes->isDragging());
}

TEST_F(FrameTest, TheMotherArtFollowsTheCustomersKind) {
    struct Row {
        const char* popup;
        // Opens a new popup with the customer's present kind and returns the sprite to compare, so
        // the kind has to be set before the call.
        std::function<ek::Sprite*()> open;
        const char* pictures[3];  // kinds 1, 2 and 4
    };
    const Row rows[] = {
        {"BPCheckUp",
         [this] { return open<BPCheckUp>()->getHand(); },
         {"CharacterHand_1.png", "CharacterHand_2.png", "CharacterHand_3.png"}},
        {"DiabetesCheckup",
         [this] { return open<DiabetesCheckup>()->getFinger(); },
         {"BloodCheckUp_Fingure_1.png", "BloodCheckUp_Fingure_2.png", "BloodCheckUp_Fingure_3.png"}},
        {"HeartbeatCheckup",
         [this] { return open<HeartbeatCheckup>()->getMother(); },
         {"StethoScope_Character_1.png", "StethoScope_Character_2.png", "StethoScope_Character_3.png"}},
        {"Sonography",
         [this] { return open<Sonography>()->getMother(); },
         {"Sonography_Character_1.png", "Sonography_Character_2.png", "Sonography_Character_3.png"}},
        {"StretchCreamPopup",
         [this] { return open<StretchCreamPopup>()->getMother(); },
         {"StretchCream_CHaracter_1.png", "StretchCream_CHaracter_2.png", "StretchCream_CHaracter_3.png"}},
    };
    const int kinds[] = {1, 2, 4};
    for (const Row& row : rows) {
        for (int k = 0; k < 3; ++k) {
            SCOPED_TRACE(std::string(row.popup) + " kind " + std::to_string(kinds[k]));
            customer->kind = kinds[k];
            EXPECT_TRUE(showsPicture(row.open(), row.pictures[k]));
        }
        SCOPED_TRACE(std::string(row.popup) + " kind 3");
        // Kind 3 has no picture of its own and shows that of kind 1.
        customer->kind = 3;
        EXPECT_TRUE(showsPicture(row.open(), row.pictures[0]));
    }
}

TEST_F(FrameTest, TheTimerPanelStandsAtTheLeftWithAFullBarFillingFromTheBottom) {
    // From top to bottom, the order in which they are lost.
    const ek::Vec2 hearts[3] = {ek::Vec2(115, 575), ek::Vec2(115, 495), ek::Vec2(115, 388)};
    for (const Kind& kind : hospitalPopups()) {
        SCOPED_TRACE(kind.name);
        ActivityPopup* popup = kind.open();
        ek::RefPtr<ActivityPopup> keep(popup);
        ek::ProgressTimer* bar = popup->getTimerBar();
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->getType(), ek::ProgressTimer::Type::BAR);
        // The midpoint at the bottom edge and a change rate in y alone make the bar shrink
        // downwards at full width.
        EXPECT_EQ(bar->getMidpoint(), ek::Vec2(0.5f, 0));
        EXPECT_EQ(bar->getBarChangeRate(), ek::Vec2(0, 1));
        EXPECT_FLOAT_EQ(bar->getPercentage(), 100.0f);
        ek::Node* back = bar->getParent();
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->getParent(), popup);
        EXPECT_EQ(back->getPosition(), ek::Vec2(147, 463));
        // Half the size of its back, because the position is measured from the corner of the
        // parent: the bar sits in the middle.
        EXPECT_EQ(bar->getPosition(),
                  ek::Vec2(back->getContentSize().width / 2, back->getContentSize().height / 2));
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(popup->getHeart(i + 1)->getPosition(), hearts[i]) << "heart " << i + 1;
            EXPECT_TRUE(showsPicture(popup->getHeart(i + 1), "BPCheckUp_Heart.png"));
        }
        // Clears the panel away before the next popup opens; the reference above keeps this one
        // valid until the round ends.
        popup->removeFromParent();
    }
}

}  // namespace
}  // namespace acttest
