// CompletePopup: a second level-complete popup for a level sequence with video-gated levels and
// levels whose art lies in a downloadable asset pack. Nothing in the game flow opens it.
//
// Built, it reports the finished level ("LevelForReplay" + 1) to analytics and counts the level-up.
// Its level and close buttons go back to the area list after a full-screen ad; replay resets the
// play clock and stays; next moves WhichLevelToOpen on and either stays (the level is open and its
// pack is here) or goes back to the area list. CallCmpltPopup lays one over a host after a delay.
#pragma once

#include "frontend/ScreenFrame.h"

class SC9Sprite;
namespace ek {
class Sprite;
}

class CompletePopup : public ScreenFrame {
public:
    static constexpr int kHostTag = 35786112;
    static constexpr int kWaitActionTag = 454849;
    static constexpr int kGlobalZ = 50;

    static ek::Scene* createScene();
    static CompletePopup* create();
    ~CompletePopup() override;
    bool init() override;
    void CreatePopup();
    // Pauses the host's tree (and its parent's) below the popup; the popup itself keeps running.
    void PauseMethod();
    bool onTouchesBegan(ek::Touch* touch, ek::Event* event) override;
    void Navigation();

    // The level name at the 0-based `index` of GetLevelName(); empty when out of range.
    static std::string levelNameAt(int index);

    ek::Node* getMainLayer() const { return mainLayer; }
    ek::Sprite* getLevelButton() const { return levelButton; }
    ek::Sprite* getReplayButton() const { return replayButton; }
    ek::Sprite* getNextButton() const { return nextButton; }
    ek::Sprite* getCloseButton() const { return closeButton; }

private:
    void nextLevelStep();
    void toAreaList(float delay);

    ek::Sprite* background = nullptr;
    ek::Node* mainLayer = nullptr;
    SC9Sprite* frame = nullptr;
    ek::Sprite* levelButton = nullptr;
    ek::Sprite* replayButton = nullptr;
    ek::Sprite* nextButton = nullptr;
    ek::Sprite* closeButton = nullptr;
};

// Lays a CompletePopup over `host` (z 100000, tag 35786112) `delay` seconds later; nothing while one
// is there or while a call is already waiting.
void CallCmpltPopup(ek::Node* host, float delay);
