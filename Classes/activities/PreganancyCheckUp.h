// PreganancyCheckUp: the hospital's pregnancy test. A tap on the dropper, right of x 476 and only
// once (its opacity turns from 255 to 254), squeezes it: input goes off while the drop falls onto the
// device (1.3 s), then comes back on with the marker moved to the device. A tap on the device screen
// after that shows the result, drawn when the popup is built (positive or negative, shown only):
// input goes off, 2 s later the burst plays, and 2 s after that input is switched back on and the
// report made. The popup shows no mother art.
#pragma once

#include "activities/ActivityPopup.h"

class MasterHintAnimation;

namespace ek {
class Label;
}

class PreganancyCheckUp : public ActivityPopup {
public:
    static PreganancyCheckUp* create();
    PreganancyCheckUp() : ActivityPopup(1) {}

    ek::Sprite* getDropper() const { return _dropper; }
    ek::Sprite* getDrop() const { return _drop; }
    ek::Sprite* getDeviceScreen() const { return _deviceScreen; }
    ek::Sprite* getResultPicture() const { return _result; }
    ek::Sprite* getWetMark() const { return _wetMark; }
    ek::Label* getResultLabel() const { return _resultLabel; }
    bool isPositive() const { return _positive; }

protected:
    bool buildActivity() override;
    void touchBegan() override;

private:
    void squeezeDropper();
    void readDevice();

    ek::Sprite* _drop = nullptr;
    ek::Sprite* _device = nullptr;
    ek::Sprite* _deviceScreen = nullptr;
    ek::Sprite* _result = nullptr;
    ek::Sprite* _wetMark = nullptr;
    ek::Sprite* _dropper = nullptr;
    ek::Sprite* _bulb = nullptr;
    ek::Sprite* _dropperTip = nullptr;
    MasterHintAnimation* _hint = nullptr;
    ek::Label* _resultLabel = nullptr;
    bool _positive = true;
};
