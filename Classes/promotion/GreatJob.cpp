/*
 * Interrupts a mini game with a short break. CallGreatJobPopup() decides whether one is due,
 * openBreak() adds the popup to the caller's node, and PauseMethod() freezes the screen below and
 * puts a loading cover up for 1 s before the content shows. A tap goes through onTouchesBegan() to
 * closeBreak(), which resumes what was paused and then removes the popup. GreateJobTime is the
 * clock they share: it is set when a break is let through and again when the popup is destroyed.
 */
#include "promotion/GreatJob.h"

#include <chrono>

#include "actions/Actions.h"
#include "audio/AudioEngine.h"
#include "core/AppOpen_Loading.h"
#include "core/Effects.h"
#include "core/Globals.h"
#include "core/MSSprite.h"
#include "core/NodeBuilders.h"
#include "core/SC9Sprite.h"
#include "core/ScreenSetup.h"
#include "core/Sounds.h"
#include "core/TapTests.h"
#include "core/demoClass.h"
#include "platform/Seams.h"
#include "promotion/LocalAds.h"
#include "scene/Create.h"
#include "scene/Director.h"
#include "scene/Label.h"
#include "storage/Settings.h"

// The size is repeated as the modulus in HW1CreatePopup(), so adding or removing a text means
// changing both.
const char* const kGreatJobPraises[11] = {"Amazing!",    "Awesome!",   "Febulous!",     "Fantastic!",
                                          "Impressive!", "Love it!",   "Mind blowing!", "So Different!",
                                          "Superb!",     "Wonderful!", "Good Job"};

namespace {

constexpr int kOverlayTag = 3535;
constexpr int kPopupZ = 100000;
// Lifts the popup over content drawn at global z 0, yet leaves it below the LocalAds layer, which
// AddLocalAdsClass() puts at 200.
constexpr float kPopupGlobalZ = 10.0f;
constexpr const char* kFont = "TiltWarp-Regular-VariableFont_XROT,YROT.ttf";

ek::Settings& settings() {
    return ek::Settings::getInstance();
}

// The time comes in whole seconds, so the intervals measured with it are whole seconds too.
GameTimePoint wallNow() {
    return std::chrono::system_clock::from_time_t(ek::Time::now());
}

ek::Vec2 windowCentre() {
    const ek::Size size = ek::Director::getInstance()->getWinSize();
    return ek::Vec2(size.width / 2, size.height / 2);
}

ek::Sprite* spriteOrEmpty(const std::string& file) {
    return MSSprite::create(file);
}

void openBreak(ek::Node* node) {
    // Events switched off mean no popup, since its buttons could not be tapped. With a delay this
    // is checked when the delay ends and not when the break was asked for. GreateJobTime is
    // already set by then, so a break dropped here still restarts the wait.
    if (!ek::Director::getInstance()->getEventDispatcher()->isEnabled()) return;
    GreatJob* popup = GreatJob::create();
    if (!popup) return;
    node->addChild(popup, kPopupZ);
    // The mini games draw their screens scaled: fitted back to the window, the popup is not stretched
    // and its dim covers the whole screen.
    fitToWindow(popup);
    // Must follow addChild(), because PauseMethod() finds the nodes to freeze through the popup's
    // parent.
    popup->PauseMethod();
}

}  // namespace

void CallGreatJobPopup(ek::Node* node, float delay) {
    const GameTimePoint now = wallNow();
    if (!settings().getBoolForKey("IsGreatJobShow")) return;
    if (!node) return;
    const double elapsed = std::chrono::duration<double>(now - GreateJobTime).count();
    // The limit itself passes: with a setting of 120, a call after 119 s is refused and one after
    // 120 s goes through.
    if (elapsed < static_cast<double>(settings().getIntegerForKey("GreateJobShowTime"))) return;
    GreateJobTime = wallNow();
    if (delay >= 0.1f) {
        // The callback receives the node that runs the action, so no pointer to the caller has to
        // be kept during the delay.
        node->runAction(
            ek::Sequence::create(ek::DelayTime::create(delay),
                                 ek::CallFuncN::create([](ek::Node* target) { openBreak(target); })));
    } else {
        openBreak(node);
    }
}

GreatJob* GreatJob::create() {
    return ek::createWithInit<GreatJob>();
}

GreatJob::~GreatJob() {
    demoClass::hideSQBannerAd();
    // Starting the clock again here measures the interval from the end of this break, so time
    // spent with the popup open does not count towards the next one.
    GreateJobTime = wallNow();
}

void GreatJob::update(float) {}

bool GreatJob::init() {
    if (!ek::Layer::init()) return false;
    setName("GreatJob");
    // Counts popups built, whether or not their content is ever shown.
    settings().setIntegerForKey("GreatJobShowCount", settings().getIntegerForKey("GreatJobShowCount") + 1);
    settings().flush();

    touchListener = ek::EventListenerTouchOneByOne::create();
    touchListener->onTouchBegan = [this](ek::Touch* t, ek::Event* e) { return onTouchesBegan(t, e); };
    touchListener->onTouchMoved = [this](ek::Touch* t, ek::Event* e) { onTouchesMoved(t, e); };
    touchListener->onTouchEnded = [this](ek::Touch* t, ek::Event* e) { onTouchesEnded(t, e); };
    // Together with onTouchesBegan() returning true on every path, this keeps touches from
    // reaching the game below.
    touchListener->setSwallowTouches(true);
    ek::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        touchListener.get(), this);

    dim = spriteOrEmpty("Complete_PopupBg.png");
    dim->setPosition(windowCentre());
    dim->setGlobalZOrder(kPopupGlobalZ);
    addChild(dim);
    HW1CreatePopup();
    return true;
}

void GreatJob::HW1CreatePopup() {
    mainLayer = ek::Layer::create();
    mainLayer->setName("MainLayer");
    addChild(mainLayer);
    mainLayer->setPositionX(static_cast<float>(I5_Width) + 200.0f);

    frame = SC9Sprite::create("SC9_Popup.png");
    frame->setPosition(windowCentre());
    frame->setScale9PrefSize(ek::Size(557, 465), 0, 0, 0, 0);
    mainLayer->addChild(frame);
    if (isAllPopupDynamic) {
        const float width = ek::Director::getInstance()->getWinSize().width;
        // Fits the frame to the window width but enlarges it by a quarter at most: a width of 1136
        // gives 0.90, while 800 would give 1.28 and is held at 1.25.
        frame->setScale(std::min(1024.0f / width, 1.25f));
    }
    // Taken after the frame has its preferred size. The texts and buttons are placed as fractions
    // of it in the frame's own space, so they follow when the frame is scaled.
    const ek::Size f = frame->getContentSize();

    const char* praise = kGreatJobPraises[ek::Random::arc4random() % 11];
    createLabelTTF(frame, praise, kFont, 100, ek::Vec2(0.9f * f.width, 100),
                   ek::Vec2(0.5f * f.width, f.height - 110), ek::Color4B(29, 157, 229, 255), 0.0f);
    createLabelTTF(frame, "Keep Playing", kFont, 60, ek::Vec2(0.7f * f.width, 60),
                   ek::Vec2(0.5f * f.width, 0.5f * f.height), ek::Color4B::BLACK, 0.0f);

    continueButton = spriteOrEmpty("RateUsBTN.png");
    continueButton->setPosition(0.5f * f.width, 80);
    frame->addChild(continueButton);
    const ek::Size b = continueButton->getContentSize();
    createLabelTTF(continueButton, "Continue", kFont, static_cast<int>(0.7f * b.height),
                   ek::Vec2(0.9f * b.width, 0.7f * b.height), ek::Vec2(0.5f * b.width, 0.5f * b.height + 3),
                   ek::Color4B::WHITE, 0.0f);

    closeButton = spriteOrEmpty("Shop_close.png");
    closeButton->setPosition(f.width, f.height);
    frame->addChild(closeButton);

    mainLayer->setGlobalZOrder(kPopupGlobalZ);
    // Comes last so that the texts and buttons built above are already in the tree when the global
    // z is passed down.
    applyGlobalZOrderToChildren(mainLayer);
}

// Sound effects and the nodes around the popup stop first. The popup hangs below the paused
// parent, so its own branch is resumed afterwards; otherwise its actions and touches would stand
// still as well.
void GreatJob::PauseMethod() {
    ek::AudioEngine::getInstance()->pauseAllEffects();
    ek::Node* parent = getParent();
    if (parent) {
        if (ek::Node* grand = parent->getParent()) pauseRecursive(grand, true, false);
        pauseRecursive(parent, true, false);
        parent->pause();
    }
    pauseRecursive(this, false, false);

    if (ek::Scene* scene = ek::Director::getInstance()->getRunningScene()) {
        if (ek::Node* strip = scene->getChildByName("TopStrip")) strip->setVisible(true);
    }
    // Hiding dim also marks the popup as not ready: onTouchesBegan() drops taps until the cover's
    // action shows it again.
    dim->setVisible(false);
    mainLayer->setVisible(false);

    AppOpen_Loading* cover = AppOpen_Loading::create();
    if (!cover) return;
    addChild(cover, 1000, kOverlayTag);
    cover->PopupEnter(false, false);
    cover->setLbldescText("Ad is Loading...");
    // The callback runs a second later, so it holds a weak pointer and does nothing if the popup
    // has gone by then.
    ek::WeakPtr<GreatJob> self(this);
    cover->runAction(ek::Sequence::create(ek::DelayTime::create(1.0f), ek::CallFunc::create([self] {
                                              GreatJob* popup = self.get();
                                              if (!popup) return;
                                              demoClass::showSQBannerAd(popup, "");
                                              popup->dim->setVisible(true);
                                              popup->mainLayer->setVisible(true);
                                          }),
                                          ek::RemoveSelf::create()));
}

bool GreatJob::onTouchesBegan(ek::Touch* touch, ek::Event*) {
    // The second test covers the closing sequence, which runs on mainLayer, so closeBreak() cannot
    // be started twice.
    if (!dim->isVisible() || mainLayer->getNumberOfRunningActions() != 0) return true;
    if (settings().getBoolForKey("IsLocalAdsCreated") &&
        settings().getIntegerForKey("IsSQBannerLoaded") != 1) {
        ek::Scene* scene = ek::Director::getInstance()->getRunningScene();
        auto* ads = scene ? dynamic_cast<LocalAds*>(scene->getChildByName("LocalAds")) : nullptr;
        // isAdTouched is set by LocalAds::onTouchesBegan() when a touch lands on one of its views.
        // Such a touch belongs to the ad and must not close the popup as a tap outside the frame.
        if (ads && ads->isAdTouched) return true;
    }
    const ek::Vec2 point = convertTouchToNodeSpace(touch);
    if (isTapped(this, continueButton, point, false)) {
        // Both buttons and a tap outside the frame close the break in the same way; they differ
        // just in which button plays the tap effect. A tap inside the frame that misses the
        // buttons does nothing.
        closeBreak(continueButton);
    } else if (isTapped(this, closeButton, point, false) || !isTapped(this, frame, point, false)) {
        closeBreak(closeButton);
    }
    return true;
}

void GreatJob::onTouchesMoved(ek::Touch*, ek::Event*) {}

void GreatJob::onTouchesEnded(ek::Touch*, ek::Event*) {}

// Closes in two steps. After 0.2 s sounds and nodes resume and touches pass through to the game
// again; 0.1 s later the popup is removed. The listener is off during the first step, and in the
// second the action still running on mainLayer makes onTouchesBegan() ignore taps.
void GreatJob::closeBreak(ek::Node* tapped) {
    TapEffect2(tapped);
    TapButtonSound();
    touchListener->setEnabled(false);
    demoClass::hideSQBannerAd();
    ek::WeakPtr<GreatJob> self(this);
    mainLayer->runAction(ek::Sequence::create(ek::DelayTime::create(0.2f), ek::CallFunc::create([self] {
                                                  GreatJob* popup = self.get();
                                                  if (!popup) return;
                                                  ek::AudioEngine::getInstance()->resumeAllEffects();
                                                  popup->touchListener->setSwallowTouches(false);
                                                  popup->touchListener->setEnabled(true);
                                                  if (ek::Node* parent = popup->getParent()) {
                                                      ek::Node* grand = parent->getParent();
                                                      // Resuming from the grandparent covers the parent's
                                                      // branch too. The parent was also paused by a direct
                                                      // call in PauseMethod(), which the resume() below
                                                      // undoes.
                                                      pauseRecursive(grand ? grand : parent, false, false);
                                                      parent->resume();
                                                  }
                                                  if (settings().getBoolForKey("greatejobshowintertial"))
                                                      demoClass::ShowFullScreenAd(popup, "");
                                              }),
                                              ek::DelayTime::create(0.1f), ek::CallFunc::create([self] {
                                                  if (GreatJob* popup = self.get()) popup->removeFromParent();
                                              })));
}
