/*
 * Lays out the side buttons, decides at build time whether the attention badge shows, and routes a
 * touch to at most one tap handler. The daily-challenge, back, language and settings handlers hand
 * their work to reopenAfter, which waits and then adds a popup to the panel's parent, so they need
 * the panel to be a child of the grid by then. The achievements handler acts at once, on a shared
 * layer. The global isOpenStorePopup is cleared by the handlers that open a popup, except back,
 * and the language watcher sets it again.
 */
#include "frontend/ButtonPanel.h"

#include "areas/hospital/Phase1Config.h"
#include "base/Log.h"
#include "core/Effects.h"
#include "core/Globals.h"
#include "core/MultiLanguage.h"
#include "core/NodeBuilders.h"
#include "core/Sounds.h"
#include "core/demoClass.h"
#include "frontend/LanguageSelection.h"
#include "frontend/MSExitPopup.h"
#include "rewards/AchivementsPopup.h"
#include "rewards/DailyChallengePopup.h"
#include "rewards/SettingsPopup.h"
#include "scene/Create.h"
#include "scene/Director.h"
#include "scene/Label.h"
#include "scene/Sprite.h"
#include "storage/Settings.h"

namespace {

// The claimable test is held as a function pointer, so it is evaluated when the badge is decided
// and not when the table is built. The name is used for logging.
struct DailyKind {
    const char* name;
    bool (*claimable)();
};

// By the kind number stored in "DailyChallenge%d".
const DailyKind kDailyKinds[6] = {
    {"Classic", Phase1Config::isClassicDailyChallengeUnlocked},
    {"Treatment", Phase1Config::isTreatmentDailyChallengeUnlocked},
    {"Completion", Phase1Config::isCompletionDailyChallengeUnlocked},
    {"Chronicle", Phase1Config::isChronicleDailyChallengeUnlocked},
    {"Saga", Phase1Config::isSagaDailyChallengeUnlocked},
    {"Star", Phase1Config::isStarDailyChallengeUnlocked},
};

constexpr float kTouchDelay = 2.0f;

// A full 360 degrees ends where it began, so the repeat shows no jump. Each call builds a new
// action, which gives every rays sprite its own.
ek::Action* turningForever() {
    return ek::RepeatForever::create(ek::RotateBy::create(10.0f, 360.0f));
}

// The rays are a child placed at the button's content centre, so they follow the button wherever
// it is put. A button that failed to load is skipped.
void addTurningRays(ek::Sprite* button) {
    if (!button) return;
    const ek::Size size = button->getContentSize();
    if (ek::Sprite* rays = createSprite(button, "StoreRays.png", size.width / 2.0f, size.height / 2.0f, -1)) {
        rays->setScale(0.5f);
        rays->runAction(turningForever());
    }
}

}  // namespace

ek::Scene* ButtonPanel::createScene() {
    return createFrontEndScene<ButtonPanel>();
}

ButtonPanel* ButtonPanel::create() {
    return ek::createWithInit<ButtonPanel>();
}

void ButtonPanel::update(float) {}

bool ButtonPanel::init() {
    if (!ek::Layer::init()) return false;
    demoClass::TevPromotion_ShowHomeScreenPopup(false);
    demoClass::TevPromotion_HideMoreButton();
    if (isIphone5) sideOffset = 130.0f;
    // buildButtons reads panelTexts[0], so the text has to be in the list before that call.
    panelTexts.emplace_back("Daily Challenge");
    buildButtons();
    // The badge starts hidden and is null if its picture or the daily button could not be made,
    // hence the check.
    if (attentionBadge) attentionBadge->setVisible(anyDailyChallengeClaimable());
    finishFrame({/*backKey=*/true, /*swallowTouches=*/false, /*perFrameUpdate=*/false});
    TouchMethod(kTouchDelay);
    setName("ButtonPanel");
    return true;
}

void ButtonPanel::buildButtons() {
    const ek::Size win = ek::Director::getInstance()->getWinSize();
    // Added before the button at the same point, so that the button is drawn over the rays. With
    // an offset of 130 both stand at x 987.
    dailyRays = createSprite(this, "StoreRays.png", sideOffset + 857.0f, 718.0f);
    if (dailyRays) {
        dailyRays->setScale(0.6f);
        dailyRays->runAction(turningForever());
    }
    dailyButton = createSprite(this, "DailChallengeButton.png", sideOffset + 857.0f, 718.0f);
    if (dailyButton) {
        // The daily-challenge popup finds the badge (its first child) by this name.
        dailyButton->setName("DailChallengeButton");
        // Keep this the first child given to dailyButton; a sprite added ahead of it would be
        // taken for the badge.
        attentionBadge = createSprite(dailyButton, "ExclametrySign.png", 80.0f, 30.0f);
        if (attentionBadge) {
            attentionBadge->setVisible(false);
            // The pulse takes 0.5 s a round and is started while the badge is hidden, so showing
            // it later needs nothing but setVisible.
            attentionBadge->runAction(ek::RepeatForever::create(
                ek::Sequence::create(ek::ScaleTo::create(0.2f, 1.1f), ek::ScaleTo::create(0.3f, 1.0f))));
        }
    }
    // The anchor set below is the right edge, so x is where the box ends: with a window 1000 wide
    // and an offset of 130 it ends at 1130 and extends left from there.
    labelBox = createSprite(this, "DailChallengeBbox.png", win.width + sideOffset, 721.0f);
    if (labelBox) {
        labelBox->setAnchorPoint(ek::Vec2(1.0f, 0.5f));
        // SHRINK reduces the font when a translation does not fit the 105 by 70 area, so longer
        // languages stay inside the box.
        dailyLabel =
            CreateLabel(labelBox, MultiLanguage(panelTexts[0]), "ARLRDBD.TTF", 50.0f,
                        ek::Vec2(66.5f, labelBox->getContentSize().height / 2.0f), ek::Size(105.0f, 70.0f),
                        ek::Color4B(148, 68, 9, 255), 0, -1, ek::TextHAlignment::CENTER,
                        ek::TextVAlignment::CENTER, ek::Label::Overflow::SHRINK);
        if (dailyLabel) dailyLabel->enableOutline(ek::Color4B(255, 255, 255, 255), 2);
    }
    // The left-hand buttons subtract the offset and the right-hand ones add it: with 130, this x
    // is -90, left of the window's origin.
    backButton = createSprite(this, "BackButton.png", 40.0f - sideOffset, 670.0f);
    if (backButton) {
        backButton->runAction(ek::RepeatForever::create(
            ek::Sequence::create(ek::ScaleTo::create(0.2f, 0.95f), ek::ScaleTo::create(0.1f, 1.0f))));
    }
    achievementsButton = createSprite(this, "AchivementButton.png", 40.0f - sideOffset, 590.0f);
    addTurningRays(achievementsButton);
    // Placed far outside the visible area: the sprite exists for the touch chain, but a finger
    // does not reach it.
    leaderboardButton = createSprite(this, "Leaderboard.png", 100000.0f, 100000.0f);
    addTurningRays(leaderboardButton);
    languageButton = createSprite(this, "MultiLanguageButton.png", win.width - 120.0f + sideOffset, 635.0f);
    settingsButton = createSprite(this, "SettingButton.png", win.width - 40.0f + sideOffset, 635.0f);
}

bool ButtonPanel::anyDailyChallengeClaimable() {
    ek::Settings& store = ek::Settings::getInstance();
    int kinds[3];
    for (int i = 0; i < 3; ++i) kinds[i] = store.getIntegerForKey(ek::formatString("DailyChallenge%d", i));
    ek::log("NUmber0=%d,NUmber1=%d,NUmber2=%d", kinds[0], kinds[1], kinds[2]);
    bool claimable = false;
    // Going through the kinds, not the three stored values, tests a kind drawn twice just once:
    // {2, 2, 5} checks kinds 2 and 5. A stored value outside 0 to 5 matches nothing, so it cannot
    // index past the table.
    for (int kind = 0; kind < 6; ++kind) {
        bool open = false;
        for (int today : kinds) {
            // The done flag is kept per area and kind: kind 2 in area 3 is read from
            // "IsDailyChallengeDone_3_2".
            if (today == kind &&
                !store.getBoolForKey(ek::formatString("IsDailyChallengeDone_%d_%d", CurrentPhase, kind)))
                open = true;
        }
        if (!open) continue;
        // There is no early return on success, so the remaining open kinds are still tested and
        // those not yet claimable are logged.
        if (kDailyKinds[kind].claimable()) {
            claimable = true;
        } else {
            ek::log("%s", kDailyKinds[kind].name);
        }
    }
    return claimable;
}

bool ButtonPanel::onTouchesBegan(ek::Touch* touch, ek::Event*) {
    // hitsButton is given only a sprite, so the touch has to be stored before the chain below
    // runs.
    storeTouch(touch);
    if (hitsButton(dailyButton) || hitsButton(labelBox)) {
        tapDailyChallenges();
    } else if (hitsButton(backButton)) {
        tapBack();
    } else if (hitsButton(achievementsButton)) {
        tapAchievements();
    } else if (hitsButton(leaderboardButton)) {
        TapSound();
        TapEffect(leaderboardButton);
    } else if (hitsButton(languageButton)) {
        tapLanguage();
    } else if (hitsButton(settingsButton)) {
        tapSettings();
    }
    return true;
}

void ButtonPanel::reopenAfter(const std::function<void()>& open) {
    DisableTouch();
    // The wait runs on the panel, so stopping the panel's actions cancels both steps. Touch comes
    // back before `open` runs, so an `open` that gives up early does not leave the buttons dead.
    // The callback is captured by copy because the caller's function object is gone by then.
    runAction(ek::Sequence::create(ek::DelayTime::create(kReopenDelay), ek::CallFunc::create([this, open] {
                                       EnableTouch();
                                       open();
                                   })));
}

void ButtonPanel::tapDailyChallenges() {
    isOpenStorePopup = false;
    TapSound();
    TapEffect(dailyButton);
    TapEffect(dailyLabel);
    reopenAfter([this] {
        // The parent is read after the wait, so a panel taken off the grid in the meantime opens
        // nothing.
        ek::Node* grid = getParent();
        if (!grid) return;
        if (DailyChallengePopup* popup = DailyChallengePopup::create()) {
            grid->addChild(popup, 10000, kDailyChallengeTag);
            popup->ShowPopup();
        }
    });
}

void ButtonPanel::tapBack() {
    TapSound();
    TapEffect(backButton);
    reopenAfter([this] {
        ek::Node* grid = getParent();
        if (!grid) return;
        if (MSExitPopup* popup = MSExitPopup::create()) grid->addChild(popup, 1000);
    });
}

void ButtonPanel::tapAchievements() {
    isOpenStorePopup = false;
    TapSound();
    TapEffect(achievementsButton);
    ek::Node* grid = getParent();
    if (!grid || !AchivementsPopupObj) return;
    if (!grid->getChildByTag(kAchievementsTag)) {
        // A node has one parent at a time, so the shared layer is detached from an earlier grid
        // before it joins this one.
        if (AchivementsPopupObj->getParent()) AchivementsPopupObj->removeFromParent();
        grid->addChild(AchivementsPopupObj, 10000, kAchievementsTag);
    }
    AchivementsPopupObj->ShowPopup();
}

void ButtonPanel::tapLanguage() {
    isOpenStorePopup = false;
    TapSound();
    TapEffect(languageButton);
    reopenAfter([this] {
        ek::Node* grid = getParent();
        if (!grid || grid->getChildByTag(kLanguageTag)) return;
        LanguageSelection* list = LanguageSelection::create();
        if (!list) return;
        grid->addChild(list, 1000, kLanguageTag);
        // The list sets nothing back when it closes with the language unchanged: without this the
        // coin counter would stay dead on this grid until a screen is built again.
        ek::WeakPtr<LanguageSelection> watched(list);
        // The watcher ends itself once the list is destroyed or detached. The weak pointer reads
        // null after destruction, so the callback neither keeps the list alive nor follows a dead
        // pointer. The name must be the same in schedule and unschedule.
        schedule(
            [this, watched](float) {
                LanguageSelection* open = watched.get();
                if (open && open->getParent()) return;
                isOpenStorePopup = true;
                unschedule("WatchLanguageList");
            },
            "WatchLanguageList");
    });
}

void ButtonPanel::tapSettings() {
    // A tap while the button's previous effect is still running is dropped.
    if (settingsButton->getNumberOfRunningActions() > 0) return;
    isOpenStorePopup = false;
    TapSound();
    TapEffect(settingsButton);
    reopenAfter([this] {
        ek::Node* grid = getParent();
        if (!grid) return;
        if (!grid->getChildByTag(kSettingsTag)) {
            if (SettingsPopup* popup = SettingsPopup::create()) grid->addChild(popup, 1000, kSettingsTag);
        }
        // Looked up by tag so that a popup already there and one just added take the same path.
        // The cast gives null when creation failed or another type holds the tag.
        if (auto* settings = dynamic_cast<SettingsPopup*>(grid->getChildByTag(kSettingsTag)))
            settings->ShowPopup();
    });
}
