/*
 * Runs the upgrade shop shown over a play area: copies of the area's stations with a lock or arrow
 * badge and a price, an ask panel to confirm a purchase, and an ok panel after it.
 * HighLightItemForUpgrade fills lists that share one index per station; a tap hands that index to
 * chooseItem, which leaves it in the buy button's tag for buy. A purchase takes the coins, raises
 * the station's stored status and changes its pictures. A station's name is its upgrade picture
 * file, and the helpers here derive level and next picture from it. The scales of the two panels
 * serve as the open or closed state that touch handling reads.
 */
#include "hud/UpgradePopup.h"

#include <algorithm>
#include <cctype>

#include "actions/Actions.h"
#include "actions/Ease.h"
#include "areas/AreaSettings.h"
#include "areas/PlayArea.h"
#include "areas/hospital/Phase1.h"
#include "base/Log.h"
#include "core/Effects.h"
#include "core/Globals.h"
#include "core/MultiLanguage.h"
#include "core/NodeBuilders.h"
#include "core/ScreenSetup.h"
#include "core/Sounds.h"
#include "core/TapTests.h"
#include "core/demoClass.h"
#include "frontend/SubLevelScreen.h"
#include "hud/Balances.h"
#include "hud/HIntPopup.h"
#include "hud/InsufficientCoinPopup.h"
#include "hud/ScorePanel.h"
#include "scene/Create.h"
#include "scene/Director.h"
#include "storage/Settings.h"

namespace {

const char* const kFont = "ARLRDBD.TTF";
const char* const kTitleFont = "cartoonist_kooky.ttf";
// Twelve characters, the mark's eight plus four for the extension. scenePictureOf and
// upgradeNameAtLevel have these lengths written in as numbers, so the strings and the numbers must
// change together.
const char* const kUpgradeSuffix = "_upgrade.png";
const char* const kUpgradeMark = "_upgrade";
const char* const kEnableTouchKey = "UpgradePopupTouch";
// Far outside the window, so a copy put here is neither seen nor tapped. Parking a finished item
// instead of deleting it keeps the index shared by the lists intact.
const ek::Vec2 kParked(100000.0f, 100000.0f);
const ek::Color4B kWhite(255, 255, 255, 255);
const ek::Color4B kBrown(139, 66, 3, 255);
const ek::Color4B kGold(255, 198, 0, 255);
const ek::Color4B kBlueOutline(8, 119, 161, 255);

// Indexes into captions, so the order must match the list that init assigns.
enum Caption { kBuy, kPurchased, kContinue, kLevel };

// Where a station's copy goes: the station's place plus `offset`, mirrored or not; its badge and coin
// box at `point`, taken from the copy's centre when `fromCentre`.
struct Placement {
    int area;
    int firstType;
    int lastType;
    // Added in contentLayer's space, after the station's position has been converted to it.
    ek::Vec2 offset;
    bool mirrored;
    bool fromCentre;
    // In the copy's own space, because badge and coin box are its children. With fromCentre, a
    // copy of 100 by 80 and a point of (30, 30) give (80, 70).
    ek::Vec2 point;
};

const Placement kPlacements[] = {
    {1, 1, 3, {0.0f, 0.0f}, false, true, {0.0f, -30.0f}},
    {1, 4, 5, {0.0f, 0.0f}, false, true, {30.0f, 30.0f}},
    {1, 6, 6, {0.0f, 0.0f}, true, true, {-30.0f, 30.0f}},
    {1, 7, 9, {0.0f, 0.0f}, false, true, {0.0f, 0.0f}},
    {2, 8, 10, {0.0f, 0.0f}, false, false, {35.0f, 90.0f}},
    {2, 18, 18, {-1.0f, 24.5f}, false, false, {112.0f, 115.0f}},
    {2, 28, 29, {0.5f, -4.5f}, false, false, {108.0f, 30.0f}},
    {2, 30, 31, {-2.5f, 4.0f}, false, false, {44.0f, 84.0f}},
    {3, 8, 10, {9.5f, 43.0f}, false, false, {50.0f, 80.0f}},
    {3, 12, 14, {0.0f, 0.0f}, false, false, {130.0f, 100.0f}},
    {3, 19, 20, {-21.0f, 16.5f}, false, false, {85.0f, 85.0f}},
    {3, 21, 22, {20.0f, 0.0f}, false, false, {61.0f, 95.0f}},
    {3, 23, 23, {-21.0f, 22.0f}, false, false, {41.0f, 95.0f}},
    {3, 24, 24, {21.0f, 22.0f}, true, false, {41.0f, 95.0f}},
    {4, 22, 23, {2.0f, 3.0f}, false, true, {0.0f, 0.0f}},
    {4, 31, 32, {-9.0f, 63.0f}, false, true, {0.0f, 0.0f}},
    {5, 38, 38, {26.0f, 3.5f}, false, true, {0.0f, 0.0f}},
    {5, 39, 39, {-26.0f, 3.5f}, true, true, {0.0f, 0.0f}},
    {5, 24, 24, {0.0f, 0.0f}, false, true, {0.0f, 0.0f}},
};

// The type range includes both ends, and the first matching row wins. Null means the type has no
// place here; HighLightItemForUpgrade then sets neither position nor price label for that copy.
const Placement* placementOf(int area, int type) {
    for (const Placement& row : kPlacements) {
        if (row.area == area && type >= row.firstType && type <= row.lastType) return &row;
    }
    return nullptr;
}

// How far `node` must move, in its parent's space, for its box to lie inside the window: zero when it
// does.
ek::Vec2 shiftIntoWindow(const ek::Node* node) {
    // Takes the two opposite corners to world space and corrects each axis on its own. A node
    // without a parent has no space to measure in and gets no shift.
    const ek::Node* parent = node->getParent();
    if (!parent) return ek::Vec2();
    const ek::Rect box = node->getBoundingBox();
    const ek::Vec2 a = parent->convertToWorldSpace(ek::Vec2(box.getMinX(), box.getMinY()));
    const ek::Vec2 b = parent->convertToWorldSpace(ek::Vec2(box.getMaxX(), box.getMaxY()));
    const ek::Size win = ek::Director::getInstance()->getWinSize();
    // The shift for one axis. With a limit of 768, a span of -12 to 48 gives 12, 740 to 780 gives
    // -12, and 100 to 160 gives 0. The swap covers a parent transform that turns the corners
    // round. The low edge is tested first, so it decides when both edges stick out.
    const auto into = [](float low, float high, float limit) {
        if (low > high) std::swap(low, high);
        if (low < 0.0f) return -low;
        if (high > limit) return limit - high;
        return 0.0f;
    };
    const ek::Vec2 world(into(a.x, b.x, win.width), into(a.y, b.y, win.height));
    if (world == ek::Vec2()) return world;
    // Converting two points and subtracting them cancels the parent's position and leaves the
    // shift in the parent's scale. Converting the shift alone would mix that position into it.
    return parent->convertToNodeSpace(a + world) - parent->convertToNodeSpace(a);
}

bool endsWith(const std::string& text, const std::string& end) {
    // The size test has to come first: the sizes are unsigned, and a shorter text would make the
    // subtraction wrap round.
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The picture, or an empty sprite in its place so that the shop keeps its shape.
ek::Sprite* pictureAt(ek::Node* parent, const std::string& file, const ek::Vec2& position, int z = 0) {
    // An empty file name goes straight to the empty sprite, which callers use for a picture that
    // is set later. The result can therefore be used without a null check.
    ek::Sprite* sprite = file.empty() ? nullptr : ek::Sprite::create(file);
    if (!sprite) sprite = ek::Sprite::create();
    sprite->setPosition(position);
    if (parent) parent->addChild(sprite, z);
    return sprite;
}

// With SHRINK the font size is an upper bound and the box decides the final size, which is why
// many callers pass 100 for quite small boxes.
ek::Label* centredLabel(ek::Node* parent, const std::string& text, const char* font, float size,
                        const ek::Vec2& position, const ek::Size& box, const ek::Color4B& colour) {
    return CreateLabel(parent, text, font, size, position, box, colour, 0, -1, ek::TextHAlignment::CENTER,
                       ek::TextVAlignment::CENTER, ek::Label::Overflow::SHRINK);
}

// Looked up at each call from the current area. Callers test the result for null before using it.
const AreaUpgradeData* upgradeData() {
    return areaUpgradeData(CurrentPhase);
}

}  // namespace

// Where the level digit stands in the scene picture's name, counted from the end with the last
// character as 1. A result of 5 is the character just before ".png", 7 leaves two characters
// between digit and extension, and 0 says that the name carries no level.
int upgradeLevelDigitFromEnd(int area, int type) {
    if (area == 2 && (type == 28 || type == 29)) return 7;
    if (area == 5 && type == 24) return 0;
    return 5;
}

// Cuts the eight characters of the mark from in front of the extension: "bed2_upgrade.png" has 16
// characters, so erasing 8 from position 4 leaves "bed2.png". A name without the suffix gives an
// empty string, which the callers treat as "not an upgrade picture".
std::string scenePictureOf(const std::string& upgradeName) {
    if (!endsWith(upgradeName, kUpgradeSuffix)) return std::string();
    std::string picture = upgradeName;
    picture.erase(picture.size() - 12, 8);
    return picture;
}

// For "bed2_upgrade.png" and 5, the scene picture "bed2.png" has 8 characters, and the one at 8 -
// 5 = 3 is '2', so the level is 2. Returns -1 when the name has another shape, is too short, has
// no digit there, or when digitFromEnd is 0.
int levelOfUpgradeName(const std::string& upgradeName, int digitFromEnd) {
    const std::string picture = scenePictureOf(upgradeName);
    if (picture.empty() || digitFromEnd <= 0 || picture.size() < static_cast<std::size_t>(digitFromEnd))
        return -1;
    const char digit = picture[picture.size() - digitFromEnd];
    // The cast matters because isdigit is undefined for negative values, which a plain char can
    // hold.
    return std::isdigit(static_cast<unsigned char>(digit)) ? digit - '0' : -1;
}

// Strips the mark, replaces the digit and puts the mark back: "bed2_upgrade.png" at level 3 goes
// through "bed2.png" and "bed3.png" to "bed3_upgrade.png". With digitFromEnd 0 the name comes back
// unchanged. The level should be a single digit, since levelOfUpgradeName reads one character. An
// empty result means the name does not fit.
std::string upgradeNameAtLevel(const std::string& upgradeName, int digitFromEnd, int level) {
    std::string picture = scenePictureOf(upgradeName);
    if (picture.empty()) return std::string();
    if (digitFromEnd > 0) {
        if (levelOfUpgradeName(upgradeName, digitFromEnd) < 0) return std::string();
        picture.replace(picture.size() - digitFromEnd, 1, ek::formatString("%d", level));
    }
    picture.insert(picture.size() - 4, kUpgradeMark);
    return picture;
}

UpgradePopup* UpgradePopup::create() {
    return ek::createWithInit<UpgradePopup>();
}

// The captions and the two layers must exist before the build functions, which read or fill them.
// The panels at z 1 lie over the stations at z 0 and under the frame at z 2. The ok panel is built
// after the ask panel, and at equal z it is therefore drawn over it.
bool UpgradePopup::init() {
    if (!ek::Layer::init()) return false;
    demoClass::TevPromotion_ShowHomeScreenPopup(false);
    captions = {"Buy", "Purchase Succesful", "Continue", "Level"};
    const ek::Size win = ek::Director::getInstance()->getWinSize();
    // Starts fully transparent; ShowPopup fades it in to opacity 150.
    darkBack = ek::LayerColor::create(ek::Color4B(0, 0, 0, 0), win.width, win.height);
    darkBack->setScale(1.26f);
    addChild(darkBack);
    contentLayer = ek::Layer::create();
    addChild(contentLayer, 0);
    frameLayer = ek::Layer::create();
    addChild(frameLayer, 2);
    buildFrame();
    buildAskPanel();
    buildOkPanel();

    ek::Settings& store = ek::Settings::getInstance();
    // One flag per area, so the tips open once in each area, at level 3. The flag is stored and
    // flushed before the tips are created.
    const std::string tipsKey = ek::formatString("isOpen%d", CurrentPhase);
    if (CurrentLevel == 3 && !store.getBoolForKey(tipsKey)) {
        store.setBoolForKey(tipsKey, true);
        store.flush();
        if (HIntPopup* tips = HIntPopup::create()) addChild(tips, kTipsZ, kTipsTag);
    }

    ek::EventDispatcher* dispatcher = ek::Director::getInstance()->getEventDispatcher();
    keyListener = addDelayedBackKey(this, &UpgradePopup::onKeyReleased, &UpgradePopup::EnabledKeyBack);
    touchListener = addTouchForwarding(this, &UpgradePopup::onTouchBegan, &UpgradePopup::onTouchMoved,
                                       &UpgradePopup::onTouchEnded, false);
    dispatcher->setEnabled(true);
    return true;
}

void UpgradePopup::buildFrame() {
    panelPicture = pictureAt(frameLayer, "upgrade_panel.png", ek::Vec2(512.0f, 768.0f));
    // Anchored at its top edge, so the panel hangs down from y 768 whatever the height of its
    // picture.
    panelPicture->setAnchorPoint(ek::Vec2(0.5f, 1.0f));
    levelLabel =
        centredLabel(frameLayer, MultiLanguage(captions[kLevel]) + ek::formatString(" %d", CurrentLevel),
                     kFont, 100.0f, ek::Vec2(225.0f, 730.0f), ek::Size(150.0f, 60.0f), kWhite);
    levelLabel->enableOutline(ek::Color4B(37, 116, 160, 255), 2);
    backButton = pictureAt(frameLayer, "upgrade_back.png", ek::Vec2(100.0f, 717.0f));
    rays = pictureAt(frameLayer, "StoreRays.png", ek::Vec2(925.0f, 715.0f));
    rays->setScale(0.7f);
    rays->runAction(ek::RepeatForever::create(ek::RotateBy::create(10.0f, 360.0f)));
    playButton = pictureAt(frameLayer, "upgrade_play.png", ek::Vec2(925.0f, 715.0f));
    scorePanel = ScorePanel::create();
    if (scorePanel) {
        scorePanel->setPosition(70.0f, -5.0f);
        frameLayer->addChild(scorePanel, 2);
    }
}

// Builds the panel once with empty texts; chooseItem fills it for the tapped station. Scale 0
// means closed and 1 fully open, and onTouchBegan compares with exactly these values, so any
// animation of the panel must end on one of them.
void UpgradePopup::buildAskPanel() {
    askBack = ek::LayerColor::create(ek::Color4B(0, 0, 0, 0), 1300.0f, 768.0f);
    askBack->setPosition(-static_cast<float>(I5_Width), 0.0f);
    addChild(askBack, 1);
    askPanel = ek::Layer::create();
    askPanel->setScale(0.0f);
    addChild(askPanel, 1);
    askPicture = pictureAt(askPanel, "UpgradeAskPopup.png", ek::Vec2(512.0f, 384.0f));
    titleLabel = centredLabel(askPanel, "", kTitleFont, 100.0f, ek::Vec2(512.0f, 540.0f),
                              ek::Size(450.0f, 50.0f), kBrown);
    titleLabel->enableOutline(kGold, 2);
    askCloseButton = pictureAt(askPanel, "CloseButton.png", ek::Vec2(825.0f, 490.0f));
    infoLabel =
        centredLabel(askPanel, "", kFont, 100.0f, ek::Vec2(375.0f, 380.0f), ek::Size(280.0f, 230.0f), kWhite);
    infoLabel->enableOutline(kBlueOutline, 1);
    infoLabel->enableShadow(ek::Color4B(0, 0, 0, 150), ek::Size(2.0f, -2.0f), 2);
    preview = pictureAt(askPanel, "", ek::Vec2(632.0f, 350.0f));
    askCoin = pictureAt(askPanel, "UpgradeAskCoin.png", ek::Vec2(320.0f, 240.0f));
    askPriceLabel = centredLabel(askPanel, "", kFont, 100.0f,
                                 ek::Vec2(askCoin->getBoundingBox().getMaxX() + 45.0f, 240.0f),
                                 ek::Size(90.0f, 40.0f), kBrown);
    askPriceLabel->enableOutline(kGold, 2);
    buyButton = pictureAt(askPanel, "GreenButton.png", ek::Vec2(512.0f, 180.0f));
    // The tag is the index of the chosen item, and -1 means that none is chosen. chooseItem sets
    // it and buy consumes it.
    buyButton->setTag(-1);
    buyCaption = centredLabel(buyButton, MultiLanguage(captions[kBuy]), kFont, 50.0f, centreOf(buyButton),
                              ek::Size(150.0f, 40.0f), ek::Color4B(4, 90, 4, 255));
    buyCaption->enableOutline(kWhite, 3);
}

// Same open and closed scales as the ask panel. It opens over the ask panel after a purchase, and
// closeBothPanels then closes the two together.
void UpgradePopup::buildOkPanel() {
    okBack = ek::LayerColor::create(ek::Color4B(0, 0, 0, 0), 1300.0f, 768.0f);
    okBack->setPosition(-static_cast<float>(I5_Width), 0.0f);
    addChild(okBack, 1);
    okPanel = ek::Layer::create();
    okPanel->setScale(0.0f);
    addChild(okPanel, 1);
    okPicture = pictureAt(okPanel, "UpgradeOkPopup.png", ek::Vec2(512.0f, 384.0f));
    okMessage = centredLabel(okPanel, MultiLanguage(captions[kPurchased]), kFont, 100.0f,
                             ek::Vec2(512.0f, 400.0f), ek::Size(350.0f, 100.0f), kWhite);
    okMessage->enableOutline(kBlueOutline, 1);
    okMessage->enableShadow(ek::Color4B(0, 0, 0, 150), ek::Size(2.0f, -2.0f), 2);
    continueButton = pictureAt(okPanel, "YellowButton.png", ek::Vec2(512.0f, 300.0f));
    continueCaption =
        centredLabel(continueButton, MultiLanguage(captions[kContinue]), kFont, 100.0f,
                     centreOf(continueButton), ek::Size(150.0f, 40.0f), ek::Color4B(125, 60, 4, 255));
    continueCaption->enableOutline(ek::Color4B(255, 195, 62, 255), 3);
}

void UpgradePopup::update(float /*dt*/) {}

void UpgradePopup::onKeyReleased(ek::EventKeyboard::KeyCode, ek::Event*) {}

// Swallowing starts at once, so touches claimed here no longer reach listeners behind the popup.
// The action on contentLayer lasts one second, and onTouchBegan ignores taps for as long as it
// runs.
void UpgradePopup::ShowPopup() {
    _shown = true;
    touchListener->setSwallowTouches(true);
    darkBack->runAction(ek::Sequence::create(ek::DelayTime::create(0.5f), ek::FadeTo::create(0.5f, 150)));
    contentLayer->runAction(ek::Sequence::create(ek::DelayTime::create(0.5f),
                                                 ek::EaseBackOut::create(ek::ScaleTo::create(0.5f, 1.0f))));
}

// Closes after half a second, and the guard keeps a second call from starting the area's view
// twice. The parent is told to start its view only if it is a PlayArea.
void UpgradePopup::HidePopup() {
    if (_closing) return;
    _closing = true;
    darkBack->runAction(ek::Sequence::create(ek::DelayTime::create(0.5f),
                                             ek::CallFunc::create([this] { darkBack->setOpacity(0); })));
    contentLayer->runAction(ek::Sequence::create(ek::DelayTime::create(0.5f), ek::Hide::create()));
    runAction(ek::Sequence::create(ek::DelayTime::create(0.5f), ek::CallFunc::create([this] {
                                       // Removal from the parent may drop the last other reference
                                       // while this callback is still running. The local reference
                                       // keeps the popup alive until the callback ends.
                                       ek::RefPtr<UpgradePopup> self(this);
                                       _shown = false;
                                       touchListener->setSwallowTouches(false);
                                       if (auto* area = dynamic_cast<PlayArea*>(getParent()))
                                           area->StartView();
                                       removeFromParent();
                                   })));
}

// Badges, coin boxes and price labels hang below the items and leave the scene with them. Their
// lists hold plain pointers, so they must be emptied in the same step.
void UpgradePopup::clearItems() {
    for (ek::Sprite* item : items) item->removeFromParent();
    items.clear();
    coinBoxes.clear();
    badges.clear();
    priceLabels.clear();
}

// Rebuilds the copies from scratch. Every list gets one entry per station, even for a null station
// or one without a placement, because the index is what links a tap, the buy button and the
// station.
void UpgradePopup::HighLightItemForUpgrade(const std::vector<ek::Sprite*>& stationList,
                                           const std::vector<int>& upgradeTypes) {
    clearItems();
    // The lists stay index for index, so only as many stations as there are types count.
    const std::size_t count = std::min(stationList.size(), upgradeTypes.size());
    stations.assign(stationList.begin(), stationList.begin() + static_cast<std::ptrdiff_t>(count));
    types.assign(upgradeTypes.begin(), upgradeTypes.begin() + static_cast<std::ptrdiff_t>(count));
    const AreaUpgradeData* data = upgradeData();

    for (std::size_t i = 0; i < count; ++i) {
        ek::Sprite* station = stationList[i];
        const int type = upgradeTypes[i];
        ek::Sprite* item = pictureAt(contentLayer, station ? station->getName() : std::string(), ek::Vec2());
        items.push_back(item);
        // Visibility in the area is the mark of ownership: a hidden station has not been bought
        // and shows the lock. upgradeStation makes the same test.
        const bool bought = station && station->isVisible();
        ek::Sprite* badge = pictureAt(item, bought ? "upgrade_arrow.png" : "upgrade_lock.png", ek::Vec2());
        // The badge stands on its bottom edge and the coin box hangs from its top edge, so one
        // shared point puts the badge directly above the box.
        badge->setAnchorPoint(ek::Vec2(0.5f, 0.0f));
        badge->runAction(ek::RepeatForever::create(ek::Sequence::create(
            ek::ScaleTo::create(0.2f, 1.2f), ek::EaseBackIn::create(ek::ScaleTo::create(0.3f, 1.0f)))));
        badges.push_back(badge);
        ek::Sprite* coinBox = pictureAt(item, "upgrade_coinbox.png", ek::Vec2());
        coinBox->setAnchorPoint(ek::Vec2(0.5f, 1.0f));
        pictureAt(coinBox, "upgrade_coin.png", ek::Vec2(18.0f, 15.0f));
        coinBoxes.push_back(coinBox);

        // Stays null for an item without a placement, and the null is still pushed to keep the
        // index. buy tests for it.
        ek::Label* price = nullptr;
        if (data) {
            // chooseItem and buy read the type back from this tag, so the station's tag must not
            // be used for anything else while the shop is open.
            if (station) station->setTag(type);
            const Placement* row = placementOf(CurrentPhase, type);
            if (row && station && station->getParent()) {
                // Goes through world space because the station and its copy have different
                // parents.
                const ek::Vec2 world = station->getParent()->convertToWorldSpace(station->getPosition());
                item->setPosition(contentLayer->convertToNodeSpace(world) + row->offset);
                item->setFlippedX(row->mirrored);
                const ek::Vec2 point = row->fromCentre ? centreOf(item) + row->point : row->point;
                coinBox->setPosition(point);
                // A box that would hang off the screen (mom care's second yoga mat stands at its bottom
                // edge) comes in, its badge with it.
                const ek::Vec2 shift = shiftIntoWindow(coinBox);
                coinBox->setPosition(point + shift);
                badge->setPosition(point + shift);
                price = centredLabel(coinBox, ek::formatString("%d", data->getCoin(type)), kFont, 20.0f,
                                     ek::Vec2(53.0f, 15.0f), ek::Size(40.0f, 20.0f), kWhite);
            }
            // Status 3 is the last one sold, so the finished station's copy is moved out of reach.
            if (data->getUpgradeStatus(type) >= 3) item->setPosition(kParked);
        }
        priceLabels.push_back(price);
    }
}

// Stations are held weakly; one that has been destroyed appears as null, so the list keeps its
// length and order.
std::vector<ek::Sprite*> UpgradePopup::getStations() const {
    std::vector<ek::Sprite*> list;
    for (const ek::WeakPtr<ek::Sprite>& station : stations) list.push_back(station.get());
    return list;
}

// Tests the touchPoint stored by the touch handlers, so that must be current. The point goes
// through world space into the button's parent, where the bounding box is measured; this keeps the
// test right inside a scaled panel.
bool UpgradePopup::hitsButton(ek::Node* button) const {
    if (!button || !button->getParent()) return false;
    const ek::Vec2 world = convertToWorldSpace(touchPoint);
    return button->getBoundingBox().containsPoint(button->getParent()->convertToNodeSpace(world));
}

// Handles one tap, in order: play, back, the ask panel, the ok panel, then the stations. Every
// path claims the touch except a purchase that fails for lack of coins.
bool UpgradePopup::onTouchBegan(ek::Touch* touch, ek::Event*) {
    touchPoint = convertTouchToNodeSpace(touch);
    const ek::Vec2 world = touch->getLocation();
    // Taps are claimed but ignored while the popup closes, leaves or animates its content. A
    // running action on contentLayer thus works as a lock.
    if (_closing || _leaving || contentLayer->getNumberOfRunningActions() > 0) return true;

    if (isTapped(playButton, world, false)) {
        TapEffect(playButton);
        TapSound();
        isOpenStorePopup = true;
        HidePopup();
        return true;
    }
    if (hitsButton(backButton)) {
        TapEffect(backButton);
        TapSound();
        leaveForLevelGrid();
        return true;
    }
    // True only with the ask panel fully open and the ok panel fully closed. While either is part
    // way through scaling, the ask panel's buttons do not react.
    const bool asking = askPanel->getScaleX() == 1.0f && okPanel->getScaleX() == 0.0f;
    if (asking && hitsButton(buyButton)) return buy();
    if (asking && hitsButton(askCloseButton)) {
        TapEffect(askCloseButton);
        TapSound();
        closeAskPanel();
        buyButton->setTag(-1);
        return true;
    }
    if (okPanel->getScaleX() == 1.0f && hitsButton(continueButton)) {
        TapEffect(continueButton);
        TapSound();
        closeBothPanels();
        return true;
    }
    // An ask panel that is open or still moving blocks the stations behind it, so the chosen item
    // cannot change under the player.
    if (askPanel->getScaleX() != 0.0f) return true;

    // Runs backwards because later items are drawn over earlier ones: where two overlap, the upper
    // one gets the tap.
    for (std::size_t i = items.size(); i-- > 0;) {
        if (isTapped(items[i], world, false) || isTapped(badges[i], world, false) ||
            isTapped(coinBoxes[i], world, false)) {
            chooseItem(static_cast<int>(i));
            break;
        }
    }
    return true;
}

void UpgradePopup::onTouchMoved(ek::Touch* touch, ek::Event*) {
    touchPoint = convertTouchToNodeSpace(touch);
}

void UpgradePopup::onTouchEnded(ek::Touch* touch, ek::Event*) {
    touchPoint = convertTouchToNodeSpace(touch);
}

// Waits 0.45 s before the scene change. _leaving is set at once, so further taps in that time do
// nothing.
void UpgradePopup::leaveForLevelGrid() {
    _leaving = true;
    isOpenStorePopup = true;
    contentLayer->runAction(ek::Sequence::create(ek::DelayTime::create(0.45f), ek::CallFunc::create([] {
                                                     if (ek::Scene* grid = SubLevelScreen::createScene())
                                                         ek::Director::getInstance()->replaceScene(grid);
                                                 })));
}

// Fills the ask panel for one station and opens it. Without config data, or when the station no
// longer exists, it returns before anything is shown.
void UpgradePopup::chooseItem(int item) {
    const AreaUpgradeData* data = upgradeData();
    ek::Sprite* station = stations[item].get();
    if (!data || !station) return;
    TapEffect(coinBoxes[item]);
    TapSound();
    askPanel->runAction(ek::EaseBackOut::create(ek::ScaleTo::create(0.5f, 1.0f)));
    askBack->runAction(ek::FadeTo::create(0.5f, 150));

    const int type = station->getTag();
    const int status = data->getUpgradeStatus(type);
    titleLabel->setString(data->getUpgradeInfoTitle(type, status));
    infoLabel->setString(data->getUpgradeInfo(type, status));
    askPriceLabel->setString(ek::formatString("%d", data->getCoin(type)));

    // The preview shows what the purchase would give: a station at status 1 whose name ends in
    // "1_upgrade.png" previews the "2_upgrade.png" picture. Where the name carries no level, it is
    // the same picture.
    const std::string next =
        upgradeNameAtLevel(station->getName(), upgradeLevelDigitFromEnd(CurrentPhase, type), status + 1);
    if (next.empty()) {
        ek::logError("UpgradePopup: station name \"%s\" is no upgrade picture", station->getName().c_str());
        // Clears the preview, which would otherwise still show the station chosen before.
        preview->setTexture(static_cast<ek::Texture2D*>(nullptr));
    } else {
        preview->setTexture(next);
    }
    buyButton->setTag(item);
    preview->setPosition(CurrentPhase == 3 ? ek::Vec2(672.0f, 370.0f) : ek::Vec2(652.0f, 370.0f));
}

// Completes the purchase chosen by chooseItem, or opens the shortage popup and closes the panels.
// Returns whether the touch is claimed, not whether something was bought.
bool UpgradePopup::buy() {
    TapEffect(buyButton);
    TapSound();
    const int item = buyButton->getTag();
    // Cleared before anything is paid. A second tap that arrives before the ok panel starts to
    // grow finds -1 and returns below without buying again.
    buyButton->setTag(-1);
    const AreaUpgradeData* data = upgradeData();
    if (!data || item < 0 || item >= static_cast<int>(items.size())) return true;
    ek::Sprite* station = stations[item].get();
    const int type = station ? station->getTag() : types[item];

    // The price is the config's, not the text of a label: it cannot drift from what is stored.
    const int price = data->getCoin(type);
    // A balance equal to the price is enough: 50 coins buy an item that costs 50.
    if (price > getTotalCoins()) {
        if (InsufficientCoinPopup* shortage = InsufficientCoinPopup::create()) {
            shortagePopup = ek::WeakPtr<InsufficientCoinPopup>(shortage);
            addChild(shortage, kShortageZ);
            shortage->ShowPopup();
        }
        askPanel->runAction(ek::EaseBackIn::create(ek::ScaleTo::create(0.5f, 0.0f)));
        okPanel->runAction(ek::ScaleTo::create(0.5f, 0.0f));
        askBack->runAction(ek::FadeOut::create(0.5f));
        okBack->runAction(ek::FadeOut::create(0.5f));
        return false;
    }
    okPanel->runAction(ek::EaseBackOut::create(ek::ScaleTo::create(0.5f, 1.0f)));
    okBack->runAction(ek::FadeTo::create(0.5f, 150));
    {
        // The price and what it buys (the status, and what the area stores with it) go in one
        // flush: flushed apart, a kill between them kept the coins spent and the station not bought.
        const ek::Settings::FlushGroup purchase(ek::Settings::getInstance());
        addTotalCoins(-price);
        flyCoins();
        // Runs before the area is told, so the new status is already stored when the area updates
        // what goes with the station.
        if (station) upgradeStation(item, station, type);

        if (PlayArea* area = PlayArea::areaOf(this)) {
            if (auto* hospital = dynamic_cast<Phase1*>(area)) {
                hospital->ShowAccesoriesAfterUnlock(type);
            } else {
                area->UpgradeAccesories(type);
            }
        }
    }
    // Asks for the price again now that the status may have changed, so the coin box does not keep
    // the text written before the purchase.
    if (ek::Label* label = priceLabels[item]) label->setString(ek::formatString("%d", data->getCoin(type)));
    return true;
}

// Display only; the balance has already been changed by buy. The coins start 0.05 s apart and fly
// for 0.2 s, so the tenth starts at 0.45 s and arrives at 0.65 s. A coin whose picture cannot be
// created is skipped.
void UpgradePopup::flyCoins() {
    const ek::Vec2 target =
        convertToNodeSpace(askCoin->getParent()->convertToWorldSpace(askCoin->getPosition()));
    for (int j = 0; j < 10; ++j) {
        ek::Sprite* coin = ek::Sprite::create("SingleCoin.png");
        if (!coin) continue;
        coin->setVisible(false);
        coin->setPosition(CoinDestination);
        addChild(coin, kFlyingCoinZ);
        coin->runAction(ek::Sequence::create(ek::DelayTime::create(j * 0.05f), ek::Show::create(),
                                             ek::CallFunc::create([j] {
                                                 // Only the second coin plays the sound, so it is
                                                 // heard once per purchase.
                                                 if (j == 1) StarCollectSFX();
                                             }),
                                             ek::MoveTo::create(0.2f, target), ek::RemoveSelf::create()));
    }
}

// A hidden station is bought for the first time: it appears with the picture it has and gets
// status 1. A visible one moves up a level: "bed1_upgrade.png" makes the station show "bed2.png",
// while its copy shows "bed2_upgrade.png".
void UpgradePopup::upgradeStation(int item, ek::Sprite* station, int type) {
    const AreaUpgradeData* data = upgradeData();
    if (!station->isVisible()) {
        if (CurrentPhase == 4) data->setUnlockLevel(type, 1);
        station->setVisible(true);
        data->setUpgradeStatus(type, 1);
        badges[item]->setTexture("upgrade_arrow.png");
        return;
    }
    const std::string name = station->getName();
    const int digitFromEnd = upgradeLevelDigitFromEnd(CurrentPhase, type);
    // The level comes from the digit in the name where there is one, otherwise from the stored
    // status.
    int level = digitFromEnd > 0 ? levelOfUpgradeName(name, digitFromEnd) : data->getUpgradeStatus(type);
    const std::string picture = scenePictureOf(name);
    const std::string nextName = upgradeNameAtLevel(name, digitFromEnd, level + 1);
    if (level < 0 || nextName.empty()) {
        // A name of another shape keeps its pictures; the purchase is stored all the same.
        ek::logError("UpgradePopup: station name \"%s\" is no upgrade picture", name.c_str());
        level = data->getUpgradeStatus(type);
    } else {
        station->setTexture(scenePictureOf(nextName));
        // The name has to follow the picture, because the next purchase and the next preview read
        // the level from it.
        station->setName(nextName);
        items[item]->setTexture(nextName);
    }
    if (CurrentPhase == 2) {
        ek::log("str == %s", picture.c_str());
        ek::log(" j == %d", level);
    }
    data->setUpgradeStatus(type, level + 1);
    // Going from level 2 to 3 completes the station, so its copy leaves the shop at once, by the
    // same limit that HighLightItemForUpgrade uses.
    if (level + 1 >= 3) items[item]->setPosition(kParked);
}

// Leaves the buy button's tag alone; whoever closes the panel without a purchase resets it.
// Stations stay untappable for the half second that the panel takes to reach scale 0.
void UpgradePopup::closeAskPanel() {
    askPanel->runAction(ek::EaseBackIn::create(ek::ScaleTo::create(0.5f, 0.0f)));
    askBack->runAction(ek::FadeOut::create(0.5f));
}

void UpgradePopup::closeBothPanels() {
    closeAskPanel();
    okPanel->runAction(ek::ScaleTo::create(0.5f, 0.0f));
    okBack->runAction(ek::FadeOut::create(0.5f));
}

void UpgradePopup::EnableTouch() {
    if (touchListener) touchListener->setEnabled(true);
}

void UpgradePopup::DisableTouch() {
    if (touchListener) touchListener->setEnabled(false);
}

// Blocks touches for the given time. The pending timer is removed first, so a new call restarts
// the wait: calls with 2 s at times 0 and 1 enable touch at 3, not at 2.
void UpgradePopup::TouchMethod(float seconds) {
    DisableTouch();
    unschedule(kEnableTouchKey);
    scheduleOnce([this](float) { EnableTouch(); }, seconds, kEnableTouchKey);
}

void UpgradePopup::EnabledKeyBack() {
    if (keyListener) keyListener->setEnabled(true);
}

void UpgradePopup::DisableKeyBack() {
    if (keyListener) keyListener->setEnabled(false);
}
