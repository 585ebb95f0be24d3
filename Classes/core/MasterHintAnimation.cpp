/*
 * Shows hints with a fixed set of sprites, one hand and kMarkers pairs of round marker and arrow,
 * which init makes once and the other methods reuse. Each delayed hint is an action chain on the
 * sprite it drives, so stopping that sprite's actions also cancels a hint still waiting for its
 * delay. Hiding moves sprites to kParked instead of removing them. Touches are only recorded;
 * isHintTapped compares the last one with a marker.
 */
#include "core/MasterHintAnimation.h"

#include "actions/Actions.h"
#include "actions/Ease.h"
#include "core/ScreenHooks.h"
#include "events/EventDispatcher.h"
#include "scene/Create.h"
#include "scene/Director.h"
#include "scene/Sprite.h"

namespace {

const ek::Vec2 kParked(100000.0f, 100000.0f);
constexpr int kHintZ = 99;
constexpr float kHandGlobalZ = 5.0f;
constexpr float kSecondsPerUnit = 0.005f;
constexpr float kHandRest = 0.3f;
constexpr float kPathStart = 0.2f;

// The fallback keeps the sprite members usable when a picture is missing; later methods
// dereference them without a null check.
ek::Sprite* makeSprite(const char* file) {
    ek::Sprite* sprite = ek::Sprite::create(file);
    return sprite ? sprite : ek::Sprite::create();
}

// One pulse takes 0.3 s. ScaleTo sets absolute values, so the hand always ends a pulse at scale 1.
ek::FiniteTimeAction* handPulse(unsigned times) {
    return ek::Repeat::create(
        ek::Sequence::create(ek::ScaleTo::create(0.2f, 1.1f), ek::ScaleTo::create(0.1f, 1.0f)), times);
}

// Gives every drag the same speed, 200 units per second: from (0, 0) to (300, 400) is 500 units
// and takes 2.5 s.
float moveTime(ek::Vec2 from, ek::Vec2 to) {
    return from.distance(to) * kSecondsPerUnit;
}

}  // namespace

MasterHintAnimation* MasterHintAnimation::create() {
    return ek::createWithInit<MasterHintAnimation>();
}

ek::Scene* MasterHintAnimation::createScene() {
    ek::Scene* scene = ek::Scene::create();
    if (!scene) return nullptr;
    if (MasterHintAnimation* layer = create()) scene->addChild(layer);
    // Scheduled on the scene, not on the layer, so the call is made even when the layer could not
    // be created.
    scene->scheduleOnce([](float) { addHouseAds(nullptr); }, 0.3f, "AddLocalAds");
    return scene;
}

MasterHintAnimation::~MasterHintAnimation() = default;

bool MasterHintAnimation::init() {
    if (!ek::Layer::init()) return false;

    _hand = makeSprite("IndicationHand.png");
    // Hint positions refer to this point, near the upper left of the picture, not to its centre.
    _hand->setAnchorPoint(ek::Vec2(0.3f, 0.9f));
    _hand->setGlobalZOrder(kHandGlobalZ);
    _hand->setPosition(kParked);
    addChild(_hand, kHintZ);
    for (int i = 0; i < kMarkers; ++i) {
        _markers[i] = makeSprite("Common_Indication_Round.png");
        _markers[i]->setPosition(kParked);
        addChild(_markers[i], kHintZ);
        // The loop already runs while the marker is parked; a Show method stops it and starts a
        // new one at the target.
        startPulse(_markers[i]);
        _arrows[i] = makeSprite("Arrow_Indication.png");
        _arrows[i]->setPosition(kParked);
        addChild(_arrows[i], kHintZ);
        startBob(_arrows[i]);
    }

    ek::EventListenerTouchOneByOne* listener = ek::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [this](ek::Touch* touch, ek::Event* event) {
        return onTouchesBegan(touch, event);
    };
    ek::EventDispatcher* dispatcher = ek::Director::getInstance()->getEventDispatcher();
    dispatcher->addEventListenerWithSceneGraphPriority(listener, this);
    // The dispatcher belongs to the director, so this turns event delivery on for every listener,
    // even if other code had switched it off.
    dispatcher->setEnabled(true);
    return true;
}

bool MasterHintAnimation::onTouchesBegan(ek::Touch* touch, ek::Event* /*event*/) {
    // Markers are children of this layer, so the touch must be in layer coordinates to be compared
    // with their bounding boxes.
    if (touch) _lastTouch = convertToNodeSpace(touch->getLocation());
    return true;
}

// Tests the last recorded touch, so call it after that touch has reached this layer. The box
// follows the marker's current scale, so the tappable area shrinks and grows with the pulse. An
// index out of range gives false.
bool MasterHintAnimation::isHintTapped(int index) const {
    const ek::Sprite* marker = getRoundMarker(index);
    return marker && marker->getBoundingBox().containsPoint(_lastTouch);
}

ek::Sprite* MasterHintAnimation::getRoundMarker(int index) const {
    return index >= 0 && index < kMarkers ? _markers[index] : nullptr;
}

ek::Sprite* MasterHintAnimation::getArrow(int index) const {
    return index >= 0 && index < kMarkers ? _arrows[index] : nullptr;
}

// --- hand ---

void MasterHintAnimation::stopHand() {
    _hand->stopAllActions();
    // The looping hints place the hand and wait out the delay before their Show step; left
    // visible, it would stand at the start point during that wait.
    _hand->setVisible(false);
}

// The delay is part of the loop and is waited out in each round. With a delay of 1 s and 200 units
// to go, a round lasts 1 + 0.3 + 1 + 0.6 + 0.3 = 3.2 s.
void MasterHintAnimation::ShowHandHint(float delay, ek::Vec2 from, ek::Vec2 to) {
    stopHand();
    _hand->runAction(ek::RepeatForever::create(
        ek::Sequence::create(ek::Place::create(from), ek::DelayTime::create(delay), ek::Show::create(),
                             handPulse(1), ek::MoveTo::create(moveTime(from, to), to), handPulse(2),
                             ek::Hide::create(), ek::DelayTime::create(kHandRest))));
}

// The hand pulses once at each end and twice when back at the start, and stays visible for both
// moves.
void MasterHintAnimation::ShowTwoWaysHandHint(float delay, ek::Vec2 from, ek::Vec2 to) {
    stopHand();
    const float move = moveTime(from, to);
    _hand->runAction(ek::RepeatForever::create(ek::Sequence::create(
        ek::Place::create(from), ek::DelayTime::create(delay), ek::Show::create(), handPulse(1),
        ek::MoveTo::create(move, to), handPulse(1), ek::MoveTo::create(move, from), handPulse(2),
        ek::Hide::create(), ek::DelayTime::create(kHandRest))));
}

void MasterHintAnimation::ShowHandTappedHint(float delay, ek::Vec2 position) {
    stopHand();
    _hand->runAction(ek::RepeatForever::create(ek::Sequence::create(
        ek::Place::create(position), ek::DelayTime::create(delay), ek::Show::create(), handPulse(1),
        handPulse(2), ek::Hide::create(), ek::DelayTime::create(kHandRest))));
}

// Starts one sequence per leg, all at once, each waiting until the legs before it are done. An
// empty list changes nothing; a single point just shows the hand there.
void MasterHintAnimation::ShowHandHint(const std::vector<ek::Vec2>& points) {
    if (points.empty()) return;
    _hand->setPosition(points[0]);
    _hand->setVisible(true);
    float start = kPathStart;
    for (std::size_t i = 1; i < points.size(); ++i) {
        const float move = moveTime(points[i - 1], points[i]);
        const bool last = i + 1 == points.size();
        _hand->runAction(ek::Sequence::create(ek::DelayTime::create(start),
                                              ek::MoveTo::create(move, points[i]),
                                              ek::CallFunc::create([this, points, last] {
                                                  // Only the last leg restarts the path, or the loops
                                                  // would multiply. The points are captured by value
                                                  // because the caller's vector may be gone by then.
                                                  if (last) ShowHandHint(points);
                                              })));
        // With legs of 100 and 200 units, the first starts at 0.2 s and takes 0.5 s, the second
        // starts at 0.7 s and ends at 1.7 s.
        start += move;
    }
}

// --- markers and arrows ---

void MasterHintAnimation::startPulse(ek::Sprite* marker) {
    marker->runAction(ek::RepeatForever::create(
        ek::Sequence::create(ek::EaseBounceInOut::create(ek::ScaleTo::create(0.3f, 0.7f)),
                             ek::EaseBounceInOut::create(ek::ScaleTo::create(0.2f, 1.0f)))));
}

// Swings between 0.2 and 0.3 of full size. The scales are absolute, so a marker can change between
// this and the normal pulse without a reset.
void MasterHintAnimation::startSmallPulse(ek::Sprite* marker) {
    marker->runAction(ek::RepeatForever::create(
        ek::Sequence::create(ek::EaseBounceInOut::create(ek::ScaleTo::create(0.1f, 0.2f)),
                             ek::EaseBounceInOut::create(ek::ScaleTo::create(0.2f, 0.3f)))));
}

// The two moves cancel out, so a full round ends where it began. Stopped midway, the arrow stays
// displaced until it is placed again.
void MasterHintAnimation::startBob(ek::Sprite* arrow) {
    arrow->runAction(ek::RepeatForever::create(
        ek::Sequence::create(ek::EaseBounceInOut::create(ek::MoveBy::create(0.5f, ek::Vec2(0, 20))),
                             ek::EaseBounceInOut::create(ek::MoveBy::create(0.5f, ek::Vec2(0, -20))))));
}

void MasterHintAnimation::placeMarker(ek::Sprite* marker, ek::Vec2 position, float delay, bool small) {
    // Without this, an older endless pulse would compete with the new one, and an older delayed
    // placement could still move the marker. Until the new delay ends, the marker stays where it
    // was.
    marker->stopAllActions();
    marker->runAction(ek::Sequence::create(ek::DelayTime::create(delay), ek::Place::create(position),
                                           ek::CallFunc::create([this, marker, small] {
                                               if (small) {
                                                   startSmallPulse(marker);
                                               } else {
                                                   startPulse(marker);
                                               }
                                           })));
}

void MasterHintAnimation::placeArrow(ek::Sprite* arrow, ek::Vec2 position, float delay) {
    arrow->stopAllActions();
    // The bob starts once the arrow stands at its place, so it moves around that place.
    arrow->runAction(ek::Sequence::create(ek::DelayTime::create(delay), ek::Place::create(position),
                                          ek::CallFunc::create([this, arrow] { startBob(arrow); })));
}

void MasterHintAnimation::ShowRoundHint(ek::Vec2 position, float delay) {
    placeMarker(_markers[0], position, delay, false);
}

void MasterHintAnimation::ShowRoundHint(const std::vector<ek::Vec2>& points, float delay) {
    // Point i goes to marker i and points beyond kMarkers are dropped. Markers without a point
    // keep what they show, so hide first when the new list is shorter.
    for (std::size_t i = 0; i < points.size() && i < kMarkers; ++i)
        placeMarker(_markers[i], points[i], delay, false);
}

void MasterHintAnimation::ShowSmallRoundHint(ek::Vec2 position, float delay) {
    placeMarker(_markers[0], position, delay, true);
}

void MasterHintAnimation::ShowArrowHint(ek::Vec2 position, float delay) {
    placeArrow(_arrows[0], position, delay);
}

void MasterHintAnimation::ShowArrowHint(const std::vector<ek::Vec2>& points, float delay) {
    for (std::size_t i = 0; i < points.size() && i < kMarkers; ++i) placeArrow(_arrows[i], points[i], delay);
}

// --- hiding ---

void MasterHintAnimation::parkMarkers() {
    for (ek::Sprite* marker : _markers) {
        marker->stopAllActions();
        marker->setPosition(kParked);
    }
}

void MasterHintAnimation::parkArrows() {
    for (ek::Sprite* arrow : _arrows) {
        arrow->stopAllActions();
        arrow->setPosition(kParked);
    }
}

void MasterHintAnimation::HideHandHint() {
    stopAllActions();
    // This ends every action running on the parent, including those that have nothing to do with
    // hints. The layer may have no parent yet.
    if (getParent()) getParent()->stopAllActions();
    stopHand();
    _hand->setPosition(kParked);
}

void MasterHintAnimation::HideHint() {
    HideHandHint();
    parkMarkers();
    parkArrows();
}

// Leaves the hand, the arrows and the parent's actions running, unlike HideHint.
void MasterHintAnimation::HideRoundHint() {
    stopAllActions();
    parkMarkers();
}

void MasterHintAnimation::HideArrowHint() {
    parkArrows();
}
