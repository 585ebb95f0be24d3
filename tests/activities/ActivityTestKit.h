// Test kit of the activity popups: a play area on the PlayArea base that records each report with
// its value, the frame time and the input switch at that moment, a customer on it, and a fixture that
// opens a popup over the area the way the hospital does (child at z 10000, then setCharacter).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "Kept.h"
#include "activities/ActivityPopup.h"
#include "areas/PlayArea.h"
#include "audio/AudioEngine.h"
#include "characters/Character.h"
#include "core/Globals.h"
#include "events/EventDispatcher.h"
#include "platform/Seams.h"
#include "render/Texture2D.h"
#include "scene/Director.h"
#include "scene/ProgressTimer.h"
#include "scene/Sprite.h"

namespace acttest {

inline double now() {
    return ek::Director::getInstance()->getTotalTime();
}

inline ek::EventDispatcher* dispatcher() {
    return ek::Director::getInstance()->getEventDispatcher();
}

class TestArea : public PlayArea {
public:
    struct Report {
        Character* customer;
        double time;
        bool inputOn;
        int value;
    };

    static TestArea* create(int areaNumber) {
        auto* area = new (std::nothrow) TestArea(areaNumber);
        if (!area || !area->init()) {
            delete area;
            return nullptr;
        }
        area->autorelease();
        return area;
    }

    void CharacterReachedAtDesination(int, Character*, Character*) override {}
    void CharacterEntry(float) override {}
    void onActivityDone(const ek::WeakPtr<Character>& customer, int value) override {
        reports.push_back({customer.get(), now(), dispatcher()->isEnabled(), value});
        if (switchInputOnAtReport) dispatcher()->setEnabled(true);
    }

    std::vector<Report> reports;
    // As the hospital does first thing in its report.
    bool switchInputOnAtReport = false;

private:
    explicit TestArea(int areaNumber) : PlayArea(areaNumber) {}
};

class ActivityTest : public ektest::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        CurrentPhase = 1;
        area = TestArea::create(1);
        scene()->addChild(area);
        customer = addCustomer(1001, 1);
    }

    // Plays in area n from now on: a fresh area of that number, CurrentPhase n, the customer on it.
    void useArea(int n, int kind = 1) {
        area->removeFromParent();
        CurrentPhase = n;
        area = TestArea::create(n);
        scene()->addChild(area);
        customer = addCustomer(1001, kind);
    }

    Character* addCustomer(int tag, int kind) {
        Character* character = Character::create();
        character->kind = kind;
        character->setPosition(ek::Vec2(300, 200));
        area->addChild(character, 10, tag);
        return character;
    }

    // Built, added over the area and handed the customer, as the hospital opens a popup. The handle
    // fails the test that reaches through it once the popup has closed and gone.
    template <class Popup>
    ektest::Kept<Popup> open(ek::Node* parent = nullptr) {
        Popup* popup = Popup::create();
        EXPECT_NE(popup, nullptr);
        if (!popup) return nullptr;
        (parent ? parent : area)->addChild(popup, 10000);
        popup->setCharacter(customer);
        opened = now();
        return popup;
    }

    // The next arc4random() draws, in order; afterwards the seeded source takes over again.
    void scriptRandom(std::vector<uint32_t> values) {
        auto script = std::make_shared<std::deque<uint32_t>>(values.begin(), values.end());
        auto fallback = std::make_shared<uint32_t>(12345u);
        ek::Random::setSource({[script, fallback] {
                                   if (script->empty()) {
                                       *fallback = *fallback * 1103515245u + 12345u;
                                       return *fallback;
                                   }
                                   const uint32_t value = script->front();
                                   script->pop_front();
                                   return value;
                               },
                               {},
                               {},
                               {}});
    }

    // Ticks until the condition holds or `limit` seconds have passed; the time it held, or -1.
    double runUntil(const std::function<bool()>& condition, float limit = 30.0f) {
        const double end = now() + limit;
        while (now() < end) {
            if (condition()) return now();
            tick();
        }
        return condition() ? now() : -1;
    }

    double runUntilReport(float limit = 30.0f) {
        return runUntil([this] { return !area->reports.empty(); }, limit);
    }

    // Seconds since the popup was opened.
    double sinceOpened() const { return now() - opened; }

    static bool showsPicture(const ek::Sprite* sprite, const std::string& file) {
        ek::Texture2D* expected = ek::TextureCache::getInstance()->addImage(file);
        return sprite && expected && sprite->getTexture() == expected;
    }

    static std::size_t soundsPlayed(const std::string& file) {
        std::size_t count = 0;
        for (const ek::AudioCall& call : ek::AudioEngine::getInstance()->getCalls()) {
            if (call.name == "playEffect" && call.file == file) ++count;
        }
        return count;
    }

    // The id of the last effect started from the file, 0 when none.
    static unsigned lastEffect(const std::string& file) {
        unsigned id = 0;
        for (const ek::AudioCall& call : ek::AudioEngine::getInstance()->getCalls()) {
            if (call.name == "playEffect" && call.file == file) id = call.id;
        }
        return id;
    }

    static bool inScene(const ek::Node* node) { return node && node->getParent() != nullptr; }

    // A drag along the points: began at the first, moved through the rest.
    void drag(const std::vector<ek::Vec2>& points) {
        touchBegin(points.front());
        for (std::size_t i = 1; i < points.size(); ++i) touchMove(points[i]);
    }

    // A listener on the area under the popup, as a play scene hears its taps: it counts each touch
    // that reaches it, begun, moved or ended.
    std::shared_ptr<int> countTouchesBelow() {
        auto heard = std::make_shared<int>(0);
        auto* listener = ek::EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [heard](ek::Touch*, ek::Event*) {
            ++*heard;
            return true;
        };
        listener->onTouchMoved = [heard](ek::Touch*, ek::Event*) { ++*heard; };
        listener->onTouchEnded = [heard](ek::Touch*, ek::Event*) { ++*heard; };
        dispatcher()->addEventListenerWithSceneGraphPriority(listener, area);
        return heard;
    }

    TestArea* area = nullptr;
    Character* customer = nullptr;
    double opened = 0;
};

}  // namespace acttest
