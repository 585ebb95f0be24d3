// Fixture of the area and HUD data tests: the shared engine fixture (fresh settings store in a temp
// folder, fixed clock, seeded random sources) plus freshly loaded globals and a scripted arc4random.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "GameFixture.h"
#include "areas/AreaHint.h"
#include "areas/PlayArea.h"
#include "characters/Character.h"
#include "core/Globals.h"
#include "hud/TopPanel.h"
#include "platform/Seams.h"
#include "players/AreaPlayer.h"
#include "scene/Director.h"
#include "scene/Sprite.h"
#include "storage/Settings.h"

namespace ektest {

class AreaTest : public GameTest {
protected:
    // The next arc4random() draws, in order; a draw past the end fails the test.
    void scriptRandom(std::vector<uint32_t> values) {
        _script = std::make_shared<std::deque<uint32_t>>(values.begin(), values.end());
        auto script = _script;
        ek::Random::setSource({[script] {
                                   if (script->empty()) {
                                       ADD_FAILURE() << "more random draws than scripted";
                                       return uint32_t(
                                           0xFFFFFFFFu);  // accepted by every bounded pick, so no pick loops
                                   }
                                   const uint32_t value = script->front();
                                   script->pop_front();
                                   return value;
                               },
                               {},
                               {},
                               {}});
    }
    std::size_t unusedRandom() const { return _script ? _script->size() : 0; }

    // The play scene of area `number` at `level`, opened as the level start opens it, one tick later.
    template <class Area>
    Area* openPlayScene(int number, int level) {
        Area* area = ektest::openPlayScene<Area>(number, level);
        if (!area) ADD_FAILURE() << "no play scene of area " << number;
        return area;
    }

    double now() const { return ek::Director::getInstance()->getTotalTime(); }

    // Ticks until the condition holds; false after `limit` seconds.
    bool runUntil(const std::function<bool()>& condition, float limit = 30.0f) {
        const double end = now() + limit;
        while (now() < end) {
            if (condition()) return true;
            tick();
        }
        return condition();
    }

    // Ticks `seconds`; whether the condition held at any frame of them.
    bool heldWithin(const std::function<bool()>& condition, float seconds) {
        bool held = false;
        runUntil(
            [&] {
                held = held || condition();
                return false;
            },
            seconds);
        return held;
    }

    // Stops the character and stands it at `point` of the area's station table; a worker (role
    // `workerRole`) stands there without claiming it.
    static void holdAt(PlayArea* area, Character* character, int point, int workerRole) {
        character->stopAllActions();
        character->walkPath.clear();
        character->walkStopped = true;
        auto* table = area->getStationTable();
        const bool worker = character->getRole() == workerRole;
        if (!worker) {
            table->setCharacter(character->getDestination(), nullptr, -1);
            table->setCharacter(point, character, character->getTag());
        }
        character->setDestination(point);
        character->setPosition(table->getDestinationPoints(point, worker));
    }

    // The item made ready in the HUD's stock panel.
    static void readyInStock(PlayArea* area, int item) {
        TopPanel* hud = area->getTopPanel();
        const int slot = hud->addItemInStock(item);
        ASSERT_GE(slot, 0);
        hud->slotIcons[slot]->setVisible(true);
        hud->slotIcons[slot]->setOpacity(255);
    }

    static int counter(const char* key) { return ek::Settings::getInstance().getIntegerForKey(key); }

    // The sprite shows the frame of that name (a frame of the sprite-frame cache).
    static bool showsFrame(const ek::Sprite* sprite, const char* name) {
        const ek::SpriteFrame* frame = ek::SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
        return sprite && frame && sprite->getSpriteFrame() == frame;
    }
    // Where the worker's side view stands at rest (its side view shown without an offset).
    static ek::Vec2 sideAtRest(Character* worker) {
        worker->ShowSideCharacter({0, 0});
        return worker->side->getPosition();
    }

    // The customer's poses stopped where they stand, and the actions her poses run again since.
    static void stopPoses(Character* customer) {
        for (ek::Sprite* pose : poses(customer)) pose->stopAllActions();
    }
    static int poseActions(Character* customer) {
        int running = 0;
        for (ek::Sprite* pose : poses(customer)) running += static_cast<int>(pose->getNumberOfRunningActions());
        return running;
    }
    static std::vector<ek::Sprite*> poses(Character* c) {
        std::vector<ek::Sprite*> all;
        for (ek::Sprite* pose : {c->front, c->side, c->back, c->frontSit, c->bed, c->extraPose})
            if (pose) all.push_back(pose);
        return all;
    }

    // With one customer paying at the cash counter: her payment is booked, the power button is tapped
    // while her bubble shrinks away (0.3 s to 0.8 s after it), and she still leaves, counted once.
    template <class Area>
    void expectPowerOneLetsAPaidCustomerGo(Area* area) {
        TopPanel* hud = area->getTopPanel();
        ASSERT_NE(hud->powerButton, nullptr);
        area->CoinCollect();
        ASSERT_TRUE(runUntil([&] { return hud->getTotalCustomerServed() == 1; }, 1));
        advance(0.5f);
        tapNode(hud->powerButton);
        EXPECT_TRUE(runUntil([&] { return area->customersOnStage().empty(); }, 10));
        EXPECT_EQ(hud->getTotalCustomerServed(), 1);
    }

    // A tutorial overlay's timings, played by taps: its next step shows `stepDelay` s after showHint;
    // a tap through the spot (at `spot`, in the overlay's space) reaches the scene (which writes
    // `sceneTouch`), touches pass until `swallowAgain` s later, and the spot takes a tap again from
    // `rearm` s after the first on.
    void checkHintTimings(AreaHint* hint, ek::Vec2 spot, const ek::Vec2& sceneTouch, float stepDelay,
                          float swallowAgain, float rearm) {
        const double asked = now();
        hint->showHint();
        while (now() - asked < stepDelay - 0.02) {
            ASSERT_FALSE(hint->isVisible()) << "shown after " << now() - asked << " s";
            tick();
        }
        while (now() - asked < stepDelay + 0.02) tick();
        ASSERT_TRUE(hint->isVisible());
        const ek::Vec2 unseen(-1, -1);
        const auto reaches = [&](ek::Vec2 at) {
            const_cast<ek::Vec2&>(sceneTouch) = unseen;
            tapAt(hint->convertToWorldSpace(at));
            return sceneTouch != unseen;
        };
        EXPECT_FALSE(reaches(ek::Vec2(spot.x < 512 ? 1000 : 20, spot.y < 384 ? 700 : 20)));
        const double first = now();
        EXPECT_TRUE(reaches(spot));
        EXPECT_FALSE(hint->tapArmed);
        const struct {
            double at;
            bool reaches;
        } probes[] = {{swallowAgain - 0.02, true},
                      {swallowAgain + 0.02, false},
                      {rearm - 0.02, false},
                      {rearm + 0.02, true}};
        for (const auto& probe : probes) {
            SCOPED_TRACE(probe.at);
            while (now() - first < probe.at) tick();
            EXPECT_EQ(reaches(spot), probe.reaches);
        }
    }

private:
    std::shared_ptr<std::deque<uint32_t>> _script;
};

// A play test driving its area's scripted player: the fixture's clock and touches serve both.
template <class Player>
class AreaPlayTest : public AreaTest, public Player {
protected:
    using AreaTest::advance;
    using AreaTest::now;
    using AreaTest::runUntil;
    using AreaTest::tapAt;
    using AreaTest::tapNode;
    using AreaTest::tick;
};

}  // namespace ektest
