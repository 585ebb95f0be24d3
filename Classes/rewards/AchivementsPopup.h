// AchivementsPopup: the achievements of the current area, one object for the whole run.
//
// Start-up builds it once and keeps it retained in AchivementsPopupObj; the level grid and the
// tabbed settings popup borrow it as a child (addToHost moves it from a host it is still attached
// to). Every ShowPopup rebuilds the rows for CurrentPhase (the tables of AchievementTables.h): row k
// shows progress id k + 1 as v = min(progress, 100), and its claim button shows only at exactly 100.
// A claim stores "isClaimed_Phase<area>_Index_<k>" and credits the row's reward at the same moment
// (1000 coins when k % 3 == 0, else 5 diamonds); the 5 to 10 icons that then fly pay nothing. A
// claimed row shows "Achieved" on a disabled button.
//
// The board's picture is held only while the popup is shown on a running scene (from ShowPopup, or
// onEnter when shown, to 1 s after HidePopup or onExit), so the texture cache can release it while
// the layer is hidden or off stage; the board keeps its size without it.
// Hidden, the panel is parked below the screen; for 1 s after HidePopup the popup still takes every
// touch. Only the close button closes it (ignored while the panel moves); the back key does nothing.
// Engine thread only.
#pragma once

#include <string>
#include <vector>

#include "frontend/ScreenFrame.h"
#include "ui/Widget.h"

namespace ek {
class Label;
class LayerColor;
class ProgressTimer;
class Sprite;
namespace ui {
class Button;
class ScrollView;
}  // namespace ui
}  // namespace ek

class AchivementsPopup : public ScreenFrame {
public:
    static constexpr int kListTag = 10011;
    static constexpr int kTitleTag = 3333;
    static constexpr int kDescriptionTag = 4444;
    static constexpr int kRewardIconTag = 143;
    static constexpr int kClaimLabelTag = 100;

    // Null when the set-up fails.
    static AchivementsPopup* create();
    static ek::Scene* createScene();
    bool init() override;

    // Detaches the popup from its old host, if any, and adds it to `host` with the z and tag.
    void addToHost(ek::Node* host, int z, int tag);

    void ShowPopup();
    void HidePopup();
    // Between ShowPopup and HidePopup.
    bool isShown() const { return shown; }
    void ClaimButtonPressed(ek::Ref* sender, ek::ui::Widget::TouchEventType type);
    void UpdateAchivement();
    void CreateAchivementButton();

    bool onTouchesBegan(ek::Touch* touch, ek::Event* event) override;
    // A host that goes away cleans its children up, listeners included: each new host gets fresh ones.
    void onEnter() override;
    void onExit() override;

    // Progress of id `id` of `area` as stored (0 outside 1 to 5).
    static float progressOf(int area, int id);

    // --- state ---
    float offset = 0.0f;
    ek::LayerColor* dim = nullptr;
    ek::Layer* panel = nullptr;
    ek::Sprite* board = nullptr;
    ek::Sprite* closeButton = nullptr;
    ek::Label* title = nullptr;
    ek::Label* leftHeading = nullptr;
    ek::Label* rightHeading = nullptr;
    ek::ui::ScrollView* list = nullptr;
    std::vector<ek::Sprite*> rows;
    std::vector<ek::Label*> percentLabels;
    std::vector<ek::ProgressTimer*> progressBars;
    std::vector<ek::Label*> claimLabels;
    std::vector<std::string> interfaceTexts;
    std::vector<std::string> titles;
    std::vector<std::string> descriptions;

private:
    bool shown = false;
    void fillTables();
    void buildRows();
    void buildRow(int k, int n);
    void holdBoardPicture(bool hold);
};
