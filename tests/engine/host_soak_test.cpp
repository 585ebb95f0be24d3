// The host's soak: its watchdog on small sample runs, the settings comparison, where the random
// player aims and that a seed repeats its play.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "ActivityKinds.h"
#include "EngineFixture.h"
#include "SoakPlayer.h"
#include "SoakStart.h"
#include "SoakWatch.h"
#include "events/EventDispatcher.h"
#include "scene/Director.h"
#include "scene/Sprite.h"
#include "ui/ScrollView.h"

namespace {

using desktop::SoakSample;
using desktop::SoakWatch;

const int kLevel = 1;
const int kOtherLevel = 2;

// A level after its clock has stopped: two customers standing, nothing open, nothing moving.
SoakSample quietLevel(double time) {
    SoakSample s;
    s.time = time;
    s.level = &kLevel;
    s.customersOnStage = 2;
    return s;
}

// Feeds one sample a second from `from` to `to` (inclusive) made by `make`; the first finding and
// when it came.
template <class Make>
std::pair<double, std::string> feed(SoakWatch& watch, double from, double to, Make make) {
    for (double t = from; t <= to; t += 1.0) {
        if (const auto finding = watch.observe(make(t))) return {t, *finding};
    }
    return {-1.0, ""};
}

TEST(SoakWatchTest, AQuietLevelIsStuckAfterSixtySeconds) {
    SoakWatch watch;
    const auto [when, finding] = feed(watch, 0.0, 200.0, quietLevel);
    EXPECT_EQ(when, 60.0);
    EXPECT_EQ(finding.rfind("stuck: ", 0), 0u) << finding;
    EXPECT_NE(finding.find("2 customer(s)"), std::string::npos) << finding;
    // Reported once while it lasts.
    EXPECT_EQ(feed(watch, 61.0, 120.0, quietLevel).first, -1.0);
}

TEST(SoakWatchTest, ALevelThatIsPlayingOrWaitingOnPurposeIsNotStuck) {
    struct Case {
        const char* name;
        void (*change)(SoakSample&);
    };
    const Case cases[] = {
        {"tutorial", [](SoakSample& s) { s.tutorial = true; }},
        {"popup open", [](SoakSample& s) { s.popupOpen = true; }},
        {"a character moves", [](SoakSample& s) { s.charactersActive = true; }},
        {"clock running", [](SoakSample& s) { s.clockRunning = true; }},
        {"nobody on stage", [](SoakSample& s) { s.customersOnStage = 0; }},
        {"finished", [](SoakSample& s) { s.finished = true; }},
        {"no level", [](SoakSample& s) { s.level = nullptr; }},
    };
    for (const Case& c : cases) {
        SoakWatch watch;
        const auto result = feed(watch, 0.0, 300.0, [&](double t) {
            SoakSample s = quietLevel(t);
            c.change(s);
            return s;
        });
        EXPECT_EQ(result.first, -1.0) << c.name << ": " << result.second;
    }
}

TEST(SoakWatchTest, QuietTimeCountsOnScreenOnlyAndStartsAgainAfterMotionOrANewLevel) {
    SoakWatch watch;
    // 50 s quiet, 100 s in the background, 9 s quiet: 59 s.
    EXPECT_EQ(feed(watch, 0.0, 150.0,
                   [](double t) {
                       SoakSample s = quietLevel(t);
                       s.backgrounded = t > 50.0;
                       return s;
                   })
                  .first,
              -1.0);
    EXPECT_EQ(feed(watch, 151.0, 200.0, quietLevel).first, 160.0);

    SoakWatch moving;
    EXPECT_EQ(feed(moving, 0.0, 100.0,
                   [](double t) {
                       SoakSample s = quietLevel(t);
                       s.charactersActive = t == 50.0;
                       return s;
                   })
                  .first,
              -1.0);

    SoakWatch next;
    EXPECT_EQ(feed(next, 0.0, 100.0,
                   [](double t) {
                       SoakSample s = quietLevel(t);
                       if (t >= 50.0) s.level = &kOtherLevel;
                       return s;
                   })
                  .first,
              -1.0);
}

TEST(SoakWatchTest, ALevelStillOnStageTenMinutesAfterClosingIsStuck) {
    const auto closedBusy = [](double t) {
        SoakSample s = quietLevel(t);
        s.closing = t >= 100.0;
        s.charactersActive = true;
        return s;
    };
    SoakWatch watch;
    const auto [when, finding] = feed(watch, 0.0, 1000.0, closedBusy);
    EXPECT_EQ(when, 700.0);
    EXPECT_NE(finding.find("after its closing time"), std::string::npos) << finding;

    SoakWatch finished;
    EXPECT_EQ(feed(finished, 0.0, 1000.0,
                   [&](double t) {
                       SoakSample s = closedBusy(t);
                       s.finished = t >= 650.0;
                       return s;
                   })
                  .first,
              -1.0);
}

// Past closing time a level that still serves is slow, not stuck: each need done (here one every
// 400 s, the last at 900 s) starts the count again; ten minutes after the last, it is stuck.
TEST(SoakWatchTest, ANeedDoneAfterClosingStartsTheCountAgain) {
    SoakWatch watch;
    const auto [when, finding] = feed(watch, 0.0, 2000.0, [](double t) {
        SoakSample s = quietLevel(t);
        s.closing = t >= 100.0;
        s.charactersActive = true;
        s.needsLeft = t < 500.0 ? 3 : t < 900.0 ? 2 : 1;
        return s;
    });
    EXPECT_EQ(when, 1500.0);
    EXPECT_NE(finding.find("after its closing time"), std::string::npos) << finding;
}

// Nobody can serve under the pause screen or the settings: past closing time, the time such a popup
// is open neither counts nor ends the count (open from 200 s to 650 s: 450 s left out of 1050 s).
TEST(SoakWatchTest, AfterClosingTimeUnderAPopupDoesNotCount) {
    const int pause = 7;
    const auto closedPaused = [&](double t) {
        SoakSample s = quietLevel(t);
        s.closing = t >= 100.0;
        s.charactersActive = true;
        s.needsLeft = 3;
        if (t >= 200.0 && t < 650.0) {
            s.popupOpen = true;
            s.popup = &pause;
            s.popupName = "PauseScreen";
        }
        return s;
    };
    SoakWatch watch;
    const auto [when, finding] = feed(watch, 0.0, 2000.0, closedPaused);
    EXPECT_EQ(when, 1150.0);
    EXPECT_NE(finding.find("no need done for 600 s"), std::string::npos) << finding;
}

TEST(SoakWatchTest, InputOffWithNoPopupIsReportedAfterItsGrace) {
    const auto off = [](double t) {
        SoakSample s;
        s.time = t;
        s.inputOff = true;
        return s;
    };
    SoakWatch watch;
    const auto [when, finding] = feed(watch, 0.0, 100.0, off);
    EXPECT_EQ(when, 30.0);
    EXPECT_EQ(finding.rfind("input off: ", 0), 0u) << finding;

    SoakWatch underPopup;
    EXPECT_EQ(feed(underPopup, 0.0, 100.0,
                   [&](double t) {
                       SoakSample s = off(t);
                       s.popupOpen = true;
                       return s;
                   })
                  .first,
              -1.0);
}

// The findings that need something to last while the player goes on: each one's condition, when it
// is due, a part of its text, and a change that keeps it from coming.
TEST(SoakWatchTest, WorkersCustomersPopupsAndTutorialsThatStayPutAreStuck) {
    static const int kPaid = 8;
    static const int kPopup = 9;
    static const int kHint = 10;
    struct Case {
        const char* name;
        void (*set)(SoakSample&, double t);
        double when;
        const char* text;
        void (*spare)(SoakSample&, double t);
    };
    const Case cases[] = {
        {"a busy worker who does nothing",
         [](SoakSample& s, double) {
             s.clockRunning = true;
             s.workerBusy = true;
         },
         30.0, "the worker has been busy for 30 s", [](SoakSample& s, double) { s.workerActive = true; }},
        {"busy under a popup",
         [](SoakSample& s, double) {
             s.clockRunning = true;
             s.workerBusy = true;
             s.popupOpen = true;
         },
         -1.0, "", nullptr},
        {"a paid customer who stands",
         [](SoakSample& s, double t) {
             s.clockRunning = true;
             if (t >= 5.0) s.paidStanding = {&kPaid};
         },
         15.0, "a customer who has paid still stands on stage 10 s later",
         // She walks away now and then: each stand starts the count again.
         [](SoakSample& s, double t) {
             if (static_cast<int>(t) % 9 == 0) s.paidStanding.clear();
         }},
        {"a popup that the taps do not close",
         [](SoakSample& s, double t) {
             s.level = nullptr;
             s.popup = &kPopup;
             s.popupOpen = true;
             s.popupName = "StorePopup";
             s.taps = static_cast<long>(t);
         },
         120.0, "the popup StorePopup has stayed open 120 s showing the same while 120 taps landed",
         // Nobody taps (the player waits): no finding, however long.
         [](SoakSample& s, double) { s.taps = 3; }},
        {"a popup with a button not yet tried",
         [](SoakSample& s, double t) {
             s.level = nullptr;
             s.popup = &kPopup;
             s.popupOpen = true;
             s.popupUntried = t < 200.0 ? 1 : 0;
             s.taps = static_cast<long>(t);
         },
         // Its last button, tapped at 200 s, has 5 s to answer.
         205.0, "has stayed open 205 s", nullptr},
        {"a popup whose last button tried closes it a moment later",
         [](SoakSample& s, double t) {
             s.level = nullptr;
             s.popup = t < 203.0 ? &kPopup : nullptr;
             s.popupOpen = s.popup != nullptr;
             s.popupUntried = t < 200.0 ? 1 : 0;
             s.taps = static_cast<long>(t);
         },
         -1.0, "", nullptr},
        {"a popup that answers the taps",
         [](SoakSample& s, double t) {
             s.level = nullptr;
             s.popup = &kPopup;
             s.popupOpen = true;
             s.popupLook = static_cast<std::size_t>(t) / 100;  // a page turned every 100 s
             s.taps = static_cast<long>(t);
         },
         -1.0, "", nullptr},
        {"a popup closed and opened again",
         [](SoakSample& s, double t) {
             s.level = nullptr;
             s.popup = static_cast<int>(t) % 100 == 0 ? nullptr : &kPopup;
             s.popupOpen = s.popup != nullptr;
             s.taps = static_cast<long>(t);
         },
         -1.0, "", nullptr},
        {"a stock item left waiting while the worker is free",
         [](SoakSample& s, double t) {
             s.clockRunning = true;
             s.workerFree = true;
             s.stockWaiting = t >= 10.0 ? 1 : 0;
         },
         25.0, "1 stock item(s) waiting and 0 right sign(s) up while the worker has been free",
         // He sets off for it now and then: each time starts the count again.
         [](SoakSample& s, double t) { s.workerFree = static_cast<int>(t) % 10 != 0; }},
        {"a right sign up with the queue empty",
         [](SoakSample& s, double) {
             s.clockRunning = true;
             s.workerFree = true;
             s.signsUp = 2;
         },
         15.0, "2 right sign(s) up",
         // A job still queued (or a popup open): not lost.
         [](SoakSample& s, double t) {
             s.workerFree = false;
             s.popupOpen = static_cast<int>(t) % 2 == 0;
         }},
        {"a waiting item in the tutorial",
         [](SoakSample& s, double) {
             s.clockRunning = true;
             s.tutorial = true;
             s.workerFree = true;
             s.stockWaiting = 1;
         },
         -1.0, "", nullptr},
        {"a tutorial step that the taps do not finish",
         [](SoakSample& s, double t) {
             s.tutorial = true;
             s.clockRunning = true;
             s.tutorialHint = &kHint;
             s.tutorialStepsLeft = t < 50.0 ? 4 : 3;
             s.taps = static_cast<long>(t);
         },
         350.0, "the tutorial's step has not changed for 300 s while 300 taps landed",
         [](SoakSample& s, double t) { s.tutorialStepsLeft = 4 - static_cast<int>(t) / 200; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SoakWatch watch;
        const auto [when, finding] = feed(watch, 0.0, 1000.0, [&](double t) {
            SoakSample s = quietLevel(t);
            c.set(s, t);
            return s;
        });
        EXPECT_EQ(when, c.when) << finding;
        EXPECT_NE(finding.find(c.text), std::string::npos) << finding;
        if (c.when < 0 || !c.spare) continue;
        SoakWatch spared;
        const auto result = feed(spared, 0.0, 1000.0, [&](double t) {
            SoakSample s = quietLevel(t);
            c.set(s, t);
            c.spare(s, t);
            return s;
        });
        EXPECT_EQ(result.first, -1.0) << result.second;
    }
}

// A new level starts the count of a waiting stock item afresh: the old level's wait is not its.
TEST(SoakWatchTest, AWaitingItemCountsFromTheLevelItWaitsIn) {
    SoakWatch watch;
    const auto [when, finding] = feed(watch, 0.0, 100.0, [](double t) {
        SoakSample s = quietLevel(t);
        s.level = t < 10.0 ? &kLevel : &kOtherLevel;
        s.clockRunning = true;
        s.workerFree = true;
        s.stockWaiting = 1;
        return s;
    });
    EXPECT_EQ(when, 25.0) << finding;
}

TEST(SoakSettingsTest, RowsThatAreGoneOrReadDifferentlyAreLost) {
    const std::vector<desktop::StoredSetting> before = {
        {"Coins", 2, "120"}, {"Language", 5, "en"}, {"Volume", 3, "0.5"}, {"Sound", 1, "1"}};
    const std::vector<desktop::StoredSetting> after = {
        {"Coins", 2, "120"}, {"Language", 5, "fr"}, {"Sound", 1, "1"}, {"NewKey", 2, "3"}};
    EXPECT_EQ(
        desktop::lostSettings(before, after),
        (std::vector<std::string>{"\"Language\" was \"en\", reads \"fr\"", "\"Volume\" (\"0.5\") is gone"}));
    EXPECT_TRUE(desktop::lostSettings(before, before).empty());
}

class SoakTargetsTest : public ektest::EngineTest {
protected:
    ek::Sprite* spriteAt(ek::Node* parent, float x, float y) {
        ek::Sprite* sprite = ek::Sprite::create();
        sprite->setPosition(x, y);
        parent->addChild(sprite);
        return sprite;
    }
    std::vector<ek::Vec2> points() {
        std::vector<ek::Vec2> out;
        for (const desktop::SoakTarget& t : desktop::touchTargets(scene(), ek::Size(1024, 768)))
            out.push_back(t.point);
        return out;
    }
};

TEST_F(SoakTargetsTest, TargetsAreTheVisibleRunningTouchablesInsideTheWindow) {
    ek::Node* holder = ek::Node::create();
    holder->setPosition(100, 50);
    scene()->addChild(holder);
    spriteAt(holder, 10, 20);      // (110, 70)
    spriteAt(scene(), 2000, 100);  // outside the window
    spriteAt(scene(), 300, 300)->setVisible(false);
    ek::Node* hidden = ek::Node::create();
    hidden->setVisible(false);
    scene()->addChild(hidden);
    spriteAt(hidden, 400, 400);
    // A paused screen is no target; a popup running inside it is.
    ek::Node* paused = ek::Node::create();
    scene()->addChild(paused);
    spriteAt(paused, 500, 500)->pause();
    spriteAt(paused, 600, 600);
    // A plain node with a touch listener.
    ek::Node* listening = ek::Node::create();
    listening->setPosition(700, 100);
    scene()->addChild(listening);
    auto* listener = ek::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [](ek::Touch*, ek::Event*) { return true; };
    ek::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener,
                                                                                              listening);
    // A scroll view shows only what lies in its frame.
    ek::ui::ScrollView* scroll = ek::ui::ScrollView::create();
    scroll->setContentSize(ek::Size(200, 100));
    scroll->setPosition(ek::Vec2(800, 600));
    scene()->addChild(scroll);
    spriteAt(scroll, 50, 50);    // (850, 650)
    spriteAt(scroll, 50, -300);  // below the frame
    // Folded to nothing (a closed popup's panel, a scroll view parked above the window): nothing of
    // it is a target, even where its collapsed frame lies in the window.
    ek::Node* folded = ek::Node::create();
    folded->setPosition(300, 500);
    folded->setScale(0.0f);
    scene()->addChild(folded);
    spriteAt(folded, 10, 10);
    ek::Node* above = ek::Node::create();
    above->setPosition(100, 700);
    scene()->addChild(above);
    ek::ui::ScrollView* parked = ek::ui::ScrollView::create();
    parked->setContentSize(ek::Size(200, 100));
    parked->setPosition(ek::Vec2(0, 68));  // its frame starts at the window's top edge
    above->addChild(parked);
    spriteAt(parked, 0, 0);
    tick();

    std::vector<ek::Vec2> got = points();
    const std::vector<ek::Vec2> expected = {{110, 70}, {600, 600}, {700, 100}, {850, 650}};
    for (const ek::Vec2& p : expected) {
        EXPECT_NE(std::find(got.begin(), got.end(), p), got.end()) << p.x << ", " << p.y;
    }
    for (const ek::Vec2& p : got) {
        const bool known = std::find(expected.begin(), expected.end(), p) != expected.end() ||
                           p == scroll->convertToWorldSpaceAR(ek::Vec2(0, 0)) ||
                           p == parked->convertToWorldSpaceAR(ek::Vec2(0, 0));
        EXPECT_TRUE(known) << "unexpected target " << p.x << ", " << p.y;
    }
}

// Twelve seeds in a row reach every prepared start: the ad flow, every area open, a level of each
// area, each mini game's first screen; levels stay in 1 to 30.
TEST(SoakStartTest, TwelveSeedsInARowReachEveryStart) {
    using Kind = desktop::SoakStart::Kind;
    std::set<int> areas;
    std::set<int> games;
    std::set<Kind> kinds;
    for (uint32_t seed = 1; seed <= 12; ++seed) {
        const desktop::SoakStart start = desktop::soakStartFor(seed);
        kinds.insert(start.kind);
        if (start.kind == Kind::LevelRunning) areas.insert(start.area);
        if (start.kind == Kind::MiniGame) games.insert(start.miniGame);
        EXPECT_GE(start.level, 1);
        EXPECT_LE(start.level, 30);
        EXPECT_EQ(desktop::soakStartFor(seed + 12).kind, start.kind);
    }
    EXPECT_EQ(kinds.size(), 5u);
    EXPECT_EQ(areas, (std::set<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(games, (std::set<int>{0, 1, 2, 3}));
    EXPECT_EQ(desktop::soakStartFor(1).describe(), "a first start with the ad flow on");
    // One level start of each area in three has its levels played by the area's player: CI's seeds 3
    // to 7.
    for (uint32_t seed = 1; seed <= 36; ++seed) {
        const desktop::SoakStart start = desktop::soakStartFor(seed);
        EXPECT_EQ(start.areaPlayer, seed >= 3 && seed <= 7) << seed;
    }
    EXPECT_NE(desktop::soakStartFor(5).describe().find("of area 3 running, played by the area's player"),
              std::string::npos);
    EXPECT_EQ(desktop::soakStartFor(17).describe().find("played"), std::string::npos);
    EXPECT_EQ(desktop::soakStartFor(12).describe(), "a fresh start");
}

// The host opens an activity as a customer's own only where its report books her front need: the
// delivery ward's injection (need 43) and drip (need 32) for a mom in her bed. Every other popup,
// in every area, opens for practice, its report naming no station: the hospital books only the need
// it opened a popup for itself, mom care and the playhouse book theirs before the popup opens, the
// kids park's report frees the baby-sitter from any job, and the newborn's popups go to a station.
// A popup handed to anyone else did her next need out of turn (a mom's delivery while she stood at
// the changing room, a kid's ball for a cotton candy).
TEST(SoakWishTest, AnActivityIsACustomersOwnOnlyWhereItsReportBooksHerFrontNeed) {
    struct Case {
        int area;
        const char* activity;
        int frontNeed;
        bool own;  // else opened for practice
    };
    const Case cases[] = {
        {1, "BPCheckUp", 21, false},        {1, "Sonography", 22, false},     {1, "DiabetesCheckup", 23, false},
        {1, "HeartbeatCheckup", 24, false}, {1, "StretchCreamPopup", 25, false}, {1, "PreganancyCheckUp", 26, false},
        {1, "Sonography", -1, false},       {2, "Yoga", 57, false},           {2, "Yoga", 3, false},
        {3, "Injection", 43, true},         {3, "Injection", 12, false},      {3, "Injection", 42, false},
        {3, "Injection", 35, false},        {3, "Injection", -1, false},      {3, "BloodBottle", 32, true},
        {3, "BloodBottle", 43, false},      {3, "BabyCleanup", 19, false},    {3, "DiaperChange", 26, false},
        {4, "CraftMaking", 9, false},       {4, "Paintaing", 12, false},      {5, "CandyMaking", 17, false},
        {5, "CandyMaking", 18, false},      {5, "IcreamMaking", 17, false},   {5, "IcreamMaking", -1, false},
    };
    for (const Case& c : cases) {
        const desktop::ActivityKind* kind = desktop::activityKind(c.activity);
        ASSERT_NE(kind, nullptr) << c.activity;
        EXPECT_EQ(kind->area, c.area) << c.activity;
        EXPECT_EQ(desktop::wishFits(*kind, c.frontNeed), c.own) << c.activity << " for need " << c.frontNeed;
    }
    EXPECT_EQ(desktop::activityKind("NoSuchActivity"), nullptr);
}

// The player maps its generator's numbers by hand, so a seed plays the same with every compiler and
// standard library. These are the first inputs of seed 7, pinned: a standard distribution, or two
// draws worked out in one call's arguments, would change them.
TEST(SoakPlayerTest, SeedSevenPlaysTheSameEverywhere) {
    const int side = 0;
    const std::vector<desktop::SoakTarget> targets = {{ek::Vec2(100, 100), nullptr},
                                                      {ek::Vec2(900, 700), &side, true}};
    desktop::SoakPlayer player(7);
    std::vector<std::string> played;
    for (int i = 0; i < 8; ++i) {
        const desktop::SoakInput input = player.next(targets, ek::Size(1024, 768));
        char wait[32];
        std::snprintf(wait, sizeof wait, " / %.4f", player.nextWait());
        played.push_back(desktop::describe(input) + wait);
    }
    const std::vector<std::string> expected = {
        "tap 799 245 / 0.7848",      "drag 900 700 to 900 700 in 0.3 s / 0.1607",
        "tap 900 700 / 4.9993",      "tap 100 100 / 0.3667",
        "tap 691 221 / 0.7367",      "drag 354 347 to 100 100 in 0.1 s / 0.5204",
        "tap 100 100 / 2.0970",      "background for 9.1 s / 1.8977",
    };
    EXPECT_EQ(played, expected);
}

TEST(SoakPlayerTest, ASeedRepeatsItsPlayAndAimedTouchesReachEveryGroup) {
    std::vector<desktop::SoakTarget> targets;
    const int board = 1;
    const int side = 2;
    for (int i = 0; i < 81; ++i) targets.push_back({ek::Vec2(100.0f + i, 100.0f), &board});
    targets.push_back({ek::Vec2(900, 700), &side});
    const ek::Size window(1024, 768);

    desktop::SoakPlayer first(7);
    desktop::SoakPlayer second(7);
    int taps = 0;
    int sideTaps = 0;
    std::set<desktop::SoakInput::Kind> kinds;
    for (int i = 0; i < 2000; ++i) {
        const desktop::SoakInput a = first.next(targets, window);
        const desktop::SoakInput b = second.next(targets, window);
        ASSERT_EQ(desktop::describe(a), desktop::describe(b)) << "input " << i;
        ASSERT_EQ(first.nextWait(), second.nextWait());
        kinds.insert(a.kind);
        if (a.kind != desktop::SoakInput::Kind::Tap) continue;
        ++taps;
        if (a.from == ek::Vec2(900, 700)) ++sideTaps;
        EXPECT_TRUE(a.from.x >= 0 && a.from.x <= 1024 && a.from.y >= 0 && a.from.y <= 768);
    }
    EXPECT_EQ(kinds.size(), 10u);
    // The lone button beside the board gets more than one tap in 82: at least twice that.
    EXPECT_GT(sideTaps * 82, taps * 2);
}

// An aimed tap goes anywhere on the target's own box, so a cupboard's taps now and then land on the
// small items lying on it; a target without a box is tapped at its point.
TEST(SoakPlayerTest, AimedTapsSpreadOverTheTargetsOwnBox) {
    const int area = 0;
    const int hud = 1;
    desktop::SoakTarget cupboard{ek::Vec2(800, 600), &area};
    cupboard.box = ek::Rect(700, 500, 200, 200);
    const desktop::SoakTarget bare{ek::Vec2(100, 100), &hud, false, false};
    const std::vector<desktop::SoakTarget> targets = {cupboard, bare};
    const ek::Rect item(820, 640, 30, 30);  // an item on the cupboard, off its centre
    desktop::SoakPlayer player(3);
    int onCupboard = 0;
    int onItem = 0;
    std::set<std::pair<int, int>> spots;
    for (int i = 0; i < 3000; ++i) {
        const desktop::SoakInput input = player.next(targets, ek::Size(1024, 768));
        if (input.kind != desktop::SoakInput::Kind::Tap) continue;
        const ek::Vec2 p = input.from;
        if (p == ek::Vec2(100, 100)) continue;
        // On its middle three fifths each way (uniform points of the window land anywhere).
        if (!ek::Rect(740, 540, 120, 120).containsPoint(p)) continue;
        ++onCupboard;
        spots.emplace(static_cast<int>(p.x), static_cast<int>(p.y));
        if (item.containsPoint(p)) ++onItem;
    }
    ASSERT_GT(onCupboard, 200);
    EXPECT_GT(spots.size(), static_cast<std::size_t>(onCupboard) / 2);
    // The item covers a sixteenth of the middle: well over one tap in a hundred.
    EXPECT_GT(onItem * 100, onCupboard);
}

}  // namespace

// Over an activity popup the player presses where its hint points: on the piece beside the hint
// (the part of its box nearest the hint, never the hint's own sprite), then drags after the hint
// to a spot it pointed at, or rubs the piece itself.
TEST(SoakPlayerTest, OverAnActivityThePieceBesideTheHintIsPressed) {
    const int popup = 0;
    const int piece = 1;
    const int hand = 2;
    const int other = 3;
    const std::vector<desktop::SoakTarget> targets = {
        {ek::Vec2(480, 520), &popup, false, true, &piece, ek::Rect(440, 480, 80, 80)},
        {ek::Vec2(560, 575), &popup, false, true, &hand, ek::Rect(544, 503, 80, 80)},
        {ek::Vec2(200, 200), &popup, false, true, &other, ek::Rect(160, 160, 80, 80)}};
    desktop::ActivityCues cues;
    cues.hint = ek::Vec2(560, 575);
    cues.hintNode = &hand;
    cues.spots = {ek::Vec2(560, 575), ek::Vec2(800, 300)};
    const ek::Rect pieceBox(440, 480, 80, 80);
    desktop::SoakPlayer player(7);
    int onPiece = 0;
    int follows = 0;
    for (int i = 0; i < 1000; ++i) {
        const desktop::SoakInput input = player.nextInActivity(targets, ek::Size(1024, 768), cues, 1);
        ASSERT_TRUE(input.kind == desktop::SoakInput::Kind::Tap || input.kind == desktop::SoakInput::Kind::Drag);
        if (pieceBox.containsPoint(input.from)) ++onPiece;
        if (!input.follow) continue;
        ++follows;
        EXPECT_TRUE(input.rub);
        EXPECT_GE(input.seconds, 2.0);
        EXPECT_TRUE(input.from == *cues.hint || pieceBox.containsPoint(input.from)) << desktop::describe(input);
        if (pieceBox.containsPoint(input.from) && input.from != ek::Vec2(480, 520)) {
            // The corner of the piece nearest the hint, 8 points in.
            EXPECT_EQ(input.from, ek::Vec2(512, 552));
        }
    }
    EXPECT_GT(onPiece, 400);
    EXPECT_GT(follows, 300);

    // Without a hint: no following, and every piece is tried within a few touches of a new popup.
    const int next = 4;
    std::vector<desktop::SoakTarget> pieces;
    for (int i = 0; i < 6; ++i)
        pieces.push_back({ek::Vec2(100.0f + 120 * i, 300), &next, false, true, &pieces, ek::Rect()});
    std::set<float> tried;
    for (int i = 0; i < 20; ++i) {
        const desktop::SoakInput input = player.nextInActivity(pieces, ek::Size(1024, 768), {}, 2);
        EXPECT_FALSE(input.follow);
        if (input.from.y == 300) tried.insert(input.from.x);
    }
    EXPECT_EQ(tried.size(), 6u);
}
