// Custom actions: a sound, a text, a tag, a z-order, a picture or a skeleton animation change as one
// step of a sequence, slot fades, and the entry and exit effects of sprites.
//
// Each class is an interval action made autoreleased by its static create. The instant ones have
// duration 0: they act when the engine starts them on their target (startWithTarget), which inside
// a Sequence is the tick on which the step before them ends, so a 1 s delay then a text change sets
// the text on the tick that reaches 1 s. A target of the wrong kind (a text change on a node that is
// not a label) is left alone. The engine's generic clone and reverse are not supported (they log and
// return null) except where a class lists its own.
#pragma once

#include <string>

#include "actions/Action.h"
#include "base/Ref.h"
#include "scene/Create.h"

namespace ek {
class Node;
class SkeletonAnimation;
}  // namespace ek

// Plays `file` as a sound effect when it starts (looping when `loop` is not 0) and stops that effect
// when it ends or is stopped, so a looping sound lasts exactly as long as the action.
class SoundAction : public ek::ActionInterval {
public:
    static SoundAction* create(const std::string& file, float duration, int loop);
    bool init(const std::string& file, float duration, int loop);

    void startWithTarget(ek::Node* target) override;
    void stop() override;
    const std::string& getFileName() const { return _file; }
    // The effect id of the sound it started (0 before it starts).
    unsigned getID() const { return _soundId; }
    // The loop flag.
    int getIDD() const { return _loop; }
    SoundAction* clone() const override;
    SoundAction* reverse() const override;

private:
    std::string _file;
    unsigned _soundId = 0;
    int _loop = 0;
};

// Sets the target label's text.
class StringChangeAction : public ek::ActionInterval {
public:
    static StringChangeAction* create(const std::string& text);
    bool init(const std::string& text);
    void startWithTarget(ek::Node* target) override;
    const std::string& getFileName() const { return _text; }

private:
    std::string _text;
};

// An instant action that hands one unsigned value to Self::apply(target, value) when it starts.
template <class Self>
class NodeValueAction : public ek::ActionInterval {
public:
    static Self* create(const unsigned& value) { return ek::createWithInit<Self>(value); }
    bool init(unsigned value) {
        _value = value;
        return initWithDuration(0.0f);
    }
    void startWithTarget(ek::Node* target) override {
        ek::ActionInterval::startWithTarget(target);
        if (target) Self::apply(target, _value);
    }

private:
    unsigned _value = 0;
};

// Sets the target's tag (the unsigned value read as an int, so create(-1) gives -1).
class TagChangeAction : public NodeValueAction<TagChangeAction> {
public:
    static void apply(ek::Node* target, unsigned tag);
};

// Sets the target's local z-order.
class ZOrderChangeAction : public NodeValueAction<ZOrderChangeAction> {
public:
    static void apply(ek::Node* target, unsigned z);
};

// Sets the target's local z-order.
class ZOrderLocalAction : public NodeValueAction<ZOrderLocalAction> {
public:
    static void apply(ek::Node* target, unsigned z);
};

// Sets the target's global z-order.
class ZOrderGlobalAction : public NodeValueAction<ZOrderGlobalAction> {
public:
    static void apply(ek::Node* target, unsigned z);
};

// The target sprite shows the picture `file` once `duration` has passed: at its start the sprite
// runs a wait of that length and a one-frame animation (0.1 s a frame) of the picture. The action
// itself lasts `duration` too. A missing picture changes nothing.
class ImageChangeAction : public ek::ActionInterval {
public:
    static ImageChangeAction* create(const std::string& file, float duration);
    static ImageChangeAction* create(const std::string& file);
    bool init(const std::string& file, float duration);
    bool init(const std::string& file);

    void startWithTarget(ek::Node* target) override;
    void stop() override;
    const std::string& getFileName() const { return _file; }
    ImageChangeAction* clone() const override;

private:
    std::string _file;
};

// Entry and exit effects. W and H are the window's size, (x, y) the node's position at the call.
enum ActionEffects {
    EffectEntryFromTop = 0,     // placed at (x, y + H), drops back with an elastic end
    EffectEntryFromBottom = 1,  // from (x, y - H)
    EffectEntryFromLeft = 2,    // from (x - W, y)
    EffectEntryFromRight = 3,   // from (x + W, y)
    EffectExitToTop = 4,        // moves to (x, y + H), easing back in
    EffectExitToBottom = 5,
    EffectExitToLeft = 6,
    EffectExitToRight = 7,
    EffectScaleDownUp = 8,  // to 0.8 and back to 1
    EffectScaleUpDown = 9,  // to 1.1 and back to 1
    EffectShake = 10,       // stops the node's actions, then 16 small moves of 0.03 s around (x, y)
    EffectJelly = 11,       // squash and stretch, no delay
};

class EntryEffects {
public:
    // Runs the effect `kind` on the node after `delay` (moves last `duration`); kinds above 11, or a
    // null node, do nothing.
    static void EntryAction(ek::Node* node, float duration, float delay, int kind);
    static void EntryAction(ek::Node* node, float duration, int kind) {
        EntryAction(node, duration, 0.0f, kind);
    }
    static void EntryAction(ek::Node* node, int kind) { EntryAction(node, 0.0f, 0.0f, kind); }
};

// --- skeleton actions (the target, or the node given, is a skeleton node) ---

// Over `duration` the target's slot `slot` fades in (alpha t) or out (alpha 1 - t). A target that is
// not a skeleton node, or has no such slot, is left alone. reverse() is the engine's fade-out of the
// whole node over the same duration; clone() copies the action.
class SlotFade : public ek::ActionInterval {
public:
    bool init(float duration, const char* slot);
    ek::ActionInterval* reverse() const override;
    const std::string& getSlotName() const { return _slot; }

protected:
    // The slot's alpha at t (0 to 1).
    void fadeTo(float alpha);
    std::string _slot;
};

class FadeInSlot : public SlotFade {
public:
    static FadeInSlot* create(float duration, const char* slot);
    void update(float t) override { fadeTo(t); }
    FadeInSlot* clone() const override { return create(getDuration(), _slot.c_str()); }
};

class FadeOutSlot : public SlotFade {
public:
    static FadeOutSlot* create(float duration, const char* slot);
    void update(float t) override { fadeTo(1.0f - t); }
    FadeOutSlot* clone() const override { return create(getDuration(), _slot.c_str()); }
};

// Duration 0: on its step queues (Add) or sets (Set) `name` on track 0 of the skeleton node it was
// made with, looping when `loop` is set. The node is held by a checked handle, not retained: a node
// gone by then is skipped. The name is copied.
class SkeletonStep : public ek::ActionInterval {
public:
    bool initWithAniamtion(ek::SkeletonAnimation* skeleton, const char* name, bool loop);
    void startWithTarget(ek::Node* target) override;
    void update(float t) override;

protected:
    virtual void play(ek::SkeletonAnimation& skeleton) = 0;
    ek::WeakPtr<ek::SkeletonAnimation> _skeleton;
    std::string _name;
    bool _loop = false;
    bool _done = false;
};

class AddAnimationAction : public SkeletonStep {
public:
    static AddAnimationAction* create(ek::SkeletonAnimation* skeleton, const char* name, bool loop);

protected:
    void play(ek::SkeletonAnimation& skeleton) override;
};

class SetAnimationAction : public SkeletonStep {
public:
    static SetAnimationAction* create(ek::SkeletonAnimation* skeleton, const char* name, bool loop);

protected:
    void play(ek::SkeletonAnimation& skeleton) override;
};
