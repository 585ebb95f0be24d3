/*
 * Lets a probe be dragged over a scan area, where each move thins the gel and strengthens the scan
 * picture. _dragging joins the touch handlers: touchBegan sets it, and either scanDone or
 * touchEnded clears it, so a drag ends in success or in a return home but not both. The scanner
 * loop lives as long as the drag, with its id kept so that both endings can stop it.
 */
#include "activities/Sonography.h"

#include <cstdio>

#include "actions/Actions.h"
#include "areas/hospital/Phase1Config.h"
#include "core/Effects.h"
#include "core/MasterHintAnimation.h"
#include "platform/Seams.h"
#include "scene/Create.h"
#include "scene/Sprite.h"

namespace {
const ek::Vec2 kProbeHome(632, 317);
const ek::Vec2 kHandFrom(647, 360);
const ek::Vec2 kHandTo(460, 371);
const ek::Rect kScanArea(402, 304, 181, 113);
// Above this line the probe only follows the finger sideways.
const float kProbeTopY = 500;
}  // namespace

Sonography* Sonography::create() {
    return ek::createWithInit<Sonography>();
}

void Sonography::setCharacter(Character* customer) {
    // Counted when the customer is set, so it doesn't depend on the scan being finished.
    Phase1Config::addAchivementSonography();
    ActivityPopup::setCharacter(customer);
}

bool Sonography::buildActivity() {
    addSprite("Sonography_Popup.png", ek::Vec2(580, 461));
    addSprite("Sonography_Machine_1.png", ek::Vec2(719, 481));
    addSprite("Sonography_Machine_2.png", ek::Vec2(719, 481));
    char picture[64];
    // The remainder plus 1 picks picture 1, 2 or 3.
    std::snprintf(picture, sizeof picture, "Sonography_Machine_1_%u.png", ek::Random::arc4random() % 3 + 1);
    _scanPicture = addSprite(picture, ek::Vec2(719, 481));
    _scanPicture->setOpacity(0);
    motherArt = addSprite("Sonography_Character_1.png", ek::Vec2(507, 354));
    motherFormat = "Sonography_Character_%d.png";
    _gel = addSprite("Sonography_Cream.png", ek::Vec2(501, 351));

    // Starts below the screen at y -100, so that ToolEntry can bring it up to its home place.
    _probe = addSprite("Sonography_Machine_3.png", ek::Vec2(632, -100), 5);
    _probe->setAnchorPoint(ek::Vec2(0.2f, 0.9f));
    ToolEntry(0, _probe, kProbeHome, true);

    _hint = MasterHintAnimation::create();
    if (!_hint) return false;
    addChild(_hint, 4);
    _hint->ShowHandHint(0.5f, kHandFrom, kHandTo);
    createTimerPanel();
    return true;
}

void Sonography::touchBegan() {
    if (!hits(_probe)) return;
    _dragging = true;
    _hint->HideHint();
    // Stops a loop that may remain before the id is overwritten, as it could not be stopped
    // afterwards.
    stopLoop(_scannerSound);
    _scannerSound = playLoop("sonography machine.mp3");
}

void Sonography::touchMoved() {
    if (!_dragging) return;
    if (lastTouch.y < kProbeTopY) {
        _probe->setPosition(lastTouch);
    } else {
        _probe->setPositionX(lastTouch.x);
    }
    // Tests the probe's position, not the finger's: above the line the two differ in y.
    if (kScanArea.containsPoint(_probe->getPosition())) scanStep();
}

// With the gel at 255 and the picture at 0, 85 steps bring them to 0 and 255. The last of these
// still returns early, so the 86th step ends the scan.
void Sonography::scanStep() {
    if (_gel->getOpacity() >= 3) _gel->setOpacity(static_cast<uint8_t>(_gel->getOpacity() - 3));
    if (_scanPicture->getOpacity() <= 252) {
        _scanPicture->setOpacity(static_cast<uint8_t>(_scanPicture->getOpacity() + 3));
        return;
    }
    if (_gel->getOpacity() <= 9) scanDone();
}

void Sonography::scanDone() {
    stopLoop(_scannerSound);
    // Cleared here so that lifting the finger doesn't send the probe home while it is leaving.
    _dragging = false;
    const ek::Vec2 at = _probe->getPosition();
    ToolExit(0.3f, _probe, ek::Vec2(at.x, at.y - 500), true);
    switchInputOff();
    completeTask(ek::Vec2(580, 461));
    runAction(ek::Sequence::create(ek::DelayTime::create(2.0f), reportAction(false)));
}

void Sonography::touchEnded() {
    if (!_dragging) return;
    stopLoop(_scannerSound);
    _dragging = false;
    ToolExit(0, _probe, kProbeHome, true);
    // The picture fades to 0 but the gel keeps its thinned state, so a new drag has to build up
    // the picture again.
    _scanPicture->runAction(ek::FadeOut::create(0.3f));
    _hint->ShowHandHint(0.5f, kHandFrom, kHandTo);
}
