#include "rewards/SupportPopup.h"

#include "base/Log.h"
#include "core/AppConfig.h"
#include "core/Effects.h"
#include "core/Globals.h"
#include "core/MSSprite.h"
#include "core/MultiLanguage.h"
#include "core/Sounds.h"
#include "platform/Application.h"
#include "scene/Create.h"
#include "scene/Director.h"
#include "scene/Label.h"

namespace {

constexpr const char* kFont = "LatinotypeMediumDEMO.otf";
constexpr const char* kOtherLanguageFont = "Arial Rounded MT Bold";

ek::Label* addLabel(ek::Node* parent, const std::string& text, const char* font, float size,
                    ek::Vec2 position, ek::Size box, ek::Color4B colour, bool followsLanguage) {
    ek::Label* label = ek::Label::createWithTTF(text, font, size, box, ek::TextHAlignment::CENTER,
                                                ek::TextVAlignment::CENTER);
    if (!label) return nullptr;
    if (followsLanguage && LanguageID != 0) {
        label->setSystemFontName(kOtherLanguageFont);
        label->setSystemFontSize(size);
    }
    label->setOverflow(ek::Label::Overflow::SHRINK);
    label->setTextColor(colour);
    label->setPosition(position);
    parent->addChild(label);
    return label;
}

}  // namespace

SupportPopup* SupportPopup::create() {
    return ek::createWithInit<SupportPopup>();
}

ek::Scene* SupportPopup::createScene() {
    return createFrontEndScene<SupportPopup>();
}

bool SupportPopup::init() {
    if (!ek::Layer::init()) return false;
    const ek::Size window = ek::Director::getInstance()->getWinSize();
    backdrop = MSSprite::create("Complete_PopupBg1.png");
    backdrop->setPosition(window.width / 2, window.height / 2);
    backdrop->setOpacity(200);
    addChild(backdrop);
    scheduleOnce([this](float) { Start_Vocal(); }, 1.0f, "Start_Vocal");
    Create_PlayArea();
    finishFrame({/*backKey=*/true, /*swallowTouches=*/true, /*perFrameUpdate=*/false});
    return true;
}

void SupportPopup::Create_PlayArea() {
    const ek::Size window = ek::Director::getInstance()->getWinSize();
    contentLayer = ek::Layer::create();
    addChild(contentLayer, 1);
    contentLayer->setScale(0);
    contentLayer->runAction(ek::ScaleTo::create(0.2f, 1));
    backdrop->runAction(ek::DelayTime::create(0.3f));

    back = MSSprite::create("SupportPopupBack.png");
    back->setPosition(window.width / 2, window.height / 2);
    contentLayer->addChild(back);
    const ek::Vec2 b = back->getPosition();
    const ek::Size bs = back->getContentSize();
    ek::Sprite* titleBack = MSSprite::create("SupportPopup_TitleBack.png");
    titleBack->setPosition(window.width / 2, b.y + bs.height / 2);
    contentLayer->addChild(titleBack);
    const ek::Size ts = titleBack->getContentSize();
    title = addLabel(titleBack, MultiLanguage("SUPPORT"), "Bernhardt CG Bold Regular.otf", 60,
                     ek::Vec2(ts.width / 2, ts.height / 2), ek::Size(270, 55), ek::Color4B::WHITE, true);
    if (title) title->enableShadow(ek::Color4B::BLACK, ek::Size(2, -2), 0);

    joinButton = MSSprite::create("SupportPopupJoin.png");
    joinButton->setPosition(window.width / 2, b.y - (bs.height / 2 - 55));
    contentLayer->addChild(joinButton);
    const ek::Size js = joinButton->getContentSize();
    if (ek::Label* join =
            addLabel(joinButton, MultiLanguage("Join"), kFont, 60, ek::Vec2(js.width / 2, js.height / 2 + 3),
                     ek::Size(js.width - 15, js.height - 10), ek::Color4B::WHITE, false)) {
        join->setLocalZOrder(1);
        join->enableOutline(ek::Color4B(0, 106, 232, 255), 3);
    }
    closeButton = MSSprite::create("SupportPopupClose.png");
    closeButton->setPosition(b.x + bs.width / 2 - 10, b.y + bs.height / 2);
    contentLayer->addChild(closeButton);
    linkLabel = addLabel(contentLayer, appconfig::CommunityChatLink, kFont, 40, ek::Vec2(b.x, b.y - 75),
                         ek::Size(420, 30), ek::Color4B(68, 138, 63, 255), true);
    message = addLabel(
        contentLayer,
        MultiLanguage(" Hey! Now You Can Communicate With Us Directly By Joining Our Chat Group. Where "
                      "You Can Give Your Ideas And Suggestions To Improve The Game. Let's Create The "
                      "Best Game Together!"),
        kFont, 40, ek::Vec2(b.x + 8, b.y + 45), ek::Size(400, 210), ek::Color4B(156, 21, 0, 255), true);
}

void SupportPopup::Touch_Method(float t) {
    backdrop->runAction(ek::DelayTime::create(t));
}

void SupportPopup::Entry_Sound() {
    playSFX("");
}

bool SupportPopup::onTouchesBegan(ek::Touch* touch, ek::Event*) {
    storeTouch(touch);
    if (backdrop->getNumberOfRunningActions() > 0) return true;
    if (joinButton->getNumberOfRunningActions() == 0 && hitsButton(joinButton)) {
        closeAfter(joinButton, true);
    } else if (closeButton->getNumberOfRunningActions() == 0 && hitsButton(closeButton)) {
        closeAfter(closeButton, false);
    }
    return true;
}

void SupportPopup::onTouchesEnded(ek::Touch* touch, ek::Event*) {
    const ek::Vec2 point = storeTouch(touch);
    ek::log("touch ended %f %f", point.x, point.y);
}

void SupportPopup::closeAfter(ek::Sprite* button, bool join) {
    TapSound();
    backdrop->runAction(ek::DelayTime::create(0.5f));
    TapEffect(button);
    ek::WeakPtr<SupportPopup> self(this);
    button->runAction(ek::Sequence::create(ek::DelayTime::create(0.4f), ek::CallFunc::create([self, join] {
                                               SupportPopup* popup = self.get();
                                               if (!popup) return;
                                               if (join) {
                                                   if (ek::Application* app = ek::Application::getInstance())
                                                       app->openURL(appconfig::CommunityChatLink);
                                               }
                                               popup->touchListener->setSwallowTouches(false);
                                               popup->removeFromParent();
                                           })));
}
