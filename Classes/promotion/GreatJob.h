// GreatJob: the ad break of the mini games, and CallGreatJobPopup, which asks for one.
//
// STAND-IN until the house-ads issue lands the real popup. CallGreatJobPopup keeps the gate of the
// real one: nothing unless the bool setting "IsGreatJobShow" is true and at least "GreateJobShowTime"
// seconds have passed since GreateJobTime; a break let through sets GreateJobTime to now and, after
// `delay` (at once below 0.1 s), adds a GreatJob layer to `node` at z 100000 and calls its
// PauseMethod. The layer itself is empty and PauseMethod does nothing here.
#pragma once

#include "scene/Layer.h"

class GreatJob : public ek::Layer {
public:
    static GreatJob* create();
    bool init() override;
    void PauseMethod();
};

void CallGreatJobPopup(ek::Node* node, float delay);
