// The three screens that close a find-the-difference level, on one frame: a won level
// (FindDiff_LevelCompletedScreen), a lost one (FindDiff_LevelFailedScreen) and every level against
// the computer (FindDiff_LvlCmpltComputerMode). The HUD adds them to itself over the paused play
// scene. Each clears the video bonus when it is built, swallows every touch, ignores the back key,
// and leaves by replacing the scene: through an interstitial request and the loading overlay
// (3.05 s) after a button, or at once when a rewarded video restarts the level with bonus seconds.
// Engine-thread only.
#pragma once

#include <functional>
#include <string>

#include "base/Ref.h"
#include "frontend/ScreenFrame.h"
#include "render/Animation.h"

class MSSprite;
namespace ek {
class Animation;
class Label;
class ProgressTimer;
class Scene;
}  // namespace ek

class FindDiffResultFrame : public ScreenFrame {
public:
    static constexpr float kHandOffDelay = 3.05f;
    static constexpr float kButtonDelay = 0.3f;

    // The loading hand-off to a new scene made by `target`.
    void handOff(std::function<ek::Scene*()> target);
    MSSprite* getLevelButton() const { return levelButton; }
    ek::Label* getTitle() const { return title; }
    ek::Label* getSubtitle() const { return subtitle; }

protected:
    bool initFrame(bool stopSounds);
    // The first of the buttons (in order) that the touch hits; fires its action 0.3 s later with the
    // touch listener off. Null when none is hit.
    ek::Node* pressFirst(std::initializer_list<std::pair<ek::Node*, std::function<void()>>> buttons);
    MSSprite* button(const std::string& image, const std::string& text, int size, ek::Vec2 at);
    // The Retry button: "Retry" over the video offer `offerText` (returned in `offer`), each shrunk
    // into its own part of the button.
    MSSprite* retryButton(ek::Vec2 at, const std::string& offerText, ek::Label*& offer);
    // The star bar; its glitter follows the fill.
    void addStarBar(ek::Vec2 at);
    void update(float dt) override;

    ek::Node* panel = nullptr;
    MSSprite* backdrop = nullptr;
    MSSprite* levelButton = nullptr;
    ek::Label* title = nullptr;
    ek::Label* subtitle = nullptr;
    ek::Node* starBack = nullptr;
    ek::ProgressTimer* starBar = nullptr;
    ek::Node* glitter = nullptr;
};

class FindDiff_LevelCompletedScreen : public FindDiffResultFrame {
public:
    static FindDiff_LevelCompletedScreen* create();
    bool init() override;
    void ShowPopup(int unused);
    bool onTouchesBegan(ek::Touch* touch, ek::Event* event) override;
    MSSprite* getNext() const { return next; }
    MSSprite* getReplay() const { return replay; }

private:
    MSSprite* next = nullptr;
    MSSprite* replay = nullptr;
    MSSprite* titleEffect = nullptr;
};

class FindDiff_LevelFailedScreen : public FindDiffResultFrame {
public:
    static constexpr int kOutOfTime = 8990;
    static constexpr int kOutOfAttempts = 8988;
    static FindDiff_LevelFailedScreen* create();
    bool init() override;
    void ShowPopup(int reason);
    bool onTouchesBegan(ek::Touch* touch, ek::Event* event) override;
    MSSprite* getRetry() const { return retry; }
    MSSprite* getReplay() const { return replay; }
    ek::Label* getReason() const { return reason; }
    ek::Label* getOffer() const { return offer; }
    ek::Node* getHeartGroup() const { return heartGroup; }
    MSSprite* getReasonIcon() const { return reasonIcon; }
    // One tear, which starts the next 0.4 s later.
    void addDrops();

protected:
    void update(float dt) override;

private:
    ek::RefPtr<ek::Animation> tears;
    ek::Node* heartGroup = nullptr;
    MSSprite* reasonIcon = nullptr;
    MSSprite* heartShadow = nullptr;
    MSSprite* heart = nullptr;
    MSSprite* face = nullptr;
    MSSprite* minus = nullptr;
    MSSprite* tearTimer = nullptr;
    MSSprite* replay = nullptr;
    MSSprite* retry = nullptr;
    ek::Label* reason = nullptr;
    ek::Label* offer = nullptr;
};

class FindDiff_LvlCmpltComputerMode : public FindDiffResultFrame {
public:
    static FindDiff_LvlCmpltComputerMode* create();
    bool init() override;
    void ShowPopup();
    bool onTouchesBegan(ek::Touch* touch, ek::Event* event) override;
    bool isWon() const { return won; }
    ek::Label* getScore() const { return score; }
    MSSprite* getNext() const { return next; }
    MSSprite* getReplay() const { return replay; }
    MSSprite* getRetry() const { return retry; }
    MSSprite* getPlayerIcon() const { return playerIcon; }
    MSSprite* getComputerIcon() const { return computerIcon; }
    MSSprite* getPlayerCrown() const { return playerCrown; }
    MSSprite* getComputerCrown() const { return computerCrown; }
    ek::Label* getVersus() const { return versus; }
    ek::Label* getOffer() const { return offer; }

protected:
    void update(float dt) override;

private:
    MSSprite* next = nullptr;
    MSSprite* replay = nullptr;
    MSSprite* retry = nullptr;
    MSSprite* playerIcon = nullptr;
    MSSprite* computerIcon = nullptr;
    MSSprite* playerCrown = nullptr;
    MSSprite* computerCrown = nullptr;
    ek::Label* versus = nullptr;
    ek::Label* offer = nullptr;
    ek::Label* score = nullptr;
    bool won = false;
};

// Books a win: raises the chapter's reached level (chapter 3 stops at 13) and reports whether a next
// level stays open from this screen.
bool bookFindDiffWin();
