/*
 * Builds the shortage board off screen in its coin form, drops it in, and leaves either by closing
 * or by handing over to the store. ShowPopup changes the form according to balanceKind, which
 * openStore reads again to pick the tab. The entrance runs on the children, while the waits for
 * closing and for the store run on the popup itself; onTouchesBegan relies on that split to tell
 * whether an exit is under way.
 */
#include "hud/InsufficientCoinPopup.h"

#include "actions/Actions.h"
#include "actions/Ease.h"
#include "core/Effects.h"
#include "core/Globals.h"
#include "core/MultiLanguage.h"
#include "core/NodeBuilders.h"
#include "core/Sounds.h"
#include "core/demoClass.h"
#include "rewards/StorePopup.h"
#include "scene/Create.h"
#include "scene/Director.h"

namespace {

const char* const kFont = "ARLRDBD.TTF";
const char* const kCoinTitle = "INSUFFICIENT COINS";
const char* const kCoinMessage = "You do not have enough coins to complete this purchase";
const char* const kDiamondTitle = "INSUFFICIENT DIAMONDS";
const char* const kDiamondMessage = "You don't have enough Diamond to complete this purchase";
// The toy form keeps the coin form's pictures; like the diamond form its texts stay in English.
const char* const kToyTitle = "INSUFFICIENT TOYS";
const char* const kToyMessage = "You do not have enough toys to complete this purchase";
// One full height of the 768 high backdrop above the resting place (0, 0), so the board waits out
// of view until ShowPopup places it, and HidePopup sends it back here.
const ek::Vec2 kBoardAbove(0.0f, 768.0f);

// An empty sprite stands in when the picture cannot be created, so callers can use the result
// without a null check.
ek::Sprite* pictureAt(ek::Node* parent, const char* file, const ek::Vec2& position) {
    ek::Sprite* sprite = ek::Sprite::create(file);
    if (!sprite) sprite = ek::Sprite::create();
    sprite->setPosition(position);
    parent->addChild(sprite);
    return sprite;
}

ek::Label* shadowedLabel(ek::Node* parent, const std::string& text, const ek::Vec2& position,
                         const ek::Size& box) {
    ek::Label* label =
        CreateLabel(parent, text, kFont, 50.0f, position, box, ek::Color4B(255, 255, 255, 255), 0, -1,
                    ek::TextHAlignment::CENTER, ek::TextVAlignment::CENTER, ek::Label::Overflow::SHRINK);
    label->enableShadow(ek::Color4B(0, 0, 0, 200), ek::Size(1.0f, -1.0f), 1);
    return label;
}

}  // namespace

InsufficientCoinPopup* InsufficientCoinPopup::create() {
    return ek::createWithInit<InsufficientCoinPopup>();
}

bool InsufficientCoinPopup::init() {
    if (!ek::Layer::init()) return false;
    demoClass::TevPromotion_ShowHomeScreenPopup(false);
    // The 1300 wide backdrop spans x 0 to 1300, or -130 to 1170 when isIphone5 is set.
    backShift = isIphone5 ? 130.0f : 0.0f;
    darkBack = ek::LayerColor::create(ek::Color4B(0, 0, 0, 0), 1300.0f, 768.0f);
    darkBack->setPosition(-backShift, 0.0f);
    addChild(darkBack);

    boardLayer = ek::Layer::create();
    boardLayer->setPosition(kBoardAbove);
    addChild(boardLayer);
    frame = pictureAt(boardLayer, "exit_popup.png", ek::Vec2(512.0f, 430.0f));
    titleBox = pictureAt(boardLayer, "insuficiant_box.png", ek::Vec2(492.0f, 545.0f));
    titleLabel =
        shadowedLabel(titleBox, MultiLanguage(kCoinTitle), ek::Vec2(318.0f, 52.0f), ek::Size(390.0f, 50.0f));
    titleLabel->enableBold();
    messageLabel = shadowedLabel(boardLayer, MultiLanguage(kCoinMessage), ek::Vec2(512.0f, 400.0f),
                                 ek::Size(480.0f, 180.0f));
    closeButton = pictureAt(boardLayer, "CloseButton.png", ek::Vec2(780.0f, 590.0f));
    storeButton = pictureAt(boardLayer, "StoreButton.png", ek::Vec2(512.0f, 265.0f));

    finishFrame(FrameOptions{});
    balanceKind = 0;
    return true;
}

void InsufficientCoinPopup::ShowPopup() {
    _shown = true;
    isOpenStorePopup = false;
    touchListener->setSwallowTouches(true);
    darkBack->runAction(ek::Sequence::create(ek::DelayTime::create(0.5f),
                                             ek::CallFunc::create([] { PopupSubEntrySFX(); }),
                                             ek::FadeTo::create(0.1f, 200)));
    // The three moves add up to zero (5 - 10 + 5), so the board ends each 0.1 s round where it
    // began; five rounds finish the entrance 1 s after ShowPopup.
    const auto shake = [] {
        return ek::Sequence::create(ek::MoveBy::create(0.025f, ek::Vec2(5.0f, 0.0f)),
                                    ek::MoveBy::create(0.05f, ek::Vec2(-10.0f, 0.0f)),
                                    ek::MoveBy::create(0.025f, ek::Vec2(5.0f, 0.0f)));
    };
    boardLayer->runAction(ek::Sequence::create(ek::DelayTime::create(0.5f),
                                               ek::Place::create(ek::Vec2(0.0f, 0.0f)),
                                               ek::Repeat::create(shake(), 5)));
    // These swaps happen at once, while the board still waits above the screen for its half
    // second, so the coin form is not seen changing. Kind 0 needs no branch because init already
    // built it.
    if (balanceKind == 1) {
        titleLabel->setString(kDiamondTitle);
        messageLabel->setString(kDiamondMessage);
        storeButton->setTexture("StoreButton_Dia.png");
        titleBox->setTexture("insuficiant_box_Dia.png");
    } else if (balanceKind == 2) {
        titleLabel->setString(kToyTitle);
        messageLabel->setString(kToyMessage);
    }
}

void InsufficientCoinPopup::HidePopup() {
    _shown = false;
    isOpenStorePopup = true;
    // Cancels a store opening that is still waiting its half second; only the popup's own actions
    // stop, not those of darkBack or boardLayer.
    stopAllActions();
    darkBack->runAction(ek::Sequence::create(ek::DelayTime::create(0.5f),
                                             ek::CallFunc::create([] { PopupExitSound(); }),
                                             ek::FadeOut::create(0.25f)));
    boardLayer->runAction(ek::Sequence::create(
        ek::DelayTime::create(0.5f), ek::EaseBackIn::create(ek::MoveTo::create(0.25f, kBoardAbove))));
    // Both children finish at 0.75 s, so removal at 1 s does not cut their exit short.
    runAction(ek::Sequence::create(ek::DelayTime::create(1.0f), ek::RemoveSelf::create()));
}

bool InsufficientCoinPopup::onTouchesBegan(ek::Touch* touch, ek::Event*) {
    // hitsButton is given only the button, so the touch has to be stored first.
    storeTouch(touch);
    if (getNumberOfRunningActions() > 0) return true;
    if (hitsButton(storeButton)) {
        TapEffect(storeButton);
        TapSound();
        stopAllActions();
        runAction(
            ek::Sequence::create(ek::DelayTime::create(0.5f), ek::CallFunc::create([this] { openStore(); })));
    } else if (hitsButton(closeButton)) {
        TapEffect(closeButton);
        TapSound();
        HidePopup();
    }
    return true;
}

void InsufficientCoinPopup::openStore() {
    // removeFromParent may drop the last reference to the popup; this one keeps it alive until the
    // method returns.
    ek::RefPtr<InsufficientCoinPopup> self(this);
    ek::Node* parent = getParent();
    if (parent) {
        // The cast gives null both when no child has the tag and when the child is not a
        // StorePopup; either way a new store is made. Should that fail, no tab opens but the popup
        // still leaves.
        auto* store = dynamic_cast<StorePopup*>(parent->getChildByTag(kStoreTag));
        if (!store) {
            store = StorePopup::create();
            if (store) parent->addChild(store, kStoreZ, kStoreTag);
        }
        if (store) {
            store->ShowPopup();
            if (balanceKind == 1) {
                store->OpenDiamondStore();
            } else if (balanceKind == 2) {
                store->OpenToyStore();
            } else {
                store->OpenCoinStore();
            }
        }
    }
    _shown = false;
    removeFromParent();
}

std::string InsufficientCoinPopup::getTitle() const {
    return titleLabel ? titleLabel->getString() : std::string();
}
