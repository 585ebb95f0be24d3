// DiaperChange: the delivery area's nappy change. In order (the tests of the touches enforce it; there
// is no phase variable): a tap on the dirt sends the worn nappy off; the tissue, taken from the tray,
// wipes the dirt, each move over it one step (dirt -2, the flower picture +3), so the 84th step ends
// the wiping and uses the tissue up (its carried copy's tag 10); the tray nappy (taken once the flower
// shows) fitted over the dirt shows the new nappy with its two open straps; the first strap tap closes
// the right one, the second the left one, which is the success. Input and the listener stay on; 1.5 s
// later the countdown halts and the burst plays, 2 s after that the report is made with the
// destination point as its value. A carried piece let go away from the dirt flies back in 0.5 s.
#pragma once

#include "activities/ActivityPopup.h"

namespace ek {
class ParticleSystemQuad;
}

class DiaperChange : public ActivityPopup {
public:
    enum Selection { kNothing = -1, kTissue = 0, kNappy = 1 };

    static DiaperChange* create();
    DiaperChange() : ActivityPopup(3) {}

    void setCharacter(Character* mother) override;
    // Where it runs (a newborn's bed or a nappy bed), written by the area after setCharacter.
    void setDestinationPoint(int point) { reportValue = point; }
    int getDestinationPoint() const { return reportValue; }

    void ShowHint(int step);
    void HideHint();

    int getSelection() const { return _selection; }
    ek::Sprite* getNewborn() const { return _newborn; }
    ek::Sprite* getWornNappy() const { return _wornNappy; }
    ek::Sprite* getDirt() const { return _dirt; }
    ek::Sprite* getFlower() const { return _flower; }
    ek::Sprite* getFittedNappy() const { return _fittedNappy; }
    ek::Sprite* getLeftStrap() const { return _leftStrap; }
    ek::Sprite* getRightStrap() const { return _rightStrap; }
    ek::Sprite* getTissue() const { return _tissue; }
    ek::Sprite* getTrayNappy() const { return _trayNappy; }
    ek::Sprite* getCarriedTissue() const { return _carriedTissue; }
    ek::Sprite* getCarriedNappy() const { return _carriedNappy; }
    ek::Sprite* getHintHand() const { return _hint; }
    ek::ParticleSystemQuad* getSmell() const { return _smell; }

protected:
    bool buildActivity() override;
    void touchBegan() override;
    void touchMoved() override;
    void touchEnded() override;

private:
    void CreateCharacter(int babyTag);
    void CreateSidePanel();
    bool tapWornNappy();
    bool tapTissue();
    bool tapTrayNappy();
    bool tapLeftStrap();
    bool tapRightStrap();
    void wipe();
    void fitNappy();
    // Back to its tray place in 0.5 s, faded out and parked, then ShowHint(step).
    void flyBack(ek::Sprite* carried, const ek::Sprite* home, int step);

    ek::Sprite* _hint = nullptr;
    ek::Sprite* _newborn = nullptr;
    ek::Sprite* _wornNappy = nullptr;
    ek::Sprite* _dirt = nullptr;
    ek::Sprite* _flower = nullptr;
    ek::Sprite* _fittedNappy = nullptr;
    ek::Sprite* _leftStrap = nullptr;
    ek::Sprite* _rightStrap = nullptr;
    ek::ParticleSystemQuad* _smell = nullptr;
    ek::Sprite* _tissue = nullptr;
    ek::Sprite* _trayNappy = nullptr;
    ek::Sprite* _carriedTissue = nullptr;
    ek::Sprite* _carriedNappy = nullptr;
    int _selection = kNothing;
};
