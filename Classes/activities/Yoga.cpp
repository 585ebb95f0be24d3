/*
 * Runs a pose-picking task whose progress is kept in the sprites themselves. A mark's scale tells
 * which button is selected, a button's opacity of 254 that its pose was done, and the dim
 * background's opacity whether success has begun. setCharacter hangs the mother on the panel made
 * by buildActivity, so it must come after the build; touchBegan then swaps her picture and counts
 * the poses.
 */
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
    yogaPanel = addSprite("StretchCream_Popup.png", ek::Vec2(581, 462));
    createTimerPanel();
    for (int i = 0; i < kButtons; ++i) {
        char file[48];
        std::snprintf(file, sizeof file, "Ph2_YogaPanelButton%d.png", i);
        poseButtons[i] = addSprite(file, ek::Vec2(286.0f + 147.0f * i, 104));
        const ek::Size size = poseButtons[i]->getContentSize();
        _marks[i] = addSprite(poseButtons[i], "Ph2_YogaPanelButtonSelected.png",
                              ek::Vec2(size.width / 2, size.height / 2));
        _marks[i]->setScale(0);
    }
    _marks[0]->setScale(1);
    // The hand points at button 1 because button 0 starts selected and would not answer a tap.
    indicationHand = addSprite("IndicationHand.png", poseButtons[1]->getPosition());
    indicationHand->setAnchorPoint(ek::Vec2(0, 0.9f));
    indicationHand->runAction(ek::RepeatForever::create(
        ek::Sequence::create(ek::ScaleTo::create(0.4f, 0.71f), ek::ScaleTo::create(0.4f, 0.8f))));
    return true;
}

// A null customer counts as kind 0, and a kind without a name falls back to the "Vevivo" picture.
// Calling this again replaces the earlier mother instead of adding a second one.
void Yoga::setCharacter(Character* customer, int value) {
    ActivityPopup::setCharacter(customer);
    reportValue = value;
    motherKind = customer ? customer->kind : 0;
    const char* name = motherName(motherKind);
    const std::string file = std::string("Ph2_YogaChar_") + (name ? name : "Vevivo") + "0.png";
    if (yogaMother) yogaMother->removeFromParent();
    const ek::Size panel = yogaPanel->getContentSize();
    yogaMother = addSprite(yogaPanel, file, ek::Vec2(panel.width / 2, panel.height / 2));
}

void Yoga::touchBegan() {
    int picked = -1;
    for (int i = 0; i < kButtons && picked < 0; ++i) {
        // Comparing with exactly 0 works because marks are only ever set to 0 or 1.
        if (boxHolds(poseButtons[i]) && _marks[i]->getScaleX() == 0) picked = i;
    }
    if (picked < 0) return;
    for (int i = 0; i < kButtons; ++i) {
        poseButtons[i]->stopAllActions();
        poseButtons[i]->setScale(1);
        _marks[i]->setScale(0);
    }
    ek::Sprite* button = poseButtons[picked];
    button->setOpacity(254);
    indicationHand->setOpacity(0);
    TapEffect(button);
    _marks[picked]->setScale(1);
    const char* name = motherName(motherKind);
    if (name && yogaMother) {
        char file[48];
        std::snprintf(file, sizeof file, "Ph2_YogaChar_%s%d.png", name, picked);
        yogaMother->setTexture(std::string(file));
    }

    // Button 0 is left out although picking it sets its opacity to 254 too. Tapping 1, 2, 0, 1, 3
    // gives 3, so the task goes on until 4 is tapped.
    int done = 0;
    for (int i = 1; i < kButtons; ++i) {
        if (poseButtons[i]->getOpacity() == 254) ++done;
    }
    if (done < kButtons - 1 || dimBackground->getOpacity() != 255) return;
    switchInputOff();
    dimBackground->setOpacity(254);
    runSuccess(1.0f, 2.0f, true);
}
