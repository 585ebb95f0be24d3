#include "activities/Yoga.h"

#include <cstdio>
#include <string>

#include "actions/Actions.h"
#include "characters/Character.h"
#include "core/Effects.h"
#include "scene/Create.h"
#include "scene/Sprite.h"

Yoga* Yoga::create() {
    return ek::createWithInit<Yoga>();
}

bool Yoga::buildActivity() {
    _panel = addSprite("StretchCream_Popup.png", ek::Vec2(581, 462));
    createTimerPanel();
    for (int i = 0; i < kButtons; ++i) {
        char file[48];
        std::snprintf(file, sizeof file, "Ph2_YogaPanelButton%d.png", i);
        _buttons[i] = addSprite(file, ek::Vec2(286.0f + 147.0f * i, 104));
        const ek::Size size = _buttons[i]->getContentSize();
        _marks[i] = addSprite(_buttons[i], "Ph2_YogaPanelButtonSelected.png",
                              ek::Vec2(size.width / 2, size.height / 2));
        _marks[i]->setScale(0);
    }
    _marks[0]->setScale(1);
    _hand = addSprite("IndicationHand.png", _buttons[1]->getPosition());
    _hand->setAnchorPoint(ek::Vec2(0, 0.9f));
    _hand->runAction(ek::RepeatForever::create(
        ek::Sequence::create(ek::ScaleTo::create(0.4f, 0.71f), ek::ScaleTo::create(0.4f, 0.8f))));
    return true;
}

void Yoga::setCharacter(Character* customer, int value) {
    ActivityPopup::setCharacter(customer);
    reportValue = value;
    _motherKind = customer ? customer->kind : 0;
    const char* name = motherName(_motherKind);
    const std::string file = std::string("Ph2_YogaChar_") + (name ? name : "Vevivo") + "0.png";
    if (_mother) _mother->removeFromParent();
    const ek::Size panel = _panel->getContentSize();
    _mother = addSprite(_panel, file, ek::Vec2(panel.width / 2, panel.height / 2));
}

void Yoga::touchBegan() {
    int picked = -1;
    for (int i = 0; i < kButtons && picked < 0; ++i) {
        if (boxHolds(_buttons[i]) && _marks[i]->getScaleX() == 0) picked = i;
    }
    if (picked < 0) return;
    for (int i = 0; i < kButtons; ++i) {
        _buttons[i]->stopAllActions();
        _buttons[i]->setScale(1);
        _marks[i]->setScale(0);
    }
    ek::Sprite* button = _buttons[picked];
    button->setOpacity(254);
    _hand->setOpacity(0);
    TapEffect(button);
    _marks[picked]->setScale(1);
    const char* name = motherName(_motherKind);
    if (name && _mother) {
        char file[48];
        std::snprintf(file, sizeof file, "Ph2_YogaChar_%s%d.png", name, picked);
        _mother->setTexture(std::string(file));
    }

    int done = 0;
    for (int i = 1; i < kButtons; ++i) {
        if (_buttons[i]->getOpacity() == 254) ++done;
    }
    if (done < kButtons - 1 || dimBackground->getOpacity() != 255) return;
    switchInputOff();
    dimBackground->setOpacity(254);
    runSuccess(1.0f, 2.0f, true);
}
