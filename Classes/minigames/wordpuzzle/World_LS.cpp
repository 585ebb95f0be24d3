/*
 * Shows the word-puzzle levels as a scrolling grid, five to a row, and starts the one tapped.
 * init() builds each button locked, openLevels() unlocks those the stored progress allows, and
 * scrollTarget() finds the scroll position for the current level. Go_Level() pushes the play scene
 * over this one and queues refresh(), which reads the progress again. An action running on
 * mainLayer is the shared lock that makes the tap handlers return early.
 */
#include "minigames/wordpuzzle/World_LS.h"

#include <algorithm>
#include <cmath>

#include "actions/Actions.h"
#include "base/Log.h"
#include "core/Effects.h"
#include "core/Globals.h"
#include "core/MSSprite.h"
#include "core/MiniGameKit.h"
#include "core/NodeBuilders.h"
#include "core/ScreenSetup.h"
#include "core/Sounds.h"
#include "core/TapTests.h"
#include "core/Timers.h"
#include "core/demoClass.h"
#include "frontend/LoadingScreen.h"
#include "minigames/hub/MiniGameLS.h"
#include "minigames/wordpuzzle/WordPlayArea.h"
#include "minigames/wordpuzzle/WordPuzzleData.h"
#include "promotion/LocalAds.h"
#include "scene/Create.h"
#include "scene/Director.h"
#include "scene/Label.h"
#include "storage/Settings.h"
#include "ui/Button.h"
#include "ui/ScrollView.h"

namespace {
// Room for 200 rows of five buttons, 162 units each. Button positions and scrollTarget() both
// depend on this height.
constexpr float kInnerHeight = 1000.0f / 5.0f * 162.0f;  // 32400
}

ek::Scene* World_LS::createScene() {
    return sceneWithOwnHouseAds(create());
}

World_LS* World_LS::create() {
    return ek::createWithInit<World_LS>();
}

bool World_LS::init() {
    if (!ek::Layer::init()) return false;
    ek::Settings& store = ek::Settings::getInstance();
    WorldWhichLevel = store.getIntegerForKey(wordkeys::CurrentLevel);
    levelCount = WordLevelCount;

    createSprite2(this, "WorldBG.png", ek::Vec2(568, 320), -1, 0);
    mainLayer = ek::Layer::create();
    addChild(mainLayer, 0, "MainLayer");
    mainLayer->runAction(ek::DelayTime::create(1.0f));

    MSSprite* plate = createSprite2(this, "World_level_name_bg.png", ek::Vec2(568, 640), -1, 0);
    plate->setAnchorPoint(ek::Vec2(0.5f, 1.0f));
    const ek::Size plateSize = plate->getContentSize();
    createLabelTTF(plate, "LEVELS", "", 50, ek::Vec2(220, 50),
                   ek::Vec2(plateSize.width / 2, plateSize.height / 2 + 15), ek::Color4B(246, 204, 150, 255),
                   0);
    createSprite2(this, "World_level_name_Line.png", ek::Vec2(568, 540), -1, 0);

    scroll = ek::ui::ScrollView::create();
    scroll->setContentSize(ek::Size(868, 537));
    scroll->setDirection(ek::ui::ScrollView::Direction::VERTICAL);
    scroll->setBounceEnabled(true);
    scroll->setScrollBarEnabled(false);
    scroll->setAnchorPoint(ek::Vec2(0.5f, 0.5f));
    scroll->setPosition(ek::Vec2(568, 269));
    scroll->setInnerContainerSize(ek::Size(868, kInnerHeight));
    addChild(scroll);

    // Rows are counted down from the top of the container: floor(32400 - 71 - 15.3846) = 32313 is
    // the centre line of the first row.
    const float top = std::floor(kInnerHeight - 71.0f - 15.3846f);
    for (int i = 0; i < levelCount; ++i) {
        const int column = i % 5;
        const int row = i / 5;
        ek::ui::Button* button = createButtonTP("World_LSLock.png");
        // Columns are 166 units apart. Level 7 has i = 6, so column 1 and row 1, which gives x =
        // 71 + 48 + 142 = 261 and y = 32313 - 162 = 32151.
        button->setPosition(ek::Vec2(71.0f + 24.0f * (column + 1) + 142.0f * column, top - 162.0f * row));
        button->setTouchEnabled(false);
        button->setTag(i);
        scroll->addChild(button);
        const ek::Size size = button->getContentSize();
        ek::Label* label = createLabelTTF(button, ek::formatString("%d", i + 1), "", 71, ek::Vec2(85, 71),
                                          ek::Vec2(size.width / 2, size.height / 2 + 10),
                                          ek::Color4B(255, 242, 171, 255), 0);
        label->enableOutline(ek::Color4B(71, 21, 17, 255), 2);
        label->setVisible(false);
        button->addClickEventListener([this, i](ek::Ref*) { onLevelTapped(i); });
        levelButtons.push_back(button);
        levelLabels.push_back(label);
    }
    // This must run before the clamp below. A stored 0 opens just the first button here; clamped
    // to 1 beforehand, it would open two.
    openLevels();

    backButton = createButtonTP("World_btn_back.png");
    backButton->setPosition(ek::Vec2(50, 570));
    backButton->setTouchEnabled(true);
    backButton->addClickEventListener([this](ek::Ref*) { onBackTapped(); });
    addChild(backButton, 5);

    WorldWhichLevel = std::clamp(WorldWhichLevel, 1, WordLevelCount);
    scroll->scrollToPercentVertical(scrollTarget(false), 0.1f, true);

    _touchListener = ek::EventListenerTouchOneByOne::create();
    _touchListener->onTouchBegan = [this](ek::Touch* touch, ek::Event*) {
        _touchPoint = convertTouchToNodeSpace(touch);
        return true;
    };
    _touchListener->onTouchMoved = [this](ek::Touch* touch, ek::Event*) {
        _touchPoint = convertTouchToNodeSpace(touch);
    };
    _touchListener->onTouchEnded = [this](ek::Touch* touch, ek::Event*) {
        _touchPoint = convertTouchToNodeSpace(touch);
        ek::log("x==>%f,y==>%f", _touchPoint.x, _touchPoint.y);
    };
    ek::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        _touchListener.get(), this);
    _keyListener = addIgnoredKeys(this, false);
    runAction(ek::Sequence::create(ek::DelayTime::create(1.0f),
                                   ek::CallFunc::create([this] { EnabledKeyBack(); })));
    ScalePosExactFit(this);
    demoClass::sendGameAnalytics("NE_Minigame_WordP_LS", 0);
    return true;
}

// The index is compared with the stored level inclusively, so a stored 3 opens indexes 0 to 3, the
// buttons labelled 1 to 4. Nothing is locked again here: a lower stored value leaves buttons
// opened earlier as they are.
void World_LS::openLevels() {
    for (int i = 0; i < levelCount && i <= WorldWhichLevel; ++i) {
        levelButtons[i]->setTouchEnabled(true);
        levelLabels[i]->setVisible(true);
        loadTextureButtonTP(levelButtons[i], "World_Level_BTN.png");
    }
}

// Turns the height of the button at index WorldWhichLevel into a percentage from the top. Index
// 500 is in row 100 at y = 16113, or 49.73 % from the bottom, so the result is 50.27. An index
// outside the grid leaves a at 0 and ends at 99.99, the bottom; that happens on the last level,
// where WorldWhichLevel equals levelCount.
float World_LS::scrollTarget(bool refresh) const {
    float a = 0.0f;
    if (WorldWhichLevel >= 0 && WorldWhichLevel < levelCount)
        a = levelButtons[WorldWhichLevel]->getPositionY() * 100.0f / kInnerHeight;
    float b = 100.0f - a;
    if (b > 97.0f) b = 99.99f;
    // Near the top the value is pulled further up: index 45 gives 4.77, which becomes 4.05. Index
    // 1 gives 0.27, falls below 1 and ends at 0.05 on the first build or 0 on a refresh.
    if (b < 5.0f) b *= 0.85f;
    if (b < 1.0f) b = refresh ? 0.0f : 0.05f;
    return b;
}

void World_LS::EnabledKeyBack() {
    _keyListener->setEnabled(true);
}

void World_LS::onLevelTapped(int index) {
    if (mainLayer->getNumberOfRunningActions() > 0) return;
    ButtonSound();
    // The lock of 1.3 s outlasts the 0.3 s wait before Go_Level(), so a second tap cannot push
    // another play scene.
    mainLayer->runAction(ek::DelayTime::create(1.3f));
    TapEffect2(levelButtons[index]);
    WorldWhichLevel = index + 1;
    runAction(
        ek::Sequence::create(ek::DelayTime::create(0.3f), ek::CallFunc::create([this] { Go_Level(); })));
}

void World_LS::Go_Level() {
    // Queued on this scene's own layer before the push, so that buttons and scroll position are
    // brought up to date from the stored progress without rebuilding the grid.
    mainLayer->runAction(
        ek::Sequence::create(ek::DelayTime::create(0.05f), ek::CallFunc::create([this] { refresh(); })));
    isLevelStartTimeSet = false;
    setLevelPlayStartTime();
    ek::Director::getInstance()->pushScene(WordPlayArea::createScene());
}

void World_LS::refresh() {
    ek::Settings& store = ek::Settings::getInstance();
    // A LocalAds layer destroyed with another scene can clear this flag in its destructor, so it
    // is set again for this screen.
    store.setBoolForKey("IsLocalAdsCreated", true);
    store.flush();
    WorldWhichLevel = store.getIntegerForKey(wordkeys::CurrentLevel);
    openLevels();
    WorldWhichLevel = std::clamp(WorldWhichLevel, 1, WordLevelCount);
    scroll->scrollToPercentVertical(scrollTarget(true), 0.1f, true);
}

void World_LS::onBackTapped() {
    if (mainLayer->getNumberOfRunningActions() > 0) return;
    ButtonSound();
    // 10 s is well beyond the 0.3 + 3.05 = 3.35 s until the scene is replaced, so the level and
    // back buttons stay dead for the whole exit.
    mainLayer->runAction(ek::DelayTime::create(10.0f));
    TapEffect2(backButton);
    runAction(
        ek::Sequence::create(ek::DelayTime::create(0.3f), ek::CallFunc::create([this] { Home_Method(); })));
}

void World_LS::Home_Method() {
    IsRedirectToLevelScreen = true;
    ek::Settings& store = ek::Settings::getInstance();
    store.setStringForKey("IntertialPlacement", "Word_LSBack");
    store.flush();
    if (LoadingScreen* overlay = LoadingScreen::create()) {
        addChild(overlay, 1000);
        overlay->AdjustPos();
        if (getGlobalZOrder() > 0) {
            overlay->setGlobalZOrder(getGlobalZOrder() + 1);
            applyGlobalZOrderToChildren(overlay);
        }
    }
    mainLayer->runAction(ek::Sequence::create(
        ek::DelayTime::create(3.05f),
        ek::CallFunc::create([] { ek::Director::getInstance()->replaceScene(MiniGameLS::createScene()); })));
}
