/*
 * Builds a page with a single button and, when that button is hit, holds back all input until a
 * delayed action changes to the level list.
 */
#include "frontend/Story.h"

#include "core/Effects.h"
#include "core/Globals.h"
#include "core/NodeBuilders.h"
#include "core/Sounds.h"
#include "core/TapTests.h"
#include "core/demoClass.h"
#include "frontend/LevelScreen.h"
#include "scene/Create.h"
#include "scene/Director.h"
#include "scene/Sprite.h"

ek::Scene* Story::createScene() {
    return createFrontEndScene<Story>();
}

Story* Story::create() {
    return ek::createWithInit<Story>();
}

bool Story::init() {
    if (!ek::Layer::init()) return false;
    setName("Story");
    demoClass::TevPromotion_ShowHomeScreenPopup(false);
    demoClass::TevPromotion_HideMoreButton();
    const ek::Size win = ek::Director::getInstance()->getWinSize();
    createSprite(this, "StoryBG.png", ek::Vec2(win.width / 2, win.height / 2));
    // Placed 60 units in from the top and right edges, with I5_Width added to x. It may be null,
    // which the tap handler tests.
    nextButton = createSprite(this, "NextButton.png",
                              ek::Vec2(win.width - 60.0f + static_cast<float>(I5_Width), win.height - 60.0f));
    if (isIphone5) setScaleX(0.8f);
    finishFrame({/*backKey=*/true, /*swallowTouches=*/false, /*perFrameUpdate=*/false});
    return true;
}

bool Story::onTouchesBegan(ek::Touch* touch, ek::Event*) {
    storeTouch(touch);
    // The test takes a world-space point here, so touchPoint, kept in the layer's space, is
    // carried back first. A miss still claims the touch.
    if (!nextButton || !isTapped(nextButton, convertToWorldSpace(touchPoint), false)) return true;
    TapEffect(nextButton);
    TapSound();
    // The dispatcher is shared by all scenes, so the delayed action switches it on again before
    // the change; otherwise the next scene would get no input.
    ek::Director::getInstance()->getEventDispatcher()->setEnabled(false);
    runAction(ek::Sequence::create(ek::DelayTime::create(1.0f), ek::CallFunc::create([] {
                                       ek::Director::getInstance()->getEventDispatcher()->setEnabled(true);
                                       if (ek::Scene* list = LevelScreen::createScene())
                                           ek::Director::getInstance()->replaceScene(list);
                                   })));
    return true;
}
