// VideoBallon: the teddy on a balloon that floats across a screen now and then; a tap on it offers a
// rewarded video, and when the video pays (the setting "NEWWatchAd1" turns true) the claim popup
// (UnlockLevelPopup) grants 100 coins or 10 diamonds. The grant clears the flag and books the
// reward in one flush group; the popup's claim only shows it.
//
// A host allocates it, calls init, adds it to its layer (area list z 1000, level grid z 10001, the
// mini games z 100; the mini games then fit it with setObjectPos) and does nothing else. Only one
// balloon flies at a time: a balloon built while another is alive (IsBalloonAdded) stays hidden
// with tag -1. It flies only online and while "isBalloonMove" is on, resting "BalloonTime" seconds
// before each 20-s crossing. Engine thread only.
#pragma once

#include "base/Ref.h"
#include "events/EventDispatcher.h"
#include "scene/Layer.h"

namespace ek {
namespace ui {
class Button;
}
}  // namespace ek

extern bool IsBalloonAdded;

class VideoBallon : public ek::Layer {
public:
    static VideoBallon* create();
    ~VideoBallon() override;
    void update(float dt) override;
    bool init() override;
    void onKeyReleased(ek::EventKeyboard::KeyCode key, ek::Event* event);
    bool onTouchesBegan(ek::Touch* touch, ek::Event* event);
    void onTouchesMoved(ek::Touch* touch, ek::Event* event);
    void onTouchesEnded(ek::Touch* touch, ek::Event* event);

    void AfterViewUnlock();
    void EnabledKeyBack();
    // What a click on the balloon does.
    void onBalloonClicked();

    // --- state ---
    ek::RefPtr<ek::EventListenerKeyboard> keyListener;
    ek::RefPtr<ek::EventListenerTouchOneByOne> touchListener;
    ek::ui::Button* balloon = nullptr;
};

// Back to the state at load: no balloon alive and the square-banner preload not yet asked (tests).
void resetVideoBallonFlags();
