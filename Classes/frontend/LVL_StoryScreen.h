// LVL_StoryScreen: the four story pages shown before an odd level.
//
// The level-start popup adds it over itself once the fee or the video is accepted. The player turns
// pages with Next and Prev (the page view itself does not drag); on the last page Next reads "Done".
// Done runs the level interstitial, hides the square banner and, 0.1 s later, adds the loading
// overlay and toggles isStoryChange; 3.05 s after that the popup that holds the story opens the play
// scene (LevelStartPopup::Navigate). Taps are ignored from Done on.
//
// Pages: "NEW_LS_Level_<area>_<page>.png" of CurrentPhase where that file exists, else the generic
// "NEW_LS_Level_Z_<page>.png"; while isStoryChange is set every page is a generic one, so the area's
// pages and the generic ones alternate from one story to the next.
//
// isNewFlowKeybackStop is true from init until the story is destroyed.
#pragma once

#include <string>
#include <vector>

#include "frontend/ScreenFrame.h"

class SC9Sprite;
namespace ek {
class Label;
class Sprite;
namespace ui {
class ScrollView;
}
}  // namespace ek

class LVL_StoryScreen : public ScreenFrame {
public:
    static constexpr int kPages = 4;

    static LVL_StoryScreen* create();
    static ek::Scene* createScene();
    ~LVL_StoryScreen() override;
    bool init() override;

    bool onTouchesBegan(ek::Touch* touch, ek::Event* event) override;

    // The picture of page j (1 to 4) for the story about to be built.
    static std::string pageName(int page);

    int getPageIndex() const { return pageIndex; }
    const std::vector<std::string>& getPageNames() const { return pageNames; }

    ek::Layer* mainLayer = nullptr;
    SC9Sprite* background = nullptr;
    ek::ui::ScrollView* pageView = nullptr;
    SC9Sprite* nextButton = nullptr;
    SC9Sprite* prevButton = nullptr;
    ek::Label* nextLabel = nullptr;
    ek::Label* prevLabel = nullptr;
    ek::Sprite* dots[kPages] = {};

private:
    void tapNext();
    void tapPrev();
    void showDots();
    void finish();

    std::vector<std::string> pageNames;
    int pageIndex = 0;
    float pageWidth = 477.0f;
    float pageGap = 30.0f;
    bool finishing = false;
};
