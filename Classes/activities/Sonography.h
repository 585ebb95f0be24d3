// Sonography: the hospital's ultrasound scan. The probe slides in; the player holds it and drags it
// over the belly. Each move with the probe inside the scan area (x 402 to 583, y 304 to 417) is one
// scan step: the gel loses 3 of opacity and the scan picture gains 3; once the picture is complete a
// step finding the gel at 9 or less ends the scan, so one unbroken pass takes 86 steps. Lifting the
// probe sends it home and fades the picture out (the gel keeps what was worn away). On success the
// probe leaves, input goes off, the burst plays, and 2 s later the report follows with input still
// off (the area switches it on). Opening a scan counts towards the sonography achievement.
#pragma once

#include "activities/ActivityPopup.h"

class MasterHintAnimation;

class Sonography : public ActivityPopup {
public:
    static Sonography* create();
    Sonography() : ActivityPopup(1) {}

    void setCharacter(Character* customer) override;

    ek::Sprite* getProbe() const { return _probe; }
    ek::Sprite* getGel() const { return _gel; }
    ek::Sprite* getScanPicture() const { return _scanPicture; }
    ek::Sprite* getMother() const { return motherArt; }
    bool isDragging() const { return _dragging; }
    unsigned getScannerSound() const { return _scannerSound; }

protected:
    bool buildActivity() override;
    void touchBegan() override;
    void touchMoved() override;
    void touchEnded() override;

private:
    void scanStep();
    void scanDone();

    bool _dragging = false;
    ek::Sprite* _gel = nullptr;
    ek::Sprite* _scanPicture = nullptr;
    ek::Sprite* _probe = nullptr;
    MasterHintAnimation* _hint = nullptr;
    unsigned _scannerSound = 0;
};
