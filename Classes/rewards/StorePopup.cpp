/*
 * Runs a store of three tabs whose first item is paid for by watching a video, with one
 * five-minute wait shared by all three. A tap on such an item asks for the video and starts a
 * poll; CheckPurchases finds the stored flag, pays the item's amount and books the wait.
 * UpdateTimer shows the wait as greyed items with a clock, and tick ends it. The popup is hidden
 * rather than removed, so ShowPopup and HidePopup can alternate; ShowPopup picks no tab, which is
 * left to the three Open methods.
 */
#include "rewards/StorePopup.h"

#include <algorithm>
#include <cstdlib>

#include "actions/Ease.h"
#include "base/Log.h"
#include "core/Effects.h"
#include "core/Globals.h"
#include "core/MSSprite.h"
#include "core/MultiLanguage.h"
#include "core/Sounds.h"
#include "core/demoClass.h"
#include "hud/Balances.h"
#include "hud/Refills.h"
#include "platform/Seams.h"
#include "rewards/DailyChallenge.h"
#include "rewards/RewardEffects.h"
#include "scene/Create.h"
#include "scene/Director.h"
#include "storage/Settings.h"
#include "ui/Button.h"
#include "ui/ScrollView.h"

namespace {

constexpr const char* kTimerName = "Coin";
constexpr const char* kPollKey = "CheckPurchases";
constexpr const char* kFont = "ARLRDBD.TTF";
constexpr const char* kTitleFont = "cartoonist_kooky.ttf";
constexpr float kWait = 300.0f;
const ek::Vec2 kParked(100000, 100000);
const ek::Vec2 kListPosition(61, 47);
const ek::Size kListSize(605, 440);
const ek::Color3B kWhite(255, 255, 255);
// One step below white: it looks white, but isWhite fails on it, and that is how a tap on the tab
// already open is ignored.
const ek::Color3B kOpenTab(254, 254, 254);
const ek::Color3B kGreyTab(166, 166, 166);
const ek::Color3B kResting(100, 100, 100);

struct FreeItem {
    int tab;
    const char* key;
};
// Poll order.
const FreeItem kFreeItems[] = {{StorePopup::kCoinTab, "CoinBestValue"},
                               {StorePopup::kDiamondTab, "DiamondBestValue"},
                               {StorePopup::kToyTab, "ToyBestValue"}};

ek::Settings& store() {
    return ek::Settings::getInstance();
}

const char* packPicture(int tab) {
    return tab == StorePopup::kCoinTab      ? "StoreCoins%d.png"
           : tab == StorePopup::kDiamondTab ? "StoreDiamonds%d.png"
                                            : "StoreToys%d.png";
}

const char* currencyIcon(int tab) {
    return tab == StorePopup::kCoinTab      ? "StoreCoinIcon.png"
           : tab == StorePopup::kDiamondTab ? "StoreDiamondIcon.png"
                                            : "StoreToyIcon.png";
}

bool isWhite(const ek::Node* node) {
    const ek::Color3B c = node->getColor();
    return c.r == 255 && c.g == 255 && c.b == 255;
}

}  // namespace

StorePopup* StorePopup::create() {
    return ek::createWithInit<StorePopup>();
}

ek::Scene* StorePopup::createScene() {
    return createFrontEndScene<StorePopup>();
}

StorePopup::Tab* StorePopup::tabOf(int tabTag) {
    for (Tab& tab : tabs) {
        if (tab.tag == tabTag) return &tab;
    }
    return nullptr;
}

ek::ui::Button* StorePopup::freeItem(int tabTag) {
    Tab* tab = tabOf(tabTag);
    return tab && !tab->items.empty() ? tab->items.front() : nullptr;
}

bool StorePopup::init() {
    if (!ek::Layer::init()) return false;
    demoClass::TevPromotion_ShowHomeScreenPopup(false);
    demoClass::TevPromotion_HideMoreButton();

    offset = 130.0f;
    itemSpacing = 295;
    tabs[0].tag = kCoinTab;
    tabs[0].amounts = {"300"};
    tabs[0].texts = {"Watch Ad to get free Coins"};
    tabs[1].tag = kDiamondTab;
    tabs[1].amounts = {"5"};
    tabs[1].texts = {"Watch Ad to get free Diamonds"};
    tabs[2].tag = kToyTab;
    tabs[2].amounts = {"10"};
    tabs[2].texts = {"Watch Ad to get free Toys"};
    titles = {"Coins Shop", "Diamonds Shop", "Toys Shop", "Best value"};

    const ek::Size win = ek::Director::getInstance()->getWinSize();
    backdrop = ek::LayerColor::create(ek::Color4B(0, 0, 0, 0), 1300, win.height);
    backdrop->setPosition(-offset, 0);
    backdrop->setScale(1.2f);
    addChild(backdrop);
    panel = ek::Layer::create();
    // Scale 0 at the top of the screen is the closed state, the same one HidePopup returns to;
    // openTab reads the zero scale as closed.
    panel->setScale(0.0f);
    panel->setPosition(100, win.height);
    addChild(panel);

    board = MSSprite::create("StorePopup.png");
    board->setPosition(415, 385);
    panel->addChild(board);
    title = addRewardLabel(panel, MultiLanguage(titles[0]), kTitleFont, 50, {415, 630}, {400, 45},
                           ek::Color4B(139, 66, 3, 255));
    title->enableOutline(ek::Color4B(255, 198, 0, 255), 3);

    for (Tab& tab : tabs) {
        tab.list = ek::ui::ScrollView::create();
        tab.list->setContentSize(kListSize);
        tab.list->setDirection(ek::ui::ScrollView::Direction::HORIZONTAL);
        tab.list->setScrollBarEnabled(false);
        tab.list->setTouchEnabled(true);
        tab.list->setBounceEnabled(true);
        tab.list->setPosition(kListPosition);
        board->addChild(tab.list);
        // amounts and texts are read by the same index, so a new amount needs a text at its place,
        // or the read runs past the end of texts.
        for (std::size_t i = 0; i < tab.amounts.size(); ++i)
            CreateItemButton(tab.tag, tab.amounts[i], MultiLanguage(tab.texts[i]));
        // Comes after the buttons because the width is counted from them: one item gives 1 x 295.
        // The jump to the right end then gives the tab's first opening a way to sweep back from.
        tab.list->setInnerContainerSize(ek::Size(
            static_cast<float>(tab.items.size()) * static_cast<float>(itemSpacing), kListSize.height));
        tab.list->jumpToRight();
    }

    highlight = MSSprite::create("StoreSelection.png");
    highlight->setPosition(kParked);
    panel->addChild(highlight);
    const char* const tabPictures[3] = {"StoreCoinButton.png", "StoreDiamondButton.png",
                                        "StoreToyButton.png"};
    const float tabX[3] = {225, 415, 605};
    for (int i = 0; i < 3; ++i) {
        tabs[i].button = MSSprite::create(tabPictures[i]);
        tabs[i].button->setPosition(tabX[i], 105);
        panel->addChild(tabs[i].button);
    }
    tabs[0].button->setColor(kGreyTab);
    closeButton = MSSprite::create("CloseButton.png");
    closeButton->setPosition(740, 575);
    panel->addChild(closeButton);

    getSystemTime(kTimerName);
    // A stored false means the wait is still on, hence the negation: the argument is true for
    // resting.
    UpdateTimer(!store().getBoolForKey("TimeOver_Coin"));

    finishFrame(FrameOptions{});
    ShowPopup();
    return true;
}

// Items are numbered by how many the tab already holds, so the call order sets their place. The
// centre lies half a step in: 295 x 0 + 147 = 147 for the first item and 295 + 147 = 442 for a
// second. The same number goes into the action tag, from which itemPressed gets the index back.
void StorePopup::CreateItemButton(int tabTag, const std::string& amount, const std::string& text) {
    Tab* tab = tabOf(tabTag);
    if (!tab) return;
    const int n = static_cast<int>(tab->items.size());
    ek::ui::Button* item = ek::ui::Button::create("StoreItembox.png", "StoreItembox.png", "");
    tab->items.push_back(item);
    item->setPosition(ek::Vec2(static_cast<float>(itemSpacing * n + itemSpacing / 2), 225));
    item->setActionTag(tabTag + n);
    item->addTouchEventListener([this, tabTag](ek::Ref* sender, ek::ui::Widget::TouchEventType type) {
        if (tabTag == kCoinTab) {
            CoinButtonPressed(sender, type);
        } else if (tabTag == kDiamondTab) {
            DiamondButtonPressed(sender, type);
        } else {
            ToysButtonPressed(sender, type);
        }
    });
    tab->list->addChild(item);

    MSSprite* rays = MSSprite::create("StoreRays.png");
    rays->setPosition(155, 220);
    item->addChild(rays, 0, kRaysTag);
    rays->runAction(ek::RepeatForever::create(ek::RotateBy::create(1.0f, 90.0f)));
    MSSprite* pack = MSSprite::create(ek::formatString(packPicture(tabTag), n));
    pack->setPosition(165, 170);
    item->addChild(pack);
    MSSprite* icon = MSSprite::create(currencyIcon(tabTag));
    icon->setPosition(80, 95);
    item->addChild(icon);
    addRewardLabel(item, amount, kFont, 40, {175, 95}, {140, 40}, ek::Color4B::WHITE);
    // The pieces below belong to the video item; a further item shows just its rays, pack, icon
    // and amount.
    if (n != 0) return;

    ek::Label* label = addRewardLabel(item, text, kFont, 40, {164, 45}, {200, 60}, ek::Color4B::BLACK);
    label->setScale(0.8f);
    MSSprite* video = MSSprite::create("StoreWatchAd.png");
    video->setPosition(100, tabTag == kCoinTab ? 225 : 185);
    item->addChild(video);
    const ek::Size box = item->getContentSize();
    MSSprite* badge = MSSprite::create("StoreBestValue.png");
    badge->setPosition(box.width / 2, box.height - 30);
    item->addChild(badge, 0, kBadgeTag);
    ek::Label* best = addRewardLabel(badge, MultiLanguage(titles[3]), kTitleFont, 100,
                                     {badge->getContentSize().width / 2, 36}, {140, 20}, ek::Color4B::WHITE);
    best->setTag(kBadgeTag);
}

void StorePopup::ShowPopup() {
    shown = true;
    // A closing less than a second ago would switch the reopened store's taps off.
    unschedule("HideTouches");
    EnableTouch();
    touchListener->setSwallowTouches(true);
    isOpenStorePopup = false;
    // While an opening is still waiting or running, a second call ends here, so backdrop and panel
    // do not get the same sequence twice. Touches and flags are set before this test and take
    // effect regardless.
    if (panel->getScale() >= 1.0f || panel->getNumberOfRunningActions() != 0) return;
    backdrop->runAction(ek::Sequence::create(ek::DelayTime::create(0.5f), ek::CallFunc::create([this] {
                                                 PopupEntrySound();
                                                 backdrop->setOpacity(200);
                                             })));
    // The scale and move actions have zero length, so after the half second the panel jumps to its
    // place at scale 0.9 instead of growing.
    panel->runAction(ek::Sequence::create(
        ek::DelayTime::create(0.5f),
        ek::Spawn::create(ek::ScaleTo::create(0.0f, 0.9f),
                          ek::EaseBackOut::create(ek::MoveTo::create(0.0f, {100, 50})))));
    PopupItemEffect(title, 0.2f, 1.2f, true);
    PopupItemEffect(tabs[0].button, 0.2f, 1.3f, true);
    PopupItemEffect(tabs[1].button, 0.2f, 1.4f, true);
    PopupItemEffect(tabs[2].button, 0.2f, 1.5f, true);
    PopupItemEffect(closeButton, 0.2f, 1.6f, true);
    PopupItemEffect(highlight, 0.2f, 1.7f, true);
}

void StorePopup::HidePopup() {
    shown = false;
    isOpenStorePopup = true;
    // Stopping first drops an opening that has not finished, which would otherwise bring the panel
    // back after the close.
    backdrop->stopAllActions();
    panel->stopAllActions();
    const float height = ek::Director::getInstance()->getWinSize().height;
    backdrop->runAction(ek::Sequence::create(ek::DelayTime::create(0.5f),
                                             ek::CallFunc::create([] { PopupExitSound(); }),
                                             ek::FadeOut::create(0.0f)));
    panel->runAction(ek::Sequence::create(
        ek::DelayTime::create(0.5f),
        ek::Spawn::create(ek::MoveTo::create(0.0f, {100, height}), ek::ScaleTo::create(0.0f, 0.0f))));
    // Touches stay swallowed for one second, past the half-second wait, so a tap during the
    // closing does not reach the screen below. ShowPopup cancels this timer by its name.
    scheduleOnce(
        [this](float) {
            touchListener->setSwallowTouches(false);
            DisableTouch();
        },
        1.0f, "HideTouches");
}

// Puts the three tabs in one neutral state before one is opened. The actions are stopped before
// position, scale and colour are set, since a running hop or tint would overwrite the new values.
void StorePopup::CloseTabs() {
    for (Tab& tab : tabs) {
        tab.list->stopAllActions();
        tab.list->setPosition(kParked);
        tab.button->stopAllActions();
        tab.button->setScale(1.0f);
        tab.button->setColor(kWhite);
    }
}

void StorePopup::OpenCoinStore() {
    openTab(0);
}

void StorePopup::OpenDiamondStore() {
    openTab(1);
}

void StorePopup::OpenToyStore() {
    openTab(2);
}

void StorePopup::openTab(int index) {
    CloseTabs();
    Tab& tab = tabs[index];
    openTabTag = tab.tag;
    title->setString(MultiLanguage(titles[index]));
    highlight->setPosition(tab.button->getPosition());
    tab.button->runAction(ek::TintTo::create(0.5f, kOpenTab));
    tab.list->setLocalZOrder(1);
    tab.list->setPosition(kListPosition);

    // swept is read before it is set, so the slow scroll to the left happens on a tab's first
    // opening and later openings jump there. The lambda copies list and first because it runs
    // after this function has returned.
    const bool first = !tab.swept;
    tab.swept = true;
    ek::ui::ScrollView* list = tab.list;
    auto sweep = ek::CallFunc::create([list, first] {
        if (first) {
            list->scrollToLeft(1.0f, true);
        } else {
            list->jumpToLeft();
        }
    });
    auto jump = ek::EaseBackOut::create(ek::JumpBy::create(1.0f, ek::Vec2(0, 0), 20.0f, 1));
    // At scale 0 the panel has yet to appear, which takes half a second from ShowPopup; the extra
    // second keeps the hop and the sweep from passing unseen.
    if (panel->getScale() == 0.0f) {
        list->runAction(ek::Sequence::create(ek::DelayTime::create(1.0f), jump, sweep));
    } else {
        list->runAction(ek::Sequence::create(jump, sweep));
    }
}

bool StorePopup::onTouchesBegan(ek::Touch* touch, ek::Event*) {
    storeTouch(touch);
    if (hitsButton(closeButton)) {
        if (panel->getNumberOfRunningActions() == 0) {
            TapSound();
            TapEffect(closeButton);
            HidePopup();
        }
        return true;
    }
    for (int i = 0; i < 3; ++i) {
        if (!hitsButton(tabs[i].button)) continue;
        if (isWhite(tabs[i].button)) {
            openTab(i);
            TapEffect(tabs[i].button);
            TapEffect(highlight);
            TapSound();
        }
        return true;
    }
    return true;
}

void StorePopup::CoinButtonPressed(ek::Ref* sender, ek::ui::Widget::TouchEventType type) {
    itemPressed(kCoinTab, sender, type);
}

void StorePopup::DiamondButtonPressed(ek::Ref* sender, ek::ui::Widget::TouchEventType type) {
    itemPressed(kDiamondTab, sender, type);
}

void StorePopup::ToysButtonPressed(ek::Ref* sender, ek::ui::Widget::TouchEventType type) {
    itemPressed(kToyTab, sender, type);
}

// Handles the item taps of all three tabs and acts on the release. The wait is not tested here:
// UpdateTimer disables the first item's button, and this method relies on that. An item past the
// first gets the tap effect and nothing more.
void StorePopup::itemPressed(int tabTag, ek::Ref* sender, ek::ui::Widget::TouchEventType type) {
    if (type != ek::ui::Widget::TouchEventType::ENDED) return;
    Tab* tab = tabOf(tabTag);
    auto* button = dynamic_cast<ek::ui::Button*>(sender);
    if (!tab || tab->items.empty() || !button) return;
    const int i = button->getActionTag() - tabTag;
    if (i < 0 || i >= static_cast<int>(tab->items.size())) return;
    TapEffect(button);
    if (i != 0) return;
    for (const FreeItem& free : kFreeItems) {
        if (free.tab == tabTag) demoClass::showVideoAd(free.key, "");
    }
    schedule([this](float) { CheckPurchases(); }, kPollKey);
}

// Looks through the flags in poll order and pays at most one per call. The poll ends with the
// payment, so if the coin and toy flags are both set, the 300 coins are paid and the toy flag
// stays stored until a later tap starts the poll again.
void StorePopup::CheckPurchases() {
    for (const FreeItem& free : kFreeItems) {
        if (!demoClass::isItemUnlock(free.key)) continue;
        // The flag, the cool-down and the amount go in one flush: flushed apart, a kill between them
        // cleared the flag of a video that was never paid.
        const ek::Settings::FlushGroup payment(store());
        setSystemTime(kTimerName);
        store().setBoolForKey("TimeOver_Coin", false);
        store().flush();
        unschedule(kPollKey);
        store().setBoolForKey(free.key, false);
        store().flush();

        Tab* tab = tabOf(free.tab);
        // The text shown on the item is also the source of the number paid, so the two cannot
        // differ: "300" becomes 300. Text that does not start with a number would pay 0.
        const int amount = tab->amounts.empty() ? 0 : std::atoi(tab->amounts.front().c_str());
        ek::ui::Button* item = freeItem(free.tab);
        const ek::Vec2 from = item && item->getParent()
                                  ? item->getParent()->convertToWorldSpace(item->getPosition())
                                  : ek::Vec2(512, 384);
        if (free.tab == kCoinTab) {
            addTotalCoins(amount);
            addCoinEffect(this, from);
        } else if (free.tab == kDiamondTab) {
            addTotalDiamond(amount);
            addDimaondEffect(this, from);
        } else {
            addTotalToys(amount);
            addSagaChallengePoints(amount);
            addToysEffect(this, from);
        }
        // The flush group lives until this return, so the balance change above falls inside it; a
        // payment moved out of the loop body would not.
        return;
    }
}

void StorePopup::UpdateTimer(bool resting) {
    if (!resting) {
        for (int tabTag : {kCoinTab, kToyTab, kDiamondTab}) {
            ek::ui::Button* item = freeItem(tabTag);
            if (!item) continue;
            item->setEnabled(true);
            for (ek::Node* child : item->getChildren()) child->setColor(kWhite);
            if (ek::Node* badge = item->getChildByTag(kBadgeTag)) {
                if (ek::Node* text = badge->getChildByTag(kBadgeTag)) text->setColor(kWhite);
            }
            // The clock goes after the loop over the children, since removing one during it would
            // upset the iteration. Its removal also ends the countdown, whose action runs on the
            // coin clock's label.
            if (ek::Node* clock = item->getChildByTag(kClockTag)) clock->removeFromParent();
            if (tabTag == kCoinTab) {
                if (ek::Node* rays = item->getChildByTag(kRaysTag)) rays->setPosition(160, 215);
            }
        }
        return;
    }

    for (int tabTag : {kCoinTab, kDiamondTab, kToyTab}) {
        ek::ui::Button* item = freeItem(tabTag);
        if (!item) continue;
        item->setEnabled(false);
        for (ek::Node* child : item->getChildren()) child->setColor(kResting);
        if (ek::Node* rays = item->getChildByTag(kRaysTag)) {
            rays->setColor(kWhite);
            rays->setPosition(160, 215);
        }
        if (ek::Node* badge = item->getChildByTag(kBadgeTag)) {
            if (ek::Node* text = badge->getChildByTag(kBadgeTag)) text->setColor(kResting);
        }
        // Drops the clock of an earlier call, so an item does not carry two and the old countdown
        // stops. The new clock is added after the greying and keeps its own colour.
        if (ek::Node* old = item->getChildByTag(kClockTag)) old->removeFromParent();
        MSSprite* clock = MSSprite::create("StoreClock.png");
        clock->setPosition(160, 195);
        item->addChild(clock, 1, kClockTag);
        const ek::Size size = clock->getContentSize();
        // The label's centre lies one seventh of the height above the lower edge: at a height of
        // 140 it is 70 - 50 = 20. It has to be the clock's first child, because showCountdown and
        // the repeating action find it by that place.
        addRewardLabel(clock, "", kFont, 20, {size.width / 2, size.height / 2 - size.height / 2.8f}, size,
                       ek::Color4B::WHITE);
    }

    // r is used as the seconds still to wait: 125.7 gives 2 minutes and 5 seconds. A value above
    // 300 ends the wait, and the call with false takes back the greying just done without
    // recursing further. Exactly 0 counts as a wait that begins now and shows 05:00.
    const float r = getSystemTime(kTimerName);
    ek::log("TOTAL SECOND %f", static_cast<double>(r));
    if (r > kWait) {
        UpdateTimer(false);
        setSystemTime(kTimerName);
        return;
    }
    if (r == 0.0f) {
        countdownMinutes = 5;
        countdownSeconds = 0;
    } else {
        countdownMinutes = static_cast<int>(r / 60.0f);
        countdownSeconds = static_cast<int>(r - 60.0f * static_cast<float>(countdownMinutes));
    }
    showCountdown();
    // The first tick shows the same time again, so the items free on the tick r + 1 s from now.
    freeItemsDue = ek::Time::now() + 60 * countdownMinutes + countdownSeconds + 1;
    // One countdown drives the three clocks: the action sits on the coin clock's label, and tick
    // rewrites the labels of all tabs through showCountdown. Without a coin item there would be no
    // ticking.
    if (ek::ui::Button* coin = freeItem(kCoinTab)) {
        if (ek::Node* clock = coin->getChildByTag(kClockTag)) {
            if (!clock->getChildren().empty()) {
                clock->getChildren().front()->runAction(ek::RepeatForever::create(ek::Sequence::create(
                    ek::DelayTime::create(1.0f), ek::CallFunc::create([this] { tick(); }))));
            }
        }
    }
}

void StorePopup::showCountdown() {
    const std::string text = ek::formatString("%.2d:%.2d", countdownMinutes, countdownSeconds);
    for (int tabTag : {kCoinTab, kDiamondTab, kToyTab}) {
        ek::ui::Button* item = freeItem(tabTag);
        ek::Node* clock = item ? item->getChildByTag(kClockTag) : nullptr;
        if (!clock || clock->getChildren().empty()) continue;
        if (auto* label = dynamic_cast<ek::Label*>(clock->getChildren().front())) label->setString(text);
    }
}

void StorePopup::tick() {
    // Counted from the wall clock, not by the ticks, which stop while the app is in the background.
    const std::time_t left = freeItemsDue - ek::Time::now();
    // A clock set back meanwhile shows no more than the full wait.
    const int shown =
        left > 0 ? static_cast<int>(std::min<std::time_t>(left, static_cast<std::time_t>(kWait))) : 0;
    // A rest of 125 s gives 2 and 5. After a stay in the background longer than the wait, the rest
    // is negative and counts as 0, so the next tick frees the items.
    countdownMinutes = shown / 60;
    countdownSeconds = shown % 60;
    showCountdown();
    // Stands last because UpdateTimer removes the clock whose label is running this very action.
    // shown is the local number of seconds here, not the member that ShowPopup and HidePopup set.
    if (shown == 0) UpdateTimer(false);
}
