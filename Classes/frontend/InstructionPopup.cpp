/*
 * Animates a dimmed layer, a character and its speech bubble in and out on fixed delays. init
 * builds them transparent or at scale zero, ShowPopup starts the entry and books HidePopup for 2 s
 * later, and HidePopup plays the exit. Nothing is removed, so the same object can be shown again.
 * Touches are held back from the first moment of ShowPopup until the last exit step.
 */
#include "frontend/InstructionPopup.h"

#include "actions/Ease.h"
#include "core/Globals.h"
#include "core/MultiLanguage.h"
#include "core/NodeBuilders.h"
#include "core/Sounds.h"
#include "core/demoClass.h"
#include "scene/Create.h"
#include "scene/Director.h"
#include "scene/Label.h"
#include "scene/Sprite.h"

ek::Scene* InstructionPopup::createScene() {
    return createFrontEndScene<InstructionPopup>();
}

InstructionPopup* InstructionPopup::create() {
    return ek::createWithInit<InstructionPopup>();
}

bool InstructionPopup::init() {
    if (!ek::Layer::init()) return false;
    setName("InstructionPopup");
    demoClass::TevPromotion_ShowHomeScreenPopup(false);
    sideOffset = 130.0f;
    texts = {"HURRY UP! YOU MUST SERVE ENOUGH CUSTOMERS TO WIN THIS LEVEL!"};
    const ek::Size win = ek::Director::getInstance()->getWinSize();

    // Starts with alpha 0 and spans x from -130 to 1170, so it reaches past both sides of a
    // narrower window.
    dim = ek::LayerColor::create(ek::Color4B(0, 0, 0, 0), 1300.0f, win.height);
    dim->setPosition(ek::Vec2(-130.0f, 0.0f));
    addChild(dim);
    character = ek::Sprite::create("instruction_character.png");
    if (character) {
        // Anchored at the bottom centre, so the character grows upward from the given position.
        character->setAnchorPoint(ek::Vec2(0.5f, 0.0f));
        character->setScale(0.0f);
        addChild(character);
        // As a child of the character, the bubble is also scaled by it, so it can be seen only
        // while the character is.
        bubble = createSprite(character, "instruction_popup.png", ek::Vec2(180.0f, 125.0f), -1);
        if (bubble) {
            bubble->setAnchorPoint(ek::Vec2(0.0f, 0.5f));
            bubble->setScale(0.0f);
            textLabel =
                CreateLabel(bubble, MultiLanguage(texts[0]), "ARLRDBD.TTF", 50.0f, ek::Vec2(185.0f, 99.0f),
                            ek::Size(305.0f, 170.0f), ek::Color4B::WHITE, 0, -1, ek::TextHAlignment::CENTER,
                            ek::TextVAlignment::CENTER, ek::Label::Overflow::SHRINK);
        }
    }
    finishFrame({/*backKey=*/true, /*swallowTouches=*/false, /*perFrameUpdate=*/false});
    return true;
}

void InstructionPopup::ShowPopup(ek::Vec2 position, const std::string& text) {
    if (textLabel) textLabel->setString(MultiLanguage(text));
    // Needs the listener to exist, so init must have succeeded. Swallowing begins now, before the
    // dimming is visible.
    touchListener->setSwallowTouches(true);
    dim->runAction(ek::Sequence::create(ek::DelayTime::create(0.5f),
                                        ek::CallFunc::create([] { PopupEntrySound(); }),
                                        ek::FadeTo::create(0.5f, 200)));
    if (character) {
        character->setPosition(position);
        character->runAction(ek::Sequence::create(ek::DelayTime::create(0.5f),
                                                  ek::EaseBackOut::create(ek::ScaleTo::create(0.5f, 1.0f))));
    }
    if (bubble) {
        // Begins as the character reaches full size at 1.0 s and is done at 1.5 s. HidePopup runs
        // at 2.0 s and waits 0.5 s more, so the sentence stands at full size for about 1 s.
        bubble->runAction(ek::Sequence::create(ek::DelayTime::create(1.0f),
                                               ek::EaseBackOut::create(ek::ScaleTo::create(0.5f, 1.0f))));
    }
    runAction(
        ek::Sequence::create(ek::DelayTime::create(2.0f), ek::CallFunc::create([this] { HidePopup(); })));
}

void InstructionPopup::HidePopup() {
    isOpenStorePopup = true;
    dim->runAction(ek::Sequence::create(ek::DelayTime::create(0.5f),
                                        ek::CallFunc::create([] { PopupExitSound(); }),
                                        ek::FadeTo::create(0.5f, 0)));
    if (bubble) {
        bubble->runAction(ek::Sequence::create(ek::DelayTime::create(0.5f),
                                               ek::EaseBackIn::create(ek::ScaleTo::create(0.5f, 0.0f))));
    }
    // The part that leaves last also carries the release of touches, 1.5 s after this call.
    // Without a character the dim layer takes over, so the release still happens.
    ek::Node* last = character ? static_cast<ek::Node*>(character) : static_cast<ek::Node*>(dim);
    last->runAction(ek::Sequence::create(
        ek::DelayTime::create(1.0f), ek::EaseBackIn::create(ek::ScaleTo::create(0.5f, 0.0f)),
        ek::CallFunc::create([this] { touchListener->setSwallowTouches(false); })));
}
