// The kids park's ice-cream and cotton-candy popups, played with touches through the event
// dispatcher.
#include "ActivityTestKit.h"
#include "activities/CandyMaking.h"
#include "activities/IcreamMaking.h"
#include "scene/ParticleSystem.h"

namespace acttest {
namespace {

constexpr double kFrame = 1.0 / 60.0;

class ParkTest : public ActivityTest {
protected:
    void SetUp() override {
        ActivityTest::SetUp();
        useArea(5, 7);
    }
    // Takes an id rather than a popup, so a test can fetch the id early and still ask about the
    // sound after the popup has reported.
    static bool playing(unsigned id) { return ek::AudioEngine::getInstance()->isEffectActive(id); }
};

// --- ice cream ---

TEST_F(ParkTest, TheSwitchPoursTheConeIn2_5sAndTheReportFollows5sAfterTheTap) {
    auto popup = open<IcreamMaking>();
    EXPECT_EQ(popup->getHintHand()->getPosition(), ek::Vec2(555, 573));
    // 73 below the spot the hand points at, which misses the switch.
    tapAt(ek::Vec2(555, 500));
    EXPECT_FALSE(popup->isSwitchedOn());
    EXPECT_EQ(popup->getHintHand()->getOpacity(), 255);

    advance(1.0f);
    tapAt(ek::Vec2(555, 573));
    const double tapped = now();
    ASSERT_TRUE(popup->isSwitchedOn());
    EXPECT_TRUE(showsPicture(popup->getSwitch(), "IcreamPopup_SwitchOn.png"));
    EXPECT_EQ(popup->getHintHand()->getPosition(), ek::Vec2(100000, 100000));
    EXPECT_TRUE(popup->getPour()->isActive());
    const unsigned pour = popup->getPourSound();
    EXPECT_TRUE(playing(pour));
    // A second tap on a switch that is already on must change nothing: both sounds below stay at
    // one play.
    tapAt(ek::Vec2(555, 573));
    EXPECT_EQ(soundsPlayed("ice cream machine on off.mp3"), 1u);
    EXPECT_EQ(soundsPlayed("ice cream pour.mp3"), 1u);

    // 2.4 s lies just short of the 2.5 s pour, and the 0.2 s added below goes just past it.
    advance(2.4f);
    EXPECT_LT(popup->getIceCream()->getPercentage(), 100.0f);
    EXPECT_TRUE(playing(pour));
    advance(0.2f);
    EXPECT_FLOAT_EQ(popup->getIceCream()->getPercentage(), 100.0f);
    EXPECT_FALSE(playing(pour));
    EXPECT_FALSE(popup->getPour()->isActive());
    EXPECT_TRUE(dispatcher()->isEnabled());

    ASSERT_GE(runUntilReport(), 0);
    // Counted from the tap, so the full cone stays for about 2.5 s before the report.
    EXPECT_NEAR(area->reports[0].time - tapped, 5.0, 2 * kFrame);
    EXPECT_EQ(area->reports[0].customer, customer);
    EXPECT_EQ(area->reports[0].value, -1);
}

TEST_F(ParkTest, ASwitchTapLateInTheCountdownEndsWithTheTimeOutAndItsSound) {
    auto popup = open<IcreamMaking>();
    // From 18.5 s the pour would end at 21.0 s and the report would follow at 23.5 s. The
    // countdown ends at 20.0 s, in the middle of the pour.
    advance(18.5f);
    tapAt(ek::Vec2(555, 573));
    const unsigned pour = popup->getPourSound();
    ASSERT_GE(runUntilReport(), 0);
    EXPECT_NEAR(sinceOpened(), 20.0, kFrame);
    EXPECT_FALSE(playing(pour));
    // Runs to 26 s, past the 23.5 s at which the tap's own ending would have made a second report.
    advance(6.0f);
    EXPECT_EQ(area->reports.size(), 1u);
}

// --- cotton candy ---

class CandyTest : public ParkTest {
protected:
    // A point on the stick but not its position, which is (972, 633) at rest.
    const ek::Vec2 kStick{930, 600};
    const ek::Vec2 kInBowl{600, 400};

    // Moves in the bowl every frame for `seconds`.
    void stir(float seconds) {
        // The end is fixed on the test clock, which tick() moves on. The loop would not finish
        // without that call.
        const double end = now() + seconds;
        bool flip = false;
        while (now() < end) {
            // x alternates between 600 and 601, so the touch really moves on each frame and yet
            // stays in the bowl.
            touchMove(kInBowl + ek::Vec2(flip ? 1.0f : 0.0f, 0));
            flip = !flip;
            tick();
        }
    }
};

TEST_F(CandyTest, SixGrowthStepsAtMostOneASecondMakeTheCandy) {
    auto popup = open<CandyMaking>();
    // -1 stands for no growth yet; the six steps are 0 to 5.
    EXPECT_EQ(popup->getGrowthStep(), -1);
    EXPECT_EQ(popup->getHintHand()->getPosition(), ek::Vec2(859, 590));
    // The candy has no width until the first step sets its scale to 1.
    EXPECT_EQ(popup->getCandy()->getScaleX(), 0.0f);

    touchBegin(kStick);
    ASSERT_TRUE(popup->isDragging());
    EXPECT_EQ(popup->getHintHand()->getPosition(), ek::Vec2(579, 313));
    const unsigned machine = popup->getMachineSound();
    EXPECT_TRUE(playing(machine));
    // Outside the bowl nothing grows.
    touchMove(ek::Vec2(600, 700));
    EXPECT_EQ(popup->getGrowthStep(), -1);
    // The first step comes with the first move in the bowl, without a second of stirring before
    // it.
    touchMove(kInBowl);
    EXPECT_EQ(popup->getGrowthStep(), 0);
    EXPECT_EQ(popup->getCandy()->getScaleX(), 1.0f);
    EXPECT_TRUE(showsPicture(popup->getCandy(), "Ph5_CandyMaking_Candy1_0.png"));
    // At most one step a second: 2.5 s of stirring takes step 0 to 2, not yet to 3.
    stir(2.5f);
    EXPECT_EQ(popup->getGrowthStep(), 2);
    EXPECT_TRUE(showsPicture(popup->getMachineCandy(), "Ph4_CandyMaking_MachineCandyAnim1_2.png"));
    EXPECT_TRUE(showsPicture(popup->getCandy(), "Ph5_CandyMaking_Candy1_2.png"));

    // Let go and taken again: growth goes on where it stopped.
    touchEnd(kInBowl);
    EXPECT_FALSE(playing(machine));
    advance(0.8f);
    EXPECT_EQ(popup->getStick()->getPosition(), ek::Vec2(972, 633));
    EXPECT_EQ(popup->getHintHand()->getPosition(), ek::Vec2(859, 590));
    touchBegin(kStick);
    stir(0.5f);
    // Had growth begun afresh, half a second of stirring would have given step 0 instead of 3.
    EXPECT_EQ(popup->getGrowthStep(), 3);
    stir(1.0f);
    EXPECT_EQ(popup->getGrowthStep(), 4);
    EXPECT_TRUE(showsPicture(popup->getCandy(), "Ph5_CandyMaking_Candy1_3.png"));
    EXPECT_TRUE(popup->isTouchEnabled());
    // Taking the stick again starts a new sound, so its id is fetched anew; the first one has
    // stopped.
    const unsigned second = popup->getMachineSound();
    bool flip = false;
    // The bound of 19 s ends the loop before the countdown does at 20 s, so stalled growth fails
    // at the assert below.
    while (popup->getGrowthStep() < 5 && sinceOpened() < 19) {
        // Ticks before the move, unlike stir(), so that no frame passes between the last step and
        // the reading of `done`.
        tick();
        touchMove(kInBowl + ek::Vec2(flip ? 1.0f : 0.0f, 0));
        flip = !flip;
    }
    ASSERT_EQ(popup->getGrowthStep(), 5);
    const double done = now();
    EXPECT_FALSE(popup->isTouchEnabled());
    EXPECT_FALSE(playing(second));
    EXPECT_TRUE(dispatcher()->isEnabled());
    dispatcher()->setEnabled(false);  // taken away meanwhile: the popup switches it on to report
    ASSERT_GE(runUntilReport(), 0);
    EXPECT_TRUE(area->reports[0].inputOn);
    EXPECT_NEAR(area->reports[0].time - done, 3.0, 3 * kFrame);
    EXPECT_EQ(area->reports[0].customer, customer);
    EXPECT_EQ(area->reports[0].value, -1);
}

TEST_F(CandyTest, AfterTheCandyIsDoneThePopupSwallowsEveryTouchUntilItLeaves) {
    auto popup = open<CandyMaking>();
    const std::shared_ptr<int> below = countTouchesBelow();
    touchBegin(kStick);
    while (popup->getGrowthStep() < 5 && sinceOpened() < 19) stir(0.1f);
    ASSERT_EQ(popup->getGrowthStep(), 5);
    touchEnd(kInBowl);
    advance(1.0f);
    // The stick is back at rest: taking it starts no drag and no sound, and the park hears nothing.
    touchBegin(ek::Vec2(972, 633));
    touchMove(kInBowl);
    EXPECT_FALSE(popup->isDragging());
    touchEnd(kInBowl);
    tapAt(ek::Vec2(150, 150));
    // The one play belongs to the first drag.
    EXPECT_EQ(soundsPlayed("cotton candy machine sound.mp3"), 1u);
    EXPECT_EQ(*below, 0);
    ASSERT_GE(runUntilReport(), 0);
    tapAt(ek::Vec2(150, 150));
    // A single tap adds two to the count, so the 0 above means that not even part of a touch got
    // through.
    EXPECT_EQ(*below, 2);
}

TEST_F(CandyTest, ATouchOffTheStickStartsNothingAndATimeOutStopsTheMachine) {
    auto popup = open<CandyMaking>();
    touchBegin(ek::Vec2(600, 400));
    touchMove(ek::Vec2(601, 400));
    touchEnd(ek::Vec2(601, 400));
    EXPECT_EQ(soundsPlayed("cotton candy machine sound.mp3"), 0u);
    EXPECT_EQ(popup->getGrowthStep(), -1);

    touchBegin(kStick);
    const unsigned machine = popup->getMachineSound();
    // The stick is still held here, with no touchEnd, so it must be the time-out that silences the
    // machine and not a release.
    ASSERT_GE(runUntilReport(), 0);
    EXPECT_NEAR(sinceOpened(), 20.0, kFrame);
    EXPECT_FALSE(playing(machine));
}

}  // namespace
}  // namespace acttest
