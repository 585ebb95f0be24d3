// The blood-pressure and blood-sugar checks, played with touches through the event dispatcher.
#include <string>

#include "ActivityTestKit.h"
#include "activities/BPCheckUp.h"
#include "activities/DiabetesCheckup.h"
#include "scene/Label.h"

namespace acttest {
namespace {

// Opens each popup with a scripted or free random value, touches the art at fixed points and steps
// time with advance and runUntil, then compares the popup's state and the area's report with exact
// times. The blood-pressure tests count spaced pumps, and the sugar tests drag the meter to the
// finger or let it go early. Random values have to be scripted before the popup opens, because its
// target comes from them. Time tolerances are multiples of kFrame, since a change can only be seen
// at the end of a tick.
constexpr double kFrame = 1.0 / 60.0;
const ek::Vec2 kPump(345, 318);

using BPCheckUpTest = ActivityTest;

TEST_F(BPCheckUpTest, TheSixthSpacedPumpEndsTheCheckAtTheDrawnPressure) {
    scriptRandom({5});  // 5 % 22 + 39: 44
    auto popup = open<BPCheckUp>();
    EXPECT_FLOAT_EQ(popup->getTargetPressure(), 44.0f);
    EXPECT_FLOAT_EQ(popup->getMeterBar()->getPercentage(), 0.0f);
    EXPECT_EQ(popup->getMeterBar()->getTag(), -1);

    advance(0.5f);
    // Indexed by the bar's tag, which holds the number of the last accepted pump counted from 0
    // and is -1 before the first.
    const float afterPump[] = {20, 40, 60, 80, 100};
    for (int pump = 0; pump < 5; ++pump) {
        tapAt(kPump);
        EXPECT_FALSE(popup->getHint()->isVisible());
        // A rise starts about 0.1 s after the tap and lasts 0.5 s, so 0.7 s lets it finish and the
        // bar can be compared exactly.
        advance(0.7f);
        EXPECT_EQ(popup->getMeterBar()->getTag(), pump);
        EXPECT_FLOAT_EQ(popup->getMeterBar()->getPercentage(), afterPump[pump]);
        EXPECT_TRUE(popup->getHint()->isVisible());
    }
    // Five pumps never end the check.
    advance(2.0f);
    EXPECT_TRUE(dispatcher()->isEnabled());
    EXPECT_TRUE(area->reports.empty());

    tapAt(kPump);
    const double sixth = now();
    EXPECT_EQ(soundsPlayed("blood pressure.mp3"), 6u);
    const double inputOff = runUntil([] { return !dispatcher()->isEnabled(); });
    EXPECT_NEAR(inputOff - sixth, 0.6, 2 * kFrame);
    // About 1.7 s after the sixth tap the bar has come down from 100 to the target, well before
    // the report at 3.6 s.
    advance(1.1f);
    EXPECT_FLOAT_EQ(popup->getMeterBar()->getPercentage(), 44.0f);

    ASSERT_GE(runUntilReport(), 0);
    EXPECT_NEAR(area->reports[0].time - sixth, 3.6, 2 * kFrame);
    EXPECT_EQ(area->reports[0].customer, customer);
    EXPECT_FALSE(area->reports[0].inputOn);
    EXPECT_EQ(soundsPlayed("popup activity complete particle.mp3"), 1u);
}

// The tap at 0.2 s is dropped and the one at 0.4 s counts, so the press animation ends somewhere
// between them. An ignored tap leaves both the sound count and the tag as they were.
TEST_F(BPCheckUpTest, APumpDuringThePressAnimationIsIgnored) {
    auto popup = open<BPCheckUp>();
    advance(0.5f);
    tapAt(kPump);
    advance(0.2f);
    tapAt(kPump);
    EXPECT_EQ(soundsPlayed("blood pressure.mp3"), 1u);
    EXPECT_EQ(popup->getMeterBar()->getTag(), 0);
    advance(0.2f);
    tapAt(kPump);
    EXPECT_EQ(soundsPlayed("blood pressure.mp3"), 2u);
    EXPECT_EQ(popup->getMeterBar()->getTag(), 1);
    // A tap beside the pump is no pump.
    advance(0.5f);
    tapAt(ek::Vec2(100, 100));
    EXPECT_EQ(popup->getMeterBar()->getTag(), 1);
}

TEST_F(BPCheckUpTest, AQuickPumpCutsThePreviousRise) {
    auto popup = open<BPCheckUp>();
    advance(0.5f);
    tapAt(kPump);
    advance(0.4f);  // the first rise is 0.3 s into its 0.5 s: at 12
    const float cutAt = popup->getMeterBar()->getPercentage();
    // 20 * 0.3 / 0.5 gives 12. One frame moves the bar by about 0.67, which the tolerance of 1
    // covers.
    EXPECT_NEAR(cutAt, 12.0f, 1.0f);
    tapAt(kPump);
    advance(1.0f);
    // The second pump adds 20 to the height where the first rise was cut, so the bar ends near 32
    // and not at 40.
    EXPECT_FLOAT_EQ(popup->getMeterBar()->getPercentage(), cutAt + 20);
}

using DiabetesCheckupTest = ActivityTest;

const ek::Vec2 kMeterHome(483, 369);

TEST_F(DiabetesCheckupTest, DroppedOnTheFingerTheMeterCountsToTheReadingThenReports) {
    scriptRandom({89});  // 89 % 190 + 11: 100
    auto popup = open<DiabetesCheckup>();
    advance(0.5f);
    touchBegin(kMeterHome);
    EXPECT_TRUE(popup->isDragging());
    EXPECT_EQ(popup->getMeter()->getLocalZOrder(), 100);
    // 75 and 80 away from the drop spot, so the meter is still held and input stays on.
    touchMove(ek::Vec2(420, 440));
    EXPECT_TRUE(dispatcher()->isEnabled());
    // Within 50 of (345, 520) on both axes.
    touchMove(ek::Vec2(394, 471));
    // The drop happens on the move itself, without lifting the finger; the 3.6 s to the report run
    // from here.
    const double dropped = now();
    EXPECT_FALSE(popup->isDragging());
    EXPECT_FALSE(dispatcher()->isEnabled());
    EXPECT_EQ(soundsPlayed("common put.mp3"), 1u);

    // Just past the 0.6 s that switch the meter on, so the count and its sound have only begun.
    advance(0.65f);
    EXPECT_EQ(popup->getMeter()->getPosition(), ek::Vec2(345, 520));
    EXPECT_FLOAT_EQ(popup->getBloodDrop()->getScale(), 1.0f);
    ASSERT_NE(popup->getCountdownSound(), 0u);
    const unsigned countdown = lastEffect("blood check machine countdown.mp3");
    EXPECT_TRUE(ek::AudioEngine::getInstance()->isEffectActive(countdown));

    ASSERT_GE(runUntil([popup] { return popup->getReadingLabel()->getString() == "100"; }), 0);
    // The label has to stay at the reading, and the sound has to end with the count.
    advance(0.1f);
    EXPECT_EQ(popup->getReadingLabel()->getString(), "100");
    EXPECT_FALSE(ek::AudioEngine::getInstance()->isEffectActive(countdown));

    ASSERT_GE(runUntilReport(), 0);
    // 0.6 s to switch the meter on, 100 numbers of 0.01 s, 2 s after the burst.
    EXPECT_NEAR(area->reports[0].time - dropped, 3.6, 3 * kFrame);
    EXPECT_EQ(area->reports[0].customer, customer);
    EXPECT_FALSE(area->reports[0].inputOn);
}

TEST_F(DiabetesCheckupTest, LiftedBeforeTheDropTheMeterGoesHome) {
    auto popup = open<DiabetesCheckup>();
    advance(0.5f);
    touchBegin(kMeterHome);
    // 55 from the drop spot on x: no drop.
    touchMove(ek::Vec2(400, 520));
    EXPECT_TRUE(popup->isDragging());
    touchEnd(ek::Vec2(400, 520));
    EXPECT_FALSE(popup->isDragging());
    advance(0.4f);
    EXPECT_EQ(popup->getMeter()->getPosition(), kMeterHome);
    EXPECT_EQ(soundsPlayed("object exit.mp3"), 1u);
    EXPECT_TRUE(dispatcher()->isEnabled());
    // A move without a hold does nothing.
    touchBegin(ek::Vec2(100, 100));
    // This goes straight to the drop spot, where a held meter would have dropped.
    touchMove(ek::Vec2(345, 520));
    EXPECT_EQ(popup->getMeter()->getPosition(), kMeterHome);
}

TEST_F(DiabetesCheckupTest, ATimeOutDuringTheCountStopsTheCountdownSound) {
    scriptRandom({189});  // 200 numbers: 2 s
    open<DiabetesCheckup>();
    advance(18.0f);
    // Dropped at about 18 s, the count starts near 18.6 s and would need until 20.6 s, so the 20 s
    // time-out cuts it.
    drag({kMeterHome, ek::Vec2(345, 520)});
    advance(1.0f);
    const unsigned countdown = lastEffect("blood check machine countdown.mp3");
    ASSERT_NE(countdown, 0u);
    EXPECT_TRUE(ek::AudioEngine::getInstance()->isEffectActive(countdown));
    ASSERT_GE(runUntilReport(), 0);
    EXPECT_NEAR(sinceOpened(), 20.0, kFrame);
    EXPECT_FALSE(ek::AudioEngine::getInstance()->isEffectActive(countdown));
    // The time-out ends the popup before the count: no burst.
    EXPECT_EQ(soundsPlayed("popup activity complete particle.mp3"), 0u);
    // The count's own report would have come near 22.6 s; waiting until 23 s shows that it was
    // cancelled. Input, switched off by the drop, is on again.
    advance(3.0f);
    EXPECT_EQ(area->reports.size(), 1u);
    EXPECT_TRUE(dispatcher()->isEnabled());
}

}  // namespace
}  // namespace acttest
