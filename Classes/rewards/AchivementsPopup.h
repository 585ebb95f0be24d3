// AchivementsPopup: the achievements layer, one object for the whole run.
//
// Minimal for now: an empty layer. Start-up creates it once and keeps it in AchivementsPopupObj; the
// screens that show it add it as a child. The rewards issue builds the pages, claims and progress.
#pragma once

#include "scene/Layer.h"

class AchivementsPopup : public ek::Layer {
public:
    // Null when the set-up fails.
    static AchivementsPopup* create();
    bool init() override;

    // Brings the pages up; the stand-in only records the call.
    void ShowPopup() { ++shownCount; }
    int getShownCount() const { return shownCount; }

private:
    int shownCount = 0;
};
