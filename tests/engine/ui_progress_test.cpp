/*
 * Checks a progress timer from its readings down to drawn pixels. The fixture's helper wraps an
 * opaque sprite in a timer and puts it in the scene. The tests then set a type, midpoint, change
 * rate and percentage, and read back either the computed bar rectangle or the alpha of single
 * canvas pixels. Running actions are driven by advancing the fixture's time, so readings between
 * start and end are exact fractions of the run.
 */
#include <gtest/gtest.h>

#include <vector>

#include "EngineFixture.h"
#include "actions/Actions.h"
#include "render/Canvas.h"
#include "render/Texture2D.h"
#include "scene/ProgressTimer.h"
#include "scene/Sprite.h"

using namespace ek;

namespace {

class ProgressTimerTest : public ektest::EngineTest {
protected:
    // A timer over an opaque w x h sprite, in the scene.
    ProgressTimer* makeTimer(int w = 100, int h = 20) {
        // Filling each byte with 255 makes the sprite opaque throughout, so a drawn pixel reads
        // alpha 255 and a hidden one keeps the canvas's 0.
        std::vector<unsigned char> pixels(static_cast<size_t>(w * h * 4), 255);
        Sprite* sprite = Sprite::createWithTexture(Texture2D::createWithData(pixels.data(), w, h));
        ProgressTimer* timer = ProgressTimer::create(sprite);
        scene()->addChild(timer);
        return timer;
    }
};

// Alpha of canvas pixel (x, y) after drawing the timer centred on a 10 x 10 canvas.
int alphaAt(ProgressTimer* timer, int x, int y) {
    // A new canvas for each call keeps an earlier drawing from showing through. With a 10 x 10
    // sprite centred at (5, 5), sprite and canvas pixels coincide.
    Canvas canvas(10, 10);
    canvas.clear(Color4B(0, 0, 0, 0));
    timer->setPosition(5, 5);
    canvas.drawNode(timer);
    return canvas.getPixel(x, y).a;
}

}  // namespace

TEST_F(ProgressTimerTest, MeasuresAsItsSpriteAndDefaultsToAnEmptyRadial) {
    ProgressTimer* timer = makeTimer(180, 25);
    EXPECT_TRUE(timer->getContentSize().equals(Size(180, 25)));
    EXPECT_EQ(timer->getType(), ProgressTimer::Type::RADIAL);
    EXPECT_FLOAT_EQ(timer->getPercentage(), 0.0f);
    EXPECT_TRUE(timer->getMidpoint().equals(Vec2(0.5f, 0.5f)));
    EXPECT_TRUE(timer->getBarChangeRate().equals(Vec2(1, 1)));
}

TEST_F(ProgressTimerTest, ANullSpriteGivesNullAndALogLine) {
    EXPECT_EQ(ProgressTimer::create(nullptr), nullptr);
    EXPECT_TRUE(logged("ProgressTimer: no sprite"));
}

TEST_F(ProgressTimerTest, PercentageIsClamped) {
    ProgressTimer* timer = makeTimer();
    for (const auto& [set, read] : {std::pair<float, float>{-5, 0}, {0, 0}, {37.5f, 37.5f}, {100, 100}, {150, 100}}) {
        timer->setPercentage(set);
        EXPECT_FLOAT_EQ(timer->getPercentage(), read) << set;
    }
}

TEST_F(ProgressTimerTest, APercentageCanBeReadWhileAProgressToRuns) {
    ProgressTimer* timer = makeTimer();
    timer->setPercentage(20);
    timer->runAction(ProgressTo::create(1.0f, 80));
    // The run is linear from the percentage held at the start: 20 + 60 * 0.25 = 35 after a
    // quarter, 20 + 60 * 0.75 = 65 after three.
    EXPECT_FLOAT_EQ(timer->getPercentage(), 20.0f);
    advance(0.25f);
    EXPECT_NEAR(timer->getPercentage(), 35.0f, 1e-3f);
    advance(0.5f);
    EXPECT_NEAR(timer->getPercentage(), 65.0f, 1e-3f);
    advance(0.25f);
    EXPECT_FLOAT_EQ(timer->getPercentage(), 80.0f);

    // Beyond 100 the bar stops at 100 and so does every reading on the way.
    timer->runAction(ProgressFromTo::create(0.5f, 50, 250));
    // A quarter of the way the raw value is 50 + 200 * 0.25 = 100, so the limit is reached here
    // and the rest of the run stays on it.
    advance(0.125f);
    EXPECT_NEAR(timer->getPercentage(), 100.0f, 1e-3f);
    advance(0.375f);
    EXPECT_FLOAT_EQ(timer->getPercentage(), 100.0f);

    timer->runAction(ProgressFromTo::create(1.0f, 100, 0));
    advance(0.5f);
    EXPECT_NEAR(timer->getPercentage(), 50.0f, 1e-3f);
    advance(0.5f);
    EXPECT_FLOAT_EQ(timer->getPercentage(), 0.0f);
}

TEST_F(ProgressTimerTest, BarShowsTheRectangleGivenByMidpointAndChangeRate) {
    ProgressTimer* timer = makeTimer(100, 20);
    timer->setType(ProgressTimer::Type::BAR);
    struct Case {
        const char* name;
        Vec2 midpoint, rate;
        float percent;
        Rect shown;
    } cases[] = {
        {"from the left", Vec2(0, 0), Vec2(1, 0), 50, Rect(0, 0, 50, 20)},
        {"from the right", Vec2(1, 0), Vec2(1, 0), 30, Rect(70, 0, 30, 20)},
        {"from the bottom", Vec2(0.5f, 0), Vec2(0, 1), 25, Rect(0, 0, 100, 5)},
        {"from the top", Vec2(0.5f, 1), Vec2(0, 1), 25, Rect(0, 15, 100, 5)},
        {"from the centre both ways", Vec2(0.5f, 0.5f), Vec2(1, 1), 50, Rect(25, 5, 50, 10)},
        {"empty", Vec2(0, 0), Vec2(1, 0), 0, Rect(0, 0, 0, 20)},
        {"full", Vec2(0, 0), Vec2(1, 0), 100, Rect(0, 0, 100, 20)},
        {"midpoint outside is clamped", Vec2(-3, 0), Vec2(1, 0), 40, Rect(0, 0, 40, 20)},
    };
    // Shown size shrinks along an axis by its change rate, and the midpoint shares out the hidden
    // rest: at 30 percent from the right, 70 of 100 are hidden and all lie to the left, giving x =
    // 70. An axis with rate 0 keeps its full length. The timer is reused, so each case sets all
    // three values.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        timer->setMidpoint(c.midpoint);
        timer->setBarChangeRate(c.rate);
        timer->setPercentage(c.percent);
        EXPECT_TRUE(timer->getBarRect().equals(c.shown, 1e-3f));
    }
}

TEST_F(ProgressTimerTest, BarDrawsOnlyItsShownPart) {
    ProgressTimer* timer = makeTimer(10, 10);
    timer->setType(ProgressTimer::Type::BAR);
    timer->setMidpoint(Vec2(0, 0));
    timer->setBarChangeRate(Vec2(1, 0));
    timer->setPercentage(50);
    // Half of 10 columns are shown, 0 to 4, so column 2 is drawn and column 7 is not.
    EXPECT_EQ(alphaAt(timer, 2, 5), 255);
    EXPECT_EQ(alphaAt(timer, 7, 5), 0);
    timer->setPercentage(0);
    EXPECT_EQ(alphaAt(timer, 2, 5), 0);
}

TEST_F(ProgressTimerTest, RadialSweepsClockwiseFromTheTop) {
    ProgressTimer* timer = makeTimer(10, 10);
    timer->setPercentage(25);  // the top-right quarter
    // Canvas y counts upwards, so (7, 8) lies in the top-right quarter and (7, 2) in the
    // bottom-right.
    EXPECT_EQ(alphaAt(timer, 7, 8), 255);
    EXPECT_EQ(alphaAt(timer, 2, 8), 0);
    EXPECT_EQ(alphaAt(timer, 7, 2), 0);
    timer->setReverseDirection(true);  // the top-left quarter
    EXPECT_EQ(alphaAt(timer, 2, 8), 255);
    EXPECT_EQ(alphaAt(timer, 7, 8), 0);
    // The direction is still reversed here; a full sweep covers the bottom-right quarter whichever
    // way it turns.
    timer->setPercentage(100);
    EXPECT_EQ(alphaAt(timer, 7, 2), 255);
}
