// IcreamMaking: the kids park's ice-cream stall. One tap on the switch (box test) turns the machine
// on: the pour particle and the looping pour sound run while the cone fills from 0 to 100 percent in
// 2.5 s, then both stop. 3 s after the tap the countdown halts and the burst plays, and 2 s after that
// the report is made. Nothing else answers; input and the listener stay on.
#pragma once

#include "activities/ActivityPopup.h"

namespace ek {
class ParticleSystemQuad;
class ProgressTimer;
}  // namespace ek

class IcreamMaking : public ActivityPopup {
public:
    static IcreamMaking* create();
    IcreamMaking() : ActivityPopup(5) {}

    bool isSwitchedOn() const { return _switchedOn; }
    ek::Sprite* getSwitch() const { return _switch; }
    ek::Sprite* getHintHand() const { return _hint; }
    ek::ProgressTimer* getIceCream() const { return _iceCream; }
    ek::ParticleSystemQuad* getPour() const { return _pour; }
    unsigned getPourSound() const { return _pourSound; }

protected:
    bool buildActivity() override;
    void touchBegan() override;

private:
    ek::Sprite* _switch = nullptr;
    ek::Sprite* _hint = nullptr;
    ek::ParticleSystemQuad* _pour = nullptr;
    ek::ProgressTimer* _iceCream = nullptr;
    unsigned _pourSound = 0;
    bool _switchedOn = false;
};
