// AgeSelectPopup: the age question of the very first start, right after the language list.
//
// Six age groups (tags 5000 to 5005, top to bottom) in a list that does not scroll; a tap on any of
// them leads on to the intro story 0.25 s later. The age itself is not stored: the popup only marks
// the first start as over ("isGamePlayFirstTime" = true). It swallows every touch while it exists;
// its Done and close buttons are parked off screen. Engine-thread only.
#pragma once

#include <string>
#include <vector>

#include "base/Ref.h"
#include "events/EventDispatcher.h"
#include "scene/Layer.h"
#include "ui/Widget.h"

namespace ek {
class Label;
class Sprite;
namespace ui {
class Button;
class ScrollView;
}  // namespace ui
}  // namespace ek
class SC9Sprite;

class AgeSelectPopup : public ek::Layer {
public:
    static constexpr int kAgeCount = 6;
    static const char* const kAgeTexts[kAgeCount];

    static AgeSelectPopup* create();
    // A scene holding one popup; the house-ad layer joins it 0.3 s later.
    static ek::Scene* createScene();
    ~AgeSelectPopup() override;
    bool init() override;
    void update(float dt) override;

    void HW1CreatePopup();
    void createScrollNew();
    void LangBTNPressed(ek::Ref* sender, ek::ui::Widget::TouchEventType type);
    void HW1PopupEnter() {}
    void EnableTouch();
    void DisableTouch();

    int getSelectedIndex() const { return _selected; }
    bool isFullWidth() const { return _fullWidth; }
    ek::Node* getContentLayer() const { return _content; }
    SC9Sprite* getDoneButton() const { return _done; }
    ek::Sprite* getCloseButton() const { return _closeButton; }
    ek::ui::ScrollView* getScrollView() const { return _scroll; }
    ek::ui::Button* getButton(int index) const;

private:
    bool onTouchesBegan(ek::Touch*, ek::Event*) { return true; }
    void onTouchesMoved(ek::Touch*, ek::Event*) {}
    void onTouchesEnded(ek::Touch*, ek::Event*) {}

    ek::RefPtr<ek::EventListenerTouchOneByOne> _touchListener;
    int _selected = 0;
    bool _fullWidth = false;
    SC9Sprite* _background = nullptr;
    ek::Node* _content = nullptr;
    SC9Sprite* _done = nullptr;
    ek::Sprite* _closeButton = nullptr;
    ek::ui::ScrollView* _scroll = nullptr;
    std::vector<ek::RefPtr<ek::ui::Button>> _buttons;
    std::string _normalFrame;
    std::string _selectedFrame;
};
