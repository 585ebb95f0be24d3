// AlertPopup: the one-button notice about ads and the connection ("Alert", an internet icon, one
// text and "Ok").
//
// Callers allocate it, add it to the running scene (or a layer's parent) at local z 1000 with tag
// 6565, call SetTextName with layout 0 and spread global z 199 to its children. While it exists it
// swallows every touch and shows the square banner; OK hides the banner (unless
// isNativeNotHideOnPopup) and the popup shrinks away and removes itself about 0.7 s after the tap.
// The close button is parked off screen. The layer is named "InternetPopup". Engine-thread only.
#pragma once

#include <string>

#include "base/Ref.h"
#include "events/EventDispatcher.h"
#include "scene/Layer.h"

namespace ek {
class Label;
class Sprite;
}  // namespace ek
class SC9Sprite;

class AlertPopup : public ek::Layer {
public:
    static AlertPopup* create();
    // A scene holding one popup; the house-ad layer joins it 0.3 s later.
    static ek::Scene* createScene();
    ~AlertPopup() override;
    bool init() override;
    void update(float dt) override;

    void CreatePopup();
    // Lays the popup out for the text: layout 0 with the internet icon, 1 text only; any other
    // layout only stores the value.
    void SetTextName(const std::string& text, int layout);
    const std::string& getTextName() const { return _text; }
    int getLayout() const { return _layout; }

    void PopupEnter(bool) {}
    void EnableTouch();
    void DisableTouch();
    void PauseMethod();
    void PauseAllActivity();
    void ResumeMethod();
    void ResumeAllActivity();
    void ResumeActivity(ek::Node* node);

    ek::Node* getContentLayer() const { return _content; }
    ek::Sprite* getOkButton() const { return _okButton; }
    ek::Sprite* getIcon() const { return _icon; }
    ek::Label* getTextLabel() const { return _textLabel; }

private:
    bool onTouchesBegan(ek::Touch* touch, ek::Event* event);
    void onTouchesMoved(ek::Touch*, ek::Event*) {}
    void onTouchesEnded(ek::Touch*, ek::Event*) {}
    bool canTap(ek::Node* button, const ek::Vec2& point) const;
    void buttonFeedback(ek::Node* button);

    ek::RefPtr<ek::EventListenerTouchOneByOne> _touchListener;
    ek::Sprite* _background = nullptr;
    ek::Node* _content = nullptr;
    SC9Sprite* _frame = nullptr;
    ek::Sprite* _closeButton = nullptr;
    ek::Sprite* _okButton = nullptr;
    ek::Sprite* _icon = nullptr;
    ek::Label* _textLabel = nullptr;
    std::string _text;
    int _layout = 0;
};
