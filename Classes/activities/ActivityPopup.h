// ActivityPopup: the frame every care activity is played in, a full-window layer that an area puts
// over its play scene when the worker starts a task on a customer.
//
// The area builds the popup with its create(), adds it over itself and calls setCharacter(customer).
// From then on the popup runs by itself and ends with exactly one report to the area,
// PlayArea::onActivityDone(customer), made alike on success and on time-out; then it has left.
//
// Build (init): the layer; the Java part is told that no home screen shows; the dim background
// "BPCheckUp_Black.png" at the window's centre as the first child; buildActivity(), the activity's
// art and state, which calls createTimerPanel() where its drawing order wants the panel; the back-key
// listener (the back key does nothing; switched on 1 s after the build) and the touch listener, which
// claims and swallows every touch, so nothing below an open popup hears one.
// Touches: the frame stores each point in the popup's own space as lastTouch, then calls touchBegan,
// touchMoved or touchEnded (a cancelled touch calls nothing). hits(node) tests a node against
// lastTouch taken back to world space, so a hidden node is never hit.
//
// Heart timer: one sequence on the timer bar, from the moment createTimerPanel runs: 100 to 72 percent
// by 5.6 s (heart 1 lost), to 57 by 8.6 s (heart 2), to 37 by 12.6 s (heart 3), to 0 by 20 s, the
// time-out ("Time Over", then the report). The hearts are a countdown only; nothing is graded.
//
// Success, inside the activity's own sequence: switchInputOff() (nothing reaches any listener of the
// scene), then completeTask(at) (the countdown halts, the completion burst plays), then after the
// activity's wait reportAction(inputOn). Whichever of the time-out and the report comes first reports
// and removes the popup, which drops every pending step of the other: one report, never two.
//
// Every way out (the report, the time-out, a removal by anyone else, the scene going) stops the
// looping effects started with playLoop(), and switches the event dispatcher back on when this popup
// switched it off and it is still off. The report goes to the parent only when that is the PlayArea
// of the popup's own area number and of CurrentPhase; with any other parent the popup just leaves.
// After the report the popup stays valid until the frame ends, so callers up the stack may finish.
//
// A new activity derives from this frame with its area's number, builds its art in buildActivity
// (addSprite never yields null: a missing picture gives an empty sprite), names its per-mother art in
// motherArt and motherFormat, and plays in the touch hooks. The report carries the customer and
// reportValue, -1 unless the activity hands back a value of the area's (yoga its need id, the newborn
// bath and the nappy change their destination point).
//
// Engine-thread only.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "base/Ref.h"
#include "base/Types.h"
#include "events/EventDispatcher.h"
#include "scene/Layer.h"

namespace ek {
class Animate;
class FiniteTimeAction;
class ProgressTimer;
class Sprite;
}  // namespace ek

class Character;

class ActivityPopup : public ek::Layer {
public:
    bool init() override;
    void cleanup() override;

    // Stores the customer and her tag, and shows her picture on the mother art (when the activity
    // has one): "<format>" with 1, 2, 3 for character kinds 1, 2, 4; other kinds keep the kind-1 art.
    virtual void setCharacter(Character* customer);

    // DisableTouch makes the popup ignore touches while it still claims and swallows them all, so
    // nothing below an open popup hears one until it leaves; EnableTouch makes it react again.
    void EnableTouch();
    void DisableTouch();
    void EnabledKeyBack();
    void DisableKeyBack();

    // The area the popup reports to (1 to 5).
    int getAreaNumber() const { return _areaNumber; }
    // Handed to the area with the report.
    int getReportValue() const { return reportValue; }
    // Null once she is gone.
    Character* getCustomer() const;
    int getCustomerTag() const { return _customerTag; }
    bool hasReported() const { return _reported; }
    const ek::Vec2& getLastTouch() const { return lastTouch; }
    ek::Sprite* getDimBackground() const { return dimBackground; }
    ek::ProgressTimer* getTimerBar() const { return _timerBar; }
    // 1 to 3; null before createTimerPanel.
    ek::Sprite* getHeart(int number) const;
    // The popup reacts to touches (it swallows them whether it reacts or not).
    bool isTouchEnabled() const;
    bool isKeyBackEnabled() const;

protected:
    explicit ActivityPopup(int areaNumber) : _areaNumber(areaNumber) {}

    // The activity's own art and state; false fails the build.
    virtual bool buildActivity() = 0;
    virtual void touchBegan() {}
    virtual void touchMoved() {}
    virtual void touchEnded() {}

    void createTimerPanel();
    bool hits(ek::Node* node) const;
    // Plain box tests in the popup's space, shown or not: lastTouch inside the node's box, and two
    // boxes that overlap (boxes that only touch count).
    bool boxHolds(const ek::Node* node) const;
    static bool boxesOverlap(const ek::Node* a, const ek::Node* b);
    // "Vevivo", "Zazor", "Dudodu" for character kinds 1, 2, 4; null for any other kind.
    static const char* motherName(int kind);

    // --- success ---
    void switchInputOff();
    void switchInputOn();
    // Halts the countdown where it is and plays "PopupPhase1Complete.plist" at `burstAt`, z 100.
    void completeTask(const ek::Vec2& burstAt);
    // A sequence step that makes the report, first switching input on when `inputOn`.
    ek::FiniteTimeAction* reportAction(bool inputOn);
    // The usual ending on the dim background: after `beforeBurst` s completeTask at (580, 461), after
    // `beforeReport` s more the report (input switched on first when `inputOn`). Dropped with the
    // popup when the time-out comes first.
    void runSuccess(float beforeBurst, float beforeReport, bool inputOn);
    void report();

    // --- sounds ---
    // A looping effect the frame stops on every way out; returns its id.
    unsigned playLoop(const std::string& file);
    // Stops a looping effect (nothing for 0) and clears the id.
    void stopLoop(unsigned& id);
    // A rub or wipe sound that never overlaps itself: played only while the dim background runs no
    // action, which then waits out the sound's length. True when it played.
    bool playRubSound(const std::string& file);

    // --- builders ---
    // A sprite of the picture added to `parent` at z; an empty sprite when the picture is missing, so
    // an activity never holds a null node.
    ek::Sprite* addSprite(ek::Node* parent, const std::string& file, const ek::Vec2& position, int z = 0);
    ek::Sprite* addSprite(const std::string& file, const ek::Vec2& position, int z = 0);
    // One pass over the pictures, `delay` seconds each.
    static ek::Animate* frameAnimation(std::initializer_list<const char*> files, float delay);
    // Scale to `scale` in `seconds` and back to 1 in `seconds`, forever.
    static ek::Action* pulseForever(float scale, float seconds = 0.5f);
    // The hint hand's pulse: stops the node's actions, shows it at `at` (opacity 0, then 255) and
    // scales it to 1.1 and back in 0.4 s each, forever.
    static void pulseHint(ek::Node* hand, const ek::Vec2& at);
    // Stops the node's actions and makes it fully transparent.
    static void hideHint(ek::Node* hand);
    // A full turn every second, forever.
    static ek::Action* turnForever();

    ek::Sprite* dimBackground = nullptr;
    ek::Vec2 lastTouch;
    // The per-mother picture: the node and the file format with one %d.
    ek::Sprite* motherArt = nullptr;
    const char* motherFormat = nullptr;
    // "heart go from progress bar.mp3" with each heart lost; an activity may go without it.
    bool heartLossSound = true;
    int reportValue = -1;

private:
    void loseHeart(int number);
    void timeOut();
    void restoreInputAndSounds();

    int _areaNumber;
    int _customerTag = ek::Node::INVALID_TAG;
    ek::WeakPtr<Character> _customer;
    ek::Sprite* _timerBack = nullptr;  // children, alive as long as the popup
    ek::ProgressTimer* _timerBar = nullptr;
    ek::Sprite* _hearts[3] = {};
    ek::RefPtr<ek::EventListenerKeyboard> _keyListener;
    ek::RefPtr<ek::EventListenerTouchOneByOne> _touchListener;
    std::vector<unsigned> _loops;
    bool _switchedInputOff = false;
    bool _ignoringTouches = false;
    bool _touchIgnored = false;  // the touch under way began while ignored
    bool _reported = false;
};
