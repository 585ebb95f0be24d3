/*
 * Keeps a popup's text and mode, and holds the scene around it still while it is up. init claims
 * touches and schedules the pause; after that either CloseAlert undoes the pause and removes the
 * popup, or ConfirmYes leaves for another scene on a timer. _paused pairs each pause with one
 * resume.
 */
#include "core/AlertMsgCommon.h"

#include "actions/Actions.h"
#include "core/MultiLanguage.h"
#include "core/TapTests.h"
#include "core/demoClass.h"
#include "frontend/LoadingScreen.h"
#include "minigames/hub/MiniGameLS.h"
#include "scene/Create.h"
#include "scene/Director.h"
#include "storage/Settings.h"

AlertMsgCommon* AlertMsgCommon::create() {
    return ek::createWithInit<AlertMsgCommon>();
}

bool AlertMsgCommon::init() {
    if (!ek::Layer::init()) return false;
    setName("AlertMsgCommon");
    _touchListener = ek::EventListenerTouchOneByOne::create();
    _touchListener->setSwallowTouches(true);
    _touchListener->onTouchBegan = [](ek::Touch*, ek::Event*) { return true; };
    ek::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        _touchListener.get(), this);
    demoClass::showSQBannerAd(this, "");
    // The popup has no parent yet while init runs, and pauseBelow returns at once without one, so
    // the pause waits until the caller has added it.
    runAction(ek::Sequence::create(ek::DelayTime::create(0.1f),
                                   ek::CallFunc::create([this] { pauseBelow(true); })));
    return true;
}

// Only the text is used. A call after SetConfirmationText replaces the text but leaves the
// confirmation mode on.
void AlertMsgCommon::SetTextName(const std::string& text, bool, int, bool, bool) {
    _text = MultiLanguage(text);
}

void AlertMsgCommon::SetConfirmationText(const std::string& text) {
    _text = MultiLanguage(text);
    _confirmation = true;
}

void AlertMsgCommon::pauseBelow(bool pause) {
    ek::Node* parent = getParent();
    if (!parent) return;
    // Closing within the first 0.1 s finds _paused still false, so nothing is resumed that was not
    // paused here.
    if (pause == _paused) return;
    _paused = pause;
    ek::Node* grand = parent->getParent();
    // This popup is a child of what it pauses: keep it running.
    pauseRecursive(grand ? grand : parent, pause, true);
    // The pause above reaches this popup too, so this has to come after it; the timer in
    // ConfirmYes runs on this node.
    if (pause) pauseRecursive(this, false, true);
}

void AlertMsgCommon::CloseAlert() {
    // Resume before removal: pauseBelow finds the tree through getParent, which is null once the
    // popup is removed.
    pauseBelow(false);
    removeFromParent();
}

void AlertMsgCommon::ConfirmYes() {
    ek::Settings::getInstance().setStringForKey("IntertialPlacement", "AlertMsgCommon");
    ek::Settings::getInstance().flush();
    ek::EventDispatcher* dispatcher = ek::Director::getInstance()->getEventDispatcher();
    dispatcher->setEnabled(false);
    demoClass::ShowFullScreenAd(this, "");
    if (ek::Node* parent = getParent()) {
        if (LoadingScreen* loading = LoadingScreen::create()) {
            parent->addChild(loading, 100001);
            loading->setGlobalZOrder(100);
        }
    }
    // Touch is switched back on only in this callback, so the sequence has to run to its end on
    // this popup. It is enabled before the scene is replaced, so the next scene starts with touch
    // working.
    runAction(ek::Sequence::create(ek::DelayTime::create(3.05f), ek::CallFunc::create([dispatcher] {
                                       dispatcher->setEnabled(true);
                                       ek::Director::getInstance()->replaceScene(MiniGameLS::createScene());
                                   })));
}
