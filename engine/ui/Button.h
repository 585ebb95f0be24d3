// Button: a widget with a normal, a pressed and a disabled picture and an optional title.
//
// Pictures come from files (TextureResType::LOCAL, through the search paths or a full path) or from
// frames of the sprite-frame cache (PLIST). An empty name means no picture of that kind; a missing
// file or frame logs a line and leaves that picture out, never a failure. The pressed look falls
// back to the normal picture, and so does the disabled look.
//
// Size. Without scale-9 the button is as large as its normal picture (setContentSize is kept for
// when scale-9 is switched on) and the other pictures show at their own size. With scale-9 every
// picture is stretched by nine slices to the button's content size, which setContentSize sets
// (until then, the normal picture's size). The box used for touches is the content size.
//
// Pressed action: with setPressedActionEnabled(true) the shown picture and the title grow to
// 1 + zoom scale (default 0.1) within ZOOM_TIME while the touch is inside and shrink back when it
// leaves or ends. The zoom runs on the pictures, not on the button node, so the button's own scale
// and actions (a tap bounce) are left alone.
//
// Touch, enabled state and events: see Widget.h. A button swallows the touches it claims.
#pragma once

#include <string>

#include "base/Types.h"
#include "ui/Widget.h"

namespace ek {

class Label;
class Scale9Sprite;

namespace ui {

class Button : public Widget {
public:
    static constexpr float ZOOM_TIME = 0.05f;

    Button();
    ~Button() override;
    static Button* create();
    static Button* create(const std::string& normalImage, const std::string& selectedImage = "",
                          const std::string& disableImage = "", TextureResType texType = TextureResType::LOCAL);
    bool init() override;
    bool init(const std::string& normalImage, const std::string& selectedImage, const std::string& disableImage,
              TextureResType texType);

    // --- pictures ---
    void loadTextures(const std::string& normal, const std::string& selected, const std::string& disabled,
                      TextureResType texType = TextureResType::LOCAL);
    void loadTextureNormal(const std::string& name, TextureResType texType = TextureResType::LOCAL);
    void loadTexturePressed(const std::string& name, TextureResType texType = TextureResType::LOCAL);
    void loadTextureDisabled(const std::string& name, TextureResType texType = TextureResType::LOCAL);
    bool isNormalTextureLoaded() const { return _normalLoaded; }
    bool isPressedTextureLoaded() const { return _pressedLoaded; }
    bool isDisabledTextureLoaded() const { return _disabledLoaded; }
    Size getNormalTextureSize() const;
    Scale9Sprite* getRendererNormal() const { return _normal.get(); }
    Scale9Sprite* getRendererClicked() const { return _pressed.get(); }
    Scale9Sprite* getRendererDisabled() const { return _disabled.get(); }
    // The picture shown now.
    Scale9Sprite* getVirtualRenderer() const;

    // --- size ---
    void setScale9Enabled(bool enabled);
    bool isScale9Enabled() const { return _scale9Enabled; }
    // Cap insets of all three pictures (see Scale9Sprite.h).
    void setCapInsets(const Rect& capInsets);
    void setContentSize(const Size& size) override;

    // --- pressed action ---
    void setPressedActionEnabled(bool enabled) { _zoomOnPress = enabled; }
    bool isPressedActionEnabled() const { return _zoomOnPress; }
    void setZoomScale(float scale) { _zoomScale = scale; }
    float getZoomScale() const { return _zoomScale; }

    // --- title (a label at the centre, made on first use) ---
    void setTitleText(const std::string& text);
    std::string getTitleText() const;
    void setTitleColor(const Color3B& color);
    Color3B getTitleColor() const;
    void setTitleFontSize(float size);
    float getTitleFontSize() const;
    void setTitleFontName(const std::string& fontName);
    // Replaces the title label (null removes it).
    void setTitleLabel(Label* label);
    Label* getTitleLabel() const { return _title.get(); }
    Label* getTitleRenderer() const { return _title.get(); }

protected:
    void onPressStateChangedToNormal() override;
    void onPressStateChangedToPressed() override;
    void onPressStateChangedToDisabled() override;

private:
    bool loadInto(Scale9Sprite* renderer, const std::string& name, TextureResType texType);
    void updateLayout();
    Label* ensureTitle();
    void zoomTo(Node* node, float scale);

    // Children of the button, also held here so that removing the children cannot leave them dangling.
    RefPtr<Scale9Sprite> _normal;
    RefPtr<Scale9Sprite> _pressed;
    RefPtr<Scale9Sprite> _disabled;
    RefPtr<Label> _title;
    bool _normalLoaded = false;
    bool _pressedLoaded = false;
    bool _disabledLoaded = false;
    bool _scale9Enabled = false;
    Size _customSize;
    bool _customSizeSet = false;
    bool _zoomOnPress = false;
    float _zoomScale = 0.1f;
    float _titleFontSize = 14.0f;
    std::string _titleFont = "Arial";
};

}  // namespace ui
}  // namespace ek
