/*
 * Shows a card with a random tip over a dimmed background and closes itself without needing input.
 * init builds the pictures hidden, starts the entry through ShowPopup and then registers the key
 * and touch listeners. ShowPopup also schedules HidePopup, which plays the exit and removes the
 * popup from its parent. Touches only update touchPoint, and the key handler does nothing.
 */
#include "hud/HIntPopup.h"

#include "actions/Actions.h"
#include "actions/Ease.h"
#include "core/Effects.h"
#include "core/Globals.h"
#include "core/MultiLanguage.h"
#include "core/NodeBuilders.h"
#include "core/ScreenSetup.h"
#include "core/Sounds.h"
#include "core/demoClass.h"
#include "platform/Seams.h"
#include "scene/Create.h"
#include "scene/Director.h"

namespace {

const char* const kTips[3] = {"You can upgrade the equipment before starting every level.",
                              " Purchase new equipment and upgrade them.",
                              " Use your mind, Before you spent coins on upgrade."};

// An image that fails to load is replaced by an empty sprite, so callers can use the result
// without a null check and the popup still runs.
ek::Sprite* pictureAt(ek::Node* parent, const char* file, const ek::Vec2& position) {
    ek::Sprite* sprite = ek::Sprite::create(file);
    if (!sprite) sprite = ek::Sprite::create();
    sprite->setPosition(position);
    parent->addChild(sprite);
    return sprite;
}

}  // namespace

HIntPopup* HIntPopup::create() {
    return ek::createWithInit<HIntPopup>();
}

bool HIntPopup::init() {
    if (!ek::Layer::init()) return false;
    demoClass::TevPromotion_ShowHomeScreenPopup(false);
    dimBack = pictureAt(this, "Complete_PopupBg2.png", ek::Vec2(512.0f, 384.0f));
    // The zero opacity here and the zero scales below hide the parts until the actions started by
    // ShowPopup bring them in.
    dimBack->setOpacity(0);
    cardLayer = ek::Layer::create();
    addChild(cardLayer);
    card = pictureAt(cardLayer, "HInt_popup.png", ek::Vec2(512.0f, 384.0f));
    cardLayer->setScale(0.0f);
    character = pictureAt(cardLayer, CurrentPhase == 2 ? "HInt_Char_1.png" : "HInt_Char_3.png",
                          ek::Vec2(250.0f, 386.0f));
    character->setScale(0.0f);
    // The unsigned cast keeps the index within 0 to 2: a negative value would otherwise give a
    // negative remainder and read outside kTips.
    const char* tip = kTips[static_cast<unsigned>(ek::Random::rand()) % 3];
    tipLabel =
        CreateLabel(card, MultiLanguage(tip), "cartoonist_kooky.ttf", 90.0f, ek::Vec2(186.0f, 102.0f),
                    ek::Size(300.0f, 150.0f), ek::Color4B(255, 255, 255, 255), 0, -1,
                    ek::TextHAlignment::CENTER, ek::TextVAlignment::CENTER, ek::Label::Overflow::SHRINK);
    tipLabel->enableOutline(ek::Color4B(255, 198, 0, 255), 4);
    ShowPopup();

    ek::EventDispatcher* dispatcher = ek::Director::getInstance()->getEventDispatcher();
    keyListener = addDelayedBackKey(this, &HIntPopup::onKeyReleased, &HIntPopup::EnabledKeyBack);
    touchListener = addTouchForwarding(this, &HIntPopup::onTouchBegan, &HIntPopup::onTouchMoved,
                                       &HIntPopup::onTouchEnded, true);
    dispatcher->setEnabled(true);
    return true;
}

void HIntPopup::ShowPopup() {
    // Background and card both wait 0.9 s and then take 0.5 s, so they finish together at 1.4 s.
    // Change the two delays as a pair. The background stops at opacity 200 of 255, which leaves
    // the screen behind it visible.
    dimBack->runAction(ek::Sequence::create(ek::DelayTime::create(0.9f),
                                            ek::CallFunc::create([] { PopupEntrySound(); }),
                                            ek::FadeTo::create(0.5f, 200)));
    cardLayer->runAction(ek::Sequence::create(ek::DelayTime::create(0.9f),
                                              ek::EaseBackOut::create(ek::ScaleTo::create(0.5f, 0.925f))));
    PopupItemEffect(character, 0.25f, 0.6f, true);
    // The time counts from this call, including the 0.9 s wait, so kShowSeconds has to exceed 1.4
    // for the entry to end before HidePopup animates the same nodes.
    runAction(ek::Sequence::create(ek::DelayTime::create(kShowSeconds),
                                   ek::CallFunc::create([this] { HidePopup(); })));
}

void HIntPopup::HidePopup() {
    dimBack->runAction(ek::Sequence::create(ek::DelayTime::create(0.5f),
                                            ek::CallFunc::create([] { PopupExitSound(); }),
                                            ek::FadeOut::create(0.5f)));
    cardLayer->runAction(ek::Sequence::create(ek::DelayTime::create(0.5f),
                                              ek::EaseBackIn::create(ek::ScaleTo::create(0.5f, 0.0f))));
    // The exit animations end at 0.5 + 0.5 = 1.0 s, so removal at 1.2 s leaves a 0.2 s margin. A
    // delay under 1.0 would cut them short.
    runAction(ek::Sequence::create(ek::DelayTime::create(1.2f), ek::RemoveSelf::create()));
}

void HIntPopup::onKeyReleased(ek::EventKeyboard::KeyCode, ek::Event*) {}

// Returning true claims the touch, which is what lets its move and end events reach the handlers
// below.
bool HIntPopup::onTouchBegan(ek::Touch* touch, ek::Event*) {
    touchPoint = convertTouchToNodeSpace(touch);
    return true;
}

void HIntPopup::onTouchMoved(ek::Touch* touch, ek::Event*) {
    touchPoint = convertTouchToNodeSpace(touch);
}

void HIntPopup::onTouchEnded(ek::Touch* touch, ek::Event*) {
    touchPoint = convertTouchToNodeSpace(touch);
}

void HIntPopup::EnableTouch() {
    if (touchListener) touchListener->setEnabled(true);
}

void HIntPopup::DisableTouch() {
    if (touchListener) touchListener->setEnabled(false);
}

// init passes this to addDelayedBackKey as a member pointer, so a change of signature must be
// matched there.
void HIntPopup::EnabledKeyBack() {
    if (keyListener) keyListener->setEnabled(true);
}

void HIntPopup::DisableKeyBack() {
    if (keyListener) keyListener->setEnabled(false);
}
