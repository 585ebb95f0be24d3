// World_LS: the word puzzle's level select, its entry scene.
//
// Levels 1 to 1000 as buttons in a vertical scroll list, open up to one past the highest completed
// level; a tap pushes the play area over this scene, which refreshes itself when shown again. The
// back button leaves for the mini-game picker. The back key does nothing.
#pragma once

#include <vector>

#include "base/Ref.h"
#include "events/EventDispatcher.h"
#include "scene/Layer.h"

namespace ek {
class Label;
namespace ui {
class Button;
class ScrollView;
}  // namespace ui
}  // namespace ek

class World_LS : public ek::Layer {
public:
    static ek::Scene* createScene();
    static World_LS* create();
    bool init() override;

    void Go_Level();
    void Home_Method();
    void EnabledKeyBack();

    // The scroll target in percent for the button of level WorldWhichLevel + 1.
    float scrollTarget(bool refresh) const;

    int levelCount = 0;
    std::vector<ek::ui::Button*> levelButtons;
    std::vector<ek::Label*> levelLabels;
    ek::Layer* mainLayer = nullptr;
    ek::ui::ScrollView* scroll = nullptr;
    ek::ui::Button* backButton = nullptr;

private:
    void openLevels();
    void refresh();
    void onLevelTapped(int index);
    void onBackTapped();

    ek::RefPtr<ek::EventListenerTouchOneByOne> _touchListener;
    ek::RefPtr<ek::EventListenerKeyboard> _keyListener;
    ek::Vec2 _touchPoint;
};
