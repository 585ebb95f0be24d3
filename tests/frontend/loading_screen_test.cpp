/*
 * Checks the loading overlay that covers a screen while the next one is prepared. The tests add it
 * to a layer, step the clock and read its label, its strip picture and its draw orders. They also
 * check its effect on the rest of the program: touches below it are blocked, and a global flag
 * stays raised for as long as it exists.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "FrontEndTestKit.h"
#include "events/EventDispatcher.h"
#include "frontend/LoadingScreen.h"
#include "scene/Director.h"
#include "scene/Label.h"

namespace {

using fetest::store;

class LoadingScreenTest : public fetest::FrontEndTest {
protected:
    // Puts a new layer into the running scene and lays the overlay on it. The scene holds the
    // layer; the field is a plain pointer to it.
    LoadingScreen* addOverlay() {
        screen = ek::Layer::create();
        scene()->addChild(screen);
        return addLoadingOverlay(screen, 1000, 0.0f);
    }
    ek::Layer* screen = nullptr;
};

TEST_F(LoadingScreenTest, TheLabelCountsFromZeroToAHundredBy2Point7Seconds) {
    LoadingScreen* overlay = addOverlay();
    ASSERT_NE(overlay, nullptr);
    ek::Label* label = overlay->getPercentageLabel();
    ASSERT_NE(label, nullptr);
    advance(0.15f);
    EXPECT_EQ(label->getString(), "Loading... 0 %");
    advance(1.45f);  // 1.6 s: 56 percent of the fill
    EXPECT_EQ(label->getString(), "Loading... 56 %");
    advance(1.15f);
    EXPECT_EQ(label->getString(), "Loading... 100 %");
    advance(2.0f);
    EXPECT_EQ(label->getString(), "Loading... 100 %");
}

TEST_F(LoadingScreenTest, TheStripCyclesTenPictures) {
    LoadingScreen* overlay = addOverlay();
    ASSERT_NE(overlay, nullptr);
    std::set<int> seen;
    bool wrapped = false;
    int previous = overlay->getStripPicture();
    for (int frame = 0; frame < 60 * 2; ++frame) {
        tick();
        const int picture = overlay->getStripPicture();
        seen.insert(picture);
        // A picture may stay for several frames, so the check waits for the frame on which 10
        // gives way to another.
        if (previous == 10 && picture != 10) {
            EXPECT_EQ(picture, 1);
            wrapped = true;
        }
        previous = picture;
    }
    // Without this the test would pass even if the strip never got to its end, since the check in
    // the loop would not have run.
    EXPECT_TRUE(wrapped);
    // The set is sorted, so its first and last entries are the lowest and highest picture numbers
    // met.
    EXPECT_EQ(*seen.begin(), 1);
    EXPECT_EQ(*seen.rbegin(), 10);
}

// A listener under the overlay that counts the touches it hears.
class TouchCounter : public ek::Layer {
public:
    static TouchCounter* create() {
        auto* layer = new TouchCounter();
        layer->init();
        // Hands the first reference to the autorelease pool; the layer lives on because the test
        // adds it to the scene.
        layer->autorelease();
        return layer;
    }
    bool init() override {
        ek::Layer::init();
        listener = ek::EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [this](ek::Touch*, ek::Event*) {
            ++touches;
            return true;
        };
        // Scene graph priority ties the listener to the layer's place in the tree, so whatever is
        // drawn above it hears a touch first.
        ek::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
            listener.get(), this);
        return true;
    }
    ek::RefPtr<ek::EventListenerTouchOneByOne> listener;
    int touches = 0;
};

// The first tap, made without the overlay, proves that the counter works. The later taps, at the
// centre and near a corner, must leave it at 1.
TEST_F(LoadingScreenTest, NoTouchGetsPastTheOverlay) {
    TouchCounter* below = TouchCounter::create();
    scene()->addChild(below);
    tapAt(ek::Vec2(512.0f, 384.0f));
    EXPECT_EQ(below->touches, 1);
    ASSERT_NE(addOverlay(), nullptr);
    tapAt(ek::Vec2(512.0f, 384.0f));
    tapAt(ek::Vec2(10.0f, 10.0f));
    EXPECT_EQ(below->touches, 1);
}

TEST_F(LoadingScreenTest, TheBackKeyStopFlagLastsAsLongAsTheOverlay) {
    LoadingScreen* overlay = addOverlay();
    ASSERT_NE(overlay, nullptr);
    EXPECT_TRUE(isNewFlowKeybackStop);
    overlay->removeFromParent();
    // A frame passes before the flag is read, so that the removal can finish.
    tick();
    EXPECT_FALSE(isNewFlowKeybackStop);
}

TEST_F(LoadingScreenTest, AMissingParentGetsNoOverlay) {
    EXPECT_EQ(addLoadingOverlay(nullptr, 1000, 10.0f), nullptr);
    // The flag must stay down here, as no overlay exists that could lower it again.
    EXPECT_FALSE(isNewFlowKeybackStop);
}

TEST_F(LoadingScreenTest, AGlobalOrderReachesEveryPart) {
    screen = ek::Layer::create();
    scene()->addChild(screen);
    LoadingScreen* overlay = addLoadingOverlay(screen, 1000000, 10.0f);
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->getLocalZOrder(), 1000000);
    EXPECT_EQ(overlay->getGlobalZOrder(), 10.0f);
    // The label is checked separately because a global order set on the overlay alone would leave
    // its parts behind.
    EXPECT_EQ(overlay->getPercentageLabel()->getGlobalZOrder(), 10.0f);
}

TEST_F(LoadingScreenTest, TheTranslatedWordLeadsThePercentage) {
    // A translation table with one entry for the chosen language.
    ek::ValueMap table;
    // The list is indexed by language number: entry 0 is the original word and entry 1 the one
    // picked by LanguageID below. Both globals must be set before the overlay is made.
    ek::ValueVector words;
    words.emplace_back("Loading...");
    words.emplace_back("Chargement...");
    table["Loading..."] = ek::Value(words);
    towerPositions = new ek::ValueMap(table);
    LanguageID = 1;
    LoadingScreen* overlay = addOverlay();
    ASSERT_NE(overlay, nullptr);
    advance(3.0f);
    EXPECT_EQ(overlay->getPercentageLabel()->getString(), "Chargement... 100 %");
}

}  // namespace
