// LanguageSelection: the popup in which the player picks one of 32 display languages.
//
// Row j (tag 5000 + j) is language id j, the index into every translation array. A tap on a row
// only selects it; Done stores the choice: on the first start ("isGamePlayFirstTime" false) it sets
// LanguageID and "HLanguageID" and opens the age selection 0.25 s later; with the language unchanged
// it only closes; with another language it sets both and rebuilds the interface at the home screen
// 0.2 s later, so every text is built again in the new language. The popup never pauses the screen
// below; it swallows every touch while it exists, and isLanguageScreen is true meanwhile.
// Engine-thread only.
#pragma once

#include <string>
#include <vector>

#include "base/Ref.h"
#include "base/Types.h"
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

class LanguageSelection : public ek::Layer {
public:
    static constexpr int kLanguageCount = 32;
    // The row names, by language id, shown as they stand.
    static const char* const kLanguageNames[kLanguageCount];

    static LanguageSelection* create();
    // A scene holding one popup; the house-ad layer joins it 0.3 s later.
    static ek::Scene* createScene();
    ~LanguageSelection() override;
    bool init() override;
    // The banner check, every 0.3 s while the popup is open.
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
    ek::ui::ScrollView* getScrollView() const { return _scroll; }
    ek::ui::Button* getRow(int index) const;

private:
    bool onTouchesBegan(ek::Touch* touch, ek::Event* event);
    void onTouchesMoved(ek::Touch* touch, ek::Event* event);
    void onTouchesEnded(ek::Touch* touch, ek::Event* event);
    void showRowSelected(int index, bool selected, bool nameWhite);
    void stopUpdates();

    ek::RefPtr<ek::EventListenerTouchOneByOne> _touchListener;
    int _selected = -1;
    bool _fullWidth = false;
    SC9Sprite* _background = nullptr;
    ek::Node* _content = nullptr;
    ek::Label* _title = nullptr;
    SC9Sprite* _done = nullptr;
    ek::Sprite* _closeButton = nullptr;
    ek::ui::ScrollView* _scroll = nullptr;
    std::vector<ek::RefPtr<ek::ui::Button>> _rows;
    std::string _normalFrame;
    std::string _selectedFrame;
    ek::Size _rowSize;
    ek::Vec2 _touchPoint;
};
