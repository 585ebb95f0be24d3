// UpgradePopup: the equipment shop that a play area lays over its scene before a level from level 3
// on.
//
// The area builds it (create), adds it to its scene, and either calls ShowPopup and, after its delay,
// HighLightItemForUpgrade(stations, types), or calls HidePopup at once when nothing can be upgraded.
// ShowPopup dims the back and swallows touches; taps are ignored for its first second. HidePopup hides
// the items and, half a second later, calls the area's StartView (when the popup lies in a PlayArea)
// and removes the popup.
//
// HighLightItemForUpgrade tags each station with its upgrade type and copies it into the content
// layer at the station's screen place (plus the placement row of its area and type), with a lock badge
// (station hidden: not bought) or an arrow (visible), a coin box with the next step's price, and parks
// the copies of stations at status 3 out of sight. The item lists stay index for index with the
// stations, also for a type without a placement row (it gets no place and no price label: null).
//
// Taps, in this order: play (HidePopup; the level starts), back (to the level grid 0.45 s later),
// buy and close while the ask panel is open and the OK panel closed, continue while the OK panel is
// open; with the ask panel closed, the last item whose copy, badge or coin box is hit opens the ask
// panel with its title, text, next-step picture and price. Buying pays the area's getCoin(type) when
// the coin balance covers it (else the not-enough popup opens, z 1000), raises the status through the
// area's config (by CurrentPhase), renames and repaints the station and its copy, and tells the area
// (Phase1::ShowAccesoriesAfterUnlock, PlayArea::UpgradeAccesories in areas 2 to 5).
//
// Station names are upgrade pictures: "<stem>_<level>_upgrade.png" ("Yoga_Carpet_<level>_5_upgrade.png"
// for area 2's yoga mats; area 5's swing keeps "Phase5_Swing_upgrade.png" at every level). A name of
// another shape gets no preview and keeps its pictures when bought; its status still rises.
//
// The first visit to level 3 of an area (bool "isOpen<area>") adds the tips popup at z 10011, tag 999.
#pragma once

#include <string>
#include <vector>

#include "base/Ref.h"
#include "base/Types.h"
#include "events/EventDispatcher.h"
#include "hud/InsufficientCoinPopup.h"
#include "scene/Label.h"
#include "scene/Layer.h"
#include "scene/Sprite.h"

class ScorePanel;

// Position of the level digit in a station's scene picture (its name without "_upgrade"), counted from
// the end: 5 for "<stem>_<level>.png", 7 for area 2's yoga mats (types 28, 29), 0 for area 5's swing
// (type 24), whose name carries no level.
int upgradeLevelDigitFromEnd(int area, int type);
// The scene picture of an upgrade name: "_upgrade" cut before ".png"; empty when the name does not end
// in "_upgrade.png".
std::string scenePictureOf(const std::string& upgradeName);
// The upgrade name with its level digit (digitFromEnd, as above) replaced by `level`; the name itself
// for digitFromEnd 0; empty when the name is not of that shape.
std::string upgradeNameAtLevel(const std::string& upgradeName, int digitFromEnd, int level);
// The level digit of an upgrade name, or -1 when it has none at that place.
int levelOfUpgradeName(const std::string& upgradeName, int digitFromEnd);

class UpgradePopup : public ek::Layer {
public:
    static constexpr int kTipsTag = 999;
    static constexpr int kTipsZ = 10011;
    static constexpr int kShortageZ = 1000;
    static constexpr int kFlyingCoinZ = 10000;

    static UpgradePopup* create();
    bool init() override;
    void update(float dt) override;
    void onKeyReleased(ek::EventKeyboard::KeyCode key, ek::Event* event);

    void ShowPopup();
    void HidePopup();
    void HighLightItemForUpgrade(const std::vector<ek::Sprite*>& stations,
                                 const std::vector<int>& upgradeTypes);

    virtual bool onTouchBegan(ek::Touch* touch, ek::Event* event);
    virtual void onTouchMoved(ek::Touch* touch, ek::Event* event);
    virtual void onTouchEnded(ek::Touch* touch, ek::Event* event);

    void EnableTouch();
    void DisableTouch();
    void TouchMethod(float seconds);
    void EnabledKeyBack();
    void DisableKeyBack();

    // The stations handed in (null for one that has left the scene).
    std::vector<ek::Sprite*> getStations() const;
    bool isShown() const { return _shown; }
    InsufficientCoinPopup* getShortagePopup() const { return shortagePopup.get(); }

    ek::LayerColor* darkBack = nullptr;
    ek::Layer* contentLayer = nullptr;
    ek::Layer* frameLayer = nullptr;
    ek::Sprite* panelPicture = nullptr;
    ek::Sprite* backButton = nullptr;
    ek::Sprite* playButton = nullptr;
    ek::Sprite* rays = nullptr;
    ek::Label* levelLabel = nullptr;
    ScorePanel* scorePanel = nullptr;
    std::vector<std::string> captions;

    // Index for index with the stations.
    std::vector<ek::Sprite*> items;
    std::vector<ek::Sprite*> coinBoxes;
    std::vector<ek::Sprite*> badges;
    std::vector<ek::Label*> priceLabels;  // null for a type without a placement row

    ek::LayerColor* askBack = nullptr;
    ek::Layer* askPanel = nullptr;
    ek::Sprite* askPicture = nullptr;
    ek::Sprite* askCoin = nullptr;
    ek::Sprite* preview = nullptr;
    ek::Sprite* buyButton = nullptr;  // its tag is the chosen item, -1 for none
    ek::Sprite* askCloseButton = nullptr;
    ek::Label* titleLabel = nullptr;
    ek::Label* infoLabel = nullptr;
    ek::Label* askPriceLabel = nullptr;
    ek::Label* buyCaption = nullptr;

    ek::LayerColor* okBack = nullptr;
    ek::Layer* okPanel = nullptr;
    ek::Sprite* okPicture = nullptr;
    ek::Sprite* continueButton = nullptr;
    ek::Label* okMessage = nullptr;
    ek::Label* continueCaption = nullptr;

    ek::RefPtr<ek::EventListenerKeyboard> keyListener;
    ek::RefPtr<ek::EventListenerTouchOneByOne> touchListener;
    ek::Vec2 touchPoint;

private:
    void buildFrame();
    void buildAskPanel();
    void buildOkPanel();
    void clearItems();
    void chooseItem(int item);
    // False when the touch is left unclaimed (the not-enough popup took over).
    bool buy();
    void flyCoins();
    void upgradeStation(int item, ek::Sprite* station, int type);
    void closeAskPanel();
    void closeBothPanels();
    void leaveForLevelGrid();
    bool hitsButton(ek::Node* button) const;

    std::vector<ek::WeakPtr<ek::Sprite>> stations;
    std::vector<int> types;
    ek::WeakPtr<InsufficientCoinPopup> shortagePopup;
    bool _shown = false;
    bool _closing = false;
    bool _leaving = false;
};
