// Eases: an interval action run with its progress reshaped by an easing curve.
//
// An ease takes its inner action's duration, starts and stops the inner action with itself, and on
// each update(t) hands it curve(t). Every curve maps 0 to 0 and 1 to 1 exactly. Back and elastic
// curves leave [0, 1] on the way (they overshoot), bounce curves stay inside it but turn back; a
// container under an ease follows the rules for eased containers in Actions.h.
//
// create() returns an autoreleased ease, or null for a null inner action, a RepeatForever (it has no
// end to ease towards), or a rate or period that is not positive. The curves are also free functions
// in ek::easing. The rate curves (EaseIn/Out/InOut) read progress below 0 as 0.
#pragma once

#include "actions/Action.h"
#include "base/Ref.h"

namespace ek {

namespace easing {
float easeIn(float t, float rate);     // t^rate
float easeOut(float t, float rate);    // t^(1/rate)
float easeInOut(float t, float rate);  // easeIn over the first half, its mirror over the second
float sineIn(float t);
float sineOut(float t);
float sineInOut(float t);
float exponentialIn(float t);
float exponentialOut(float t);
float exponentialInOut(float t);
float backIn(float t);   // pulls back below 0 first (overshoot 1.70158)
float backOut(float t);  // shoots past 1, then settles
float backInOut(float t);
float bounceIn(float t);
float bounceOut(float t);  // falls to 1 and bounces three times
float bounceInOut(float t);
float elasticIn(float t, float period);
float elasticOut(float t, float period);  // springs past 1 and swings in with the given period
float elasticInOut(float t, float period);
}  // namespace easing

class ActionEase : public ActionInterval {
public:
    ActionInterval* getInnerAction() const { return _inner.get(); }
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    ActionEase* clone() const override = 0;
    ActionEase* reverse() const override = 0;

protected:
    ActionEase() = default;
    bool initWithAction(ActionInterval* action);
    virtual float curve(float t) const = 0;

    RefPtr<ActionInterval> _inner;
    bool _innerRunning = false;
};

class EaseRateAction : public ActionEase {
public:
    float getRate() const { return _rate; }

protected:
    EaseRateAction() = default;
    bool initWithAction(ActionInterval* action, float rate);

    float _rate = 2.0f;
};

class EaseIn : public EaseRateAction {
public:
    static EaseIn* create(ActionInterval* action, float rate);
    EaseIn* clone() const override;
    ActionEase* reverse() const override;  // an EaseOut of the reversed action

protected:
    EaseIn() = default;
    float curve(float t) const override { return easing::easeIn(t, _rate); }
};

class EaseOut : public EaseRateAction {
public:
    static EaseOut* create(ActionInterval* action, float rate);
    EaseOut* clone() const override;
    ActionEase* reverse() const override;  // an EaseIn of the reversed action

protected:
    EaseOut() = default;
    float curve(float t) const override { return easing::easeOut(t, _rate); }
};

class EaseInOut : public EaseRateAction {
public:
    static EaseInOut* create(ActionInterval* action, float rate);
    EaseInOut* clone() const override;
    ActionEase* reverse() const override;

protected:
    EaseInOut() = default;
    float curve(float t) const override { return easing::easeInOut(t, _rate); }
};

class EaseSineIn : public ActionEase {
public:
    static EaseSineIn* create(ActionInterval* action);
    EaseSineIn* clone() const override;
    ActionEase* reverse() const override;

protected:
    EaseSineIn() = default;
    float curve(float t) const override { return easing::sineIn(t); }
};

class EaseSineOut : public ActionEase {
public:
    static EaseSineOut* create(ActionInterval* action);
    EaseSineOut* clone() const override;
    ActionEase* reverse() const override;

protected:
    EaseSineOut() = default;
    float curve(float t) const override { return easing::sineOut(t); }
};

class EaseSineInOut : public ActionEase {
public:
    static EaseSineInOut* create(ActionInterval* action);
    EaseSineInOut* clone() const override;
    ActionEase* reverse() const override;

protected:
    EaseSineInOut() = default;
    float curve(float t) const override { return easing::sineInOut(t); }
};

class EaseExponentialIn : public ActionEase {
public:
    static EaseExponentialIn* create(ActionInterval* action);
    EaseExponentialIn* clone() const override;
    ActionEase* reverse() const override;

protected:
    EaseExponentialIn() = default;
    float curve(float t) const override { return easing::exponentialIn(t); }
};

class EaseExponentialOut : public ActionEase {
public:
    static EaseExponentialOut* create(ActionInterval* action);
    EaseExponentialOut* clone() const override;
    ActionEase* reverse() const override;

protected:
    EaseExponentialOut() = default;
    float curve(float t) const override { return easing::exponentialOut(t); }
};

class EaseExponentialInOut : public ActionEase {
public:
    static EaseExponentialInOut* create(ActionInterval* action);
    EaseExponentialInOut* clone() const override;
    ActionEase* reverse() const override;

protected:
    EaseExponentialInOut() = default;
    float curve(float t) const override { return easing::exponentialInOut(t); }
};

class EaseBackIn : public ActionEase {
public:
    static EaseBackIn* create(ActionInterval* action);
    EaseBackIn* clone() const override;
    ActionEase* reverse() const override;

protected:
    EaseBackIn() = default;
    float curve(float t) const override { return easing::backIn(t); }
};

class EaseBackOut : public ActionEase {
public:
    static EaseBackOut* create(ActionInterval* action);
    EaseBackOut* clone() const override;
    ActionEase* reverse() const override;

protected:
    EaseBackOut() = default;
    float curve(float t) const override { return easing::backOut(t); }
};

class EaseBackInOut : public ActionEase {
public:
    static EaseBackInOut* create(ActionInterval* action);
    EaseBackInOut* clone() const override;
    ActionEase* reverse() const override;

protected:
    EaseBackInOut() = default;
    float curve(float t) const override { return easing::backInOut(t); }
};

class EaseBounceIn : public ActionEase {
public:
    static EaseBounceIn* create(ActionInterval* action);
    EaseBounceIn* clone() const override;
    ActionEase* reverse() const override;

protected:
    EaseBounceIn() = default;
    float curve(float t) const override { return easing::bounceIn(t); }
};

class EaseBounceOut : public ActionEase {
public:
    static EaseBounceOut* create(ActionInterval* action);
    EaseBounceOut* clone() const override;
    ActionEase* reverse() const override;

protected:
    EaseBounceOut() = default;
    float curve(float t) const override { return easing::bounceOut(t); }
};

class EaseBounceInOut : public ActionEase {
public:
    static EaseBounceInOut* create(ActionInterval* action);
    EaseBounceInOut* clone() const override;
    ActionEase* reverse() const override;

protected:
    EaseBounceInOut() = default;
    float curve(float t) const override { return easing::bounceInOut(t); }
};

class EaseElastic : public ActionEase {
public:
    static constexpr float DEFAULT_PERIOD = 0.3f;
    float getPeriod() const { return _period; }

protected:
    EaseElastic() = default;
    bool initWithAction(ActionInterval* action, float period);

    float _period = DEFAULT_PERIOD;
};

class EaseElasticIn : public EaseElastic {
public:
    static EaseElasticIn* create(ActionInterval* action, float period = DEFAULT_PERIOD);
    EaseElasticIn* clone() const override;
    ActionEase* reverse() const override;

protected:
    EaseElasticIn() = default;
    float curve(float t) const override { return easing::elasticIn(t, _period); }
};

class EaseElasticOut : public EaseElastic {
public:
    static EaseElasticOut* create(ActionInterval* action, float period = DEFAULT_PERIOD);
    EaseElasticOut* clone() const override;
    ActionEase* reverse() const override;

protected:
    EaseElasticOut() = default;
    float curve(float t) const override { return easing::elasticOut(t, _period); }
};

class EaseElasticInOut : public EaseElastic {
public:
    static EaseElasticInOut* create(ActionInterval* action, float period = DEFAULT_PERIOD);
    EaseElasticInOut* clone() const override;
    ActionEase* reverse() const override;

protected:
    EaseElasticInOut() = default;
    float curve(float t) const override { return easing::elasticInOut(t, _period); }
};

}  // namespace ek
