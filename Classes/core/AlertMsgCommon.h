// AlertMsgCommon: the generic message popup of the mini games, with an OK button or, after
// SetConfirmationText, a Yes / No pair.
//
// STAND-IN until the alert-popups issue lands the real popup: it swallows every touch, keeps its
// text and mode, and 0.1 s after it is built pauses its parent and its parent's parent with all
// their descendants (house ads excepted). No frame or buttons are drawn; CloseAlert (OK or No)
// resumes what it paused and removes the popup, ConfirmYes takes the Yes path: "IntertialPlacement"
// = "AlertMsgCommon", touch dispatch off, a full-screen ad, a LoadingScreen on the parent, and 3.05 s
// later touch dispatch on and the mini-game picker.
#pragma once

#include <string>

#include "base/Ref.h"
#include "events/EventDispatcher.h"
#include "scene/Layer.h"

class AlertMsgCommon : public ek::Layer {
public:
    static AlertMsgCommon* create();
    bool init() override;

    void SetTextName(const std::string& text, bool, int, bool, bool);
    void SetConfirmationText(const std::string& text);
    const std::string& getTextName() const { return _text; }
    bool isConfirmation() const { return _confirmation; }

    void CloseAlert();
    void ConfirmYes();

private:
    void pauseBelow(bool pause);

    ek::RefPtr<ek::EventListenerTouchOneByOne> _touchListener;
    std::string _text;
    bool _confirmation = false;
    bool _paused = false;
};
