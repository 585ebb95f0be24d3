// The scrolling button list shared by the language list and the age selection: where its pictures
// come from, the scroll view's place and size, and the rows.
//
// Geometry, with w = WidthAdjust / 1.15: the view is (610 + w) x 680 at (712 + w / 2, y), or
// (610 + w) x 780 at (712 + w / 2, y - 50) when "Scale_Ratio" is below 1 and the square banner is
// shown, moved right by I5_Width while isIphone5; full width, it is (IPAD_WIDTH1 - 2 NotchPixel) x 680
// at (window width / 2, y - 50). Engine-thread only.
#pragma once

#include <string>

#include "base/Types.h"
#include "ui/Widget.h"

namespace ek {
class Node;
namespace ui {
class Button;
class ScrollView;
}  // namespace ui
}  // namespace ek

class SC9Sprite;

// A row picture: the file when it exists, else the sprite frame of that name.
void setChoicePicture(ek::ui::Button* button, const std::string& name);

// True when "Scale_Ratio" is below 1 and "IsSQBannerShown" is true: the list takes a taller view
// and the content layer moves up to y 80.
bool isShortScreenWithSquareBanner();

// The choice screen's frame added to `screen`: the backdrop "LS_BG.png" stretched to 1.5 x the design
// screen at the popup centre, then the content layer "MainLayer" (at y 80 on a short screen with the
// square banner).
struct ChoiceScreenFrame {
    SC9Sprite* background;
    ek::Node* content;
};
ChoiceScreenFrame addChoiceScreenFrame(ek::Node* screen);

// The list's scroll view, added to `content`; `y` is its centre's height on a plain screen.
ek::ui::ScrollView* createChoiceScroll(ek::Node* content, bool fullWidth, float y);

// A scale-nine row button of the given size and tag, added to the scroll view at (x, y).
ek::ui::Button* createChoiceRow(ek::ui::ScrollView* scroll, const std::string& picture, const ek::Size& size,
                                int tag, const ek::Vec2& position,
                                ek::ui::Widget::ccWidgetTouchCallback callback);

// The row width: 585 + WidthAdjust / 1.15, or the window less the notches and 20 at full width.
float choiceRowWidth(bool fullWidth);
