/*
 * Builds a full-screen waiting layer: dimming sprites, an endlessly running spinner and a label
 * that stays hidden until it is given text. init creates the touch listener first and the pictures
 * after it, and the later methods work on what init stored. A missing picture or label is
 * tolerated, since the code that uses it checks for null. The listener is not checked, so
 * EnableTouch and DisableTouch need a successful init first.
 */
#include "core/AppOpen_Loading.h"

#include "actions/Actions.h"
#include "actions/Animate.h"
#include "base/Log.h"
#include "base/Types.h"
#include "core/MultiLanguage.h"
#include "core/NodeBuilders.h"
#include "render/Animation.h"
#include "scene/Create.h"
#include "scene/Director.h"
#include "scene/Label.h"
#include "scene/Sprite.h"

namespace {

const char* const kFont = "TiltWarp-Regular-VariableFont_XROT,YROT.ttf";
constexpr float kOverlayZ = 1000.0f;
constexpr int kSpinnerFrames = 13;

ek::Vec2 windowCentre() {
    const ek::Size win = ek::Director::getInstance()->getWinSize();
    return ek::Vec2(win.width / 2.0f, win.height / 2.0f);
}

}  // namespace

AppOpen_Loading* AppOpen_Loading::create() {
    return ek::createWithInit<AppOpen_Loading>();
}

ek::Scene* AppOpen_Loading::createScene() {
    ek::Scene* scene = ek::Scene::create();
    if (!scene) return nullptr;
    // If the overlay cannot be made, the caller still gets a scene, only an empty one.
    if (AppOpen_Loading* overlay = create()) scene->addChild(overlay);
    return scene;
}

bool AppOpen_Loading::init() {
    if (!ek::Layer::init()) return false;

    _touchListener = ek::EventListenerTouchOneByOne::create();
    _touchListener->setSwallowTouches(true);
    _touchListener->onTouchBegan = [this](ek::Touch* touch, ek::Event* event) {
        return onTouchBegan(touch, event);
    };
    _touchListener->onTouchMoved = [this](ek::Touch* touch, ek::Event* event) { onTouchMoved(touch, event); };
    _touchListener->onTouchEnded = [this](ek::Touch* touch, ek::Event* event) { onTouchEnded(touch, event); };
    // The listener's priority follows this node's place in the scene graph, so it is asked before
    // the nodes drawn beneath the overlay.
    ek::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        _touchListener.get(), this);

    // Two dimming sprites on top of each other make the dim darker.
    for (int i = 0; i < 2; ++i) {
        if (ek::Sprite* dim = createSprite(this, "Complete_PopupBg.png", windowCentre())) {
            dim->setOpacity(0);
            dim->setOpacity(240);
            dim->setGlobalZOrder(kOverlayZ);
            dim->setScale(2.0f);
            // Each pass overwrites the pointer, so it ends on the upper sprite; the lower one is
            // held only as a child.
            _background = dim;
        }
    }

    _spinner = createSprite(this, "FB_LB_RoundLoad0.png", windowCentre());
    ek::Vec2 spinnerPoint = windowCentre();
    float spinnerHeight = 0.0f;
    if (_spinner) {
        _spinner->setGlobalZOrder(kOverlayZ);
        ek::Animation* spin = ek::Animation::create();
        for (int i = 0; i < kSpinnerFrames; ++i) {
            spin->addSpriteFrameWithFile(ek::formatString("FB_LB_RoundLoad%d.png", i));
        }
        // 13 frames at 0.1 s each make one turn of the spinner last 1.3 s.
        spin->setDelayPerUnit(0.1f);
        ek::AnimationCache::getInstance()->addAnimation(spin, "FB_Load");
        if (ek::Animate* animate = ek::Animate::create(spin)) {
            _spinner->runAction(ek::RepeatForever::create(animate));
        }
        spinnerPoint = _spinner->getPosition();
        spinnerHeight = _spinner->getContentSize().height;
    }

    // The label sits 0.8 of the spinner's height above the spinner's centre: a 100-unit picture
    // puts it 80 units up. Without a spinner the height stays 0 and the label lands in the
    // window's centre.
    _description = createLabelTTF(this, "", kFont, 65, ek::Vec2(500.0f, 63.0f),
                                  ek::Vec2(spinnerPoint.x, spinnerPoint.y + 0.8f * spinnerHeight),
                                  ek::Color4B::WHITE, 0.0f);
    if (_description) {
        _description->setVisible(false);
        _description->setGlobalZOrder(kOverlayZ);
    }
    return true;
}

void AppOpen_Loading::update(float) {}

bool AppOpen_Loading::onTouchBegan(ek::Touch* touch, ek::Event*) {
    convertTouchToNodeSpace(touch);
    // Returning true claims the touch, which is what lets the swallowing listener keep it from the
    // nodes below.
    return true;
}

void AppOpen_Loading::setLbldescText(const std::string& text) {
    if (!_description) return;
    _description->setVisible(true);
    _description->setString(MultiLanguage(text));
}

void AppOpen_Loading::EnableTouch() {
    _touchListener->setEnabled(true);
}

// While the listener is disabled it swallows nothing, so touches can reach what lies under the
// overlay.
void AppOpen_Loading::DisableTouch() {
    _touchListener->setEnabled(false);
}
