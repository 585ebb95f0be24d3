// The need bubble: pictures, thinking dots, the green and heart patience bars end to end, pause and
// resume, praise and tips with their coins, the doctor's and the station bubbles, and the mood.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CharacterTestKit.h"
#include "areas/hospital/Phase1Config.h"
#include "scene/Label.h"
#include "storage/Settings.h"

namespace {

using chartest::CharacterTest;
using chartest::TestArea;

const ek::Vec2 kWaitingChair(808, 136);  // hospital point 7

// Each test puts a ward on the scene, seats a customer or hangs a bare bubble, starts it with
// ShowThinkingPopup or ShowPopup, and then moves the frame clock with run() and reads the bars,
// labels and roles. Nothing waits for real time, so every duration below is a sum of run() calls.
// Areas come through makeArea, which also sets the global CurrentPhase that the bubble's pictures
// depend on.
class BubbleTest : public CharacterTest {
protected:
    // The real map and station table, needed wherever a test relies on hospital points, such as
    // the 38 a leaving customer heads for.
    TestArea* hospital() {
        return makeArea(1, ek::TMXTiledMap::create("Phase1.tmx"), Phase1Config::create());
    }
    // A bare floor of 1024 by 768 units with no stations, for tests where just the area number
    // matters. A second area does not remove the first: both stay on the scene and keep ticking,
    // but CurrentPhase now names the newer one.
    TestArea* openArea(int number) {
        return makeArea(number, chartest::mapFromRows(chartest::openFloor(32, 24)),
                        chartest::TestStationTable::create({}));
    }
    // A customer seated at `point` with her first need shown at once.
    Character* seatedCustomer(TestArea* area, int point, std::vector<int> needs,
                              ek::Vec2 at = kWaitingChair) {
        // Kind 1 with role 2 is a customer; the tests see her leave when getRole() turns 0. The
        // tag goes up with each call, so several customers in one test stay distinct.
        Character* c = area->addCharacter(at, 1, 2, true, nextTag++);
        // Setting the destination does not walk her there: the point number decides how the bubble
        // treats her (waiting place, bed, cash desk), while `at` is merely where she is drawn.
        c->setDestination(point);
        c->setCharacterActivity(needs);
        return c;
    }
    // Praise and tips appear as a label that is a direct child of the bubble, so null here means
    // that neither is on show.
    static ek::Label* labelOf(const ek::Node* node) {
        for (ek::Node* child : node->getChildren()) {
            if (auto* label = dynamic_cast<ek::Label*>(child)) return label;
        }
        return nullptr;
    }
    // Reward coins are recognised by their z order of 1000 among the area's direct children. The
    // test area puts its map at 100 and its characters at 10, so neither is counted.
    static int coinsFlying(const ek::Node* area) {
        int count = 0;
        for (ek::Node* child : area->getChildren()) {
            if (child->getLocalZOrder() == 1000 && dynamic_cast<ek::Sprite*>(child)) ++count;
        }
        return count;
    }
    // Pictures are compared by texture pointer, which works because sprites made from the same
    // file share one cached texture.
    static const ek::Texture2D* texture(const char* file) { return ek::Sprite::create(file)->getTexture(); }

    int nextTag = 1001;
};

// Level 1 of the hospital: the reveal, 1 s, the green bar in 10 s, the full heart bar in 30 s, then
// the bubble shrinks for 0.5 s and she walks out: 41.5 s after the reveal.
TEST_F(BubbleTest, PatienceRunsOutFortyOneAndAHalfSecondsAfterTheReveal) {
    TestArea* ward = hospital();
    Character* c = seatedCustomer(ward, 7, {24});
    // The true makes the need show at once, without thinking dots, so this call is second 0 of all
    // the times below.
    c->ShowThinkingPopup(ek::Vec2(0, 0), true);
    CharacterPopup* bubble = c->bubble;
    EXPECT_TRUE(bubble->mainProgressBack->isVisible());
    EXPECT_TRUE(logged("Runaction2"));

    // Still inside the first second after the reveal, in which the green bar must not move yet.
    run(0.95);
    EXPECT_FLOAT_EQ(bubble->popupProgress->getPercentage(), 100.0f);
    // 6 s in all: 1 s of waiting and 5 of the 10 green seconds, so half of the bar is left.
    run(5.05);  // 6 s
    EXPECT_NEAR(bubble->popupProgress->getPercentage(), 50.0f, 0.5f);
    EXPECT_FLOAT_EQ(bubble->getPercentage(), 100.0f);
    // The green bar ends at 11 s. Just before that a sliver of it remains and the heart bar must
    // still be untouched, as the two run one after the other.
    run(4.9);  // 10.9 s
    EXPECT_GT(bubble->popupProgress->getPercentage(), 0.0f);
    EXPECT_FLOAT_EQ(bubble->getPercentage(), 100.0f);
    run(15.1);  // 26 s: half the heart bar gone
    EXPECT_FLOAT_EQ(bubble->popupProgress->getPercentage(), 0.0f);
    EXPECT_NEAR(bubble->getPercentage(), 50.0f, 0.5f);
    // The heart bar ran out at 41 s (1 + 10 + 30), but the bubble is still shrinking, so she must
    // not have left yet.
    run(15.4);  // 41.4 s
    EXPECT_EQ(c->getRole(), 2);
    EXPECT_FLOAT_EQ(bubble->getPercentage(), 0.0f);
    EXPECT_TRUE(logged("Runaction5"));
    // Past 41.5 s the shrink is done, and its end is what turns her role to 0 and sends her to the
    // exit, point 38.
    run(0.2);  // 41.6 s
    EXPECT_EQ(c->getRole(), 0);
    EXPECT_EQ(c->destination, 38);
    EXPECT_FLOAT_EQ(bubble->popupBack->getScaleX(), 0.0f);
}

// The heart bar is a customer's patience for her whole visit: hiding the bubble stops it and the
// next need carries on from the same value, while the green bar starts full for each need.
TEST_F(BubbleTest, TheHeartBarDrainsOnItsOwnNodeAndIsNeverRefilled) {
    TestArea* ward = hospital();
    Character* c = seatedCustomer(ward, 7, {24, 29});
    c->ShowThinkingPopup(ek::Vec2(0, 0), true);
    CharacterPopup* bubble = c->bubble;
    // One second into the heart phase (1 + 10 + 1), so the bar stands near 96.7 and there is a
    // loss to carry over.
    run(12.0);
    // The running action must sit on the heart bar's own node. Were it on the green bar's node,
    // refilling the green bar for the next need would disturb it.
    EXPECT_EQ(bubble->popupProgress->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(bubble->mainProgress->getNumberOfRunningActions(), 1u);
    EXPECT_EQ(bubble->mainProgress->getParent(), bubble->mainProgressBack);
    EXPECT_EQ(bubble->mainProgressBack->getParent(), bubble);
    const float h = bubble->getPercentage();
    EXPECT_LT(h, 100.0f);

    // The area takes the need away and shows the next one: the green bar starts over, the heart bar
    // keeps what is left of it.
    c->HideThinkingPopup();
    EXPECT_EQ(bubble->mainProgress->getNumberOfRunningActions(), 0u);
    EXPECT_FLOAT_EQ(bubble->popupBack->getScaleX(), 0.0f);
    // The finished need has to be taken off before the next show, so that 29 is the one that comes
    // up.
    c->DoneActivity(24);
    c->ShowThinkingPopup(ek::Vec2(0, 0), true);
    EXPECT_FLOAT_EQ(bubble->popupProgress->getPercentage(), 100.0f);
    EXPECT_FLOAT_EQ(bubble->getPercentage(), h);
    // 1 s of waiting and 9.5 s of green: the heart bar must stand exactly where it was, hence the
    // comparison without a tolerance.
    run(10.5);
    EXPECT_FLOAT_EQ(bubble->getPercentage(), h);  // the green phase again
    // 11.5 s after the second reveal, half a second into the heart phase, so the bar moves again
    // from its old value.
    run(1.0);
    EXPECT_LT(bubble->getPercentage(), h);
}

// Level 1 of the hospital: paused half way through the 10 s green phase, resumed 3 s later, she
// waits the 5 s of green she had left and then the whole 30 s heart bar, hearts floating off it.
TEST_F(BubbleTest, AResumeGoesOnWithTheTimeEachBarHadLeft) {
    TestArea* ward = hospital();
    // Kept alive: she leaves the stage once her patience is gone, and the test reads her after that.
    ek::RefPtr<Character> c(seatedCustomer(ward, 7, {24}));
    c->ShowThinkingPopup(ek::Vec2(0, 0), true);
    // The bubble is held like its owner, so both pointers stay valid after she has left the stage.
    ek::RefPtr<CharacterPopup> bubble(c->bubble);
    // 1 s of waiting and 5 s of green, so the pause falls at half of the green bar.
    run(6.0);
    bubble->PauseProgress();
    const float green = bubble->popupProgress->getPercentage();
    EXPECT_NEAR(green, 50.0f, 0.5f);
    run(3.0);
    EXPECT_FLOAT_EQ(bubble->popupProgress->getPercentage(), green);
    EXPECT_FLOAT_EQ(bubble->getPercentage(), 100.0f);

    bubble->ResumeProgress();
    // A tenth of the bar goes in 1 s, the same speed as before the pause. Restarting a full 10 s
    // run from the remaining 50 would lose just 5 in that time.
    run(1.0);
    EXPECT_NEAR(bubble->popupProgress->getPercentage(), green - 10.0f, 0.5f);
    EXPECT_FLOAT_EQ(bubble->getPercentage(), 100.0f);  // the heart bar waits for the green one
    // 5.2 s after the resume: the green bar is empty.
    run(4.2);
    EXPECT_FLOAT_EQ(bubble->popupProgress->getPercentage(), 0.0f);
    // 6.2 s after the resume, 1.2 s into the heart phase: the bar has begun to fall and a heart,
    // tag 555, hangs on its back plate.
    run(1.0);
    EXPECT_LT(bubble->getPercentage(), 100.0f);
    EXPECT_NE(bubble->mainProgressBack->getChildByTag(555), nullptr);
    // The heart bar runs from 5 s to 35 s after the resume, so at 34.8 s under one percent is left
    // and she must still be a customer.
    run(28.6);  // 34.8 s after the resume
    EXPECT_GT(bubble->getPercentage(), 0.0f);
    EXPECT_EQ(c->getRole(), 2);
    run(1.0);  // the bar empty at 35 s, the bubble shrunk 0.5 s later
    EXPECT_EQ(c->getRole(), 0);
}

// Resumed in the heart phase, or with no green phase at all (a delivery mother back from away):
// the heart bar drains from where it stands and the hearts float, one chain only.
TEST_F(BubbleTest, AResumeWithTheGreenBarEmptyRunsTheHeartBarAndItsHearts) {
    // Counts visible hearts alone, because the first heart of a chain is made hidden and would
    // blur the limits checked below.
    auto hearts = [](CharacterPopup* bubble) {
        int count = 0;
        for (ek::Node* child : bubble->mainProgressBack->getChildren()) {
            if (child->getTag() == 555 && child->isVisible()) ++count;
        }
        return count;
    };
    TestArea* ward = hospital();
    Character* c = seatedCustomer(ward, 7, {24});
    c->ShowThinkingPopup(ek::Vec2(0, 0), true);
    CharacterPopup* bubble = c->bubble;
    // 1 s of waiting, 10 s of green and 9 s of the heart bar, which leaves 100 - 30 = 70 percent.
    run(20.0);
    bubble->PauseProgress();
    const float h = bubble->getPercentage();
    EXPECT_NEAR(h, 100.0f - 9.0f * 100.0f / 30.0f, 0.5f);
    run(5.0);
    bubble->ResumeProgress();
    // Five more seconds take 16.7 percent, from about 70 to about 53; the 5 s spent paused must
    // cost nothing.
    run(5.0);
    // One heart a second, each living 2 s, keeps two or three on show. A second chain started by
    // the resume would bring about four, which the upper limit catches.
    EXPECT_LE(hearts(bubble), 3);
    EXPECT_GE(hearts(bubble), 1);
    EXPECT_NEAR(bubble->getPercentage(), h - 5.0f * 100.0f / 30.0f, 0.5f);

    TestArea* delivery = openArea(3);
    // Point 15 is neither a waiting place nor one of the beds 12 to 14: showing the need starts no
    // bar, but a resume does start the heart bar.
    Character* mom = seatedCustomer(delivery, 15, {30}, ek::Vec2(300, 300));
    mom->ShowThinkingPopup(ek::Vec2(0, 0), true);
    EXPECT_FLOAT_EQ(mom->bubble->popupProgress->getPercentage(), 0.0f);
    // Three seconds without a heart show that nothing was running before the resume below.
    run(3.0);
    EXPECT_EQ(hearts(mom->bubble), 0);
    mom->bubble->ResumeProgress();
    run(1.5);
    EXPECT_GE(hearts(mom->bubble), 1);
    EXPECT_LE(hearts(mom->bubble), 2);
    EXPECT_LT(mom->bubble->getPercentage(), 100.0f);
}

// A bubble with progress switched off shows its need but can never cost the customer her patience,
// and a resume must not bring the timers in by the back door.
TEST_F(BubbleTest, WithoutProgressNoBarEverRuns) {
    TestArea* ward = hospital();
    Character* c = seatedCustomer(ward, 7, {24});
    // Has to be set before the bubble is shown, since showing it is what starts the bars.
    c->bubble->progressEnabled = false;
    c->ShowThinkingPopup(ek::Vec2(0, 0), true);
    EXPECT_TRUE(c->bubble->needPicture->isVisible());
    EXPECT_FALSE(c->bubble->mainProgressBack->isVisible());
    c->bubble->ResumeProgress();
    // Well beyond the 41.5 s after which an ordinary hospital customer leaves.
    run(60.0);
    EXPECT_FLOAT_EQ(c->bubble->getPercentage(), 100.0f);
    EXPECT_FLOAT_EQ(c->bubble->popupProgress->getPercentage(), 100.0f);
    EXPECT_EQ(c->getRole(), 2);
}

// Praise needs more than 80 percent of green left, a customer who is neither at a waiting place
// nor paying, and two draws: the first odd, the second even. That is one half times one half,
// hence one in four.
TEST_F(BubbleTest, PraiseComesOneTimeInFourForQuickService) {
    struct Case {
        const char* what;
        float green;
        int point;
        int need;
        std::vector<uint32_t> draws;
        const char* label;  // null: no praise
        int bonus;
    } cases[] = {
        {"quick", 95, 1, 24, {1, 0}, "Quick! +2", 2},
        {"nice", 85, 1, 24, {1, 0}, "Nice! +1", 1},
        {"at 80 no draw is made", 80, 1, 24, {}, nullptr, 0},
        {"first draw even", 95, 1, 24, {0}, nullptr, 0},
        {"second draw odd", 95, 1, 24, {1, 1}, nullptr, 0},
        {"at a waiting place", 95, 8, 24, {}, nullptr, 0},
        {"when paying", 95, 1, 98, {}, nullptr, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        TestArea* ward = hospital();
        Character* c = seatedCustomer(ward, k.point, {k.need});
        // Set before the show, because the praise is judged by the green bar left from the last
        // need, and showing the next need fills that bar again.
        c->bubble->popupProgress->setPercentage(k.green);
        // Scripted as late as possible, so that no draw made while the ward and the customer are
        // set up can use up these values.
        scriptRandom(k.draws);
        c->ShowThinkingPopup(ek::Vec2(0, 0), true);
        EXPECT_EQ(unusedRandom(), 0u);
        ek::Label* label = labelOf(c->bubble);
        if (!k.label) {
            EXPECT_EQ(label, nullptr);
            // Longer than the 1.3 s by which a bonus would have been credited.
            run(1.5);
            EXPECT_TRUE(ward->creditedCoins.empty());
            ward->removeFromParent();
            continue;
        }
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getString(), k.label);
        EXPECT_EQ(label->getLocalZOrder(), 100);
        EXPECT_EQ(label->getOutlineSize(), 2);
        // The label stands first and the coins are paid as it goes: nothing at 1.1 s, the whole
        // bonus in one credit by 1.3 s.
        run(1.1);
        EXPECT_TRUE(ward->creditedCoins.empty());
        run(0.2);
        EXPECT_EQ(ward->creditedCoins, std::vector<int>{k.bonus});
        // Five coins fly whether the bonus is 1 or 2; the number of sprites is for show and says
        // nothing about the amount.
        EXPECT_EQ(coinsFlying(ward), 5);
        EXPECT_EQ(labelOf(c->bubble), nullptr);
        run(1.5);
        EXPECT_EQ(coinsFlying(ward), 0);
        ward->removeFromParent();
    }
}

// The rows fit a tip of 1 below level 8, 1 + draw % 2 from level 8 and 1 + draw % 3 from level 20,
// doubled by power-up 2. At level 20 a draw of 5 gives 1 + 2 = 3; at level 25 a draw of 4 gives 1
// + 1 = 2, doubled to 4.
TEST_F(BubbleTest, TipsGrowWithTheLevelAndDoubleWithExtraTips) {
    struct Case {
        int level;
        int power;
        std::vector<uint32_t> draws;
        int tip;
    } cases[] = {
        {1, -1, {}, 1},   {7, -1, {}, 1},   {8, -1, {1}, 2}, {8, -1, {0}, 1}, {19, -1, {3}, 2},
        {20, -1, {5}, 3}, {20, -1, {3}, 1}, {25, 2, {4}, 4}, {3, 2, {}, 2},
    };
    // The stored total lives on between the cases of one test, so it is compared with a running
    // sum (1, 2, 4, 5, ...), whereas the credited coins start afresh with each ward.
    int total = 0;
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.level) + "/" + std::to_string(k.power));
        CurrentLevel = k.level;
        PowerUp = k.power;
        TestArea* ward = hospital();
        Character* c = seatedCustomer(ward, 1, {24});
        scriptRandom(k.draws);
        c->bubble->addTips();
        EXPECT_EQ(unusedRandom(), 0u);
        total += k.tip;
        // The total is written as soon as the tip is given; the area's coins follow later, within
        // 0.6 s.
        EXPECT_EQ(ek::Settings::getInstance().getIntegerForKey("addTotalTips"), total);
        ek::Label* label = labelOf(c->bubble);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getString(), "Tips +" + std::to_string(k.tip));
        run(0.6);
        EXPECT_EQ(ward->creditedCoins, std::vector<int>{k.tip});
        ward->removeFromParent();
    }
}

// Both rewards are called directly on a doctor (kind 3, role 3). The green bar is set to 95, which
// would count as quick for a customer, so the refusal has to come from who she is.
TEST_F(BubbleTest, WorkersGetNeitherTipsNorPraise) {
    TestArea* ward = openArea(3);
    Character* doctor = ward->addCharacter(ek::Vec2(300, 300), 3, 3, false, 77777);
    scriptRandom({0});
    doctor->bubble->addTips();
    doctor->bubble->popupProgress->setPercentage(95);
    doctor->bubble->addAppreciation();
    EXPECT_EQ(labelOf(doctor->bubble), nullptr);
    EXPECT_EQ(ek::Settings::getInstance().getIntegerForKey("addTotalTips"), 0);
}

// The doctor's bubble takes its need as an argument and has no patience: no dots, an invisible
// green bar and a heart bar that stays full.
TEST_F(BubbleTest, TheDoctorsBubbleShowsAtOnceWithoutTimers) {
    TestArea* ward = openArea(3);
    Character* doctor = ward->addCharacter(ek::Vec2(300, 500), 3, 3, false, 77777);
    doctor->ShowThinkingPopupDoctor(25, ek::Vec2(0, 0));
    CharacterPopup* bubble = doctor->bubble;
    EXPECT_FALSE(bubble->isBusyCharacter());
    EXPECT_TRUE(bubble->needPicture->isVisible());
    EXPECT_EQ(bubble->popupBack->getTexture(), texture("Character_Popup2.png"));
    EXPECT_EQ(bubble->popupProgress->getOpacity(), 0);
    // With a customer's timers the green bar would be gone at 11 s and the heart bar down by about
    // 13 percent at 15 s.
    run(15.0);
    EXPECT_FLOAT_EQ(bubble->getPercentage(), 100.0f);
    EXPECT_FALSE(bubble->mainProgressBack->isVisible());

    // The background depends on how high the doctor stands and is chosen when the bubble is shown,
    // so the move must come before the second call. 500 gives one picture and 400 the other.
    doctor->setPositionY(400);
    doctor->ShowThinkingPopupDoctor(26, ek::Vec2(0, 0));
    EXPECT_EQ(bubble->popupBack->getTexture(), texture("Character_Popup.png"));
}

// In a delivery bed the bars neither start with the bubble nor with a resume; at a waiting place
// such as point 9 the green bar runs as usual.
TEST_F(BubbleTest, DeliveryMothersLosePatienceOnlyWhileTheyWait) {
    TestArea* ward = openArea(3);
    for (int bed : {12, 13, 14}) {
        SCOPED_TRACE(bed);
        Character* inBed = seatedCustomer(ward, bed, {30}, ek::Vec2(200 + 50 * bed, 300));
        inBed->ShowThinkingPopup(ek::Vec2(0, 0), true);
        EXPECT_FLOAT_EQ(inBed->bubble->popupProgress->getPercentage(), 0.0f);
        EXPECT_EQ(inBed->bubble->popupProgress->getNumberOfRunningActions(), 0u);
        // A resume with an empty green bar would normally start the heart bar, as it does at point
        // 15; for these beds it must do nothing.
        inBed->bubble->ResumeProgress();
        EXPECT_EQ(inBed->bubble->mainProgress->getNumberOfRunningActions(), 0u);
    }

    Character* waiting = seatedCustomer(ward, 9, {30}, ek::Vec2(400, 300));
    waiting->ShowThinkingPopup(ek::Vec2(0, 0), true);
    EXPECT_EQ(waiting->bubble->popupProgress->getNumberOfRunningActions(), 1u);
}

// A bubble hung on a station has no customer to send away. Its timers still run, but their end
// leaves it standing at full size.
TEST_F(BubbleTest, AStationBubbleNeverHidesItself) {
    TestArea* ward = hospital();
    ek::Sprite* station = ek::Sprite::create("Popup_ClinicChair_1.png");
    ward->addChild(station);
    CharacterPopup* bubble = CharacterPopup::create();
    station->addChild(bubble);
    bubble->setCustomerActivity(24, -1);
    EXPECT_FALSE(bubble->isBusyCharacter());  // no thinking placeholder without a customer
    bubble->ShowPopup(false);
    EXPECT_TRUE(logged("Runaction4"));
    EXPECT_FALSE(bubble->mainProgressBack->isVisible());
    // A customer's bubble would have closed at 41.5 s. Here the heart bar is empty by then, though
    // its back plate was never shown, and the bubble keeps its scale of 1.
    run(45.0);
    EXPECT_FLOAT_EQ(bubble->getPercentage(), 0.0f);
    EXPECT_FLOAT_EQ(bubble->popupBack->getScaleX(), 1.0f);

    // Its thinking dots last 4 s before the picture.
    CharacterPopup* thinking = CharacterPopup::create();
    station->addChild(thinking);
    // The dots are queued by hand, ahead of need 21, because without a customer the bubble does
    // not add them itself. They last 4 s here against 2.5 s for a customer.
    thinking->setCustomerActivity(CharacterPopup::kThinking, -1);
    thinking->setCustomerActivity(21, -1);
    thinking->ShowPopup(true);
    EXPECT_TRUE(logged("Runaction3"));
    run(3.9);
    EXPECT_TRUE(thinking->isBusyCharacter());
    run(0.2);
    EXPECT_FALSE(thinking->isBusyCharacter());
}

// Here the bubble is shown with the dots first: it grows, counts as busy while they stand, and
// reveals the need between 2.4 and 2.6 s.
TEST_F(BubbleTest, ACustomersThinkingDotsLastTwoAndAHalfSecondsBeforeHerNeed) {
    TestArea* ward = hospital();
    Character* c = seatedCustomer(ward, 7, {24});
    CharacterPopup* bubble = c->bubble;
    ASSERT_NE(bubble, nullptr);
    bubble->setCustomerActivity(24, -1);  // a customer's need comes behind her thinking dots
    bubble->ShowPopup(true);
    EXPECT_TRUE(logged("Runaction1"));
    run(2.4);
    EXPECT_TRUE(bubble->isBusyCharacter());
    // This log line marks the reveal of the need, so its absence shows that the patience timers
    // have not been started early.
    EXPECT_FALSE(logged("Runaction2"));
    EXPECT_NEAR(bubble->popupBack->getScale(), 1.0f, 1e-3);  // grown to full size by 2 s
    run(0.2);
    EXPECT_FALSE(bubble->isBusyCharacter());
    EXPECT_TRUE(logged("Runaction2"));
}

// The same need id means different things in different areas: 49 is a baby picture in area 3 and
// the digger with the tub in area 5. The bubble looks at CurrentPhase to choose.
TEST_F(BubbleTest, PicturesByAreaAndNeed) {
    struct Case {
        int area;
        int need;
        const char* picture;
    } cases[] = {
        {1, 2, "Popup_ClinicChair_1.png"},
        {1, 31, "Popup_Medicine_1.png"},
        {1, 34, "Popup_Medicine_4.png"},
        {1, 24, "Popup_Trolley_Item_8.png"},
        {2, 42, "Phase2_Thinking_HeadPhone_3.png"},
        {2, 12, "Phase2_Thinking_Bath.png"},
        {2, 54, "Phase2_Thinking_Sandwich_Coffee.png"},
        {2, 57, "Phase2_Thinking_Servant.png"},
        {3, 44, "P3_BabyPopup_1.png"},
        {3, 49, "P3_BabyPopup_6.png"},
        {3, 16, "Popup_P3_BabyBed_1.png"},
        {4, 53, "P4_Popup_8.png"},
        {5, 49, "Phase2_Thinking_Combo_Digger_Tub.png"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.area) + "/" + std::to_string(k.need));
        // Set directly, as no area is made here; it must be in place before setTextures is called.
        CurrentPhase = k.area;
        CharacterPopup* bubble = CharacterPopup::create();
        scene()->addChild(bubble);
        bubble->setTextures(k.need, -1);
        EXPECT_EQ(bubble->needPicture->getTexture(), texture(k.picture));
        EXPECT_TRUE(bubble->needPicture->isVisible());
        // A need without a picture leaves the last one.
        bubble->setTextures(97, -1);
        EXPECT_EQ(bubble->needPicture->getTexture(), texture(k.picture));
        bubble->removeFromParent();
    }
}

// One bubble goes through all the needs in turn. As a need without a picture keeps the last one, a
// lost mapping shows up as the picture of the row before, wherever the two rows differ.
TEST_F(BubbleTest, EveryDeliveryNeedShowsItsPicture) {
    const std::vector<std::pair<int, const char*>> table = {{12, "Popup_P3_Mamma_Bed_N_1.png"},
                                                            {13, "Popup_P3_Mamma_Bed_N_1.png"},
                                                            {14, "Popup_P3_Mamma_Bed_N_1.png"},
                                                            {18, "Popup_P3_Towel.png"},
                                                            {19, "Popup_P3_BabyBath_1.png"},
                                                            {20, "Popup_P3_BabyBath_1.png"},
                                                            {21, "Popup_P3_WeightMachine_1.png"},
                                                            {22, "Popup_P3_WeightMachine_1.png"},
                                                            {23, "Popup_P3_BathBed_1.png"},
                                                            {24, "Popup_P3_BathBed_1.png"},
                                                            {25, "Popup_P3_CashCounter_Tool_4.png"},
                                                            {26, "Popup_P3_CashCounter_Tool_2.png"},
                                                            {27, "Popup_P3_CashCounter_Tool_3.png"},
                                                            {28, "Popup_P3_CashCounter_Tool_1.png"},
                                                            {29, "Popup_P3_Coffee_3.png"},
                                                            {30, "Popup_P3_CupboardItem_3.png"},
                                                            {31, "Popup_P3_CupboardItem_5.png"},
                                                            {32, "Popup_P3_CupboardItem_1.png"},
                                                            {33, "Popup_P3_CupboardItem_4.png"},
                                                            {34, "Popup_P3_CupboardItem_2.png"},
                                                            {35, "Popup_P3_ChangingRoom.png"},
                                                            {36, "Popup_P3_Medicine_1.png"},
                                                            {37, "Popup_P3_Medicine_2.png"},
                                                            {38, "Popup_P3_FoodItem_1.png"},
                                                            {39, "Popup_P3_FoodItem_2.png"},
                                                            {40, "Popup_P3_FoodItem_3.png"},
                                                            {42, "DoctorThinkingPopup.png"},
                                                            {43, "Popup_P3_CupboardItem_45.png"},
                                                            {44, "P3_BabyPopup_1.png"},
                                                            {45, "P3_BabyPopup_2.png"},
                                                            {46, "P3_BabyPopup_3.png"},
                                                            {47, "P3_BabyPopup_4.png"},
                                                            {48, "P3_BabyPopup_5.png"},
                                                            {49, "P3_BabyPopup_6.png"},
                                                            {50, "DoctorThinkingPopup.png"}};
    CurrentPhase = 3;
    CharacterPopup* bubble = CharacterPopup::create();
    scene()->addChild(bubble);
    for (const auto& [need, picture] : table) {
        bubble->setTextures(need, -1);
        EXPECT_EQ(bubble->needPicture->getTexture(), texture(picture)) << "need " << need;
    }
}

// The delivery ward's table above, here the other four areas': every need id with its picture.
TEST_F(BubbleTest, EveryNeedOfTheOtherAreasShowsItsPicture) {
    // A range of need ids, both ends included, that share one picture or a numbered series of
    // pictures.
    struct Row {
        int area;
        int first;
        int last;
        const char* picture;  // %d counts 1, 2, ... over first to last
    };
    const Row rows[] = {
        {1, 1, 3, "Popup_ClinicChair_1.png"},
        {1, 4, 6, "Popup_Phase1_Bed_1.png"},
        {1, 11, 11, "Popup_NewsPaper.png"},
        {1, 21, 21, "Popup_Trolley_Item_1.png"},
        {1, 22, 22, "DoctorThinkingPopup.png"},
        {1, 23, 23, "Popup_Trolley_Item_2.png"},
        {1, 24, 24, "Popup_Trolley_Item_8.png"},
        {1, 25, 25, "Popup_Trolley_Item_9.png"},
        {1, 26, 26, "Popup_Trolley_Item_4.png"},
        {1, 27, 27, "Popup_Trolley_Item_5.png"},
        {1, 28, 28, "Popup_Trolley_Item_7.png"},
        {1, 29, 29, "Popup_Phase1WeightMachine_1.png"},
        {1, 30, 30, "Popup_Trolley_Item_3.png"},
        {1, 31, 34, "Popup_Medicine_%d.png"},
        {1, 36, 36, "Popup_WaterBottle_3.png"},
        {2, 11, 12, "Phase2_Thinking_Bath.png"},
        {2, 13, 13, "Phase2_Thinking_Coffee.png"},
        {2, 14, 14, "Phase2_Thinking_Newspaper.png"},
        {2, 15, 15, "Phase2_Thinking_Salad.png"},
        {2, 18, 19, "Phase2_Thinking_Dinning_1.png"},
        {2, 20, 20, "Phase2_Thinking_Choco.png"},
        {2, 21, 21, "Phase2_Thinking_Milk.png"},
        {2, 22, 22, "Phase2_Thinking_Egg.png"},
        {2, 25, 27, "Phase2_Thinking_Juicer_Chair_1.png"},
        {2, 28, 29, "Phase2_Thinking_YogaMate.png"},
        {2, 30, 31, "Phase2_Thinking_MusicChair_1.png"},
        {2, 34, 34, "Phase2_Thinking_2.png"},
        {2, 35, 35, "Phase2_Thinking_5.png"},
        {2, 36, 36, "Phase2_Thinking_6.png"},
        {2, 37, 37, "Phase2_Thinking_1.png"},
        {2, 38, 38, "Phase2_Thinking_3.png"},
        {2, 39, 39, "Phase2_Thinking_4.png"},
        {2, 40, 42, "Phase2_Thinking_HeadPhone_%d.png"},
        {2, 47, 47, "Phase2_Thinking_Sandwich.png"},
        {2, 54, 54, "Phase2_Thinking_Sandwich_Coffee.png"},
        {2, 55, 55, "Phase2_Thinking_shampoo.png"},
        {2, 57, 57, "Phase2_Thinking_Servant.png"},
        {2, 59, 59, "Phase2_Thinking_Flower.png"},
        {2, 60, 60, "Phase2_Thinking_JuiceMachine_1.png"},
        {2, 61, 61, "Phase2_Thinking_JuiceMachine_2.png"},
        {4, 12, 15, "P4_Popup_25.png"},
        {4, 16, 19, "P4_Popup_26.png"},
        {4, 20, 21, "P4_Popup_1.png"},
        {4, 22, 23, "P4_Popup_6.png"},
        {4, 24, 24, "P4_Popup_22.png"},
        {4, 25, 25, "P4_Popup_21.png"},
        {4, 26, 26, "P4_Popup_20.png"},
        {4, 27, 27, "P4_Popup_16.png"},
        {4, 28, 28, "P4_Popup_19.png"},
        {4, 29, 29, "P4_Popup_18.png"},
        {4, 30, 30, "P4_Popup_17.png"},
        {4, 31, 32, "P4_Popup_2.png"},
        {4, 33, 33, "P4_Popup_13.png"},
        {4, 34, 34, "P4_Popup_5.png"},
        {4, 35, 35, "P4_Popup_11.png"},
        {4, 36, 36, "P4_Popup_7.png"},
        {4, 37, 37, "P4_Popup_10.png"},
        {4, 38, 38, "P4_Popup_12.png"},
        {4, 39, 39, "P4_Popup_15.png"},
        {4, 40, 40, "P4_Popup_9.png"},
        {4, 41, 41, "P4_Popup_23.png"},
        {4, 42, 42, "P4_Popup_24.png"},
        {4, 53, 53, "P4_Popup_8.png"},
        {5, 12, 12, "Phase2_Thinking_Balloon.png"},
        {5, 47, 47, "Phase2_Thinking_Balloon.png"},
        {5, 14, 14, "Phase2_Thinking_IceCream.png"},
        {5, 16, 16, "Phase2_Thinking_Candy.png"},
        {5, 17, 17, "Phase2_Thinking_Servant.png"},
        {5, 18, 18, "Phase2_Thinking_Ball.png"},
        {5, 19, 19, "Phase2_Thinking_RockAtack.png"},
        {5, 20, 20, "Phase2_Thinking_Rake.png"},
        {5, 21, 21, "Phase2_Thinking_Bucket.png"},
        {5, 22, 22, "Phase2_Thinking_Digger.png"},
        {5, 23, 23, "Phase2_Thinking_ShowerCane.png"},
        {5, 24, 26, "Phase2_Thinking_Swing_1.png"},
        {5, 27, 27, "Phase2_Thinking_Swimming.png"},
        {5, 28, 28, "Phase2_Thinking_Ring.png"},
        {5, 29, 29, "Phase2_Thinking_Socks.png"},
        {5, 30, 30, "Phase2_Thinking_Duck.png"},
        {5, 31, 31, "Phase2_Thinking_JumpingWire.png"},
        {5, 32, 32, "Phase2_Thinking_Gloves.png"},
        {5, 33, 34, "Phase2_Thinking_Carpet.png"},
        {5, 35, 36, "Phase2_Thinking_Climb.png"},
        {5, 37, 37, "Phase2_Thinking_WaterTub.png"},
        {5, 38, 39, "Phase2_Thinking_Horse_1.png"},
        {5, 40, 40, "Phase2_Thinking_Jumping.png"},
        {5, 46, 46, "Phase2_Thinking_SandPlay.png"},
        {5, 48, 48, "Phase2_Thinking_Combo_Rake_Tub.png"},
        {5, 49, 49, "Phase2_Thinking_Combo_Digger_Tub.png"},
    };
    for (const Row& row : rows) {
        CurrentPhase = row.area;
        // A fresh bubble for each row, so no picture is left over from the row before.
        CharacterPopup* bubble = CharacterPopup::create();
        scene()->addChild(bubble);
        for (int need = row.first; need <= row.last; ++need) {
            // The number counts from 1 at the row's first need: need 33 in the row 31 to 34 gives
            // 33 - 31 + 1 = 3, so Popup_Medicine_3.png. A name without %d stays as it is.
            const std::string picture = ek::formatString(row.picture, need - row.first + 1);
            bubble->setTextures(need, -1);
            EXPECT_EQ(bubble->needPicture->getTexture(), texture(picture.c_str()))
                << "area " << row.area << ", need " << need << ": " << picture;
        }
        bubble->removeFromParent();
    }
}

// The bubble has few sprites and uses them again: the need picture also serves as the lowest coin
// of the pay stack, and the first coin picture also carries a number.
TEST_F(BubbleTest, ThinkingDotsAndTheCoinStack) {
    CharacterPopup* bubble = CharacterPopup::create();
    scene()->addChild(bubble);
    bubble->setTextures(CharacterPopup::kThinking, -1);
    EXPECT_EQ(bubble->needPicture->getTexture(), texture("Popup_Thinking.png"));
    EXPECT_EQ(bubble->needPicture->getNumberOfRunningActions(), 1u);

    // The dots are animated on the need picture itself, so that action is ended before the same
    // sprite becomes a coin.
    bubble->needPicture->stopAllActions();
    bubble->setTextures(CharacterPopup::kPay, -1);
    ek::Sprite* coins[] = {bubble->needPicture, bubble->coinPicture1, bubble->coinPicture2,
                           bubble->coinPicture3};
    // Four coins in one column, each 6 units above the last, with the need picture at the bottom.
    const ek::Vec2 stack[] = {{39, 32}, {39, 38}, {39, 44}, {39, 50}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(coins[i]->isVisible());
        EXPECT_EQ(coins[i]->getTexture(), texture("SingleCoin.png"));
        EXPECT_EQ(coins[i]->getPosition(), stack[i]);
    }

    CurrentPhase = 3;
    // The second argument picks the number picture, here 2; the other calls pass -1 because they
    // show no number.
    bubble->setTextures(15, 2);
    EXPECT_EQ(bubble->coinPicture1->getTexture(), texture("P3_Popup_Number_2.png"));
}

TEST_F(BubbleTest, HeartsFloatOffTheDrainingBar) {
    TestArea* ward = hospital();
    Character* c = seatedCustomer(ward, 7, {24});
    c->ShowThinkingPopup(ek::Vec2(0, 0), true);
    CharacterPopup* bubble = c->bubble;
    // Just after the green bar ends at 11 s, when the first heart exists but the heart bar has
    // barely begun.
    run(11.05);
    auto hearts = [&] {
        std::vector<ek::Node*> found;
        for (ek::Node* child : bubble->mainProgressBack->getChildren()) {
            if (child->getTag() == 555) found.push_back(child);
        }
        return found;
    };
    ASSERT_EQ(hearts().size(), 1u);
    EXPECT_FALSE(hearts()[0]->isVisible());  // made as the green bar ends, before the heart bar runs
    // A second later the next heart has come while the first, which lives 2 s, is still there.
    run(1.0);
    ASSERT_EQ(hearts().size(), 2u);
    ek::Node* second = hearts()[1];
    EXPECT_TRUE(second->isVisible());
    EXPECT_EQ(second->getLocalZOrder(), 10);
    run(5.0);
    EXPECT_LE(hearts().size(), 3u);  // one a second, each for 2 s
    EXPECT_GE(hearts().size(), 2u);
}

// The bubble is never shown here, so no timer moves the bar and the values set by hand stand. The
// stage numbers do not follow the order of the bar: as it falls they go 1, 0, 2, 3, and a refill
// brings back 1.
TEST_F(BubbleTest, MoodFollowsTheHeartBarOncePerCrossing) {
    TestArea* ward = hospital();
    Character* c = seatedCustomer(ward, 7, {24});
    CharacterPopup* bubble = c->bubble;
    frame();
    EXPECT_EQ(bubble->moodStage, 1);
    struct Step {
        float heart;
        int mood;
    } steps[] = {{90, 1}, {80.5f, 0}, {60, 0}, {40.5f, 2}, {30, 2}, {20, 3}, {5, 3}, {100, 1}};
    for (const Step& s : steps) {
        bubble->mainProgress->setPercentage(s.heart);
        // The stage is worked out once a frame, so a new percentage shows in moodStage after the
        // next tick.
        frame();
        EXPECT_EQ(bubble->moodStage, s.mood) << s.heart;
    }
}

// Closing the bubble of a paying customer ends her visit in the same way as lost patience: the
// bubble shrinks for 0.5 s, then her role turns 0 and she heads for point 38.
TEST_F(BubbleTest, ACashOutShrinksTheBubbleThenSheLeaves) {
    TestArea* ward = hospital();
    Character* c = seatedCustomer(ward, 56, {98}, ek::Vec2(744, 408));
    c->ShowThinkingPopup(ek::Vec2(0, 0), true);
    run(1.2);
    c->bubble->AutoHidePopup();
    // 0.45 s is still within the shrink and the next 0.1 s goes past its end, so the two checks
    // enclose the moment she leaves.
    run(0.45);
    EXPECT_EQ(c->getRole(), 2);
    run(0.1);
    EXPECT_EQ(c->getRole(), 0);
    EXPECT_EQ(c->destination, 38);
    // Her patience must stop with the bubble, or the heart bar would go on draining while she
    // walks out.
    EXPECT_EQ(c->bubble->mainProgress->getNumberOfRunningActions(), 0u);
}

// In the delivery ward she leaves by a forced walk; standing on the exit already, she is gone from
// inside the bubble's own closing step.
TEST_F(BubbleTest, ABubbleMayCloseOnACustomerWhoLeavesAtOnce) {
    // The table's one spot lies exactly where she stands, so her walk out has no distance to cover
    // and ends within the call that starts it.
    TestArea* ward = makeArea(3, chartest::mapFromRows(chartest::openFloor(32, 24)),
                              chartest::TestStationTable::create({{11, ek::Vec2(300, 300), false, {}}}));
    Character* c = seatedCustomer(ward, 11, {98}, ek::Vec2(300, 300));
    // A weak pointer, because she is destroyed during the run below; the plain pointer c must not
    // be used after that.
    ek::WeakPtr<Character> gone(c);
    c->bubble->AutoHidePopup();
    run(0.6);
    // Her leaving asks the area for the next character exactly once, with a delay of 2 s.
    EXPECT_EQ(ward->entries, std::vector<float>{2.0f});
    EXPECT_EQ(gone.get(), nullptr);
}

TEST_F(BubbleTest, TapsOnTheBubbleCountOnlyWhenItStandsStill) {
    TestArea* ward = hospital();
    Character* c = seatedCustomer(ward, 7, {24}, ek::Vec2(400, 300));
    c->ShowThinkingPopup(ek::Vec2(0, 0), true);
    // The background's box is in the bubble's own space, so each point taken from it goes through
    // convertToWorldSpace before the tap.
    const ek::Rect box = c->bubble->popupBack->getBoundingBox();
    const ek::Vec2 inside(box.getMidX(), box.getMidY());
    run(0.5);
    tapAt(c->bubble->convertToWorldSpace(inside));
    EXPECT_FALSE(c->bubble->isTappedPopup());  // still popping in
    run(1.0);
    // The box is read again because the background has grown since the first tap. The point 5
    // units in from its corner shows that the full-size box counts, not just the middle.
    tapAt(c->bubble->convertToWorldSpace(c->bubble->popupBack->getBoundingBox().origin + ek::Vec2(5, 5)));
    EXPECT_TRUE(c->bubble->isTappedPopup());
    // A tap elsewhere clears the flag, so isTappedPopup() tells of the latest tap and not of any
    // earlier one.
    tapAt(ek::Vec2(5, 5));
    EXPECT_FALSE(c->bubble->isTappedPopup());
}

}  // namespace
