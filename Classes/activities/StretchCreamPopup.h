// StretchCreamPopup: the hospital's stretch-cream massage. Every move on the cream blob is one
// rubbing step: the blob fades by 5 and the spread layer gains 5 (both done after 51 steps), and
// while the spread layer's x scale is below 1 both grow by 0.005 (the sum taken in double precision,
// kept in the 32-bit scale), so the spread passes 1 after 161 steps and the 162nd step ends the
// massage. The blob's box grows with it. "cream apply.mp3" starts at most once every 1.5 s while
// rubbing (a plain wait on the blob); lifting the finger stops it and clears that wait, keeping all
// progress. On success input goes off, the spread fades out, 1 s later the burst plays, and 2 s after
// that input is switched back on and the report made.
#pragma once

#include "activities/ActivityPopup.h"

class StretchCreamPopup : public ActivityPopup {
public:
    static StretchCreamPopup* create();
    StretchCreamPopup() : ActivityPopup(1) {}

    ek::Sprite* getCreamBlob() const { return _blob; }
    ek::Sprite* getSpreadLayer() const { return _spread; }
    ek::Sprite* getHint() const { return _hint; }
    ek::Sprite* getMother() const { return motherArt; }
    unsigned getCreamSound() const { return _creamSound; }

protected:
    bool buildActivity() override;
    void touchMoved() override;
    void touchEnded() override;

private:
    void massageDone();

    ek::Sprite* _hint = nullptr;
    ek::Sprite* _blob = nullptr;
    ek::Sprite* _spread = nullptr;
    unsigned _creamSound = 0;
};
