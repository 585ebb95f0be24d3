// Injection: the delivery area's injection for a mother. The cotton, carried from the tray, swabs
// the spot (each move over it raises the spot's opacity by 4, so the 63rd step completes it and the
// cotton goes back at opacity 254); the syringe, taken once swabbing has begun, settles at (676, 121)
// only over a fully swabbed spot (its tag 10: ready); a tap on it then drains the medicine, and 3 s
// later the countdown halts and the burst plays, 2 s after that the report is made. Input and the
// listener stay on throughout; a carried tool let go flies back to the tray in 0.5 s.
#pragma once

#include "activities/ActivityPopup.h"

namespace ek {
class ProgressTimer;
}

class Injection : public ActivityPopup {
public:
    enum Selection { kNothing = -1, kCotton = 0, kSyringe = 1 };

    static Injection* create();
    Injection() : ActivityPopup(3) {}

    void setCharacter(Character* mother) override;

    void ShowHint(int step);
    void HideHint();

    int getSelection() const { return _selection; }
    ek::Sprite* getMother() const { return _mother; }
    ek::Sprite* getSpot() const { return _spot; }
    ek::Sprite* getCotton() const { return _cotton; }
    ek::Sprite* getSyringe() const { return _syringe; }
    ek::Sprite* getCarriedCotton() const { return _carriedCotton; }
    ek::Sprite* getCarriedSyringe() const { return _carriedSyringe; }
    ek::Sprite* getPlunger() const { return _plunger; }
    ek::ProgressTimer* getMedicine() const { return _medicine; }
    ek::Sprite* getHintHand() const { return _hint; }

protected:
    bool buildActivity() override;
    void touchBegan() override;
    void touchMoved() override;
    void touchEnded() override;

private:
    void CreateCharacter(int kind);
    void CreateSidePanel();
    bool tapCotton();
    bool tapSyringe();
    void press();
    void swab();
    void settle();
    // Back to the tray place in 0.5 s, hidden and parked, then the tray tool at `trayOpacity`.
    void flyBack(ek::Sprite* carried, ek::Sprite* tray, uint8_t trayOpacity);

    ek::Sprite* _hint = nullptr;
    ek::Sprite* _mother = nullptr;
    ek::Sprite* _spot = nullptr;
    ek::Sprite* _cotton = nullptr;
    ek::Sprite* _syringe = nullptr;
    ek::Sprite* _carriedCotton = nullptr;
    ek::Sprite* _carriedSyringe = nullptr;
    ek::Sprite* _plunger = nullptr;
    ek::ProgressTimer* _medicine = nullptr;
    int _selection = kNothing;
};
