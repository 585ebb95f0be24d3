/*
 * Shows a short picture story in a horizontal scroll view that only the two buttons move.
 * pageIndex is the shared state: tapNext and tapPrev change it, then bring dots, labels and scroll
 * position in line. The tap after the last page runs finish, which blocks further touches, lays a
 * loading overlay and finally calls Navigate on the parent LevelStartPopup. isNewFlowKeybackStop
 * is raised in init and lowered in the destructor.
 */
#include "frontend/LVL_StoryScreen.h"

#include "base/Log.h"
#include "core/Effects.h"
#include "core/Globals.h"
#include "core/MultiLanguage.h"
#include "core/NodeBuilders.h"
#include "core/SC9Sprite.h"
#include "core/Sounds.h"
#include "core/demoClass.h"
#include "frontend/LevelStartPopup.h"
#include "frontend/LoadingScreen.h"
#include "scene/Create.h"
#include "scene/Director.h"
#include "scene/Label.h"
#include "scene/Sprite.h"
#include "storage/FileUtils.h"
#include "storage/Settings.h"
#include "ui/ScrollView.h"

namespace {

// Takes the place of the area number in picture names while isStoryChange is set, as in
// "NEW_LS_Level_10000_1.png".
constexpr int kChangedStoryArea = 10000;
constexpr float kScrollTime = 0.5f;
constexpr float kOverlayDelay = 0.1f;
constexpr float kNavigateDelay = 3.05f;
const char* const kSmallDot = "NEW_LS_SmallDot.png";
const char* const kBigDot = "NEW_LS_BigDot.png";
// Where the page view stands on pages 1 to 3 (page 0 is 0 percent).
const float kPagePercents[4] = {0.0f, 32.5f, 65.0f, 96.86f};

// `label` is written only if the button could be made, so callers need their pointer to start out
// null.
SC9Sprite* addButton(ek::Node* parent, float x, float y, const std::string& text, ek::Label** label) {
    SC9Sprite* button = SC9Sprite::create("Lvl_NextPrevBTN.png");
    if (!button) return nullptr;
    // The label is centred on half this size, 103 by 39, and raised by 3; another size needs other
    // label figures.
    button->setContentSize(ek::Size(206.0f, 78.0f));
    button->setPosition(x, y);
    button->setScale(1.2f);
    parent->addChild(button);
    *label = createLabelTTF(button, text, "", 60, ek::Vec2(180.0f, 60.0f), ek::Vec2(103.0f, 39.0f + 3.0f),
                            ek::Color4B::WHITE, 0.0f);
    return button;
}

}  // namespace

LVL_StoryScreen* LVL_StoryScreen::create() {
    return ek::createWithInit<LVL_StoryScreen>();
}

ek::Scene* LVL_StoryScreen::createScene() {
    return createFrontEndScene<LVL_StoryScreen>();
}

LVL_StoryScreen::~LVL_StoryScreen() {
    isNewFlowKeybackStop = false;
}

// Pages count from 1. Page 2 of area 3 is "NEW_LS_Level_3_2.png" if that picture exists, otherwise
// the common "NEW_LS_Level_Z_2.png".
std::string LVL_StoryScreen::pageName(int page) {
    const int area = isStoryChange ? kChangedStoryArea : CurrentPhase;
    const std::string own = ek::formatString("NEW_LS_Level_%d_%d.png", area, page);
    if (ek::FileUtils::getInstance().isFileExist(own)) return own;
    return ek::formatString("NEW_LS_Level_Z_%d.png", page);
}

bool LVL_StoryScreen::init() {
    if (!ek::Layer::init()) return false;
    isNewFlowKeybackStop = true;
    // Raised again after 0.5 s because the destructor of an earlier story screen, running after
    // this init, would have lowered it.
    scheduleOnce([](float) { isNewFlowKeybackStop = true; }, 0.5f, "KeybackStop");
    demoClass::showSQBannerAd(this, "");

    mainLayer = ek::Layer::create();
    if (!mainLayer) return false;
    mainLayer->setName("MainLayer");
    addChild(mainLayer);

    for (int page = 1; page <= kPages; ++page) pageNames.push_back(pageName(page));

    const ek::Size win = ek::Director::getInstance()->getWinSize();
    background = SC9Sprite::create("Complete_PopupBg.png");
    if (background) {
        background->setScale(3.0f);
        background->setPosition(win.width / 2.0f, win.height / 2.0f);
        mainLayer->addChild(background);
    }

    pageView = ek::ui::ScrollView::create();
    if (pageView) {
        pageView->setContentSize(ek::Size(520.0f, 490.0f));
        pageView->setAnchorPoint(ek::Vec2(0.5f, 0.5f));
        pageView->setDirection(ek::ui::ScrollView::Direction::HORIZONTAL);
        pageView->setScrollBarEnabled(false);
        // Dragging is off because it would move the view without changing pageIndex.
        pageView->setTouchEnabled(false);
        // A view shrunk for a banner draws the pages larger and lower.
        if (ek::Settings::getInstance().getFloatForKey("Scale_Ratio", 1.0f) < 1.0f) {
            pageView->setScale(1.3f);
            pageView->setPosition(851.0f, 503.0f);
        } else {
            pageView->setScale(1.1f);
            pageView->setPosition(851.0f, 463.0f);
        }
        const float height = pageView->getContentSize().height;
        pageView->setInnerContainerSize(ek::Size(kPages * pageWidth + 135.0f + 50.0f, height));
        for (int k = 0; k < kPages; ++k) {
            // The position comes from k, so a picture that fails to load leaves a gap and the
            // others keep their places. pageNames[k] holds page k + 1.
            if (ek::Sprite* page = ek::Sprite::create(pageNames[k])) {
                page->setPosition(270.0f + k * (pageWidth + pageGap), height / 2.0f);
                pageView->addChild(page);
            }
        }
        mainLayer->addChild(pageView);
    }

    nextButton = addButton(mainLayer, 1066.0f, 106.0f, "Next", &nextLabel);
    prevButton = addButton(mainLayer, 636.0f, 106.0f, "Prev", &prevLabel);
    if (prevButton) prevButton->setVisible(false);

    for (int k = 0; k < kPages; ++k) {
        // The dots stand 40 apart from x 795, so the third is at 875.
        dots[k] = createSprite(mainLayer, kSmallDot, 795.0f + 40.0f * k, 106.0f);
        if (dots[k]) dots[k]->setScale(1.2f);
    }
    pageIndex = 0;
    showDots();

    finishFrame({/*backKey=*/true, /*swallowTouches=*/true, /*perFrameUpdate=*/false});
    mainLayer->setScale(0.9f);
    mainLayer->setPosition(0.0f, -80.0f);
    return true;
}

bool LVL_StoryScreen::onTouchesBegan(ek::Touch* touch, ek::Event*) {
    storeTouch(touch);
    // Once finishing is set, touches are still claimed but do nothing. Each button also waits for
    // its own tap effect to end, so a fast double tap moves one page.
    if (finishing || (background && background->getNumberOfRunningActions() > 0)) return true;
    if (nextButton && hitsButton(nextButton) && nextButton->getNumberOfRunningActions() == 0) {
        tapNext();
    } else if (prevButton && hitsButton(prevButton) && prevButton->getNumberOfRunningActions() == 0) {
        tapPrev();
    }
    return true;
}

void LVL_StoryScreen::tapNext() {
    ++pageIndex;
    if (prevButton) prevButton->setVisible(true);
    TapSound();
    TapEffect2(nextButton);
    showDots();
    // On page 3 the button reads Done. The next tap makes pageIndex 4, which is outside
    // kPagePercents, so it must go to finish and not scroll.
    if (pageIndex <= 3) {
        if (pageView) pageView->scrollToPercentHorizontal(kPagePercents[pageIndex], kScrollTime, true);
        if (pageIndex == 3 && nextLabel) nextLabel->setString(MultiLanguage("Done"));
        return;
    }
    finish();
}

void LVL_StoryScreen::tapPrev() {
    --pageIndex;
    TapSound();
    TapEffect2(prevButton);
    if (pageIndex < 1) prevButton->setVisible(false);
    showDots();
    // Set on every step back, since leaving page 3 would otherwise keep the text Done.
    if (nextLabel) nextLabel->setString(MultiLanguage("Next"));
    if (pageView) pageView->scrollToPercentHorizontal(kPagePercents[pageIndex], kScrollTime, true);
}

void LVL_StoryScreen::showDots() {
    for (int k = 0; k < kPages; ++k) {
        if (dots[k]) dots[k]->setTexture(k == pageIndex ? kBigDot : kSmallDot);
    }
}

void LVL_StoryScreen::finish() {
    // Set first, so that no later touch can start a second finish.
    finishing = true;
    LevelInterstitialGate(this);
    demoClass::hideSQBannerAd();
    auto addOverlay = ek::CallFunc::create([this] {
        const float z = getGlobalZOrder();
        // A screen with global z 50 gets its overlay at 51; one at 0 leaves the overlay at 0, in
        // the ordinary drawing order.
        addLoadingOverlay(this, 1000, z > 0.0f ? z + 1.0f : 0.0f);
        // The switch affects the next story screen, because this one read its picture names in
        // init.
        isStoryChange = !isStoryChange;
    });
    auto navigate = ek::CallFunc::create([this] {
        // Under any other kind of parent the cast gives null and nothing is navigated.
        if (auto* popup = dynamic_cast<LevelStartPopup*>(getParent())) popup->Navigate();
    });
    // The sequence needs a node to run on; without a background the screen itself serves.
    // Navigation comes 0.1 + 3.05 = 3.15 s after the last tap, with the overlay up for the last
    // 3.05 s.
    ek::Node* timer = background ? static_cast<ek::Node*>(background) : this;
    timer->runAction(ek::Sequence::create(ek::DelayTime::create(kOverlayDelay), addOverlay,
                                          ek::DelayTime::create(kNavigateDelay), navigate));
}
