// AlertMsgCommon: the mini games' message popup with "Ok", switchable into a confirmation with
// "Yes" and "No".
//
// While it exists it swallows every touch and shows the square banner; 0.1 s after it is built it
// pauses the screen below (PauseMethod). OK, close and No resume that screen and remove the popup;
// Yes asks for a full-screen ad, switches all touch input of the app off, covers the screen with the
// loading overlay and 3.05 s later switches input on again and leaves for the mini-game picker.
// Should the popup leave the scene before that, it switches input back on itself, but only when it
// was the one that switched it off. Buttons are tested in the order OK, close, No, Yes; a parked
// button lies at (100000, 100000) and is never hit. Engine-thread only.
#pragma once

#include <string>

#include "base/Ref.h"
#include "events/EventDispatcher.h"
#include "scene/Layer.h"

namespace ek {
class Label;
}  // namespace ek
class MSSprite;
class SC9Sprite;

class AlertMsgCommon : public ek::Layer {
public:
    static AlertMsgCommon* create();
    // A scene holding one popup (no house-ad layer).
    static ek::Scene* createScene();
    bool init() override;
    void update(float dt) override;
    void onExit() override;

    void CreatePopup();
    // The message shown, shrunk into 450 x 160; the further arguments change nothing.
    void SetTextName(const std::string& text, bool = false, int = 0, bool = false, bool = false);
    // Confirmation mode: OK parked, Yes and No shown.
    void SetConfirmationText(const std::string& text);
    // A non-empty title or text replaces its label's text with the translation.
    void SetTitleAndText(const std::string& title, const std::string& text);
    void SetExtraText(const std::string& text);
    void PopupEnter() {}
    void EnableTouch();
    void DisableTouch();
    // Touch off now and on again after `seconds` (a later call replaces a pending one).
    void Touch_Method(float seconds);

    void PauseMethod();
    void PauseAllActivity();
    void ResumeMethod();
    void ResumeAllActivity();
    void ResumeActivity(ek::Node* node);

    bool isConfirmation() const { return _confirmation; }
    ek::Node* getContentLayer() const { return _content; }
    SC9Sprite* getOkButton() const { return _okButton; }
    SC9Sprite* getYesButton() const { return _yesButton; }
    SC9Sprite* getNoButton() const { return _noButton; }
    MSSprite* getCloseButton() const { return _closeButton; }
    ek::Label* getTitleLabel() const { return _title; }
    ek::Label* getMessageLabel() const { return _message; }
    ek::Label* getExtraLabel() const { return _extra; }

private:
    bool onTouchesBegan(ek::Touch* touch, ek::Event* event);
    void onTouchesMoved(ek::Touch*, ek::Event*) {}
    void onTouchesEnded(ek::Touch*, ek::Event*) {}
    void Close();
    void YesAction();
    void restoreInput();

    ek::RefPtr<ek::EventListenerTouchOneByOne> _touchListener;
    SC9Sprite* _background = nullptr;
    ek::Node* _content = nullptr;
    SC9Sprite* _frame = nullptr;
    ek::Label* _title = nullptr;
    MSSprite* _closeButton = nullptr;
    ek::Label* _extra = nullptr;
    ek::Label* _message = nullptr;
    SC9Sprite* _okButton = nullptr;
    SC9Sprite* _yesButton = nullptr;
    SC9Sprite* _noButton = nullptr;
    bool _confirmation = false;
    // Set while the input that Yes switched off waits to be switched on again.
    bool _inputSwitchedOff = false;
};
