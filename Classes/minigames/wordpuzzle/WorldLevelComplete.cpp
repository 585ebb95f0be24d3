/*
 * Builds the screen after a solved level, then waits for one of two taps and leaves. The
 * background and both buttons hang on the scene layer itself, while mainLayer carries the texts
 * and stars and doubles as the input lock: onTouchBegan ignores taps while an action runs on it.
 * Both exits call leaveWithOverlay() for the ad and the loading overlay, and change scene 3.05 s
 * later from an action on mainLayer.
 */
#include "minigames/wordpuzzle/WorldLevelComplete.h"

#include "actions/Actions.h"
#include "base/Log.h"
#include "core/Effects.h"
#include "core/MSSprite.h"
#include "core/MiniGameKit.h"
#include "core/MultiLanguage.h"
#include "core/NodeBuilders.h"
#include "core/SC9Sprite.h"
#include "core/ScreenSetup.h"
#include "core/Sounds.h"
#include "core/TapTests.h"
#include "core/demoClass.h"
#include "frontend/LoadingScreen.h"
#include "minigames/wordpuzzle/WordPlayArea.h"
#include "minigames/wordpuzzle/WordPuzzleData.h"
#include "promotion/LocalAds.h"
#include "scene/Create.h"
#include "scene/Director.h"
#include "scene/Label.h"
#include "storage/Settings.h"

ek::Scene* WorldLevelComplete::createScene() {
    return sceneWithOwnHouseAds(create());
}

WorldLevelComplete* WorldLevelComplete::create() {
    return ek::createWithInit<WorldLevelComplete>();
}

bool WorldLevelComplete::init() {
    if (!ek::Layer::init()) return false;
    _touchListener = addTouchForwarding(this, &WorldLevelComplete::onTouchBegan, nullptr, nullptr, true);
    _keyListener = addIgnoredKeys(this, false);
    // Keys are enabled after 1 s, the same span for which mainLayer's first action holds back
    // touches.
    runAction(ek::Sequence::create(ek::DelayTime::create(1.0f),
                                   ek::CallFunc::create([this] { EnabledKeyBack(); })));

    createSprite2(this, "WorldBG.png", ek::Vec2(568, 320), -1, 0);
    SC9Sprite* dimmer = SC9Sprite::create("Sc9_Complete_PopupBg.png");
    dimmer->setScale9PrefSize(ek::Size(1536, 1382.4f), 0, 0, 0, 0);
    dimmer->setPosition(568, 320);
    addChild(dimmer);
    mainLayer = ek::Layer::create();
    addChild(mainLayer, 0, "MainLayer");
    mainLayer->runAction(ek::DelayTime::create(1.0f));

    ek::Label* heading = createLabelTTF(mainLayer, "LEVEL COMPLETED", "", 90, ek::Vec2(586, 90),
                                        ek::Vec2(568, 561), ek::Color4B::WHITE, 0);
    heading->enableOutline(ek::Color4B(84, 29, 24, 255), 6);
    heading->setLocalZOrder(100);
    // The number is read before completeWordLevel() runs below, so nothing that call changes can
    // reach this label.
    levelLabel =
        createLabelTTF(mainLayer, ek::formatString("%s %d", MultiLanguage("Level").c_str(), WorldWhichLevel),
                       "", 50, ek::Vec2(400, 50), ek::Vec2(568, 481), ek::Color4B::WHITE, 0);
    const ek::Vec2 starPoints[3] = {{398, 320}, {571, 320}, {736, 320}};
    // Each star waits out its delay, appears at scale 1.3 and shrinks in two steps of 0.1 s to 1.2
    // and 1.0. The third one settles after 1.1 + 0.2 = 1.3 s.
    const float starDelays[3] = {0.5f, 0.8f, 1.1f};
    for (int i = 0; i < 3; ++i) {
        stars[i] = createSprite2(mainLayer, "World_Star.png", starPoints[i], -1, 100);
        stars[i]->setScale(1.3f);
        stars[i]->setVisible(false);
        stars[i]->runAction(ek::Sequence::create(ek::DelayTime::create(starDelays[i]), ek::Show::create(),
                                                 ek::ScaleTo::create(0.1f, 1.2f),
                                                 ek::ScaleTo::create(0.1f, 1.0f)));
    }
    menuButton = createSprite2(this, "World_Menu.png", ek::Vec2(478, 100), -1, 100);
    nextButton = createSprite2(this, "World_Next.png", ek::Vec2(658, 100), -1, 100);

    completeWordLevel();
    ScalePosExactFit(this);
    demoClass::sendGameAnalytics(ek::formatString("NE_Minigame_WordP_Complete%d", WorldWhichLevel).c_str(),
                                 0);
    return true;
}

void WorldLevelComplete::EnabledKeyBack() {
    _keyListener->setEnabled(true);
}

// If no overlay can be created the exit still goes ahead, because the scene change is timed on
// mainLayer and not on the overlay.
void WorldLevelComplete::leaveWithOverlay() {
    demoClass::ShowFullScreenAd(this, "");
    if (LoadingScreen* overlay = LoadingScreen::create()) {
        addChild(overlay, 1000);
        overlay->AdjustPos();
        if (getGlobalZOrder() > 0) {
            overlay->setGlobalZOrder(getGlobalZOrder() + 1);
            applyGlobalZOrderToChildren(overlay);
        }
    }
}

// popScene relies on the level select lying directly below, where World_LS::Go_Level() leaves it
// by pushing the play scene. The last 1 s keeps mainLayer busy after the pop, so a late tap cannot
// start a second exit.
void WorldLevelComplete::toLevelSelect() {
    mainLayer->runAction(ek::Sequence::create(
        ek::DelayTime::create(0.3f), ek::CallFunc::create([this] { leaveWithOverlay(); }),
        ek::DelayTime::create(3.05f), ek::CallFunc::create([] { ek::Director::getInstance()->popScene(); }),
        ek::DelayTime::create(1.0f)));
}

bool WorldLevelComplete::onTouchBegan(ek::Touch* touch, ek::Event*) {
    if (getChildByTag(5000) || mainLayer->getNumberOfRunningActions() > 0) return true;
    const ek::Vec2 point = convertTouchToNodeSpace(touch);
    if (menuButton->getNumberOfRunningActions() == 0 && isTapped(this, menuButton, point, false)) {
        ButtonSound();
        TapEffect2(menuButton);
        toLevelSelect();
    } else if (nextButton->getNumberOfRunningActions() == 0 && isTapped(this, nextButton, point, false)) {
        ButtonSound();
        TapEffect2(nextButton);
        if (WorldWhichLevel <= WordLevelCount) {
            leaveWithOverlay();
            // replaceScene keeps the scene stack at its depth, so a later pop still lands on the
            // level select.
            mainLayer->runAction(ek::Sequence::create(ek::DelayTime::create(3.05f), ek::CallFunc::create([] {
                                                          ek::Director::getInstance()->replaceScene(
                                                              WordPlayArea::createScene());
                                                      })));
        } else {
            // Past the last level, for example 101 with a WordLevelCount of 100, the selection
            // goes back to level 1 with view and sub-level 0, and the player returns to the level
            // select.
            WorldWhichLevel = 1;
            WorldWhichView = 0;
            WorldSubLevel = 0;
            ek::Settings& store = ek::Settings::getInstance();
            store.setIntegerForKey(wordkeys::SelectedSubLevel, 0);
            store.setIntegerForKey(wordkeys::SelectedView, 0);
            store.flush();
            toLevelSelect();
        }
    }
    return true;
}
