// CandyMaking: the kids park's cotton-candy stall. The stick, taken by a touch on its box, follows
// the finger with the machine sound looping; every move whose 50 x 50 contact square (from the
// finger, shifted left by half the stick's width) overlaps the bowl is a growth step, at most one a
// second (a 1 s wait on the candy). The machine candy's tag counts the steps from -1; the candy on
// the stick shows from step 0 and grows to step 3, and step 5 ends the task: the sound stops, the
// listener goes off (input stays on), 1 s later the countdown halts and the burst plays, and 2 s
// after that the report is made. Letting go sends the stick home in 0.7 s, keeping the growth.
#pragma once

#include "activities/ActivityPopup.h"

class CandyMaking : public ActivityPopup {
public:
    static CandyMaking* create();
    CandyMaking() : ActivityPopup(5) {}

    void CreateCandy(int kind);

    bool isDragging() const { return _dragging; }
    int getGrowthStep() const;
    ek::Sprite* getStick() const { return _stick; }
    ek::Sprite* getCandy() const { return _candy; }
    ek::Sprite* getMachineCandy() const { return _machineCandy; }
    ek::Sprite* getHintHand() const { return _hint; }
    unsigned getMachineSound() const { return _machineSound; }

protected:
    bool buildActivity() override;
    void touchBegan() override;
    void touchMoved() override;
    void touchEnded() override;

private:
    void grow();
    void candyDone();

    ek::Sprite* _hint = nullptr;
    ek::Sprite* _stick = nullptr;
    ek::Sprite* _candy = nullptr;
    ek::Sprite* _machineCandy = nullptr;
    int _candyKind = 1;
    unsigned _machineSound = 0;
    bool _dragging = false;
};
