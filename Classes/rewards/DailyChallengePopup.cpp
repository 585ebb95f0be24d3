/*
 * Shows the challenges drawn for the day as cards for the current area and pays out the full ones.
 * init loads the counts into the cards once, so the progress shown is that of the moment of
 * building, while a scheduled tick refreshes the countdown. A card is built for every kind, drawn
 * or not, which lets the kind number serve as card index, button tag and part of the claim key.
 * The grey tint is state as well as looks: ClaimButtonPressed reads it to tell whether a card is
 * already claimed.
 */
#include "rewards/DailyChallengePopup.h"

#include <algorithm>

#include "actions/Ease.h"
#include "areas/AreaSettings.h"
#include "areas/hospital/Phase1Config.h"
#include "core/Effects.h"
#include "core/Globals.h"
#include "core/MSSprite.h"
#include "core/MultiLanguage.h"
#include "core/NewDay.h"
#include "core/Sounds.h"
#include "core/demoClass.h"
#include "frontend/PauseScreen.h"
#include "hud/Balances.h"
#include "platform/Seams.h"
#include "rewards/RewardEffects.h"
#include "scene/Create.h"
#include "scene/Director.h"
#include "scene/ProgressTimer.h"
#include "storage/Settings.h"
#include "ui/Button.h"

namespace {

constexpr const char* kFont = "ARLRDBD.TTF";
// Far outside the screen: a card that is not drawn today keeps all its parts but can be neither
// seen nor tapped.
const ek::Vec2 kParked(100000, 100000);
// The red value matters: ClaimButtonPressed takes a button with red 255 as unclaimed, so any
// replacement tint must keep red below 255.
const ek::Color3B kGrey(166, 166, 166);

ek::Settings& store() {
    return ek::Settings::getInstance();
}

// Claims are kept per area: kind 2 claimed in area 1 sets IsDailyChallengeDone_1_2 and leaves
// IsDailyChallengeDone_3_2 alone. The key holds no date, so a flag stays set until something
// clears it.
std::string doneKey(int area, int kind) {
    return ek::formatString("IsDailyChallengeDone_%d_%d", area, kind);
}

// Sums levels 1 to last, both included. An area without level data counts as 0 instead of being
// dereferenced as null.
int heartsOfLevels(int last) {
    const AreaLevelData* area = areaLevelData(CurrentPhase);
    if (!area) return 0;
    int sum = 0;
    for (int level = 1; level <= last; ++level) sum += area->getNumberOfHeartAtLevel(level);
    return sum;
}

// The case numbers follow the order of the tables in fillKinds. A stored kind outside that range
// counts as not unlocked, so it cannot light the sign.
bool badgeTest(int kind) {
    switch (kind) {
        case 0:
            return Phase1Config::isClassicDailyChallengeUnlocked();
        case 1:
            return Phase1Config::isTreatmentDailyChallengeUnlocked();
        case 2:
            return Phase1Config::isCompletionDailyChallengeUnlocked();
        case 3:
            return Phase1Config::isChronicleDailyChallengeUnlocked();
        case 4:
            return Phase1Config::isSagaDailyChallengeUnlocked();
        case 5:
            return Phase1Config::isStarDailyChallengeUnlocked();
        default:
            return false;
    }
}

// The sign is the first child of the panel's daily-challenge button.
ek::Node* findSign(ek::Node* host) {
    // Each missing link ends the search with null, so a popup without a parent, or under a host
    // without this panel, can still be claimed from.
    if (!host) return nullptr;
    ek::Node* panel = host->getChildByName("ButtonPanel");
    if (!panel) return nullptr;
    // The lookup needs the name exactly as spelled here; with any other spelling it ends in null
    // and the sign is no longer refreshed after a claim.
    ek::Node* button = panel->getChildByName("DailChallengeButton");
    if (!button || button->getChildren().empty()) return nullptr;
    return button->getChildren().front();
}

}  // namespace

// One drawn kind that is unclaimed in this area and passes its test is enough. The store is read
// at every call, so after a claim this must run once the flag has been written.
bool isDailyChallengeSignDue() {
    for (int j = 0; j < 3; ++j) {
        const int kind = store().getIntegerForKey(ek::formatString("DailyChallenge%d", j));
        if (!store().getBoolForKey(doneKey(CurrentPhase, kind)) && badgeTest(kind)) return true;
    }
    return false;
}

// Time left until midnight. At 22:58:30 the day has used 82710 of its 86400 seconds, and the 3690
// left give 01:01:30. Midnight itself gives 24:00:00, and 23:59:59 gives 00:00:01.
std::string dailyChallengeCountdownText(int hour, int minute, int second) {
    const int left = 24 * 3600 - (hour * 3600 + minute * 60 + second);
    return ek::formatString("%02d:%02d:%02d", left / 3600, left / 60 % 60, left % 60);
}

DailyChallengePopup* DailyChallengePopup::create() {
    return ek::createWithInit<DailyChallengePopup>();
}

ek::Scene* DailyChallengePopup::createScene() {
    return createFrontEndScene<DailyChallengePopup>();
}

// The tables run in parallel with the kind as index, so a new kind needs an entry in each of them
// and a case in badgeTest. The member today must be set first, because the daily keys are built
// from it.
void DailyChallengePopup::fillKinds() {
    static const char* const kNames[kKinds] = {"Classic Challenge",    "Treatment Challenge",
                                               "Completion Challenge", "Chronicle Challenge",
                                               "Saga Challenge",       "Star Challenge"};
    static const char* const kTreatment[5] = {"Treat 30 Patients In A Day", "Treat 30 Moms In A Day",
                                              "Treat 30 Pregnant Moms In A Day", "Treat 30 Babies In A Day",
                                              "Treat 30 Kids In A Day"};
    // Not static like the tables around it: the treatment text depends on CurrentPhase, and a
    // static table would keep the text of the first area shown. An area outside 1 to 5 gets an
    // empty text.
    const char* const descriptions[kKinds] = {
        "Give 50 Medicines", CurrentPhase >= 1 && CurrentPhase <= 5 ? kTreatment[CurrentPhase - 1] : "",
        "Complete 5 Levels", "Get 12 Stars In First 5 Levels",
        "Earn 200 Toy Box",  "Earn 25 Hearts In First 10 Levels"};
    static const char* const kIcons[kKinds] = {
        "DailyChallengePopupIcon0.png", "DailyChallengePopupIcon1.png", "DailyChallengePopupIcon3.png",
        "DailyChallengePopupIcon4.png", "DailyChallengePopupIcon5.png", "DailyChallengePopupIcon4.png"};
    static const int kTargets[kKinds] = {50, 30, 5, 12, 200, 25};

    const AreaLevelData* area = areaLevelData(CurrentPhase);
    // Kinds 0, 1 and 4 read counters keyed by the day; kinds 2, 3 and 5 are worked out from the
    // area's level data, and no day enters into them.
    const int counts[kKinds] = {
        store().getIntegerForKey(ek::formatString("Classic Challenge%d", today)),
        store().getIntegerForKey(ek::formatString("Treatment Challenge%d%d", today, CurrentPhase)),
        // Levels completed, one below the newest unlocked: the newest level itself is not done yet.
        area ? area->getCurrentLevel() - 1 : 0,
        heartsOfLevels(5),
        store().getIntegerForKey(ek::formatString("Saga Challenge%d", today)),
        heartsOfLevels(10)};
    for (int k = 0; k < kKinds; ++k) {
        Card& card = cards[k];
        card.name = kNames[k];
        card.description = descriptions[k];
        card.icon = kIcons[k];
        card.reward = kReward;
        card.target = kTargets[k];
        // 63 medicines against a target of 50 become 50, so the badge reads 50/50 and the bar
        // reaches exactly 100, the value a claim needs. A negative count becomes 0.
        card.progress = std::clamp(counts[k], 0, kTargets[k]);
    }
}

bool DailyChallengePopup::init() {
    if (!ek::Layer::init()) return false;
    demoClass::TevPromotion_ShowHomeScreenPopup(false);
    demoClass::TevPromotion_HideMoreButton();
    offset = isIphone5 ? 130.0f : 0.0f;
    // A grid built before midnight would show yesterday's draw and claims: today's draw comes first.
    CheckNewDay();
    // Read once for all the daily keys, so the counts belong to one day even if midnight passes
    // while the cards are being filled.
    today = ek::Time::localTime().tm_mday;
    fillKinds();

    const ek::Size win = ek::Director::getInstance()->getWinSize();
    dim = ek::LayerColor::create(ek::Color4B(0, 0, 0, 0), 1300, win.height);
    dim->setPosition(-offset, 0);
    addChild(dim);
    content = ek::Layer::create();
    content->setPositionY(22);
    content->setScale(0.0f);
    addChild(content);

    board = MSSprite::create("AchivementsPopup.png");
    board->setPosition(win.width / 2, win.height / 2);
    content->addChild(board);
    title = addRewardLabel(content, MultiLanguage("Daily Challenges"), "cartoonist_kooky.ttf", 100,
                           {512, 680}, {410, 60}, ek::Color4B(139, 66, 3, 255));
    title->enableOutline(ek::Color4B(255, 198, 0, 255), 2);
    closeButton = MSSprite::create("CloseButton.png");
    closeButton->setPosition(920, 610);
    content->addChild(closeButton);
    countdownSprite = MSSprite::create("DailyChallenge_timer.png");
    countdownSprite->setPosition(504, 140);
    content->addChild(countdownSprite);
    countdown =
        addRewardLabel(countdownSprite, "", kFont, 100, {40, 20}, {150, 70}, ek::Color4B(8, 86, 160, 255));
    countdown->setAnchorPoint(ek::Vec2(0, 0.5f));
    // The label starts empty and gets its text from the first tick; StartTimer writes to it, so
    // the label has to exist before this.
    schedule([this](float) { StartTimer(); }, "StartTimer");

    for (int j = 0; j < 3; ++j)
        todayKinds[j] = store().getIntegerForKey(ek::formatString("DailyChallenge%d", j));

    // Places go to the drawn kinds in kind order, not in draw order. A draw of 4, 0, 2 puts kind 0
    // at x 255, kind 2 at 515 and kind 4 at 775.
    int slot = 0;
    for (int k = 0; k < kKinds; ++k) {
        buildCard(k);
        if (!isTodayKind(k)) continue;
        cards[k].button->setPosition(255.0f + 260.0f * static_cast<float>(slot++), 335.0f);
        // Brings back the look of an earlier claim from its stored flag, and with it the lock
        // against claiming again.
        if (store().getBoolForKey(doneKey(CurrentPhase, k))) tintCard(k);
    }

    finishFrame(FrameOptions{});
    return true;
}

// Searches by value, so a kind stored in two of the draw's slots still gets a single place in the
// row.
bool DailyChallengePopup::isTodayKind(int kind) const {
    return std::find(std::begin(todayKinds), std::end(todayKinds), kind) != std::end(todayKinds);
}

// Every part hangs below the button, directly or through the badge and the progress back, so init
// moves a whole card by moving its button. Texts, icon and progress come from the card, so
// fillKinds must have run.
void DailyChallengePopup::buildCard(int k) {
    Card& c = cards[k];
    c.button = ek::ui::Button::create("DailyChallengePopup_box.png", "DailyChallengePopup_box.png", "");
    c.button->addTouchEventListener(
        [this](ek::Ref* sender, ek::ui::Widget::TouchEventType type) { ClaimButtonPressed(sender, type); });
    c.button->setPosition(kParked);
    // The tag is the kind number, the link by which ClaimButtonPressed finds the card again.
    content->addChild(c.button, 0, k);
    const ek::Size size = c.button->getContentSize();

    c.nameLabel = addRewardLabel(c.button, MultiLanguage(c.name), kFont, 100, {112.5f, size.height + 35},
                                 {225, 65}, ek::Color4B::BLACK);
    c.iconSprite = MSSprite::create(c.icon);
    c.iconSprite->setPosition(size.width / 2, size.height / 2);
    c.button->addChild(c.iconSprite);
    c.descriptionLabel = addRewardLabel(c.button, MultiLanguage(c.description), kFont, 100, {113, 155},
                                        {200, 50}, ek::Color4B::WHITE);
    c.descriptionLabel->enableBold();
    c.coin = MSSprite::create("DailyChallengePopup_coin.png");
    c.coin->setPosition(50, 95);
    c.coin->setVisible(false);
    c.button->addChild(c.coin);
    c.rewardLabel = addRewardLabel(c.button, ek::formatString("%d", c.reward), kFont, 100, {115, 97},
                                   {135, 35}, ek::Color4B::WHITE);
    c.badge = MSSprite::create("DailyChallengePopup_round.png");
    c.badge->setPosition(15, 290);
    c.button->addChild(c.badge);
    c.progressLabel = addRewardLabel(c.badge, ek::formatString("%d/%d", c.progress, c.target), kFont, 100,
                                     {36.5f, 31}, {50, 25}, ek::Color4B::WHITE);
    c.progressBack = MSSprite::create("DailyChallengePopup_progressBack.png");
    c.progressBack->setPosition(113, 45);
    c.button->addChild(c.progressBack);
    const ek::Size back = c.progressBack->getContentSize();
    // Without the casts the integer division would give 0 for every unfinished card. The targets
    // come from a fixed table with no zero in it.
    const float fraction = static_cast<float>(c.progress) / static_cast<float>(c.target);
    c.bar = ek::ProgressTimer::create(MSSprite::create("DailyChallengePopup_progress.png"));
    c.bar->setType(ek::ProgressTimer::Type::BAR);
    // Anchor and midpoint both lie at the right end, so the bar shows the right-hand part of its
    // picture and that end is moved along the back. At 25 of 50 the right half of the picture
    // shows, ending at half the back's width; the fill seems to grow from the left while keeping
    // the picture's right end as its tip.
    c.bar->setAnchorPoint(ek::Vec2(1, 0.5f));
    c.bar->setBarChangeRate(ek::Vec2(1, 0));
    c.bar->setMidpoint(ek::Vec2(1, 0.5f));
    c.bar->setPercentage(fraction * 100.0f);
    c.bar->setPosition(back.width * fraction, back.height / 2);
    c.progressBack->addChild(c.bar);
    c.progressFront = MSSprite::create("DailyChallengePopup_progressFront.png");
    c.progressFront->setPosition(back.width / 2, back.height / 2);
    c.progressBack->addChild(c.progressFront);
    // The exact comparison holds because a full card has progress equal to target, which makes the
    // fraction exactly 1.
    if (c.bar->getPercentage() == 100.0f) c.rewardLabel->setString(MultiLanguage("Claim"));
}

// Serves both a fresh claim and a card found claimed while building, so the two look alike. It
// changes the display alone; storing the claim is up to the caller.
void DailyChallengePopup::tintCard(int k) {
    Card& c = cards[k];
    ek::Node* parts[] = {c.button,       c.nameLabel,   c.iconSprite,   c.descriptionLabel,
                         c.coin,         c.rewardLabel, c.badge,        c.progressLabel,
                         c.progressBack, c.bar,         c.progressFront};
    for (ek::Node* part : parts) part->setColor(kGrey);
    c.coin->setVisible(false);
    c.rewardLabel->setString(MultiLanguage("Claimed"));
}

void DailyChallengePopup::ShowPopup() {
    shown = true;
    touchListener->setSwallowTouches(true);
    PopupEntrySound();
    dim->setOpacity(200);
    // Under a PauseScreen the content layer stays where init put it; under any other parent, or
    // none, it moves to x 270 and a banner is requested.
    if (!dynamic_cast<PauseScreen*>(getParent())) {
        content->setPosition(270, 22);
        demoClass::showSQBannerAd(this, "");
    }
    content->runAction(ek::Sequence::create(ek::DelayTime::create(0.0008f),
                                            ek::EaseBackOut::create(ek::ScaleTo::create(0.0f, 0.8f))));
}

// The content layer's sequence ends in the removal, 1 s after the call: 0.5 s of waiting and 0.5 s
// of shrinking. While it runs, onTouchesBegan ignores the close button, so a second tap cannot
// start the closing again.
void DailyChallengePopup::HidePopup() {
    shown = false;
    isOpenStorePopup = true;
    dim->runAction(ek::Sequence::create(ek::DelayTime::create(0.5f),
                                        ek::CallFunc::create([] { PopupExitSound(); }),
                                        ek::FadeOut::create(0.5f)));
    if (!dynamic_cast<PauseScreen*>(getParent())) demoClass::showSQBannerAd(this, "");
    demoClass::hideSQBannerAd();
    // Removed once hidden: the grid builds a new popup for every opening.
    content->runAction(ek::Sequence::create(ek::DelayTime::create(0.5f),
                                            ek::EaseBackIn::create(ek::ScaleTo::create(0.5f, 0.0f)),
                                            ek::CallFunc::create([this] {
                                                // Must come before the removal, which can release
                                                // the popup.
                                                touchListener->setSwallowTouches(false);
                                                removeFromParent();
                                            })));
}

void DailyChallengePopup::StartTimer() {
    // One reading supplies all three fields, so hour, minute and second cannot come from different
    // moments.
    const std::tm now = ek::Time::localTime();
    countdown->setString(dailyChallengeCountdownText(now.tm_hour, now.tm_min, now.tm_sec));
    if (now.tm_hour == 23 && now.tm_sec == 0) {
        store().setBoolForKey("DailyChallengeChange", true);
        store().flush();
    }
}

bool DailyChallengePopup::onTouchesBegan(ek::Touch* touch, ek::Event*) {
    storeTouch(touch);
    // ShowPopup and HidePopup both animate this layer, so a running action means the popup is
    // opening or closing. Returning true still takes the touch.
    if (content->getNumberOfRunningActions() != 0) return true;
    if (hitsButton(closeButton)) {
        TapEffect(closeButton);
        TapSound();
        HidePopup();
    }
    return true;
}

// The event type is not looked at: the first event from a full card claims it, and later events of
// the same touch stop at the colour test.
void DailyChallengePopup::ClaimButtonPressed(ek::Ref* sender, ek::ui::Widget::TouchEventType) {
    auto* button = dynamic_cast<ek::ui::Button*>(sender);
    if (!button) return;
    const int k = button->getTag();
    // The tag is about to be used as an array index, so a button with a foreign tag is turned
    // away.
    if (k < 0 || k >= kKinds) return;
    Card& c = cards[k];
    if (c.bar->getPercentage() != 100.0f || c.button->getColor().r != 255) return;

    // Comes before the payment because the grey it sets is what stops the next event from paying
    // again.
    tintCard(k);
    addCoinEffect(this, c.button->getPosition());
    {
        // The reward and the claim's flag go in one flush: flushed apart, a kill between them let the
        // card be claimed again.
        const ek::Settings::FlushGroup claim(store());
        addTotalCoins(c.reward);
        store().setBoolForKey(doneKey(CurrentPhase, k), true);
        store().flush();
    }

    // The grid's sign follows its own rule again, now that this kind is claimed.
    if (ek::Node* sign = findSign(getParent())) sign->setVisible(isDailyChallengeSignDue());
}
