/*
 * Leads through a nappy change in which the sprites' own opacity, tag and visibility say how far
 * it has come. touchBegan offers a tap to one handler after another, touchMoved passes a carried
 * piece to wipe or fitNappy, and touchEnded returns it to the tray. setCharacter must follow
 * create, since it adds the baby and the tray and then uses the hint hand that buildActivity made.
 * _selection names the piece being carried, and the hint depends on it.
 */
#include "activities/DiaperChange.h"

#include <cstdio>
#include <string>

#include "actions/Actions.h"
#include "characters/Character.h"
#include "core/Effects.h"
#include "core/Sounds.h"
#include "scene/Create.h"
#include "scene/ParticleSystem.h"
#include "scene/Sprite.h"

namespace {
const ek::Vec2 kPark(100000, 100000);
const ek::Vec2 kStrapAt(738, 335);
// The carried tissue's tag once the wiping is complete.
const int kUsedUp = 10;
}  // namespace

DiaperChange* DiaperChange::create() {
    return ek::createWithInit<DiaperChange>();
}

bool DiaperChange::buildActivity() {
    addSprite("StretchCream_Popup.png", ek::Vec2(581, 462));
    _hint = addSprite("IndicationHand.png", kPark, 15);
    _hint->setAnchorPoint(ek::Vec2(0.4f, 1.0f));
    createTimerPanel();
    return true;
}

void DiaperChange::setCharacter(Character* mother) {
    ActivityPopup::setCharacter(mother);
    // The baby sprite marks the scene as built, so a later call still reaches the base class but
    // adds no second set of sprites.
    if (_newborn) return;
    CreateCharacter(mother ? mother->getBabyTag() : 0);
    CreateSidePanel();
}

void DiaperChange::CreateCharacter(int babyTag) {
    addSprite("Ph3_BabyCleanup_CharacterBabyBed.png", ek::Vec2(590, 462));
    _rightStrap = addSprite("Ph3_BabyDiaperChange_CharacterDiaperOpenRight.png", kStrapAt);
    _rightStrap->setVisible(false);
    _leftStrap = addSprite("Ph3_BabyDiaperChange_CharacterDiaperOpenLEft.png", kStrapAt);
    _leftStrap->setVisible(false);
    char file[64];
    // Tags 1 to 6 choose pictures 0 to 5, so 6 gives 5; 0, which is also passed when there is no
    // mother, and 7 both fall back to picture 0.
    std::snprintf(file, sizeof file, "Ph3_BabyDiaperChange_CharacterBaby%d.png",
                  babyTag >= 1 && babyTag <= 6 ? babyTag - 1 : 0);
    _newborn = addSprite(file, ek::Vec2(750, 468));
    _flower = addSprite("Ph3_BabyDiaperChange_CharacterDiaperFlower.png", ek::Vec2(736, 314));
    // The flower starts transparent and its opacity then measures the wiping; tapTrayNappy reads 0
    // as not begun.
    _flower->setOpacity(0);
    _wornNappy = addSprite("Ph3_BabyDiaperChange_CharacterDiaperCloth.png", ek::Vec2(741, 311));
    _smell = AddParticle(this, "diaperSmell.plist", ek::Vec2(747, 306), false, false, 0);
    _dirt = addSprite("Ph3_BabyDiaperChange_CharacterDiaperDirt.png", ek::Vec2(743, 329));
    _fittedNappy = addSprite("Ph3_BabyDiaperChange_CharacterDiaperMain.png", kStrapAt);
    _fittedNappy->setVisible(false);
    ShowHint(1);
}

void DiaperChange::CreateSidePanel() {
    addSprite("Ph3_DiaperChange_Tray.png", ek::Vec2(380, 426));
    _tissue = addSprite("Ph3_DiaperChange_Tissue.png", ek::Vec2(379, 552));
    _carriedTissue = addSprite("Ph3_DiaperChange_UsedTissue.png", kPark);
    _carriedTissue->setAnchorPoint(ek::Vec2(0.5f, 0));
    _trayNappy = addSprite("Ph3_DiaperChange_Diaper.png", ek::Vec2(380, 338));
    _carriedNappy = addSprite("Ph3_DiaperChange_Diaper.png", kPark);
    _selection = kNothing;
}

void DiaperChange::ShowHint(int step) {
    HideHint();
    // Steps 2 and 3 each cover two moments: with nothing carried the hint points to the piece in
    // the tray, with a piece carried it points to the dirt.
    const bool carrying = _selection != kNothing;
    const ek::Sprite* target = nullptr;
    switch (step) {
        case 1:
            target = _dirt;
            break;
        case 2:
            target = carrying ? _dirt : _tissue;
            break;
        case 3:
            target = carrying ? _dirt : _trayNappy;
            break;
        case 4:
            target = _rightStrap;
            break;
        default:
            return;
    }
    if (!target) return;
    _hint->setPosition(target->getPosition() + ek::Vec2(25, 0));
    auto opacity = [](uint8_t value) {
        return ek::CallFuncN::create([value](ek::Node* hand) { hand->setOpacity(value); });
    };
    _hint->runAction(ek::RepeatForever::create(ek::Sequence::create(
        opacity(255), ek::ScaleTo::create(0.4f, 1.1f), ek::ScaleTo::create(0.4f, 1.0f), opacity(0))));
}

void DiaperChange::HideHint() {
    hideHint(_hint);
}

void DiaperChange::touchBegan() {
    if (!_dirt) return;
    // The first handler that returns true takes the tap. The left strap is asked before the right
    // but refuses while the right one is open, so tapping one spot inside both boxes closes the
    // right strap first and the left one second.
    if (tapWornNappy() || tapTissue() || tapTrayNappy() || tapLeftStrap()) return;
    tapRightStrap();
}

bool DiaperChange::tapWornNappy() {
    // During the 0.5 s slide the opacity is still 255, so the running action is what blocks a
    // second tap; once the opacity is 0 this handler declines, and taps here can reach the straps.
    if (!boxHolds(_dirt) || _wornNappy->getNumberOfRunningActions() != 0 || _wornNappy->getOpacity() != 255) {
        return false;
    }
    HideHint();
    TapSound();
    _wornNappy->runAction(ek::Sequence::create(ek::MoveBy::create(0.5f, ek::Vec2(0, -700)),
                                               ek::CallFuncN::create([](ek::Node* n) { n->setOpacity(0); }),
                                               ek::CallFunc::create([this] { ShowHint(2); })));
    return true;
}

bool DiaperChange::tapTissue() {
    if (!boxHolds(_tissue) || _carriedTissue->getNumberOfRunningActions() != 0) return false;
    // A tap that comes too early, or after the wiping is complete, still returns true, so no later
    // handler sees it.
    if (_wornNappy->getOpacity() != 0 || _carriedTissue->getTag() == kUsedUp) {
        Wrong_Tap(_tissue, 3);
        return true;
    }
    HideHint();
    TapEffect(_tissue);
    TapSound();
    // flyBack leaves the tissue faded out, so its opacity is restored for the next carry.
    _carriedTissue->setOpacity(255);
    _carriedTissue->setPosition(lastTouch);
    _selection = kTissue;
    ShowHint(2);
    return true;
}

bool DiaperChange::tapTrayNappy() {
    if (!boxHolds(_trayNappy) || _carriedNappy->getNumberOfRunningActions() != 0) return false;
    if (_flower->getOpacity() == 0) {
        Wrong_Tap(_trayNappy, 3);
        return true;
    }
    HideHint();
    TapEffect(_trayNappy);
    TapSound();
    _carriedNappy->setOpacity(255);
    _carriedNappy->setPosition(lastTouch);
    _selection = kNappy;
    ShowHint(3);
    return true;
}

bool DiaperChange::tapLeftStrap() {
    if (!boxHolds(_leftStrap) || _leftStrap->getOpacity() != 255 || _rightStrap->getOpacity() == 255 ||
        !_leftStrap->isVisible()) {
        return false;
    }
    playSFXX("diaper strip close.mp3");
    HideHint();
    _leftStrap->setLocalZOrder(2);
    // 254 looks the same as 255 but marks the strap as closed, so a further tap cannot start the
    // success again.
    _leftStrap->setOpacity(254);
    TapSound();
    TapEffect(_leftStrap);
    _leftStrap->setTexture(std::string("Ph3_BabyDiaperChange_CharacterDiaperCloseLeft.png"));
    // Neither the listener nor input goes off here; input is switched on before the report.
    runSuccess(1.5f, 2.0f, true);
    return true;
}

bool DiaperChange::tapRightStrap() {
    if (!boxHolds(_rightStrap) || _rightStrap->getOpacity() != 255 || !_rightStrap->isVisible()) return false;
    HideHint();
    _rightStrap->setLocalZOrder(2);
    _rightStrap->setOpacity(254);
    TapSound();
    TapEffect(_rightStrap);
    _rightStrap->setTexture(std::string("Ph3_BabyDiaperChange_CharacterDiaperCloseRight.png"));
    ShowHint(4);
    return true;
}

void DiaperChange::touchMoved() {
    if (_selection == kTissue) {
        _carriedTissue->setPosition(lastTouch);
        wipe();
    } else if (_selection == kNappy) {
        _carriedNappy->setPosition(lastTouch);
        fitNappy();
    }
}

void DiaperChange::wipe() {
    if (!boxesOverlap(_carriedTissue, _dirt) || _dirt->getOpacity() == 0) return;
    playRubSound("tissue clean.mp3");
    HideHint();
    if (_dirt->getOpacity() >= 4) {
        _dirt->setOpacity(static_cast<uint8_t>(_dirt->getOpacity() - 2));
        _flower->setOpacity(static_cast<uint8_t>(_flower->getOpacity() + 3));
    }
    // From a flower of 0, 83 steps give 249, still below 251; step 84 gives 252 and ends the
    // wiping. The dirt has then gone from 255 to 87 and is cleared in one go, and the flower's sum
    // never passes 255.
    if (_flower->getOpacity() < 251) return;
    _carriedTissue->setTag(kUsedUp);
    _dirt->setOpacity(0);
    _flower->setOpacity(255);
    flyBack(_carriedTissue, _tissue, 3);
    if (_smell) _smell->stopSystem();
    // Cleared before flyBack's closing ShowHint(3) runs, so that hint points to the tray nappy,
    // and a lift in the meantime starts no second flight.
    _selection = kNothing;
}

void DiaperChange::fitNappy() {
    if (!boxesOverlap(_carriedNappy, _dirt)) return;
    HideHint();
    // Back at 0, the flower makes a later tap on the tray nappy a wrong tap.
    _flower->setOpacity(0);
    _carriedNappy->runAction(ek::Sequence::create(ek::Place::create(kPark), ek::DelayTime::create(0.5f),
                                                  ek::CallFunc::create([this] { ShowHint(4); })));
    _fittedNappy->setVisible(true);
    _leftStrap->setVisible(true);
    _rightStrap->setVisible(true);
    _selection = kNothing;
}

void DiaperChange::touchEnded() {
    if (_selection == kTissue) {
        _selection = kNothing;
        flyBack(_carriedTissue, _tissue, 2);
    } else if (_selection == kNappy) {
        _selection = kNothing;
        flyBack(_carriedNappy, _trayNappy, 3);
    }
}

void DiaperChange::flyBack(ek::Sprite* carried, const ek::Sprite* home, int step) {
    // The flight and fade take 0.6 s, during which the running action keeps the piece from being
    // picked up again.
    carried->runAction(ek::Sequence::create(ek::MoveTo::create(0.5f, home->getPosition()),
                                            ek::FadeOut::create(0.1f), ek::Place::create(kPark),
                                            ek::CallFunc::create([this, step] { ShowHint(step); })));
}
