/*
 * Shows the outcome of a finished game and leads on to a replay or back to the mode choice. The
 * outcome comes from the globals Player_Check and winner, which must be set before the scene is
 * created, since init turns them into text once. Opening effects run on timers from init, while a
 * tap goes through onTouchesBegan to leave, which covers the screen and later replaces the scene.
 * As long as _mainLayer has a running action, taps are dropped.
 */
#include "minigames/dotsboxes/CTD_LevelComplete.h"

#include "actions/Actions.h"
#include "core/Effects.h"
#include "core/Globals.h"
#include "core/MSSprite.h"
#include "core/MiniGameKit.h"
#include "core/MultiLanguage.h"
#include "core/NodeBuilders.h"
#include "core/SC9Sprite.h"
#include "core/ScreenSetup.h"
#include "core/Sounds.h"
#include "core/TapTests.h"
#include "core/demoClass.h"
#include "frontend/LoadingScreen.h"
#include "minigames/dotsboxes/CTD_ChoosePlayerType.h"
#include "minigames/dotsboxes/CTD_One_Player.h"
#include "minigames/dotsboxes/CTD_Two_Player.h"
#include "minigames/dotsboxes/EdgeTables.h"
#include "promotion/LocalAds.h"
#include "scene/Create.h"
#include "scene/Director.h"
#include "scene/Label.h"
#include "scene/ParticleSystem.h"

namespace {

const ek::Vec2 kCentre(568.0f, 320.0f);
const ek::Color4B kBrown(148, 66, 36, 255);

void replaceWith(ek::Scene* scene) {
    if (scene) ek::Director::getInstance()->replaceScene(scene);
}

}  // namespace

ek::Scene* CTD_LevelComplete::createScene() {
    return sceneWithHouseAds(ek::createWithInit<CTD_LevelComplete>());
}

// The winner code is tested first and the mode only picks the wording: (1, 2) gives "Computer
// Won", (2, 2) gives "You Won" and (1, 0) the tie line. Every mode other than 1 gets the
// two-player wording.
std::string CTD_LevelComplete::resultText(int playerCheck, int winnerCode) {
    if (winnerCode == 2) return playerCheck == 1 ? "Computer Won" : "You Won";
    if (winnerCode == 1) return playerCheck == 1 ? "Player 1 Won" : "Player 2 Won";
    return "It's a Tie !";
}

bool CTD_LevelComplete::init() {
    if (!ek::Layer::init()) return false;
    _touchListener =
        addTouchForwarding(this, &CTD_LevelComplete::onTouchesBegan, &CTD_LevelComplete::onTouchesMoved,
                           &CTD_LevelComplete::onTouchesEnded, false);
    // With the dispatcher disabled, neither listener would receive an event, so it is switched on
    // whatever state the previous screen left it in.
    ek::Director::getInstance()->getEventDispatcher()->setEnabled(true);
    _keyListener =
        addDelayedBackKey(this, &CTD_LevelComplete::onKeyReleased, &CTD_LevelComplete::EnabledKeyBack);

    _mainLayer = ek::Layer::create();
    addChild(_mainLayer, 0, "MainLayer");
    _mainLayer->runAction(ek::DelayTime::create(1.0f));
    // Despite its name, the scheduled method does not unlock touches; the 1 s delay on _mainLayer
    // does. The opening runs in steps: banner at 0.35 s, panel at full size at 0.5 s, sound and
    // particle at 0.6 s, taps from 1 s.
    scheduleOnce([this](float) { setTouchOn(); }, 0.6f, "setTouchOn");

    createSprite2(this, "CTD_Choose_player_Ipad.png", kCentre.x, kCentre.y);
    SC9Sprite* dim = SC9Sprite::create("Sc9_Complete_PopupBg.png");
    dim->setScale9PrefSize(ek::Size(1.1f * IPAD_WIDTH1, 1.1f * IPAD_HEIGHT1), 0, 0, 0, 0);
    dim->setPosition(kCentre);
    dim->setScale(2.0f);
    addChild(dim);

    _popup = ek::Layer::create();
    // Starting from zero scale is what makes the panel grow in with the ScaleTo below.
    _popup->setScale(0.0f);
    addChild(_popup);
    _popup->runAction(ek::ScaleTo::create(0.5f, 1.0f));
    // Moves the whole panel right, children included: a child at x 568 lands at 838 in this layer
    // before the final fit. The background and dimmer are not in _popup and stay centred.
    _popup->setPositionX(270.0f);
    runAction(ek::Sequence::create(ek::DelayTime::create(0.35f),
                                   ek::CallFunc::create([this] { demoClass::showSQBannerAd(this, ""); })));

    createSprite2(_popup, "CTD_Pause_pop_up.png", kCentre.x, kCentre.y);
    _title =
        createLabelTTF(_popup, "LEVEL COMPLETED", "", 60, ek::Vec2(454, 60), ek::Vec2(568, 441), kBrown, 0);
    _result = createLabelTTF(_popup, resultText(Player_Check, winner), "", 50, ek::Vec2(454, 50),
                             ek::Vec2(568, 330), kBrown, 0);
    _replay = createSprite2(_popup, "CTD_level_complete_Replay.png", 763, 211);
    _menu = createSprite2(_popup, "CTDMenu.png", 371, 211);

    ScalePosExactFit(this);
    demoClass::sendGameAnalytics("NE_Minigame_CTD_Complete", 0);
    return true;
}

void CTD_LevelComplete::setTouchOn() {
    playSound("level completed_final.mp3");
    // When the particle file yields no system, the sound still plays and the screen works on
    // without the effect. Its z order 3 puts it above the panel, which has the default order.
    if (ek::ParticleSystemQuad* particle = ek::ParticleSystemQuad::create("PressView_Finish1Par.plist")) {
        particle->setPosition(kCentre);
        addChild(particle, 3);
    }
}

void CTD_LevelComplete::onTouchesBegan(ek::Touch* touch, ek::Event*) {
    _touchPoint = convertToNodeSpace(touch->getLocation());
    if (_mainLayer->getNumberOfRunningActions() > 0) return;
    // Finding the button first lets both share one reaction; a tap that hits neither ends without
    // sound, lock or banner change.
    MSSprite* hit = nullptr;
    if (isTapped(this, _replay, _touchPoint, false)) {
        hit = _replay;
    } else if (isTapped(this, _menu, _touchPoint, false)) {
        hit = _menu;
    }
    if (!hit) return;
    ButtonSound();
    TapEffect2(hit);
    // The banner is taken down at the tap, ahead of the loading cover that leave puts up 0.4 s
    // later.
    demoClass::hideSQBannerAd();
    const bool replay = hit == _replay;
    // Running this on _mainLayer also locks out further taps. The choice travels as a plain bool
    // through the callback into leave.
    _mainLayer->runAction(ek::Sequence::create(ek::DelayTime::create(0.4f),
                                               ek::CallFunc::create([this, replay] { leave(replay); })));
}

// Called from the tap's sequence, it starts its own action on _mainLayer before that one is done,
// so the buttons stay locked until the scene changes, 3.45 s after the tap.
void CTD_LevelComplete::leave(bool replay) {
    coverWithLoadingScreen(this);
    _mainLayer->runAction(
        ek::Sequence::create(ek::DelayTime::create(3.05f), ek::CallFunc::create([replay] {
                                 if (!replay) {
                                     // The choice screen sets winner back to 0 in its init, so the
                                     // result shown here does not outlive this path.
                                     replaceWith(CTD_ChoosePlayerType::createScene());
                                     return;
                                 }
                                 ek::Director::getInstance()->getEventDispatcher()->setEnabled(true);
                                 // Player_Check is read when the delay ends, not at the tap, so it
                                 // has to keep its value until then. A value other than 1 or 2
                                 // opens no scene.
                                 if (Player_Check == 1) {
                                     replaceWith(CTD_One_Player::createScene());
                                 } else if (Player_Check == 2) {
                                     replaceWith(CTD_Two_Player::createScene());
                                 }
                             })));
}

// Only the position is kept here; the buttons react on touch down, so sliding off one does not
// cancel it.
void CTD_LevelComplete::onTouchesMoved(ek::Touch* touch, ek::Event*) {
    _touchPoint = convertToNodeSpace(touch->getLocation());
}

void CTD_LevelComplete::onTouchesEnded(ek::Touch* touch, ek::Event*) {
    _touchPoint = convertToNodeSpace(touch->getLocation());
}

// Deliberately empty body: the key registration in init needs a handler to point to.
void CTD_LevelComplete::onKeyReleased(ek::EventKeyboard::KeyCode, ek::Event*) {}

// Passed to addDelayedBackKey as a callback, it needs _keyListener to be assigned by the time it
// runs.
void CTD_LevelComplete::EnabledKeyBack() {
    _keyListener->setEnabled(true);
}
