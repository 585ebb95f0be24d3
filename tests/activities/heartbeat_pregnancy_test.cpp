// The heartbeat check and the pregnancy test, played with touches through the event dispatcher.
#include <string>

#include "ActivityTestKit.h"
#include "activities/HeartbeatCheckup.h"
#include "activities/PreganancyCheckUp.h"
#include "scene/Label.h"

namespace acttest {
namespace {

// Tolerances are written as multiples of this frame length, so an event that lands a frame or so
// off the exact sum still passes.
constexpr double kFrame = 1.0 / 60.0;

using HeartbeatCheckupTest = ActivityTest;

// Every tap goes to the place where the marker has to stand by then, stepping down by 30 from y
// 441 to 351. The time of the fourth tap is the base for the later checks: 0.2 s to settle, 1.2 s
// to the report.
TEST_F(HeartbeatCheckupTest, FourSettledTapsDownTheChestEndTheCheck) {
    auto popup = open<HeartbeatCheckup>();
    advance(0.5f);
    const ek::Vec2 taps[] = {{578, 441}, {578, 411}, {578, 381}, {578, 351}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i + 1);
        // Checked before the tap, so from the second round on it also proves that the marker moved
        // down during the 0.3 s wait.
        EXPECT_EQ(popup->getMarker()->getPosition(), taps[i]);
        tapAt(taps[i]);
        EXPECT_EQ(popup->getMarker()->getTag(), i + 1);
        EXPECT_EQ(popup->getStethoscope()->getPosition(), taps[i]);
        EXPECT_GT(popup->getHeartDisplay()->getNumberOfRunningActions(), 0u);
        // There is no wait after the fourth tap, because `fourth` must hold the moment of that
        // tap. The other waits outlast the 0.2 s during which the marker takes no tap.
        if (i < 3) advance(0.3f);
    }
    const double fourth = now();
    // The heartbeat is started once for all four taps, while the tap sound is heard for each.
    EXPECT_EQ(soundsPlayed("heart beat.mp3"), 1u);
    EXPECT_EQ(soundsPlayed("stethoscop tap.mp3"), 4u);

    const double settled = runUntil([] { return !dispatcher()->isEnabled(); });
    EXPECT_NEAR(settled - fourth, 0.2, 2 * kFrame);
    // A position this far out puts the marker off the screen.
    EXPECT_EQ(popup->getMarker()->getPosition(), ek::Vec2(100000, 100000));
    EXPECT_EQ(popup->getHeartDisplay()->getNumberOfRunningActions(), 0u);
    EXPECT_TRUE(showsPicture(popup->getHeartDisplay(), "StethoScope_Heart_1.png"));
    EXPECT_FALSE(ek::AudioEngine::getInstance()->isEffectActive(lastEffect("heart beat.mp3")));
    // The stethoscope goes home in 0.3 s, heard leaving.
    advance(0.35f);
    EXPECT_EQ(popup->getStethoscope()->getPosition(), ek::Vec2(842, 315));
    EXPECT_EQ(soundsPlayed("object exit.mp3"), 1u);

    ASSERT_GE(runUntilReport(), 0);
    // 0.2 s of settling plus 1.0 s more. The assert above ends the test if no report came, so
    // element 0 can be read.
    EXPECT_NEAR(area->reports[0].time - fourth, 1.2, 2 * kFrame);
    EXPECT_EQ(area->reports[0].customer, customer);
    // Input was off when the check settled and has to be back on by the time of the report.
    EXPECT_TRUE(area->reports[0].inputOn);
}

TEST_F(HeartbeatCheckupTest, AFinishedCheckKeepsTheHeartsItHad) {
    auto popup = open<HeartbeatCheckup>();
    ek::RefPtr<HeartbeatCheckup> keep(popup);
    // The fourth tap then falls at 7.0 + 3 * 0.3 = 7.9 s, and the loop ends at 8.2 s.
    advance(7.0f);
    for (float y : {441.0f, 411.0f, 381.0f, 351.0f}) {
        tapAt(ek::Vec2(578, y));
        advance(0.3f);
    }
    // Settled at 8.1 s: the countdown halts there, before heart 2 would go at 8.6 s.
    const float halted = popup->getTimerBar()->getPercentage();
    // Runs to 9.1 s, well past the 8.6 s at which a running countdown would have taken heart 2.
    advance(0.9f);
    EXPECT_FLOAT_EQ(popup->getTimerBar()->getPercentage(), halted);
    EXPECT_TRUE(showsPicture(popup->getHeart(1), "BPCheckUp_HeartEmpty.png"));
    EXPECT_TRUE(showsPicture(popup->getHeart(2), "BPCheckUp_Heart.png"));
    EXPECT_TRUE(showsPicture(popup->getHeart(3), "BPCheckUp_Heart.png"));
    EXPECT_EQ(soundsPlayed("heart go from progress bar.mp3"), 1u);
    ASSERT_GE(runUntilReport(), 0);
    EXPECT_NEAR(sinceOpened(), 7.9 + 0.2 + 1.0, 2 * kFrame);
}

TEST_F(HeartbeatCheckupTest, TapsWhileTheMarkerSettlesHitNothing) {
    auto popup = open<HeartbeatCheckup>();
    advance(0.5f);
    tapAt(ek::Vec2(578, 441));
    // Only half of the 0.2 s settling time, so a tap on the old place and one on the next place
    // must both miss.
    advance(0.1f);
    tapAt(ek::Vec2(578, 441));
    tapAt(ek::Vec2(578, 411));
    EXPECT_EQ(popup->getMarker()->getTag(), 1);
    // Now 0.25 s after the first tap, just past the settling time, and the same point counts.
    advance(0.15f);
    tapAt(ek::Vec2(578, 411));
    EXPECT_EQ(popup->getMarker()->getTag(), 2);
    // A tap elsewhere is no tap.
    advance(0.3f);
    tapAt(ek::Vec2(900, 100));
    EXPECT_EQ(popup->getMarker()->getTag(), 2);
    // Five taps were made and two of them counted.
    EXPECT_EQ(soundsPlayed("stethoscop tap.mp3"), 2u);
}

using PreganancyCheckUpTest = ActivityTest;

const ek::Vec2 kDropperRight(490, 525);
const ek::Vec2 kDevice(581, 318);

TEST_F(PreganancyCheckUpTest, DropperThenDeviceShowTheDrawnResultAndReport) {
    struct Case {
        uint32_t draw;
        const char* text;
        ek::Color4B colour;
        const char* picture;
    };
    const Case cases[] = {
        {6, "Positive", ek::Color4B(0, 255, 0, 255), "Preganancy_Meter_3.png"},
        {7, "Negative", ek::Color4B(255, 0, 0, 255), "Preganancy_Meter_4.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        area->reports.clear();
        // Scripted before the popup opens, because the label already holds the result text right
        // after opening. The result is only hidden until the device is tapped.
        scriptRandom({c.draw});
        auto popup = open<PreganancyCheckUp>();
        EXPECT_EQ(popup->getResultLabel()->getString(), c.text);
        EXPECT_EQ(popup->getResultLabel()->getTextColor(), c.colour);
        EXPECT_TRUE(showsPicture(popup->getResultPicture(), c.picture));
        EXPECT_FALSE(popup->getResultPicture()->isVisible());
        advance(0.5f);

        // The device before the drop, and the left part of the dropper, do nothing.
        tapAt(kDevice);
        tapAt(ek::Vec2(470, 525));
        EXPECT_EQ(popup->getDropper()->getOpacity(), 255);
        EXPECT_FALSE(popup->getResultLabel()->isVisible());

        tapAt(kDropperRight);
        // One step below full opacity cannot be seen by eye, but it tells a used dropper from an
        // unused one, which stays at 255.
        EXPECT_EQ(popup->getDropper()->getOpacity(), 254);
        EXPECT_FALSE(dispatcher()->isEnabled());
        EXPECT_EQ(soundsPlayed("after making injection set tap.mp3"), 1u);
        // Input is off while the drop falls, so its return marks the end of the fall: tapped at
        // 0.5 s, back on 1.3 s later.
        const double fallen = runUntil([] { return dispatcher()->isEnabled(); });
        EXPECT_NEAR(fallen - opened, 0.5 + 1.3, 2 * kFrame);
        EXPECT_EQ(soundsPlayed("drop.mp3"), 1u);
        advance(0.3f);
        EXPECT_EQ(popup->getWetMark()->getOpacity(), 255);

        // Squeezed once only.
        tapAt(kDropperRight);
        EXPECT_EQ(soundsPlayed("after making injection set tap.mp3"), 1u);

        tapAt(kDevice);
        const double read = now();
        EXPECT_TRUE(popup->getResultLabel()->isVisible());
        EXPECT_TRUE(popup->getResultPicture()->isVisible());
        EXPECT_FALSE(dispatcher()->isEnabled());
        ASSERT_GE(runUntilReport(), 0);
        EXPECT_NEAR(area->reports[0].time - read, 4.0, 2 * kFrame);
        EXPECT_EQ(area->reports[0].customer, customer);
        EXPECT_TRUE(area->reports[0].inputOn);
        // The recorded calls outlast the popup. Left in place, the counts of 1 would come out as 2
        // in the second round.
        ek::AudioEngine::getInstance()->clearCalls();
    }
}

}  // namespace
}  // namespace acttest
