/*
 * Builds a two-option menu and swaps the running scene for the chosen one. The init method lays
 * out the pictures and labels and registers the listeners, after which onTouchesBegan drives
 * everything: an option goes through choose to navigate_To_Next_Screen, the back button through
 * goBack. No separate busy flag exists; a running action on _mainLayer means taps are ignored, so
 * each path starts one there before its delayed scene change.
 */
#include "minigames/dotsboxes/CTD_ChoosePlayerType.h"

#include "actions/Actions.h"
#include "base/Log.h"
#include "core/Effects.h"
#include "core/Globals.h"
#include "core/MSSprite.h"
#include "core/MiniGameKit.h"
#include "core/NodeBuilders.h"
#include "core/SC9Sprite.h"
#include "core/ScreenSetup.h"
#include "core/Sounds.h"
#include "core/TapTests.h"
#include "core/Timers.h"
#include "core/demoClass.h"
#include "frontend/LoadingScreen.h"
#include "minigames/dotsboxes/CTD_One_Player.h"
#include "minigames/dotsboxes/CTD_Two_Player.h"
#include "minigames/dotsboxes/EdgeTables.h"
#include "minigames/hub/MiniGameLS.h"
#include "promotion/LocalAds.h"
#include "scene/Create.h"
#include "scene/Director.h"
#include "scene/Label.h"
#include "storage/Settings.h"

namespace {

const ek::Vec2 kCentre(568.0f, 320.0f);
const ek::Color4B kBrown(148, 66, 36, 255);

// A null scene leaves the current screen running instead of reaching the director.
void replaceWith(ek::Scene* scene) {
    if (scene) ek::Director::getInstance()->replaceScene(scene);
}

}  // namespace

ek::Scene* CTD_ChoosePlayerType::createScene() {
    return sceneWithHouseAds(ek::createWithInit<CTD_ChoosePlayerType>());
}

bool CTD_ChoosePlayerType::init() {
    if (!ek::Layer::init()) return false;
    _mainLayer = ek::Layer::create();
    addChild(_mainLayer, 0, "MainLayer");
    // The delay has no effect of its own; it only keeps the running-action count above zero, which
    // is what onTouchesBegan tests.
    _mainLayer->runAction(ek::DelayTime::create(1.0f));

    // The tables are constant data; their boxes are logged as the board sees them.
    for (int j = 0; j < 20; ++j) {
        // By printf rules a zero precision prints the value 0 as nothing, so a box number 0 shows
        // up as two blanks, while 7 prints as " 7".
        ek::log("%2.0d - %2.0d", H_Box_No1[j], H_Box_No2[j]);
        ek::log("%2.0d - %2.0d", V_Box_No1[j], V_Box_No2[j]);
    }

    _touchListener =
        addTouchForwarding(this, &CTD_ChoosePlayerType::onTouchesBegan, &CTD_ChoosePlayerType::onTouchesMoved,
                           &CTD_ChoosePlayerType::onTouchesEnded, false);
    // The listener has to be kept in _keyListener, because EnabledKeyBack, handed over here as a
    // callback, dereferences it without a check.
    _keyListener =
        addDelayedBackKey(this, &CTD_ChoosePlayerType::onKeyReleased, &CTD_ChoosePlayerType::EnabledKeyBack);

    winner = 0;

    createSprite2(this, "CTD_Choose_player_Ipad.png", kCentre.x, kCentre.y);
    SC9Sprite* dim = SC9Sprite::create("Sc9_Complete_PopupBg.png");
    // Preferred size and scale multiply: 1.1 times 2.0 makes the dimmer 2.2 times IPAD_WIDTH1 by
    // IPAD_HEIGHT1 before the final fit, so it overhangs the picture behind it. It is added after
    // that picture and before the panel, and this order puts it between them.
    dim->setScale9PrefSize(ek::Size(1.1f * IPAD_WIDTH1, 1.1f * IPAD_HEIGHT1), 0, 0, 0, 0);
    dim->setPosition(kCentre);
    dim->setScale(2.0f);
    addChild(dim);
    createSprite2(this, "CTD_Pause_pop_up.png", kCentre.x, kCentre.y);

    createSprite2(this, "CTD_LineBOX.png", 568, 384);
    createSprite2(this, "CTD_LS_Icon1.png", 370, 380);
    _single = createLabelTTF(this, "SINGLE PLAYER", "POETSENONE-REGULAR.ttf", 70, ek::Vec2(405, 70),
                             ek::Vec2(617, 387), kBrown, 0);
    createSprite2(this, "CTD_LineBOX.png", 568, 255);
    createSprite2(this, "CTD_LS_Icon2.png", 370, 250);
    _multi = createLabelTTF(this, "MULTI PLAYER", "POETSENONE-REGULAR.ttf", 70, ek::Vec2(405, 70),
                            ek::Vec2(617, 257), kBrown, 0);

    // Unlike the panel parts, which sit at fixed coordinates, this button is shifted by the screen
    // adjustments: left by WidthAdjust, right by NotchPixel, and up by HeightAdjust.
    _back = createSprite2(this, "CTD_BACKBtn.png", 70 - WidthAdjust + NotchPixel, HeightAdjust + 570);
    ScalePosExactFit(this);
    demoClass::sendGameAnalytics("NE_Minigame_CTD_LS", 0);
    return true;
}

void CTD_ChoosePlayerType::onTouchesBegan(ek::Touch* touch, ek::Event*) {
    _touchPoint = convertToNodeSpace(touch->getLocation());
    // The touch point above is stored even for a tap that is ignored here.
    if (_mainLayer->getNumberOfRunningActions() > 0) return;
    if (isTapped(this, _single, _touchPoint, false)) {
        choose(1, _single);
    } else if (isTapped(this, _multi, _touchPoint, false)) {
        choose(2, _multi);
    } else if (isTapped(this, _back, _touchPoint, false) && _back->isVisible()) {
        ButtonSound();
        TapEffect2(_back);
        // The sequence is both the pause for the tap effect and the busy marker. Its callback,
        // goBack, starts the next action on the same layer, so the lock carries on through the
        // loading time.
        _mainLayer->runAction(
            ek::Sequence::create(ek::DelayTime::create(0.4f), ek::CallFunc::create([this] { goBack(); })));
    }
}

// The 5 s lock outlasts the 0.4 s timer by 4.6 s, so a second tap cannot pick another mode while
// the scene changes. The mode is stored in _mode because the timer's callback reads it from there.
void CTD_ChoosePlayerType::choose(int mode, ek::Label* label) {
    _mainLayer->runAction(ek::DelayTime::create(5.0f));
    ButtonSound();
    TapEffect2(label);
    _mode = mode;
    scheduleOnce([this](float) { navigate_To_Next_Screen(); }, 0.4f, "navigate_To_Next_Screen");
}

void CTD_ChoosePlayerType::navigate_To_Next_Screen() {
    isLevelStartTimeSet = false;
    setLevelPlayStartTime();
    // Any _mode but 1 or 2, such as the initial 0, opens nothing.
    if (_mode == 2) {
        replaceWith(CTD_Two_Player::createScene());
    } else if (_mode == 1) {
        replaceWith(CTD_One_Player::createScene());
    }
}

void CTD_ChoosePlayerType::goBack() {
    ek::Settings::getInstance().setStringForKey("IntertialPlacement", "CTD_PlayerType");
    ek::Settings::getInstance().flush();
    coverWithLoadingScreen(this);
    // The callback captures nothing, so it uses no member of this layer when it fires, 3.45 s
    // after the tap (0.4 + 3.05).
    _mainLayer->runAction(ek::Sequence::create(
        ek::DelayTime::create(3.05f), ek::CallFunc::create([] { replaceWith(MiniGameLS::createScene()); })));
}

// Moving and lifting only record the position; choices are made on touch down.
void CTD_ChoosePlayerType::onTouchesMoved(ek::Touch* touch, ek::Event*) {
    _touchPoint = convertToNodeSpace(touch->getLocation());
}

void CTD_ChoosePlayerType::onTouchesEnded(ek::Touch* touch, ek::Event*) {
    _touchPoint = convertToNodeSpace(touch->getLocation());
}

void CTD_ChoosePlayerType::onKeyReleased(ek::EventKeyboard::KeyCode, ek::Event*) {}

void CTD_ChoosePlayerType::EnabledKeyBack() {
    _keyListener->setEnabled(true);
}

void CTD_ChoosePlayerType::DisableKeyBack() {
    _keyListener->setEnabled(false);
}
