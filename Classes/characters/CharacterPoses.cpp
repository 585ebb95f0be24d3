// Character: depth order, bubble placement, tap tests, glows, pose switches and the idle dispatch.
#include <limits>

#include "characters/Character.h"
#include "characters/CharacterFrames.h"
#include "characters/CharacterPopup.h"
#include "core/Globals.h"
#include "core/TapTests.h"
#include "scene/ParticleSystem.h"

using namespace charframes;

namespace {

// Stands for a missing bound, so a one-sided or unbounded range goes through the same test as a
// bounded one.
constexpr float kInf = std::numeric_limits<float>::infinity();

// An interval of one coordinate; each end open or closed.
struct Range {
    float low;
    bool lowClosed;
    float high;
    bool highClosed;
    bool contains(float v) const {
        // The flags matter only for a value exactly on a bound: between(234, 253) refuses 234,
        // while fromUpTo(307, 347) takes 307 and leaves 347 to the next band.
        return (lowClosed ? v >= low : v > low) && (highClosed ? v <= high : v < high);
    }
};
// Holds every finite coordinate, so a band using it for x or y is decided by the other axis alone.
constexpr Range kAny{-kInf, false, kInf, false};
constexpr Range above(float v) {
    return {v, false, kInf, false};
}
constexpr Range below(float v) {
    return {-kInf, false, v, false};
}
constexpr Range atLeast(float v) {
    return {v, true, kInf, false};
}
constexpr Range atMost(float v) {
    return {-kInf, false, v, true};
}
constexpr Range between(float low, float high) {
    return {low, false, high, false};
}
constexpr Range fromUpTo(float low, float high) {  // low <= v < high
    return {low, true, high, false};
}
constexpr Range overUpTo(float low, float high) {  // low < v <= high
    return {low, false, high, true};
}
// Both ends are closed on the same value, so only a coordinate equal to it as a float matches;
// 264.5 misses exactly(264).
constexpr Range exactly(float v) {
    return {v, true, v, true};
}

// One depth band: the first band holding the position gives the z-order; a band that keeps stops
// the search without a change.
struct DepthBand {
    Range x;
    Range y;
    int z;
    bool keeps;
};
// Only fills the z column of a band that keeps; bandOf returns before reading it.
constexpr int kKeep = 0;

// clang-format off
const DepthBand kArea1Bands[] = {
    {kAny, between(234, 253), 15, false},
    {above(721), above(411), 1, false},
    {above(721), above(392), 2, false},
    {above(721), above(380), 3, false},
    {above(721), above(319), 12, false},
    {above(721), above(299), 15, false},
    {above(721), above(205), 16, false},
    {above(721), above(190), 17, false},
    {above(721), above(175), 18, false},
    {above(721), above(130), 21, false},
    {above(721), above(110), 22, false},
    {above(721), kAny, 30, false},
    {between(306, 713), above(390), 1, false},
    {below(339), above(394), 1, false},
    {below(339), above(238), 15, false},
    {below(339), kAny, 24, false},
    {kAny, below(167), 25, false},
};

// Bands overlap, so their order is part of the data. At x 500, y 450 the second band gives 5
// before the 405 to 510 band is reached; at y 420 that later band gives 12. Many spots match
// nothing, such as (500, 300), and the character then keeps her z there.
const DepthBand kArea2Bands[] = {
    {between(406, 668), above(520), 1, false},
    {between(406, 668), above(427), 5, false},
    {below(298), below(248), 32, false},
    {above(785), below(80), 40, false},
    {between(570, 590), below(232), 37, false},
    {above(785), below(232), 36, false},
    {above(870), above(310), 6, false},
    {between(383, 648), overUpTo(405, 510), 12, false},
    {below(680), above(510), 6, false},
    {kAny, exactly(264), 25, false},
    {above(841), above(552), 1, false},
    {below(330), above(438), 21, false},
    {below(330), above(390), 27, false},
};

// Only y counts here. The open ends leave a gap from 340 to 353 inclusive, so at y 345 no band
// matches and the z-order stays as it was.
const DepthBand kArea3Bands[] = {
    {kAny, above(487), 0, false},
    {kAny, above(453), 6, false},
    {kAny, above(353), 10, false},
    {kAny, between(224, 337), 17, false},
    {kAny, between(85, 340), 21, false},
    {kAny, atMost(85), 42, false},
};

// The column between x 586 and 673 drops one z per 40 units of y: y 320 gives 13, y 360 gives 12.
// Its keeping band must stand before the bands for x above 656; at (660, 600) it ends the search,
// where the later band would give -2.
const DepthBand kArea4Bands[] = {
    {between(355, 543), above(427), 6, false},
    {between(586, 673), between(277, 307), 14, false},
    {between(586, 673), fromUpTo(307, 347), 13, false},
    {between(586, 673), fromUpTo(347, 387), 12, false},
    {between(586, 673), fromUpTo(387, 427), 11, false},
    {between(586, 673), fromUpTo(427, 467), 10, false},
    {between(586, 673), fromUpTo(467, 507), 9, false},
    {between(586, 673), fromUpTo(507, 547), 8, false},
    {between(586, 673), fromUpTo(547, 587), 7, false},
    {between(586, 673), atLeast(587), kKeep, true},
    {above(656), above(524), -2, false},
    {above(656), above(483), -1, false},
    {below(232), above(354), 10, false},
    {below(157), below(259), 10, false},
    {between(227, 527), above(250), 12, false},
    {between(547, 855), between(127, 214), 18, false},
    {between(224, 560), below(163), 20, false},
    {above(573), above(203), 12, false},
    {above(653), below(135), 43, false},
};
// clang-format on

template <std::size_t N>
bool bandOf(const DepthBand (&bands)[N], ek::Vec2 p, int* z) {
    // Walks the bands in table order and writes z only when it returns true. A keeping band and no
    // match at all both return false, so the caller needs a single test for leaving the order
    // alone.
    for (const DepthBand& band : bands) {
        if (!band.x.contains(p.x) || !band.y.contains(p.y)) continue;
        if (band.keeps) return false;
        *z = band.z;
        return true;
    }
    return false;
}

// The walking z-order of areas 1 to 4; false where the character keeps hers.
bool depthOf(int area, ek::Vec2 position, int* z) {
    switch (area) {
        case 1:
            return bandOf(kArea1Bands, position, z);
        case 2:
            return bandOf(kArea2Bands, position, z);
        case 3:
            return bandOf(kArea3Bands, position, z);
        case 4:
            return bandOf(kArea4Bands, position, z);
        default:
            // Area 5 ends up here; update takes its depth from the tile map instead.
            return false;
    }
}

// A character need not have every pose or glow, so a missing node counts as hidden and callers can
// skip their own null test.
bool visible(const ek::Node* node) {
    return node && node->isVisible();
}

void show(ek::Node* node, bool shown) {
    if (node) node->setVisible(shown);
}

// The offset is added to the present position, so two calls in a row add up, unlike a plain
// setPosition.
void moveBy(ek::Node* node, ek::Vec2 offset) {
    if (node) node->setPosition(node->getPosition() + offset);
}

template <std::size_t N>
bool oneOf(int value, const int (&values)[N]) {
    for (int v : values) {
        if (v == value) return true;
    }
    return false;
}

}  // namespace

// --- per-frame update ---

void Character::update(float /*dt*/) {
    // Read once, so that the effect, the heart bar and the depth order all act on the same answer
    // within a frame.
    const bool walking = isWalking();
    if (PowerUp == 0 && role == 3 && speedEffect) speedEffect->setVisible(walking);
    // These three roles are left out, so their bubbles' heart bar is not switched here. For the
    // others it is hidden on the way and comes back once they stand.
    if (bubble && role != 3 && role != 4 && role != 8) {
        if (walking) {
            bubble->HideMainProgress();
        } else {
            bubble->ShowMainProgress();
        }
    }
    int z = 0;
    // Only a walking character is re-sorted. Once she stands, the z-order she arrived with, or one
    // set elsewhere, is not overwritten by the bands.
    if (walking && depthOf(CurrentPhase, getPosition(), &z)) setLocalZOrder(z);

    // The bubble follows whichever pose is on show, tested in the order extraPose, front, side;
    // with none of them visible it stays put. A scaleX below 1, such as a mirrored -1, moves it 5
    // units left, from 56 to 51.
    if (CurrentPhase == 3 && role == 3 && !walking && bubble) {
        if (visible(extraPose)) {
            bubble->setPosition(extraPose->getScaleX() < 1 ? ek::Vec2(51, 138) : ek::Vec2(56, 138));
        } else if (visible(front)) {
            bubble->setPosition(getPositionY() > 465 ? ek::Vec2(55, 123) : ek::Vec2(10, 151));
        } else if (visible(side)) {
            bubble->setPosition(ek::Vec2(51, 145));
        }
    }
    // Area 5 sorts by tile row, and does so every frame, standing or walking. The cast drops any
    // fraction of the row.
    if (CurrentPhase == 5 && tileMap) setLocalZOrder(static_cast<int>(tileCoordForPosition(getPosition()).y));
    if (CurrentPhase == 4 && role == 6 && !walking && bubble) {
        if (visible(front)) {
            bubble->setPosition(front->getPosition() + ek::Vec2(0, 77));
        } else if (visible(frontSit)) {
            // Only these two seats have a place of their own; at any other destination a sitting
            // character's bubble keeps its last position.
            if (destination == 22) bubble->setPosition(ek::Vec2(-3, 52));
            if (destination == 23) bubble->setPosition(ek::Vec2(10, 51));
        }
    }
    if (CurrentPhase == 5 && role == 6 && !walking && bubble && front) {
        static const int swings[] = {24, 25, 26};
        static const int horses[] = {38, 39};
        // The front pose is the base even when the side pose is the one on show, so the heights
        // below are all measured from one point.
        const ek::Vec2 base = front->getPosition();
        // The visible pose decides first and the destination second. With the front view showing,
        // destination 24 fails this test and gets height 100, while destination 38 passes it and
        // gets 77. With only the side view showing, 38 fails and gets 50.
        if ((visible(front) && !oneOf(destination, swings)) ||
            (visible(side) && !oneOf(destination, horses))) {
            bubble->setPosition(base + ek::Vec2(0, 77));
        } else if (oneOf(destination, swings)) {
            bubble->setPosition(base + ek::Vec2(0, 100));
        } else if (oneOf(destination, horses)) {
            bubble->setPosition(base + ek::Vec2(0, 50));
        }
    }
}

// --- tap tests ---

bool Character::isTappedDoctorCharacter() {
    if (isWalking() || kind != 3) return false;
    // The touch is held in this character's own space, so it is turned into a world point before
    // it is compared with the poses. Only the front, side and back views count here, not
    // extraPose.
    const ek::Vec2 point = convertToWorldSpace(touchPoint);
    return isTapped(front, point, false) || isTapped(side, point, false) || isTapped(back, point, false);
}

bool Character::isTappedFrontCharacter() {
    if (isWalking()) return false;
    // The side view is the only pose tested, and the kind of character plays no part.
    return isTapped(side, convertToWorldSpace(touchPoint), false);
}

bool Character::isTappedCharacter() {
    if (isWalking()) return false;
    // A character without a bubble reads as one whose bubble is never busy and never tapped.
    if (bubble && bubble->isBusyCharacter()) return false;
    // From here the first pose hit in an area mostly settles the answer, so the order of the tests
    // matters where poses overlap. The rules differ by area: some poses count whenever hit, others
    // only for certain activities or destinations.
    const ek::Vec2 point = convertToWorldSpace(touchPoint);
    const int a = getActivity();
    auto hits = [&point](ek::Node* node) { return isTapped(node, point, false); };
    const int area = CurrentPhase;

    if (area == 5) return hits(front) || hits(side);
    if (area == 2) {
        // A hit on extraPose returns in either case, so the sitting pose and the bed are not
        // looked at afterwards. The front of the needs queue is read only after the empty test,
        // and needs 28 and 29 count even if the current activity is not in the served list.
        if (hits(extraPose)) {
            static const int yoga[] = {28, 29};
            static const int served[] = {11, 12, 30, 31};
            if (!needs.empty() && bubble && !bubble->isBusyCharacter() && oneOf(needs.front(), yoga))
                return true;
            return oneOf(a, served);
        }
        if (hits(frontSit)) {
            static const int served[] = {11, 12, 18, 19, 28, 29, 30, 31, 43, 44};
            // A sitting pose that already glows refuses the tap, whatever the activity is.
            if (visible(frontSitGlow)) return false;
            return oneOf(a, served);
        }
        if (hits(bed)) {
            static const int served[] = {11, 12, 28, 29, 30, 31};
            return oneOf(a, served);
        }
        return false;
    }
    if (area != 1 && area != 3 && area != 4) return false;

    static const int hospitalNeeds[] = {29, 31, 32, 33, 34};
    if (hits(frontSit)) {
        static const int waitingChairs[] = {7, 8, 9};
        if (visible(frontSitGlow)) return false;
        // In areas 3 and 4 a hit on the sitting pose is enough. Area 1 also wants a listed
        // activity or a listed chair: with an unlisted activity, destination 8 still counts and
        // destination 5 does not.
        if (area != 1) return true;
        return oneOf(a, hospitalNeeds) || oneOf(destination, waitingChairs);
    }
    if ((area == 1 || area == 4) && hits(bed)) {
        if (visible(bedGlow)) return false;
        return oneOf(a, hospitalNeeds);
    }
    // The bubble counts as part of the character, but only after the sitting pose and the bed have
    // missed. For area 1 it is the last chance.
    if (bubble && bubble->isTappedPopup()) return true;
    if (area == 1) return false;
    if (hits(front)) {
        static const int deliveryNeeds[] = {12, 13, 14};
        // Here a glow accepts the tap, the opposite of the sitting pose and the bed. Without it,
        // area 4 takes any activity and area 3 only the three listed ones.
        if (visible(frontGlow)) return true;
        return area == 4 || oneOf(a, deliveryNeeds);
    }
    if (area == 4 && hits(side) && tableGlow && destination >= 12 && destination <= 15) {
        // No bubble, nothing open to tap.
        return bubble && bubble->getNumberOfRunningActions() == 0 && bubble->popupBack &&
               bubble->popupBack->getScaleY() != 0;
    }
    return false;
}

// --- glows ---

void Character::EnabledGlow() {
    if (isWalking()) return;
    // At most one glow is lit per call, by the first branch that fits. A sitting pose without a
    // glow falls through to the next tests, but a visible bed or front view ends the chain even if
    // its own glow is missing. The table glow comes before extraPose, so extraPose lights up only
    // for a character without one.
    if (frontSit && frontSitGlow && frontSit->isVisible()) {
        frontSitGlow->setVisible(true);
    } else if (visible(bed)) {
        show(bedGlow, true);
    } else if (visible(front)) {
        show(frontGlow, true);
    } else if (tableGlow) {
        tableGlow->setVisible(true);
    } else if (visible(extraPose) && extraPoseGlow) {
        extraPoseGlow->setVisible(true);
        // The glow is a separate sprite, so it has to be turned the same way as the pose it
        // outlines.
        extraPoseGlow->setFlippedX(extraPose->isFlippedX());
    }
}

// --- pose switches ---

void Character::ShowSittingCharacter(ek::Vec2 offset) {
    // The offset becomes the pose's position outright, where ShowSideCharacter and
    // ShowFrontCharacter add theirs. The bed and extraPose are not touched here.
    ResetPosition();
    if (frontSit) {
        frontSit->setVisible(true);
        frontSit->setPosition(offset);
    }
    show(back, false);
    show(front, false);
    show(side, false);
}

void Character::ShowSleepingCharacter(ek::Vec2 offset, bool flip) {
    ResetPosition();
    if (bed) {
        bed->setVisible(true);
        bed->setPosition(offset);
        // Mirrors the pose through its scale; with flip false this method leaves scaleX as it
        // finds it.
        if (flip) bed->setScaleX(-1);
    }
    show(frontSit, false);
    show(back, false);
    show(front, false);
    show(side, false);
}

void Character::ShowBackCharacter(ek::Vec2 offset) {
    ResetPosition();
    show(extraPose, false);
    if (back) {
        back->setPosition(offset);
        back->setVisible(true);
    }
    // Without a sitting pose (the teacher) the front view stays as it was.
    if (frontSit) {
        frontSit->setVisible(false);
        show(front, false);
    }
    show(side, false);
    show(bed, false);
}

void Character::ShowSideCharacter(ek::Vec2 offset) {
    ResetPosition();
    if (side) {
        side->setVisible(true);
        moveBy(side, offset);
        if (role == 3 || role == 4) {
            // The running actions end before the scale is read and reset, so none of them can go
            // on changing it. Keeping the sign preserves the way she faces: a side view caught at
            // a negative scale goes back to its mirrored form and breathes from there.
            side->stopAllActions();
            const float sign = signOfScaleX(side);
            side->setScaleX(sign);
            breathe(side, sign);
        }
    }
    show(extraPose, false);
    // As in ShowBackCharacter, a character without a sitting pose keeps her front view as it was.
    if (frontSit) {
        frontSit->setVisible(false);
        show(front, false);
    }
    show(back, false);
    show(bed, false);
}

void Character::ShowCrossCharacter(ek::Vec2 offset, bool flip) {
    ResetPosition();
    // While carrying in area 3 the front view replaces this pose, and flip has no effect.
    if (CurrentPhase == 3 && carrying) {
        ShowFrontCharacter(offset);
        return;
    }
    // Role 5 has this pose in area 2 only. For a role not listed, extraPose is left as it is while
    // the other poses are still hidden below.
    const bool hasCross = role == 3 || role == 4 || role == 7 || (role == 5 && CurrentPhase == 2);
    if (hasCross && extraPose) {
        extraPose->setVisible(true);
        // Placed relative to the side view, so that the change of pose happens on the spot where
        // she stands; without a side view the offset alone is used.
        extraPose->setPosition((side ? side->getPosition() : ek::Vec2(0, 0)) + offset);
        extraPose->setFlippedX(flip);
    }
    show(side, false);
    show(frontSit, false);
    show(front, false);
    show(back, false);
    show(bed, false);
}

void Character::ShowFrontCharacter(ek::Vec2 offset) {
    ResetPosition();
    // These two roles switch the same way in every area. For the rest the area decides: area 3
    // leaves extraPose alone, and area 1 changes no visibility at all.
    if (role == 3 || role == 4) {
        show(extraPose, false);
        show(side, false);
        show(back, false);
        moveBy(front, offset);
        show(front, true);
        show(frontSit, false);
        return;
    }
    const int area = CurrentPhase;
    if (area == 2 || area == 4 || area == 5) {
        show(frontSit, false);
        show(side, false);
        show(back, false);
        show(extraPose, false);
        moveBy(front, offset);
        show(front, true);
    } else if (area == 3) {
        show(frontSit, false);
        show(side, false);
        show(back, false);
        moveBy(front, offset);
        show(front, true);
    }
}

// --- the idle dispatch ---

void Character::NormalAnimation(int mood) {
    if (isWalking()) return;
    switch (kind) {
        case 1:
        case 2:
        case 4: {
            // A glowing sitting customer keeps her present animation; nothing is restarted until
            // the glow is gone.
            if (visible(frontSitGlow)) return;
            CharacterBrething();
            NormalAnimationOfCustomer();
            switch (mood) {
                case 1:
                    HappyAnimation();
                    break;
                case 2:
                    SadAnimation();
                    break;
                case 3:
                    AngryAnimation();
                    break;
                // Here -1 asks for the mood to be taken from the heart bar. The limits belong to
                // the lower step: 81 is happy, 80 still neutral, 40 sad and 20 angry. A mood
                // outside the cases, such as 0, stays with the neutral animation started above.
                case -1: {
                    const float h = getHeartPercentage();
                    if (h > 80) {
                        HappyAnimation();
                    } else if (h > 40) {
                        NormalAnimationOfCustomer();
                    } else if (h > 20) {
                        SadAnimation();
                    } else if (h <= 20) {
                        AngryAnimation();
                    }
                    break;
                }
                default:
                    break;
            }
            break;
        }
        case 3: {
            // The still frames are set before the breathing starts, for all four views, so a later
            // change of view already shows the right picture. Only the side and front pictures
            // depend on babyTag.
            if (carrying) {
                setFrame(side, fill("Doctor_Side_WithBaby_Idle_%d_1.png", {babyTag}));
                setFrame(extraPose, "Doctor_Side_Character_IdleDiary.png");
                setFrame(front, fill("Doctor_FrontWithBaby_Idle_%d_1.png", {babyTag}));
                setFrame(back, "Doctor_BackWithBaby_Walk_1.png");
            } else {
                setFrame(side, "Doctor_Noma_Idle.png");
                setFrame(extraPose, "Doctor_Side_Character_Idle.png");
                setFrame(front, "Doctor_Front_Idle.png");
                setFrame(back, "Doctor_Back_Normal.png");
            }
            ek::Sprite* poses[] = {front, side, back, extraPose};
            for (ek::Sprite* pose : poses) {
                if (!pose) continue;
                // Each view drops its old actions first, so repeated calls do not stack loops. The
                // side view passes on its sign because it may be mirrored; the others breathe from
                // a scale of 1.
                pose->stopAllActions();
                breathe(pose, pose == side ? signOfScaleX(side) : 1.0f);
            }
            NormalAnimationOfCustomer();
            break;
        }
        case 6: {
            if (extraPose) extraPose->stopAllActions();
            setFrame(side, "Servant_Side_Idle_1.png");
            setFrame(extraPose, "Servant_Side_Character_IdleDiary0.png");
            setFrame(front, "Servant_Front_Character_Idle0.png");
            setFrame(back, "Back_Maingirl-Milk_Coffee_Egg_0.png");
            breathe(front, 1.0f);
            breathe(side, signOfScaleX(side));
            breathe(back, 1.0f);
            breathe(extraPose, 1.0f);
            NormalAnimationOfCustomer();
            break;
        }
        case 5: {
            if (!front) return;
            // The loop below never ends by itself, so the earlier one must be stopped or a second
            // call would leave two running on the same sprite.
            front->stopAllActions();
            breathe(front, 1.0f);
            Names frames;
            // Picture 3 comes between the strips of pictures 1 and 2 and again at the end, so it
            // also links the last strip to the first when the loop restarts. Each frame lasts 0.2
            // s.
            appendStrip(frames, {fill("Baby_Normal_%d_1.png", {babyTag})}, kShortStrip);
            frames.push_back(fill("Baby_Normal_%d_3.png", {babyTag}));
            appendStrip(frames, {fill("Baby_Normal_%d_2.png", {babyTag})}, kShortStrip);
            frames.push_back(fill("Baby_Normal_%d_3.png", {babyTag}));
            if (ek::Action* loop = foreverOf(animationOf(frames, 0.2f))) front->runAction(loop);
            break;
        }
        case 7:
        case 8:
            NormalAnimationOfCustomer();
            break;
        default:
            break;
    }
}
