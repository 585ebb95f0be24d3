/*
 * Plays the opening banner for a special level mode and then hands control to the play area.
 * lookOf turns the mode into a row of text, image prefix, colour and optional exit point, and init
 * builds everything from that row. Several independent action sequences then run side by side,
 * tied together only by their durations, so changing one delay means checking the others. The
 * bar's sequence is the longest and is the one that starts the level.
 */
#include "minigames/finddiff/FindDiff_ModeEffectOnStart.h"

#include "actions/Actions.h"
#include "core/MSSprite.h"
#include "core/NodeBuilders.h"
#include "core/Sounds.h"
#include "minigames/finddiff/FindDiffData.h"
#include "minigames/finddiff/FindDiff_Playarea.h"
#include "scene/Create.h"
#include "scene/Director.h"
#include "scene/Label.h"
#include "scene/ProgressTimer.h"

namespace {
const char* const kFont = "TiltWarp-Regular-VariableFont_XROT,YROT.ttf";
}

FindDiff_ModeEffectOnStart* FindDiff_ModeEffectOnStart::create() {
    return ek::createWithInit<FindDiff_ModeEffectOnStart>();
}

// The last two fields belong together: exitTo is used only when exits is true. It is in the bar's
// coordinates, since the picture is the bar's child, so Robo's y of -382 sends the picture down
// below the bar and Time's 588 sends it up.
FindDiff_ModeEffectOnStart::ModeLook FindDiff_ModeEffectOnStart::lookOf(int mode) {
    const ek::Color3B white(255, 255, 255);
    const ek::Color3B violet(116, 95, 243);
    switch (mode) {
        case kModeBonus:
            return {"Spot and Earn!", "CoinModeEffect_", violet, false, {}};
        case kModeRobo:
            return {"You VS Computer!", "ComputerModeEffect_", white, true, {579, -382}};
        case kModeGray:
            return {"Black and White Picture!", "GrayScaleModeEffect_", violet, false, {}};
        case kModeFlipped:
            return {"Flipped Pictures!", "FlipModeEffect_", white, false, {}};
        case kModeDifficult:
            return {"Hard To Find!", "HardModeEffect_", white, false, {}};
        default:
            return {"Limited Time!", "TimerModeEffect_", white, true, {117, 588}};
    }
}

bool FindDiff_ModeEffectOnStart::init() {
    if (!ek::Layer::init()) return false;
    // The mode is read while the banner is built, so SelectedLevelMode must be set before create.
    const ModeLook look = lookOf(SelectedLevelMode);
    const ek::Size win = ek::Director::getInstance()->getWinSize();
    MSSprite* dim = MSSprite::create("FindDiff_TransparentBgCommon.png");
    dim->setPosition(ek::Vec2(win.width / 2, win.height / 2));
    addChild(dim);

    // The prefix names two images: "FlipModeEffect_" gives "FlipModeEffect_1.png" for the bar and
    // "FlipModeEffect_2.png" for the moving picture.
    ek::ProgressTimer* bar = ek::ProgressTimer::create(MSSprite::create(std::string(look.prefix) + "1.png"));
    bar->setType(ek::ProgressTimer::Type::BAR);
    // Midpoint x 0 with a change rate on x alone makes the bar grow from its left edge to the
    // right, the way the picture travels.
    bar->setMidpoint(ek::Vec2(0, 1));
    bar->setBarChangeRate(ek::Vec2(1, 0));
    bar->setPercentage(0);
    bar->setPosition(ek::Vec2(568, 320));
    addChild(bar);
    const ek::Size barSize = bar->getContentSize();

    // The hard mode's text sits at its own spot on the bar, 23 to the right of and 14 below the
    // others'.
    const bool hard = SelectedLevelMode == kModeDifficult;
    ek::Label* text = createLabelTTF(bar, look.text, kFont, 60, ek::Vec2(250, 50),
                                     hard ? ek::Vec2(355, 40) : ek::Vec2(332, 54),
                                     ek::Color4B(look.colour.r, look.colour.g, look.colour.b, 255), 0);
    if (text) {
        text->enableBold();
        text->setVisible(false);
        // Blinking runs from the start but stays unseen until 1.2 s, when Show reveals the text;
        // by then three 0.4 s blinks have passed.
        text->runAction(ek::Sequence::create(ek::DelayTime::create(1.2f), ek::Show::create()));
        text->runAction(ek::RepeatForever::create(
            ek::Sequence::create(ek::FadeIn::create(0.2f), ek::FadeOut::create(0.2f))));
    }

    MSSprite* picture = MSSprite::create(std::string(look.prefix) + "2.png");
    picture->setPosition(ek::Vec2(70, barSize.height / 2));
    bar->addChild(picture, 100);
    // A mode without an exit gets a zero-length delay, so the sequence below has the same shape
    // either way. The casts give both branches of the conditional one common type.
    ek::FiniteTimeAction* exit = look.exits ? static_cast<ek::FiniteTimeAction*>(ek::Sequence::create(
                                                  ek::MoveTo::create(0.5f, look.exitTo), ek::Hide::create()))
                                            : static_cast<ek::FiniteTimeAction*>(ek::DelayTime::create(0));
    // The wait and slide match the bar's 0.5 s wait and 1.0 s fill, so the picture rides the
    // filling edge. An exit takes 0.5 s more and ends at 2.0 s, before the banner goes at 2.5 s.
    picture->runAction(ek::Sequence::create(
        ek::DelayTime::create(0.5f), ek::CallFunc::create([] { playSound("view start effect.mp3"); }),
        ek::MoveTo::create(1.0f, ek::Vec2(barSize.width * 0.9f, barSize.height / 2)), exit));

    bar->runAction(ek::Sequence::create(ek::DelayTime::create(0.5f), ek::ProgressTo::create(1.0f, 100),
                                        ek::DelayTime::create(1.0f), ek::CallFunc::create([this] {
                                            // StartView has to come before the removal, which cuts
                                            // the parent link and may destroy the banner. Under
                                            // any other kind of parent the banner just disappears.
                                            if (auto* area = dynamic_cast<FindDiff_Playarea*>(getParent())) {
                                                area->StartView();
                                            }
                                            removeFromParentAndCleanup(true);
                                        })));

    ek::EventDispatcher* dispatcher = ek::Director::getInstance()->getEventDispatcher();
    keyListener = ek::EventListenerKeyboard::create();
    keyListener->onKeyReleased = [](ek::EventKeyboard::KeyCode, ek::Event*) {};
    // The listener stays off for the first second, and its handler does nothing with the key.
    keyListener->setEnabled(false);
    dispatcher->addEventListenerWithSceneGraphPriority(keyListener.get(), this);
    runAction(ek::Sequence::create(ek::DelayTime::create(1.0f),
                                   ek::CallFunc::create([this] { keyListener->setEnabled(true); })));
    touchListener = ek::EventListenerTouchOneByOne::create();
    touchListener->setSwallowTouches(true);
    touchListener->onTouchBegan = [](ek::Touch*, ek::Event*) { return true; };
    dispatcher->addEventListenerWithSceneGraphPriority(touchListener.get(), this);
    return true;
}
