// ExtraWords: the popup listing the bonus words found in the level, in columns of five.
//
// The play area adds it with tag 5000; it swallows touches and removes itself after its close
// effect. The back key does nothing.
#pragma once

#include <string>
#include <vector>

#include "base/Ref.h"
#include "events/EventDispatcher.h"
#include "scene/Layer.h"

namespace ek {
class Label;
}
class MSSprite;
class SC9Sprite;

class ExtraWords : public ek::Layer {
public:
    static ek::Scene* createScene();
    static ExtraWords* create();
    bool init() override;
    void setWords(std::vector<std::string> words);
    bool onTouchBegan(ek::Touch* touch, ek::Event* event);

    std::vector<std::string> words;
    std::vector<ek::Label*> wordLabels;
    ek::Layer* mainLayer = nullptr;
    SC9Sprite* dimmer = nullptr;
    MSSprite* closeButton = nullptr;
    ek::Label* emptyNote = nullptr;

private:
    ek::RefPtr<ek::EventListenerTouchOneByOne> _touchListener;
    ek::RefPtr<ek::EventListenerKeyboard> _keyListener;
};
