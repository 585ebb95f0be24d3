// FindDiff_TopPanel: the HUD of a find-the-difference level. It owns the level clock and its warning,
// the row of difference icons that books each find (the player's or the computer rival's), the found
// counter, the hint button with its count, refill bar and video refill, the 30-second video offer,
// the one-difference-at-a-time clock of Time mode, the Bonus coin display, the rival's pace and its
// result banner, the praise, and the level's end.
//
// N, the number of differences, is what the play area drew; the icons, the counter, the clock
// 5 x (seconds per difference x N + video bonus) and the rival's pace are made for it. Against the
// computer the player wins only with more finds than the rival; the banner says the same as the
// result. Engine-thread only.
#pragma once

#include <vector>

#include "base/Ref.h"
#include "events/EventDispatcher.h"
#include "minigames/finddiff/FindDiffHud.h"

class MSSprite;
class FindDiff_Playarea;
namespace ek {
class Label;
class ProgressTimer;
}  // namespace ek

// Seconds per difference of a level (the chapter does not matter).
int getTimeInLevel(int chapter, int level, int mode);

class FindDiff_TopPanel : public FindDiffHud {
public:
    enum class Ending { None, Completed, Failed, Left };

    static FindDiff_TopPanel* create(int differences);
    using FindDiffHud::init;
    bool init(int differences);

    void StartTimer() override;
    bool isTappOnPlayarea() override;
    void ObjectFindEffect(ek::Vec2 point, bool byComputer) override;
    void TouchMethod(float seconds) override;
    void ResumeAllActivity(ek::Node* node) override;
    void PauseAllActivity(ek::Node* node);
    ek::Node* getHintPointer() override { return hintPointer; }
    ek::Node* getCentreLine() override { return centreLine; }

    void FindNextObject();
    void ShowTimerEffect(int number);
    void addAppreciation();
    void CallLevelCompleted();
    void CallLevelFailed(bool quiet);
    void LevelCompletStopTouch();
    // The player leaves the level: the clock, the rival and the Time-mode timers stop and no result
    // can open any more, so the thawed scene only waits for the level select.
    void stopPlayForLeaving();
    void update(float dt) override;

    int getDifferences() const { return differences; }
    int getClockSeconds() const { return clockSeconds; }
    int getPlayerCount() const { return playerCount; }
    int getComputerCount() const { return computerCount; }
    int getLifeCount() const { return lifeCount; }
    int getRivalPace() const { return rivalPace; }
    Ending getEnding() const { return ending; }
    // How many times the level was closed (a result screen opened).
    int getEndCount() const { return endCount; }
    ek::Label* getResultLabel() const { return resultLabel; }
    ek::Label* getTimeLabel() const { return timeLabel; }
    ek::Label* getFoundLabel() const { return foundLabel; }
    MSSprite* getIcon(int index) const;
    ek::Node* getHintButton() const { return hintButton; }
    ek::Node* getWatchAdClock() const { return watchAdClock; }
    ek::EventListenerTouchOneByOne* getTouchListener() const { return touchListener.get(); }

private:
    FindDiff_Playarea* playArea() const;
    bool onTouchBegan(ek::Touch* touch);
    void clockStep();
    void showClock();
    void startWarning();
    void stopWarning();
    void endTests();
    void setVideoLook(bool video);
    void openComputerResult();

    int differences = 0;
    int secondsPerDifference = 0;
    int clockSeconds = 0;
    int shownSeconds = 0;  // what the time label reads: the step shows the seconds, then takes one off
    int differenceStart = 0;
    int playerCount = 0;
    int computerCount = 0;
    int lifeCount = 3;
    int rivalPace = 0;
    unsigned warningSound = 0;
    bool clockGranted = false;
    Ending ending = Ending::None;
    int endCount = 0;

    ek::Node* centreLine = nullptr;
    ek::Node* strip = nullptr;
    ek::Label* foundLabel = nullptr;
    ek::Label* coinLabel = nullptr;
    std::vector<MSSprite*> icons;
    ek::Node* clockFace = nullptr;
    ek::Node* notch = nullptr;
    ek::ProgressTimer* ring = nullptr;
    ek::Label* timeLabel = nullptr;
    ek::Node* watchAdClock = nullptr;
    ek::Node* redGlow = nullptr;
    ek::Node* pauseButton = nullptr;
    ek::Node* hintButton = nullptr;
    ek::ProgressTimer* hintBar = nullptr;
    MSSprite* hintCounter = nullptr;
    ek::Label* hintLabel = nullptr;
    ek::Node* differenceBanner = nullptr;
    ek::Label* bannerNumber = nullptr;
    ek::Node* bannerDisc = nullptr;
    ek::Node* bannerText = nullptr;
    ek::Node* resultBanner = nullptr;
    ek::Label* resultLabel = nullptr;
    ek::Node* hintPointer = nullptr;
    ek::Node* computerIcon = nullptr;
    ek::RefPtr<ek::EventListenerTouchOneByOne> touchListener;
    ek::RefPtr<ek::EventListenerKeyboard> keyListener;
};
