// GLView: the drawing surface's size and the design resolution.
//
// Headless: nothing is drawn. The frame size is the device screen in pixels (the host sets it); the
// design resolution is the coordinate space of the game. With EXACT_FIT the design space is stretched
// to the whole frame, so the visible size is the design size and the visible origin is (0, 0).
// Screen points have their origin at the top left; design points at the bottom left.
#pragma once

#include <string>

#include "base/Ref.h"
#include "base/Types.h"

namespace ek {

enum class ResolutionPolicy { EXACT_FIT, NO_BORDER, SHOW_ALL, FIXED_HEIGHT, FIXED_WIDTH };

struct GLContextAttrs {
    int redBits = 8, greenBits = 8, blueBits = 8, alphaBits = 8, depthBits = 24, stencilBits = 8;
    int multisamplingCount = 0;
};

class GLView : public Ref {
public:
    static GLView* create(const std::string& name);
    static GLView* createWithRect(const std::string& name, const Rect& rect);

    static void setGLContextAttrs(const GLContextAttrs& attrs);
    static GLContextAttrs getGLContextAttrs();

    void setFrameSize(float width, float height);
    const Size& getFrameSize() const { return _frameSize; }
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    const Size& getDesignResolutionSize() const { return _designSize; }
    ResolutionPolicy getResolutionPolicy() const { return _policy; }
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    float getScaleX() const { return _scaleX; }
    float getScaleY() const { return _scaleY; }
    // Screen point (top-left origin, pixels) to design point (bottom-left origin), and back.
    Vec2 screenToDesign(const Vec2& screen) const;
    Vec2 designToScreen(const Vec2& design) const;
    void setMultipleTouchEnabled(bool on) { _multiTouch = on; }
    bool isMultipleTouchEnabled() const { return _multiTouch; }
    const std::string& getViewName() const { return _name; }

private:
    void updateScale();
    std::string _name;
    Size _frameSize{1024.0f, 768.0f};
    Size _designSize{1024.0f, 768.0f};
    ResolutionPolicy _policy = ResolutionPolicy::EXACT_FIT;
    float _scaleX = 1.0f;
    float _scaleY = 1.0f;
    bool _multiTouch = false;  // one finger at a time unless the game asks for more
};

}  // namespace ek
