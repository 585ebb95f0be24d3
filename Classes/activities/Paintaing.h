// Paintaing: the play house's painting. The picture (0 to 3, arc4random() & 3) is a stack of parts;
// a tap on a palette button (box test) picks the current colour, and a tap on the picture fills the
// topmost part that is not yet painted under the point, tested pixel-exactly (alpha above 0), so a
// tap on a transparent pixel or on a painted part reaches the parts below. The picture is done when
// its required count of distinct parts is filled (4, 10, 6 and 5 of its 4, 11, 8 and 6): the countdown
// halts and the burst plays at once, and 2 s later the report is made. Taps keep working until then.
#pragma once

#include <vector>

#include "activities/ActivityPopup.h"

class Paintaing : public ActivityPopup {
public:
    static constexpr int kColours = 8;

    static Paintaing* create();
    Paintaing() : ActivityPopup(4) {}

    int getPictureType() const { return _type; }
    int getRequiredCount() const { return _required; }
    int getPaintedCount() const { return _paintedCount; }
    int getPartCount() const { return static_cast<int>(_parts.size()); }
    ek::Sprite* getPart(int i) const { return _parts.at(i); }
    bool isPainted(int i) const { return _painted.at(i); }
    ek::Sprite* getColourButton(int i) const { return i >= 0 && i < kColours ? _buttons[i] : nullptr; }
    const ek::Color3B& getCurrentColour() const { return _colour; }

protected:
    bool buildActivity() override;
    void touchBegan() override;

private:
    void CreateSidePanel();
    void CreatePainting(int type);

    int _type = 0;
    int _required = 0;
    int _paintedCount = 0;
    std::vector<ek::Sprite*> _parts;
    std::vector<bool> _painted;
    ek::Sprite* _buttons[kColours] = {};
    ek::Color3B _palette[kColours];
    ek::Color3B _colour;
};
