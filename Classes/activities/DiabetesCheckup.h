// DiabetesCheckup: the hospital's blood-sugar check. The player drags the meter to the pricked
// finger; a move that brings the meter within 50 units of (345, 520) on both axes drops it there:
// input goes off, the blood drop grows, the meter switches on and its display counts 1, 2, ... up to
// a reading of 11 to 200, 0.01 s a number, with the countdown sound looping. Then the burst plays and
// the report follows 2 s later with input still off (the area switches it on). Lifting the finger
// before the drop sends the meter home. The reading label's tag holds the next number to show.
#pragma once

#include "activities/ActivityPopup.h"

class MasterHintAnimation;

namespace ek {
class Label;
}

class DiabetesCheckup : public ActivityPopup {
public:
    static DiabetesCheckup* create();
    DiabetesCheckup() : ActivityPopup(1) {}

    ek::Sprite* getMeter() const { return _meter; }
    ek::Sprite* getFinger() const { return motherArt; }
    ek::Sprite* getBloodDrop() const { return _bloodDrop; }
    ek::Label* getReadingLabel() const { return _reading; }
    bool isDragging() const { return _dragging; }
    unsigned getCountdownSound() const { return _countdownSound; }

protected:
    bool buildActivity() override;
    void touchBegan() override;
    void touchMoved() override;
    void touchEnded() override;

private:
    void startReading();

    bool _dragging = false;
    ek::Sprite* _bloodDrop = nullptr;
    ek::Sprite* _meter = nullptr;
    ek::Label* _reading = nullptr;
    MasterHintAnimation* _hint = nullptr;
    unsigned _countdownSound = 0;
};
