/*
 * Lays the pictures out in one wide layer and turns a page by sliding that layer left. The tap
 * handler drives everything through page: it raises the number, then either queues the slide and
 * the next voice or leaves for the home screen. Actions still running on button or pageLayer serve
 * as the lock against early taps.
 */
#include "frontend/StoryScreen.h"

#include "actions/Ease.h"
#include "audio/AudioEngine.h"
#include "core/Effects.h"
#include "core/NodeBuilders.h"
#include "core/SC9Sprite.h"
#include "core/Sounds.h"
#include "core/TapTests.h"
#include "frontend/MainScreen.h"
#include "scene/Create.h"
#include "scene/Director.h"
#include "scene/Label.h"
#include "scene/Sprite.h"

ek::Scene* StoryScreen::createScene() {
    return createFrontEndScene<StoryScreen>();
}

StoryScreen* StoryScreen::create() {
    return ek::createWithInit<StoryScreen>();
}

bool StoryScreen::init() {
    if (!ek::Layer::init()) return false;
    setName("StoryScreen");
    const ek::Size win = ek::Director::getInstance()->getWinSize();

    background = createSprite(this, "NEWStart_StoryBG.png", ek::Vec2(win.width / 2, win.height / 2));
    pageLayer = ek::Layer::create();
    pageLayer->setPosition(ek::Vec2::ZERO);
    addChild(pageLayer);
    pages = {"NEWStart_Story1.png", "NEWStart_Story2.png", "NEWStart_Story3.png", "NEWStart_Story4.png"};
    for (std::size_t i = 0; i < pages.size(); ++i) {
        // Pages stand two window widths apart. With a width of 1000, picture 2 is centred at 500 +
        // 4000 = 4500, and the slide to -4000 brings it to 500, the middle.
        const float x = win.width / 2 + 2.0f * win.width * static_cast<float>(i);
        if (ek::Sprite* picture = createSprite(pageLayer, pages[i], ek::Vec2(x, win.height / 2))) {
            picture->setScale(0.9f);
        }
    }

    button = SC9Sprite::create("StartScreen_StartButton.png");
    if (button) {
        button->setScale9PrefSize(ek::Size(270.0f, 110.0f), 0, 0, 0, 0);
        button->setPosition(ek::Vec2(800.0f, 184.0f));
        // Starts at scale 0 and grows later. The waiting action already counts as running, so the
        // tap handler refuses taps until the button is back.
        button->setScale(0.0f);
        addChild(button);
        button->runAction(
            ek::Sequence::create(ek::DelayTime::create(kButtonReturn), ek::ScaleTo::create(0.15f, 1.0f)));
        const ek::Size size = button->getContentSize();
        if (ek::Label* caption =
                createLabelTTF(button, "Skip", "", 80, ek::Vec2(230.0f, 80.0f),
                               ek::Vec2(size.width / 2, size.height / 2 + 3.0f), ek::Color4B::WHITE, 0.0f)) {
            caption->enableOutline(ek::Color4B(166, 41, 12, 255), 4);
        }
    }

    page = 0;
    if (background) {
        // The voice timer runs on background, so it can be cancelled without touching the button
        // or the slide. Without a background picture no voice is played.
        background->runAction(ek::Sequence::create(ek::DelayTime::create(0.3f),
                                                   ek::CallFunc::create([this] { playVoice(0); })));
    }
    finishFrame({/*backKey=*/true, /*swallowTouches=*/false, /*perFrameUpdate=*/true});
    setScaleX(0.8f);
    return true;
}

void StoryScreen::playVoice(int index) {
    ek::AudioEngine::getInstance()->playBackgroundMusic(
        "StartStorySound_" + std::to_string(index + 1) + ".mp3", false);
}

bool StoryScreen::onTouchesBegan(ek::Touch* touch, ek::Event*) {
    storeTouch(touch);
    if (!button || !isTapped(this, button, touchPoint, false)) return true;
    if (button->getNumberOfRunningActions() > 0 || pageLayer->getNumberOfRunningActions() > 0) return true;

    ek::AudioEngine::getInstance()->stopBackgroundMusic();
    TapSound();
    TapEffect2(button);
    button->stopAllActions();
    button->setScale(0.0f);
    // The wait and the growth together hold the tap lock for 3.0 + 0.2 = 3.2 s.
    button->runAction(ek::Sequence::create(ek::DelayTime::create(kButtonReturn),
                                           ek::EaseBackOut::create(ek::ScaleTo::create(0.2f, 1.0f))));

    // Raised before the test: a tap on the last picture takes page from 3 to 4, which equals the
    // number of pages.
    ++page;
    if (page >= static_cast<int>(pages.size())) {
        if (ek::Scene* home = MainScreen::createScene()) ek::Director::getInstance()->replaceScene(home);
        return true;
    }
    if (background) {
        // Drops a voice that is still waiting. The copy in voice fixes the number for the new
        // timer, whatever page becomes later.
        background->stopAllActions();
        const int voice = page;
        background->runAction(ek::Sequence::create(
            ek::DelayTime::create(0.5f), ek::CallFunc::create([this, voice] { playVoice(voice); })));
    }
    const ek::Size win = ek::Director::getInstance()->getWinSize();
    pageLayer->stopAllActions();
    // The target is absolute, so rounding does not add up from page to page.
    pageLayer->runAction(ek::EaseSineInOut::create(
        ek::MoveTo::create(0.5f, ek::Vec2(-2.0f * win.width * static_cast<float>(page), 0.0f))));
    return true;
}
