// BPCheckUp: the hospital's blood-pressure check. The player pumps the bulb; each pump raises the
// meter by 20 percent after 0.1 s, over 0.5 s. From the sixth pump on, a pump whose rise ends at or
// above the target pressure (39 to 60, drawn when the popup is built) ends the check: the needle
// settles on the target in 1 s, the burst plays, and the report follows 2 s later with input still
// off (the area switches it on). A pump below the target lets the needle sink by 5 in 1 s.
// A pump is refused while the previous press animation (0.35 s) runs; a quicker pump than 0.6 s cuts
// the previous rise and its check. The meter bar's tag counts the pumps from -1.
#pragma once

#include "activities/ActivityPopup.h"

class BPCheckUp : public ActivityPopup {
public:
    static BPCheckUp* create();
    BPCheckUp() : ActivityPopup(1) {}

    ek::ProgressTimer* getMeterBar() const { return _meterBar; }
    ek::Sprite* getPump() const { return _pump; }
    ek::Sprite* getHand() const { return motherArt; }
    ek::Sprite* getHint() const { return _hint; }
    float getTargetPressure() const { return _targetPressure; }

protected:
    bool buildActivity() override;
    void touchBegan() override;

private:
    void pumpCheck();

    ek::Sprite* _pump = nullptr;
    ek::Sprite* _meterDial = nullptr;
    ek::ProgressTimer* _meterBar = nullptr;
    ek::Sprite* _hint = nullptr;
    float _targetPressure = 39;
};
