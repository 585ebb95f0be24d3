/*
 * Builds action sequences for taps, pulses, popups, tool moves, particles and flying rewards and
 * hands them to the node they animate, so the functions return at once and the engine does the
 * timing. Private helpers hold the shared sequences; the public functions mainly choose scales,
 * times, sounds and z-orders. Popup fades share ActionMAP: hiding a tree records its opacities,
 * and fading it in reads them, so the hiding must come first. Some actions carry a tag so that
 * they can be looked up while they run. Rewards chain a delayed start on the parent, a sprite's
 * flight and an arrival callback, with counted references held across the waits.
 */
#include "core/Effects.h"

#include <functional>
#include <vector>

#include "actions/Actions.h"
#include "actions/Ease.h"
#include "base/Ref.h"
#include "core/Globals.h"
#include "core/Sounds.h"
#include "scene/Director.h"
#include "scene/Layer.h"
#include "scene/ParticleSystem.h"
#include "scene/ProgressTimer.h"
#include "scene/Sprite.h"

using ek::CallFunc;
using ek::DelayTime;
using ek::FiniteTimeAction;
using ek::Node;
using ek::ScaleTo;
using ek::Sequence;
using ek::Vec2;

namespace {

// Repetitions of the delayed pulse; nothing depends on the number.
const unsigned kDelayedPulses = 3;
// The largest 32-bit count. Repeat needs a number, and at 0.6 s a round this one lasts about 81
// years.
const unsigned kForever = 4294967295u;

// The step keeps only the pointer, not a copy of the name, so `file` must still be valid when the
// step runs. The callers here pass string literals, which live as long as the program.
FiniteTimeAction* playStep(const char* file) {
    return CallFunc::create([file] { playSFX(file); });
}

// Squash-and-stretch to three absolute scales, `step` each, after `delay`.
void squash(Node* node, float delay, float step, float x1, float y1, float x2, float y2, float x3, float y3) {
    if (!node) return;
    // The scales are absolute, so the node ends at (x3, y3) whatever scale it had before. The
    // whole run takes `delay` plus three times `step`.
    node->runAction(Sequence::create(DelayTime::create(delay), ScaleTo::create(step, x1, y1),
                                     ScaleTo::create(step, x2, y2), ScaleTo::create(step, x3, y3)));
}

// Squash and stretch around the scale the node has at the call, ending exactly there: a node at
// 0.5 goes to (0.6, 0.4), (0.4, 0.6) and back to 0.5. The scale is read while the sequence is
// built, so the node should be at rest; a scale caught in mid-animation would become its new
// resting scale. The node must not be null.
ek::ActionInterval* jellyFromCurrent(Node* node, float step) {
    const float sx = node->getScaleX();
    const float sy = node->getScaleY();
    return Sequence::create(ScaleTo::create(step, sx + 0.1f, sy - 0.1f),
                            ScaleTo::create(step, sx - 0.1f, sy + 0.1f), ScaleTo::create(step, sx, sy));
}

// Runs the action under a tag, so that getActionByTag can find it for as long as it runs. Neither
// pointer is checked here; the callers test the node first.
void runTagged(Node* node, ek::Action* action, int tag) {
    action->setTag(tag);
    node->runAction(action);
}

// One beat: up to `up`, then to 1, `step` seconds each. The end scale is absolute, so a node that
// rested at 0.7 is at 1 after the first beat.
ek::ActionInterval* pulse(float step, float up) {
    return Sequence::create(ScaleTo::create(step, up), ScaleTo::create(step, 1.0f));
}

// Visits the node itself first, then its whole subtree, depth first. The visitors used here only
// set opacities or run actions, so the child lists do not change while they are being walked.
void forEachNode(Node* node, const std::function<void(Node*)>& visit) {
    visit(node);
    for (Node* child : node->getChildren()) forEachNode(child, visit);
}

// Wait, optional sound, then a 0.3 s move. The sound step sits after the delay, so it is heard as
// the node sets off and not at the call. A null `sound` leaves the step out; the node must not be
// null.
void toolMove(float delay, Node* node, const Vec2& target, const char* sound) {
    std::vector<FiniteTimeAction*> steps{DelayTime::create(delay)};
    if (sound) steps.push_back(playStep(sound));
    steps.push_back(ek::EaseBackInOut::create(ek::MoveTo::create(0.3f, target)));
    node->runAction(Sequence::create(steps));
}

// Like toolMove but for scale, over 0.5 s, and here `sound` is required because the step is added
// without a test.
void toolScale(float delay, Node* node, const char* sound, float scale) {
    if (!node) return;
    node->runAction(Sequence::create(DelayTime::create(delay), playStep(sound),
                                     ek::EaseBounceInOut::create(ScaleTo::create(0.5f, scale))));
}

// A plain sprite of a picture file added at z; an empty sprite stands in for a missing picture, so
// an effect never stops half way.
ek::Sprite* addSprite(Node* parent, const std::string& file, const Vec2& position, int z) {
    ek::Sprite* sprite = ek::Sprite::create(file);
    if (!sprite) sprite = ek::Sprite::create();
    parent->addChild(sprite, z);
    sprite->setPosition(position);
    return sprite;
}

// Adds a particle system that leaves its parent by itself when it has finished. Returns null for a
// null parent or a file that cannot be loaded. The parent owns the result, so a caller must not
// keep the bare pointer beyond the effect's end.
ek::ParticleSystemQuad* addSelfRemoving(Node* parent, const std::string& file, const Vec2& position, int z) {
    if (!parent) return nullptr;
    ek::ParticleSystemQuad* system = ek::ParticleSystemQuad::create(file);
    if (!system) return nullptr;
    system->setPosition(position);
    system->setAutoRemoveOnFinish(true);
    parent->addChild(system, z);
    return system;
}

// The point is in window coordinates. Used as a child's position, it is the middle of the screen
// only if the parent's origin is the window's bottom left corner.
Vec2 windowCentre() {
    const ek::Size size = ek::Director::getInstance()->getWinSize();
    return Vec2(size.width / 2.0f, size.height / 2.0f);
}

// The turning, growing, flying sprite of the reward effects, ending in `arrive`.
void flySprite(ek::Sprite* sprite, float growTime, float flyTime, const Vec2& to,
               std::function<void()> arrive) {
    // Two turns of 0.5 s make 1 s, and a Spawn lasts as long as its longest part, so the first
    // stage takes 1 s for any growTime up to 1. With flyTime 0.5, `arrive` runs after 1 + 0.1 +
    // 0.5 + 0.1 = 1.7 s. It is the last step of the sprite's own sequence, so it does not run if
    // the sprite's actions are stopped earlier.
    auto* turns = ek::Repeat::create(ek::RotateBy::create(0.5f, 360.0f), 2);
    sprite->runAction(Sequence::create(
        ek::Spawn::create(turns, ScaleTo::create(growTime, 0.6f)), DelayTime::create(0.1f),
        ek::Spawn::create(ek::MoveTo::create(flyTime, to), ek::RotateBy::create(flyTime, 360.0f),
                          ScaleTo::create(flyTime, 0.1f)),
        DelayTime::create(0.1f), CallFunc::create(std::move(arrive))));
}

}  // namespace

// --- tap feedback ---

void TapEffect(Node* node) {
    squash(node, 0.0f, 0.15f, 1.2f, 0.9f, 0.85f, 1.0f, 1.0f, 1.0f);
}

// Squashes in proportion to the current scale and returns to it. Any running action, even a plain
// delay, makes the call do nothing: a second tap in mid-squash would otherwise read a distorted
// scale and make it the resting one.
void TapEffect2(Node* node) {
    if (!node || node->getNumberOfRunningActions() > 0) return;
    const float sx = node->getScaleX();
    const float sy = node->getScaleY();
    squash(node, 0.0f, 0.1f, 0.85f * sx, 1.15f * sy, 1.15f * sx, 0.85f * sy, sx, sy);
}

// For a node that rests at `s`. The offsets are fixed amounts, not proportions: 0.5 gives (0.7,
// 0.4), (0.35, 0.5), then 0.5. Keep `s` above 0.15, or the second x scale reaches zero or turns
// negative and mirrors the node.
void TapEffectWithScale(Node* node, float s) {
    squash(node, 0.0f, 0.15f, s + 0.2f, s - 0.1f, s - 0.15f, s, s, s);
}

void ItemEffect1(Node* node) {
    if (!node) return;
    node->runAction(jellyFromCurrent(node, 0.1f));
}

// One round lasts 0.6 s. The scale is read once at the call, so the repeated rounds all swing
// around the same values and do not drift.
void JellyEffect(Node* node, bool forever) {
    if (!node) return;
    node->runAction(ek::Repeat::create(jellyFromCurrent(node, 0.2f), forever ? kForever : 1u));
}

void JellyEffect(Node* node, float step, float delay) {
    squash(node, delay, step, 1.2f, 0.9f, 0.85f, 1.0f, 1.0f, 1.0f);
}

void BouncingJelly(ek::Sprite* sprite, float step, float delay) {
    JellyEffect(sprite, step, delay);
}

void JellyEffectWithScale(Node* node, float step, float delay, float s) {
    squash(node, delay, step, s + 0.2f, s - 0.1f, s - 0.15f, s, s, s);
}

// Ends on white whatever the colour was before, so a node with a tint of its own loses it.
void TapEffectWrong(Node* node) {
    if (!node) return;
    node->runAction(Sequence::create(ek::TintTo::create(0.2f, ek::Color3B::GRAY),
                                     ek::TintTo::create(0.2f, ek::Color3B::WHITE)));
}

// The sound comes before the checks, so it plays even when there is no node to shake. Each shake
// is 5 units left and 5 back in 0.1 s; the moves are relative and cancel out, so the node ends
// where it began.
void Wrong_Tap(Node* node, int times) {
    playSFX("wrong put.mp3");
    // Zero and negative counts must be turned away before the cast below, since -1 as unsigned
    // would ask for 4294967295 shakes.
    if (!node || times <= 0) return;
    auto* shake = Sequence::create(ek::MoveBy::create(0.05f, Vec2(-5.0f, 0.0f)),
                                   ek::MoveBy::create(0.05f, Vec2(5.0f, 0.0f)));
    node->runAction(ek::Repeat::create(shake, static_cast<unsigned>(times)));
}

// --- pulses ---

void TapContinuesEffects(Node* node) {
    if (!node) return;
    // This pulse carries no tag, so a lookup by kPulseActionTag does not find it.
    node->runAction(ek::RepeatForever::create(
        Sequence::create(ScaleTo::create(0.2f, 0.8f), ScaleTo::create(0.1f, 1.0f))));
}

void ScaleInOutEffect(Node* node) {
    if (!node) return;
    runTagged(node, ek::RepeatForever::create(pulse(0.2f, 1.1f)), kPulseActionTag);
}

void ScaleInOutEffect1(Node* node) {
    if (!node) return;
    runTagged(node, ek::RepeatForever::create(pulse(0.5f, 1.1f)), kPulseActionTag);
}

void ScaleInOutEffectOnce(Node* node) {
    if (!node) return;
    // A single beat under the same tag as the endless pulses, so a lookup by that tag cannot tell
    // them apart.
    runTagged(node, pulse(0.2f, 1.1f), kPulseActionTag);
}

void ScaleInOutEffectOnce1(Node* node) {
    ScaleInOutEffectOnce(node);
}

void ScaleInOutEffect(Node* node, float delay) {
    // A tagged pulse in progress would make the scale read below a mid-beat value, so the call is
    // dropped while one runs.
    if (!node || node->getActionByTag(kPulseActionTag)) return;
    const float sx = node->getScaleX();
    const float sy = node->getScaleY();
    auto* once = Sequence::create(ScaleTo::create(0.2f, sx + 0.1f, sy + 0.1f), ScaleTo::create(0.2f, sx, sy));
    // The scale to return to was read at the call, not after the delay. Three beats of 0.4 s
    // follow the wait, so with a delay of 1 s the node is at rest again after 2.2 s.
    node->runAction(Sequence::create(DelayTime::create(delay), ek::Repeat::create(once, kDelayedPulses)));
}

void ContinuesScaleInOut(Node* node) {
    if (!node) return;
    auto* pair = Sequence::create(ScaleTo::create(0.3f, 1.1f), ScaleTo::create(0.2f, 1.0f));
    // The easing wraps the pair, not each half, so the bounce bends the time of the whole 0.5 s
    // beat and can carry the node back and forth between growing and shrinking.
    node->runAction(ek::RepeatForever::create(ek::EaseBounceInOut::create(pair)));
}

// --- popups ---

float NEW_popupEnter(Node* popup, Node* background) {
    if (!popup) return 0.0f;
    // Recording keeps the first value stored for a node, so entries left from an earlier popup
    // must go before this tree is recorded.
    ActionMAP.clear();
    popup->runAction(DelayTime::create(0.3f));
    if (background) background->setOpacity(0);
    popup->setScale(0.0f);
    // Must come before ActionAllChild below, which fades each node to the opacity recorded here.
    setChildOpacityZero(popup);
    if (background) {
        background->runAction(Sequence::create(DelayTime::create(0.05f), ek::FadeTo::create(0.2f, 255)));
    }
    popup->runAction(ek::EaseBackOut::create(ScaleTo::create(0.3f, 1.0f)));
    ActionAllChild(popup, 0.21f);
    // The length of the longest part, the scale-up. The background is done after 0.25 s and the
    // fades after 0.21 s, so everything has settled by then.
    return 0.3f;
}

float NEW_popupExit(Node* popup, Node* background, Node* container) {
    if (!popup || !container) return 0.0f;
    if (background) background->runAction(ek::FadeTo::create(0.3f, 0));
    // The popup shrinks to nothing almost at once; what remains to be seen is the background
    // fading.
    popup->runAction(Sequence::create(ScaleTo::create(0.0001f, 0.0f), DelayTime::create(0.4f)));
    container->runAction(Sequence::create(ScaleTo::create(0.0001f, 0.0f), DelayTime::create(0.4f),
                                          ek::RemoveSelf::create(true)));
    // The length of the background's fade. The container is removed about 0.1 s later, so a caller
    // that waits this long still finds it in the tree.
    return 0.3f;
}

// Gives the node and each descendant a fade of its own. They stay in the tree at opacity 0, and
// their former opacities are not recorded.
void ExitPopups(Node* node, float duration) {
    if (!node) return;
    forEachNode(node, [duration](Node* n) { n->runAction(ek::FadeTo::create(duration, 0)); });
}

// Hides the given node as well as everything below it, and leaves in ActionMAP what ActionAllChild
// needs to bring them back: a node at 150 is stored as 150, set to 0 and later faded up to 150.
void setChildOpacityZero(Node* node) {
    if (!node) return;
    forEachNode(node, [](Node* n) {
        ActionMAP.emplace(n, n->getOpacity());  // a node already recorded keeps its first value
        n->setOpacity(0);
    });
}

void ActionAllChild(Node* node, float duration) {
    if (!node) return;
    forEachNode(node, [duration](Node* n) {
        const auto recorded = ActionMAP.find(n);
        // A node that was not recorded, such as one added after the hiding, fades to fully opaque.
        const uint8_t opacity = recorded != ActionMAP.end() ? recorded->second : 255;
        n->runAction(ek::FadeTo::create(duration, opacity));
    });
}

void PopupItemEffect(Node* node, float step, float delay, bool sound) {
    PopupItemEffectWithScale(node, step, delay, sound, 1.0f);
}

void PopupItemEffectWithScale(Node* node, float step, float delay, bool sound, float s) {
    if (!node) return;
    // Hidden by scale until the delay has passed. Then a zero-length step jumps to double size and
    // the item settles: for `s` 1 the scales run 0, 2, 0.9, 1.1, 1, taking `delay` plus three
    // times `step`.
    node->setScale(0.0f);
    std::vector<FiniteTimeAction*> steps{DelayTime::create(delay), ScaleTo::create(0.0f, 2.0f * s)};
    if (sound) steps.push_back(playStep("flag popup out.mp3"));
    steps.push_back(ScaleTo::create(step, 0.9f));
    steps.push_back(ScaleTo::create(step, s + 0.1f));
    steps.push_back(ScaleTo::create(step, s));
    node->runAction(Sequence::create(steps));
}

// --- tool moves ---

void ToolEntry(float delay, Node* node, const Vec2& target, bool sound) {
    if (!node) return;
    // Clears earlier moves so that two do not pull the node towards different places. This also
    // ends pulses and fades, leaving the node at whatever scale and opacity they had reached.
    node->stopAllActions();
    toolMove(delay, node, target, sound ? "object entry.mp3" : nullptr);
}

// Unlike ToolEntry, it leaves running actions alone, so a pulse goes on during the move.
void ToolEntryWithSound(float delay, Node* node, const Vec2& target) {
    if (!node) return;
    toolMove(delay, node, target, "object entry.mp3");
}

void ToolExit(float delay, Node* node, const Vec2& target, bool sound) {
    if (!node) return;
    node->stopAllActions();
    toolMove(delay, node, target, sound ? "object exit.mp3" : nullptr);
}

void ToolEntryWithScale(float delay, Node* node) {
    toolScale(delay, node, "flag popup in.mp3", 1.0f);
}

void ToolExitWithScale(float delay, Node* node) {
    toolScale(delay, node, "flag popup out.mp3", 0.0f);
}

void ToolBackToPositionEffect(Node* node, const Vec2& position) {
    if (!node) return;
    runTagged(node, ek::EaseBackOut::create(ek::MoveTo::create(1.0f, position)), kToolBackActionTag);
}

// --- particles ---

ek::ParticleSystemQuad* AddParticle(Node* parent, const char* file, const Vec2& position, bool stopAtOnce,
                                    bool autoRemove, int z) {
    if (!parent || !file) return nullptr;
    ek::ParticleSystemQuad* system = ek::ParticleSystemQuad::create(file);
    if (!system) return nullptr;
    system->setPosition(position);
    parent->addChild(system, z);
    system->setPositionType(ek::ParticleSystem::PositionType::FREE);
    system->setAutoRemoveOnFinish(autoRemove);
    // Stopped only after it has been placed and set up, so the caller gets a system that is in the
    // tree but not emitting.
    if (stopAtOnce) system->stopSystem();
    return system;
}

// The sound does not depend on the particle: with a null parent or an unreadable file it still
// plays and the result is null. The system removes itself, so use the returned pointer only
// straight away.
ek::ParticleSystemQuad* AddParticle(Node* parent, const Vec2& position, bool sound) {
    ek::ParticleSystemQuad* system = addSelfRemoving(parent, "ToolApplyParticle.plist", position, 1000);
    if (sound) playSFX("ToolApplyParticle.mp3");
    return system;
}

void AddParticleWithDelay(Node* parent, const Vec2& position, float delay, bool sound) {
    if (!parent) return;
    // The step runs as the parent's own action, so the parent is alive when it comes.
    parent->runAction(Sequence::create(
        DelayTime::create(delay),
        ek::CallFuncN::create([position, sound](Node* self) { AddParticle(self, position, sound); })));
}

// The sound plays even for a null parent. A file that cannot be loaded is replaced by an empty
// system, so a caller with a valid parent gets null only if that cannot be made either. The child
// carries kParticleTag, by which it can be found later.
ek::ParticleSystemQuad* AddParticle(const std::string& file, Node* parent, const Vec2& position, int z,
                                    bool autoRemove) {
    playSFX("popup activity complete particle.mp3");
    if (!parent) return nullptr;
    ek::ParticleSystemQuad* system = ek::ParticleSystemQuad::create(file);
    if (!system) system = ek::ParticleSystemQuad::create();
    if (!system) return nullptr;
    parent->addChild(system, 10, kParticleTag);
    system->setPosition(position);
    system->setPositionType(ek::ParticleSystem::PositionType::GROUPED);
    system->setAutoRemoveOnFinish(autoRemove);
    // kKeepParticleZ means no choice: the system stays at the 10 it was added with. Any other
    // value replaces it.
    if (z != kKeepParticleZ) system->setLocalZOrder(z);
    return system;
}

// The quiet variant: no sound, null when the file cannot be loaded, and a tag of its own, so that
// its systems can be told apart from those of AddParticle under the same parent.
ek::ParticleSystemQuad* AddParticle2(const std::string& file, Node* parent, const Vec2& position, int z,
                                     bool autoRemove) {
    if (!parent) return nullptr;
    ek::ParticleSystemQuad* system = ek::ParticleSystemQuad::create(file);
    if (!system) return nullptr;
    parent->addChild(system, 10, kParticle2Tag);
    system->setPosition(position);
    system->setPositionType(ek::ParticleSystem::PositionType::GROUPED);
    system->setAutoRemoveOnFinish(autoRemove);
    if (z != kKeepParticleZ) system->setLocalZOrder(z);
    return system;
}

void PlayParticle(Node* parent, const std::string& file, const Vec2& position) {
    addSelfRemoving(parent, file, position, 10000);
}

void PlayParticlePhaseComplete(Node* parent) {
    addSelfRemoving(parent, "PhaseCompleteParticle.plist", windowCentre(), 100000);
    playSFX("particle 1.mp3");
}

void PlayParticleToolComplete(Node* parent, const Vec2& position) {
    playSFX("particle 1.mp3");
    addSelfRemoving(parent, "ToolApplyParticle.plist", position, 100000);
}

void AddPhaseCompletedParticle(Node* parent) {
    addSelfRemoving(parent, "ViewCmplt_StarParticle.plist", Vec2(384.0f, 0.0f), 100);
    playSFX("View complete particle.mp3");
}

// --- flying rewards ---

void Star_Particle(Node* parent, float delay, const Vec2& from, const Vec2& to, Node* target, int z) {
    if (!parent) return;
    // The target is held, so a target that left the screen meanwhile is still safe to touch.
    ek::RefPtr<Node> shown(target);
    // Runs after the delay, when the caller's `from` and `to` may be gone, so the points are
    // captured by value. The node passed in is the parent that runs the action.
    auto start = [from, to, shown, z](Node* self) {
        AddParticle(self, "ToolCompleteHeart.plist", from, false, true, z);
        playSFX("tool complete heart.mp3");
        ek::Sprite* heart = addSprite(self, "Common_HeartParticle.png", Vec2(100000.0f, 100000.0f), z);
        heart->setScale(0.1f);
        heart->setPosition(from);
        // Keeps the sprite alive inside its own callback, where removeFromParent drops the
        // parent's hold on it.
        ek::RefPtr<ek::Sprite> flying(heart);
        // Arrival, 1.7 s after the start. The target is optional: with a null one the heart still
        // flies and is removed, and only the reveal and the burst are left out.
        flySprite(heart, 0.5f, 0.5f, to, [flying, shown] {
            if (Node* t = shown.get()) {
                t->setVisible(true);
                t->setOpacity(255);
                t->setScale(1.0f);
                t->setLocalZOrder(11);
            }
            flying->removeFromParent();
            if (Node* t = shown.get()) {
                // The burst becomes a child of the target, so its place is in the target's own
                // coordinates: a 100 by 80 target gets it at (50, 40).
                const ek::Size size = t->getContentSize();
                PlayParticleToolComplete(t, Vec2(size.width / 2.0f, size.height / 2.0f));
            }
        });
    };
    parent->runAction(Sequence::create(DelayTime::create(delay), ek::CallFuncN::create(start)));
}

void AddRightSignWithParticle(Node* parent, float delay, const Vec2& from, const Vec2& to, Node* target,
                              int z) {
    if (!parent) return;
    ek::RefPtr<Node> sign(target);
    auto start = [from, to, sign, z](Node* self) {
        playSFX("box move.mp3");
        AddParticle(self, "ToolCompletionPar.plist", from, false, true, z);
        ek::Sprite* star = addSprite(self, "ViewCmplt_StarParticle.png", Vec2(100000.0f, 100000.0f), z);
        star->setScale(0.1f);
        star->setPosition(from);
        ek::RefPtr<ek::Sprite> flying(star);
        // Arrival comes 1 + 0.1 + 0.7 + 0.1 = 1.9 s after the start.
        flySprite(star, 1.0f, 0.7f, to, [flying, sign] {
            if (Node* t = sign.get()) {
                // Read before the scale is zeroed, so the sign grows back to its own size. Both
                // axes use the x scale, and a sign already at scale 0 would stay invisible.
                const float s = t->getScaleX();
                t->setScale(0.0f);
                t->setVisible(true);
                t->runAction(ek::EaseBackOut::create(ScaleTo::create(0.3f, s)));
                // The bounding box is in the holder's coordinates, so the burst is added there. As
                // a child of the sign it would be scaled along with it, starting from nothing. A
                // sign without a parent gets no burst.
                if (Node* holder = t->getParent()) {
                    const ek::Rect box = t->getBoundingBox();
                    AddParticle("ToolCompletionPar.plist", holder, Vec2(box.getMidX(), box.getMidY()), 1,
                                false);
                }
            }
            playSFX("kitty hand particle.mp3");
            flying->removeFromParent();
        });
    };
    parent->runAction(Sequence::create(DelayTime::create(delay), ek::CallFuncN::create(start)));
}

// --- overlays ---

void AddLoadingScreen(Node* parent, float delay) {
    if (!parent) return;
    // Must stay a compile-time constant: the `build` lambda captures nothing and can use it only
    // for that reason.
    const int z = 100000000;
    ek::Layer* overlay = ek::Layer::create();
    parent->addChild(overlay, z);
    // The overlay is added empty and filled by its own action after the delay. The same sequence
    // removes it 1.5 s later with all its children, so taking the overlay away early cancels the
    // rest.
    auto build = [](Node* layer) {
        const ek::Size win = ek::Director::getInstance()->getWinSize();
        addSprite(layer, "Loading_BG.png", windowCentre(), z);
        ek::Sprite* title =
            addSprite(layer, "LoadingScreen_title.png", Vec2(0.0f - WidthAdjust + NotchPixel, win.height), z);
        // Anchored by its top left corner, so the title hangs down from the window's top edge
        // whatever the picture's height.
        title->setAnchorPoint(Vec2(0.0f, 1.0f));
        addSprite(layer, "Loading_Char_Shadow.png", Vec2(461.08f, 172.35f), z);
        ek::Sprite* rays = addSprite(layer, "Loading_Rays.png", Vec2(515.99f, 661.54f), z);
        rays->runAction(ek::RepeatForever::create(ek::RotateBy::create(3.0f, 360.0f)));
        ek::Sprite* back = addSprite(layer, "Loading_ProgressBack.png", Vec2(442.12f, 461.87f), z);
        if (ek::Sprite* front = ek::Sprite::create("Loading_ProgressFront.png")) {
            if (ek::ProgressTimer* bar = ek::ProgressTimer::create(front)) {
                bar->setType(ek::ProgressTimer::Type::BAR);
                // The midpoint at the bottom and a change rate in y only make the bar fill upwards
                // at full width.
                bar->setMidpoint(Vec2(0.5f, 0.0f));
                bar->setBarChangeRate(Vec2(0.0f, 1.0f));
                const ek::Size size = back->getContentSize();
                // The bar is a child of the back picture, so half that picture's size centres it
                // there.
                bar->setPosition(size.width / 2.0f, size.height / 2.0f);
                back->addChild(bar);
                // Full after 1 s, half a second before the overlay goes.
                bar->runAction(ek::ProgressFromTo::create(1.0f, 0.0f, 100.0f));
            }
        }
        addSprite(layer, "Loading_LoadingText.png", Vec2(498.02f, 122.43f), z);
    };
    overlay->runAction(Sequence::create(DelayTime::create(delay), ek::CallFuncN::create(build),
                                        DelayTime::create(1.5f), ek::RemoveSelf::create(true)));
}

void RemoveLoadingScreen(Node* parent) {
    if (!parent) return;
    for (int tag : {7777, 7778, 7779}) {
        if (parent->getChildByTag(tag)) parent->removeChildByTag(tag, true);
    }
}

void ShowBlackAdsBanner(Node* parent) {
    if (!parent) return;
    const ek::Size win = ek::Director::getInstance()->getWinSize();
    // As wide as the window, 160 high, and black at 150 of 255, about 59 % opaque, so what lies
    // behind shows through. Its z-order of 100000 keeps it below a loading overlay added to the
    // same parent.
    ek::LayerColor* strip = ek::LayerColor::create(ek::Color4B(0, 0, 0, 150), win.width, 160.0f);
    if (!strip) return;
    strip->setPosition(0.0f, 0.0f);
    parent->addChild(strip, 100000);
}
