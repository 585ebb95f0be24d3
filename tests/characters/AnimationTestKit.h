// Test kit of the character animations: a fixture that makes one character in a fresh area and
// watches what a pose sprite shows as the clock runs.
//
// An animation is checked from outside: at the middle of every frame slot the sprite must show the
// expected frame (the cache's frame of that name), for the first two passes and the last one; right
// after the last pass the end step must have run (by default: the pose breathes again or shows a
// frame that is not the animation's). An animation that runs until stopped is watched for a few
// passes and must still be running.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "CharacterTestKit.h"
#include "render/SpriteFrame.h"
#include "storage/Settings.h"

namespace animtest {

using Frames = std::vector<std::string>;

// `format` with its one %d filled by each number in turn.
inline Frames frames(const std::string& format, const std::vector<int>& numbers) {
    Frames out;
    for (int n : numbers) {
        const std::size_t at = format.find("%d");
        out.push_back(at == std::string::npos
                          ? format
                          : format.substr(0, at) + std::to_string(n) + format.substr(at + 2));
    }
    return out;
}
inline std::vector<int> upTo(int first, int last) {
    std::vector<int> out;
    for (int n = first; n <= last; ++n) out.push_back(n);
    return out;
}
inline Frames times(const std::string& name, int count) {
    return Frames(static_cast<std::size_t>(count), name);
}
inline Frames operator+(Frames a, const Frames& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
// "%d" of a format filled in front, leaving the frame's %d: fillLook("Kids_%d_%d.png", 3) is "Kids_3_%d.png".
inline std::string fillLook(const std::string& format, int look) {
    const std::size_t at = format.find("%d");
    return at == std::string::npos ? format
                                   : format.substr(0, at) + std::to_string(look) + format.substr(at + 2);
}

constexpr unsigned kUntilStopped = 0;

inline bool shows(const ek::Sprite* sprite, const std::string& name) {
    const ek::SpriteFrame* frame = ek::SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    return sprite && frame && sprite->getSpriteFrame() == frame;
}
inline bool showsOneOf(const ek::Sprite* sprite, const Frames& names) {
    for (const std::string& name : names) {
        if (shows(sprite, name)) return true;
    }
    return false;
}
inline bool breathes(const ek::Sprite* sprite) {
    return sprite && sprite->getScaleY() < 1.0f;
}

class AnimationTest : public chartest::CharacterTest {
protected:
    // A fresh open area `number` with one character; the mothers' rotation starts at `mother` (0
    // Vevivo, 1 Zazor, 2 Dudodu). The area before it is removed.
    Character* make(int number, int kind, int role, bool pregnant = false, int mother = 0) {
        if (area) area->removeFromParent();
        ek::Settings::getInstance().setIntegerForKey("CharacterIndex", mother);
        area = makeArea(number, chartest::mapFromRows(chartest::openFloor(32, 24)),
                        chartest::TestStationTable::create({}));
        // Outside areas 1 and 3 the doctor's sheets are not loaded by the character itself.
        if (kind == 3) {
            ek::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("DoctorSpriteSheet-1.plist");
            ek::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("DoctorSpriteSheet-2.plist");
        }
        Character* character = area->addCharacter(ek::Vec2(500, 300), kind, role, pregnant, 1001);
        // The first frame sends the bubble's first mood; then every pose stands unscaled, so that a
        // breathing pose shows.
        frame();
        if (character) {
            for (ek::Sprite* pose : {character->front, character->side, character->back, character->frontSit,
                                     character->bed, character->extraPose}) {
                if (pose) pose->setScaleY(1.0f);
            }
        }
        return character;
    }

    void advanceTo(double t) {
        while (now < t - 1e-6) frame(static_cast<float>(std::min(1.0 / 60.0, t - now)));
    }

    // Checks that `sprite` plays `expected` at `delay` s a frame for `loops` passes (kUntilStopped:
    // until stopped), starting `start` s from now, then ends (`ended`, when given; else the default).
    void expectPlays(ek::Sprite* sprite, const Frames& expected, float delay, unsigned loops,
                     double start = 0, std::function<bool()> ended = nullptr) {
        ASSERT_NE(sprite, nullptr);
        ASSERT_FALSE(expected.empty());
        if (!ended) ended = [sprite, expected] { return breathes(sprite) || !showsOneOf(sprite, expected); };
        const double t0 = now + start;
        const std::size_t n = expected.size();
        auto checkPass = [&](unsigned pass) {
            for (std::size_t k = 0; k < n; ++k) {
                advanceTo(t0 + (static_cast<double>(pass) * n + k + 0.5) * delay);
                EXPECT_TRUE(shows(sprite, expected[k]))
                    << "pass " << pass << ", frame " << k << ": " << expected[k];
            }
        };
        const unsigned watched = loops == kUntilStopped ? 3 : loops;
        checkPass(0);
        if (watched > 1) checkPass(1);
        if (watched > 2) checkPass(watched - 1);
        if (loops == kUntilStopped) {
            EXPECT_FALSE(ended()) << "it should run until stopped";
            return;
        }
        EXPECT_FALSE(ended()) << "ended before its last frame";
        advanceTo(t0 + static_cast<double>(loops) * n * delay + 0.3);
        EXPECT_TRUE(ended()) << "no end step after " << loops << " passes";
    }

    chartest::TestArea* area = nullptr;
};

}  // namespace animtest
