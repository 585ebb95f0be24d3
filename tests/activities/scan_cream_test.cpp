// The ultrasound scan and the stretch-cream massage, played with touches through the event
// dispatcher.
#include <string>

#include "ActivityTestKit.h"
#include "activities/Sonography.h"
#include "activities/StretchCreamPopup.h"
#include "storage/Settings.h"

namespace acttest {
namespace {

// Drives two activity popups with synthetic touches and checks when they end and what they report
// to the play area. A test opens the popup, waits half a second, presses, and then sends a counted
// number of small moves, since progress is made per move and not per second. Opacities and scales
// of the popup's nodes show how far it has come. The last step switches the event dispatcher off
// at once, while the report reaches the area a fixed delay later, so the time of that step is kept
// for comparison. Sounds are followed by their effect id.
constexpr double kFrame = 1.0 / 60.0;

class SonographyTest : public ActivityTest {
protected:
    // Opened, with the probe slid in and held.
    Sonography* openAndHold() {
        // The half second lets the probe reach (632, 317), its resting place, before the touch
        // lands exactly there. A press before that could miss it.
        auto popup = open<Sonography>();
        advance(0.5f);
        touchBegin(ek::Vec2(632, 317));
        return popup;
    }
    // Scan steps: moves that alternate between two points of the scan area.
    void scan(int steps) {
        // The index restarts at 0 on every call, so scan(85) ends on (451, 351) and a following
        // scan(1) sends that same point again. The tests rely on that repeated position counting
        // as a step.
        for (int i = 0; i < steps; ++i) touchMove(i % 2 ? ek::Vec2(450, 350) : ek::Vec2(451, 351));
    }
};

TEST_F(SonographyTest, OneUnbrokenPassOf86StepsEndsTheScan) {
    // The draw has to be scripted before the popup opens, because the picture is already chosen
    // when openAndHold returns.
    scriptRandom({2});  // 2 % 3 + 1: the third picture
    Sonography* popup = openAndHold();
    EXPECT_TRUE(showsPicture(popup->getScanPicture(), "Sonography_Machine_1_3.png"));
    EXPECT_EQ(ek::Settings::getInstance().getIntegerForKey("addAchivementSonography"), 1);
    ASSERT_TRUE(popup->isDragging());
    const unsigned scanner = lastEffect("sonography machine.mp3");
    EXPECT_TRUE(ek::AudioEngine::getInstance()->isEffectActive(scanner));

    // A step adds 3 to the picture's opacity and takes 3 from the gel's: 85 * 3 = 255, so the
    // picture is full and the gel gone, yet the scan is still running. It takes one more step to
    // end it.
    scan(85);
    EXPECT_EQ(popup->getScanPicture()->getOpacity(), 255);
    EXPECT_EQ(popup->getGel()->getOpacity(), 0);
    EXPECT_TRUE(dispatcher()->isEnabled());
    scan(1);
    const double done = now();
    EXPECT_FALSE(dispatcher()->isEnabled());
    EXPECT_FALSE(ek::AudioEngine::getInstance()->isEffectActive(scanner));
    EXPECT_FALSE(popup->isDragging());

    ASSERT_GE(runUntilReport(), 0);
    // The report comes 2 s after the last step, give or take two frames, and input is still off
    // when it arrives.
    EXPECT_NEAR(area->reports[0].time - done, 2.0, 2 * kFrame);
    EXPECT_EQ(area->reports[0].customer, customer);
    EXPECT_FALSE(area->reports[0].inputOn);
    // Still 1: the achievement was counted on opening, and finishing does not count it a second
    // time.
    EXPECT_EQ(ek::Settings::getInstance().getIntegerForKey("addAchivementSonography"), 1);
}

TEST_F(SonographyTest, OutsideTheScanAreaNothingChangesAndAboveY500TheProbeOnlySlides) {
    Sonography* popup = openAndHold();
    // Both points lie right of the area's edge at x = 583, the second by a single unit, so neither
    // makes a scan step.
    touchMove(ek::Vec2(600, 300));
    touchMove(ek::Vec2(584, 350));
    EXPECT_EQ(popup->getScanPicture()->getOpacity(), 0);
    EXPECT_EQ(popup->getGel()->getOpacity(), 255);
    // Bounds included.
    touchMove(ek::Vec2(583, 417));
    EXPECT_EQ(popup->getScanPicture()->getOpacity(), 3);
    // With the finger at y = 600 the probe follows in x but stays at y = 417. That spot is still
    // inside the area, so this move counts too and the opacity goes from 3 to 6.
    touchMove(ek::Vec2(500, 600));
    EXPECT_EQ(popup->getProbe()->getPosition(), ek::Vec2(500, 417));
    EXPECT_EQ(popup->getScanPicture()->getOpacity(), 6);
}

TEST_F(SonographyTest, ReleasingClearsThePictureButNotTheGel) {
    Sonography* popup = openAndHold();
    scan(40);
    touchEnd(ek::Vec2(450, 350));
    EXPECT_FALSE(ek::AudioEngine::getInstance()->isEffectActive(lastEffect("sonography machine.mp3")));
    // Long enough for the probe to travel back to its resting place, where the next press has to
    // find it.
    advance(0.4f);
    EXPECT_EQ(popup->getProbe()->getPosition(), ek::Vec2(632, 317));
    EXPECT_EQ(popup->getScanPicture()->getOpacity(), 0);
    EXPECT_EQ(popup->getGel()->getOpacity(), 255 - 40 * 3);

    touchBegin(ek::Vec2(632, 317));
    // The picture starts from 0 again and needs all 86 steps. The gel, left at 135, runs out after
    // 45 of them, which shows that the end depends on the picture and not on the gel or on the
    // total number of steps.
    scan(85);
    EXPECT_TRUE(dispatcher()->isEnabled());
    scan(1);
    EXPECT_FALSE(dispatcher()->isEnabled());
    EXPECT_GE(runUntilReport(), 0);
}

// No touch end is ever sent, so the scanner sound can be stopped only by the way the popup closes
// at its 20 s limit. Ten steps are far too few to finish the scan first.
TEST_F(SonographyTest, ATimeOutWithTheProbeHeldStopsTheScanner) {
    openAndHold();
    scan(10);
    const unsigned scanner = lastEffect("sonography machine.mp3");
    ASSERT_GE(runUntilReport(), 0);
    EXPECT_NEAR(sinceOpened(), 20.0, kFrame);
    EXPECT_FALSE(ek::AudioEngine::getInstance()->isEffectActive(scanner));
    EXPECT_EQ(area->reports[0].customer, customer);
}

class StretchCreamTest : public ActivityTest {
protected:
    // Rub steps: moves that alternate between two points of the blob.
    void rub(int steps) {
        for (int i = 0; i < steps; ++i) touchMove(i % 2 ? ek::Vec2(596, 447) : ek::Vec2(597, 448));
    }
};

// The rubs add up across three presses: 51 + 60 + 50 = 161 leave the massage running, and one more
// ends it. Unlike the scan, a lift loses no progress.
TEST_F(StretchCreamTest, The162ndRubEndsTheMassageHoweverOftenTheFingerLifts) {
    auto popup = open<StretchCreamPopup>();
    advance(0.5f);
    touchBegin(ek::Vec2(596, 447));
    // These 51 rubs fade the blob from 255 to 0 and bring the spread layer to full opacity. The
    // remaining 111 show in the layer's scale.
    rub(51);
    EXPECT_EQ(popup->getCreamBlob()->getOpacity(), 0);
    EXPECT_EQ(popup->getSpreadLayer()->getOpacity(), 255);
    EXPECT_FALSE(popup->getHint()->isVisible());
    touchEnd(ek::Vec2(596, 447));
    EXPECT_TRUE(popup->getHint()->isVisible());

    touchBegin(ek::Vec2(596, 447));
    rub(60);
    touchEnd(ek::Vec2(596, 447));
    touchBegin(ek::Vec2(596, 447));
    rub(50);
    EXPECT_TRUE(dispatcher()->isEnabled());
    EXPECT_LT(popup->getSpreadLayer()->getScaleX(), 1.01f);
    EXPECT_GT(popup->getSpreadLayer()->getScaleX(), 1.0f);
    rub(1);
    const double done = now();
    EXPECT_FALSE(dispatcher()->isEnabled());

    ASSERT_GE(runUntilReport(), 0);
    // The delay is 3 s here, and input is back on by the time of the report, unlike after the
    // scan.
    EXPECT_NEAR(area->reports[0].time - done, 3.0, 2 * kFrame);
    EXPECT_EQ(area->reports[0].customer, customer);
    EXPECT_TRUE(area->reports[0].inputOn);
}

TEST_F(StretchCreamTest, TheCreamSoundStartsAtMostEvery1_5sAndAgainAfterALift) {
    open<StretchCreamPopup>();
    advance(0.5f);
    touchBegin(ek::Vec2(596, 447));
    rub(10);
    EXPECT_EQ(soundsPlayed("cream apply.mp3"), 1u);
    // 1.4 s after the first sound a rub stays silent. A further 0.2 s makes 1.6 s, past the 1.5 s
    // gap, so the next rub starts the second sound.
    advance(1.4f);
    rub(1);
    EXPECT_EQ(soundsPlayed("cream apply.mp3"), 1u);
    advance(0.2f);
    rub(1);
    EXPECT_EQ(soundsPlayed("cream apply.mp3"), 2u);
    const unsigned sound = lastEffect("cream apply.mp3");
    touchEnd(ek::Vec2(596, 447));
    EXPECT_FALSE(ek::AudioEngine::getInstance()->isEffectActive(sound));
    // Lifting stops the sound and also ends the wait, so the first rub of a new press plays at
    // once.
    touchBegin(ek::Vec2(596, 447));
    rub(1);
    EXPECT_EQ(soundsPlayed("cream apply.mp3"), 3u);
}

TEST_F(StretchCreamTest, TheBlobsBoxGrowsWithItsScale) {
    auto popup = open<StretchCreamPopup>();
    advance(0.5f);
    // 80 wide at (596, 447): x 556 to 636.
    touchBegin(ek::Vec2(645, 447));
    // x = 645 is 9 units beyond the right edge, so neither the opacity nor the scale may change.
    touchMove(ek::Vec2(645, 447));
    EXPECT_EQ(popup->getCreamBlob()->getOpacity(), 255);
    EXPECT_FLOAT_EQ(popup->getCreamBlob()->getScaleX(), 1.0f);
    // At scale 1.5 it spans 536 to 656.
    rub(100);
    // The 100 rubs add 0.005 each, giving 1 + 0.5 = 1.5. They count although the press began off
    // the blob, and they stay below the 162 that would end the massage.
    const float before = popup->getCreamBlob()->getScaleX();
    EXPECT_NEAR(before, 1.5f, 0.001f);
    touchMove(ek::Vec2(645, 447));
    EXPECT_NEAR(popup->getCreamBlob()->getScaleX(), before + 0.005f, 0.0001f);
}

}  // namespace
}  // namespace acttest
