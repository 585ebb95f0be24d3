/*
 * Builds an animated cover for a screen about to be left. Both bars run on timers of their own, so
 * the percentage shown is elapsed time and not a measure of work done. init builds the nodes and
 * starts the actions; from then on update copies the fill bar's percentage into the label, while a
 * repeating action changes the strip's picture. The two free functions at the end create the
 * overlay and attach it to a host, which has to replace the scene itself.
 */
#include "frontend/LoadingScreen.h"

#include "base/Log.h"
#include "core/Globals.h"
#include "core/MiniGameKit.h"
#include "core/MultiLanguage.h"
#include "core/NodeBuilders.h"
#include "core/SC9Sprite.h"
#include "core/ScreenSetup.h"
#include "core/TapTests.h"
#include "core/demoClass.h"
#include "render/Texture2D.h"
#include "scene/Create.h"
#include "scene/Director.h"
#include "scene/Label.h"
#include "scene/Sprite.h"

namespace {

// Ten pictures at this step take about 0.33 s, so the strip runs through its cycle about three
// times a second.
constexpr float kStripStep = 0.033f;
const ek::Color4B kLabelOutline(0, 85, 149, 255);

// Gives null when the picture can't be made, so callers test the result. The midpoint at x 0 with
// a change rate along x alone makes the bar grow from left to right at its full height.
ek::ProgressTimer* makeBar(ek::Node* back, const std::string& file, float dropY, float globalZ) {
    ek::Sprite* picture = ek::Sprite::create(file);
    ek::ProgressTimer* bar = picture ? ek::ProgressTimer::create(picture) : nullptr;
    if (!bar) return nullptr;
    bar->setType(ek::ProgressTimer::Type::BAR);
    bar->setMidpoint(ek::Vec2(0.0f, 0.0f));
    bar->setBarChangeRate(ek::Vec2(1.0f, 0.0f));
    bar->setPercentage(0.0f);
    const ek::Size size = back->getContentSize();
    bar->setPosition(size.width / 2.0f, size.height / 2.0f - dropY);
    bar->setGlobalZOrder(globalZ);
    back->addChild(bar);
    // The fill and the strip both get this delay and duration, so they advance together: 1.45 s
    // after the start each stands at 50 percent.
    bar->runAction(ek::Sequence::create(ek::DelayTime::create(LoadingScreen::kFillDelay),
                                        ek::ProgressTo::create(LoadingScreen::kFillTime, 100.0f),
                                        ek::CallFunc::create([] {})));
    return bar;
}

}  // namespace

LoadingScreen* LoadingScreen::create() {
    return ek::createWithInit<LoadingScreen>();
}

ek::Scene* LoadingScreen::createScene() {
    return createFrontEndScene<LoadingScreen>();
}

LoadingScreen::~LoadingScreen() {
    demoClass::hideSQBannerAd();
    isNewFlowKeybackStop = false;
}

bool LoadingScreen::init() {
    if (!ek::Layer::init()) return false;
    setName("LoadingScreen");
    // MainScreen ignores the back key while this is true, so no exit popup opens on a screen that
    // is about to go. The destructor has to lower it again.
    isNewFlowKeybackStop = true;
    // The screen below is about to be replaced: the pictures it read and does not show (popups read
    // ahead) go now, not only once the next screen has been built beside it.
    ek::TextureCache::getInstance()->removeUnusedTextures();

    const ek::Size win = ek::Director::getInstance()->getWinSize();
    background = SC9Sprite::create("Loading_BG.png");
    if (background) {
        background->setPosition(win.width / 2.0f, win.height / 2.0f);
        addChild(background);
    }

    barBack = createSprite(this, "DW_ProgressBack.png", win.width / 2.0f, 219.0f, 2);
    if (barBack) {
        // Track and fill draw at global z 10, the strip at 11 and the label at 20, so the text
        // stays on top whatever the order of the children.
        barBack->setGlobalZOrder(10.0f);
        barBack->setScale(1.2f);
        barFill = makeBar(barBack, "DW_ProgressFill.png", 0.0f, 10.0f);
        strip = makeBar(barBack, "LoadingScreen_ProgressAni1.png", 1.5f, 11.0f);
        if (strip) {
            strip->runAction(ek::RepeatForever::create(ek::Sequence::create(
                ek::DelayTime::create(kStripStep), ek::CallFunc::create([this] { nextStripPicture(); }))));
        }

        const ek::Size back = barBack->getContentSize();
        percentageLabel = createLabelTTF(barBack, "", "", 80, ek::Vec2(700.0f, 80.0f),
                                         ek::Vec2(back.width / 2.0f, back.height / 2.0f - 100.0f),
                                         ek::Color4B::WHITE, 0.0f);
        if (percentageLabel) {
            percentageLabel->enableOutline(kLabelOutline, 3);
            percentageLabel->setLocalZOrder(11);
            percentageLabel->setGlobalZOrder(20.0f);
            percentageLabel->setAnchorPoint(ek::Vec2(0.5f, 0.5f));
            // Filled in here so that the label already reads 0 before the first update.
            refreshLabel();
        }
    }

    finishFrame({/*backKey=*/false, /*swallowTouches=*/true, /*perFrameUpdate=*/true});

    // While the overlay is being built the running scene is still the one about to be left.
    if (ek::Scene* running = ek::Director::getInstance()->getRunningScene()) {
        if (ek::Node* strip = running->getChildByName("TopStrip")) strip->setVisible(true);
    }
    return true;
}

void LoadingScreen::update(float) {
    refreshLabel();
}

void LoadingScreen::AdjustPos() {
    // Fitted rather than given the mini games' fixed scale and place, which left strips of the screen
    // uncovered under a parent of another scale.
    fitToWindow(this);
}

void LoadingScreen::nextStripPicture() {
    // Shows counter + 1, so the pictures run 1 to 10 and start over.
    stripPicture = stripCounter + 1;
    if (strip) {
        if (ek::Sprite* picture =
                ek::Sprite::create(ek::formatString("LoadingScreen_ProgressAni%d.png", stripPicture)))
            strip->setSprite(picture);
    }
    // A missing picture leaves the last one on the strip but still moves the count on. Counter 9
    // shows picture 10, then becomes 10 and wraps to 0.
    ++stripCounter;
    if (stripCounter >= kStripPictures) stripCounter = 0;
}

void LoadingScreen::refreshLabel() {
    if (!percentageLabel) return;
    // Without a fill bar the label stays at 0. The format rounds, so 49.6 reads as 50.
    const float percent = barFill ? barFill->getPercentage() : 0.0f;
    percentageLabel->setString(
        ek::formatString("%s %.0f %s", MultiLanguage("Loading...").c_str(), percent, "%"));
}

LoadingScreen* addLoadingOverlay(ek::Node* parent, int z, float globalZ) {
    if (!parent) return nullptr;
    LoadingScreen* overlay = LoadingScreen::create();
    if (!overlay) return nullptr;
    parent->addChild(overlay, z);
    if (globalZ > 0.0f) {
        overlay->setGlobalZOrder(globalZ);
        applyGlobalZOrderToChildren(overlay);
    }
    return overlay;
}

void coverWithLoadingScreen(ek::Node* screen) {
    demoClass::ShowFullScreenAd(screen, "");
    if (LoadingScreen* loading = LoadingScreen::create()) {
        screen->addChild(loading, 1000);
        // Called after addChild, because the fit has to make up for the parent's scale and place.
        loading->AdjustPos();
        if (screen->getGlobalZOrder() > 0) {
            // A screen at global z 20 gets its cover at 21. At 0 the local z of 1000 decides.
            loading->setGlobalZOrder(screen->getGlobalZOrder() + 1);
            applyGlobalZOrderToChildren(loading);
        }
    }
}
