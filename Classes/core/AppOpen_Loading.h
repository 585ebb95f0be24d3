// AppOpen_Loading: the overlay that covers the screen while an ad is being fetched.
//
// A dimmed background (two dimming sprites on top of each other), a spinner running the 13 frames
// "FB_LB_RoundLoad%d.png" forever and a short label, hidden until setLbldescText. Its touch listener
// claims and swallows every touch, so nothing below gets one while the overlay is on screen.
//
// The ad code adds it to the running scene with node tag 3535 and removes it when its own sequence
// (action tag 879 while waiting) ends; the overlay never removes itself. Engine-thread only.
#pragma once

#include <string>

#include "base/Ref.h"
#include "events/EventDispatcher.h"
#include "scene/Layer.h"

namespace ek {
class Label;
class Sprite;
}  // namespace ek

class AppOpen_Loading : public ek::Layer {
public:
    static AppOpen_Loading* create();
    // A new scene holding one overlay.
    static ek::Scene* createScene();
    bool init() override;
    void update(float dt) override;

    // Shows the label with the text's translation.
    void setLbldescText(const std::string& text);
    void PopupEnter(bool, bool) {}
    void EnableTouch();
    void DisableTouch();

    ek::Label* getDescriptionLabel() const { return _description; }

private:
    bool onTouchBegan(ek::Touch* touch, ek::Event* event);
    void onTouchMoved(ek::Touch*, ek::Event*) {}
    void onTouchEnded(ek::Touch*, ek::Event*) {}

    ek::RefPtr<ek::EventListenerTouchOneByOne> _touchListener;
    ek::Sprite* _background = nullptr;
    ek::Sprite* _spinner = nullptr;
    ek::Label* _description = nullptr;
};
