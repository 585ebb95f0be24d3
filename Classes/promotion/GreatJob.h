// GreatJob: the ad break of the mini games, a praise popup shown beside the square banner ad.
//
// CallGreatJobPopup(screen, delay) lets a break through when "IsGreatJobShow" is on and at least
// "GreateJobShowTime" seconds have passed since GreateJobTime (the last full-screen ad, break,
// rewarded video or level start); it resets GreateJobTime at once and, `delay` seconds later (when
// the screen still exists and input is on), adds a GreatJob to the screen at z 100000. The popup
// freezes the screen (the house-ad layer keeps running), shows "Ad is Loading..." for 1 s, then the
// praise with the square banner. Continue, close or a tap outside the frame thaws the screen and,
// with "greatejobshowintertial" on, asks for an interstitial. A touch that began on a house ad is
// left to the house ad. Engine thread only.
#pragma once

#include "base/Ref.h"
#include "events/EventDispatcher.h"
#include "scene/Layer.h"

class SC9Sprite;
namespace ek {
class Sprite;
}

class GreatJob : public ek::Layer {
public:
    static GreatJob* create();
    ~GreatJob() override;
    void update(float dt) override;
    bool init() override;
    bool onTouchesBegan(ek::Touch* touch, ek::Event* event);
    void onTouchesMoved(ek::Touch* touch, ek::Event* event);
    void onTouchesEnded(ek::Touch* touch, ek::Event* event);

    void HW1CreatePopup();
    void PauseMethod();

    // --- state ---
    ek::RefPtr<ek::EventListenerTouchOneByOne> touchListener;
    ek::Sprite* dim = nullptr;
    ek::Sprite* continueButton = nullptr;
    ek::Layer* mainLayer = nullptr;
    SC9Sprite* frame = nullptr;
    ek::Sprite* closeButton = nullptr;

private:
    void closeBreak(ek::Node* tapped);
};

// The eleven praise texts, one drawn for each popup.
extern const char* const kGreatJobPraises[11];

void CallGreatJobPopup(ek::Node* node, float delay);
