// Walk cycles: the cycles of every kind and of each mother's state, the sad walk's threshold, the
// cycle that a walk's direction shows, and the kinds that have none.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "AnimationTestKit.h"

namespace {

using animtest::AnimationTest;
using animtest::fillLook;
using animtest::frames;
using animtest::shows;
using animtest::upTo;

// One looping run of frames for one pose: the frame numbers from first to last fill the name, and
// delay is how long each stays up, in seconds.
struct Cycle {
    const char* format;  // a first %d is the look (baby tag, kid look) where the name has two
    int first;
    int last;
    float delay;
};

// The inputs that choose a character's cycles, followed by the cycle expected on each of the three
// poses. The heart value is a percentage and counts only for characters that have a bubble.
struct WalkCase {
    const char* name;
    int kind;
    int role;
    int mother;  // rotation index for kind 1
    bool pregnant, gowned, carrying;
    float heart;
    Cycle front, side, back;
};

class WalkCycleTest : public AnimationTest {
protected:
    // Watches the three cycles together for 1.6 s: away from its frame's edges, each sprite shows
    // the frame its own cycle is at.
    void expectCycles(const std::vector<std::pair<ek::Sprite*, Cycle>>& cycles, int look) {
        // Entry i holds the expected frame names of cycles[i], in playing order. They are built
        // before the clock starts, so the loop below only has to pick an index.
        std::vector<animtest::Frames> names;
        for (const auto& cycle : cycles) {
            const std::string format = cycle.second.format;
            // A name has two placeholders exactly when its first and last %d stand at different
            // places. "Kids_Side_Walk_%d_%d.png" has them at 15 and 18, so the look is filled in
            // first; with a single %d both searches return the same place and the format is used
            // as it is.
            const bool looks = format.find("%d") != format.rfind("%d");
            names.push_back(
                frames(looks ? fillLook(format, look) : format, upTo(cycle.second.first, cycle.second.last)));
        }
        // Time is measured from here because the cycles have just been started; expectCycles must
        // therefore follow WalkingAnimation with no frame run in between, or every phase would be
        // off.
        const double start = now;
        while (now - start < 1.6) {
            frame();
            const double t = now - start;
            for (std::size_t i = 0; i < cycles.size(); ++i) {
                // The whole part of the phase counts the frames gone by and the fraction tells how
                // far the current one has got. At t = 0.25 with a delay of 0.1 the phase is 2.5,
                // so the third name is due.
                const double phase = t / cycles[i].second.delay;
                const double within = phase - std::floor(phase);
                // Close to a change of frame, rounding in the summed time decides which of two
                // neighbours shows, so only the middle 60 percent of each frame is checked. With a
                // delay of 0.1, t = 0.29 gives 0.9 and is skipped.
                if (within < 0.2 || within > 0.8) continue;
                // The remainder wraps a finished cycle back to its start: with eight names, t =
                // 0.95 at 0.1 s gives 9, and 9 % 8 picks the second name. A cycle that stopped
                // after one round would fail here.
                const std::size_t index = static_cast<std::size_t>(std::floor(phase)) % names[i].size();
                EXPECT_TRUE(shows(cycles[i].first, names[i][index])) << "t " << t << ": " << names[i][index];
            }
        }
    }
};

TEST_F(WalkCycleTest, EachKindAndStateWalksItsCycles) {
    // The mothers' rows show which input wins. Low heart changes the front cycle alone, while side
    // and back stay the same. The gown matters only together with pregnancy, and both a gowned
    // pregnant mother and one carrying a baby keep their own front cycle even at a heart of 10 or
    // 5. The rows at 40 and 40.1 fix the threshold: 40 is still sad.
    const WalkCase cases[] = {
        {"Vevivo Del",
         1,
         2,
         0,
         true,
         true,
         false,
         10,
         {"Vevivo_Front_Walk_Del_P_%d.png", 1, 8, 0.1f},
         {"Vevivo_Side_Walk_Del_P_%d.png", 1, 4, 0.1f},
         {"Vevivo_Back_Del_Walk_%d.png", 1, 7, 0.1f}},
        {"Zazor Del",
         1,
         2,
         1,
         true,
         true,
         false,
         10,
         {"Zazor_Front_Walk_Del_P_%d.png", 1, 8, 0.1f},
         {"Zazor_Side_Walk_Del_P_%d.png", 1, 8, 0.1f},
         {"Zazor_Back_Del_Walk_%d.png", 1, 8, 0.1f}},
        {"Vevivo P sad at 40",
         1,
         2,
         0,
         true,
         false,
         false,
         40,
         {"Vevivo_Front_SadWalk_P_%d.png", 1, 7, 0.1f},
         {"Vevivo_Side_Walk_P_%d.png", 1, 4, 0.1f},
         {"Vevivo_Back_Walk_%d.png", 1, 7, 0.1f}},
        {"Vevivo P at 40.1",
         1,
         2,
         0,
         true,
         false,
         false,
         40.1f,
         {"Vevivo_Front_Walk_P_%d.png", 1, 7, 0.1f},
         {"Vevivo_Side_Walk_P_%d.png", 1, 4, 0.1f},
         {"Vevivo_Back_Walk_%d.png", 1, 7, 0.1f}},
        {"Zazor P sad",
         1,
         2,
         1,
         true,
         false,
         false,
         25,
         {"Zazor_Front_SadWalk_P_%d.png", 1, 8, 0.1f},
         {"Zazor_Side_Walk_P_%d.png", 1, 8, 0.1f},
         {"Zazor_Back_Walk_%d.png", 1, 8, 0.1f}},
        {"Dudodu N",
         1,
         2,
         2,
         false,
         false,
         false,
         100,
         {"Dudodu_Front_Walk_N_%d.png", 1, 8, 0.1f},
         {"Dudodu_Side_Walk_N_%d.png", 1, 8, 0.1f},
         {"Dudodu_Back_Walk_%d.png", 1, 8, 0.1f}},
        {"Zazor N sad",
         1,
         2,
         1,
         false,
         false,
         false,
         20,
         {"Zazor_Front_SadWalk_N_%d.png", 1, 8, 0.1f},
         {"Zazor_Side_Walk_N_%d.png", 1, 8, 0.1f},
         {"Zazor_Back_Walk_%d.png", 1, 8, 0.1f}},
        {"Vevivo N",
         1,
         2,
         0,
         false,
         false,
         false,
         90,
         {"Vevivo_Front_Walk_N_%d.png", 1, 7, 0.1f},
         {"Vevivo_Side_Walk_N_%d.png", 1, 4, 0.1f},
         {"Vevivo_Back_Walk_%d.png", 1, 7, 0.1f}},
        {"Vevivo N sad gowned",
         1,
         2,
         0,
         false,
         true,
         false,
         5,
         {"Vevivo_Front_SadWalk_N_%d.png", 1, 7, 0.1f},
         {"Vevivo_Side_Walk_N_%d.png", 1, 4, 0.1f},
         {"Vevivo_Back_Walk_%d.png", 1, 7, 0.1f}},
        {"Vevivo with baby",
         1,
         2,
         0,
         false,
         false,
         true,
         5,
         {"Vevivo_Front_WalkBaby_N_%d_%d.png", 1, 6, 0.1f},
         {"Vevivo_Side_WalkBaby_N_%d_%d.png", 1, 6, 0.1f},
         {"Vevivo_Back_Walk_WB_%d.png", 1, 8, 0.1f}},
        {"Dudodu with baby",
         1,
         2,
         2,
         false,
         false,
         true,
         5,
         {"Dudodu_Front_WalkBaby_N_%d_%d.png", 1, 6, 0.1f},
         {"Dudodu_Side_WalkBaby_N_%d_%d.png", 1, 6, 0.1f},
         {"Dudodu_Back_Walk_WB_%d.png", 1, 8, 0.1f}},
        {"doctor",
         3,
         3,
         0,
         false,
         false,
         false,
         100,
         {"Doctor_Front_Walk_%d.png", 1, 8, 0.1f},
         {"Doctor_Side_Walk_%d.png", 1, 7, 0.15f},
         {"Doctor_Back_Walk_%d.png", 1, 8, 0.1f}},
        {"doctor carrying",
         3,
         3,
         0,
         false,
         false,
         true,
         100,
         {"Doctor_FrontWithBaby_Walk%d_%d.png", 1, 8, 0.1f},
         {"Doctor_Side_WithBaby_Walk_%d_%d.png", 1, 7, 0.15f},
         {"Doctor_BackWithBaby_Walk_%d.png", 1, 8, 0.1f}},
        {"servant",
         6,
         4,
         0,
         false,
         false,
         false,
         100,
         {"Servant_Front_Walk_%d.png", 0, 7, 0.07f},
         {"Servant_Side_Walk_%d.png", 0, 12, 0.07f},
         {"Servant_Back_Walk_%d.png", 0, 6, 0.1f}},
        {"kid",
         7,
         6,
         0,
         false,
         false,
         false,
         100,
         {"Kids_Front_Walk_%d_%d.png", 1, 5, 0.07f},
         {"Kids_Side_Walk_%d_%d.png", 1, 5, 0.1f},
         {"Kids_Back_Walk_%d_%d.png", 1, 5, 0.07f}},
        {"teacher",
         8,
         7,
         0,
         false,
         false,
         false,
         100,
         {"Teacher_Front_Walk_%d.png", 1, 8, 0.07f},
         {"Teacher_Side_Walk_%d.png", 1, 8, 0.07f},
         {"Teacher_Back_Walk_%d.png", 1, 8, 0.1f}},
    };
    for (const WalkCase& k : cases) {
        SCOPED_TRACE(k.name);
        // Kinds 7 and 8 are made with 4, kind 6 with 2 and the others with 3.
        const int number = k.kind >= 7 ? 4 : k.kind == 6 ? 2 : 3;
        Character* c = make(number, k.kind, k.role, k.pregnant, k.mother);
        c->gowned = k.gowned;
        c->carrying = k.carrying;
        // The heart has to be set before WalkingAnimation, which picks the front cycle from it.
        // Not every kind has a bubble, hence the check.
        if (c->bubble) c->bubble->mainProgress->setPercentage(k.heart);
        c->WalkingAnimation();
        // Filling the heart again makes the sad rows prove this: a cycle chosen anew during the
        // walk would switch to the ordinary front frames and fail.
        if (c->bubble) c->bubble->mainProgress->setPercentage(100);  // read once, at the start
        // Kids are told apart by kidLook, the others by babyTag. The value reaches only names with
        // two placeholders.
        const int look = k.kind == 7 ? c->kidLook : c->babyTag;
        // All three poses are animated at once, whichever is visible, and one action each means
        // that no second cycle runs on top of the first.
        for (ek::Sprite* pose : {c->front, c->side, c->back})
            EXPECT_EQ(pose->getNumberOfRunningActions(), 1u);
        expectCycles({{c->front, k.front}, {c->side, k.side}, {c->back, k.back}}, look);
    }
}

// Rows count downward from the top of the map, so from (5, 5) a target in row 10 lies below and
// shows the front, while one in row 1 shows the back. Left and right share the side frames, and a
// scaleX of -1 mirrors them for left.
TEST_F(WalkCycleTest, AWalkShowsThePoseOfItsDirection) {
    struct Case {
        int toX, toY;
        // A pointer to member lets the table name the expected pose before any kid exists; it is
        // applied to each new kid below.
        ek::Sprite* Character::*pose;
        const char* format;
        float scaleX;
    } cases[] = {{10, 5, &Character::side, "Kids_Side_Walk_%d_%d.png", 1},
                 {1, 5, &Character::side, "Kids_Side_Walk_%d_%d.png", -1},
                 {5, 10, &Character::front, "Kids_Front_Walk_%d_%d.png", 1},
                 {5, 1, &Character::back, "Kids_Back_Walk_%d_%d.png", 1}};
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.toX) + "," + std::to_string(k.toY));
        Character* kid = make(4, 7, 6);
        kid->setPosition(chartest::tileCentre(5, 5, 24));
        kid->moveToward(chartest::tileCentre(k.toX, k.toY, 24), -1, kid);
        // 0.05 s is shorter than the shortest frame delay of these cycles, 0.07 s, so the first
        // frame must still be showing.
        advanceTo(now + 0.05);
        ek::Sprite* shown = kid->*k.pose;
        EXPECT_TRUE(shown->isVisible());
        EXPECT_EQ(shown->getScaleX(), k.scaleX);
        // The inner call fills in the look and the outer one the frame number: a look of 2 gives
        // "Kids_Side_Walk_2_1.png".
        EXPECT_TRUE(shows(shown, fillLook(fillLook(k.format, kid->kidLook), 1)));
        for (ek::Sprite* other : {kid->front, kid->side, kid->back, kid->frontSit}) {
            if (other != shown) {
                EXPECT_FALSE(other->isVisible());
            }
        }
    }
}

TEST_F(WalkCycleTest, AMotherWithHerNewbornWalksWithoutGlows) {
    Character* c = make(3, 1, 2, false);
    c->carrying = true;
    // The glows are switched on first, so that finding them hidden afterwards can only be the work
    // of WalkingAnimation.
    for (ek::Sprite* glow : {c->frontSitGlow, c->bedGlow, c->extraPoseGlow}) glow->setVisible(true);
    c->WalkingAnimation();
    for (ek::Sprite* glow : {c->frontSitGlow, c->bedGlow, c->extraPoseGlow}) EXPECT_FALSE(glow->isVisible());
}

TEST_F(WalkCycleTest, KindsWithoutCyclesKeepWhatTheirSpritesDo) {
    for (int kind : {5, 9, 0}) {
        SCOPED_TRACE(kind);
        Character* c = make(3, kind, 2);
        // Some of these kinds may come without a front sprite; one is added so that the same check
        // can run for each kind.
        if (!c->front) {
            c->front = ek::Sprite::create();
            c->addChild(c->front);
        }
        // An endless action stands for whatever the sprite was doing. It cannot run out by itself,
        // so a changed count would come from WalkingAnimation stopping it or adding a cycle.
        c->front->runAction(ek::RepeatForever::create(ek::DelayTime::create(1)));
        const std::size_t running = c->front->getNumberOfRunningActions();
        c->WalkingAnimation();
        EXPECT_EQ(c->front->getNumberOfRunningActions(), running);
    }
}

}  // namespace
