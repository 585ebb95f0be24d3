// LocalAds: the house-ad layer, one per scene, named "LocalAds", above everything in its scene.
//
// It holds three views of the app currently in the house-ad rotation: a banner across the top (shown
// when the network banner is not available), a square panel at the left edge (shown in place of the
// network square banner) and a full-screen page. Every view is built hidden; each shows the "AD"
// badge, the app's icon and name and a download button, and a tap on it opens the app's store page.
//
// Rotation: the rotation list and the counter "CurrentLocalAdsCounter" (1-based, 0 before the first
// step) are global, so every scene shows the app already on show. The running layer steps the
// rotation whenever the play clock (getGamePlaytime) reads a whole multiple of 180 s, once per clock
// second, and all three of its views show the new app.
//
// Touches: the layer sees every touch first and does not swallow it (except while the full-screen
// page is up); `isAdTouched` tells popups below that the current touch began on a visible, idle
// view. A view acts on a touch only when that touch began on it and ended within 80 units of where
// it began.
//
// Settings: "isLocalAdsShow" gates the layer; "IsLocalAdsCreated" is set by init and cleared on
// destruction (unless "IsPopSceneDone" is set, which is cleared instead). Engine thread only.
#pragma once

#include <string>
#include <vector>

#include "base/Ref.h"
#include "base/Types.h"
#include "core/ScreenHooks.h"
#include "events/EventDispatcher.h"
#include "scene/Layer.h"

class SC9Sprite;
namespace ek {
class Label;
}

class LocalAds : public ek::Layer, public HouseAdsSquare {
public:
    // One house-ad view: a full-window layer centred on the screen holding its background.
    struct View {
        ek::Layer* layer = nullptr;
        ek::Size size;
        SC9Sprite* background = nullptr;
        std::vector<SC9Sprite*> items;  // badge, icon, download button (tags 0, 1, 2)
        ek::Label* title = nullptr;     // tag 3
    };
    enum class ViewKind { Banner, Square, Full };

    static LocalAds* create();
    ~LocalAds() override;
    void update(float dt) override;
    bool init() override;
    void onKeyReleased(ek::EventKeyboard::KeyCode key, ek::Event* event);
    bool onTouchesBegan(ek::Touch* touch, ek::Event* event);
    void onTouchesMoved(ek::Touch* touch, ek::Event* event);
    void onTouchesEnded(ek::Touch* touch, ek::Event* event);

    void EnabledKeyBack();

    void setUpBannerAd();
    void setUpSQBannerAd();
    void setUpFullAd();
    void ScaleView_SetUPAdsSize();
    void DisplayLocalBanner();
    void RefreshBannerAd();
    void RefreshSQBannerAd();
    void RefreshFullAd();
    void showLocalSQBannerAd() override;
    void hideLocalSQBannerAd() override;
    void showLocalFullAd();

    // --- state ---
    ek::RefPtr<ek::EventListenerTouchOneByOne> touchListener;
    ek::RefPtr<ek::EventListenerKeyboard> keyListener;
    float extraScaleY = 0.0f;
    bool isAdTouched = false;
    bool isPortrait = false;
    ek::Vec2 touchStart;
    ek::Node* rotationHolder = nullptr;
    View banner;
    View square;
    View full;
    float fullIconFitSize = 0.0f;
    SC9Sprite* fullCloseButton = nullptr;
    bool resizedOnce = false;

private:
    void buildView(ViewKind kind);
    View& viewOf(ViewKind kind);
    // Whether the view is visible, idle and its background holds the point (layer space).
    bool isViewHit(const View& view, const ek::Vec2& point) const;
    void refreshFlippingView(View& view, float iconSize, ek::Vec2 flipScale);
    void closeFullAd();

    // The view the current touch began on, if any.
    const View* _touchView = nullptr;
};

// Adds the house-ad layer at most once per scene: nothing when the running scene already has a child
// named "LocalAds" or the setting "isLocalAdsShow" is false; otherwise the layer goes to `parent`
// (the running scene when null) at z 999999999, with global z 200 for it and its children.
void AddLocalAdsClass(ek::Node* parent);

// Moves the rotation on by one (wrapping to the first name) and sets Str_CurrentLocalAds; without
// `quiet` it also raises "IsLocalAdRefreshed" so the running layer shows the new app.
void ChangeCurrentLocalAds(bool quiet);
// A promotion field (enum_MoreAppDetail) of the house ad on show, else of the primary app; empty
// when neither has it.
std::string getLocalAdsDetail(int field);
std::string getPrimaryAdsDetail(int field);
// The icon picture of the house ad on show: its downloaded icon, else its MAPP_IMAGENAME.
std::string getLocalAdsIconPicture();
