/*
 * Settles a prize wheel's outcome at the tap and then plays six seconds of show over it. init
 * builds the wheel from kSegments and schedules the opening; startSpin draws targetAngle,
 * bookPrize turns that angle into a prize through stopPrize and prizeAt, and CheckPrize later
 * presents what booked holds. The video path runs beside this: a tap starts a poll, and its
 * success makes the spin label available again. Table and pictures have to agree, since the
 * drawing plays no part in choosing the prize.
 */
#include "rewards/SpinWheelPopup.h"

#include "actions/Ease.h"
#include "base/Log.h"
#include "core/Effects.h"
#include "core/Globals.h"
#include "core/MSSprite.h"
#include "core/MasterHintAnimation.h"
#include "core/MultiLanguage.h"
#include "core/Sounds.h"
#include "core/demoClass.h"
#include "frontend/SubLevelScreen.h"
#include "hud/Balances.h"
#include "hud/ScorePanel.h"
#include "platform/Seams.h"
#include "rewards/RewardEffects.h"
#include "scene/Create.h"
#include "scene/Director.h"
#include "storage/Settings.h"

namespace {

constexpr const char* kMoreSpinKey = "OneMoreSpin";
constexpr const char* kPollKey = "CheckMoreSpinAvailabel";
constexpr const char* kTitleFont = "cartoonist_kooky.ttf";
constexpr const char* kFont = "ARLRDBD.TTF";
const ek::Color4B kBrown(139, 66, 3, 255);
const ek::Color4B kGold(255, 198, 0, 255);
const ek::Vec2 kParked(100000, 100000);
const ek::Vec2 kPrizeFrom(509, 476);
// The two values lie one step apart, which the eye cannot tell, so the label looks the same in
// both states. Code that fades the label would also change whether a spin is allowed.
constexpr uint8_t kSpinAvailable = 255;
constexpr uint8_t kSpinUsed = 254;

enum class PlateKind { Diamond, Coin, Blank };

// One row draws a segment; the payout comes from prizeAt. Changing an amount here changes the
// plate's text alone, so the matching row there has to change with it.
struct Segment {
    float angle;
    const char* picture;
    ek::Vec2 position;
    PlateKind kind;
    int amount;
    ek::Vec2 blankLabel;
};

// Clockwise from the top; the stop index of a segment is (360 - angle) / 45 mod 8.
const Segment kSegments[] = {
    {0, "SpinWheelDiamond_0.png", {216, 340}, PlateKind::Diamond, 5, {}},
    {45, "SpinWheelCoin_0.png", {312, 315}, PlateKind::Coin, 100, {}},
    {90, "SpinWheelDiamond_2.png", {342, 216}, PlateKind::Diamond, 15, {}},
    {135, "SpinWheelSmile.png", {335, 95}, PlateKind::Blank, 0, {295, 135}},
    {180, "SpinWheelCoin_2.png", {218, 66}, PlateKind::Coin, 500, {}},
    {225, "SpinWheelDiamond_1.png", {129, 128}, PlateKind::Diamond, 10, {}},
    {270, "SpinWheelCoin_1.png", {78, 216}, PlateKind::Coin, 250, {}},
    {315, "SpinWheelSmile.png", {93, 337}, PlateKind::Blank, 0, {134, 297}},
};

}  // namespace

SpinWheelPopup* SpinWheelPopup::create() {
    return ek::createWithInit<SpinWheelPopup>();
}

ek::Scene* SpinWheelPopup::createScene() {
    return createFrontEndScene<SpinWheelPopup>();
}

SpinWheelPopup::Prize SpinWheelPopup::prizeAt(int index) {
    // Coins come first in a row, then diamonds. The indices run against the clockwise order of
    // kSegments, because turning the wheel by 45 degrees brings the segment drawn at 315 to the
    // top: index 1 is that blank, index 2 the 250 coins drawn at 270, and index 7 the 100 coins
    // drawn at 45.
    static const Prize kPrizes[8] = {{0, 5}, {0, 0}, {250, 0}, {0, 10}, {500, 0}, {0, 0}, {0, 15}, {100, 0}};
    if (index < 0 || index > 7) return {0, 0};
    return kPrizes[index];
}

bool SpinWheelPopup::init() {
    if (!ek::Layer::init()) return false;
    demoClass::TevPromotion_ShowHomeScreenPopup(false);
    demoClass::TevPromotion_HideMoreButton();

    diamondPrizes[0] = 5;
    diamondPrizes[1] = 10;
    diamondPrizes[2] = 15;
    coinPrizes[0] = 100;
    coinPrizes[1] = 250;
    coinPrizes[2] = 500;

    const ek::Size win = ek::Director::getInstance()->getWinSize();
    dim = ek::LayerColor::create(ek::Color4B(0, 0, 0, 0), 1300, win.height);
    dim->setPosition(static_cast<float>(-I5_Width), 0);
    addChild(dim);
    panel = ek::Layer::create();
    panel->setScale(0.0f);
    addChild(panel);
    hint = MasterHintAnimation::create();
    if (hint) panel->addChild(hint, 1000);

    board = MSSprite::create("SpinWheelPopup.png");
    board->setPosition(win.width / 2, 412);
    panel->addChild(board);
    ek::Label* title = addRewardLabel(panel, MultiLanguage("Reward spinner"), kTitleFont, 100, {512, 720},
                                      {380, 45}, kBrown);
    title->enableOutline(kGold, 3);
    closeButton = MSSprite::create("CloseButton.png");
    closeButton->setPosition(920, 650);
    panel->addChild(closeButton);
    MSSprite* frame = MSSprite::create("SpinWheelBack.png");
    frame->setPosition(509, 398);
    panel->addChild(frame);
    wheel = MSSprite::create("SpinWheel.png");
    wheel->setPosition(512, 399);
    panel->addChild(wheel);

    const ek::Vec2 hub(216, 216);
    for (const Segment& s : kSegments) {
        MSSprite* picture = MSSprite::create(s.picture);
        picture->setPosition(s.position);
        picture->setRotation(s.angle);
        wheel->addChild(picture);
        if (s.kind == PlateKind::Blank) {
            ek::Label* oops = addRewardLabel(wheel, MultiLanguage("Oops!"), kFont, 100, s.blankLabel,
                                             {80, 35}, ek::Color4B::WHITE);
            oops->setRotation(s.angle);
            continue;
        }
        MSSprite* plate = MSSprite::create("SpinWheelButton.png");
        // An anchor four plate heights below the plate's own edge, placed on the hub, makes the
        // rotation swing the plate round the wheel. One position then serves all six plates, and
        // the angle alone sets them apart.
        plate->setAnchorPoint(ek::Vec2(0.5f, -4.0f));
        plate->setPosition(hub);
        plate->setRotation(s.angle);
        wheel->addChild(plate);
        MSSprite* icon =
            MSSprite::create(s.kind == PlateKind::Coin ? "SpinWheelCoin.png" : "SpinWheelDiamond.png");
        icon->setPosition(24, 20);
        plate->addChild(icon);
        ek::Label* amount =
            addRewardLabel(plate, ek::formatString("%d", s.amount), kFont, 100, {65, 20}, {45, 35}, kBrown);
        amount->enableOutline(kGold, 3);
    }

    spinButton = MSSprite::create("SpinWheelBtn.png");
    spinButton->setPosition(515, 480);
    panel->addChild(spinButton);
    spinLabel = addRewardLabel(spinButton, MultiLanguage("Spin"), kFont, 100, {113, 111}, {150, 75},
                               ek::Color4B::WHITE);
    spinLabel->enableOutline(ek::Color4B(30, 101, 128, 255), 2);
    spinLabel->enableShadow(ek::Color4B(0, 0, 0, 200), ek::Size(1.5f, -2.0f), 2);
    spinLabel->setOpacity(kSpinAvailable);
    if (hint) hint->ShowHandTappedHint(1.0f, ek::Vec2(512, 384));

    moreSpinButton = MSSprite::create("SpinOneMoreBTN.png");
    moreSpinButton->setPosition(512, 65);
    moreSpinButton->setVisible(false);
    panel->addChild(moreSpinButton);
    moreSpinButton->runAction(ek::RepeatForever::create(
        ek::Sequence::create(ek::ScaleTo::create(0.2f, 1.05f), ek::ScaleTo::create(0.3f, 1.1f))));
    ek::Label* moreLabel = addRewardLabel(moreSpinButton, MultiLanguage("Watch ad to get One More Spin"),
                                          kFont, 100, {145, 55}, {160, 60}, kBrown);
    moreLabel->enableOutline(kGold, 3);
    MSSprite* video = MSSprite::create("SpinWheelVideoButton.png");
    video->setPosition(20, 54);
    moreSpinButton->addChild(video);

    finishFrame(FrameOptions{});
    scheduleOnce([this](float) { ShowPopup(); }, 1.0f, "ShowPopup");
    return true;
}

// The dim layer and the panel both wait half a second and then move for half a second, so they
// arrive together. The dim layer's running sequence also keeps the close button shut until then.
void SpinWheelPopup::ShowPopup() {
    isOpenStorePopup = false;
    touchListener->setSwallowTouches(true);
    dim->runAction(ek::Sequence::create(ek::DelayTime::create(0.5f),
                                        ek::CallFunc::create([] { PopupEntrySound(); }),
                                        ek::FadeTo::create(0.5f, 200)));
    panel->runAction(ek::Sequence::create(ek::DelayTime::create(0.5f),
                                          ek::EaseBackOut::create(ek::ScaleTo::create(0.5f, 0.7f))));
}

void SpinWheelPopup::HidePopup() {
    isOpenStorePopup = true;
    endExtraSpinGrant();  // closed unspun, the granted spin is given up, as the player chose
    dim->runAction(ek::Sequence::create(ek::DelayTime::create(0.5f),
                                        ek::CallFunc::create([] { PopupExitSound(); }),
                                        ek::FadeOut::create(0.5f)));
    panel->runAction(ek::Sequence::create(ek::DelayTime::create(0.5f),
                                          ek::EaseBackIn::create(ek::ScaleTo::create(0.5f, 0.0f))));
    // One second equals the half-second wait plus the half-second shrink above, so the popup
    // leaves once it is out of sight. The removal stands last because it can free this object, and
    // no member may be touched after it.
    runAction(ek::Sequence::create(ek::DelayTime::create(1.0f), ek::CallFunc::create([this] {
                                       touchListener->setSwallowTouches(false);
                                       removeFromParent();
                                   })));
}

bool SpinWheelPopup::onTouchesBegan(ek::Touch* touch, ek::Event*) {
    storeTouch(touch);
    // The dim layer has an action while the popup opens or closes, and the wheel has one while it
    // turns, so a second tap cannot start another closing and a spin is not cut off before its
    // prize is shown.
    if (hitsButton(closeButton) && dim->getNumberOfRunningActions() == 0 &&
        wheel->getNumberOfRunningActions() == 0) {
        TapEffect(closeButton);
        TapSound();
        HidePopup();
    } else if (hitsButton(spinLabel) && spinLabel->getOpacity() == kSpinAvailable) {
        startSpin();
    } else if (hitsButton(moreSpinButton)) {
        TapEffect(moreSpinButton);
        TapSound();
        demoClass::showVideoAd(kMoreSpinKey, "");
        schedule([this](float) { CheckMoreSpinAvailabel(); }, kPollKey);
    }
    return true;
}

void SpinWheelPopup::startSpin() {
    if (hint) hint->HideHint();
    spinLabel->setOpacity(kSpinUsed);
    TapEffect(spinLabel);
    TapSound();
    playSFX("wheel spin.mp3");

    const uint32_t r1 = ek::Random::arc4random();
    const uint32_t r2 = ek::Random::arc4random();
    // The draws add 0 to 5 whole turns and 0 to 7 steps of 45 degrees, so the eight stops are
    // equally likely. From rotation 0 with draws giving 2 and 3, the target is 1800 + 720 + 135 =
    // 2655. The added part is a multiple of 45, so a second spin that starts on a stop ends on one
    // too.
    targetAngle = wheel->getRotation() + 1800.0f + 360.0f * static_cast<float>(r1 % 6) +
                  45.0f * static_cast<float>(r2 & 7u);
    // Booked at the tap, not when the wheel stops: the day's key is stored as the wheel opens, so a
    // kill during the spin lost the spin for good. The 6 s are only the show. The extra spin's
    // video flag is cleared in the same flush as its prize.
    {
        const ek::Settings::FlushGroup spun(ek::Settings::getInstance());
        endExtraSpinGrant();
        bookPrize();
    }
    // A half turn back over 1 s, a run-up over 1 s and a slow stop over 4 s add up to the 6 s that
    // the button's delay and the CheckPrize timer use; change them together.
    wheel->runAction(
        ek::Sequence::create(ek::EaseInOut::create(ek::RotateBy::create(1.0f, -180.0f), 2.0f),
                             ek::EaseExponentialIn::create(ek::RotateTo::create(1.0f, targetAngle / 4.0f)),
                             ek::EaseExponentialOut::create(ek::RotateTo::create(4.0f, targetAngle))));
    // This also runs after the extra spin, but by then the button is parked far off the screen, so
    // showing it brings nothing back.
    moreSpinButton->runAction(ek::Sequence::create(ek::DelayTime::create(6.0f), ek::Show::create()));
    scheduleOnce([this](float) { CheckPrize(); }, 6.0f, "CheckPrize");
}

SpinWheelPopup::Prize SpinWheelPopup::stopPrize() const {
    // The resting angle may carry whole turns either way; only its remainder picks the segment.
    int degrees = static_cast<int>(targetAngle) % 360;
    // The remainder of a negative number is negative in C++: -45 becomes 315 and picks index 7. A
    // target of 2655 leaves 135 and picks index 3, the 10 diamonds.
    if (degrees < 0) degrees += 360;
    return prizeAt(degrees / 45);
}

ScorePanel* SpinWheelPopup::gridStrip() const {
    auto* grid = dynamic_cast<SubLevelScreen*>(getParent());
    return grid ? grid->scorePanel : nullptr;
}

// The balance gets the prize at once while the strip's held-back amount grows by the same sum, so
// total minus held back stays what it was. With 40 diamonds and a win of 15, that is 55 - 15 = 40.
// A blank changes neither.
void SpinWheelPopup::bookPrize() {
    booked = stopPrize();
    ScorePanel* strip = gridStrip();
    if (booked.diamonds > 0) {
        addTotalDiamond(booked.diamonds);
        if (strip) strip->diamondsShownLater += booked.diamonds;
    } else if (booked.coins > 0) {
        addTotalCoins(booked.coins);
        if (strip) strip->coinsShownLater += booked.coins;
    }
}

// Clears booked first, so a further call takes nothing off the strip twice. The amount bookPrize
// held back is subtracted again, and the label is rewritten as the total minus whatever is still
// held back.
void SpinWheelPopup::CheckPrize() {
    const Prize prize = booked;
    booked = Prize{0, 0};
    ScorePanel* strip = gridStrip();
    if (prize.diamonds > 0) {
        ek::log("%d Diamonds", prize.diamonds);
        addDimaondEffect(this, kPrizeFrom);
        if (strip) {
            strip->diamondsShownLater -= prize.diamonds;
            if (strip->diamondLabel)
                strip->diamondLabel->setString(
                    ek::formatString("%d", getTotalDiamond() - strip->diamondsShownLater));
        }
    } else if (prize.coins > 0) {
        ek::log("%d Coins", prize.coins);
        addCoinEffect(this, kPrizeFrom);
        if (strip) {
            strip->coinsShownLater -= prize.coins;
            if (strip->coinLabel)
                strip->coinLabel->setString(ek::formatString("%d", getTotalCoins() - strip->coinsShownLater));
        }
    } else {
        ek::log("Better luck next time");
    }
}

void SpinWheelPopup::endExtraSpinGrant() {
    // Without a granted spin the stored flag is left alone, so a video whose flag arrives after
    // the popup has closed still counts for the next wheel.
    if (!extraSpinGranted) return;
    extraSpinGranted = false;
    ek::Settings& store = ek::Settings::getInstance();
    store.setBoolForKey(kMoreSpinKey, false);
    store.flush();
}

void SpinWheelPopup::CheckMoreSpinAvailabel() {
    if (!demoClass::isItemUnlock(kMoreSpinKey)) return;
    // Stops the poll first: the flag stays set, so the poll would otherwise grant again in the
    // following frames, even after the spin was used.
    unschedule(kPollKey);
    // The flag stays set until the spin it pays for is made: cleared here, a kill before the spin
    // lost a spin the player had watched a video for. Left set by a kill, the next wheel's video
    // button grants it at once.
    extraSpinGranted = true;
    moreSpinButton->setVisible(false);
    moreSpinButton->setPosition(kParked);
    spinLabel->setOpacity(kSpinAvailable);
}
