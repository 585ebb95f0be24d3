/*
 * Shows one area's price, heart goal and description, and sells the area for diamonds. init copies
 * the index from CurrentPhase, and the price and text lookups use that copy, so a later change of
 * the global does not reach an open card. init leaves the body at scale 0 and the backdrop clear,
 * so the host must call ShowPopup after adding the card. A tap on unlock goes from onTouchesBegan
 * to buy, which pays, starts the animations, has the parent list open the area and then schedules
 * HidePopup.
 */
#include "frontend/MainLevelPopup.h"

#include <string>

#include "actions/Ease.h"
#include "core/Effects.h"
#include "core/Globals.h"
#include "core/MultiLanguage.h"
#include "core/NodeBuilders.h"
#include "core/Sounds.h"
#include "core/demoClass.h"
#include "frontend/LevelScreen.h"
#include "hud/Balances.h"
#include "hud/InsufficientCoinPopup.h"
#include "scene/Create.h"
#include "scene/Director.h"
#include "scene/Label.h"
#include "scene/Sprite.h"
#include "storage/Settings.h"

namespace {

// The three text tables share the index that init limits to 0 to 4. One more area needs an entry
// in each of them and in kPrices and kHeartThresholds, and a wider check in init.
const char* const kTitles[5] = {"", "Velamorn", "Baby Born", "Indoor Fun", "kids park"};
const char* const kUnlockLines[5] = {"", "Get 50 Hearts To Unlock.", "Get 100 Hearts To Unlock.",
                                     "Get 150 Hearts To Unlock.", "Get 200 Hearts To Unlock."};
const char* const kDescriptions[5] = {"", "Enjoy taking care of pregnant moms with various activities.",
                                      "Perform pregnancy deliveries and take care of babies.",
                                      "Have fun in taking care of little kids in your play house.",
                                      "Enjoy with kids in your kids park with so much fun tasks."};

// A null parent gives a null label, so texts meant for a missing board or button are left out
// without a crash. The shrink mode makes a long translation fit its box.
ek::Label* cardLabel(ek::Node* parent, const std::string& text, float size, ek::Vec2 at, ek::Size box,
                     ek::Color4B colour) {
    if (!parent) return nullptr;
    ek::Label* label =
        CreateLabel(parent, text, "cartoonist_kooky.ttf", size, at, box, colour, 0, -1,
                    ek::TextHAlignment::CENTER, ek::TextVAlignment::CENTER, ek::Label::Overflow::SHRINK);
    if (label) label->enableOutline(ek::Color4B(255, 198, 0, 255), 4);
    return label;
}

// A box of a child of `space`, tested in the space's own units.
bool hitIn(ek::Node* button, const ek::Vec2& point) {
    return button && button->getBoundingBox().containsPoint(point);
}

}  // namespace

ek::Scene* MainLevelPopup::createScene() {
    return createFrontEndScene<MainLevelPopup>();
}

MainLevelPopup* MainLevelPopup::create() {
    return ek::createWithInit<MainLevelPopup>();
}

bool MainLevelPopup::init() {
    if (!ek::Layer::init()) return false;
    setName("MainLevelPopup");
    // A card for an index outside the lists is shown as area 1's empty entry.
    index = CurrentPhase >= 0 && CurrentPhase < 5 ? CurrentPhase : 0;
    demoClass::TevPromotion_ShowHomeScreenPopup(false);
    demoClass::TevPromotion_HideMoreButton();
    const ek::Size win = ek::Director::getInstance()->getWinSize();
    const ek::Color4B brown(139, 66, 3, 255);

    backdrop = createSprite(this, "Complete_PopupBg2.png", ek::Vec2(win.width / 2, win.height / 2));
    if (backdrop) backdrop->setOpacity(0);
    // The board, buttons and texts hang on the body, so one scale shows or hides them together.
    // The backdrop stays outside it and keeps its full size.
    body = ek::Layer::create();
    body->setScale(0.0f);
    addChild(body);
    board = createSprite(body, "ML_popup.png", ek::Vec2(649.0f, 368.0f));
    // The picture numbers start at 1: index 2 loads ML_popup_Phase_3.png.
    createSprite(body, "ML_popup_Phase_" + std::to_string(index + 1) + ".png", ek::Vec2(186.0f, 362.0f));
    cardLabel(board, MultiLanguage(kTitles[index]), 50.0f, ek::Vec2(354.0f, 400.0f), ek::Size(400.0f, 50.0f),
              ek::Color4B::WHITE);
    std::string description;
    if (index > 0)
        description = MultiLanguage(kUnlockLines[index]) + "\n" + MultiLanguage(kDescriptions[index]);
    descriptionLabel =
        cardLabel(board, description, 35.0f, ek::Vec2(337.0f, 270.0f), ek::Size(550.0f, 250.0f), brown);

    unlockButton = createSprite(body, "ML_popup_Diamond.png", ek::Vec2(675.0f, 148.0f));
    if (unlockButton) {
        diamondIcon = createSprite(unlockButton, "StoreDiamondIcon.png", ek::Vec2(36.0f, 35.0f));
        priceLabel = cardLabel(unlockButton, std::to_string(kPrices[index]), 90.0f, ek::Vec2(110.0f, 37.0f),
                               ek::Size(101.0f, 50.0f), brown);
        // A pulse of one second between 0.95 and full size, which runs until a tap on the button
        // stops it.
        unlockButton->runAction(ek::RepeatForever::create(
            ek::Sequence::create(ek::ScaleTo::create(0.5f, 0.95f), ek::ScaleTo::create(0.5f, 1.0f))));
    }
    closeButton = createSprite(body, "CloseButton.png", ek::Vec2(968.0f, 603.0f));
    cardLabel(body, MultiLanguage("To Unlock you need"), 90.0f, ek::Vec2(641.0f, 298.0f),
              ek::Size(300.0f, 50.0f), brown);
    heartCountLabel = cardLabel(body, std::to_string(kHeartThresholds[index]), 90.0f,
                                ek::Vec2(705.0f, 241.0f), ek::Size(120.0f, 60.0f), brown);
    if (ek::Sprite* heart = createSprite(body, "LS_heart.png", ek::Vec2(621.0f, 238.0f))) {
        heart->setScale(0.8f);
        heart->runAction(ek::RepeatForever::create(
            ek::Sequence::create(ek::ScaleTo::create(0.2f, 0.97f), ek::ScaleTo::create(0.1f, 1.0f))));
    }
    finishFrame({/*backKey=*/true, /*swallowTouches=*/true, /*perFrameUpdate=*/false});
    return true;
}

// Every duration is zero, so the easing has no visible run. The entry sound belongs to the
// backdrop's sequence and is not played when the backdrop is missing.
void MainLevelPopup::ShowPopup(int) {
    if (backdrop) {
        backdrop->runAction(ek::Sequence::create(ek::DelayTime::create(0.0f),
                                                 ek::CallFunc::create([] { PopupEntrySound(); }),
                                                 ek::FadeTo::create(0.0f, 200)));
    }
    body->runAction(ek::Sequence::create(ek::DelayTime::create(0.0f),
                                         ek::EaseBackOut::create(ek::ScaleTo::create(0.0f, kBodyScale))));
}

void MainLevelPopup::HidePopup() {
    if (backdrop) {
        backdrop->runAction(ek::Sequence::create(ek::DelayTime::create(0.0f),
                                                 ek::CallFunc::create([] { PopupExitSound(); }),
                                                 ek::FadeTo::create(0.0f, 0)));
    }
    body->runAction(ek::EaseBackIn::create(ek::ScaleTo::create(0.0f, 0.0f)));
    // The card vanishes at once, but the layer stays for another 0.5 s and still takes the touches
    // before it removes itself.
    runAction(ek::Sequence::create(ek::DelayTime::create(0.5f), ek::RemoveSelf::create(true)));
}

bool MainLevelPopup::onTouchesBegan(ek::Touch* touch, ek::Event*) {
    storeTouch(touch);
    // The buttons are drawn in the body, which is scaled: test them in its units.
    const ek::Vec2 point = body->convertToNodeSpace(convertToWorldSpace(touchPoint));
    // The tag is the button's lock. It is set before the balance is looked at, and a purchase
    // leaves it set, so one card sells its area once.
    if (hitIn(unlockButton, point) && unlockButton->getTag() != kBusyTag) {
        unlockButton->stopAllActions();
        TapSound();
        TapEffect(unlockButton);
        unlockButton->setTag(kBusyTag);
        // A balance equal to the price is enough; only a smaller one is refused.
        if (getTotalDiamond() < kPrices[index]) {
            // A value other than kBusyTag unlocks the button, so the player can try again after
            // getting more diamonds.
            unlockButton->setTag(-1);
            if (InsufficientCoinPopup* short_ = InsufficientCoinPopup::create()) {
                addChild(short_, 101, 999);
                short_->balanceKind = 1;
                short_->ShowPopup();
            }
            return true;
        }
        buy();
        return true;
    }
    if (hitIn(closeButton, point) && closeButton->getTag() != kBusyTag) {
        // Without the lock, a second tap in the 0.5 s before removal would run the exit and its
        // sound again.
        closeButton->setTag(kBusyTag);
        TapSound();
        TapEffect(closeButton);
        HidePopup();
    }
    return true;
}

void MainLevelPopup::buy() {
    {
        // The diamonds and the area they open go in one flush: flushed apart, a kill between them
        // kept the diamonds spent and the area locked.
        const ek::Settings::FlushGroup purchase(ek::Settings::getInstance());
        // Takes the whole price without a test, so the caller must have checked the balance. The
        // count-down further on changes only the label.
        addTotalDiamond(-kPrices[index]);
        flyDiamonds();
        shownPrice = kPrices[index];
        countDown();
        // The area is opened through the parent, so the card has to be a direct child of the
        // LevelScreen it sells for.
        if (auto* list = dynamic_cast<LevelScreen*>(getParent())) list->LevelUnlockDiamondusingDiamond(index);
    }
    // The last diamond starts at 0.9 s and lands at 1.1 s, so the card begins to hide while it is
    // in flight. The layer is removed at 1.5 s, after the landing.
    runAction(
        ek::Sequence::create(ek::DelayTime::create(1.0f), ek::CallFunc::create([this] { HidePopup(); })));
}

void MainLevelPopup::flyDiamonds() {
    // The icon sits in the button, inside the scaled body, while the flying diamonds are children
    // of the popup. The target is therefore taken through world space, which matches the popup's
    // own space as long as the popup and its parents are neither moved nor scaled.
    const ek::Vec2 target = diamondIcon && diamondIcon->getParent()
                                ? diamondIcon->getParent()->convertToWorldSpace(diamondIcon->getPosition())
                                : ek::Vec2::ZERO;
    for (int j = 0; j < 10; ++j) {
        // DiamondDestination is where the flight starts here; the price icon is where it ends.
        ek::Sprite* diamond = createSprite(this, "SpinWheelDiamond.png", DiamondDestination, 10000);
        if (!diamond) continue;
        diamond->setVisible(false);
        // Diamond j waits j times 0.1 s and flies for 0.2 s: the first lands at 0.2 s and the last
        // at 1.1 s. Each removes itself on landing.
        diamond->runAction(ek::Sequence::create(ek::DelayTime::create(0.1f * static_cast<float>(j)),
                                                ek::Show::create(), ek::CallFunc::create([j] {
                                                    // One sound serves the whole flight, played as the
                                                    // second diamond appears at 0.1 s.
                                                    if (j == 1) StarCollectSFX();
                                                }),
                                                ek::MoveTo::create(0.2f, target),
                                                ek::RemoveSelf::create(true)));
    }
}

void MainLevelPopup::countDown() {
    // The guard also protects the cast below, where a negative price would become a huge repeat
    // count.
    if (!priceLabel || kPrices[index] <= 0) return;
    // buy sets shownPrice to the full price first, so one step per diamond ends the label at 0. A
    // price of 100 would take about 1 s.
    priceLabel->runAction(
        ek::Repeat::create(ek::Sequence::create(ek::DelayTime::create(0.01f), ek::CallFunc::create([this] {
                                                    --shownPrice;
                                                    priceLabel->setString(std::to_string(shownPrice));
                                                })),
                           static_cast<unsigned>(kPrices[index])));
}
