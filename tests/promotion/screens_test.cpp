// The More Games screen and the update-available popup.
#include <gtest/gtest.h>

#include "PromotionTestKit.h"
#include "promotion/UpdateAppPopup.h"
#include "promotion/moreApp.h"
#include "scene/Director.h"
#include "scene/Sprite.h"
#include "ui/Button.h"
#include "ui/ScrollView.h"

namespace ektest {
namespace {

using TouchType = ek::ui::Widget::TouchEventType;

// Drives the More Games screen through its own touch handler and the update popup through taps at
// world positions, then reads back the links each handed on. The first fixture puts a JSON text
// into a global and only then builds the scene, and it fills in the screen's touch fields by hand
// because no real touch comes before the call. The second fixture hangs a popup on the running
// scene and steps time forward, since what a button does depends on how far the popup's animations
// have run.
class MoreGamesTest : public PromotionTest {
protected:
    // The returned screen belongs to the running scene. It is null if the scene's first child is
    // of another type.
    moreApp* open(const std::string& text) {
        MoreAppJsonContent = text;
        runScene(moreApp::createScene());
        return dynamic_cast<moreApp*>(scene()->getChildren().front());
    }
    // Equal down and move points make a scroll of zero, so the handler sees a tap and not a drag.
    // Clearing isTap lets one test press several times in a row.
    static void press(moreApp* screen, ek::ui::Button* button) {
        screen->touchDown = screen->touchMove = ek::Vec2(100, 100);
        screen->isTap = false;
        screen->MoreGameHolderPressed(button, TouchType::ENDED);
    }
    static std::string store(const std::string& package) {
        return "https://play.google.com/store/apps/details?id=" + package;
    }
};

TEST_F(MoreGamesTest, EveryIconOpensTheAppItShowsWhateverOrderTheNumbersWalkIn) {
    std::string apps;
    // At least ten apps are needed: up to nine, text order and number order agree, and a mix-up of
    // the two would pass unseen.
    for (int i = 1; i <= 11; ++i) {
        apps += (i > 1 ? "," : "") + std::string(R"({"package_name":"com.maker.g)") + std::to_string(i) +
                R"(","app_name":"G)" + std::to_string(i) +
                R"(","category":"1.Games","designed_for_family":true})";
    }
    // The twelfth app gets no icon: twelve entries go in and eleven buttons come out. It shares
    // the category, so the row count alone would not show it.
    apps += R"(,{"package_name":"com.brisvane.velamorn","category":"1.Games"})";
    moreApp* screen = open(R"({"more_apps":[)" + apps + "]}");
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->rows.size(), 1u);
    ASSERT_EQ(screen->iconButtons.size(), 11u);
    // Walk order "1", "10", "11", "2", ...: the second button shows the tenth app.
    EXPECT_EQ(screen->iconButtons[1]->getTag(), 10);
    EXPECT_EQ(screen->iconButtons[1]->getName(), "1.Games");
    press(screen, screen->iconButtons[1]);
    // Index 3 holds key "2", after "1", "10" and "11", so this press must open g2 and not g4.
    press(screen, screen->iconButtons[3]);
    EXPECT_EQ(openedLinks(), (std::vector<std::string>{store("com.maker.g10"), store("com.maker.g2")}));
    // The screen's own table: the house-ad tables are left alone.
    EXPECT_TRUE(MoreAppDetailsNew.empty());
    // A boolean where the screen reads text counts as absent.
    EXPECT_EQ(screen->entries.at("1.Games").at("1").count("MAPP_ISFAMILY"), 0u);
}

TEST_F(MoreGamesTest, AScrollOfMoreThan50OpensNothing) {
    moreApp* screen = open(R"({"more_apps":[{"package_name":"com.maker.a","category":"1.Games"}]})");
    ASSERT_EQ(screen->iconButtons.size(), 1u);
    screen->touchDown = ek::Vec2(100, 100);
    // 151 - 100 is 51, the first whole distance over the limit of 50. With isTap cleared as in a
    // normal press, only the distance can stop the link.
    screen->touchMove = ek::Vec2(151, 100);
    screen->isTap = false;
    screen->MoreGameHolderPressed(screen->iconButtons[0], TouchType::ENDED);
    EXPECT_TRUE(openedLinks().empty());
}

TEST_F(MoreGamesTest, ABareArrayIsReadAndTextThatDoesNotParseStillGetsTheCloseButton) {
    moreApp* screen = open(R"([{"package_name":"com.maker.a","category":"1.A"},{"package_name":"com.maker.b",
                                "category":"1.B"}])");
    // Two categories give two rows, with no "more_apps" object around the array.
    EXPECT_EQ(screen->rows.size(), 2u);

    screen = open("<html>");
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->rows.empty());
    ASSERT_NE(screen->mainLayer->getChildByTag(6969), nullptr);
    EXPECT_EQ(screen->mainLayer->getChildByTag(6969), screen->closeButton);
}

TEST_F(MoreGamesTest, CloseRemovesTheScreenAndTapsWhileItClosesAreIgnored) {
    moreApp* screen = open(R"({"more_apps":[{"package_name":"com.maker.a","category":"1.Games"}]})");
    // Keeps the screen alive after the scene lets go of it, so its parent can still be read below.
    ek::RefPtr<moreApp> keep(screen);
    screen->MoreGameHolderPressed(screen->closeButton, TouchType::ENDED);
    // press() clears isTap, so it is not that flag that holds this tap back while the screen
    // closes.
    press(screen, screen->iconButtons[0]);
    EXPECT_TRUE(openedLinks().empty());
    advance(0.6f);
    EXPECT_EQ(screen->getParent(), nullptr);
}

class UpdatePopupTest : public PromotionTest {
protected:
    // The scene owns the popup, so a test that looks at it after it closes must hold its own
    // reference first.
    void SetUp() override {
        PromotionTest::SetUp();
        popup = UpdateAppPopup::create();
        scene()->addChild(popup);
    }
    // A node's position is in its parent's space, so the parent does the conversion. The node must
    // already have a parent.
    ek::Vec2 centreOf(ek::Node* node) const {
        return node->getParent()->convertToWorldSpace(node->getPosition());
    }
    UpdateAppPopup* popup = nullptr;
};

TEST_F(UpdatePopupTest, ButtonsTakeNoTapWhileTheyArePoppingIn) {
    advance(0.2f);
    tapAt(centreOf(popup->yesButton));
    tapAt(centreOf(popup->noButton));
    // A tap that had been received would have removed the popup by now: the next test sees that
    // happen within 0.45 s.
    advance(0.5f);
    EXPECT_EQ(popup->getParent(), scene());
}

TEST_F(UpdatePopupTest, YesHandsOnAnEmptyLinkAndNoOpensNothing) {
    advance(1.5f);
    // The back key must leave the popup open, as the Yes tap after it still has to work.
    pressBack();
    ek::RefPtr<UpdateAppPopup> keep(popup);
    tapAt(centreOf(popup->yesButton));
    tapAt(centreOf(popup->noButton));  // within 0.5 s: not received
    advance(0.45f);
    EXPECT_EQ(popup->getParent(), nullptr);
    EXPECT_EQ(openedLinks(), std::vector<std::string>{""});

    UpdateAppPopup* second = UpdateAppPopup::create();
    scene()->addChild(second);
    ek::RefPtr<UpdateAppPopup> keepSecond(second);
    advance(1.5f);
    tapAt(centreOf(second->noButton));
    advance(0.45f);
    EXPECT_EQ(second->getParent(), nullptr);
    // The one link is from the first popup's Yes; No closed the second popup without adding to it.
    EXPECT_EQ(openedLinks().size(), 1u);
}

}  // namespace
}  // namespace ektest
