/*
 * Builds a framed question above the window with its message and buttons at scale 0, then lets
 * timed actions put the frame in place and grow its contents. init runs Create_PlayArea before
 * PauseMethod, which animates the nodes the former made, and adds the listeners after both. A tap
 * goes from onTouchesBegan through isButtonHit to answer, which turns touches off at once and acts
 * after a short delay, leaving time for the button's effect.
 */
#include "promotion/UpdateAppPopup.h"

#include "actions/Actions.h"
#include "core/Effects.h"
#include "core/MSSprite.h"
#include "core/ScreenSetup.h"
#include "core/Sounds.h"
#include "platform/Application.h"
#include "promotion/LocalAds.h"
#include "scene/Create.h"
#include "scene/Director.h"
#include "scene/Label.h"

namespace {

constexpr const char* kFont = "arialbd.ttf";

// The position is in the parent's coordinates. The parent keeps the label; the returned pointer
// lets the caller animate or resize it later.
ek::Label* boldLabel(ek::Node* parent, const std::string& text, float size, ek::Vec2 position,
                     ek::Color4B outline) {
    ek::Label* label = ek::Label::createWithTTF(text, kFont, size);
    label->setPosition(position);
    label->enableBold();
    label->enableOutline(outline, 3);
    parent->addChild(label);
    return label;
}

// Pops a node in from `from` through 0.9 and 1.1 to 1, 0.27 s each, after 0.3 s.
void popIn(ek::Node* node, float from) {
    // The zero-length ScaleTo sets the start size only after the wait, so a button made at scale 0
    // stays hidden for 0.3 s and then begins at 2.0. The whole run takes 0.3 + 3 * 0.27 = 1.11 s.
    node->runAction(ek::Sequence::create(ek::DelayTime::create(0.3f), ek::ScaleTo::create(0.0f, from),
                                         ek::ScaleTo::create(0.27f, 0.9f), ek::ScaleTo::create(0.27f, 1.1f),
                                         ek::ScaleTo::create(0.27f, 1.0f)));
}

// A button still at scale 0 has a box without area and takes no tap.
bool isButtonHit(ek::Sprite* button, const ek::Touch* touch) {
    ek::Node* parent = button->getParent();
    // The box is in the parent's coordinates, so the touch has to be converted by the parent, not
    // by the button.
    const ek::Rect box = button->getBoundingBox();
    if (!parent || box.size.width <= 0.0f || box.size.height <= 0.0f) return false;
    return box.containsPoint(parent->convertTouchToNodeSpace(touch));
}

}  // namespace

// Null means that the scene itself could not be made; if only the popup fails, the scene is still
// returned without it.
ek::Scene* UpdateAppPopup::createScene() {
    ek::Scene* scene = ek::Scene::create();
    if (!scene) return nullptr;
    if (UpdateAppPopup* popup = create()) scene->addChild(popup);
    // The timer belongs to the scene and captures nothing, so it does not depend on the popup
    // still being there.
    scene->scheduleOnce([](float) { AddLocalAdsClass(nullptr); }, 0.3f, "AddLocalAds");
    return scene;
}

UpdateAppPopup* UpdateAppPopup::create() {
    return ek::createWithInit<UpdateAppPopup>();
}

UpdateAppPopup::~UpdateAppPopup() = default;

void UpdateAppPopup::update(float) {}

bool UpdateAppPopup::init() {
    if (!ek::Layer::init()) return false;
    const ek::Size window = ek::Director::getInstance()->getWinSize();
    dim = MSSprite::create("Complete_PopupBg1.png");
    dim->setPosition(window.width / 2, window.height / 2);
    // About 78 percent of full opacity (200 of 255), so the screen behind shows through.
    dim->setOpacity(200);
    addChild(dim);
    Create_PlayArea();
    PauseMethod();

    keyListener = addDelayedBackKey(this, &UpdateAppPopup::onKeyReleased, &UpdateAppPopup::EnabledKeyBack);
    touchListener = addTouchForwarding(this, &UpdateAppPopup::onTouchesBegan, &UpdateAppPopup::onTouchesMoved,
                                       &UpdateAppPopup::onTouchesEnded, true);
    // The dispatcher is shared by the screens: had an earlier one left it off, neither button
    // could be tapped.
    ek::Director::getInstance()->getEventDispatcher()->setEnabled(true);
    return true;
}

void UpdateAppPopup::Create_PlayArea() {
    const ek::Size window = ek::Director::getInstance()->getWinSize();
    frame = MSSprite::create("Update_Popup.png");
    // Starts 1000 units above the top edge, out of sight: a window 640 high puts it at y 1640. The
    // texts and buttons are its children and move with it.
    frame->setPosition(window.width / 2, window.height + 1000);
    addChild(frame);
    title = boldLabel(frame, "UPDATE", 45, ek::Vec2(233, 343), ek::Color4B(174, 32, 6, 255));

    yesButton = MSSprite::create("Update_BtnYes.png");
    yesButton->setPosition(342, 65);
    // Scale 0 hides the button and also makes isButtonHit refuse it until popIn gives it a size.
    yesButton->setScale(0.0f);
    frame->addChild(yesButton);
    // The caption is centred from the button's own size and raised by 4: a 160 x 70 button puts it
    // at (80, 39).
    const ek::Size yes = yesButton->getContentSize();
    boldLabel(yesButton, "Yes", 35, ek::Vec2(yes.width / 2, yes.height / 2 + 4),
              ek::Color4B(198, 64, 4, 255));

    noButton = MSSprite::create("Update_BtnNo.png");
    noButton->setPosition(129, 65);
    noButton->setScale(0.0f);
    frame->addChild(noButton);
    const ek::Size no = noButton->getContentSize();
    boldLabel(noButton, "No", 35, ek::Vec2(no.width / 2, no.height / 2 + 4), ek::Color4B(0, 67, 144, 255));

    message = boldLabel(frame, "Please Download New Version Available From Play Store.", 38,
                        ek::Vec2(253, 193), ek::Color4B(145, 56, 27, 255));
    // The text has to stay inside a 400 x 130 box; SHRINK makes it smaller where it would
    // otherwise spill over the frame.
    message->setDimensions(400, 130);
    message->setOverflow(ek::Label::Overflow::SHRINK);
    message->setScale(0.0f);
}

// Starts the entrance; nothing is paused here. Create_PlayArea must have made the nodes first.
void UpdateAppPopup::PauseMethod() {
    const ek::Size window = ek::Director::getInstance()->getWinSize();
    // The frame jumps to 50 above the centre after 0.1 s: a window 640 high gives y 370. That is
    // earlier than popIn's 0.3 s wait, so the contents grow in a frame already in place.
    frame->runAction(ek::Sequence::create(
        ek::DelayTime::create(0.1f), ek::Place::create(ek::Vec2(window.width / 2, window.height / 2 + 50))));
    popIn(title, 1.5f);
    popIn(message, 1.5f);
    popIn(yesButton, 2.0f);
    popIn(noButton, 2.0f);
}

// init hands this to addDelayedBackKey; the check covers a call made while no listener is stored.
void UpdateAppPopup::EnabledKeyBack() {
    if (keyListener) keyListener->setEnabled(true);
}

// Turns this popup's touches off for t seconds. The pending timer is dropped first, so a new call
// restarts the wait: calls at 0 s and 0.3 s with t = 0.5 turn touches on at 0.8 s.
void UpdateAppPopup::Touch_Method(float t) {
    Touch_Disable();
    unschedule("Touch_Enable");
    scheduleOnce([this](float) { Touch_Enable(); }, t, "Touch_Enable");
}

void UpdateAppPopup::Touch_Enable() {
    if (touchListener) touchListener->setEnabled(true);
}

void UpdateAppPopup::Touch_Disable() {
    if (touchListener) touchListener->setEnabled(false);
}

void UpdateAppPopup::onKeyReleased(ek::EventKeyboard::KeyCode, ek::Event*) {}

// Shared ending of both buttons; open is true for Yes alone.
void UpdateAppPopup::answer(ek::Sprite* button, bool open) {
    TapSound();
    // The 0.5 s block outlasts the 0.4 s until removal, so a second tap cannot start another
    // answer in between.
    Touch_Method(0.5f);
    TapEffect(button);
    // Held weakly, so the delayed step ends quietly if the popup was removed by other means.
    ek::WeakPtr<UpdateAppPopup> self(this);
    button->runAction(ek::Sequence::create(ek::DelayTime::create(0.4f), ek::CallFunc::create([self, open] {
                                               UpdateAppPopup* popup = self.get();
                                               if (!popup) return;
                                               if (open) {
                                                   // No store page is named: the message sends the
                                                   // player there.
                                                   if (ek::Application* app = ek::Application::getInstance())
                                                       app->openURL("");
                                               }
                                               // Has to come before the removal, which may free the
                                               // popup and its listener.
                                               popup->touchListener->setSwallowTouches(false);
                                               popup->removeFromParent();
                                           })));
}

// Buttons answer as the finger goes down; moving and lifting do nothing. A touch beside both is
// claimed as well, which keeps it from the screen behind.
bool UpdateAppPopup::onTouchesBegan(ek::Touch* touch, ek::Event*) {
    if (isButtonHit(yesButton, touch)) {
        answer(yesButton, true);
    } else if (isButtonHit(noButton, touch)) {
        answer(noButton, false);
    }
    return true;
}

void UpdateAppPopup::onTouchesMoved(ek::Touch*, ek::Event*) {}

void UpdateAppPopup::onTouchesEnded(ek::Touch*, ek::Event*) {}
