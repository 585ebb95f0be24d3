// UpgradePopup: the equipment shop that a play area lays over its scene before a level from level 3
// on.
//
// Minimal for now: the dark back, the play button and the calls the areas make. ShowPopup dims the
// back and takes every touch; HighLightItemForUpgrade keeps the stations and tags each with its
// upgrade type; a tap on the play button (or HidePopup) closes the shop, and half a second later the
// area under it starts its level (PlayArea::StartView) and the popup removes itself. Choosing and
// buying items come with the full shop.
#pragma once

#include <vector>

#include "base/Ref.h"
#include "events/EventDispatcher.h"
#include "scene/Layer.h"
#include "scene/Sprite.h"

class UpgradePopup : public ek::Layer {
public:
    static UpgradePopup* create();
    bool init() override;

    void ShowPopup();
    void HidePopup();
    void HighLightItemForUpgrade(const std::vector<ek::Sprite*>& stations,
                                 const std::vector<int>& upgradeTypes);

    bool onTouchBegan(ek::Touch* touch, ek::Event* event);

    const std::vector<ek::Sprite*>& getStations() const { return stations; }
    bool isShown() const { return _shown; }

    ek::LayerColor* darkBack = nullptr;
    ek::Layer* contentLayer = nullptr;
    ek::Layer* frameLayer = nullptr;
    ek::Sprite* playButton = nullptr;
    std::vector<ek::Sprite*> stations;
    ek::RefPtr<ek::EventListenerTouchOneByOne> touchListener;

private:
    bool _shown = false;
    bool _closing = false;
};
