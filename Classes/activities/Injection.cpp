/*
 * Drives a two-tool procedure as a small state machine spread over sprites. _selection says which
 * tool follows the finger, the spot's opacity says how far the swabbing has got, and the carried
 * syringe's tag says whether it may be pressed. A tap picks up a tool, moves feed swab or settle,
 * and a release sends a tool still held back to the tray. The scene is built in two stages: the
 * popup first, then the mother, spot and tools once a character is set.
 */
#include "activities/Injection.h"

#include <string>

#include "actions/Actions.h"
#include "characters/Character.h"
#include "core/Effects.h"
#include "core/Sounds.h"
#include "platform/Seams.h"
#include "scene/Create.h"
#include "scene/ProgressTimer.h"
#include "scene/Sprite.h"

namespace {
// Far off screen, so a parked tool can't be tapped or overlap the spot, whatever its opacity.
const ek::Vec2 kPark(100000, 100000);
const ek::Vec2 kSettled(676, 121);
const ek::Vec2 kPressPoint(683, 144);
// The carried syringe's tag: settled and waiting for the press, then pressed.
const int kReady = 10;
const int kPressed = -1;
}  // namespace

Injection* Injection::create() {
    return ek::createWithInit<Injection>();
}

bool Injection::buildActivity() {
    addSprite("Ph3_Injection_Popup.png", ek::Vec2(581, 462));
    createTimerPanel();
    _hint = addSprite("IndicationHand.png", kPark, 15);
    _hint->setAnchorPoint(ek::Vec2(0.4f, 0.8f));
    return true;
}

// The mother sprite marks the scene as built, so a second call doesn't add another set of sprites.
// A null mother gives kind 0.
void Injection::setCharacter(Character* mother) {
    ActivityPopup::setCharacter(mother);
    if (_mother) return;
    CreateCharacter(mother ? mother->kind : 0);
    CreateSidePanel();
    ShowHint(1);
}

void Injection::CreateCharacter(int kind) {
    addSprite("Ph3_Injection_Bed.png", ek::Vec2(616, 462));
    // Created before the mother but at depth 2, so that it shows above her. Opacity 0 means not
    // swabbed at all and 255 fully swabbed; the tap and move handlers read it that way.
    _spot = addSprite("Ph3_Injection_Injury.png", ek::Vec2(), 2);
    _spot->setOpacity(0);
    const char* name = motherName(kind);
    _mother =
        addSprite(std::string("Ph3_Injection_") + (name ? name : "Vevivo") + ".png", ek::Vec2(633, 460));
    // Zazor and Dudodu lie lower on the bed.
    _spot->setPosition(kind == 2 || kind == 4 ? ek::Vec2(704, 360) : ek::Vec2(704, 384));
}

// Each tool is a pair: a picture resting on the tray and a carried twin parked off screen. Picking
// up hides the first and brings the second to the finger, and returning does the reverse. The
// syringe's plunger, medicine and last layer are children of the carried twin, so they move with
// it.
void Injection::CreateSidePanel() {
    addSprite("Ph3_DiaperChange_Tray.png", ek::Vec2(380, 426));
    _cotton = addSprite("Ph3_Injection_Cotton.png", ek::Vec2(383, 559));
    _carriedCotton = addSprite("Ph3_Injection_UsedToolCotton.png", kPark);
    _carriedCotton->setAnchorPoint(ek::Vec2(0.5f, 0));
    _syringe = addSprite("Ph3_Injection_Injection.png", ek::Vec2(373, 376));
    _carriedSyringe = addSprite("Ph3_Injection_UsedToolInjection_0.png", kPark);
    _carriedSyringe->setAnchorPoint(ek::Vec2(0.3f, 0));
    const ek::Size size = _carriedSyringe->getContentSize();
    const ek::Vec2 centre(size.width / 2, size.height / 2);
    _plunger = addSprite(_carriedSyringe, "Ph3_Injection_UsedToolInjection_1.png", centre, -1);
    ek::Sprite* medicine = ek::Sprite::create("Ph3_Injection_UsedToolInjection_2.png");
    if (!medicine) medicine = ek::Sprite::create();
    _medicine = ek::ProgressTimer::create(medicine);
    if (_medicine) {
        _medicine->setType(ek::ProgressTimer::Type::BAR);
        // Anchored at the top edge, so a falling percentage shrinks the medicine towards the top.
        _medicine->setMidpoint(ek::Vec2(0.5f, 1));
        _medicine->setBarChangeRate(ek::Vec2(0, 1));
        _medicine->setPercentage(100);
        _medicine->setPosition(centre);
        _carriedSyringe->addChild(_medicine, -1);
    }
    addSprite(_carriedSyringe, "Ph3_Injection_UsedToolInjection_3.png", centre, -2);
    _selection = kNothing;
}

// Steps 3 and 4 share a place because both tools are carried to the spot. An unknown step leaves
// the hint as it was.
void Injection::ShowHint(int step) {
    ek::Vec2 at;
    switch (step) {
        case 1:
            at = _cotton->getPosition() + ek::Vec2(25, 0);
            break;
        case 2:
            at = _syringe->getPosition() + ek::Vec2(25, 0);
            break;
        case 3:
        case 4:
            at = _spot->getPosition() + ek::Vec2(25, 0);
            break;
        case 5:
            at = kPressPoint;
            break;
        default:
            return;
    }
    pulseHint(_hint, at);
}

void Injection::HideHint() {
    hideHint(_hint);
}

// The spot is null until a character is set, so earlier touches are dropped. A true result from a
// tray handler means the touch is used up, even by a wrong tap; the press is tried last.
void Injection::touchBegan() {
    if (!_spot) return;
    if (tapCotton() || tapSyringe()) return;
    if (boxHolds(_carriedSyringe) && _carriedSyringe->getTag() == kReady) press();
}

bool Injection::tapCotton() {
    // A running action can be the flight back to the tray. Picking the cotton up then would let
    // that flight go on to hide and park it while it is held.
    if (!boxHolds(_cotton) || _carriedCotton->getNumberOfRunningActions() != 0) return false;
    if (_spot->getOpacity() == 255) {
        Wrong_Tap(_cotton, 3);
        return true;
    }
    HideHint();
    TapEffect(_carriedCotton);
    TapSound();
    _carriedCotton->setOpacity(255);
    _carriedCotton->setPosition(lastTouch);
    _cotton->setOpacity(0);
    _selection = kCotton;
    ShowHint(3);
    return true;
}

bool Injection::tapSyringe() {
    // The tray syringe is at opacity 0 while its twin is out, so this also turns away a touch on
    // the empty place and lets it fall through to the press test.
    if (!boxHolds(_syringe) || _carriedSyringe->getNumberOfRunningActions() != 0 ||
        _syringe->getOpacity() != 255) {
        return false;
    }
    // Refused when the medicine is used up or no swabbing has been done. A part-swabbed spot, say
    // at opacity 40, allows the pick-up, but settle waits for 255.
    if ((_medicine && _medicine->getPercentage() == 0) || _spot->getOpacity() == 0) {
        Wrong_Tap(_syringe, 3);
        return true;
    }
    HideHint();
    TapEffect(_carriedSyringe);
    TapSound();
    _syringe->setOpacity(0);
    _carriedSyringe->setOpacity(255);
    _carriedSyringe->setPosition(lastTouch);
    _selection = kSyringe;
    ShowHint(4);
    return true;
}

void Injection::press() {
    HideHint();
    // Changed before the timed actions start, so a second tap no longer finds the ready tag.
    _carriedSyringe->setTag(kPressed);
    playSFXX(ek::Random::arc4random() % 2 ? "injection_1.mp3" : "injection_2.mp3");
    const ek::Vec2 spot = _spot->getPosition();
    if (_medicine) {
        // The three timelines start together and must end in order: the plunger stops at 1.9 s,
        // the medicine is empty at 2.2 s, the syringe leaves at 2.3 s and is back at 2.8 s, just
        // before the success at 3 s.
        _medicine->runAction(
            ek::Sequence::create(ek::DelayTime::create(0.2f), ek::ProgressFromTo::create(2.0f, 100, 0),
                                 ek::CallFunc::create([this, spot] { AddParticle(this, spot, true); })));
    }
    // The target is in the syringe's own coordinates, since the plunger is its child.
    _plunger->runAction(
        ek::Sequence::create(ek::DelayTime::create(0.6f), ek::MoveTo::create(1.3f, ek::Vec2(51, 194))));
    _carriedSyringe->runAction(ek::Sequence::create(
        ek::DelayTime::create(2.3f), ek::MoveTo::create(0.5f, _syringe->getPosition()),
        ek::CallFuncN::create([](ek::Node* n) { n->setOpacity(0); }), ek::Place::create(kPark),
        ek::CallFunc::create([this] { _syringe->setOpacity(255); })));
    runSuccess(3.0f, 2.0f, true);
}

void Injection::touchMoved() {
    if (_selection == kCotton) {
        _carriedCotton->setPosition(lastTouch);
        swab();
    } else if (_selection == kSyringe) {
        _carriedSyringe->setPosition(lastTouch);
        settle();
    }
}

// From 0 the opacity climbs 4, 8 and so on to 248 in 62 steps; the next gives 252, which passes
// the 251 test and is raised to exactly 255, the value that tapCotton and settle compare with.
void Injection::swab() {
    if (!boxesOverlap(_carriedCotton, _spot) || _spot->getOpacity() == 255) return;
    playRubSound("cotton apply.mp3");
    HideHint();
    if (_spot->getOpacity() <= 253) _spot->setOpacity(static_cast<uint8_t>(_spot->getOpacity() + 4));
    if (_spot->getOpacity() < 251) return;
    _spot->setOpacity(255);
    // Cleared before the flight, so the finger no longer drags the cotton and touchEnded doesn't
    // launch a second flight.
    _selection = kNothing;
    AddParticle(this, _spot->getPosition(), true);
    flyBack(_carriedCotton, _cotton, 254);
}

// Letting go of the syringe here, by clearing _selection, is what keeps touchEnded from sending it
// back to the tray. It then stays at the settled place until pressed.
void Injection::settle() {
    if (!boxesOverlap(_carriedSyringe, _spot) || _spot->getOpacity() != 255) return;
    HideHint();
    _selection = kNothing;
    AddParticle(this, _spot->getPosition(), true);
    _carriedSyringe->setTag(kReady);
    _carriedSyringe->runAction(ek::MoveTo::create(0.2f, kSettled));
    ShowHint(5);
}

void Injection::touchEnded() {
    if (_selection == kCotton) {
        _selection = kNothing;
        flyBack(_carriedCotton, _cotton, 255);
    } else if (_selection == kSyringe) {
        _selection = kNothing;
        flyBack(_carriedSyringe, _syringe, 255);
    }
}

// Hiding comes before parking so the jump off screen isn't seen, and the tray picture returns
// last. While the sequence runs, the action count on the carried tool blocks a new pick-up.
void Injection::flyBack(ek::Sprite* carried, ek::Sprite* tray, uint8_t trayOpacity) {
    carried->runAction(ek::Sequence::create(
        ek::MoveTo::create(0.5f, tray->getPosition()),
        ek::CallFuncN::create([](ek::Node* n) { n->setOpacity(0); }), ek::Place::create(kPark),
        ek::CallFunc::create([tray, trayOpacity] { tray->setOpacity(trayOpacity); })));
}
