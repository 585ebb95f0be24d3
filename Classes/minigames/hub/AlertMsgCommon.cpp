/*
 * Builds a modal message box in code and runs its buttons through timed actions. init makes the
 * backdrop and calls CreatePopup, which lays out both button sets at once; the setters then change
 * texts and swap the sets by moving buttons. Taps pass through onTouchesBegan, which starts a
 * sequence on _content leading to Close or YesAction. A running action on _content doubles as the
 * lock against further taps, so a new action put on that node also blocks the buttons while it
 * lasts.
 */
#include "minigames/hub/AlertMsgCommon.h"

#include "actions/Actions.h"
#include "core/Effects.h"
#include "core/MSSprite.h"
#include "core/MultiLanguage.h"
#include "core/NodeBuilders.h"
#include "core/PopupParts.h"
#include "core/SC9Sprite.h"
#include "core/ScreenSetup.h"
#include "core/Sounds.h"
#include "core/TapTests.h"
#include "core/demoClass.h"
#include "frontend/LoadingScreen.h"
#include "minigames/hub/MiniGameLS.h"
#include "scene/Create.h"
#include "scene/Director.h"
#include "scene/Label.h"
#include "storage/Settings.h"

namespace {

const char* const kFont = "TiltWarp-Regular-VariableFont_XROT,YROT.ttf";
const ek::Vec2 kParked(100000.0f, 100000.0f);
const ek::Color4B kTextColour(46, 44, 45, 255);
// Names the delayed switch-on so that Touch_Method can cancel a pending one.
const char* const kTouchOnKey = "AlertMsgCommonTouchOn";

ek::EventDispatcher* dispatcher() {
    return ek::Director::getInstance()->getEventDispatcher();
}

// A fontSize of 0 or less derives the size from the picture: a button 85 high gives 59.5, cut to
// 59. The label is a child of the button, so moving the button away takes its text along.
SC9Sprite* addButton(ek::Node* parent, const char* file, const ek::Vec2& position, const char* text,
                     int fontSize) {
    SC9Sprite* button = SC9Sprite::create(file);
    button->setPosition(position);
    parent->addChild(button);
    const ek::Size size = button->getContentSize();
    createLabelTTF(button, text, kFont, fontSize > 0 ? fontSize : static_cast<int>(size.height * 0.7f),
                   ek::Vec2(size.width * 0.8f, size.height * 0.7f),
                   ek::Vec2(size.width / 2.0f, size.height / 2.0f + 3.0f), ek::Color4B::WHITE, 0.0f);
    return button;
}

}  // namespace

AlertMsgCommon* AlertMsgCommon::create() {
    return ek::createWithInit<AlertMsgCommon>();
}

// Returns null only when the scene itself can't be made; if the popup fails, the caller gets an
// empty scene.
ek::Scene* AlertMsgCommon::createScene() {
    ek::Scene* scene = ek::Scene::create();
    if (!scene) return nullptr;
    if (AlertMsgCommon* popup = create()) scene->addChild(popup);
    return scene;
}

bool AlertMsgCommon::init() {
    if (!ek::Layer::init()) return false;
    _confirmation = false;

    _touchListener =
        addTouchForwarding(this, &AlertMsgCommon::onTouchesBegan, &AlertMsgCommon::onTouchesMoved,
                           &AlertMsgCommon::onTouchesEnded, true);

    // Added before _content, so the backdrop is drawn behind the window.
    _background = SC9Sprite::create("Complete_PopupBg.png");
    _background->setScale9PrefSize(ek::Size(2000.0f, 2000.0f), 0.0f, 0.0f, 0.0f, 0.0f);
    _background->setPosition(popupWindowCentre());
    addChild(_background);
    CreatePopup();
    return true;
}

void AlertMsgCommon::update(float) {}

void AlertMsgCommon::CreatePopup() {
    _content = ek::Layer::create();
    _content->setName("MainLayer");
    _content->setPositionX(244.0f);
    addChild(_content);

    _frame = SC9Sprite::create("SC9_Popup.png");
    _frame->setScale9PrefSize(ek::Size(577.0f, 465.0f), 0.0f, 0.0f, 0.0f, 0.0f);
    _frame->setPosition(popupWindowCentre());
    _frame->setScale(popupFrameScale());
    _content->addChild(_frame);
    const ek::Size frame = _frame->getContentSize();

    _title = addPopupHeader(_frame, "Alert");
    _closeButton = MSSprite::create("Shop_close.png");
    _closeButton->setPosition(frame.width - 10.0f, frame.height);
    _closeButton->setScale(1.1f);
    _frame->addChild(_closeButton);
    _extra = createLabelTTF(_frame, "", kFont, 51, ek::Vec2(450.0f, 50.0f),
                            ek::Vec2(frame.width / 2.0f, frame.height / 2.0f + 100.0f), kTextColour, 0.0f);
    // Stays hidden until SetExtraText fills it. The label is tested for null here, and the text
    // setters test theirs too, so a label that couldn't be made costs only its text.
    if (_extra) _extra->setVisible(false);
    _message = createLabelTTF(_frame, "Your energy already full.", kFont, 41, ek::Vec2(450.0f, 160.0f),
                              ek::Vec2(frame.width / 2.0f, frame.height / 2.0f + 15.0f), kTextColour, 0.0f);
    _okButton = addButton(_frame, "RateUsBTN.png", ek::Vec2(frame.width / 2.0f, 95.0f), "Ok", 61);
    // Yes and No are built at the parking spot, so the popup starts as a plain message;
    // SetConfirmationText only has to move buttons.
    _yesButton = addButton(_frame, "Exit_YesBTN.png", kParked, "Yes", 0);
    _noButton = addButton(_frame, "Exit_NoBTN.png", kParked, "No", 0);

    demoClass::showSQBannerAd(this, "");
    // The pause has to wait because init runs before the caller can add the popup to a parent. The
    // action sits on the popup and not on _content, so it doesn't close the tap lock.
    runAction(
        ek::Sequence::create(ek::DelayTime::create(0.1f), ek::CallFunc::create([this] { PauseMethod(); })));
}

void AlertMsgCommon::SetTextName(const std::string& text, bool, int, bool, bool) {
    if (!_message) return;
    _message->setString(MultiLanguage(text));
    // Overflow is off while the box is set and goes to SHRINK last, so shrinking is switched on
    // with the 450 x 160 box already in place.
    _message->setOverflow(ek::Label::Overflow::NONE);
    _message->setDimensions(450.0f, 160.0f);
    _message->setOverflow(ek::Label::Overflow::SHRINK);
}

// In a frame 577 wide Yes is centred at x 143.5 and No at 433.5. The class has no way back: OK
// stays parked for the rest of the popup's life.
void AlertMsgCommon::SetConfirmationText(const std::string& text) {
    _confirmation = true;
    SetTextName(text);
    const ek::Size frame = _frame->getContentSize();
    _okButton->setPosition(kParked);
    _yesButton->setPosition(frame.width / 2.0f - 145.0f, 95.0f);
    _noButton->setPosition(frame.width / 2.0f + 145.0f, 95.0f);
}

// Empty strings leave the current text alone. The buttons aren't moved, so this works in both
// modes.
void AlertMsgCommon::SetTitleAndText(const std::string& title, const std::string& text) {
    if (!title.empty() && _title) _title->setString(MultiLanguage(title));
    if (!text.empty() && _message) _message->setString(MultiLanguage(text));
}

void AlertMsgCommon::SetExtraText(const std::string& text) {
    if (!_extra) return;
    _extra->setString(MultiLanguage(text));
    _extra->setVisible(true);
}

void AlertMsgCommon::EnableTouch() {
    _touchListener->setEnabled(true);
}

void AlertMsgCommon::DisableTouch() {
    _touchListener->setEnabled(false);
}

// With Touch_Method(2) called at 0 s and again at 1 s, touch comes back at 3 s; without the
// unschedule the first call's timer could end the second wait early.
void AlertMsgCommon::Touch_Method(float seconds) {
    DisableTouch();
    unschedule(kTouchOnKey);
    scheduleOnce([this](float) { EnableTouch(); }, seconds, kTouchOnKey);
}

// Returns true on every path, so a touch that hits no button, or comes while _content is busy, is
// still claimed by the popup.
bool AlertMsgCommon::onTouchesBegan(ek::Touch* touch, ek::Event*) {
    if (!_content || _content->getNumberOfRunningActions() > 0) return true;
    const ek::Vec2 point = convertTouchToNodeSpace(touch);
    enum class Hit { None, Ok, Close, No, Yes };
    Hit hit = Hit::None;
    ek::Node* button = nullptr;
    if (isTapped(this, _okButton, point, false)) {
        hit = Hit::Ok;
        button = _okButton;
    } else if (isTapped(this, _closeButton, point, false)) {
        hit = Hit::Close;
        button = _closeButton;
    } else if (isTapped(this, _noButton, point, false)) {
        hit = Hit::No;
        button = _noButton;
    } else if (isTapped(this, _yesButton, point, false)) {
        hit = Hit::Yes;
        button = _yesButton;
    }
    if (hit == Hit::None) return true;

    TapEffect2(button);
    TapButtonSound();
    // Every accepted button takes down the banner CreatePopup put up, so neither Close nor
    // YesAction has to.
    demoClass::hideSQBannerAd();
    if (hit == Hit::Yes) {
        // The 5 s tail outlasts the 3.05 s wait that YesAction starts, so _content remains locked
        // until the scene changes.
        _content->runAction(ek::Sequence::create(ek::DelayTime::create(0.3f),
                                                 ek::CallFunc::create([this] { YesAction(); }),
                                                 ek::DelayTime::create(5.0f)));
        return true;
    }
    const float wait = hit == Hit::Ok ? 0.2f : 0.1f;
    // OK closes 0.2 s after the tap, close and No after 0.1 s. The sequence holds the lock from
    // the tap on, so a double tap can't close twice.
    _content->runAction(ek::Sequence::create(
        ek::DelayTime::create(wait), ek::CallFunc::create([this] { Close(); }), ek::DelayTime::create(0.4f)));
    return true;
}

// Runs from an action on the popup's own child. Removal may drop the last reference, so keep holds
// the object until the method has returned. The screen below is resumed first, while the popup
// still has its place in the tree.
void AlertMsgCommon::Close() {
    ek::RefPtr<AlertMsgCommon> keep(this);
    ResumeMethod();
    removeFromParent();
}

void AlertMsgCommon::YesAction() {
    ek::Settings& settings = ek::Settings::getInstance();
    // The placement is stored and flushed before the ad is requested further down.
    settings.setStringForKey("IntertialPlacement", "AlertMsgCommon");
    settings.flush();
    // Another flow may already hold input off; only what this popup switched off is its to restore.
    _inputSwitchedOff = dispatcher()->isEnabled();
    // The overlay's frame switches input on, so it comes before input goes off.
    if (LoadingScreen* loading = addLoadingOverlay(getParent(), 100001, 100.0f)) loading->AdjustPos();
    dispatcher()->setEnabled(false);
    demoClass::Hide_Small_Ad();
    demoClass::ShowFullScreenAd(this, "");
    _content->runAction(ek::Sequence::create(ek::DelayTime::create(3.05f), ek::CallFunc::create([this] {
                                                 // Cleared before the scene is replaced, so the
                                                 // onExit that follows finds nothing to restore. If
                                                 // no picker scene can be made, the current scene
                                                 // stays, with input on again.
                                                 _inputSwitchedOff = false;
                                                 dispatcher()->setEnabled(true);
                                                 if (ek::Scene* picker = MiniGameLS::createScene()) {
                                                     ek::Director::getInstance()->replaceScene(picker);
                                                 }
                                             })));
}

// Clearing the flag first makes a second call do nothing.
void AlertMsgCommon::restoreInput() {
    if (!_inputSwitchedOff) return;
    _inputSwitchedOff = false;
    dispatcher()->setEnabled(true);
}

// Catches a popup that is removed during the 3.05 s wait, when the action that would switch input
// on may no longer run.
void AlertMsgCommon::onExit() {
    restoreInput();
    ek::Layer::onExit();
}

// Called by the delayed action of CreatePopup and undone by ResumeMethod in Close; change the two
// as a pair.
void AlertMsgCommon::PauseMethod() {
    pauseAroundPopup(this);
}

void AlertMsgCommon::PauseAllActivity() {
    pauseTreesAroundPopup(this);
}

void AlertMsgCommon::ResumeMethod() {
    resumeAroundPopup(this);
}

void AlertMsgCommon::ResumeAllActivity() {
    resumeTreesAroundPopup(this);
}

void AlertMsgCommon::ResumeActivity(ek::Node* node) {
    resumeActivity(node);
}
