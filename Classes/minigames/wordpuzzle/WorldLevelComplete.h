// WorldLevelComplete: the screen after a solved word-puzzle level.
//
// Building it applies the level completion (completeWordLevel) once, shows the completed level with
// three stars and offers menu (back to the level select) and next (straight into the next level).
#pragma once

#include "base/Ref.h"
#include "events/EventDispatcher.h"
#include "scene/Layer.h"

namespace ek {
class Label;
}
class MSSprite;

class WorldLevelComplete : public ek::Layer {
public:
    static ek::Scene* createScene();
    static WorldLevelComplete* create();
    bool init() override;
    void EnabledKeyBack();
    bool onTouchBegan(ek::Touch* touch, ek::Event* event);

    ek::Layer* mainLayer = nullptr;
    ek::Label* levelLabel = nullptr;
    MSSprite* stars[3] = {};
    MSSprite* menuButton = nullptr;
    MSSprite* nextButton = nullptr;

private:
    void leaveWithOverlay();
    void toLevelSelect();

    ek::RefPtr<ek::EventListenerTouchOneByOne> _touchListener;
    ek::RefPtr<ek::EventListenerKeyboard> _keyListener;
};
