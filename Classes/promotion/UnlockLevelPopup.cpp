/*
 * Runs the reward popup in two stages: init sets up the touch listener, the backdrop and an empty
 * content layer, and PauseMethod, called once the popup has a parent, freezes the nodes around it,
 * picks and credits the reward and fills that layer. The order is fixed, since PauseMethod adds
 * its nodes to mainLayer and the touch handler reads claimButton and rewardPicture, which
 * PauseMethod sets. The tap pays nothing: it plays the flight of icons and schedules close. close
 * then undoes what the earlier steps changed outside the popup: the event dispatcher, the sound
 * effects, the paused nodes and the banner.
 */
#include "promotion/UnlockLevelPopup.h"

#include <algorithm>

#include "actions/Actions.h"
#include "audio/AudioEngine.h"
#include "base/Log.h"
#include "core/Effects.h"
#include "core/Globals.h"
#include "core/MSSprite.h"
#include "core/NodeBuilders.h"
#include "core/Sounds.h"
#include "core/TapTests.h"
#include "core/demoClass.h"
#include "hud/Balances.h"
#include "platform/Seams.h"
#include "scene/Create.h"
#include "scene/Director.h"
#include "scene/Label.h"
#include "scene/ParticleSystem.h"
#include "storage/Settings.h"

namespace {

// Tag of the running scene's child that PauseMethod sets going again after the freeze.
constexpr int kOverlayTag = 3535;
constexpr const char* kFont = "TiltWarp-Regular-VariableFont_XROT,YROT.ttf";

ek::Settings& settings() {
    return ek::Settings::getInstance();
}

// Half the window on each axis: 1136 x 640 gives (568, 320).
ek::Vec2 windowCentre() {
    const ek::Size size = ek::Director::getInstance()->getWinSize();
    return ek::Vec2(size.width / 2, size.height / 2);
}

ek::EventDispatcher* dispatcher() {
    return ek::Director::getInstance()->getEventDispatcher();
}

}  // namespace

UnlockLevelPopup* UnlockLevelPopup::create() {
    return ek::createWithInit<UnlockLevelPopup>();
}

UnlockLevelPopup::~UnlockLevelPopup() = default;

void UnlockLevelPopup::update(float) {}

// claimButton and rewardPicture are still null when this returns, so PauseMethod has to follow
// before a touch can be delivered.
bool UnlockLevelPopup::init() {
    if (!ek::Layer::init()) return false;
    demoClass::showSQBannerAd(this, "");
    touchListener = ek::EventListenerTouchOneByOne::create();
    touchListener->onTouchBegan = [this](ek::Touch* t, ek::Event* e) { return onTouchesBegan(t, e); };
    touchListener->onTouchMoved = [this](ek::Touch* t, ek::Event* e) { onTouchesMoved(t, e); };
    touchListener->onTouchEnded = [this](ek::Touch* t, ek::Event* e) { onTouchesEnded(t, e); };
    // onTouchesBegan returns true on both its paths, so with swallowing on, a touch that reaches
    // this popup goes no further.
    touchListener->setSwallowTouches(true);
    dispatcher()->addEventListenerWithSceneGraphPriority(touchListener.get(), this);

    dim = MSSprite::create("Complete_PopupBg.png");
    dim->setPosition(windowCentre());
    // The content shares global order 10, the button and confetti use 11 and the flying icons 12;
    // a new node needs a number that fits this stack.
    dim->setGlobalZOrder(10.0f);
    dim->setScale(2.0f);
    addChild(dim);
    HW1CreatePopup();
    if (ek::Scene* scene = ek::Director::getInstance()->getRunningScene()) {
        if (ek::Node* strip = scene->getChildByName("TopStrip")) strip->setVisible(true);
    }
    return true;
}

// The reward's nodes go into a layer of their own so that they shift and scale together. The
// backdrop, confetti and flying icons are children of the popup itself and keep its coordinates.
void UnlockLevelPopup::HW1CreatePopup() {
    mainLayer = ek::Layer::create();
    mainLayer->setName("MainLayer");
    addChild(mainLayer);
    mainLayer->setPositionX(200.0f + WidthAdjust / 2);
    if (isAllPopupDynamic) {
        const float width = ek::Director::getInstance()->getWinSize().width;
        // A wide window shrinks the content and a narrow one enlarges it up to a limit: width 1280
        // gives 0.8, while width 800 would give 1.28 and is held at 1.15.
        mainLayer->setScale(std::min(1024.0f / width, 1.15f));
    }
}

// Call it once, after addChild: the nodes to freeze are found through getParent, and a second call
// would build the content again and book another reward.
void UnlockLevelPopup::PauseMethod(int) {
    ek::AudioEngine::getInstance()->pauseAllEffects();
    if (ek::Node* parent = getParent()) {
        if (ek::Node* grand = parent->getParent()) pauseRecursive(grand, true, false);
        pauseRecursive(parent, true, false);
        parent->pause();
    }
    // The popup lies inside the trees just paused, so it is set going again after them. In the
    // other order it would freeze with the screen, and the timer that closes it would not run.
    pauseRecursive(this, false, false);
    if (ek::Scene* scene = ek::Director::getInstance()->getRunningScene()) {
        if (ek::Node* overlay = scene->getChildByTag(kOverlayTag)) pauseRecursive(overlay, false, false);
    }

    MSSprite* rays = MSSprite::create("Unlock_NewRays.png");
    rays->setPosition(568, 390);
    rays->setGlobalZOrder(10.0f);
    mainLayer->addChild(rays);
    rays->runAction(ek::RepeatForever::create(ek::RotateBy::create(5.0f, 360.0f)));

    ek::Label* title = createLabelTTF(mainLayer, "Congratulations", kFont, 100, ek::Vec2(580, 100),
                                      ek::Vec2(548, 680), ek::Color4B(254, 219, 69, 255), -10.0f);
    title->setGlobalZOrder(10.0f);
    title->enableOutline(ek::Color4B(177, 40, 13, 255), 4);

    // Both fields change together, because the booking, the label, the picture and the flight's
    // target all follow isCoins. A draw of 7 leaves remainder 1 and gives 10 diamonds; a draw of 8
    // keeps these values.
    isCoins = true;
    amount = 100;
    if (ek::Random::arc4random() % 2 == 1) {
        isCoins = false;
        amount = 10;
    }
    // Booked as the popup opens, in the balloon's flush group with the clearing of the video's flag:
    // booked at the claim, a kill before the tap lost a reward the player had watched a video for.
    // The screen below stays frozen until the popup closes, so its balance still moves only then.
    if (isCoins) {
        addTotalCoins(amount);
    } else {
        addTotalDiamond(amount);
    }
    ek::Label* amountLabel =
        createLabelTTF(mainLayer, ek::formatString(isCoins ? "%d Coins" : "%d Diamonds", amount), kFont, 75,
                       ek::Vec2(400, 75), ek::Vec2(568, 230), ek::Color4B::WHITE, -10.0f);
    amountLabel->setGlobalZOrder(10.0f);
    amountLabel->enableOutline(ek::Color4B::BLACK, 2);

    rewardPicture = MSSprite::create(isCoins ? "Unlock_CommonIMG.png" : "Unlock_CommonIMG1.png");
    rewardPicture->setPosition(568, 390);
    rewardPicture->setGlobalZOrder(10.0f);
    rewardPicture->setScale(isCoins ? 0.9f : 1.0f);
    mainLayer->addChild(rewardPicture);

    claimButton = MSSprite::create("UnlockClaimBTN.png");
    claimButton->setPosition(568, 137);
    claimButton->setGlobalZOrder(11.0f);
    mainLayer->addChild(claimButton);
    // The caption is a child of the button, so it is centred from the button's own size and pulses
    // with it: a 300 x 100 button puts it at (150, 53).
    const ek::Size b = claimButton->getContentSize();
    ek::Label* claim = createLabelTTF(claimButton, "Tap to Claim", kFont, 80, ek::Vec2(330, 80),
                                      ek::Vec2(b.width / 2, b.height / 2 + 3), ek::Color4B::WHITE, 0.0f);
    claim->setGlobalZOrder(11.0f);
    ContinuesScaleInOut(claimButton);

    // Each of the six files is used twice, once for each lower corner; one that does not load is
    // skipped.
    for (int k = 1; k <= 6; ++k) {
        const std::string file = ek::formatString("ComParticle_Below%d.plist", k);
        for (int side = 0; side < 2; ++side) {
            ek::ParticleSystemQuad* confetti = ek::ParticleSystemQuad::create(file);
            if (!confetti) continue;
            // Ten particles fewer than the file asks for, held at zero: 50 becomes 40, and 8
            // becomes 0 instead of -2.
            confetti->setTotalParticles(std::max(0, confetti->getTotalParticles() - 10));
            confetti->stopSystem();
            addChild(confetti, 100);
            confetti->setGlobalZOrder(11.0f);
            if (side == 0) {
                // Both emitters stand just outside the area: with WidthAdjust 50 their x is -60 on
                // the left and 1084 on the right.
                confetti->setPosition(-10 - WidthAdjust, -10 - HeightAdjust);
            } else {
                confetti->setPosition(1024 + WidthAdjust + 10, -10 - HeightAdjust);
                // The left emitter keeps the file's direction. This one is turned up and to the
                // left, with gravity pulling the same way, so it blows back across the screen.
                confetti->setAngle(113.0f);
                confetti->setAngleVar(27.0f);
                confetti->setGravity(ek::Vec2(-269, -292));
            }
            // Emission starts only after position, angle and gravity are set, so no particle
            // leaves with the file's own values.
            if (k != 2 && k != 4) confetti->resetSystem();
        }
    }
}

bool UnlockLevelPopup::onTouchesBegan(ek::Touch*, ek::Event*) {
    // The close timer started below runs on mainLayer and so marks a claim under way: another tap
    // finds it and does nothing, which keeps the flight and close from being scheduled twice.
    if (mainLayer->getNumberOfRunningActions() != 0) return true;
    // The pulse is stopped and the scale put back to 1, so that the tap effect starts from a known
    // size.
    claimButton->stopAllActions();
    claimButton->setScale(1.0f);
    TapEffect2(claimButton);
    TapButtonSound();
    // This switch covers the whole dispatcher, not just this popup; close turns it on again.
    dispatcher()->setEnabled(false);

    // The picture sits in the shifted, perhaps scaled mainLayer, while the icons are children of
    // the popup, so its position goes through world space into the popup's coordinates.
    const ek::Vec2 from =
        convertToNodeSpace(rewardPicture->getParent()->convertToWorldSpace(rewardPicture->getPosition()));
    const ek::Vec2 to = isCoins ? CoinDestination : DiamondDestination;
    const bool coins = isCoins;
    for (int i = 0; i < 5; ++i) {
        MSSprite* icon = MSSprite::create(coins ? "DailyChallengePopup_coin.png" : "AchivementDiamond.png");
        addChild(icon, 1000);
        icon->setVisible(false);
        icon->setPosition(from);
        icon->setGlobalZOrder(12.0f);
        // One sound, with the first icon; the reward was booked when the popup opened.
        auto claimStep = ek::CallFunc::create([i] {
            if (i == 0) StarCollectSFX();
        });
        // Icon i waits i * 0.05 s and flies for 0.25 s, so the last one (i = 4) lands at 0.45 s,
        // before close at 0.5 s. Lengthening the flight means lengthening that delay too.
        icon->runAction(ek::Sequence::create(ek::DelayTime::create(0.05f * static_cast<float>(i)),
                                             ek::Show::create(), ek::MoveTo::create(0.25f, to), claimStep,
                                             ek::RemoveSelf::create()));
    }
    // Held weakly, so the delayed step does nothing if the popup has gone by then.
    ek::WeakPtr<UnlockLevelPopup> self(this);
    mainLayer->runAction(ek::Sequence::create(ek::DelayTime::create(0.5f), ek::CallFunc::create([self] {
                                                  if (UnlockLevelPopup* popup = self.get()) popup->close();
                                              })));
    return true;
}

void UnlockLevelPopup::close() {
    // The balloon stores in this flag whether the square banner was already showing before the
    // popup. If so the banner stays; otherwise the one init asked for is hidden. Clearing the flag
    // keeps it from counting for the next popup.
    if (!settings().getBoolForKey("NativeAdAlreayShow")) demoClass::hideSQBannerAd();
    settings().setBoolForKey("NativeAdAlreayShow", false);
    settings().flush();
    dispatcher()->setEnabled(true);
    ek::AudioEngine::getInstance()->resumeAllEffects();
    touchListener->setSwallowTouches(false);
    if (ek::Node* parent = getParent()) {
        ek::Node* grand = parent->getParent();
        // Resuming the grandparent's tree covers the parent's; without a grandparent the parent's
        // tree is resumed alone. The resume below answers the separate pause of the parent in
        // PauseMethod.
        pauseRecursive(grand ? grand : parent, false, false);
        parent->resume();
    }
    // Kept last: the parent may hold the final reference, so no member may be used after this.
    removeFromParent();
}

void UnlockLevelPopup::onTouchesMoved(ek::Touch*, ek::Event*) {}

void UnlockLevelPopup::onTouchesEnded(ek::Touch*, ek::Event*) {}
