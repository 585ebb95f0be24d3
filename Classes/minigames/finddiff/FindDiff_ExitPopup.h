// FindDiff_ExitPopup: the leave-level confirmation that the HUD's pause button opens. It freezes the
// play scene under it (the HUD and the play area, every node of them) and keeps itself running;
// Yes leaves for the level select behind the loading overlay, No, the close button or a tap outside
// the panel thaw the play scene and close. It shows the square banner beside it while it is open.
// Its pauseRecursive skips no node (the toolkit's form spares the house-ad layer). Engine-thread only.
#pragma once

#include "base/Ref.h"
#include "events/EventDispatcher.h"
#include "scene/Layer.h"

class MSSprite;

class FindDiff_ExitPopup : public ek::Layer {
public:
    static FindDiff_ExitPopup* create();
    ~FindDiff_ExitPopup() override;
    bool init() override;
    void PauseMethod();
    static void pauseRecursive(ek::Node* node, bool pause);
    bool onTouchesBegan(ek::Touch* touch, ek::Event* event);

    MSSprite* getYes() const { return yes; }
    MSSprite* getNo() const { return no; }
    MSSprite* getClose() const { return close; }
    MSSprite* getPanel() const { return panel; }

private:
    void thaw();
    void closeLater(float delay);

    ek::Node* backdrop = nullptr;
    MSSprite* panel = nullptr;
    MSSprite* close = nullptr;
    MSSprite* yes = nullptr;
    MSSprite* no = nullptr;
    ek::RefPtr<ek::EventListenerTouchOneByOne> touchListener;
};
