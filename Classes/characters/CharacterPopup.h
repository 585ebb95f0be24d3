// CharacterPopup: the need bubble over a customer, with her two patience bars and the small reward
// effects of good service.
//
// A character bubble is a child of its Character (customers, and the area-3 doctor's bubble without
// timers); a station bubble hangs on some other node and skips every character test. The bubble only
// shows what it is given and runs its timers; it never decides that a need is met.
//
// Per need: setCustomerActivity(need, bed) queues the need (behind the thinking placeholder 10 for a
// customer, unless she is paying or the delivery tutorial runs) and ShowPopup(thinkingFirst) opens the
// bubble: thinking dots for 2.5 s when asked, then the reveal. At the reveal the green bar restarts
// at 100 % and, after 1 s, drains in 100 x getGreenProgressPassionsOfCusomer seconds; then the heart
// bar drains from where it stands at getPassionsOfCustomer seconds for a full bar, a heart floating
// off it every second; when it is empty the bubble shrinks (AutoHidePopup) and the customer leaves
// (Character::CharacterTimerOverAndExit). The heart bar is never refilled during a visit.
// PauseProgress stops both bars where they stand; ResumeProgress goes on from there: the green bar
// with the time it had left and then the heart chain, or, with the green bar empty, the heart bar
// and its floating hearts.
//
// Praise and tips (addAppreciation, addTips) show a label, fly five coins to the HUD's coin bar and
// credit their coins through the play area's HUD link (PlayArea::addLevelCoins) when the label ends.
// Pictures are files; a missing one leaves its slot empty.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "base/Types.h"
#include "events/EventDispatcher.h"
#include "scene/Layer.h"
#include "scene/ProgressTimer.h"
#include "scene/Sprite.h"

class Character;

class CharacterPopup : public ek::Layer {
public:
    static constexpr int kThinking = 10;
    static constexpr int kPay = 98;
    static constexpr int kHeartTag = 555;
    // The paid coins' z in the HUD: over its panels, under its pause popup (z 10000).
    static constexpr int kFlyingCoinZ = 1000;

    static CharacterPopup* create();
    static ek::Scene* createScene();
    bool init() override;

    void setCustomerActivity(int need, int bed);
    void setTextures(int need, int bed);
    void ShowPopup(bool thinkingFirst);
    void HidePopup();
    void AutoHidePopup();
    void PauseProgress();
    void ResumeProgress();
    void HideMainProgress();
    void ShowMainProgress();
    void HideProgressbar();
    void RotatePopup(float degrees);
    void createHeart();
    float getPercentage() const;
    bool isBusyCharacter() const;
    // The last touch on the shown bubble, while it runs no action; a hidden or shrunk bubble takes none.
    bool isTappedPopup() const;
    void addAppreciation();
    void addTips();
    void addCoinToProgress();
    void ShowRightSign();
    void HideRightSign();

    // Paused, it forgets the last touch it heard (see Character::pause).
    void pause() override;
    bool onTouchesBegan(ek::Touch* touch, ek::Event* event);
    void onTouchesMoved(ek::Touch* touch, ek::Event* event);
    void onTouchesEnded(ek::Touch* touch, ek::Event* event);
    // The mood from the heart bar, sent to the character when it changes.
    void update(float dt) override;

    // --- state ---
    std::vector<std::string> appreciationTexts;
    // The areas clear it on tutorial customers: no bar then ever runs.
    bool progressEnabled = false;
    ek::Sprite* popupBack = nullptr;
    ek::ProgressTimer* popupProgress = nullptr;  // the green bar
    ek::Sprite* needPicture = nullptr;
    ek::Sprite* coinPicture1 = nullptr;
    ek::Sprite* coinPicture2 = nullptr;
    ek::Sprite* coinPicture3 = nullptr;
    ek::Sprite* mainProgressBack = nullptr;
    ek::ProgressTimer* mainProgress = nullptr;  // the heart bar
    ek::Sprite* rightSign = nullptr;
    int moodStage = 0;
    std::deque<int> pictureQueue;
    int bedNumber = -1;
    ek::RefPtr<ek::EventListenerTouchOneByOne> touchListener;
    ek::Vec2 touchPoint;
    ek::Node* dragNode = nullptr;

private:
    // The parent as a Character, or null for a station bubble.
    Character* owner() const;
    void revealForCharacter();
    void thinkingRevealForCharacter();
    void revealForStation();
    void thinkingRevealForStation();
    // Pops the placeholder and puts the next need's picture up (hidden until the reveal shows it).
    void popThinking();
    void hidePictures();
    // Green bar: wait 1 s, drain, first heart, then the heart bar; `hideAtEnd` for character bubbles.
    void runGreenSequence(bool hideAtEnd);
    void drainHeartBar(bool hideAtEnd);
    // A label of praise or tips that rises, fades, then credits `coins`.
    void showRewardLabel(const std::string& text, ek::Vec2 position, float growTime, float riseTime,
                         int coins);
    void creditCoins(int coins);
};
