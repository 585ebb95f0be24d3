// Yoga, played with taps on its pose buttons through the event dispatcher.
#include "activities/Yoga.h"

#include <string>

#include "ActivityTestKit.h"

namespace acttest {
namespace {

// Plays the yoga popup by tapping its pose buttons and checks the pictures, the selection marks
// and the report the area receives. Pose 0 is selected on opening, and the task is done once the
// four other poses have each been shown. Finishing switches input off and starts a delayed report,
// while the 20 s limit keeps running and may report first. Either way the need id given at opening
// comes back as the report's value.
constexpr double kFrame = 1.0 / 60.0;

class YogaTest : public ActivityTest {
protected:
    void SetUp() override {
        ActivityTest::SetUp();
        useArea(2);
    }

    // Sets the customer after the popup is in the area, then notes the time in opened so that the
    // 20 s limit can be measured. A test that wants another kind of mother must change
    // customer->kind before calling this, as the first picture already depends on it.
    ektest::Kept<Yoga> openYoga(int needId = 57) {
        Yoga* popup = Yoga::create();
        EXPECT_NE(popup, nullptr);
        area->addChild(popup, 10000);
        popup->setCharacter(customer, needId);
        opened = now();
        return popup;
    }

    // Button i sits at (286 + 147 i, 104).
    void tapButton(int i) { tapAt(ek::Vec2(286.0f + 147.0f * i, 104)); }
};

TEST_F(YogaTest, TheFourthDistinctPoseEndsTheTaskAndTheReportHandsBackTheNeed) {
    auto popup = openYoga(57);
    // Holds a reference of its own, because the popup is still examined after the report has taken
    // it out of the scene.
    ek::RefPtr<Yoga> keep(popup);
    EXPECT_EQ(popup->getSelectionMark(0)->getScaleX(), 1.0f);
    // x = 433 is 286 + 147, so the hand points at button 1, the first pose that counts.
    EXPECT_EQ(popup->getIndicationHand()->getPosition(), ek::Vec2(433, 104));
    // Repeats and button 0 in between do not count.
    for (int i : {2, 0, 2, 4, 1, 4, 0}) tapButton(i);
    // After the seven taps the distinct poses are 2, 4 and 1. That makes three, so input is still
    // on and button 3 supplies the fourth.
    EXPECT_EQ(popup->getIndicationHand()->getOpacity(), 0);
    EXPECT_TRUE(dispatcher()->isEnabled());
    tapButton(3);
    const double done = now();
    EXPECT_FALSE(dispatcher()->isEnabled());
    EXPECT_EQ(popup->getDimBackground()->getOpacity(), 254);

    // The bar runs on for one more second, then halts.
    const float atDone = popup->getTimerBar()->getPercentage();
    // 0.9 s after the last pose the bar is still falling. At 1.1 s it has halted, and another
    // second, still ahead of the report at 3 s, must not move it.
    advance(0.9f);
    EXPECT_LT(popup->getTimerBar()->getPercentage(), atDone);
    advance(0.2f);
    const float halted = popup->getTimerBar()->getPercentage();
    advance(1.0f);
    EXPECT_EQ(popup->getTimerBar()->getPercentage(), halted);

    ASSERT_GE(runUntilReport(), 0);
    ASSERT_EQ(area->reports.size(), 1u);
    EXPECT_NEAR(area->reports[0].time - done, 3.0, 2 * kFrame);
    EXPECT_TRUE(area->reports[0].inputOn);
    EXPECT_EQ(area->reports[0].customer, customer);
    EXPECT_EQ(area->reports[0].value, 57);
    EXPECT_FALSE(inScene(popup));
}

TEST_F(YogaTest, TheSelectedButtonDoesNotAnswerAndOthersShowTheirPose) {
    customer->kind = 2;
    auto popup = openYoga();
    EXPECT_TRUE(showsPicture(popup->getMother(), "Ph2_YogaChar_Zazor0.png"));
    // Pose 0 is already selected, so the tap starts no button animation and leaves the pointing
    // hand visible.
    tapButton(0);
    EXPECT_EQ(popup->getPoseButton(0)->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(popup->getIndicationHand()->getOpacity(), 255);

    tapButton(3);
    EXPECT_TRUE(showsPicture(popup->getMother(), "Ph2_YogaChar_Zazor3.png"));
    EXPECT_EQ(popup->getPoseButton(3)->getOpacity(), 254);
    EXPECT_EQ(popup->getSelectionMark(3)->getScaleX(), 1.0f);
    EXPECT_EQ(popup->getSelectionMark(0)->getScaleX(), 0.0f);
    EXPECT_GT(popup->getPoseButton(3)->getNumberOfRunningActions(), 0u);
    // Button 0 answers again now that another pose is selected, though going back to it adds
    // nothing to the count.
    tapButton(0);
    EXPECT_TRUE(showsPicture(popup->getMother(), "Ph2_YogaChar_Zazor0.png"));
    EXPECT_EQ(popup->getPoseButton(0)->getOpacity(), 254);
}

TEST_F(YogaTest, EachMotherShowsHerOwnPosesAndAnyOtherKindKeepsPoseZero) {
    // One kind of mother with the picture expected on opening and after tapping button 2. Kind 7
    // has no poses of its own: it opens with the first mother's pose 0 and stays there.
    struct Row {
        int kind;
        const char* first;
        const char* afterPose2;
    };
    const Row rows[] = {
        {1, "Ph2_YogaChar_Vevivo0.png", "Ph2_YogaChar_Vevivo2.png"},
        {2, "Ph2_YogaChar_Zazor0.png", "Ph2_YogaChar_Zazor2.png"},
        {4, "Ph2_YogaChar_Dudodu0.png", "Ph2_YogaChar_Dudodu2.png"},
        {7, "Ph2_YogaChar_Vevivo0.png", "Ph2_YogaChar_Vevivo0.png"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.kind);
        customer->kind = row.kind;
        auto popup = openYoga();
        EXPECT_TRUE(showsPicture(popup->getMother(), row.first));
        tapButton(2);
        EXPECT_TRUE(showsPicture(popup->getMother(), row.afterPose2));
        // Takes the popup away before the next row opens another one in the same area.
        area->removeChild(popup);
    }
}

TEST_F(YogaTest, AFourthPoseInTheLastSecondIsOvertakenByTheTimeOut) {
    auto popup = openYoga(57);
    ek::RefPtr<Yoga> keep(popup);
    for (int i : {1, 2, 3}) tapButton(i);
    // Subtracts the time the three taps have used, so the fourth pose falls at 19.5 s after
    // opening. Its own report would be due at 22.5 s, but the limit at 20 s comes first.
    advance(19.5f - static_cast<float>(sinceOpened()));
    tapButton(4);
    EXPECT_FALSE(dispatcher()->isEnabled());
    ASSERT_GE(runUntilReport(), 0);
    EXPECT_NEAR(sinceOpened(), 20.0, kFrame);
    ASSERT_EQ(area->reports.size(), 1u);
    EXPECT_FALSE(area->reports[0].inputOn);
    EXPECT_EQ(area->reports[0].value, 57);
    // Leaving, the popup switches back on the input it switched off.
    EXPECT_FALSE(inScene(popup));
    EXPECT_TRUE(dispatcher()->isEnabled());
    // Runs to about 24 s, past the 22.5 s at which the overtaken report would have come, to show
    // that the area gets just one.
    advance(4.0f);
    EXPECT_EQ(area->reports.size(), 1u);
}

TEST_F(YogaTest, AMotherWhoLeftIsReportedAsNull) {
    openYoga(57);
    advance(2.0f);
    // The mother leaves while the popup is open. The report must then carry null in her place but
    // still the need id, so the area can tell which need has ended.
    customer->removeFromParent();
    ASSERT_GE(runUntilReport(), 0);
    EXPECT_EQ(area->reports[0].customer, nullptr);
    EXPECT_EQ(area->reports[0].value, 57);
}

}  // namespace
}  // namespace acttest
