// FindDiffHud: what the find-the-difference play area needs of its HUD. The play area builds the HUD
// after it has drawn the differences, handing it the number drawn, so the HUD's counters, icons,
// clock and rival pace are all made for that number. FindDiff_TopPanel is the game's HUD; tests give
// the play area a fake one.
#pragma once

#include <functional>

#include "base/Types.h"
#include "scene/Layer.h"

class FindDiff_Playarea;

class FindDiffHud : public ek::Layer {
public:
    // Play begins: the clock starts.
    virtual void StartTimer() = 0;
    // Whether a tap on the pictures may count now.
    virtual bool isTappOnPlayarea() = 0;
    // Books a find; the point is in play-area (HUD) coordinates.
    virtual void ObjectFindEffect(ek::Vec2 point, bool byComputer) = 0;
    // Touch off now and on again `seconds` later, replacing a pending switch-on.
    virtual void TouchMethod(float seconds) = 0;
    // Resumes a node and every descendant.
    virtual void ResumeAllActivity(ek::Node* node) = 0;
    // The pointer that flies to a hint, and the line between the pictures.
    virtual ek::Node* getHintPointer() = 0;
    virtual ek::Node* getCentreLine() = 0;
};

// Makes the HUD of a play area for `differences` differences; null when it cannot be built.
using FindDiffHudFactory = std::function<FindDiffHud*(FindDiff_Playarea* playArea, int differences)>;
