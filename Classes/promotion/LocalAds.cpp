/*
 * Shows house ads in three forms, a banner strip, a square and a full-screen view, for one
 * promoted app at a time. ChangeCurrentLocalAds() picks the app and raises a stored flag; update()
 * sees the flag and refreshes the views through the getLocalAdsDetail() lookups. buildView() makes
 * each view hidden from a table of sizes and position functions. DisplayLocalBanner() polls
 * settings every 0.3 s to show or hide the strip. Running actions on a view's layer serve as its
 * touch lock, and the settings store carries state between this layer and other screens.
 */
#include "promotion/LocalAds.h"

#include <algorithm>
#include <cmath>

#include "actions/Actions.h"
#include "core/AppConfig.h"
#include "core/FileHelpers.h"
#include "core/Globals.h"
#include "core/MiniGameKit.h"
#include "core/MultiLanguage.h"
#include "core/NodeBuilders.h"
#include "core/SC9Sprite.h"
#include "core/ScreenSetup.h"
#include "core/Sounds.h"
#include "core/TapTests.h"
#include "core/Timers.h"
#include "core/demoClass.h"
#include "promotion/PromotionData.h"
#include "promotion/moreApp.h"
#include "scene/Create.h"
#include "scene/Director.h"
#include "scene/Label.h"
#include "storage/FileUtils.h"
#include "storage/Settings.h"

namespace {

constexpr int kLocalAdsZ = 999999999;
constexpr float kLocalAdsGlobalZ = 200.0f;
constexpr float kRotationPeriod = 180.0f;
// The distance in layer units a finger may travel between down and up and still count as a tap.
// Exactly 80 still passes: a move by (48, 64) is a tap, one by (60, 80) covers 100 and is not.
constexpr float kDragLimit = 80.0f;
constexpr const char* kFont = "TiltWarp-Regular-VariableFont_XROT,YROT.ttf";

ek::Settings& settings() {
    return ek::Settings::getInstance();
}

void storeBool(const char* key, bool value) {
    settings().setBoolForKey(key, value);
    settings().flush();
}

// Uses the absolute scale, so a mirrored node still gives a positive size for the placement
// functions.
ek::Size drawnSize(const ek::Node* node) {
    const ek::Size size = node->getContentSize();
    return ek::Size(size.width * std::fabs(node->getScaleX()), size.height * std::fabs(node->getScaleY()));
}

// One view's numbers in design units; positions take the drawn size (w, h) of the item placed.
struct ViewLayout {
    // The order of these fields is the order of the unnamed values in the three tables below, so a
    // field added or moved here must be added or moved in each table.
    int z;
    ek::Size size;
    float badgeSize;
    ek::Vec2 (*badgePos)(ek::Size item);
    float iconSize;
    ek::Vec2 (*iconPos)(ek::Size item);
    ek::Size buttonSize;
    ek::Vec2 (*buttonPos)(ek::Size item);
    float arrowInset;
    ek::Size titleBox;
    int titleFont;
};

// The positions are centres. A button drawn 358.4 wide lands at x = 1024 - (179.2 + 10) = 834.8,
// which leaves 10 units to the right edge.
const ViewLayout kBannerLayout = {
    0,
    ek::Size(1024.0f, 100.0f),
    25.0f,
    [](ek::Size s) { return ek::Vec2(s.width / 2 + 5, s.height / 2 + 10); },
    87.0f,
    [](ek::Size s) { return ek::Vec2(s.width / 2 + 40, 50); },
    ek::Size(358.4f, 70.0f),
    [](ek::Size s) { return ek::Vec2(1024 - (s.width / 2 + 10), 50); },
    30.0f,
    ek::Size(460.8f, 62.0f),
    49,
};

// 204.8 is half the width of 409.6 and centres the icon and the button. Offsets subtracted from
// 514.56 are measured from the top edge.
const ViewLayout kSquareLayout = {
    10000,
    ek::Size(409.6f, 514.56f),
    35.0f,
    [](ek::Size s) { return ek::Vec2(s.width / 2 + 5, 514.56f - (s.height / 2 + 5)); },
    210.97f,
    [](ek::Size s) { return ek::Vec2(204.8f, 514.56f - (s.height / 2 + 30)); },
    ek::Size(339.97f, 70.0f),
    [](ek::Size s) { return ek::Vec2(204.8f, s.height / 2 + 30); },
    40.0f,
    ek::Size(372.74f, 82.33f),
    65,
};

// The icon fills the left half at mid-height (386.5 of 773), while button and title share the
// right half.
const ViewLayout kFullLayout = {
    100000,
    ek::Size(1024.0f, 773.0f),
    50.0f,
    [](ek::Size s) { return ek::Vec2(s.width / 2 + 10, 773 - (s.height / 2 + 5)); },
    419.84f,
    [](ek::Size s) { return ek::Vec2(61.44f + s.width / 2, 386.5f); },
    ek::Size(471.04f, 75.0f),
    [](ek::Size s) { return ek::Vec2(1024 - (51.2f + s.width / 2), s.height / 2 + 240); },
    40.0f,
    ek::Size(481.28f, 139.14f),
    97,
};

const ViewLayout& layoutOf(LocalAds::ViewKind kind) {
    switch (kind) {
        case LocalAds::ViewKind::Banner:
            return kBannerLayout;
        case LocalAds::ViewKind::Square:
            return kSquareLayout;
        case LocalAds::ViewKind::Full:
            break;
    }
    return kFullLayout;
}

// Offsets grow with the vertical scale so that the lower edge stays put. At sY = 1.1 the strip's
// centre is 768 + 55 = 823 and its half height 55, so it still starts at 768. The full view keeps
// its lower edge at 2 in the same way; the square is centred and ignores sY.
ek::Vec2 backgroundPosition(LocalAds::ViewKind kind, float sY) {
    switch (kind) {
        case LocalAds::ViewKind::Banner:
            return ek::Vec2(512.0f, 768.0f + 50.0f * sY);
        case LocalAds::ViewKind::Square:
            return ek::Vec2(204.8f, 384.0f);
        case LocalAds::ViewKind::Full:
            break;
    }
    return ek::Vec2(512.0f, 386.5f * sY + 2.0f);
}

// Walks a promotion table in key order and returns the first non-empty value of `field` among the
// entries `eligible` accepts.
template <typename Eligible>
std::string firstValue(const PromotionTable& table, int field, Eligible eligible) {
    const std::string name = getMoreAppStringForEnum(field);
    for (const auto& group : table) {
        for (const auto& entry : group.second) {
            // An accepted entry whose field is missing or empty does not end the search; the walk
            // goes on to the next accepted one, and an empty string comes back if none has a
            // value.
            if (!eligible(entry.second)) continue;
            auto value = entry.second.find(name);
            if (value != entry.second.end() && !value->second.empty()) return value->second;
        }
    }
    return std::string();
}

}  // namespace

// --- rotation and lookups ---

void ChangeCurrentLocalAds(bool quiet) {
    // The counter runs from 1 to n and is stored, so the rotation continues after a restart. With
    // three apps a stored 0 gives 1, 2 gives 3, and 3 goes to 4 and wraps to 1.
    const int n = static_cast<int>(Str_LocalAdsList.size());
    int c = settings().getIntegerForKey("CurrentLocalAdsCounter");
    c = c < 1 ? 1 : c + 1;
    if (c > n) c = 1;
    settings().setIntegerForKey("CurrentLocalAdsCounter", c);
    settings().flush();
    // An empty list still stores 1 but leaves Str_CurrentLocalAds alone, since there is no entry
    // to read.
    if (c - 1 >= n) return;
    Str_CurrentLocalAds = Str_LocalAdsList[static_cast<std::size_t>(c - 1)];
    // A quiet change skips the flag, so views already on screen keep the old app until something
    // else raises it.
    if (!quiet) storeBool("IsLocalAdRefreshed", true);
}

std::string getPrimaryAdsDetail(int field) {
    const std::string typeField = getMoreAppStringForEnum(MAPP_PRIMARYTYPE);
    // With fewer than two groups in the table the type's text does not matter, though the field
    // must exist. With more, it must contain "primary" or "Primary"; other spellings such as
    // "PRIMARY" do not match.
    const bool anyType = PrimaryAppDetailsNew.size() < 2;
    return firstValue(PrimaryAppDetailsNew, field, [&](const PromotionDetails& details) {
        auto type = details.find(typeField);
        if (type == details.end()) return false;
        return anyType || type->second.find("primary") != std::string::npos ||
               type->second.find("Primary") != std::string::npos;
    });
}

std::string getLocalAdsDetail(int field) {
    // The fallback works per field: a promoted app that has a name but no picture name keeps its
    // own name and takes the primary app's picture.
    const std::string packageField = getMoreAppStringForEnum(MAPP_ANDROIDPACKAGE);
    const std::string value = firstValue(MoreAppDetailsNew, field, [&](const PromotionDetails& details) {
        auto package = details.find(packageField);
        return package != details.end() && package->second == Str_CurrentLocalAds;
    });
    return value.empty() ? getPrimaryAdsDetail(field) : value;
}

std::string getLocalAdsIconPicture() {
    const std::string id = getLocalAdsDetail(MAPP_APPID);
    // The id becomes part of a file path, so it has to pass isSafePackageName() first. Without an
    // icon file on disk, the picture named in the promotion data is used.
    if (!id.empty() && isSafePackageName(id)) {
        const std::string path = moreAppIconPath(id);
        if (ek::FileUtils::getInstance().isFileExist(path)) return moreAppIconForDisplay(path);
    }
    return moreAppIconForDisplay(getLocalAdsDetail(MAPP_IMAGENAME));
}

void AddLocalAdsClass(ek::Node* parent) {
    ek::Scene* running = ek::Director::getInstance()->getRunningScene();
    // Keeps a second layer out of the running scene. The name is set in LocalAds::init(), and the
    // search looks at the scene's direct children.
    if (running && running->getChildByName("LocalAds")) return;
    if (!settings().getBoolForKey("isLocalAdsShow")) return;
    if (!parent) parent = running;
    if (!parent) return;
    LocalAds* ads = LocalAds::create();
    if (!ads) return;
    parent->addChild(ads, kLocalAdsZ);
    ads->setGlobalZOrder(kLocalAdsGlobalZ);
    // Must follow setGlobalZOrder(), whose value it passes on to the views already built in
    // init().
    applyGlobalZOrderToChildren(ads);
}

// --- the layer ---

LocalAds* LocalAds::create() {
    return ek::createWithInit<LocalAds>();
}

LocalAds::~LocalAds() {
    // IsPopSceneDone is used up by the first layer destroyed after it was set: that layer leaves
    // IsLocalAdsCreated as it is. In the other case the flag is cleared, as the layer is going
    // away.
    if (settings().getBoolForKey("IsPopSceneDone")) {
        settings().setBoolForKey("IsPopSceneDone", false);
    } else {
        settings().setBoolForKey("IsLocalAdsCreated", false);
    }
    settings().flush();
}

bool LocalAds::init() {
    if (!ek::Layer::init()) return false;
    isPortrait = IPAD_WIDTH1 < IPAD_HEIGHT1;
    resizedOnce = false;
    // Stretches the views to make up for a vertical ratio below 1: a ratio of 0.9 gives 0.1 and a
    // drawn scale of 1.1. A ratio of 1 or more adds nothing.
    extraScaleY = std::max(0.0f, 1.0f - settings().getFloatForKey("Scale_Ratio"));

    // An empty node whose running action serves as a timer for update().
    rotationHolder = ek::Node::create();
    addChild(rotationHolder);

    // Fills the promotion tables, so it must come before the views, which look up names, pictures
    // and links while they are built.
    setupMoreAppsMap();

    keyListener = addDelayedBackKey(this, &LocalAds::onKeyReleased, &LocalAds::EnabledKeyBack);
    touchListener = addTouchForwarding(this, &LocalAds::onTouchesBegan, &LocalAds::onTouchesMoved,
                                       &LocalAds::onTouchesEnded, false);
    ek::Director::getInstance()->getEventDispatcher()->setEnabled(true);

    setUpBannerAd();
    setUpSQBannerAd();
    setUpFullAd();

    const std::string idField = getMoreAppStringForEnum(MAPP_APPID);
    const std::string urlField = getMoreAppStringForEnum(MAPP_ANDROIDICONURL);
    for (const auto& group : MoreAppDetailsNew) {
        for (const auto& entry : group.second) {
            auto id = entry.second.find(idField);
            auto url = entry.second.find(urlField);
            // An icon needs an id to be filed under. Entries without one, or without an address
            // field, are skipped and the rest go on.
            if (id == entry.second.end() || id->second.empty() || url == entry.second.end()) continue;
            DownloadMoreAppAppIcon(id->second, url->second);
        }
    }

    scheduleUpdate();
    storeBool("IsLocalAdsCreated", true);
    // AddLocalAdsClass() and GreatJob find the layer by this name.
    setName("LocalAds");
    return true;
}

void LocalAds::EnabledKeyBack() {
    if (keyListener) keyListener->setEnabled(true);
}

void LocalAds::update(float) {
    const long t = static_cast<long>(std::floor(getGamePlaytime()));
    // The test stays true in every frame while t stands on a multiple of 180, so the 1 s action on
    // rotationHolder lets just the first of those frames change the app. t > 0 keeps the start of
    // play, where 0 % 180 is also 0, from counting.
    if (t > 0 && t % static_cast<long>(kRotationPeriod) == 0 &&
        rotationHolder->getNumberOfRunningActions() == 0) {
        ChangeCurrentLocalAds(false);
        rotationHolder->runAction(ek::DelayTime::create(1.0f));
    }
    if (settings().getBoolForKey("IsLocalAdRefreshed")) {
        // The flag is lowered before the refresh, so each change is drawn once. A full view that
        // is open at that moment skips its turn and keeps its old app.
        storeBool("IsLocalAdRefreshed", false);
        RefreshBannerAd();
        RefreshSQBannerAd();
        RefreshFullAd();
    }
}

// --- views ---

LocalAds::View& LocalAds::viewOf(ViewKind kind) {
    switch (kind) {
        case ViewKind::Banner:
            return banner;
        case ViewKind::Square:
            return square;
        case ViewKind::Full:
            break;
    }
    return full;
}

// Each item is scaled before it is placed, because the position functions need the size as drawn.
// Title positions come last, as two of them depend on the icon or the button.
void LocalAds::buildView(ViewKind kind) {
    const ViewLayout& layout = layoutOf(kind);
    View& view = viewOf(kind);
    const float sY = 1.0f + extraScaleY;

    view.layer = ek::Layer::create();
    view.layer->setVisible(false);
    addChild(view.layer, layout.z);

    view.size = layout.size;
    view.background = SC9Sprite::create("LocalAds_BannerBG.png");
    view.layer->addChild(view.background);
    view.background->setScale9PrefSize(view.size, 0, 0, 0, 0);
    view.background->setScaleY(sY);
    view.background->setPosition(backgroundPosition(kind, sY));

    if (kind == ViewKind::Full) {
        // The link is kept as the node's name so that it stays tied to the app this view shows:
        // the current app can change while the view is open, and onTouchesEnded() must still open
        // the link that belongs to the picture.
        view.background->setName(getLocalAdsDetail(MAPP_ANDROIDURL));
        fullCloseButton = SC9Sprite::create("LocalAds_Close.png");
        view.background->addChild(fullCloseButton, 100);
        const ek::Size s = drawnSize(fullCloseButton);
        fullCloseButton->setPosition(1024 - (s.width / 2 + 20), 773 - (s.height / 2 + 10));
    }

    SC9Sprite* badge = SC9Sprite::create("LocalAds_AD.png");
    view.background->addChild(badge, 0, 0);
    AdjustScale1(badge, layout.badgeSize);
    badge->setPosition(layout.badgePos(drawnSize(badge)));

    SC9Sprite* icon = SC9Sprite::create(getLocalAdsIconPicture());
    view.background->addChild(icon, 0, 1);
    AdjustScale1(icon, layout.iconSize);
    icon->setPosition(layout.iconPos(drawnSize(icon)));
    if (kind == ViewKind::Full) fullIconFitSize = layout.iconSize;

    SC9Sprite* button = SC9Sprite::create("LocalAds_DownloadBTN.png");
    view.background->addChild(button, 0, 2);
    button->setScale9PrefSize(layout.buttonSize, 0, 0, 0, 0);
    button->setPosition(layout.buttonPos(drawnSize(button)));
    const float bw = layout.buttonSize.width;
    const float bh = layout.buttonSize.height;
    ek::Label* download = createLabelTTF(button, "Download Now", kFont, static_cast<int>(0.56f * bh),
                                         ek::Vec2(0.7f * bw, 0.56f * bh), ek::Vec2(0.09f * bw, 0.5f * bh),
                                         ek::Color4B::WHITE, 0.0f);
    download->setAnchorPoint(ek::Vec2(0.0f, 0.5f));
    download->enableBold();
    SC9Sprite* arrow = SC9Sprite::create("LocalAds_DownloadIcon.png");
    button->addChild(arrow);
    AdjustScale1(arrow, 0.58f * bh);
    arrow->setPosition(bw - layout.arrowInset, 0.5f * bh);
    arrow->runAction(ek::RepeatForever::create(ek::Sequence::create(
        ek::MoveBy::create(0.5f, ek::Vec2(0.0f, 5.0f)), ek::MoveBy::create(0.5f, ek::Vec2(0.0f, -5.0f)))));
    // The refresh methods and showLocalFullAd() use fixed indexes, 1 for the icon and 2 for the
    // button, so this order must stay.
    view.items = {badge, icon, button};

    ek::Vec2 titlePos;
    switch (kind) {
        case ViewKind::Banner: {
            const ek::Size s = drawnSize(icon);
            // Starts the text 10 units right of the icon. For an icon drawn 87 wide at x = 83.5
            // that is 83.5 + 43.5 + 10 = 137, so the 460.8 wide box ends at 597.8, before the
            // button's left edge at 655.6.
            titlePos = ek::Vec2(icon->getPositionX() + s.width / 2 + 10, 50);
            break;
        }
        case ViewKind::Square:
            titlePos = ek::Vec2(204.8f, 190.39f);
            break;
        case ViewKind::Full:
            titlePos =
                ek::Vec2(button->getPositionX(),
                         button->getPositionY() + drawnSize(button).height / 2 + layout.titleBox.height);
            break;
    }
    view.title = createLabelTTF(view.background, getLocalAdsDetail(MAPP_ANDROIDAPPNAME), kFont,
                                layout.titleFont, ek::Vec2(layout.titleBox.width, layout.titleBox.height),
                                titlePos, ek::Color4B::WHITE, 0.0f);
    view.title->setTextColor(ek::Color4B::BLACK);
    view.title->setTag(3);
    if (kind == ViewKind::Banner) {
        view.title->setAnchorPoint(ek::Vec2(0.0f, 0.5f));
        view.title->setHorizontalAlignment(ek::TextHAlignment::LEFT);
    }
}

void LocalAds::setUpBannerAd() {
    buildView(ViewKind::Banner);
    // This first call can already reach ScaleView_SetUPAdsSize() while the square and full views
    // do not exist yet. They are built afterwards with the updated extraScaleY.
    DisplayLocalBanner();
    schedule([this](float) { DisplayLocalBanner(); }, 0.3f, "DisplayLocalBanner");
}

void LocalAds::setUpSQBannerAd() {
    buildView(ViewKind::Square);
}

void LocalAds::setUpFullAd() {
    buildView(ViewKind::Full);
}

// Runs once per layer, after ScaleMyView_Global(), and reads the ratio again. Views without a
// background are not built yet and are passed over.
void LocalAds::ScaleView_SetUPAdsSize() {
    if (resizedOnce) return;
    resizedOnce = true;
    extraScaleY = std::max(0.0f, 1.0f - settings().getFloatForKey("Scale_Ratio"));
    const float sY = 1.0f + extraScaleY;
    for (ViewKind kind : {ViewKind::Banner, ViewKind::Square, ViewKind::Full}) {
        View& view = viewOf(kind);
        if (!view.background) continue;
        view.background->setScaleY(sY);
        view.background->setPosition(backgroundPosition(kind, sY));
    }
}

void LocalAds::DisplayLocalBanner() {
    const int loaded = settings().getIntegerForKey("IsBannerLoaded");
    if (loaded >= 1 && banner.layer) {
        // A value of 1, or a square banner on show, hides the strip. Higher values show it, and
        // below 1 this whole block is skipped, leaving the strip as it is.
        if (loaded == 1 || settings().getBoolForKey("IsSQBannerShown")) {
            banner.layer->setVisible(false);
        } else if (isLanguageScreen) {
            demoClass::showSQBannerAd(this, "");
        } else if (!banner.layer->isVisible()) {
            ScalePixels = 90.0f;
            demoClass::ScaleMyView_Global();
            ScaleView_SetUPAdsSize();
            banner.layer->setVisible(true);
        }
    }

    // The same poll also handles app shortcuts. The click flag is lowered before the action runs,
    // so one click is handled once, and ShortCutTap returns to 0 even for a number with no case
    // here.
    if (!settings().getBoolForKey("ShortCutClick")) return;
    storeBool("ShortCutClick", false);
    switch (settings().getIntegerForKey("ShortCutTap")) {
        case 3:
            demoClass::showMoreAppWeb(appconfig::promotionPageLink().c_str());
            break;
        case 4:
            OpenURL(appconfig::CommunityChatLink);
            break;
        case 5:
            demoClass::showMoreAppWeb(settings().getStringForKey("youtubelink").c_str());
            break;
        case 6:
            if (settings().getBoolForKey("NotificationRemove")) demoClass::RemoveDynamicAppShortCut(6);
            break;
        default:
            break;
    }
    settings().setIntegerForKey("ShortCutTap", 0);
    settings().flush();
}

// Flips the view over and back, 0.2 s each way, while text and picture change at the start. With
// the 0.3 s pause the layer is busy for 0.7 s, and isViewHit() refuses taps for that long.
void LocalAds::refreshFlippingView(View& view, float iconSize, ek::Vec2 flipScale) {
    if (!view.layer) return;
    const std::string picture = getLocalAdsIconPicture();
    view.layer->runAction(ek::Sequence::create(ek::ScaleTo::create(0.2f, flipScale.x, flipScale.y),
                                               ek::ScaleTo::create(0.2f, 1.0f, 1.0f),
                                               ek::DelayTime::create(0.3f)));
    view.title->setString(MultiLanguage(getLocalAdsDetail(MAPP_ANDROIDAPPNAME)));
    view.items[1]->setTexture(picture);
    // Fitted again after each change, because the new picture can have another size than the old
    // one.
    AdjustScale1(view.items[1], iconSize);
    view.items[2]->runAction(
        ek::Sequence::create(ek::Hide::create(), ek::DelayTime::create(0.3f), ek::Show::create()));
}

void LocalAds::RefreshBannerAd() {
    // The strip turns over its width and the square below over its height.
    refreshFlippingView(banner, kBannerLayout.iconSize, ek::Vec2(-1.0f, 1.0f));
}

void LocalAds::RefreshSQBannerAd() {
    refreshFlippingView(square, kSquareLayout.iconSize, ek::Vec2(1.0f, -1.0f));
}

void LocalAds::RefreshFullAd() {
    // An open view must not change under the player's finger, so it is left alone while visible.
    if (!full.layer || full.layer->isVisible()) return;
    full.title->setString(MultiLanguage(getLocalAdsDetail(MAPP_ANDROIDAPPNAME)));
    full.items[1]->setTexture(getLocalAdsIconPicture());
    AdjustScale1(full.items[1], fullIconFitSize);
    full.background->setName(getLocalAdsDetail(MAPP_ANDROIDURL));
}

void LocalAds::showLocalSQBannerAd() {
    if (square.layer) square.layer->setVisible(true);
}

void LocalAds::hideLocalSQBannerAd() {
    if (square.layer) square.layer->setVisible(false);
}

void LocalAds::showLocalFullAd() {
    if (!full.layer) return;
    // Pausing the parent's tree takes this layer along, since it hangs below it. It is resumed
    // right after so that its actions and touches keep working over the frozen screen.
    if (ek::Node* parent = getParent()) pauseRecursive(parent, true, false);
    pauseRecursive(this, false, false);

    // The stretch is dropped while IsBannerLoaded is 1. The position uses the same factor, so the
    // lower edge stays at 2.
    const float scale = settings().getIntegerForKey("IsBannerLoaded") == 1 ? 1.0f : 1.0f + extraScaleY;
    full.background->setScaleY(scale);
    full.background->setPosition(512.0f, 386.5f * scale + 2.0f);
    touchListener->setSwallowTouches(true);

    fullCloseButton->setVisible(false);
    // The button appears after 2.01 s, when the items have finished rising. The 3 s action on the
    // layer still blocks taps and the back key, so closing works from 3 s on.
    fullCloseButton->runAction(ek::Sequence::create(ek::DelayTime::create(2.01f), ek::Show::create()));
    full.layer->setVisible(true);
    full.layer->runAction(ek::DelayTime::create(3.0f));

    ek::Node* rising[] = {full.items[1], full.items[2], full.title};
    for (ek::Node* node : rising) {
        // The final place is read before the node is moved below the screen, as it is the target
        // of the rise.
        const ek::Vec2 place = node->getPosition();
        node->setPositionY(-500.0f);
        node->runAction(ek::MoveTo::create(2.01f, place));
    }
}

// The view disappears at once, but touches stay swallowed and the screen below stays paused for
// another 0.2 s. The action runs on this layer, and the weak pointer covers the case that the
// layer is gone by then.
void LocalAds::closeFullAd() {
    full.layer->setVisible(false);
    full.layer->runAction(ek::DelayTime::create(0.5f));
    ek::WeakPtr<LocalAds> self(this);
    runAction(ek::Sequence::create(ek::DelayTime::create(0.2f), ek::CallFunc::create([self] {
                                       LocalAds* ads = self.get();
                                       if (!ads) return;
                                       ads->touchListener->setSwallowTouches(false);
                                       if (ek::Node* parent = ads->getParent())
                                           pauseRecursive(parent, false, false);
                                   })));
}

// --- touches and keys ---

bool LocalAds::isViewHit(const View& view, const ek::Vec2& point) const {
    return view.layer && view.layer->isVisible() && view.background && view.background->isVisible() &&
           view.layer->getNumberOfRunningActions() == 0 &&
           isTapped(const_cast<LocalAds*>(this), view.background, point, false);
}

bool LocalAds::onTouchesBegan(ek::Touch* touch, ek::Event*) {
    const ek::Vec2 point = convertTouchToNodeSpace(touch);
    isAdTouched = false;
    _touchView = nullptr;
    // Tested from the front view to the back, matching the layers' z of 100000, 10000 and 0, so
    // where views overlap the upper one takes the touch.
    for (const View* view : {&full, &square, &banner}) {
        if (isViewHit(*view, point)) {
            isAdTouched = true;
            _touchView = view;
            break;
        }
    }
    if (isAdTouched) touchStart = point;
    // The touch is claimed even on a miss so that onTouchesEnded() gets called. isAdTouched keeps
    // its value until the next touch begins, and GreatJob reads it from there.
    return true;
}

void LocalAds::onTouchesMoved(ek::Touch*, ek::Event*) {}

void LocalAds::onTouchesEnded(ek::Touch* touch, ek::Event*) {
    const ek::Vec2 point = convertTouchToNodeSpace(touch);
    // Only a touch that began on a view may act on it; the start of an older touch says nothing.
    const View* began = _touchView;
    // Cleared before the first return, so a touch counts once whatever happens below.
    _touchView = nullptr;
    if (!began || point.distance(touchStart) > kDragLimit) return;

    if (full.layer && full.layer->isVisible()) {
        // An open full view blocks the other two. While it is still busy, onTouchesBegan() can
        // pick a view behind it, and that touch is dropped here.
        if (began != &full || full.layer->getNumberOfRunningActions() != 0) return;
        if (fullCloseButton->isVisible() && isTapped(this, fullCloseButton, point, false)) {
            TapSound();
            closeFullAd();
        } else if (full.background->isVisible() && isTapped(this, full.background, point, false)) {
            TapSound();
            OpenURL(full.background->getName());
        }
        return;
    }
    for (const View* view : {&banner, &square}) {
        // The finger must go down and come up on the same view. The link is looked up at this
        // moment, so it belongs to the app currently promoted.
        if (began == view && isViewHit(*view, point)) {
            TapSound();
            OpenURL(getLocalAdsDetail(MAPP_ANDROIDURL));
            return;
        }
    }
}

void LocalAds::onKeyReleased(ek::EventKeyboard::KeyCode key, ek::Event*) {
    if (key != ek::EventKeyboard::KeyCode::KEY_BACK) return;
    // The back key follows the same lock as touches and closes nothing but an open full view that
    // has finished its 3 s.
    if (!full.layer || !full.layer->isVisible() || full.layer->getNumberOfRunningActions() != 0) return;
    closeFullAd();
}
