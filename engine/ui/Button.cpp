/*
 * Builds a button from three overlaid pictures and an optional title, showing one picture at a
 * time according to the press state. Loading a picture records whether it succeeded, and those
 * flags decide which picture stands in for a missing one. Changes to pictures, size or scale-9
 * mode go through updateLayout(), which sets the button's size and centres its parts. The
 * press-state handlers switch visibility and run tagged zoom actions, so a new state can replace a
 * zoom still in progress.
 */
#include "ui/Button.h"

#include "actions/Actions.h"
#include "base/Log.h"
#include "render/SpriteFrame.h"
#include "render/Texture2D.h"
#include "scene/Create.h"
#include "scene/Label.h"
#include "scene/Scale9Sprite.h"

namespace ek {
namespace ui {
namespace {

// Tag of the zoom actions on the pictures and the title; they belong to the button alone.
constexpr int kZoomActionTag = 0x0B0770;
// Both values are negative, so the title lies above the pictures and children added at zero or
// higher lie above both.
constexpr int kRendererZ = -2;
constexpr int kTitleZ = -1;

}  // namespace

Button::Button() = default;

Button::~Button() = default;

Button* Button::create() { return createWithInit<Button>(); }

Button* Button::create(const std::string& normalImage, const std::string& selectedImage,
                       const std::string& disableImage, TextureResType texType) {
    return createWithSetUp<Button>(
        [&](Button* b) { return b->init(normalImage, selectedImage, disableImage, texType); });
}

// Creates the three renderers once; later loads change only their contents. Several methods
// therefore test _normal alone to learn whether the button has been set up.
bool Button::init() {
    if (!Widget::init()) return false;
    _normal = Scale9Sprite::create();
    _pressed = Scale9Sprite::create();
    _disabled = Scale9Sprite::create();
    if (!_normal || !_pressed || !_disabled) return false;
    for (Scale9Sprite* r : {_normal.get(), _pressed.get(), _disabled.get()}) {
        r->setScale9Enabled(false);
        addChild(r, kRendererZ);
    }
    _pressed->setVisible(false);
    _disabled->setVisible(false);
    setTouchEnabled(true);
    updateLayout();
    return true;
}

bool Button::init(const std::string& normalImage, const std::string& selectedImage,
                  const std::string& disableImage, TextureResType texType) {
    // The renderers must exist before loading, because loadInto() uses its renderer without a null
    // check.
    if (!init()) return false;
    loadTextures(normalImage, selectedImage, disableImage, texType);
    return true;
}

// --- pictures ---

bool Button::loadInto(Scale9Sprite* renderer, const std::string& name, TextureResType texType) {
    bool loaded = false;
    if (!name.empty()) {
        if (texType == TextureResType::LOCAL) {
            // The cache logs a missing file; the renderer then takes the cached texture.
            if (TextureCache::getInstance()->addImage(name)) {
                renderer->setTexture(name);
                loaded = true;
            }
        } else if (SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name)) {
            renderer->setSpriteFrame(frame);
            loaded = true;
        } else {
            log("Button: no frame \"%s\"", name.c_str());
        }
    }
    // An empty name or a failed load resets the renderer, so the picture it had before does not
    // stay in use.
    if (!loaded) renderer->init();
    // Applied after both a load and a reset, so the renderer agrees with the button's mode
    // whatever the calls above did to it.
    renderer->setScale9Enabled(_scale9Enabled);
    return loaded;
}

// An empty name is allowed and leaves that state without a picture. With only a normal image,
// pressing and disabling both fall back to it.
void Button::loadTextures(const std::string& normal, const std::string& selected, const std::string& disabled,
                          TextureResType texType) {
    loadTextureNormal(normal, texType);
    loadTexturePressed(selected, texType);
    loadTextureDisabled(disabled, texType);
}

void Button::loadTextureNormal(const std::string& name, TextureResType texType) {
    // The layout follows the load because, outside scale-9 mode, the normal picture's size is the
    // button's size.
    _normalLoaded = loadInto(_normal.get(), name, texType);
    updateLayout();
}

void Button::loadTexturePressed(const std::string& name, TextureResType texType) {
    _pressedLoaded = loadInto(_pressed.get(), name, texType);
    updateLayout();
}

void Button::loadTextureDisabled(const std::string& name, TextureResType texType) {
    _disabledLoaded = loadInto(_disabled.get(), name, texType);
    updateLayout();
}

Size Button::getNormalTextureSize() const { return _normal ? _normal->getOriginalSize() : Size::ZERO; }

// Uses the same fallbacks as the press-state handlers. The disabled look takes precedence over the
// highlight, and a picture that did not load is replaced by the normal one.
Scale9Sprite* Button::getVirtualRenderer() const {
    if (!isBright()) return _disabledLoaded ? _disabled.get() : _normal.get();
    if (isHighlighted() && _pressedLoaded) return _pressed.get();
    return _normal.get();
}

// --- size ---

void Button::setScale9Enabled(bool enabled) {
    _scale9Enabled = enabled;
    for (Scale9Sprite* r : {_normal.get(), _pressed.get(), _disabled.get()}) {
        if (r) r->setScale9Enabled(enabled);
    }
    updateLayout();
}

void Button::setCapInsets(const Rect& capInsets) {
    for (Scale9Sprite* r : {_normal.get(), _pressed.get(), _disabled.get()}) {
        if (r) r->setCapInsets(capInsets);
    }
}

// The size is remembered even when scale-9 is off, but takes effect only when it is on. With a 100
// x 40 picture, asking for 200 x 80 leaves the button at 100 x 40 until setScale9Enabled(true).
void Button::setContentSize(const Size& size) {
    _customSize = size;
    _customSizeSet = true;
    updateLayout();
}

void Button::updateLayout() {
    // A size set before init() has made the pictures is only stored; init() does the layout at its
    // end.
    if (!_normal) return;
    const Size size = _scale9Enabled && _customSizeSet ? _customSize : getNormalTextureSize();
    // The base version is called by name, since the button's own setContentSize() would call back
    // into this method without end.
    Widget::setContentSize(size);
    const Vec2 centre(size.width * 0.5f, size.height * 0.5f);
    for (Scale9Sprite* r : {_normal.get(), _pressed.get(), _disabled.get()}) {
        // In scale-9 mode every picture stretches to the button. Otherwise each keeps its own
        // size, so a larger pressed picture is centred over the same middle point and not
        // squeezed.
        r->setPreferredSize(_scale9Enabled ? size : r->getOriginalSize());
        r->setPosition(centre);
    }
    if (_title) _title->setPosition(centre);
}

// --- looks ---

void Button::zoomTo(Node* node, float scale) {
    if (!node) return;
    // Two scale actions running together would both set the scale, so the earlier one is stopped
    // first.
    node->stopActionByTag(kZoomActionTag);
    // With zooming off the requested scale is ignored, and setting 1 also clears whatever a
    // stopped zoom left behind.
    if (!_zoomOnPress) {
        node->setScale(1.0f);
        return;
    }
    if (Action* zoom = ScaleTo::create(ZOOM_TIME, scale)) {
        zoom->setTag(kZoomActionTag);
        node->runAction(zoom);
    }
}

void Button::onPressStateChangedToNormal() {
    if (!_normal) return;
    _normal->setVisible(true);
    _pressed->setVisible(false);
    _disabled->setVisible(false);
    // The pressed picture is hidden now, so it returns to full size at once, while the normal
    // picture and the title shrink back with an action.
    _pressed->stopActionByTag(kZoomActionTag);
    _pressed->setScale(1.0f);
    zoomTo(_normal.get(), 1.0f);
    zoomTo(_title.get(), 1.0f);
}

void Button::onPressStateChangedToPressed() {
    if (!_normal) return;
    // Without a pressed picture the normal one stays visible and grows itself. A _zoomScale of 0.1
    // gives a target of 1.1.
    Scale9Sprite* shown = _pressedLoaded ? _pressed.get() : _normal.get();
    _normal->setVisible(shown == _normal.get());
    _pressed->setVisible(shown == _pressed.get());
    _disabled->setVisible(false);
    // Resets the hidden normal picture, so that it does not reappear on release at a scale left by
    // an interrupted zoom.
    if (shown != _normal.get()) {
        _normal->stopActionByTag(kZoomActionTag);
        _normal->setScale(1.0f);
    }
    zoomTo(shown, 1.0f + _zoomScale);
    zoomTo(_title.get(), 1.0f + _zoomScale);
}

void Button::onPressStateChangedToDisabled() {
    if (!_normal) return;
    _normal->setVisible(!_disabledLoaded);
    _disabled->setVisible(_disabledLoaded);
    _pressed->setVisible(false);
    // Disabling snaps everything to full size without an action. The disabled picture is not in
    // the list because zoomTo() is never called on it.
    for (Node* n : {static_cast<Node*>(_normal.get()), static_cast<Node*>(_pressed.get()),
                    static_cast<Node*>(_title.get())}) {
        if (!n) continue;
        n->stopActionByTag(kZoomActionTag);
        n->setScale(1.0f);
    }
}

// --- title ---

Label* Button::ensureTitle() {
    // The label is created on first need from the stored font name and size, so a button without a
    // title carries no label. A null result means creation failed, and the setters then skip the
    // label.
    if (!_title) {
        _title = Label::createWithSystemFont("", _titleFont, _titleFontSize);
        if (!_title) return nullptr;
        addChild(_title.get(), kTitleZ);
        updateLayout();
    }
    return _title.get();
}

void Button::setTitleText(const std::string& text) {
    if (Label* title = ensureTitle()) title->setString(text);
}

std::string Button::getTitleText() const { return _title ? _title->getString() : std::string(); }

void Button::setTitleColor(const Color3B& color) {
    // The title colour has no alpha of its own, so setting it makes the text fully opaque.
    if (Label* title = ensureTitle()) title->setTextColor(Color4B(color, 255));
}

Color3B Button::getTitleColor() const {
    // Reading the colour does not create a label; white stands in until there is one.
    if (!_title) return Color3B::WHITE;
    const Color4B& c = _title->getTextColor();
    return Color3B(c.r, c.g, c.b);
}

void Button::setTitleFontSize(float size) {
    // Stored before ensureTitle(), because a label created there takes its size from this field.
    // The font name setter keeps the same order.
    _titleFontSize = size;
    if (Label* title = ensureTitle()) title->setSystemFontSize(size);
}

float Button::getTitleFontSize() const { return _titleFontSize; }

void Button::setTitleFontName(const std::string& fontName) {
    _titleFont = fontName;
    if (Label* title = ensureTitle()) title->setSystemFontName(fontName);
}

void Button::setTitleLabel(Label* label) {
    // Without this return, passing the current title again would detach it and then add it back.
    if (label == _title.get()) return;
    if (_title) _title->removeFromParent();
    _title = label;
    if (_title) {
        // A label that already has a parent is not added again. Passing null skips this block and
        // leaves the button without a title.
        if (!_title->getParent()) addChild(_title.get(), kTitleZ);
        updateLayout();
    }
}

}  // namespace ui
}  // namespace ek
