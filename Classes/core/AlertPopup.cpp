/*
 * Builds a framed notice, lays out its text and carries a tap through to the popup's removal. init
 * and CreatePopup make the background, frame and buttons; SetTextName needs that frame and adds
 * the label and icon afterwards. A tap passes canTap, then buttonFeedback puts a delay on
 * _content, and while that delay runs onTouchesBegan starts nothing new. The pause and resume
 * methods hand the popup to shared helpers.
 */
#include "core/AlertPopup.h"

#include "actions/Actions.h"
#include "core/Effects.h"
#include "core/Globals.h"
#include "core/MultiLanguage.h"
#include "core/NodeBuilders.h"
#include "core/PopupParts.h"
#include "core/SC9Sprite.h"
#include "core/ScreenSetup.h"
#include "core/Sounds.h"
#include "core/TapTests.h"
#include "core/demoClass.h"
#include "scene/Create.h"
#include "scene/Director.h"
#include "scene/Label.h"
#include "scene/Sprite.h"

namespace {

const char* const kFont = "TiltWarp-Regular-VariableFont_XROT,YROT.ttf";
// A sprite put here exists and can be moved into view later, but no tap lands on it.
const ek::Vec2 kParked(100000.0f, 100000.0f);
const ek::Color4B kTextColour(46, 44, 45, 255);

}  // namespace

AlertPopup* AlertPopup::create() {
    return ek::createWithInit<AlertPopup>();
}

ek::Scene* AlertPopup::createScene() {
    return sceneWithHouseAds(create());
}

AlertPopup::~AlertPopup() {
    // buttonFeedback hides the banner as soon as a button is tapped; this covers a popup that is
    // removed without a tap.
    if (!isNativeNotHideOnPopup) demoClass::hideSQBannerAd();
}

bool AlertPopup::init() {
    if (!ek::Layer::init()) return false;
    demoClass::showSQBannerAd(this, "");
    _layout = 0;

    _touchListener = addTouchForwarding(this, &AlertPopup::onTouchesBegan, &AlertPopup::onTouchesMoved,
                                        &AlertPopup::onTouchesEnded, true);

    _background = createSprite(this, "Complete_PopupBg.png", popupWindowCentre());
    CreatePopup();
    // No scene may be running yet, for instance when createScene builds the very first one; the
    // strip is then left alone.
    if (ek::Scene* scene = ek::Director::getInstance()->getRunningScene()) {
        if (ek::Node* strip = scene->getChildByName("TopStrip")) strip->setVisible(true);
    }
    setName("InternetPopup");
    return true;
}

void AlertPopup::update(float) {}

void AlertPopup::CreatePopup() {
    _content = ek::Layer::create();
    _content->setName("MainLayer");
    addChild(_content);
    if (isIphone5) _content->setScaleX(0.8f);
    _content->setPositionX(static_cast<float>(I5_Width / 2 + 150));

    _frame = SC9Sprite::create("SC9_Popup.png");
    _frame->setScale9PrefSize(ek::Size(557.0f, 465.0f), 0.0f, 0.0f, 0.0f, 0.0f);
    _frame->setPosition(popupWindowCentre());
    _frame->setScale(popupFrameScale());
    _content->addChild(_frame);
    // Read after the preferred size is set. The header and buttons are placed in the frame's own
    // unscaled space, so popupFrameScale shrinks or grows them together with the frame.
    const ek::Size frame = _frame->getContentSize();

    addPopupHeader(_frame, "Alert");
    _closeButton = createSprite(_frame, "Shop_close.png", kParked);
    _okButton = addLabelledButton(_frame, "RateUsBTN.png", ek::Vec2(frame.width / 2.0f, 95.0f), "Ok", 0);
}

// Text and layout are stored before the checks, so the getters report them even when nothing is
// drawn. Each drawn layout adds a new label, so call this once per popup, after init.
void AlertPopup::SetTextName(const std::string& text, int layout) {
    _text = text;
    _layout = layout;
    if (!_frame || (layout != 0 && layout != 1)) return;
    const ek::Size frame = _frame->getContentSize();
    if (layout == 1) {
        if (_okButton) _okButton->setPosition(frame.width / 2.0f, 80.0f);
        _textLabel =
            createLabelTTF(_frame, text, kFont, 60, ek::Vec2(frame.width * 0.8f, 160.0f),
                           ek::Vec2(frame.width / 2.0f, frame.height / 2.0f + 30.0f), kTextColour, 0.0f);
        return;
    }
    // The icon sits 120 above the centre, so the text goes 20 below it, 50 lower than in layout 1
    // and at size 40 instead of 60, and the button moves down from 80 to 70.
    if (_okButton) _okButton->setPosition(frame.width / 2.0f, 70.0f);
    _icon = createSprite(_frame, "AlertInternetIcon.png",
                         ek::Vec2(frame.width / 2.0f, frame.height / 2.0f + 120.0f));
    _textLabel =
        createLabelTTF(_frame, text, kFont, 40, ek::Vec2(frame.width * 0.9f, 160.0f),
                       ek::Vec2(frame.width / 2.0f, frame.height / 2.0f - 20.0f), kTextColour, -8.0f);
}

// The null test has to come first, as the later ones use the button. A hidden button, or one still
// running an action, does not take the tap.
bool AlertPopup::canTap(ek::Node* button, const ek::Vec2& point) const {
    return button && isTapped(const_cast<AlertPopup*>(this), button, point, false) && button->isVisible() &&
           button->getNumberOfRunningActions() == 0;
}

void AlertPopup::buttonFeedback(ek::Node* button) {
    TapSound();
    TapEffect(button);
    if (!isNativeNotHideOnPopup) demoClass::hideSQBannerAd();
    // The delay does nothing itself; it is the lock that onTouchesBegan checks. At 0.5 s it
    // outlasts the 0.3 s and 0.4 s waits there, so a second tap cannot queue another exit before
    // the first one starts.
    _content->runAction(ek::DelayTime::create(0.5f));
}

bool AlertPopup::onTouchesBegan(ek::Touch* touch, ek::Event*) {
    // Still answers true while locked, so the touch is claimed here and does not fall through to
    // the layers below.
    if (!_content || _content->getNumberOfRunningActions() > 0) return true;
    const ek::Vec2 point = convertTouchToNodeSpace(touch);
    if (canTap(_okButton, point)) {
        buttonFeedback(_okButton);
        // The exit starts with about 0.2 s of the lock left. NEW_popupExit takes care of the
        // removal, while the close branch below removes the layer itself.
        runAction(ek::Sequence::create(ek::DelayTime::create(0.3f), ek::CallFunc::create([this] {
                                           NEW_popupExit(_content, _background, this);
                                       })));
        return true;
    }
    if (canTap(_closeButton, point)) {
        buttonFeedback(_closeButton);
        runAction(ek::Sequence::create(ek::DelayTime::create(0.4f), ek::CallFunc::create([this] {
                                           // Looked up when the callback runs, not at the tap. The
                                           // hint is a sibling of the popup's parent, so it is
                                           // searched for one level further up.
                                           ek::Node* parent = getParent();
                                           ek::Node* grandparent = parent ? parent->getParent() : nullptr;
                                           if (grandparent) {
                                               if (ek::Node* hint =
                                                       grandparent->getChildByName("MasterHintAnimation"))
                                                   hint->setVisible(true);
                                           }
                                           // Runs while the popup is still attached, since the
                                           // helper starts from this node to reach what surrounds
                                           // it.
                                           ResumeMethod();
                                           // Kept last: removal can release this popup, so no
                                           // member may be used after it.
                                           removeFromParent();
                                       })));
    }
    return true;
}

void AlertPopup::EnableTouch() {
    _touchListener->setEnabled(true);
}

// The same listener swallows touches, so while it is off this popup no longer holds them back from
// the layers below.
void AlertPopup::DisableTouch() {
    _touchListener->setEnabled(false);
}

// init does not call this, so pausing the surroundings is up to the owner. ResumeMethod is its
// counterpart, as ResumeAllActivity is for PauseAllActivity.
void AlertPopup::PauseMethod() {
    pauseAroundPopup(this);
}

void AlertPopup::PauseAllActivity() {
    pauseTreesAroundPopup(this);
}

void AlertPopup::ResumeMethod() {
    resumeAroundPopup(this);
}

void AlertPopup::ResumeAllActivity() {
    resumeTreesAroundPopup(this);
}

void AlertPopup::ResumeActivity(ek::Node* node) {
    // The lower-case name is the free helper, not this method, so the call does not recurse.
    resumeActivity(node);
}
