/*
 * Shows the outcome of a Sudoku game and leads on to the next scene. What it displays depends on
 * two globals set by the play scene, the reason for ending and the seconds left, so both must be
 * final before it is created. A button's tag travels from addButton through callBackFun to leave,
 * where it decides between the game picker and a new puzzle. Actions on _mainLayer time these
 * steps and block repeated taps meanwhile.
 */
#include "minigames/sudoku/Sudoku_LevelComplete.h"

#include "actions/Actions.h"
#include "base/Log.h"
#include "core/Effects.h"
#include "core/MSSprite.h"
#include "core/MiniGameKit.h"
#include "core/NodeBuilders.h"
#include "core/SC9Sprite.h"
#include "core/ScreenSetup.h"
#include "core/Sounds.h"
#include "core/TapTests.h"
#include "core/demoClass.h"
#include "frontend/LoadingScreen.h"
#include "minigames/hub/MiniGameLS.h"
#include "minigames/sudoku/Sudoku.h"
#include "scene/Create.h"
#include "scene/Director.h"
#include "scene/Label.h"
#include "storage/Settings.h"
#include "ui/Button.h"

namespace {

const ek::Vec2 kCentre(568.0f, 320.0f);
const ek::Color4B kWhite(255, 255, 255, 255);

ek::Label* title(ek::Node* parent, const char* text) {
    ek::Label* label = createLabelTTF(parent, text, "", 85, ek::Vec2(550, 85), ek::Vec2(568, 575),
                                      ek::Color4B(251, 255, 53, 255), 0);
    label->enableOutline(ek::Color4B(130, 45, 2, 255), 3);
    return label;
}

// Swings the node between 5 and -5 degrees for as long as it exists, half a second each way.
void rock(ek::Node* node) {
    node->runAction(ek::RepeatForever::create(
        ek::Sequence::create(ek::RotateTo::create(0.5f, 5.0f), ek::RotateTo::create(0.5f, -5.0f))));
}

}  // namespace

Sudoku_LevelComplete* Sudoku_LevelComplete::create() {
    return ek::createWithInit<Sudoku_LevelComplete>();
}

Sudoku_LevelComplete::~Sudoku_LevelComplete() {
    demoClass::hideBannerAd();
}

bool Sudoku_LevelComplete::init() {
    if (!ek::Layer::init()) return false;
    ek::EventDispatcher* dispatcher = ek::Director::getInstance()->getEventDispatcher();
    _touchListener = ek::EventListenerTouchOneByOne::create();
    // Claiming and swallowing every touch keeps it from reaching the board underneath. The buttons
    // are children of this layer and come first, so they still work.
    _touchListener->setSwallowTouches(true);
    _touchListener->onTouchBegan = [](ek::Touch*, ek::Event*) { return true; };
    dispatcher->addEventListenerWithSceneGraphPriority(_touchListener.get(), this);
    _keyListener = addDelayedBackKey(this, nullptr, &Sudoku_LevelComplete::EnabledKeyBack);

    SC9Sprite* dim = SC9Sprite::create("Sc9_Complete_PopupBg.png");
    dim->setScale9PrefSize(ek::Size(1536, 1382.4f), 0, 0, 0, 0);
    dim->setPosition(kCentre);
    addChild(dim);

    ek::Settings::getInstance().setBoolForKey("isSudokuMaintain", false);
    ek::Settings::getInstance().flush();

    _mainLayer = ek::Layer::create();
    addChild(_mainLayer, 0, "MainLayer");

    // Time over offers RETRY (tag 4); a solved board offers NEXT (tag 1) and HOME (tag 2). Any
    // other value would leave the layer without a title or buttons.
    if (Sudoku_POPUP_IS == 2) {
        _title = title(this, "GAME OVER");
        createLabelTTF(this, "TIME IS OVER!", "", 62, ek::Vec2(300, 62), ek::Vec2(568, 458), kWhite, 0);
        createLabelTTF(this, "TRY AGAIN!", "", 62, ek::Vec2(300, 62), ek::Vec2(568, 407), kWhite, 0);
        rock(createSprite2(this, "sudoku_LC_Timer.png", 568, 250));
        addButton("NewSc9Pop_GreenBTN.png", "RETRY", 4, ek::Vec2(568, 90));
    } else if (Sudoku_POPUP_IS == 1) {
        _title = title(this, "WINNER");
        MSSprite* panel = createSprite2(this, "sudoku_Time_Pnl2.png", 580, 200);
        const ek::Vec2 c = centreOf(panel);
        MSSprite* timer = createSprite2(panel, "sudoku_LC_Timer.png", 10, c.y);
        AdjustScale1(timer, 95);
        // The clock has stopped by now, so this is the time remaining, not the time used: 1234
        // seconds left shows as 00:20:34.
        const int left = Sudoku_TimeCount;
        _time = createLabelTTF(
            panel, ek::formatString("%02d:%02d:%02d", left / 3600, (left / 60) % 60, left % 60), "", 50,
            ek::Vec2(193, 50), ek::Vec2(c.x + 20, c.y + 4), ek::Color4B(0, 109, 195, 255), 0);
        rock(createSprite2(this, "sudoku_LC_Star.png", 572, 373));
        addButton("NewSc9Pop_GreenBTN.png", "NEXT", 1, ek::Vec2(688, 76));
        addButton("NewSc9Pop_BlueBTN.png", "HOME", 2, ek::Vec2(448, 76));
    }
    demoClass::sendGameAnalytics("NE_Minigame_Sudoku_Complete", 0);
    return true;
}

ek::ui::Button* Sudoku_LevelComplete::addButton(const char* picture, const char* text, int tag,
                                                ek::Vec2 position) {
    ek::ui::Button* button = createButtonTP(picture);
    button->setZoomScale(0.0f);
    button->setScale9Enabled(true);
    button->setContentSize(ek::Size(220, 85));
    button->setTag(tag);
    button->setPosition(position);
    button->addClickEventListener([this](ek::Ref* sender) { callBackFun(sender); });
    addChild(button);
    // The centre is taken after setContentSize, so the text is centred on the 220 x 85 button and
    // not on the picture's own size.
    const ek::Vec2 c = centreOf(button);
    ek::Label* label =
        createLabelTTF(button, text, "", 50, ek::Vec2(0, 0), ek::Vec2(c.x, c.y + 3), kWhite, 0);
    setButtonLabelOutline(label);
    return button;
}

// Gives null when the current outcome has no such button, for example tag 1 after time over.
ek::ui::Button* Sudoku_LevelComplete::button(int tag) const {
    return dynamic_cast<ek::ui::Button*>(getChildByTag(tag));
}

void Sudoku_LevelComplete::callBackFun(ek::Ref* sender) {
    if (_mainLayer->getNumberOfRunningActions() > 0) return;
    auto* button = dynamic_cast<ek::Node*>(sender);
    if (!button) return;
    ButtonSound();
    TapEffect2(button);
    const int tag = button->getTag();
    if (tag != 1 && tag != 2 && tag != 4) return;
    // The hold lasts 5.3 s in total. leave runs at 0.3 s and changes the scene 3.05 s later, at
    // 3.35 s, so no second tap gets through before the change.
    _mainLayer->runAction(ek::Sequence::create(ek::DelayTime::create(0.3f),
                                               ek::CallFunc::create([this, tag] { leave(tag); }),
                                               ek::DelayTime::create(5.0f)));
}

void Sudoku_LevelComplete::leave(int tag) {
    // The placement name is stored before the ad call, so it is already in the settings when the
    // ad is requested.
    ek::Settings::getInstance().setStringForKey("IntertialPlacement", "Sudoku_LevelComplete");
    ek::Settings::getInstance().flush();
    demoClass::ShowFullScreenAd(this, "");
    if (LoadingScreen* loading = LoadingScreen::create()) {
        addChild(loading, 1000);
        loading->AdjustPos();
        // If this layer was raised by global order, the loading overlay has to go one higher,
        // together with its children, to cover it.
        if (getGlobalZOrder() > 0) {
            loading->setGlobalZOrder(getGlobalZOrder() + 1);
            applyGlobalZOrderToChildren(loading);
        }
    }
    _mainLayer->runAction(ek::Sequence::create(ek::DelayTime::create(3.05f), ek::CallFunc::create([tag] {
                                                   // Tag 2 opens the picker; tags 1 and 4 both build a
                                                   // new play scene with a fresh puzzle and a full
                                                   // clock. If no scene can be built, the current one
                                                   // stays.
                                                   ek::Scene* next = tag == 2 ? MiniGameLS::createScene()
                                                                              : Sudoku::createScene();
                                                   if (next) ek::Director::getInstance()->replaceScene(next);
                                               })));
}

void Sudoku_LevelComplete::EnabledKeyBack() {
    _keyListener->setEnabled(true);
}
