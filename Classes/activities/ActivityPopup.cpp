/*
 * Runs the life of a timed mini-game layer, from building its art to telling the area it is over.
 * init() makes the dim background and the subclass's art, then the listeners that turn each touch
 * into lastTouch and a hook call. A countdown on the timer bar races the subclass's own success
 * sequence; both end in report(), where _reported lets only the first through. Both sequences run
 * on nodes under the popup, so removing it drops whatever is still pending. _loops and
 * _switchedInputOff record effects that outlive the layer, and restoreInputAndSounds() undoes them
 * on report and on cleanup.
 */
#include "activities/ActivityPopup.h"

#include <cstdio>

#include "actions/Actions.h"
#include "actions/Animate.h"
#include "areas/PlayArea.h"
#include "audio/AudioEngine.h"
#include "base/Log.h"
#include "characters/Character.h"
#include "core/Effects.h"
#include "core/ScreenSetup.h"
#include "core/Sounds.h"
#include "core/TPAnimation.h"
#include "core/TapTests.h"
#include "core/demoClass.h"
#include "scene/Director.h"
#include "scene/ProgressTimer.h"
#include "scene/Sprite.h"

namespace {

ek::EventDispatcher* dispatcher() {
    return ek::Director::getInstance()->getEventDispatcher();
}

// The countdown: each step ends at this percentage and time, then loses a heart or times out.
struct CountdownStep {
    float endSeconds;
    float endPercent;
};
// The seconds count from the start of the countdown, not from the previous step. The loop in
// createTimerPanel() relies on four rows, the last being the time-out and the three before it one
// heart each.
const CountdownStep kCountdown[] = {{5.6f, 72}, {8.6f, 57}, {12.6f, 37}, {20.0f, 0}};

// Index 0 is heart 1, the first one lost; y falls from 575 to 388, in the same direction as the
// bar's level.
const ek::Vec2 kHeartPositions[3] = {{115, 575}, {115, 495}, {115, 388}};

}  // namespace

bool ActivityPopup::init() {
    if (!ek::Layer::init()) return false;
    demoClass::TevPromotion_ShowHomeScreenPopup(false);
    demoClass::TevPromotion_HideMoreButton();

    const ek::Size window = ek::Director::getInstance()->getWinSize();
    dimBackground = addSprite("BPCheckUp_Black.png", ek::Vec2(window.width / 2, window.height / 2));
    // The background has to exist before buildActivity(), because playRubSound() and runSuccess()
    // run actions on it without a null test. The listeners do not exist yet at this point, so a
    // subclass cannot use DisableKeyBack() while building.
    if (!dimBackground || !buildActivity()) return false;

    // The back key does nothing while an activity is open.
    _keyListener = addDelayedBackKey(this, nullptr, &ActivityPopup::EnabledKeyBack);
    _touchListener = ek::EventListenerTouchOneByOne::create();
    if (!_keyListener || !_touchListener) return false;

    // Claimed while ignored too: a touch that began while ignored stays ignored to its end.
    _touchListener->onTouchBegan = [this](ek::Touch* touch, ek::Event*) {
        _touchIgnored = _ignoringTouches;
        if (_touchIgnored) return true;
        lastTouch = convertToNodeSpace(touch->getLocation());
        touchBegan();
        return true;
    };
    _touchListener->onTouchMoved = [this](ek::Touch* touch, ek::Event*) {
        // Two flags are needed: _touchIgnored drops a touch that began while the popup was deaf,
        // and _ignoringTouches drops the rest of a drag during which it went deaf, as when a move
        // handler calls DisableTouch().
        if (_touchIgnored || _ignoringTouches) return;
        lastTouch = convertToNodeSpace(touch->getLocation());
        touchMoved();
    };
    _touchListener->onTouchEnded = [this](ek::Touch* touch, ek::Event*) {
        if (_touchIgnored || _ignoringTouches) return;
        lastTouch = convertToNodeSpace(touch->getLocation());
        touchEnded();
    };
    dispatcher()->addEventListenerWithSceneGraphPriority(_touchListener.get(), this);
    // The dispatcher is the director's, shared with the whole scene, so this switches input on for
    // everything, whatever its state was before.
    dispatcher()->setEnabled(true);
    _touchListener->setSwallowTouches(true);
    return true;
}

// Covers a popup that is removed without a report. After a report the work is already done or is
// done here first; the other pass finds _loops empty and the flag cleared, and changes nothing.
void ActivityPopup::cleanup() {
    restoreInputAndSounds();
    ek::Layer::cleanup();
}

void ActivityPopup::setCharacter(Character* customer) {
    // The weak pointer does not keep the customer alive. Her tag is stored beside it so that
    // report() can check whether she is still under the parent.
    _customer = ek::WeakPtr<Character>(customer);
    _customerTag = customer ? customer->getTag() : ek::Node::INVALID_TAG;
    // The picture step needs motherArt and motherFormat from buildActivity(), so this has to be
    // called after init().
    if (!customer || !motherArt || !motherFormat) return;
    int picture = 0;
    switch (customer->kind) {
        case 1:
            picture = 1;
            break;
        case 2:
            picture = 2;
            break;
        case 4:
            picture = 3;
            break;
        default:
            return;
    }
    char file[96];
    // The subclass's text is used as the format itself, so its single %d must match this int. With
    // "CharacterHand_%d.png", kind 4 gives picture 3 and the file "CharacterHand_3.png".
    std::snprintf(file, sizeof file, motherFormat, picture);
    motherArt->setTexture(std::string(file));
}

Character* ActivityPopup::getCustomer() const {
    return _customer.get();
}

void ActivityPopup::EnableTouch() {
    _ignoringTouches = false;
}

// The listener stays on, so a popup on screen still swallows every touch; it only stops reacting.
void ActivityPopup::DisableTouch() {
    _ignoringTouches = true;
}

void ActivityPopup::EnabledKeyBack() {
    if (_keyListener) _keyListener->setEnabled(true);
}

void ActivityPopup::DisableKeyBack() {
    if (_keyListener) _keyListener->setEnabled(false);
}

bool ActivityPopup::isTouchEnabled() const {
    return _touchListener && _touchListener->isEnabled() && !_ignoringTouches;
}

bool ActivityPopup::isKeyBackEnabled() const {
    return _keyListener && _keyListener->isEnabled();
}

ek::Sprite* ActivityPopup::getHeart(int number) const {
    return number >= 1 && number <= 3 ? _hearts[number - 1] : nullptr;
}

void ActivityPopup::createTimerPanel() {
    _timerBack = addSprite("BPCheckUp_ProgressBack.png", ek::Vec2(147, 463));
    ek::Sprite* barPicture = ek::Sprite::create("BPCheckUp_Progressbar.png");
    // Without its picture the bar still runs the countdown, so the popup always times out.
    if (!barPicture) barPicture = ek::Sprite::create();
    _timerBar = ek::ProgressTimer::create(barPicture);
    if (_timerBar) {
        _timerBar->setType(ek::ProgressTimer::Type::BAR);
        // Midpoint y 0 with a change rate of (0, 1) pins the bar's bottom edge and varies only its
        // height, so the level sinks from the top.
        _timerBar->setMidpoint(ek::Vec2(0.5f, 0));
        _timerBar->setBarChangeRate(ek::Vec2(0, 1));
        const ek::Size back = _timerBack->getContentSize();
        _timerBar->setPosition(back.width / 2, back.height / 2);
        _timerBar->setPercentage(100);
        _timerBack->addChild(_timerBar);
    }
    for (int i = 0; i < 3; ++i) _hearts[i] = addSprite("BPCheckUp_Heart.png", kHeartPositions[i]);
    if (!_timerBar) return;

    std::vector<ek::FiniteTimeAction*> steps;
    float from = 0;
    for (int i = 0; i < 4; ++i) {
        // ProgressTo wants a duration, so the previous end time is subtracted: the steps last 5.6,
        // 3.0, 4.0 and 7.4 s, 20 s together.
        steps.push_back(ek::ProgressTo::create(kCountdown[i].endSeconds - from, kCountdown[i].endPercent));
        from = kCountdown[i].endSeconds;
        if (i < 3) {
            // i is captured by value because the callback runs long after this loop has ended; i +
            // 1 turns the index into heart numbers 1 to 3.
            steps.push_back(ek::CallFunc::create([this, i] { loseHeart(i + 1); }));
        } else {
            steps.push_back(ek::CallFunc::create([this] { timeOut(); }));
        }
    }
    _timerBar->runAction(ek::Sequence::create(steps));
}

void ActivityPopup::loseHeart(int number) {
    ek::Sprite* heart = getHeart(number);
    if (!heart) return;
    if (heartLossSound) ProgressHeartRemoveSFX();
    heart->setTexture(std::string("BPCheckUp_HeartEmpty.png"));
    AddParticle(heart, "TimerHeart.plist", ek::Vec2(25, 27), false, true, 0);
}

void ActivityPopup::timeOut() {
    ek::log("Time Over");
    report();
}

bool ActivityPopup::hits(ek::Node* node) const {
    return isTapped(node, convertToWorldSpace(lastTouch), false);
}

bool ActivityPopup::boxHolds(const ek::Node* node) const {
    // A bounding box is given in the space of the node's parent, while lastTouch is in the
    // popup's. The test therefore fits only direct children of the popup, not a sprite nested in
    // another one.
    return node && node->getBoundingBox().containsPoint(lastTouch);
}

// Both nodes need the same parent, or their boxes are measured in different spaces.
bool ActivityPopup::boxesOverlap(const ek::Node* a, const ek::Node* b) {
    return a && b && a->getBoundingBox().intersectsRect(b->getBoundingBox());
}

const char* ActivityPopup::motherName(int kind) {
    switch (kind) {
        case 1:
            return "Vevivo";
        case 2:
            return "Zazor";
        case 4:
            return "Dudodu";
        default:
            return nullptr;
    }
}

void ActivityPopup::switchInputOff() {
    dispatcher()->setEnabled(false);
    _switchedInputOff = true;
}

void ActivityPopup::switchInputOn() {
    dispatcher()->setEnabled(true);
    _switchedInputOff = false;
}

void ActivityPopup::completeTask(const ek::Vec2& burstAt) {
    // Once the bar's sequence is stopped the time-out can no longer come, so from here the success
    // sequence alone leads to the report.
    if (_timerBar) _timerBar->stopAllActions();
    AddParticle("PopupPhase1Complete.plist", this, burstAt, 100, true);
}

ek::FiniteTimeAction* ActivityPopup::reportAction(bool inputOn) {
    return ek::CallFunc::create([this, inputOn] {
        if (inputOn) switchInputOn();
        report();
    });
}

// The countdown keeps running through beforeBurst. With a 1 s wait begun at 19.5 s, the time-out
// at 20 s wins and the popup is gone before the burst due at 20.5 s. While this sequence runs,
// playRubSound() finds the background busy and stays silent.
void ActivityPopup::runSuccess(float beforeBurst, float beforeReport, bool inputOn) {
    dimBackground->runAction(
        ek::Sequence::create(ek::DelayTime::create(beforeBurst),
                             ek::CallFunc::create([this] { completeTask(ek::Vec2(580, 461)); }),
                             ek::DelayTime::create(beforeReport), reportAction(inputOn)));
}

void ActivityPopup::report() {
    if (_reported) return;
    _reported = true;
    // Whoever started this (an action of a child, a touch) finishes its frame on a live popup.
    retain();
    autorelease();
    for (unsigned id : _loops) ek::AudioEngine::getInstance()->stopEffect(id);
    _loops.clear();

    ek::Node* parent = getParent();
    // A customer can be taken out of the area while her object still lives, so the weak pointer
    // alone does not tell. When her tag is no longer found under the parent, the area receives an
    // empty pointer.
    if (!parent || _customerTag == ek::Node::INVALID_TAG || !parent->getChildByTag(_customerTag)) {
        _customer.reset();
    }
    PlayArea* area = PlayArea::areaOf(this);
    if (area && area->getAreaNumber() == _areaNumber) {
        area->onActivityDone(_customer, reportValue);
    } else {
        ek::log("Activity popup of area %d left without a report", _areaNumber);
    }
    // Removal comes after the area's call because the parent lookup above needs the popup still
    // attached. Input is restored last, so an area that has already switched it on is left as it
    // is.
    removeFromParent();
    restoreInputAndSounds();
}

void ActivityPopup::restoreInputAndSounds() {
    for (unsigned id : _loops) ek::AudioEngine::getInstance()->stopEffect(id);
    _loops.clear();
    if (_switchedInputOff) {
        _switchedInputOff = false;
        // The flag limits this to a popup that switched input off itself; a dispatcher disabled by
        // someone else stays disabled.
        if (!dispatcher()->isEnabled()) dispatcher()->setEnabled(true);
    }
}

unsigned ActivityPopup::playLoop(const std::string& file) {
    const unsigned id = ek::AudioEngine::getInstance()->playEffect(file, true, 1.0f, 0.0f, 1.0f);
    _loops.push_back(id);
    return id;
}

// The id is taken by reference and set to 0, so a second call with the same variable does nothing.
void ActivityPopup::stopLoop(unsigned& id) {
    if (id == 0) return;
    ek::AudioEngine::getInstance()->stopEffect(id);
    for (auto it = _loops.begin(); it != _loops.end(); ++it) {
        if (*it == id) {
            _loops.erase(it);
            // erase() invalidates the iterator, so the loop has to end here.
            break;
        }
    }
    id = 0;
}

// The background serves as a stopwatch: a DelayTime as long as the sound marks it busy. With a
// sound of 0.8 s, calls during those 0.8 s return false and the next one after them plays again.
bool ActivityPopup::playRubSound(const std::string& file) {
    if (dimBackground->getNumberOfRunningActions() != 0) return false;
    dimBackground->runAction(ek::DelayTime::create(playSFXX(file)));
    return true;
}

ek::Sprite* ActivityPopup::addSprite(ek::Node* parent, const std::string& file, const ek::Vec2& position,
                                     int z) {
    ek::Sprite* sprite = ek::Sprite::create(file);
    if (!sprite) sprite = ek::Sprite::create();
    if (!sprite) return nullptr;
    sprite->setPosition(position);
    if (parent) parent->addChild(sprite, z);
    return sprite;
}

ek::Sprite* ActivityPopup::addSprite(const std::string& file, const ek::Vec2& position, int z) {
    return addSprite(this, file, position, z);
}

// The length of one pass is the number of files times the delay: seven pictures at 0.05 s take
// 0.35 s. The result is null when no animation could be created.
ek::Animate* ActivityPopup::frameAnimation(std::initializer_list<const char*> files, float delay) {
    TPAnimation* animation = TPAnimation::create();
    if (!animation) return nullptr;
    for (const char* file : files) animation->addSpriteFrameWithTPFile(file);
    animation->setDelayPerUnit(delay);
    return ek::Animate::create(animation);
}

// The way back goes to scale 1, not to the scale the node had before, so it suits nodes shown at
// their normal size. One full pulse takes twice `seconds`.
ek::Action* ActivityPopup::pulseForever(float scale, float seconds) {
    return ek::RepeatForever::create(
        ek::Sequence::create(ek::ScaleTo::create(seconds, scale), ek::ScaleTo::create(seconds, 1.0f)));
}

void ActivityPopup::pulseHint(ek::Node* hand, const ek::Vec2& at) {
    if (!hand) return;
    // Without this, each new call would add another endless pulse to the ones already running on
    // the hand.
    hand->stopAllActions();
    hand->setOpacity(0);
    hand->setOpacity(255);
    hand->setPosition(at);
    hand->runAction(pulseForever(1.1f, 0.4f));
}

void ActivityPopup::hideHint(ek::Node* hand) {
    if (!hand) return;
    hand->stopAllActions();
    // Only the opacity changes; the node keeps its position and its visible flag, so pulseHint()
    // can bring it back by opacity alone.
    hand->setOpacity(0);
}

ek::Action* ActivityPopup::turnForever() {
    return ek::RepeatForever::create(ek::RotateBy::create(1.0f, 360.0f));
}
