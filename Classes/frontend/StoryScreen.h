// StoryScreen: the intro story, four pictures turned one per tap of the "Skip" button.
//
// Page p plays its voice "StartStorySound_<p+1>.mp3" as the (unlooped) background music. A tap
// counts only while the button has grown back (3 s after the previous tap) and no slide runs; it
// cuts the voice, and the next page slides in over 0.5 s with its voice 0.5 s after the tap. The tap
// on the last page opens the home screen at once. The back key does nothing. Engine-thread only.
#pragma once

#include <string>
#include <vector>

#include "frontend/ScreenFrame.h"

class SC9Sprite;
namespace ek {
class Sprite;
}

class StoryScreen : public ScreenFrame {
public:
    static constexpr int kPageCount = 4;
    static constexpr float kButtonReturn = 3.0f;

    // A new scene holding the layer; the house-ad layer joins it 0.3 s later. Null when it cannot be
    // built.
    static ek::Scene* createScene();
    static StoryScreen* create();
    bool init() override;
    void update(float) override {}
    bool onTouchesBegan(ek::Touch* touch, ek::Event* event) override;

    int getPage() const { return page; }
    SC9Sprite* getButton() const { return button; }
    ek::Node* getPageLayer() const { return pageLayer; }

private:
    void playVoice(int index);

    ek::Sprite* background = nullptr;
    ek::Node* pageLayer = nullptr;
    std::vector<std::string> pages;
    SC9Sprite* button = nullptr;
    int page = 0;
};
