// BabyCleanup: the delivery area's newborn bath. The newborn (picked by the mother's baby tag, 1 to
// 6; any other shows tag 2's) lies in a tub under a running shower. The scrubbing hand slides in from
// the left (0.5 s wait, 1 s slide) to its rest at (267, 88); a touch on it at rest takes it, and every
// move drags it by the finger's own movement, never above y 370. Each move whose hand box overlaps the
// dirt's box below y 360 is one scrub step: the dirt fades by 2, so the 126th step from full opacity
// clears it. Lifting sends the hand home in 0.2 s; progress stays. On success the touch listener goes
// off (input stays on), the shower stops, 1 s later the countdown halts and the burst plays, and 2 s
// after that the report is made with the bath's destination point as its value.
// Building the popup counts one bath for the area's achievement. Heart losses are silent here.
#pragma once

#include "activities/ActivityPopup.h"

namespace ek {
class ParticleSystemQuad;
}

class BabyCleanup : public ActivityPopup {
public:
    static BabyCleanup* create();
    BabyCleanup() : ActivityPopup(3) {}

    void setCharacter(Character* mother) override;
    // The bath it runs at (19 or 20), written by the area after setCharacter; handed back in the report.
    void setDestinationPoint(int point) { reportValue = point; }
    int getDestinationPoint() const { return reportValue; }

    void ShowHint();
    void HideHint();

    ek::Sprite* getScrubbingHand() const { return _hand; }
    ek::Sprite* getHintHand() const { return _hint; }
    ek::Sprite* getNewborn() const { return _newborn; }
    ek::Sprite* getDirt() const { return _dirt; }
    ek::ParticleSystemQuad* getShower() const { return _shower; }
    unsigned getShowerSound() const { return _showerSound; }
    bool isHandHeld() const { return _held; }

protected:
    bool buildActivity() override;
    void touchBegan() override;
    void touchMoved() override;
    void touchEnded() override;

private:
    void CreateCharacter(int babyTag);
    void bathDone();

    ek::Sprite* _hint = nullptr;
    ek::Sprite* _hand = nullptr;
    ek::Sprite* _newborn = nullptr;
    ek::Sprite* _dirt = nullptr;
    ek::ParticleSystemQuad* _shower = nullptr;
    unsigned _showerSound = 0;
    ek::Vec2 _previousTouch;
    bool _held = false;
};
