#include "frontend/MSExitPopup.h"

#include "audio/AudioEngine.h"
#include "base/Log.h"
#include "core/Effects.h"
#include "core/Globals.h"
#include "core/MultiLanguage.h"
#include "core/NodeBuilders.h"
#include "core/SC9Sprite.h"
#include "core/Sounds.h"
#include "core/TapTests.h"
#include "core/demoClass.h"
#include "frontend/LevelScreen.h"
#include "frontend/LoadingScreen.h"
#include "frontend/MainScreen.h"
#include "frontend/SubLevelScreen.h"
#include "scene/Create.h"
#include "scene/Director.h"
#include "scene/Label.h"
#include "scene/Sprite.h"

namespace {

const char* const kFont = "TiltWarp-Regular-VariableFont_XROT,YROT.ttf";
constexpr float kDrawnOver = 100.0f;

void setDispatcherEnabled(bool on) {
    ek::Director::getInstance()->getEventDispatcher()->setEnabled(on);
}

ek::Label* buttonLabel(ek::Sprite* button, const char* text) {
    if (!button) return nullptr;
    const ek::Size size = button->getContentSize();
    return createLabelTTF(button, text, kFont, static_cast<int>(size.height * 0.7f),
                          ek::Vec2(size.width * 0.8f, size.height * 0.7f),
                          ek::Vec2(size.width / 2.0f, size.height / 2.0f), ek::Color4B::WHITE, 0.0f);
}

}  // namespace

ek::Scene* MSExitPopup::createScene() {
    return createFrontEndScene<MSExitPopup>();
}

MSExitPopup* MSExitPopup::create() {
    return ek::createWithInit<MSExitPopup>();
}

MSExitPopup::~MSExitPopup() {
    isNativeNotHideOnPopup = false;
}

void MSExitPopup::update(float) {}

bool MSExitPopup::init() {
    if (!ek::Layer::init()) return false;
    demoClass::TevPromotion_ShowHomeScreenPopup(false);
    demoClass::TevPromotion_HideMoreButton();
    isNativeNotHideOnPopup = true;
    demoClass::showSQBannerAd(this, "");
    buildLayout();
    setGlobalZOrder(kDrawnOver);
    applyGlobalZOrderToChildren(this);
    finishFrame({/*backKey=*/true, /*swallowTouches=*/true, /*perFrameUpdate=*/false});
    return true;
}

void MSExitPopup::buildLayout() {
    const ek::Size win = ek::Director::getInstance()->getWinSize();
    backdrop = createSprite(this, "Complete_PopupBg.png", win.width / 2.0f, win.height / 2.0f);
    if (backdrop) backdrop->setScale(2.0f);
    body = ek::Layer::create();
    if (!body) return;
    addChild(body);
    panel = SC9Sprite::create("SC9_Popup.png");
    if (!panel) return;
    panel->setScale9PrefSize(ek::Size(600.0f, 450.0f), 0.0f, 0.0f, 0.0f, 0.0f);
    panel->setPosition(win.width / 2.0f + 275.0f, win.height / 2.0f);
    body->addChild(panel);
    const ek::Size size = panel->getContentSize();

    header = createSprite(panel, "ST_Header.png", size.width / 2.0f, size.height);
    if (header) {
        const ek::Size box = header->getContentSize();
        ek::Label* title = createLabelTTF(header, "Exit", kFont, static_cast<int>(box.height * 0.8f),
                                          ek::Vec2(box.width * 0.7f, box.height * 0.8f),
                                          ek::Vec2(box.width / 2.0f + 2.0f, box.height / 2.0f + 2.0f),
                                          ek::Color4B::WHITE, 0.0f);
        StringConvertToUpperCase(title);
    }
    yesButton = createSprite(panel, "Exit_YesBTN.png", size.width / 2.0f - 150.0f, 65.0f);
    buttonLabel(yesButton, "Yes");
    noButton = createSprite(panel, "Exit_NoBTN.png", size.width / 2.0f + 150.0f, 65.0f);
    buttonLabel(noButton, "No");
    const std::string text = ek::formatString("%s %s", MultiLanguage("Are You Sure?").c_str(),
                                              MultiLanguage("Do You Really Want To Leave?").c_str());
    message = createLabelTTF(panel, text, kFont, 60, ek::Vec2(480.0f, 120.0f),
                             ek::Vec2(size.width / 2.0f, 250.0f), ek::Color4B::BLACK, 5.0f);
}

ek::Node* MSExitPopup::timer() {
    return backdrop ? static_cast<ek::Node*>(backdrop) : this;
}

bool MSExitPopup::onTouchesBegan(ek::Touch* touch, ek::Event*) {
    storeTouch(touch);
    if (hitsButton(yesButton) && yesButton->getNumberOfRunningActions() == 0) {
        tapYes();
    } else if (hitsButton(noButton) && noButton->getNumberOfRunningActions() == 0) {
        tapNo();
    }
    return true;
}

void MSExitPopup::tapYes() {
    TapEffect(yesButton);
    TapButtonSound();
    DisableTouch();
    demoClass::hideSQBannerAd();
    setDispatcherEnabled(false);
    timer()->runAction(ek::Sequence::create(ek::DelayTime::create(kActionDelay),
                                            ek::CallFunc::create([this] { YesAction(); })));
}

void MSExitPopup::tapNo() {
    TapEffect(noButton);
    TapButtonSound();
    DisableTouch();
    demoClass::hideSQBannerAd();
    timer()->runAction(ek::Sequence::create(ek::DelayTime::create(kActionDelay),
                                            ek::CallFunc::create([this] { NoAction(); })));
}

void MSExitPopup::resumeBelow() {
    ek::Node* parent = getParent();
    if (!parent) return;
    pauseRecursive(parent->getParent() ? parent->getParent() : parent, false, false);
    parent->resume();
}

void MSExitPopup::YesAction() {
    setDispatcherEnabled(true);
    if (touchListener) touchListener->setSwallowTouches(false);
    EnableTouch();
    resumeBelow();
    demoClass::Hide_Small_Ad();

    ek::Node* parent = getParent();
    const bool fromAreaList = dynamic_cast<LevelScreen*>(parent) != nullptr;
    if (!fromAreaList && !dynamic_cast<SubLevelScreen*>(parent)) return;
    demoClass::ShowFullScreenAd(this, "");
    addLoadingOverlay(this, 1000, kDrawnOver);
    runAction(ek::Sequence::create(ek::DelayTime::create(kLeaveDelay), ek::CallFunc::create([fromAreaList] {
                                       ek::Scene* next = fromAreaList ? MainScreen::createScene()
                                                                      : LevelScreen::createScene();
                                       if (next) ek::Director::getInstance()->replaceScene(next);
                                   })));
}

void MSExitPopup::NoAction() {
    ek::AudioEngine::getInstance()->resumeAllEffects();
    demoClass::Hide_Small_Ad();
    demoClass::Show_Banner();
    if (touchListener) touchListener->setSwallowTouches(false);
    EnableTouch();
    resumeBelow();
    removeFromParent();
}
