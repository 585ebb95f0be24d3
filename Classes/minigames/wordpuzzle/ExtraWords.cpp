/*
 * Shows a list of words over a dimmed screen until the player taps the close picture. init builds
 * the frame and the listeners; setWords fills it afterwards and must follow create, because its
 * labels hang on the mainLayer made in init. onTouchBegan handles closing and takes running
 * actions on mainLayer as the sign that an effect is still under way.
 */
#include "minigames/wordpuzzle/ExtraWords.h"

#include "actions/Actions.h"
#include "core/Effects.h"
#include "core/MSSprite.h"
#include "core/MiniGameKit.h"
#include "core/NodeBuilders.h"
#include "core/SC9Sprite.h"
#include "core/ScreenSetup.h"
#include "core/Sounds.h"
#include "core/TapTests.h"
#include "promotion/LocalAds.h"
#include "scene/Create.h"
#include "scene/Director.h"
#include "scene/Label.h"

ek::Scene* ExtraWords::createScene() {
    return sceneWithOwnHouseAds(create());
}

ExtraWords* ExtraWords::create() {
    return ek::createWithInit<ExtraWords>();
}

bool ExtraWords::init() {
    if (!ek::Layer::init()) return false;
    _touchListener = addTouchForwarding(this, &ExtraWords::onTouchBegan, nullptr, nullptr, true);
    _keyListener = addIgnoredKeys(this, true);

    dimmer = SC9Sprite::create("Sc9_Complete_PopupBg.png");
    dimmer->setScale9PrefSize(ek::Size(1536, 1382.4f), 0, 0, 0, 0);
    dimmer->setPosition(568, 320);
    addChild(dimmer);
    mainLayer = ek::Layer::create();
    addChild(mainLayer, 0, "MainLayer");
    createSprite2(mainLayer, "World_extra_bg.png", ek::Vec2(568, 320), -1, 0);
    createLabelTTF(mainLayer, "BONUS WORDS", "", 65, ek::Vec2(384, 65), ek::Vec2(568, 480),
                   ek::Color4B(114, 43, 42, 255), 0);
    closeButton = createSprite2(mainLayer, "World_btn_close.png", ek::Vec2(819.5f, 478.5f), -1, 0);
    NEW_popupEnter(mainLayer, dimmer);
    return true;
}

// Meant for one call per popup: labels are added to those already there, and nothing is taken down
// first.
void ExtraWords::setWords(std::vector<std::string> list) {
    words = std::move(list);
    if (words.empty()) {
        emptyNote = createLabelTTF(mainLayer, "No Extra Word", "", 55, ek::Vec2(225, 50), ek::Vec2(568, 300),
                                   ek::Color4B(246, 204, 150, 255), 0);
        return;
    }
    float x = 324;
    float y = 408;
    for (std::size_t i = 0; i < words.size(); ++i) {
        ek::Label* label = createLabelTTF(mainLayer, words[i], "", 35, ek::Vec2(150, 35), ek::Vec2(x, y),
                                          ek::Color4B(246, 204, 150, 255), 0);
        label->setAlignment(ek::TextHAlignment::LEFT, ek::TextVAlignment::CENTER);
        // With the anchor on the left edge, x is where a word begins, so long and short words line
        // up.
        label->setAnchorPoint(ek::Vec2(0.0f, 0.5f));
        label->enableOutline(ek::Color4B(71, 21, 17, 255), 2);
        wordLabels.push_back(label);
        // Word 4 sits at (324, 248), and word 5 opens the next column at (484, 403).
        if ((i + 1) % 5 == 0) {
            x += 160;
            y = 403;
        } else {
            y -= 40;
        }
    }
}

bool ExtraWords::onTouchBegan(ek::Touch* touch, ek::Event*) {
    // Returning true keeps the touch from the play area even while the popup ignores it.
    if (getChildByTag(5000) || mainLayer->getNumberOfRunningActions() > 0) return true;
    const ek::Vec2 point = mainLayer->convertTouchToNodeSpace(touch);
    if (closeButton->getNumberOfRunningActions() == 0 && isTapped(mainLayer, closeButton, point, false)) {
        ButtonSound();
        TapEffect2(closeButton);
        // The 0.4 s after the exit call keeps mainLayer busy, so a second tap can't start another
        // exit.
        mainLayer->runAction(ek::Sequence::create(ek::DelayTime::create(0.1f), ek::CallFunc::create([this] {
                                                      NEW_popupExit(mainLayer, dimmer, this);
                                                  }),
                                                  ek::DelayTime::create(0.4f)));
    }
    return true;
}
