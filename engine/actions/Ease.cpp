/*
 * Bends the progress of an inner interval action without changing its duration. The first half
 * holds pure curve functions that map linear progress to eased progress; the second half wraps an
 * inner action, starts and stops it together with the ease, and drives it through update() alone,
 * never step(). Every concrete ease is built by the same path: allocate, check the arguments, then
 * autorelease or delete. Clones and reverses go back through create(), so a null from the inner
 * action becomes a null ease.
 */
#include "actions/Ease.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "actions/Actions.h"

namespace ek {

// --- curves ---

namespace easing {

namespace {

constexpr double PI = 3.14159265358979323846;
constexpr double BACK = 1.70158;

// Rounding inside the formulas must not move the ends.
float withExactEnds(float t, double value) {
    // Only the exact ends are pinned: the exponential formula alone would give 2^-10, about 0.001,
    // at t = 0. Progress outside 0..1 keeps the value of its formula.
    if (t == 0.0f) return 0.0f;
    if (t == 1.0f) return 1.0f;
    return static_cast<float>(value);
}

// Four parabolas of the same steepness. As 7.5625 is 2.75 squared, the first reaches 1 at t =
// 1/2.75; the others dip to 0.75, 0.9375 and 0.984375 and return to 1 where they meet, so the
// curve has no jumps.
double bounceTime(double t) {
    if (t < 1.0 / 2.75) return 7.5625 * t * t;
    if (t < 2.0 / 2.75) {
        t -= 1.5 / 2.75;
        return 7.5625 * t * t + 0.75;
    }
    if (t < 2.5 / 2.75) {
        t -= 2.25 / 2.75;
        return 7.5625 * t * t + 0.9375;
    }
    t -= 2.625 / 2.75;
    return 7.5625 * t * t + 0.984375;
}

// Negative while t is below s / (s + 1): with s = BACK it falls to about -0.1 near t = 0.42 before
// it climbs to 1.
double backInAt(double t, double s) {
    return t * t * ((s + 1.0) * t - s);
}
// The mirror image, 1 - backInAt(1 - t, s), so it rises above 1 before it settles there.
double backOutAt(double t, double s) {
    t -= 1.0;
    return t * t * ((s + 1.0) * t + s) + 1.0;
}

double elasticWave(double t, float period) {
    // The quarter-period shift makes the wave exactly -1 at t = 0 for any period. The elastic
    // curves rely on this to meet 0, 1 or their midpoint.
    const double shift = period / 4.0;
    return std::sin((t - shift) * 2.0 * PI / period);
}

}  // namespace

float easeIn(float t, float rate) {
    // An outer ease can pass progress below 0, and pow() of a negative base with a fractional
    // exponent is NaN, so it is held at 0. Values above 1 are let through.
    const double x = std::max(0.0f, t);
    return withExactEnds(t, std::pow(x, static_cast<double>(rate)));
}

float easeOut(float t, float rate) {
    const double x = std::max(0.0f, t);
    // The inverse power of easeIn: with rate 2, t = 0.25 gives 0.5, where easeIn gives 0.0625.
    return withExactEnds(t, std::pow(x, 1.0 / rate));
}

float easeInOut(float t, float rate) {
    // Each half is a scaled easeIn, the second turned around: with rate 2, t = 0.25 gives 0.125
    // and t = 0.75 gives 0.875. Both clamps keep pow() off negative bases, so progress above 1
    // stays at 1.
    const double x = 2.0 * t;
    if (x < 1.0) return withExactEnds(t, 0.5 * std::pow(std::max(0.0, x), static_cast<double>(rate)));
    return withExactEnds(t, 1.0 - 0.5 * std::pow(std::max(0.0, 2.0 - x), static_cast<double>(rate)));
}

float sineIn(float t) {
    return withExactEnds(t, 1.0 - std::cos(t * PI / 2.0));
}
float sineOut(float t) {
    return withExactEnds(t, std::sin(t * PI / 2.0));
}
float sineInOut(float t) {
    return withExactEnds(t, -0.5 * (std::cos(PI * t) - 1.0));
}

float exponentialIn(float t) {
    return withExactEnds(t, std::pow(2.0, 10.0 * (t - 1.0)));
}
float exponentialOut(float t) {
    return withExactEnds(t, 1.0 - std::pow(2.0, -10.0 * t));
}

float exponentialInOut(float t) {
    // x runs from -1 to 1 and both branches meet at 0.5 when x is 0. At t = 0.25, x is -0.5 and
    // the result is 0.5 * 2^-5, about 0.016.
    const double x = 2.0 * t - 1.0;
    if (x < 0.0) return withExactEnds(t, 0.5 * std::pow(2.0, 10.0 * x));
    return withExactEnds(t, 0.5 * (2.0 - std::pow(2.0, -10.0 * x)));
}

float backIn(float t) {
    return withExactEnds(t, backInAt(t, BACK));
}
float backOut(float t) {
    return withExactEnds(t, backOutAt(t, BACK));
}

float backInOut(float t) {
    // Each half is drawn at half height, which would halve the overshoot too. The larger s doubles
    // the dip to about 0.2 first, so about 0.1 is left after halving.
    const double s = BACK * 1.525;
    const double x = 2.0 * t;
    if (x < 1.0) return withExactEnds(t, backInAt(x, s) / 2.0);
    return withExactEnds(t, (backOutAt(x - 1.0, s) + 1.0) / 2.0);
}

float bounceIn(float t) {
    // bounceOut played backwards and upside down, so the small bounces come first.
    return withExactEnds(t, 1.0 - bounceTime(1.0 - t));
}
float bounceOut(float t) {
    return withExactEnds(t, bounceTime(t));
}

float bounceInOut(float t) {
    // Two half-size bounces joined at 0.5. At t = 0.25 bounceTime(0.5) is 0.765625, which gives
    // about 0.117.
    if (t < 0.5f) return withExactEnds(t, (1.0 - bounceTime(1.0 - 2.0 * t)) * 0.5);
    return withExactEnds(t, bounceTime(2.0 * t - 1.0) * 0.5 + 0.5);
}

float elasticIn(float t, float period) {
    // x runs from -1 to 0, so the swing grows towards the end; at x = 0 the wave is -1 and the
    // leading minus turns it into 1.
    const double x = t - 1.0;
    return withExactEnds(t, -std::pow(2.0, 10.0 * x) * elasticWave(x, period));
}

float elasticOut(float t, float period) {
    // The swing fades around 1. At t = 0 the factor is 1 and the wave -1, which gives 0.
    return withExactEnds(t, std::pow(2.0, -10.0 * t) * elasticWave(t, period) + 1.0);
}

float elasticInOut(float t, float period) {
    const double x = 2.0 * t - 1.0;
    if (x < 0.0) return withExactEnds(t, -0.5 * std::pow(2.0, 10.0 * x) * elasticWave(x, period));
    // At x = 0 this is -0.5 + 1 = 0.5, the value the first branch approaches.
    return withExactEnds(t, std::pow(2.0, -10.0 * x) * elasticWave(x, period) * 0.5 + 1.0);
}

}  // namespace easing

// --- ActionEase ---

namespace {

// Ends every create(): hands a good ease to the autorelease pool and deletes a refused one.
// Callers test the pointer before calling init, so a failed allocation arrives here as null and
// false, and deleting null does nothing.
template <class T>
T* adopt(T* ease, bool ok) {
    if (ease && ok) {
        ease->autorelease();
        return ease;
    }
    delete ease;
    return nullptr;
}

// Null when the inner action has no reverse; create() then returns null as well.
ActionInterval* reversed(const RefPtr<ActionInterval>& inner) {
    return inner->reverse();
}

}  // namespace

// Refusing null here is what lets clone() and reverse() pass on the inner action's result
// unchecked.
bool ActionEase::initWithAction(ActionInterval* action) {
    // A RepeatForever never ends, so there is nothing to ease towards.
    if (!action || dynamic_cast<RepeatForever*>(action)) return false;
    _inner = action;
    return initWithDuration(action->getDuration());
}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Set before the inner action starts, so a stop() that arrives during that start still reaches
    // it.
    _innerRunning = true;
    _inner->startWithTarget(target);
}

void ActionEase::update(float t) {
    // The curve's value is not clamped, so back and elastic eases can push the inner action below
    // 0 or above 1.
    if (_innerRunning) _inner->update(curve(t));
}

void ActionEase::stop() {
    if (_innerRunning) {
        // Cleared first, so a nested stop() or update() during the inner stop does not reach the
        // inner action again.
        _innerRunning = false;
        _inner->stop();
    }
    ActionInterval::stop();
}

bool EaseRateAction::initWithAction(ActionInterval* action, float rate) {
    // Written as a negated comparison so that NaN is refused along with 0 and negatives. easeOut
    // divides by the rate.
    if (!(rate > 0.0f)) return false;
    _rate = rate;
    return ActionEase::initWithAction(action);
}

bool EaseElastic::initWithAction(ActionInterval* action, float period) {
    // Refuses NaN too; elasticWave divides by the period.
    if (!(period > 0.0f)) return false;
    _period = period;
    return ActionEase::initWithAction(action);
}

// --- rate eases ---

EaseIn* EaseIn::create(ActionInterval* action, float rate) {
    auto* ease = new (std::nothrow) EaseIn();
    return adopt(ease, ease && ease->initWithAction(action, rate));
}
EaseIn* EaseIn::clone() const {
    // The inner action is cloned rather than shared, because it holds the state of its own run and
    // both eases may run at once.
    return create(_inner->clone(), _rate);
}
ActionEase* EaseIn::reverse() const {
    // Passes the same rate, not its reciprocal: EaseOut inverts the exponent itself, and inverting
    // twice would give the EaseIn curve again.
    return EaseOut::create(reversed(_inner), _rate);
}

EaseOut* EaseOut::create(ActionInterval* action, float rate) {
    auto* ease = new (std::nothrow) EaseOut();
    return adopt(ease, ease && ease->initWithAction(action, rate));
}
EaseOut* EaseOut::clone() const {
    return create(_inner->clone(), _rate);
}
ActionEase* EaseOut::reverse() const {
    return EaseIn::create(reversed(_inner), _rate);
}

EaseInOut* EaseInOut::create(ActionInterval* action, float rate) {
    auto* ease = new (std::nothrow) EaseInOut();
    return adopt(ease, ease && ease->initWithAction(action, rate));
}
EaseInOut* EaseInOut::clone() const {
    return create(_inner->clone(), _rate);
}
ActionEase* EaseInOut::reverse() const {
    // The curve is symmetric about its midpoint, so only the inner action is reversed and the
    // class stays the same.
    return create(reversed(_inner), _rate);
}

// --- sine ---

EaseSineIn* EaseSineIn::create(ActionInterval* action) {
    auto* ease = new (std::nothrow) EaseSineIn();
    return adopt(ease, ease && ease->initWithAction(action));
}
EaseSineIn* EaseSineIn::clone() const {
    return create(_inner->clone());
}
ActionEase* EaseSineIn::reverse() const {
    // sineOut(t) equals 1 - sineIn(1 - t), so the swapped ease on the reversed inner action
    // retraces the same motion backwards.
    return EaseSineOut::create(reversed(_inner));
}

EaseSineOut* EaseSineOut::create(ActionInterval* action) {
    auto* ease = new (std::nothrow) EaseSineOut();
    return adopt(ease, ease && ease->initWithAction(action));
}
EaseSineOut* EaseSineOut::clone() const {
    return create(_inner->clone());
}
ActionEase* EaseSineOut::reverse() const {
    return EaseSineIn::create(reversed(_inner));
}

EaseSineInOut* EaseSineInOut::create(ActionInterval* action) {
    auto* ease = new (std::nothrow) EaseSineInOut();
    return adopt(ease, ease && ease->initWithAction(action));
}
EaseSineInOut* EaseSineInOut::clone() const {
    return create(_inner->clone());
}
ActionEase* EaseSineInOut::reverse() const {
    return create(reversed(_inner));
}

// --- exponential ---

EaseExponentialIn* EaseExponentialIn::create(ActionInterval* action) {
    auto* ease = new (std::nothrow) EaseExponentialIn();
    return adopt(ease, ease && ease->initWithAction(action));
}
EaseExponentialIn* EaseExponentialIn::clone() const {
    return create(_inner->clone());
}
ActionEase* EaseExponentialIn::reverse() const {
    return EaseExponentialOut::create(reversed(_inner));
}

EaseExponentialOut* EaseExponentialOut::create(ActionInterval* action) {
    auto* ease = new (std::nothrow) EaseExponentialOut();
    return adopt(ease, ease && ease->initWithAction(action));
}
EaseExponentialOut* EaseExponentialOut::clone() const {
    return create(_inner->clone());
}
ActionEase* EaseExponentialOut::reverse() const {
    return EaseExponentialIn::create(reversed(_inner));
}

EaseExponentialInOut* EaseExponentialInOut::create(ActionInterval* action) {
    auto* ease = new (std::nothrow) EaseExponentialInOut();
    return adopt(ease, ease && ease->initWithAction(action));
}
EaseExponentialInOut* EaseExponentialInOut::clone() const {
    return create(_inner->clone());
}
ActionEase* EaseExponentialInOut::reverse() const {
    return create(reversed(_inner));
}

// --- back ---

EaseBackIn* EaseBackIn::create(ActionInterval* action) {
    auto* ease = new (std::nothrow) EaseBackIn();
    return adopt(ease, ease && ease->initWithAction(action));
}
EaseBackIn* EaseBackIn::clone() const {
    return create(_inner->clone());
}
ActionEase* EaseBackIn::reverse() const {
    // The swap turns the dip before the start into an overshoot past the end, as the backward
    // motion needs.
    return EaseBackOut::create(reversed(_inner));
}

EaseBackOut* EaseBackOut::create(ActionInterval* action) {
    auto* ease = new (std::nothrow) EaseBackOut();
    return adopt(ease, ease && ease->initWithAction(action));
}
EaseBackOut* EaseBackOut::clone() const {
    return create(_inner->clone());
}
ActionEase* EaseBackOut::reverse() const {
    return EaseBackIn::create(reversed(_inner));
}

EaseBackInOut* EaseBackInOut::create(ActionInterval* action) {
    auto* ease = new (std::nothrow) EaseBackInOut();
    return adopt(ease, ease && ease->initWithAction(action));
}
EaseBackInOut* EaseBackInOut::clone() const {
    return create(_inner->clone());
}
ActionEase* EaseBackInOut::reverse() const {
    return create(reversed(_inner));
}

// --- bounce ---

EaseBounceIn* EaseBounceIn::create(ActionInterval* action) {
    auto* ease = new (std::nothrow) EaseBounceIn();
    return adopt(ease, ease && ease->initWithAction(action));
}
EaseBounceIn* EaseBounceIn::clone() const {
    return create(_inner->clone());
}
ActionEase* EaseBounceIn::reverse() const {
    // bounceIn is defined as the mirror of bounceOut, so swapping the two retraces the bounces in
    // opposite order.
    return EaseBounceOut::create(reversed(_inner));
}

EaseBounceOut* EaseBounceOut::create(ActionInterval* action) {
    auto* ease = new (std::nothrow) EaseBounceOut();
    return adopt(ease, ease && ease->initWithAction(action));
}
EaseBounceOut* EaseBounceOut::clone() const {
    return create(_inner->clone());
}
ActionEase* EaseBounceOut::reverse() const {
    return EaseBounceIn::create(reversed(_inner));
}

EaseBounceInOut* EaseBounceInOut::create(ActionInterval* action) {
    auto* ease = new (std::nothrow) EaseBounceInOut();
    return adopt(ease, ease && ease->initWithAction(action));
}
EaseBounceInOut* EaseBounceInOut::clone() const {
    return create(_inner->clone());
}
ActionEase* EaseBounceInOut::reverse() const {
    return create(reversed(_inner));
}

// --- elastic ---

EaseElasticIn* EaseElasticIn::create(ActionInterval* action, float period) {
    auto* ease = new (std::nothrow) EaseElasticIn();
    return adopt(ease, ease && ease->initWithAction(action, period));
}
EaseElasticIn* EaseElasticIn::clone() const {
    return create(_inner->clone(), _period);
}
ActionEase* EaseElasticIn::reverse() const {
    // The period goes along, since it sets the spacing of the swings; with the same period the two
    // elastic curves are exact mirrors.
    return EaseElasticOut::create(reversed(_inner), _period);
}

EaseElasticOut* EaseElasticOut::create(ActionInterval* action, float period) {
    auto* ease = new (std::nothrow) EaseElasticOut();
    return adopt(ease, ease && ease->initWithAction(action, period));
}
EaseElasticOut* EaseElasticOut::clone() const {
    return create(_inner->clone(), _period);
}
ActionEase* EaseElasticOut::reverse() const {
    return EaseElasticIn::create(reversed(_inner), _period);
}

EaseElasticInOut* EaseElasticInOut::create(ActionInterval* action, float period) {
    auto* ease = new (std::nothrow) EaseElasticInOut();
    return adopt(ease, ease && ease->initWithAction(action, period));
}
EaseElasticInOut* EaseElasticInOut::clone() const {
    return create(_inner->clone(), _period);
}
ActionEase* EaseElasticInOut::reverse() const {
    // Both halves mirror each other for any period, so the same class and period serve the
    // reversed inner action.
    return create(reversed(_inner), _period);
}

}  // namespace ek
