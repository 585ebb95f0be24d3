// The delivery area's four popups (newborn bath, nappy change, blood drip, injection), played with
// touches through the event dispatcher.
#include <string>

#include "ActivityTestKit.h"
#include "activities/BabyCleanup.h"
#include "activities/BloodBottle.h"
#include "activities/DiaperChange.h"
#include "activities/Injection.h"
#include "jni/JavaBridge.h"
#include "scene/ParticleSystem.h"
#include "storage/Settings.h"

namespace acttest {
namespace {

// Plays each popup from its first touch to its report, reading progress from the opacity of the
// art: dirt fades and flowers or spots appear by a fixed amount per move, and the last step jumps
// to the end value. Popups open in area 3 with the mother handed over, and wiggle supplies exact
// numbers of moves. The step that finishes the task starts the wait for the report, so its time is
// noted right there. Several tests switch input off during that wait to see that the popup turns
// it on again before it reports.
constexpr double kFrame = 1.0 / 60.0;

// Shared base of the four popups' tests; area 3 has to be in place before any of them opens, since
// they report to that area.
class DeliveryTest : public ActivityTest {
protected:
    void SetUp() override {
        ActivityTest::SetUp();
        useArea(3);
        // Picks a known newborn: tag 3 selects picture 2 in both newborn popups. It is set after
        // useArea so that it lands on the customer in use.
        customer->babyTag = 3;
    }

    // Opened as the delivery area opens its newborn popups: created, added, the mother, the point.
    template <class Popup>
    ektest::Kept<Popup> openAt(int point, int z) {
        Popup* popup = Popup::create();
        EXPECT_NE(popup, nullptr);
        area->addChild(popup, z);
        // The mother comes after addChild, while the popup already has the area as its parent, and
        // the point comes last.
        popup->setCharacter(customer);
        popup->setDestinationPoint(point);
        opened = now();
        return popup;
    }

    // Moves that alternate between a point and its neighbour, `steps` of them.
    void wiggle(const ek::Vec2& at, int steps) {
        // Starts with the neighbour, so even the first move has a distance when the finger is
        // already at the point. An even number of steps ends on the point, an odd one 1 to its
        // right.
        for (int i = 0; i < steps; ++i) touchMove(i % 2 ? at : at + ek::Vec2(1, 0));
    }
};

// --- newborn bath ---

class BathTest : public DeliveryTest {
protected:
    // Opened, the hand slid in and taken, and dragged onto the dirt (one scrub step).
    ektest::Kept<BabyCleanup> openAndScrubOnce() {
        auto popup = openAt<BabyCleanup>(20, 100000);
        // The hand is still sliding at 1.0 s and rests by 1.6 s; an earlier touch would not take
        // it.
        advance(1.6f);
        touchBegin(ek::Vec2(267, 88));
        touchMove(ek::Vec2(590, 300));
        return popup;
    }
};

// Each step takes 2 from the dirt's opacity of 255. Step 1 leaves 253, 124 more leave 5, and step
// 126 sets it straight to 0 instead of 3.
TEST_F(BathTest, The126thScrubStepClearsTheDirtAndTheReportFollows3sLaterWithThePoint) {
    auto popup = openAt<BabyCleanup>(20, 100000);
    // The bath is counted when it opens. The same check at the end still expects 1, so finishing
    // adds nothing.
    EXPECT_EQ(ek::Settings::getInstance().getIntegerForKey("addAchivementBabyBath50"), 1);
    const unsigned shower = lastEffect("shower.mp3");
    EXPECT_TRUE(ek::AudioEngine::getInstance()->isEffectActive(shower));
    // Sliding in: a touch on the hand is ignored until it rests at (267, 88).
    advance(1.0f);
    touchBegin(popup->getScrubbingHand()->getPosition());
    EXPECT_FALSE(popup->isHandHeld());
    touchEnd(popup->getScrubbingHand()->getPosition());
    advance(0.6f);
    EXPECT_EQ(popup->getScrubbingHand()->getPosition(), ek::Vec2(267, 88));
    // The hint stands 25 to the right of the hand; it moves up to the dirt once the hand is taken
    // and disappears with the first scrub.
    EXPECT_EQ(popup->getHintHand()->getPosition(), ek::Vec2(292, 88));

    touchBegin(ek::Vec2(267, 88));
    ASSERT_TRUE(popup->isHandHeld());
    EXPECT_EQ(popup->getHintHand()->getPosition(), ek::Vec2(359, 450));
    touchMove(ek::Vec2(590, 300));
    EXPECT_EQ(popup->getScrubbingHand()->getPosition(), ek::Vec2(590, 300));
    EXPECT_EQ(popup->getDirt()->getOpacity(), 253);
    EXPECT_EQ(popup->getHintHand()->getOpacity(), 0);
    wiggle(ek::Vec2(590, 300), 124);
    EXPECT_EQ(popup->getDirt()->getOpacity(), 5);
    EXPECT_TRUE(popup->isTouchEnabled());
    wiggle(ek::Vec2(590, 300), 1);
    const double done = now();
    EXPECT_EQ(popup->getDirt()->getOpacity(), 0);
    // The popup stops taking part in touches by its own flag while the dispatcher stays on, so the
    // rest of the game is not switched off.
    EXPECT_FALSE(popup->isTouchEnabled());
    EXPECT_TRUE(dispatcher()->isEnabled());
    EXPECT_FALSE(ek::AudioEngine::getInstance()->isEffectActive(shower));
    EXPECT_FALSE(popup->getShower()->isActive());

    dispatcher()->setEnabled(false);  // taken away meanwhile: the popup switches it on to report
    ASSERT_GE(runUntilReport(), 0);
    EXPECT_TRUE(area->reports[0].inputOn);
    EXPECT_NEAR(area->reports[0].time - done, 3.0, 2 * kFrame);
    EXPECT_EQ(area->reports[0].customer, customer);
    EXPECT_EQ(area->reports[0].value, 20);
    EXPECT_EQ(ek::Settings::getInstance().getIntegerForKey("addAchivementBabyBath50"), 1);
}

TEST_F(BathTest, AfterTheLastScrubThePopupSwallowsEveryTouchUntilItLeaves) {
    auto popup = openAndScrubOnce();
    // A shared counter of the touches that get past the popup to what lies under it.
    const std::shared_ptr<int> below = countTouchesBelow();
    // With the step made on opening this is the 126th, which ends the bath.
    wiggle(ek::Vec2(590, 300), 125);
    ASSERT_EQ(popup->getDirt()->getOpacity(), 0);
    touchEnd(ek::Vec2(590, 300));
    advance(0.5f);
    // The hand is home again, but a touch on it takes nothing, and nothing reaches the ward.
    touchBegin(ek::Vec2(267, 88));
    touchMove(ek::Vec2(590, 300));
    EXPECT_FALSE(popup->isHandHeld());
    EXPECT_EQ(popup->getScrubbingHand()->getPosition(), ek::Vec2(267, 88));
    touchEnd(ek::Vec2(590, 300));
    tapAt(ek::Vec2(900, 650));
    advance(2.0f);
    tapAt(ek::Vec2(100, 100));
    EXPECT_EQ(*below, 0);
    ASSERT_GE(runUntilReport(), 0);
    tapAt(ek::Vec2(100, 100));
    // One tap after the popup has left raises the counter by 2, which also proves that the counter
    // works and that the 0 above means something.
    EXPECT_EQ(*below, 2);
}

TEST_F(BathTest, TheHandStaysBelowY370AndScrubsOnlyBelowY360) {
    auto popup = openAndScrubOnce();
    // The finger goes up by 200, but the hand stops at 370. That is above the scrub limit of 360,
    // so the dirt does not change.
    touchMove(ek::Vec2(590, 500));
    EXPECT_EQ(popup->getScrubbingHand()->getPosition(), ek::Vec2(590, 370));
    EXPECT_EQ(popup->getDirt()->getOpacity(), 253);
    // The hand moves by the finger's movement, not to the finger.
    touchMove(ek::Vec2(590, 440));
    // The finger went down by 60 from 500, and the hand by the same 60 from its stop: 370 - 60 =
    // 310, now low enough for a step.
    EXPECT_EQ(popup->getScrubbingHand()->getPosition(), ek::Vec2(590, 310));
    EXPECT_EQ(popup->getDirt()->getOpacity(), 251);
    // Off the dirt (its box spans x 440 to 740): no step.
    touchMove(ek::Vec2(1000, 440));
    EXPECT_EQ(popup->getDirt()->getOpacity(), 251);
}

TEST_F(BathTest, LiftingSendsTheHandHomeAndKeepsTheProgress) {
    auto popup = openAndScrubOnce();
    wiggle(ek::Vec2(590, 300), 9);
    touchEnd(ek::Vec2(590, 300));
    EXPECT_FALSE(popup->isHandHeld());
    advance(0.3f);
    EXPECT_EQ(popup->getScrubbingHand()->getPosition(), ek::Vec2(267, 88));
    EXPECT_EQ(popup->getHintHand()->getPosition(), ek::Vec2(292, 88));
    // One step on opening and nine here, at 2 each.
    EXPECT_EQ(popup->getDirt()->getOpacity(), 255 - 20);
    // A touch away from the hand takes nothing.
    touchBegin(ek::Vec2(590, 300));
    // The finger crosses the dirt, yet without a held hand there is no step.
    touchMove(ek::Vec2(600, 300));
    EXPECT_FALSE(popup->isHandHeld());
    EXPECT_EQ(popup->getDirt()->getOpacity(), 255 - 20);
}

TEST_F(BathTest, TheRubSoundWaitsOutItsLengthAndTheHeartsGoSilently) {
    // Stands in for the platform's answer about the length of a sound, which decides when the rub
    // sound may start again.
    ek::JavaBridge::setFloatAnswer("org/stagekit/cpp/MediaManager", "getTotalDuration", 1.0f);
    auto popup = openAndScrubOnce();
    wiggle(ek::Vec2(590, 300), 30);
    // All 31 steps so far fall within the sound's 1 s, so they share one playing.
    EXPECT_EQ(soundsPlayed("hand rub.mp3"), 1u);
    advance(1.1f);
    wiggle(ek::Vec2(590, 300), 1);
    EXPECT_EQ(soundsPlayed("hand rub.mp3"), 2u);
    touchEnd(ek::Vec2(590, 300));

    // Runs to 13 s after opening, just past the last heart's loss at 12.6 s and well before the
    // time-out.
    advance(13.0f - static_cast<float>(sinceOpened()));
    EXPECT_TRUE(showsPicture(popup->getHeart(3), "BPCheckUp_HeartEmpty.png"));
    EXPECT_EQ(soundsPlayed("heart go from progress bar.mp3"), 0u);
}

TEST_F(BathTest, TheNewbornFollowsTheMothersBabyTag) {
    // Tags 1 to 6 show picture tag - 1; 0 and 7 are outside that range and fall back to picture 1.
    const int pictures[] = {1, 0, 1, 2, 3, 4, 5, 1};  // baby tags 0 to 7
    for (int tag = 0; tag <= 7; ++tag) {
        SCOPED_TRACE(tag);
        customer->babyTag = tag;
        auto popup = openAt<BabyCleanup>(19, 100000);
        const std::string n = std::to_string(pictures[tag]);
        EXPECT_TRUE(showsPicture(popup->getNewborn(), "Ph3_BabyCleanup_CharacterBaby" + n + ".png"));
        EXPECT_TRUE(showsPicture(popup->getDirt(), "Ph3_BabyCleanup_CharacterBabyDirt" + n + ".png"));
        area->removeChild(popup);
    }
}

// The dirt is not yet cleared, so it is the time-out that has to stop the looping shower. The
// point is reported even without a mother.
TEST_F(BathTest, ATimeOutStopsTheShowerAndReportsAMotherWhoLeftAsNull) {
    openAndScrubOnce();
    const unsigned shower = lastEffect("shower.mp3");
    customer->removeFromParent();
    ASSERT_GE(runUntilReport(), 0);
    EXPECT_NEAR(sinceOpened(), 20.0, kFrame);
    EXPECT_FALSE(ek::AudioEngine::getInstance()->isEffectActive(shower));
    EXPECT_EQ(area->reports[0].customer, nullptr);
    EXPECT_EQ(area->reports[0].value, 20);
}

// --- nappy change ---

class DiaperTest : public DeliveryTest {
protected:
    // The dirt's box is 703 to 783 by 289 to 369; the carried pieces hang from the finger.
    const ek::Vec2 kOnDirt{743, 300};
    // Where the tissue lies on the tray; its hint stands 25 further right, as the nappy's does.
    const ek::Vec2 kTissue{379, 552};
    const ek::Vec2 kTrayNappy{380, 338};

    // Takes the tissue and rubs, and leaves the finger down; the caller must lift it before
    // another piece can be taken.
    void wipe(int steps) {
        touchBegin(kTissue);
        wiggle(kOnDirt, steps);
    }
};

// The order is enforced by refusals: worn nappy off, at least one wipe, then the new nappy and the
// straps. Each refusal plays the wrong-put sound, so its count shows which taps were turned away.
TEST_F(DiaperTest, NappyOffEightyFourWipesNewNappyAndTwoStrapsEndTheChange) {
    auto popup = openAt<DiaperChange>(23, 1000);
    EXPECT_EQ(popup->getHintHand()->getPosition(), ek::Vec2(768, 329));
    // The tissue is refused while the worn nappy is on.
    tapAt(kTissue);
    EXPECT_EQ(soundsPlayed("wrong put.mp3"), 1u);
    // -1 means that nothing is held.
    EXPECT_EQ(popup->getSelection(), -1);

    tapAt(ek::Vec2(743, 329));
    advance(0.6f);
    EXPECT_EQ(popup->getWornNappy()->getOpacity(), 0);
    EXPECT_EQ(popup->getHintHand()->getPosition(), ek::Vec2(404, 552));
    // The nappy is refused before any wipe.
    tapAt(kTrayNappy);
    EXPECT_EQ(soundsPlayed("wrong put.mp3"), 2u);

    wipe(83);
    // A wipe takes 2 from the dirt and gives 3 to the flower: 83 wipes make 255 - 166 = 89 and 83
    // * 3 = 249.
    EXPECT_EQ(popup->getDirt()->getOpacity(), 89);
    EXPECT_EQ(popup->getFlower()->getOpacity(), 249);
    // The flower would reach 252 here; instead it goes to 255, the dirt to 0, and the tissue is
    // let go while the finger is still down.
    wiggle(kOnDirt, 1);
    EXPECT_EQ(popup->getDirt()->getOpacity(), 0);
    EXPECT_EQ(popup->getFlower()->getOpacity(), 255);
    EXPECT_EQ(popup->getSelection(), -1);
    EXPECT_FALSE(popup->getSmell()->isActive());
    touchEnd(kOnDirt);
    advance(0.7f);
    EXPECT_EQ(popup->getHintHand()->getPosition(), ek::Vec2(405, 338));
    // Used up.
    tapAt(kTissue);
    EXPECT_EQ(soundsPlayed("wrong put.mp3"), 3u);

    touchBegin(kTrayNappy);
    EXPECT_EQ(popup->getSelection(), 1);
    // The nappy is fitted by the move over the baby, before the finger lifts. It also hides the
    // flower.
    touchMove(kOnDirt);
    EXPECT_TRUE(popup->getFittedNappy()->isVisible());
    EXPECT_TRUE(popup->getLeftStrap()->isVisible());
    EXPECT_TRUE(popup->getRightStrap()->isVisible());
    EXPECT_EQ(popup->getFlower()->getOpacity(), 0);
    touchEnd(kOnDirt);
    advance(0.6f);
    EXPECT_EQ(popup->getHintHand()->getPosition(), ek::Vec2(763, 335));

    tapAt(ek::Vec2(738, 335));
    // An opacity of 254 looks the same as 255 but marks the strap as closed.
    EXPECT_EQ(popup->getRightStrap()->getOpacity(), 254);
    EXPECT_TRUE(showsPicture(popup->getRightStrap(), "Ph3_BabyDiaperChange_CharacterDiaperCloseRight.png"));
    EXPECT_EQ(popup->getLeftStrap()->getOpacity(), 255);
    // One closed strap must not start the wait for the report on the dim background.
    EXPECT_EQ(popup->getDimBackground()->getNumberOfRunningActions(), 0u);
    // A second tap on the same place closes the other strap, so the taps need not be aimed at each
    // side.
    tapAt(ek::Vec2(738, 335));
    const double done = now();
    EXPECT_EQ(popup->getLeftStrap()->getOpacity(), 254);
    EXPECT_TRUE(showsPicture(popup->getLeftStrap(), "Ph3_BabyDiaperChange_CharacterDiaperCloseLeft.png"));
    EXPECT_EQ(soundsPlayed("diaper strip close.mp3"), 1u);
    EXPECT_TRUE(popup->isTouchEnabled());
    EXPECT_TRUE(dispatcher()->isEnabled());

    dispatcher()->setEnabled(false);  // taken away meanwhile: the popup switches it on to report
    ASSERT_GE(runUntilReport(), 0);
    EXPECT_TRUE(area->reports[0].inputOn);
    EXPECT_NEAR(area->reports[0].time - done, 3.5, 2 * kFrame);
    EXPECT_EQ(area->reports[0].customer, customer);
    EXPECT_EQ(area->reports[0].value, 23);
}

// The flower is what lets a nappy be taken: one wipe makes it 3, fitting sets it to 0, and the
// next nappy is refused until another wipe. The dirt keeps its progress.
TEST_F(DiaperTest, ANappyFittedEarlyResetsTheFlowerAndWipingGoesOn) {
    auto popup = openAt<DiaperChange>(16, 1000);
    tapAt(ek::Vec2(743, 329));
    advance(0.6f);
    wipe(1);
    // A tissue let go away from the dirt flies back to the tray.
    touchMove(ek::Vec2(100, 700));
    touchEnd(ek::Vec2(100, 700));
    advance(0.7f);
    // A far-off position is where the carried tissue is parked while it is not in use.
    EXPECT_EQ(popup->getCarriedTissue()->getPosition(), ek::Vec2(100000, 100000));
    EXPECT_EQ(popup->getHintHand()->getPosition(), ek::Vec2(404, 552));

    // One wipe step is enough for the nappy.
    touchBegin(kTrayNappy);
    touchMove(kOnDirt);
    touchEnd(kOnDirt);
    EXPECT_EQ(popup->getFlower()->getOpacity(), 0);
    advance(0.6f);
    tapAt(kTrayNappy);
    EXPECT_EQ(soundsPlayed("wrong put.mp3"), 1u);
    wipe(1);
    // Two wipes in all, 255 - 4, while the flower has started again from 0 and stands at 3.
    EXPECT_EQ(popup->getDirt()->getOpacity(), 251);
    EXPECT_EQ(popup->getFlower()->getOpacity(), 3);
}

TEST_F(DiaperTest, TheNewbornFollowsTheMothersBabyTag) {
    // Here tags outside 1 to 6 fall back to picture 0, unlike in the bath, where they give picture
    // 1.
    const int pictures[] = {0, 0, 1, 2, 3, 4, 5, 0};  // baby tags 0 to 7
    for (int tag = 0; tag <= 7; ++tag) {
        SCOPED_TRACE(tag);
        customer->babyTag = tag;
        auto popup = openAt<DiaperChange>(15, 1000);
        EXPECT_TRUE(showsPicture(popup->getNewborn(), "Ph3_BabyDiaperChange_CharacterBaby" +
                                                          std::to_string(pictures[tag]) + ".png"));
        area->removeChild(popup);
    }
}

// --- blood drip ---

TEST_F(DeliveryTest, OneWheelTapDripsAndReports5sLater) {
    auto popup = open<BloodBottle>();
    EXPECT_EQ(popup->getHintHand()->getPosition(), ek::Vec2(351, 315));
    // Away from the wheel; the opacity has to stay 255, because 254 marks a wheel that has been
    // turned.
    tapAt(ek::Vec2(600, 300));
    EXPECT_EQ(popup->getWheel()->getOpacity(), 255);
    EXPECT_FALSE(popup->getBlood()->isActive());

    tapAt(ek::Vec2(321, 385));
    const double tapped = now();
    EXPECT_EQ(popup->getWheel()->getOpacity(), 254);
    EXPECT_EQ(popup->getHintHand()->getOpacity(), 0);
    EXPECT_TRUE(popup->getBlood()->isActive());
    // The mark from the first tap makes this one do nothing, so the wheel sound stays at 1 and the
    // timing below still runs from the first tap.
    tapAt(ek::Vec2(321, 385));
    EXPECT_EQ(soundsPlayed("wheel scroll.mp3"), 1u);
    advance(1.0f);
    EXPECT_TRUE(showsPicture(popup->getWheelTop(), "Ph3_BloodBottle_BloodTapUpPart2.png"));
    EXPECT_EQ(soundsPlayed("blood drop.mp3"), 2u);
    // The bar runs until 3 s after the tap.
    advance(1.9f);
    // Read at 2.9 s after the tap and again at 3.1 s: the bar falls a little more in between, then
    // stands still.
    const float late = popup->getTimerBar()->getPercentage();
    advance(0.2f);
    const float halted = popup->getTimerBar()->getPercentage();
    EXPECT_LT(halted, late);
    advance(1.0f);
    EXPECT_EQ(popup->getTimerBar()->getPercentage(), halted);

    // Counting from the tap, not from the last check, lands at 4.8 s. Nine drops by then, after
    // two in the first second, fit one every half second.
    advance(static_cast<float>(tapped + 4.8 - now()));
    EXPECT_EQ(soundsPlayed("blood drop.mp3"), 9u);
    ASSERT_GE(runUntilReport(), 0);
    EXPECT_NEAR(area->reports[0].time - tapped, 5.0, 2 * kFrame);
    advance(2.0f);
    // A tenth drop may fall into the same moment as the report; the two seconds after it must add
    // none.
    EXPECT_LE(soundsPlayed("blood drop.mp3"), 10u);
    EXPECT_EQ(area->reports[0].customer, customer);
    EXPECT_EQ(area->reports[0].value, -1);
}

TEST_F(DeliveryTest, TheDripAndInjectionShowTheMotherOfHerKind) {
    // The spot belongs to the mother's picture, so both change together with her kind; kind 3 uses
    // the picture and spot of kind 1.
    struct Row {
        int kind;
        const char* drip;
        const char* injection;
        ek::Vec2 spot;
    };
    const Row rows[] = {
        {1, "Ph3_BloodBottle_Vevivo.png", "Ph3_Injection_Vevivo.png", {704, 384}},
        {2, "Ph3_BloodBottle_Zazor.png", "Ph3_Injection_Zazor.png", {704, 360}},
        {4, "Ph3_BloodBottle_Dudodu.png", "Ph3_Injection_Dudodu.png", {704, 360}},
        {3, "Ph3_BloodBottle_Vevivo.png", "Ph3_Injection_Vevivo.png", {704, 384}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.kind);
        customer->kind = row.kind;
        auto drip = open<BloodBottle>();
        EXPECT_TRUE(showsPicture(drip->getMother(), row.drip));
        // Removed before the next popup opens, so that each row has just one on screen.
        area->removeChild(drip);
        auto injection = open<Injection>();
        EXPECT_TRUE(showsPicture(injection->getMother(), row.injection));
        EXPECT_EQ(injection->getSpot()->getPosition(), row.spot);
        area->removeChild(injection);
    }
}

// --- injection ---

class InjectionTest : public DeliveryTest {
protected:
    // The tray places of the two tools, and a point that reaches the spot of the mother shown.
    const ek::Vec2 kCotton{383, 559};
    const ek::Vec2 kSyringe{373, 376};
    const ek::Vec2 kOnSpot{704, 360};
};

// A swab step adds 4 to the spot's opacity: 62 steps make 248, and the 63rd sets it to 255 and
// lets the cotton go.
TEST_F(InjectionTest, SixtyThreeSwabsThenTheSyringeSettlesAndAPressReports5sLater) {
    auto popup = open<Injection>();
    EXPECT_EQ(popup->getHintHand()->getPosition(), ek::Vec2(408, 559));
    // The syringe is refused on an untouched spot.
    tapAt(kSyringe);
    EXPECT_EQ(soundsPlayed("wrong put.mp3"), 1u);

    touchBegin(kCotton);
    EXPECT_EQ(popup->getSelection(), 0);
    // The tool on the tray is hidden while its carried copy follows the finger.
    EXPECT_EQ(popup->getCotton()->getOpacity(), 0);
    EXPECT_EQ(popup->getHintHand()->getPosition(), ek::Vec2(729, 384));
    wiggle(kOnSpot, 62);
    EXPECT_EQ(popup->getSpot()->getOpacity(), 248);
    wiggle(kOnSpot, 1);
    EXPECT_EQ(popup->getSpot()->getOpacity(), 255);
    EXPECT_EQ(popup->getSelection(), -1);
    touchEnd(kOnSpot);
    advance(0.6f);
    // Back on the tray, but at 254, which marks the cotton as used; the next tap on it is refused.
    EXPECT_EQ(popup->getCotton()->getOpacity(), 254);
    EXPECT_EQ(popup->getHintHand()->getOpacity(), 0);
    tapAt(kCotton);
    EXPECT_EQ(soundsPlayed("wrong put.mp3"), 2u);

    touchBegin(kSyringe);
    EXPECT_EQ(popup->getSelection(), 1);
    EXPECT_EQ(popup->getSyringe()->getOpacity(), 0);
    touchMove(kOnSpot);
    // Tag 10 says that the syringe has reached a fully swabbed spot; on lifting it then settles at
    // the spot and does not fly back.
    EXPECT_EQ(popup->getCarriedSyringe()->getTag(), 10);
    touchEnd(kOnSpot);
    advance(0.3f);
    EXPECT_EQ(popup->getCarriedSyringe()->getPosition(), ek::Vec2(676, 121));
    EXPECT_EQ(popup->getHintHand()->getPosition(), ek::Vec2(683, 144));

    tapAt(ek::Vec2(683, 144));
    const double pressed = now();
    EXPECT_EQ(popup->getCarriedSyringe()->getTag(), -1);
    // One of two sounds is played, either of them, so their sum is compared.
    EXPECT_EQ(soundsPlayed("injection_1.mp3") + soundsPlayed("injection_2.mp3"), 1u);
    // The medicine has run out by 2.3 s, and by 2.9 s the syringe is on the tray again, empty.
    advance(2.3f);
    EXPECT_FLOAT_EQ(popup->getMedicine()->getPercentage(), 0.0f);
    advance(0.6f);
    EXPECT_EQ(popup->getSyringe()->getOpacity(), 255);
    // Empty now.
    tapAt(kSyringe);
    EXPECT_EQ(soundsPlayed("wrong put.mp3"), 3u);
    EXPECT_TRUE(dispatcher()->isEnabled());

    dispatcher()->setEnabled(false);  // taken away meanwhile: the popup switches it on to report
    ASSERT_GE(runUntilReport(), 0);
    EXPECT_TRUE(area->reports[0].inputOn);
    EXPECT_NEAR(area->reports[0].time - pressed, 5.0, 2 * kFrame);
    EXPECT_EQ(area->reports[0].customer, customer);
}

// A started spot is enough to pick the syringe up, but not to use it. Ten swabs give 40, the tag
// stays -1, and lifting returns it unused with its tray picture back at 255.
TEST_F(InjectionTest, OverAPartlySwabbedSpotTheSyringeIsOnlyCarried) {
    auto popup = open<Injection>();
    touchBegin(kCotton);
    wiggle(kOnSpot, 10);
    touchEnd(kOnSpot);
    advance(0.6f);
    // Still 255 and not 254, since the swabbing was not finished, so the cotton can be taken
    // again.
    EXPECT_EQ(popup->getCotton()->getOpacity(), 255);
    EXPECT_EQ(popup->getSpot()->getOpacity(), 40);

    touchBegin(kSyringe);
    touchMove(kOnSpot);
    EXPECT_EQ(popup->getCarriedSyringe()->getTag(), -1);
    touchEnd(kOnSpot);
    advance(0.6f);
    EXPECT_EQ(popup->getCarriedSyringe()->getPosition(), ek::Vec2(100000, 100000));
    EXPECT_EQ(popup->getSyringe()->getOpacity(), 255);
    // Swabbing goes on from where it was.
    touchBegin(kCotton);
    wiggle(kOnSpot, 1);
    EXPECT_EQ(popup->getSpot()->getOpacity(), 44);
}

}  // namespace
}  // namespace acttest
