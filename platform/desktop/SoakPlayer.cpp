#include "SoakPlayer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

#include "events/EventDispatcher.h"
#include "scene/Director.h"
#include "scene/Label.h"
#include "scene/Node.h"
#include "scene/Sprite.h"
#include "ui/ScrollView.h"
#include "ui/Widget.h"

namespace desktop {

namespace {

// The callbacks the Java part makes on its own: a reward granted, a video failed, an interstitial
// closed, no internet found.
const char* const kCallbacks[] = {"getReward", "videoFailCallback", "FullAdClosedCallback",
                                  "NoInternetAvailableCallback"};

std::string point(const ek::Vec2& p) {
    char text[48];
    std::snprintf(text, sizeof text, "%.0f %.0f", p.x, p.y);
    return text;
}

bool hasTouchListener(ek::Node* node) {
    for (ek::EventListener* listener :
         ek::Director::getInstance()->getEventDispatcher()->getListenersForTarget(node)) {
        if (listener->isEnabled() && listener->getType() != ek::EventListener::Type::KEYBOARD) return true;
    }
    return false;
}

// `clip` is the part of the window still open to touch: a scroll view shows its content only inside
// its own frame.
void collect(ek::Node* node, const ek::Rect& clip, std::vector<SoakTarget>& targets) {
    // A paused node is no target, but a popup below it may run (popups pause what is around them).
    // A node scaled to nothing shows nothing of itself or its children.
    if (!node->isVisible() || !node->isRunning() || node->getScaleX() == 0.0f || node->getScaleY() == 0.0f)
        return;
    const bool shown = dynamic_cast<ek::Sprite*>(node) || dynamic_cast<ek::ui::Widget*>(node);
    const bool touchable = !node->isPaused() && (shown || hasTouchListener(node));
    if (touchable) {
        const ek::Vec2 world = node->convertToWorldSpaceAR(ek::Vec2(0.0f, 0.0f));
        if (clip.containsPoint(world)) {
            bool labelled = false;
            for (ek::Node* child : node->getChildren())
                labelled = labelled || (child->isVisible() && dynamic_cast<ek::Label*>(child));
            const ek::Size size = node->getContentSize();
            const ek::Vec2 low = node->convertToWorldSpace(ek::Vec2(0.0f, 0.0f));
            const ek::Vec2 high = node->convertToWorldSpace(ek::Vec2(size.width, size.height));
            const ek::Rect box(std::min(low.x, high.x), std::min(low.y, high.y), std::fabs(high.x - low.x),
                               std::fabs(high.y - low.y));
            targets.push_back({world, node->getParent(), labelled, shown, node, box});
        }
    }
    ek::Rect inner = clip;
    if (dynamic_cast<ek::ui::ScrollView*>(node)) {
        const ek::Vec2 low = node->convertToWorldSpace(ek::Vec2(0.0f, 0.0f));
        const ek::Size size = node->getContentSize();
        const ek::Vec2 high = node->convertToWorldSpace(ek::Vec2(size.width, size.height));
        const float left = std::max(clip.getMinX(), std::min(low.x, high.x));
        const float bottom = std::max(clip.getMinY(), std::min(low.y, high.y));
        const float right = std::min(clip.getMaxX(), std::max(low.x, high.x));
        const float top = std::min(clip.getMaxY(), std::max(low.y, high.y));
        // Folded away (scaled to nothing) or outside the window: nothing in it can be touched.
        if (right <= left || top <= bottom) return;
        inner = ek::Rect(left, bottom, right - left, top - bottom);
    }
    for (ek::Node* child : node->getChildren()) collect(child, inner, targets);
}

float distance(const ek::Vec2& a, const ek::Vec2& b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

}  // namespace

std::string describe(const SoakInput& input) {
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.1f s", input.seconds);
    switch (input.kind) {
        case SoakInput::Kind::Tap:
            return "tap " + point(input.from);
        case SoakInput::Kind::Drag:
            return "drag " + point(input.from) + " to " + point(input.to) + " in " + seconds +
                   (input.follow ? ", following the hint" : "") + (input.rub ? ", rubbing" : "");
        case SoakInput::Kind::Back:
            return "back";
        case SoakInput::Kind::Background:
            return std::string("background for ") + seconds + (input.on ? ", the view paused" : "");
        case SoakInput::Kind::Java:
            return "java " + input.callback;
        case SoakInput::Kind::Network:
            return std::string("network ") + (input.on ? "on" : "off");
        case SoakInput::Kind::VideoReady:
            return std::string("rewarded video ") + (input.on ? "loaded" : "gone");
        case SoakInput::Kind::FullAdReady:
            return std::string("interstitial ") + (input.on ? "loaded" : "gone");
        case SoakInput::Kind::AppOpenReady:
            return std::string("app-open ad ") + (input.on ? "loaded" : "gone");
        case SoakInput::Kind::Activity:
            return "activity " + std::to_string(static_cast<int>(input.pick * 100)) + " %";
    }
    return "";
}

// Every draw maps the generator's 32-bit output by hand: the standard distributions give different
// numbers in different standard libraries, and a seed must play the same with either compiler.
double SoakPlayer::unit() {
    return static_cast<double>(static_cast<uint32_t>(_random())) / 4294967296.0;
}

double SoakPlayer::uniform(double low, double high) {
    return low + (high - low) * unit();
}

std::size_t SoakPlayer::below(std::size_t bound) {
    if (bound < 2) return 0;
    const uint32_t n = static_cast<uint32_t>(bound);
    const uint32_t rejectBelow = (0u - n) % n;  // 2^32 mod n: the last partial block
    for (;;) {
        const uint32_t draw = static_cast<uint32_t>(_random());
        if (draw >= rejectBelow) return draw % n;
    }
}

std::size_t SoakPlayer::weighted(const std::vector<double>& weights) {
    double total = 0.0;
    for (double w : weights) total += w;
    if (weights.empty()) return 0;
    const double x = unit() * total;
    double sum = 0.0;
    for (std::size_t i = 0; i < weights.size(); ++i) {
        sum += weights[i];
        if (x < sum) return i;
    }
    return weights.size() - 1;
}

double SoakPlayer::nextWait() {
    // One wait in ten is a pause in which the game runs by itself, one in five a patient child's wait
    // for what the last touch started (a button growing back, a page turning), the rest quick taps.
    const double draw = unit();
    if (draw < 0.1) return uniform(2.0, 8.0);
    if (draw < 0.3) return uniform(1.0, 3.0);
    return uniform(0.1, 0.8);
}

bool SoakPlayer::rewardGranted() {
    return uniform(0.0, 1.0) < 0.7;
}

double SoakPlayer::adAnswerDelay() {
    return uniform(0.5, 3.0);
}

ek::Vec2 SoakPlayer::anyPoint(const ek::Size& window) {
    // Two statements: the order in which a call's arguments are worked out differs between compilers.
    const float x = static_cast<float>(uniform(0.0, window.width));
    const float y = static_cast<float>(uniform(0.0, window.height));
    return ek::Vec2(x, y);
}

ek::Vec2 SoakPlayer::aimedPoint(const std::vector<SoakTarget>& targets, const ek::Size& window) {
    if (targets.empty() || uniform(0.0, 1.0) < 0.25) return anyPoint(window);
    // A child taps the same thing again now and then: a Next button several times in a row.
    if (_lastAimed && unit() < (_lastLabelled ? 0.6 : 0.3)) {
        for (const SoakTarget& target : targets) {
            if (target.point == *_lastAimed) {
                ++_touched[spot(target.point)];
                return _lastAt;
            }
        }
    }
    std::map<const void*, int> groupSizes;
    for (const SoakTarget& target : targets) ++groupSizes[target.group];
    std::vector<double> weights;
    for (const SoakTarget& target : targets) {
        const auto found = _touched.find(spot(target.point));
        const double touched = found == _touched.end() ? 0.0 : found->second;
        weights.push_back((target.labelled ? 3.0 : 1.0) / groupSizes[target.group] /
                          ((1.0 + touched) * (1.0 + touched)));
    }
    const SoakTarget& chosen = targets[weighted(weights)];
    ++_touched[spot(chosen.point)];
    _lastAimed = chosen.point;
    _lastLabelled = chosen.labelled;
    // Anywhere on the target's own box, not only its anchor: a child taps a cupboard where she
    // sees it, and hits the small items on it now and then.
    _lastAt = chosen.point;
    const ek::Rect& box = chosen.box;
    if (chosen.shown && box.size.width > 0.0f && box.size.height > 0.0f) {
        const float fx = static_cast<float>(uniform(0.2, 0.8));
        const float fy = static_cast<float>(uniform(0.2, 0.8));
        _lastAt = ek::Vec2(std::clamp(box.getMinX() + fx * box.size.width, 0.0f, window.width),
                           std::clamp(box.getMinY() + fy * box.size.height, 0.0f, window.height));
    }
    return _lastAt;
}

SoakInput SoakPlayer::next(const std::vector<SoakTarget>& targets, const ek::Size& window) {
    // Weights of the kinds, in the order of the enum.
    static const std::vector<double> kWeights = {62, 15, 6, 3, 8, 2, 2, 2, 1, 5};
    SoakInput input;
    input.kind = static_cast<SoakInput::Kind>(weighted(kWeights));
    switch (input.kind) {
        case SoakInput::Kind::Tap:
            input.from = aimedPoint(targets, window);
            break;
        case SoakInput::Kind::Drag:
            input.from = aimedPoint(targets, window);
            input.to = aimedPoint(targets, window);
            input.seconds = uniform(0.1, 1.0);
            break;
        case SoakInput::Kind::Back:
            break;
        case SoakInput::Kind::Background:
            input.seconds = uniform(0.5, 10.0);
            input.on = uniform(0.0, 1.0) < 0.5;
            break;
        case SoakInput::Kind::Java: {
            input.callback = kCallbacks[below(std::size(kCallbacks))];
            break;
        }
        case SoakInput::Kind::Network:
            // Mostly on: an offline player sees little but alerts.
            input.on = uniform(0.0, 1.0) < 0.7;
            break;
        case SoakInput::Kind::VideoReady:
        case SoakInput::Kind::FullAdReady:
        case SoakInput::Kind::AppOpenReady:
            input.on = uniform(0.0, 1.0) < 0.6;
            break;
        case SoakInput::Kind::Activity:
            input.pick = unit();
            break;
    }
    return input;
}

double SoakPlayer::nextWaitInActivity() {
    // Long enough for a pump, a press animation or a piece's slide to end.
    return uniform(0.6, 1.5);
}

SoakInput SoakPlayer::nextInActivity(const std::vector<SoakTarget>& targets, const ek::Size& window,
                                     const ActivityCues& cues, uint64_t popup) {
    SoakInput input;
    if (popup != _activity) {
        _activity = popup;
        _triedHere.clear();
    }
    // A piece not yet touched in this popup, else any (as aimedPoint).
    auto untried = [&]() -> ek::Vec2 {
        std::vector<const SoakTarget*> fresh;
        for (const SoakTarget& target : targets) {
            if (target.shown && target.node != cues.hintNode && target.group != cues.hintNode &&
                !_triedHere.count(spot(target.point)))
                fresh.push_back(&target);
        }
        if (fresh.empty() || unit() < 0.3) return aimedPoint(targets, window);
        const ek::Vec2 at = fresh[below(fresh.size())]->point;
        _lastAimed = at;
        return at;
    };
    // A spot the hint pointed at, away from `from`: where a tool is wanted.
    auto hintSpot = [&](const ek::Vec2& from) -> std::optional<ek::Vec2> {
        std::vector<ek::Vec2> far;
        for (const ek::Vec2& spot : cues.spots) {
            if (distance(spot, from) > 80.0f) far.push_back(spot);
        }
        if (far.empty()) return std::nullopt;
        return far[below(far.size())];
    };
    if (cues.hint && unit() < 0.7) {
        // A moving hint (a hand showing a drag) starts from the piece to take: now and then the
        // first spot the hint pointed at stands for it.
        const ek::Vec2 hint = !cues.spots.empty() && unit() < 0.3 ? cues.spots.front() : *cues.hint;
        input.from = hint;
        // The hand points at or beside a piece: most times one of the pieces whose box lies within
        // 60 points of it is pressed, at its part nearest to the hint.
        if (unit() < 0.7) {
            std::vector<ek::Vec2> near;
            for (const SoakTarget& target : targets) {
                if (!target.shown || target.node == cues.hintNode || target.group == cues.hintNode) continue;
                const ek::Rect& box = target.box;
                const float inset = std::min(8.0f, std::min(box.size.width, box.size.height) / 4.0f);
                const ek::Vec2 part(std::clamp(hint.x, box.getMinX() + inset, box.getMaxX() - inset),
                                    std::clamp(hint.y, box.getMinY() + inset, box.getMaxY() - inset));
                if (distance(part, hint) < 60.0f && box.size.width < window.width / 2) near.push_back(part);
            }
            if (!near.empty()) input.from = near[below(near.size())];
        }
        ++_triedHere[spot(input.from)];
        if (unit() < 0.4) return input;  // a pump, a button, a strap
        input.kind = SoakInput::Kind::Drag;
        input.follow = true;
        input.rub = true;
        // Where it goes when the hint shows no goal: rubbing the piece itself (a cream), a spot the
        // hint pointed at before, or another piece.
        const std::optional<ek::Vec2> spot = unit() < 0.4 ? std::optional<ek::Vec2>(input.from) : hintSpot(input.from);
        input.to = spot ? *spot : aimedPoint(targets, window);
        input.seconds = uniform(2.0, 7.0);
        return input;
    }
    if (unit() < 0.5) {
        // A child presses the same piece again and again (a pump, a tap-tap tool).
        if (_lastAimed && unit() < 0.3) {
            for (const SoakTarget& target : targets) {
                if (target.point == *_lastAimed) {
                    input.from = target.point;
                    return input;
                }
            }
        }
        input.from = untried();
        ++_triedHere[spot(input.from)];
        return input;
    }
    input.kind = SoakInput::Kind::Drag;
    input.from = untried();
    ++_triedHere[spot(input.from)];
    const std::optional<ek::Vec2> spot = unit() < 0.5 ? hintSpot(input.from) : std::nullopt;
    input.to = spot ? *spot : aimedPoint(targets, window);
    input.seconds = uniform(0.5, 2.0);
    input.rub = unit() < 0.5;
    return input;
}

std::vector<SoakTarget> touchTargets(ek::Node* root, const ek::Size& window) {
    std::vector<SoakTarget> targets;
    if (root) collect(root, ek::Rect(0.0f, 0.0f, window.width, window.height), targets);
    return targets;
}

}  // namespace desktop
