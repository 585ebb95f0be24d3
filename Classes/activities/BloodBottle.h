// BloodBottle: the delivery area's blood drip. One tap on the wheel clamp (opacity 255 while it can
// turn, 254 after) turns it, starts the drip and a drop sound every 0.5 s (ten at most); 3 s later the
// countdown halts and the burst plays, and 2 s after that the report is made. Nothing else answers,
// and input and the listener stay on throughout.
#pragma once

#include "activities/ActivityPopup.h"

namespace ek {
class ParticleSystemQuad;
}

class BloodBottle : public ActivityPopup {
public:
    static BloodBottle* create();
    BloodBottle() : ActivityPopup(3) {}

    void setCharacter(Character* mother) override;

    ek::Sprite* getWheel() const { return _wheel; }
    ek::Sprite* getWheelTop() const { return _wheelTop; }
    ek::Sprite* getHintHand() const { return _hint; }
    ek::Sprite* getMother() const { return _mother; }
    ek::ParticleSystemQuad* getBlood() const { return _blood; }

protected:
    bool buildActivity() override;
    void touchBegan() override;

private:
    void CreatePlayArea();
    void CreateCharacter(int kind);

    ek::Sprite* _wheel = nullptr;
    ek::Sprite* _wheelTop = nullptr;
    ek::Sprite* _hint = nullptr;
    ek::Sprite* _mother = nullptr;
    ek::ParticleSystemQuad* _blood = nullptr;
};
