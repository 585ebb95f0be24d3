// HeartbeatCheckup: the hospital's heartbeat check. A pulsing marker shows where to listen; each tap
// on it puts the stethoscope there and, 0.2 s later, the marker comes back 30 units lower (hidden,
// so untappable, meanwhile). The first tap starts the heart display beating. The fourth settled tap
// ends the check: the heart stops, the stethoscope goes home, the burst plays, and 1 s later input
// is switched back on and the report made. The marker's tag counts the taps.
#pragma once

#include "activities/ActivityPopup.h"

class HeartbeatCheckup : public ActivityPopup {
public:
    static HeartbeatCheckup* create();
    HeartbeatCheckup() : ActivityPopup(1) {}

    ek::Sprite* getMarker() const { return _marker; }
    ek::Sprite* getStethoscope() const { return _stethoscope; }
    ek::Sprite* getHeartDisplay() const { return _heartDisplay; }
    ek::Sprite* getMother() const { return motherArt; }
    unsigned getHeartSound() const { return _heartSound; }

    void StartHeartbeat();
    void StopHeartbeat();

protected:
    bool buildActivity() override;
    void touchBegan() override;

private:
    void tapCheck();

    ek::Sprite* _heartDisplay = nullptr;
    ek::Sprite* _stethoscope = nullptr;
    ek::Sprite* _marker = nullptr;
    unsigned _heartSound = 0;
};
