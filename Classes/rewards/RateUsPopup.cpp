/*
 * Builds a rating prompt in a hidden state, animates it in and out, and decides from stored
 * milestone values whether a level grid should get one. OpenAtMilestone runs the whole path: it
 * tests the level, marks it used, builds the popup, attaches it and then shows it. Showing has to
 * come after attaching, because ShowPopup looks at the grandparent before it asks for the banner.
 * ShowPopup turns touch swallowing on and HidePopup turns it off once the exit has played, so the
 * two belong together.
 */
#include "rewards/RateUsPopup.h"

#include "actions/Ease.h"
#include "areas/AreaSettings.h"
#include "base/Log.h"
#include "core/AppConfig.h"
#include "core/Effects.h"
#include "core/FileHelpers.h"
#include "core/Globals.h"
#include "core/MSSprite.h"
#include "core/MultiLanguage.h"
#include "core/NodeBuilders.h"
#include "core/Sounds.h"
#include "core/demoClass.h"
#include "scene/Create.h"
#include "scene/Director.h"
#include "storage/Settings.h"

namespace {

constexpr const char* kRateUs = "Rate us";

ek::Label* addLabel(ek::Node* parent, const std::string& text, const char* font, ek::Vec2 position,
                    ek::Size box, ek::Color4B colour) {
    return CreateLabel(parent, MultiLanguage(text), font, 50, position, box, colour, 0, -1,
                       ek::TextHAlignment::CENTER, ek::TextVAlignment::CENTER, ek::Label::Overflow::SHRINK);
}

ek::Sprite* addSprite(ek::Node* parent, const char* file, ek::Vec2 position) {
    ek::Sprite* sprite = MSSprite::create(file);
    sprite->setPosition(position);
    parent->addChild(sprite);
    return sprite;
}

std::string milestoneKey(int level) {
    return ek::formatString("Level%d", level);
}

}  // namespace

RateUsPopup* RateUsPopup::create() {
    return ek::createWithInit<RateUsPopup>();
}

ek::Scene* RateUsPopup::createScene() {
    return createFrontEndScene<RateUsPopup>();
}

// Zero also divides by 9 without remainder, so it is ruled out first. Level 18 is due while
// "Level18" reads 0 and stops being due once 1 is stored there; level 19 leaves a remainder of 1
// and fails before the store is read.
bool RateUsPopup::isMilestoneDue(int newestLevel) {
    return newestLevel > 0 && newestLevel % 9 == 0 &&
           ek::Settings::getInstance().getIntegerForKey(milestoneKey(newestLevel).c_str()) == 0;
}

bool RateUsPopup::OpenAtMilestone(ek::Node* grid) {
    const AreaLevelData* area = areaLevelData(CurrentPhase);
    if (!grid || !area) return false;
    const int level = area->getCurrentLevel();
    if (!isMilestoneDue(level)) return false;
    ek::Settings& store = ek::Settings::getInstance();
    // Marked and flushed ahead of create, so even a failed build uses the milestone up and the
    // grid does not try again for the same level.
    store.setIntegerForKey(milestoneKey(level).c_str(), 1);
    store.flush();
    RateUsPopup* popup = create();
    if (!popup) return false;
    grid->addChild(popup, kGridZ, kGridTag);
    popup->ShowPopup();
    return true;
}

bool RateUsPopup::init() {
    if (!ek::Layer::init()) return false;
    demoClass::TevPromotion_ShowHomeScreenPopup(false);
    demoClass::TevPromotion_HideMoreButton();
    offset = isIphone5 ? 130.0f : 0.0f;
    const ek::Size window = ek::Director::getInstance()->getWinSize();
    // Fully transparent until ShowPopup fades it to 200. With an offset of 130 the 1300-wide layer
    // spans x -130 to 1170, otherwise 0 to 1300.
    backdrop = ek::LayerColor::create(ek::Color4B(0, 0, 0, 0), 1300, window.height);
    backdrop->setPosition(-offset, 0);
    addChild(backdrop);
    panel = ek::Layer::create();
    addChild(panel);
    // Scale 0 hides everything placed in the panel until ShowPopup grows it, so init alone puts
    // nothing on screen.
    panel->setScale(0);

    addSprite(panel, "rateus_popup.png", ek::Vec2(window.width / 2, 400));
    addLabel(panel, kRateUs, "cartoonist_kooky.ttf", ek::Vec2(523, 648), ek::Size(250, 50),
             ek::Color4B(139, 66, 3, 255))
        ->enableOutline(ek::Color4B(255, 198, 0, 255), 3);
    addSprite(panel, "rateus_character.png", ek::Vec2(307, 389));
    ek::Label* message =
        addLabel(panel, "5 star ratings will encourage us to provide more awesome content!", "ARLRDBD.TTF",
                 ek::Vec2(599, 490), ek::Size(360, 100), ek::Color4B(30, 101, 128, 255));
    message->enableBold();
    message->enableOutline(ek::Color4B::WHITE, 2);
    message->enableShadow(ek::Color4B(0, 0, 0, 200), ek::Size(1.5f, -2), 2);
    star = addSprite(panel, "rateus_star.png", ek::Vec2(595, 395));
    question = addLabel(panel, "Do you like this game?", "ARLRDBD.TTF", ek::Vec2(599, 300),
                        ek::Size(360, 100), ek::Color4B(255, 222, 3, 255));
    question->enableShadow(ek::Color4B(0, 0, 0, 200), ek::Size(1, -1), 1);
    rateButton = addSprite(panel, "GreenButton.png", ek::Vec2(595, 200));
    // This 0.5 s pulse has no end, so the button is never without a running action. A test for "no
    // running actions", as the settings popups use on their buttons, would reject every tap here.
    rateButton->runAction(ek::RepeatForever::create(
        ek::Sequence::create(ek::ScaleTo::create(0.3f, 1.05f), ek::ScaleTo::create(0.2f, 1.0f))));
    const ek::Size button = rateButton->getContentSize();
    addLabel(rateButton, kRateUs, "ARLRDBD.TTF", ek::Vec2(button.width / 2, button.height / 2),
             ek::Size(150, 40), ek::Color4B(4, 90, 4, 255))
        ->enableOutline(ek::Color4B::WHITE, 3);
    closeButton = addSprite(panel, "CloseButton.png", ek::Vec2(830, 600));

    finishFrame({/*backKey=*/true, /*swallowTouches=*/false, /*perFrameUpdate=*/false});
    return true;
}

void RateUsPopup::ShowPopup() {
    touchListener->setSwallowTouches(true);
    // Backdrop and panel keep the same clock: both wait 0.5 s, move for 0.5 s and settle at 1.0 s,
    // with the entry sound at the moment they start. Change the times in both chains together.
    backdrop->runAction(ek::Sequence::create(
        ek::DelayTime::create(0.5f), ek::CallFunc::create([] { playSFXX("setting sub popup in.mp3"); }),
        ek::FadeTo::create(0.5f, 200)));
    if (getParent() && getParent()->getParent()) demoClass::showSQBannerAd(this, "");
    panel->runAction(ek::Sequence::create(ek::DelayTime::create(0.5f),
                                          ek::EaseBackOut::create(ek::ScaleTo::create(0.5f, 0.92f))));
    PopupItemEffect(star, 0.3f, 1.0f, true);
    PopupItemEffect(question, 0.3f, 1.3f, true);
    PopupItemEffect(rateButton, 0.3f, 1.6f, true);
    PopupItemEffect(closeButton, 0.3f, 1.9f, true);
}

void RateUsPopup::HidePopup() {
    backdrop->runAction(ek::Sequence::create(ek::DelayTime::create(0.5f),
                                             ek::CallFunc::create([] { PopupExitSound(); }),
                                             ek::FadeOut::create(0.5f)));
    panel->runAction(ek::Sequence::create(ek::DelayTime::create(0.5f),
                                          ek::EaseBackIn::create(ek::ScaleTo::create(0.5f, 0))));
    // Swallowing ends at 1.0 s, when the panel's 0.5 s wait and 0.5 s shrink are over; ended
    // earlier, a tap could reach the grid while the panel still covers it. The weak pointer stops
    // the callback from using a popup that is already destroyed.
    ek::WeakPtr<RateUsPopup> self(this);
    runAction(ek::Sequence::create(ek::DelayTime::create(1.0f), ek::CallFunc::create([self] {
                                       if (RateUsPopup* popup = self.get())
                                           popup->touchListener->setSwallowTouches(false);
                                   })));
}

bool RateUsPopup::onTouchesBegan(ek::Touch* touch, ek::Event*) {
    storeTouch(touch);
    if (hitsButton(rateButton)) {
        TapEffect(rateButton);
        TapSound();
        HidePopup();
        // Timed to the 0.5 s wait in HidePopup, so the page opens just as the panel starts to
        // shrink. The action runs on the popup itself, which HidePopup leaves attached.
        runAction(ek::Sequence::create(ek::DelayTime::create(0.5f), ek::CallFunc::create([] {
                                           OpenURL(appconfig::gameStorePageLink());
                                       })));
    } else if (hitsButton(closeButton)) {
        TapEffect(closeButton);
        TapSound();
        HidePopup();
    }
    return true;
}
