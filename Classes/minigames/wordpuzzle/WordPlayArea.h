// WordPlayArea: one word-puzzle level.
//
// The level words stand as rows of hidden letter boxes on the grid holder; the level's letters sit
// on the wheel. One finger drags from letter to letter; when it lifts, the spelled word is checked
// against the level words and the bonus list. Found level words are kept in "cw_%d" until the level
// is completed or another level is opened. Laid out in 1136 x 640 and fitted with ScalePosExactFit;
// the reward balloon (VideoBallon) floats over it at z 100.
//
// A level the file does not hold in a playable form is refused when the screen is built and counts
// as completed: the level end runs at once, so the player is never left on it. The level end runs at
// most once per screen, and a cancelled touch only drops its drag.
#pragma once

#include <string>
#include <vector>

#include "base/Ref.h"
#include "base/Types.h"
#include "events/EventDispatcher.h"
#include "minigames/wordpuzzle/WordPuzzleData.h"
#include "scene/Layer.h"

namespace ek {
class Label;
class Sprite;
}  // namespace ek
class MSSprite;
class SC9Sprite;

class WordPlayArea : public ek::Layer {
public:
    static constexpr int kPopupTag = 5000;
    static constexpr int kHintAlertTag = 6565;
    static constexpr int kUncovered = 10;

    static ek::Scene* createScene();
    static WordPlayArea* create();
    bool init() override;
    void update(float dt) override;

    void gameComplite();
    void addParticle(ek::Vec2 point);
    void CloseHelpPopup();
    void EnabledKeyBack();
    void updateHintData() {}

    bool onTouchBegan(ek::Touch* touch, ek::Event* event);
    void onTouchMoved(ek::Touch* touch, ek::Event* event);
    void onTouchEnded(ek::Touch* touch, ek::Event* event);
    void onTouchCancelled(ek::Touch* touch, ek::Event* event);

    // Slot point i of a wheel of n letters, in the wheel's frame.
    static ek::Vec2 wheelSlot(int letters, int i);

    // --- state, read by the tests ---
    WordLevel level;
    std::vector<std::string> levelWords;  // emptied once found
    std::vector<std::vector<MSSprite*>> rows;
    std::vector<std::string> foundWords;
    std::vector<std::string> bonusList;
    std::vector<std::string> foundBonusWords;
    std::vector<MSSprite*> highlights;
    std::vector<ek::Label*> letterLabels;
    std::vector<ek::RefPtr<ek::Sprite>> lines;
    std::vector<int> selection;
    int lineCount = 0;
    int longestLine = 0;
    int shortestWord = 20;
    int lineLimit = 7;
    bool levelDone = false;
    bool tapHintMode = false;
    bool tutorialRunning = false;
    ek::Color3B theme;

    ek::Layer* mainLayer = nullptr;
    MSSprite* gridHolder = nullptr;
    SC9Sprite* dimmer = nullptr;
    MSSprite* wheel = nullptr;
    ek::Layer* display = nullptr;
    MSSprite* leftCap = nullptr;
    MSSprite* rightCap = nullptr;
    MSSprite* middlePiece = nullptr;
    ek::Label* wordLabel = nullptr;
    MSSprite* backButton = nullptr;
    MSSprite* helpButton = nullptr;
    MSSprite* shuffleButton = nullptr;
    MSSprite* hintButton = nullptr;
    MSSprite* bonusButton = nullptr;
    MSSprite* tapHintButton = nullptr;
    MSSprite* definitionsButton = nullptr;
    ek::Layer* helpLayer = nullptr;
    MSSprite* helpClose = nullptr;
    MSSprite* hand = nullptr;

private:
    void layoutGrid();
    void placeBoxes();
    void buildWheel();
    void buildDisplay();
    void buildButtons();
    void startTutorial();
    void buildHelp();
    void refuseLevel();

    bool isBusy() const;
    bool hasPopup() const;
    bool isHelpShown() const;
    bool hasHiddenBox() const;
    void startLine(int letter);
    void aimLiveLine(ek::Vec2 point);
    void layoutDisplay();
    void resetDisplay();
    void pulseDisplay();
    void showRepeatBanner();
    void endTutorial();
    void openRow(int row);
    void checkWord(bool fromCancel);
    void clearDrag();
    void runLevelEnd();
    void grantHint();
    void grantTapHint();
    void uncoverAt(ek::Vec2 point);
    void shuffleWheel();
    void leave();

    ek::RefPtr<ek::EventListenerTouchOneByOne> _touchListener;
    ek::RefPtr<ek::EventListenerKeyboard> _keyListener;
    ek::Vec2 _lineStart;
    bool _levelEndRan = false;
};
