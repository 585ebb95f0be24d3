/*
 * Shows the achievements of the current area in a scrolling list and pays each finished one when
 * its button is pressed. init builds the frame once and parks the panel below the screen;
 * ShowPopup rebuilds the rows from the current area, progress and claim flags before bringing the
 * panel in, and HidePopup sends it back. One row index ties everything together: titles,
 * descriptions, rows, the claim button's tag and the saved flag. The same layer moves from host to
 * host through addToHost, so entering a scene again renews its listeners.
 */
#include "rewards/AchivementsPopup.h"

#include <algorithm>

#include "actions/Ease.h"
#include "areas/delivery/Phase3Config.h"
#include "areas/hospital/Phase1Config.h"
#include "areas/kidspark/Phase5Config.h"
#include "areas/momcare/Phase2Config.h"
#include "areas/playhouse/Phase4Config.h"
#include "base/Log.h"
#include "core/Effects.h"
#include "core/Globals.h"
#include "core/MSSprite.h"
#include "core/MultiLanguage.h"
#include "core/Sounds.h"
#include "core/TapTests.h"
#include "core/demoClass.h"
#include "frontend/PauseScreen.h"
#include "hud/Balances.h"
#include "platform/Seams.h"
#include "render/Texture2D.h"
#include "rewards/AchievementTables.h"
#include "rewards/RewardEffects.h"
#include "scene/Create.h"
#include "scene/Director.h"
#include "scene/ProgressTimer.h"
#include "storage/Settings.h"
#include "ui/Button.h"
#include "ui/ScrollView.h"

namespace {

// Used for both the row positions and the inner height of the list, which have to agree or the end
// rows fall outside the scroll range.
constexpr float kRowHeight = 140.0f;
constexpr const char* kBoardPicture = "AchivementsPopup.png";
constexpr const char* kFont = "ARLRDBD.TTF";
constexpr const char* kTitleFont = "cartoonist_kooky.ttf";
constexpr int kCoinReward = 1000;
constexpr int kDiamondReward = 5;
const ek::Color4B kBrown(139, 66, 3, 255);
const ek::Color4B kGold(255, 198, 0, 255);
const ek::Color4B kBlueOutline(8, 119, 161, 255);

ek::Settings& store() {
    return ek::Settings::getInstance();
}

// Area 2, row 5 gives "isClaimed_Phase2_Index_5". The row counts from 0 here, while progress ids
// count from 1. A changed format would make claimed rows claimable again.
std::string claimKey(int area, int row) {
    return ek::formatString("isClaimed_Phase%d_Index_%d", area, row);
}

float windowHeight() {
    return ek::Director::getInstance()->getWinSize().height;
}

}  // namespace

AchivementsPopup* AchivementsPopup::create() {
    return ek::createWithInit<AchivementsPopup>();
}

ek::Scene* AchivementsPopup::createScene() {
    return createFrontEndScene<AchivementsPopup>();
}

// The id is the row number plus one. The result is read as a percentage; an unknown area gives 0,
// which never shows a claim button.
float AchivementsPopup::progressOf(int area, int id) {
    switch (area) {
        case 1:
            return Phase1Config::getAchivementProgress(id);
        case 2:
            return Phase2Config::getAchivementProgress(id);
        case 3:
            return Phase3Config::getAchivementProgress(id);
        case 4:
            return Phase4Config::getAchivementProgress(id);
        case 5:
            return Phase5Config::getAchivementProgress(id);
        default:
            return 0.0f;
    }
}

void AchivementsPopup::addToHost(ek::Node* host, int z, int tag) {
    // When the layer already sits on this host nothing changes, not even its z order or tag.
    if (!host || getParent() == host) return;
    // The layer outlives its hosts: keep it alive while it changes parent.
    ek::RefPtr<AchivementsPopup> keep(this);
    // Removed without cleanup, so that the actions of the layer and its children are not thrown
    // away by the move.
    if (getParent()) removeFromParentAndCleanup(false);
    host->addChild(this, z, tag);
}

bool AchivementsPopup::init() {
    if (!ek::Layer::init()) return false;
    demoClass::TevPromotion_ShowHomeScreenPopup(false);
    demoClass::TevPromotion_HideMoreButton();
    offset = isIphone5 ? 130.0f : 0.0f;

    // Used by position: 0 for the title and the left heading, 1 for the right heading, 2 for an
    // open claim and 3 for a claimed one. The words are kept in English and translated where a
    // label is set.
    interfaceTexts = {"Achivement", "Reward", "Claim", "Achieved"};
    fillTables();

    const ek::Size win = ek::Director::getInstance()->getWinSize();
    // Starts fully transparent; ShowPopup raises the opacity to 200 and HidePopup fades it out
    // again.
    dim = ek::LayerColor::create(ek::Color4B(0, 0, 0, 0), 1300, win.height);
    dim->setPosition(-800 - offset, -800);
    dim->setScale(5.0f);
    addChild(dim);
    panel = ek::Layer::create();
    panel->setScale(0.8f);
    // One window height below its place, the same spot to which HidePopup returns it.
    panel->setPosition(0, -win.height);
    addChild(panel);

    board = MSSprite::create(kBoardPicture);
    board->setPosition(win.width / 2, win.height / 2);
    panel->addChild(board);
    closeButton = MSSprite::create("CloseButton.png");
    closeButton->setPosition(920, 610);
    panel->addChild(closeButton);
    title = addRewardLabel(board, MultiLanguage(interfaceTexts[0]), kTitleFont, 100,
                           {board->getContentSize().width / 2, 645}, {410, 60}, kBrown);
    title->enableOutline(kGold, 2);
    leftHeading = addRewardLabel(panel, MultiLanguage(interfaceTexts[0]), kFont, 100, {150, 575}, {300, 50},
                                 ek::Color4B::WHITE);
    leftHeading->setAnchorPoint(ek::Vec2(0, 0.5f));
    leftHeading->setHorizontalAlignment(ek::TextHAlignment::LEFT);
    rightHeading = addRewardLabel(panel, MultiLanguage(interfaceTexts[1]), kFont, 100, {860, 575}, {300, 50},
                                  ek::Color4B::WHITE);
    rightHeading->setAnchorPoint(ek::Vec2(1, 0.5f));
    rightHeading->setHorizontalAlignment(ek::TextHAlignment::RIGHT);
    for (ek::Label* heading : {leftHeading, rightHeading}) {
        heading->enableOutline(kBlueOutline, 2);
        heading->enableShadow(ek::Color4B(0, 0, 0, 150), ek::Size(2, -2), 2);
    }

    list = ek::ui::ScrollView::create();
    list->setContentSize(ek::Size(720, 440));
    list->setDirection(ek::ui::ScrollView::Direction::VERTICAL);
    list->setBounceEnabled(true);
    list->setPosition(ek::Vec2(75, 75));
    board->addChild(list, 0, kListTag);
    buildRows();

    finishFrame(FrameOptions{});
    holdBoardPicture(false);  // built hidden and off stage at start-up
    return true;
}

// Reads CurrentPhase at the time of the call, so a later change of area shows after the next
// ShowPopup. The English texts are stored untranslated, as they are the keys for MultiLanguage. An
// area without rows leaves both lists empty.
void AchivementsPopup::fillTables() {
    titles.clear();
    descriptions.clear();
    const AchievementRow* table = achievementRows(CurrentPhase);
    for (int k = 0; k < achievementRowCount(CurrentPhase); ++k) {
        titles.emplace_back(table[k].title);
        descriptions.emplace_back(table[k].description);
    }
}

void AchivementsPopup::buildRows() {
    // The labels and bars are children of the rows, so their lists are emptied along with the rows
    // and hold no pointer to a removed node.
    for (ek::Sprite* row : rows) row->removeFromParent();
    rows.clear();
    percentLabels.clear();
    progressBars.clear();
    claimLabels.clear();
    const int n = static_cast<int>(titles.size());
    for (int k = 0; k < n; ++k) buildRow(k, n);
    // 21 rows give an inner height of 2940, of which the list shows 440, a little over three rows.
    list->setInnerContainerSize(ek::Size(list->getContentSize().width, static_cast<float>(n) * kRowHeight));
}

void AchivementsPopup::buildRow(int k, int n) {
    // Capped because the claim button is shown on an exact comparison with 100: progress of 130
    // becomes 100 and shows it. Without the cap it would stay hidden and the bar would run past
    // its back.
    const float v = std::min(progressOf(CurrentPhase, k + 1), 100.0f);
    MSSprite* row = MSSprite::create("AchivementBox.png");
    // Scroll coordinates start at the bottom, so row 0 gets the highest place: with 21 rows it is
    // at 2870 and row 20 at 70.
    row->setPosition(list->getContentSize().width / 2 - 10, static_cast<float>(n - 1 - k) * kRowHeight + 70);
    list->addChild(row);
    rows.push_back(row);
    const float rowHeight = row->getContentSize().height;

    MSSprite* trophy = MSSprite::create("AchivementTrofy.png");
    trophy->setPosition(95, 60);
    row->addChild(trophy);
    ek::Label* rowTitle = addRewardLabel(row, MultiLanguage(titles[k]), kFont, 100, {190, rowHeight - 22},
                                         {385, 40}, ek::Color4B::WHITE);
    rowTitle->setAnchorPoint(ek::Vec2(0, 0.5f));
    rowTitle->setHorizontalAlignment(ek::TextHAlignment::LEFT);
    rowTitle->enableBold();
    rowTitle->setTag(kTitleTag);
    ek::Label* rowText = addRewardLabel(row, MultiLanguage(descriptions[k]), kFont, 100,
                                        {190, rowHeight - 50}, {385, 30}, ek::Color4B::WHITE);
    rowText->setAnchorPoint(ek::Vec2(0, 0.5f));
    rowText->setHorizontalAlignment(ek::TextHAlignment::LEFT);
    rowText->setTag(kDescriptionTag);

    MSSprite* back = MSSprite::create("AchivementProgessBack.png");
    back->setPosition(365, 25);
    row->addChild(back);
    const ek::Size backSize = back->getContentSize();
    MSSprite* barBack = MSSprite::create("AchivementProgessBarBack.png");
    barBack->setPosition(backSize.width / 2, backSize.height / 2);
    back->addChild(barBack);
    ek::ProgressTimer* bar = ek::ProgressTimer::create(MSSprite::create("AchivementProgessBar.png"));
    bar->setType(ek::ProgressTimer::Type::BAR);
    // The bar keeps its right end and is cut from the left, while its right edge is placed at the
    // progress point. On a back 200 wide, 25 percent puts that edge at 50 and shows the last
    // quarter of the picture, so the bar's shaped end is visible at every value. Anchor, midpoint
    // and position have to be changed together.
    bar->setAnchorPoint(ek::Vec2(1, 0.5f));
    bar->setMidpoint(ek::Vec2(1, 0.5f));
    bar->setBarChangeRate(ek::Vec2(1, 0));
    bar->setPercentage(v);
    bar->setPosition(v / 100.0f * backSize.width, backSize.height / 2);
    back->addChild(bar);
    progressBars.push_back(bar);

    MSSprite* badge = MSSprite::create("AchivementRound.png");
    badge->setPosition(205, 30);
    row->addChild(badge);
    const ek::Size badgeSize = badge->getContentSize();
    percentLabels.push_back(addRewardLabel(badge, ek::formatString("%.0f%%", static_cast<double>(v)), kFont,
                                           31, {badgeSize.width / 2, badgeSize.height / 2}, {31, 31},
                                           ek::Color4B::WHITE));

    MSSprite* icon = MSSprite::create("AchivementDiamond.png");
    icon->setPosition(610, 70);
    row->addChild(icon, 0, kRewardIconTag);
    // The name is more than a label: ClaimButtonPressed reads it to decide whether coins or
    // diamonds are credited, so it has to change with the picture.
    icon->setName("Diamond");
    if (achievementPaysCoins(k)) {
        icon->setTexture("DailyBonusCoin0.png");
        icon->setScale(0.5f);
        icon->setName("Coin");
    }

    ek::ui::Button* claim =
        ek::ui::Button::create("AchivementClaimButton.png", "AchivementClaimButton.png", "");
    claim->setPosition(ek::Vec2(600, 15));
    // ClaimButtonPressed gets the row back from this tag.
    claim->setTag(k);
    claim->addTouchEventListener(
        [this](ek::Ref* sender, ek::ui::Widget::TouchEventType type) { ClaimButtonPressed(sender, type); });
    // The test uses the capped value, not the printed one: 99.6 is printed as 100% but shows no
    // button yet.
    claim->setVisible(v == 100.0f);
    row->addChild(claim, 0, k);
    const ek::Size claimSize = claim->getContentSize();
    ek::Label* claimLabel = addRewardLabel(claim, MultiLanguage(interfaceTexts[2]), kTitleFont, 100,
                                           {claimSize.width / 2, claimSize.height / 2}, {125, 35}, kBrown);
    claimLabel->enableOutline(kGold, 2);
    claimLabel->setTag(kClaimLabelTag);
    claimLabels.push_back(claimLabel);
    // A claimed row keeps its button as a disabled "Achieved" mark. This check is what stops a
    // second claim after the rows have been rebuilt.
    if (store().getBoolForKey(claimKey(CurrentPhase, k))) {
        claim->setEnabled(false);
        claimLabel->setString(MultiLanguage(interfaceTexts[3]));
    }
}

void AchivementsPopup::ShowPopup() {
    shown = true;
    // Off stage the picture is left alone; onEnter loads it later from shown, which is already
    // set.
    if (isRunning()) holdBoardPicture(true);
    ek::log("Achivement:ShowPopup:0");
    fillTables();
    buildRows();
    // Starts at the last row and, half a second later, runs up to the first within two seconds.
    list->jumpToBottom();

    EnableTouch();
    isOpenStorePopup = false;
    // While the popup is open, touches stop at this layer instead of reaching the host below.
    touchListener->setSwallowTouches(true);

    dim->setOpacity(200);
    dim->runAction(ek::Sequence::create(ek::DelayTime::create(0.5f), ek::CallFunc::create([this] {
                                            resume();
                                            PopupEntrySound();
                                            list->scrollToTop(2.0f, true);
                                        })));

    // Drops what is left of an earlier HidePopup. Its callback after one second would otherwise
    // turn touch swallowing off under the popup that has just been opened again.
    panel->stopAllActions();
    ek::Vec2 target(0, 25);
    ek::Node* host = getParent();
    // A host that itself has a parent gets the square banner, and the panel moves aside to x 270,
    // or to x 80 when that parent is a PauseScreen. Any other host gets the panel at (0, 25).
    if (host && host->getParent()) {
        const bool inPause = dynamic_cast<PauseScreen*>(host->getParent()) != nullptr;
        demoClass::showSQBannerAd(this, "");
        target = inPause ? ek::Vec2(80, 0) : ek::Vec2(270, 0);
    }
    panel->runAction(ek::Sequence::create(ek::DelayTime::create(0.005f),
                                          ek::EaseBackOut::create(ek::MoveTo::create(0.0f, target))));
    ek::log("Achivement:ShowPopup:1");
}

void AchivementsPopup::HidePopup() {
    shown = false;
    isOpenStorePopup = true;
    dim->runAction(ek::Sequence::create(ek::DelayTime::create(0.5f),
                                        ek::CallFunc::create([] { PopupExitSound(); }),
                                        ek::FadeOut::create(0.0f)));
    ek::Node* host = getParent();
    if (host && host->getName() == "SubLevelScreen" && !host->getChildByTag(1003))
        demoClass::hideSQBannerAd();
    panel->runAction(
        ek::Sequence::create(ek::DelayTime::create(0.005f),
                             ek::EaseBackIn::create(ek::MoveTo::create(0.0f, ek::Vec2(0, -windowHeight())))));
    // Touches are released only after a second, so further taps during the closing do not fall
    // through to the host. The board picture goes at the same time, when the panel has left the
    // screen.
    panel->runAction(ek::Sequence::create(ek::DelayTime::create(1.0f), ek::CallFunc::create([this] {
                                              touchListener->setSwallowTouches(false);
                                              if (!shown) holdBoardPicture(false);
                                          })));
}

void AchivementsPopup::onEnter() {
    ScreenFrame::onEnter();
    holdBoardPicture(shown);
    if (!touchListener) return;  // the set-up registers the first ones
    ek::EventDispatcher* dispatcher = ek::Director::getInstance()->getEventDispatcher();
    // Read before the listeners are removed and set again once finishFrame has registered new
    // ones; otherwise a popup that changes scene while open could let touches through to its host.
    const bool swallow = touchListener->isSwallowTouches();
    dispatcher->removeEventListenersForTarget(this);
    finishFrame(FrameOptions{});
    touchListener->setSwallowTouches(swallow);
    EnabledKeyBack();
}

void AchivementsPopup::onExit() {
    ScreenFrame::onExit();
    // shown is left as it is, so an open popup gets its picture back when it enters again.
    holdBoardPicture(false);
}

// The layer lives for the whole run, mostly hidden or off stage: its 2 MB board would stay decoded
// for nothing. The sprite keeps its size without the picture.
void AchivementsPopup::holdBoardPicture(bool hold) {
    // Compares the wish with whether a texture is set, so repeated calls load nothing twice. It
    // also returns when the board has not been built yet.
    if (!board || hold == (board->getTexture() != nullptr)) return;
    board->setTexture(hold ? ek::TextureCache::getInstance()->addImage(kBoardPicture) : nullptr);
}

void AchivementsPopup::UpdateAchivement() {
    // Translates the texts of the existing rows in place, which keeps the scroll position, the
    // bars and the claim buttons. The double bound keeps the index valid in both lists.
    for (std::size_t k = 0; k < rows.size() && k < titles.size(); ++k) {
        if (auto* label = dynamic_cast<ek::Label*>(rows[k]->getChildByTag(kTitleTag)))
            label->setString(MultiLanguage(titles[k]));
        if (auto* label = dynamic_cast<ek::Label*>(rows[k]->getChildByTag(kDescriptionTag)))
            label->setString(MultiLanguage(descriptions[k]));
    }
}

void AchivementsPopup::CreateAchivementButton() {}

bool AchivementsPopup::onTouchesBegan(ek::Touch* touch, ek::Event*) {
    storeTouch(touch);
    // Both the slide in and the one-second closing run on the panel, so a second tap on the close
    // button during either is taken but does nothing.
    if (panel->getNumberOfRunningActions() != 0) return true;
    if (isTapped(closeButton, convertToWorldSpace(touchPoint), false)) {
        TapEffect(closeButton);
        TapSound();
        HidePopup();
    }
    return true;
}

void AchivementsPopup::ClaimButtonPressed(ek::Ref* sender, ek::ui::Widget::TouchEventType type) {
    if (type != ek::ui::Widget::TouchEventType::ENDED) return;
    auto* button = dynamic_cast<ek::ui::Button*>(sender);
    if (!button) return;
    const int k = button->getTag();
    // The tag is used as an index into rows below, so it is checked against the rows that exist
    // now.
    if (k < 0 || k >= static_cast<int>(rows.size())) return;
    TapEffect(button);
    TapSound();
    const ek::Vec2 world = button->getParent()->convertToWorldSpace(button->getPosition());
    ek::log("\n%1f*POSX,%1f*POSY", static_cast<double>(world.x), static_cast<double>(world.y));

    // Disabled before anything is credited, so another tap on this button cannot pay again; the
    // saved flag takes over this role at the next rebuild.
    button->setEnabled(false);
    if (auto* label = dynamic_cast<ek::Label*>(button->getChildByTag(kClaimLabelTag)))
        label->setString(MultiLanguage(interfaceTexts[3]));
    ek::Node* icon = rows[k]->getChildByTag(kRewardIconTag);
    ek::Vec2 destination(0, 0);
    const bool coins = icon && icon->getName() == "Coin";
    if (icon) destination = coins ? CoinDestination : DiamondDestination;
    {
        // Credited with the claim flag, in one flush: a host replaced during the flight must not
        // lose the reward, nor a kill between two flushes.
        const ek::Settings::FlushGroup claim(store());
        store().setBoolForKey(claimKey(CurrentPhase, k), true);
        store().flush();
        if (icon) {
            if (coins) {
                addTotalCoins(kCoinReward);
            } else {
                addTotalDiamond(kDiamondReward);
            }
        }
    }

    // The flight starts at the reward icon, or at the button when there is no icon, and is taken
    // through world coordinates because the flying sprites belong to this layer and not to the
    // row.
    const ek::Vec2 from = icon ? icon->getParent()->convertToWorldSpace(icon->getPosition()) : world;
    // A new random limit from 5 to 10 is drawn on every pass. Passes 0 to 4 always go through,
    // pass 5 stops one time in six, and pass 10 always stops, so 5 to 10 pieces fly. Their number
    // has no bearing on the amount, which is already credited.
    for (unsigned i = 0;; ++i) {
        const uint32_t r = ek::Random::arc4random();
        if (i >= r % 6 + 5) break;
        MSSprite* flying = MSSprite::create(coins ? "DailyChallengePopup_coin.png" : "AchivementDiamond.png");
        addChild(flying, 1000);
        // Hidden until its own delay has passed; otherwise all the pieces would lie on the icon
        // from the start.
        flying->setVisible(false);
        flying->setPosition(convertToNodeSpace(from));
        // Pieces leave 0.05 seconds apart and fly for 0.25: the first lands at 0.25 seconds, a
        // tenth one at 0.7. Only the first plays the sound, and each removes itself on landing.
        flying->runAction(ek::Sequence::create(ek::DelayTime::create(0.05f * static_cast<float>(i)),
                                               ek::Show::create(), ek::MoveTo::create(0.25f, destination),
                                               ek::CallFunc::create([i] {
                                                   if (i == 0) StarCollectSFX();
                                               }),
                                               ek::RemoveSelf::create()));
    }
}
