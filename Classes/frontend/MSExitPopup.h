// MSExitPopup: "Are You Sure? Do You Really Want To Leave?" with Yes and No, over the area list or
// the level grid.
//
// Complete at once (no entry effect), drawn over the screen below (global z 100) and swallowing every
// touch while it exists; the square banner shows until a button is tapped. A button reacts only when
// it runs no action, and after a tap the popup takes no touch for the 0.4 s before its action.
// Yes (all input off meanwhile) leaves by the parent's class: the area list for the home screen, the
// level grid for the area list, each after an interstitial request and 3.05 s of loading overlay.
// No removes the popup; nothing below was paused, so the screen goes on as before.
//
// isNativeNotHideOnPopup is true while the popup exists.
#pragma once

#include "frontend/ScreenFrame.h"

class SC9Sprite;
namespace ek {
class Label;
class Sprite;
}  // namespace ek

class MSExitPopup : public ScreenFrame {
public:
    static constexpr float kActionDelay = 0.4f;
    static constexpr float kLeaveDelay = 3.05f;

    static ek::Scene* createScene();
    static MSExitPopup* create();
    ~MSExitPopup() override;
    bool init() override;
    void update(float dt) override;

    bool onTouchesBegan(ek::Touch* touch, ek::Event* event) override;

    ek::Sprite* backdrop = nullptr;
    ek::Layer* body = nullptr;
    SC9Sprite* panel = nullptr;
    ek::Sprite* header = nullptr;
    ek::Sprite* yesButton = nullptr;
    ek::Sprite* noButton = nullptr;
    ek::Label* message = nullptr;

private:
    void buildLayout();
    void tapYes();
    void tapNo();
    void YesAction();
    void NoAction();
    // Resumes the scene that holds the parent (the parent itself when it has none), then the parent.
    void resumeBelow();
    // Actions of the two buttons run on the backdrop (on the popup when it has none).
    ek::Node* timer();
};
