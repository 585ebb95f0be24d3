// FindDiff_StandardLevelScreen: the entry scene of find the difference. It seeds the game's defaults
// on its first opening ever and lists the levels of SelectedChapter as thumbs in a vertical scroll
// list (played, next to play, locked by the chapter's reached level). A tap on an open thumb selects
// the level and its mode and starts the play scene behind the loading overlay; the back button goes
// back to the mini-game picker the same way. Engine-thread only.
#pragma once

#include <vector>

#include "frontend/ScreenFrame.h"

class MSSprite;
namespace ek {
class Scene;
namespace ui {
class Button;
class ScrollView;
}  // namespace ui
}  // namespace ek

class FindDiff_StandardLevelScreen : public ScreenFrame {
public:
    static ek::Scene* createScene();
    static FindDiff_StandardLevelScreen* create();
    bool init() override;
    void createLevels();
    void LevelThumbPressed(ek::Ref* sender, int eventType);
    bool onTouchesBegan(ek::Touch* touch, ek::Event* event) override;

    ek::ui::ScrollView* getList() const { return list; }
    ek::ui::Button* getThumb(int level) const;
    // The badge picture of a thumb, and whether it carries the play box, the done mark or the lock.
    std::string badgeOf(int level) const;
    std::string markOf(int level) const;
    MSSprite* getBackButton() const { return back; }

private:
    MSSprite* background = nullptr;
    MSSprite* back = nullptr;
    ek::ui::ScrollView* list = nullptr;
    std::vector<ek::ui::Button*> thumbs;
    std::vector<std::string> badges;
    std::vector<std::string> marks;
};
