// Yoga: the mom care area's yoga mat. Five pose buttons sit under the mother; button 0 starts
// selected, and a tap on any other (the selected one does not answer) shows that pose and marks the
// button done (opacity 254). Four distinct poses among buttons 1 to 4 end the task: input goes off
// (the dim background at opacity 254 marks the success as started), 1 s later the countdown halts and
// the burst plays, and 2 s after that input comes back on and the report is made. The report hands
// back the value given to setCharacter (the area's need id).
#pragma once

#include "activities/ActivityPopup.h"

class Yoga : public ActivityPopup {
public:
    static constexpr int kButtons = 5;

    static Yoga* create();
    Yoga() : ActivityPopup(2) {}

    // The value comes back with the report; the one-argument form hands back -1.
    void setCharacter(Character* customer, int value);
    void setCharacter(Character* customer) override { setCharacter(customer, -1); }

    ek::Sprite* getPoseButton(int index) const {
        return index >= 0 && index < kButtons ? poseButtons[index] : nullptr;
    }
    // The selection mark: shown at scale 1.
    ek::Sprite* getSelectionMark(int index) const {
        return index >= 0 && index < kButtons ? _marks[index] : nullptr;
    }
    ek::Sprite* getIndicationHand() const { return indicationHand; }
    ek::Sprite* getMother() const { return yogaMother; }

protected:
    bool buildActivity() override;
    void touchBegan() override;

private:
    ek::Sprite* yogaPanel = nullptr;
    ek::Sprite* poseButtons[kButtons] = {};
    ek::Sprite* _marks[kButtons] = {};  // each the first child of its button
    ek::Sprite* indicationHand = nullptr;
    ek::Sprite* yogaMother = nullptr;
    int motherKind = 0;
};
