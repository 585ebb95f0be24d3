/*
 * Supplies the parts from which a choice screen is put together: the frame, the scroll view and
 * its rows. A screen first adds the frame, passes the returned content layer to
 * createChoiceScroll, and then adds rows to that scroll view. The frame and the scroll view both
 * ask isShortScreenWithSquareBanner, so the setting it reads must not change between the two
 * calls.
 */
#include "core/ChoiceList.h"

#include "core/Globals.h"
#include "core/PopupParts.h"
#include "core/SC9Sprite.h"
#include "scene/Director.h"
#include "scene/Layer.h"
#include "storage/FileUtils.h"
#include "storage/Settings.h"
#include "ui/Button.h"
#include "ui/ScrollView.h"

void setChoicePicture(ek::ui::Button* button, const std::string& name) {
    const auto source = ek::FileUtils::getInstance().isFileExist(name) ? ek::ui::TextureResType::LOCAL
                                                                       : ek::ui::TextureResType::PLIST;
    // One picture serves all three button states, so a row looks the same when pressed or
    // disabled.
    button->loadTextures(name, name, name, source);
}

bool isShortScreenWithSquareBanner() {
    ek::Settings& settings = ek::Settings::getInstance();
    return settings.getFloatForKey("Scale_Ratio") < 1.0f && settings.getBoolForKey("IsSQBannerShown");
}

ek::ui::ScrollView* createChoiceScroll(ek::Node* content, bool fullWidth, float y) {
    ek::ui::ScrollView* scroll = ek::ui::ScrollView::create();
    scroll->setDirection(ek::ui::ScrollView::Direction::VERTICAL);
    scroll->setBounceEnabled(true);
    scroll->setScrollBarEnabled(false);
    scroll->setAnchorPoint(ek::Vec2(0.5f, 0.5f));
    content->addChild(scroll);

    const float w = WidthAdjust / 1.15f;
    ek::Size size(610.0f + w, 680.0f);
    ek::Vec2 position(712.0f + w * 0.5f, y);
    if (isShortScreenWithSquareBanner()) {
        // The taller view matches the content layer's lift of 80: its lower edge lies at y - 50 -
        // 390 + 80 = y - 360 on screen, near the plain view's y - 340, and the extra height goes
        // upwards.
        size.height = 780.0f;
        position.y = y - 50.0f;
    }
    if (isIphone5) position.x += static_cast<float>(I5_Width);
    // Comes last because full width replaces both size and position, including the short-screen
    // and isIphone5 changes above.
    if (fullWidth) {
        size = ek::Size(IPAD_WIDTH1 - 2.0f * NotchPixel, 680.0f);
        position = ek::Vec2(ek::Director::getInstance()->getWinSize().width * 0.5f, y - 50.0f);
    }
    scroll->setContentSize(size);
    scroll->setPosition(position);
    return scroll;
}

ek::ui::Button* createChoiceRow(ek::ui::ScrollView* scroll, const std::string& picture, const ek::Size& size,
                                int tag, const ek::Vec2& position,
                                ek::ui::Widget::ccWidgetTouchCallback callback) {
    ek::ui::Button* row = ek::ui::Button::create();
    setChoicePicture(row, picture);
    row->setScale9Enabled(true);
    row->setContentSize(size);
    row->setTag(tag);
    row->setPosition(position);
    row->addTouchEventListener(std::move(callback));
    scroll->addChild(row);
    return row;
}

float choiceRowWidth(bool fullWidth) {
    // Rows stay narrower than the view: with WidthAdjust 115 a row is 585 + 100 = 685 wide in a
    // view of 710; at full width the difference is 20.
    return fullWidth ? IPAD_WIDTH1 - 2.0f * NotchPixel - 20.0f : 585.0f + WidthAdjust / 1.15f;
}

ChoiceScreenFrame addChoiceScreenFrame(ek::Node* screen) {
    SC9Sprite* background = SC9Sprite::create("LS_BG.png");
    background->setScale9PrefSize(ek::Size(IPAD_WIDTH1 * 1.5f, IPAD_HEIGHT1 * 1.5f), 0.0f, 0.0f, 0.0f, 0.0f);
    background->setPosition(popupWindowCentre());
    screen->addChild(background);
    ek::Layer* content = ek::Layer::create();
    content->setName("MainLayer");
    screen->addChild(content);
    // Only the content moves up; the background stays centred behind it.
    if (isShortScreenWithSquareBanner()) content->setPositionY(80.0f);
    return {background, content};
}
