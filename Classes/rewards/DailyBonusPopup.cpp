/*
 * Shows the daily login reward board and pays the box the player taps. Building comes first: init
 * moves the stored streak, since the day numbers, looks and amounts of the boxes all derive from
 * streak and todayBox, then lays the boxes out and schedules the opening for one second later.
 * After that touches drive it: a payable box credits its coins and ends the popup, while the close
 * button plays the closing animation. The board and boxes sit on one content layer that scales as
 * a whole, over a dim layer that fades separately.
 */
#include "rewards/DailyBonusPopup.h"

#include "actions/Ease.h"
#include "base/Log.h"
#include "core/Effects.h"
#include "core/Globals.h"
#include "core/Keys.h"
#include "core/MSSprite.h"
#include "core/MultiLanguage.h"
#include "core/Sounds.h"
#include "core/TapTests.h"
#include "core/demoClass.h"
#include "hud/Balances.h"
#include "hud/ScorePanel.h"
#include "platform/Seams.h"
#include "rewards/RewardEffects.h"
#include "scene/Create.h"
#include "scene/Director.h"
#include "storage/Settings.h"

namespace {

constexpr int kBoxes = 8;
// The date (yyyymmdd) of the last build.
constexpr const char* kStreakDateKey = "DailyBonusStreakDate";
constexpr const char* kFont = "cartoonist_kooky.ttf";

ek::Settings& store() {
    return ek::Settings::getInstance();
}

}  // namespace

DailyBonusPopup* DailyBonusPopup::create() {
    return ek::createWithInit<DailyBonusPopup>();
}

ek::Scene* DailyBonusPopup::createScene() {
    return createFrontEndScene<DailyBonusPopup>();
}

// Integer division finds the block of eight that the streak is in, so the eight days on the board
// stay the same until the block is used up. For streak 10 the block is (10 - 1) / 8 = 1, so box 0
// is day 9 and box 7 is day 16. Box counts from 0, n from 1.
int DailyBonusPopup::dayOfBox(int n, int box) {
    const int block = (n - 1) / kBoxes;
    return block * kBoxes + box + 1;
}

// The label and the pay-out both take their amount from here, so the coins shown and the coins
// paid cannot drift apart. For streak 10, box 1 is day 10 and gives 100.
int DailyBonusPopup::coinsOfBox(int n, int box) {
    return dayOfBox(n, box) * 10;
}

// Must run before the boxes are built, and once per build, because each run compares the stored
// dates with today and then replaces them.
void DailyBonusPopup::advanceStreak() {
    // The count and its date go in one flush: a raised count kept with the old date breaks the
    // streak the next day.
    const ek::Settings::FlushGroup streakAndDate(store());
    const int today = ek::Time::localTime().tm_mday;
    const int last = store().getIntegerForKey("DailyBonusDate");
    // The day numbers alone take the 6th of a later month for the day after the 5th: the whole date
    // of the last build, kept beside them, must be yesterday's (a store without it goes by the days).
    const int date = todayDate();
    const int lastDate = store().getIntegerForKey(kStreakDateKey);
    // Both tests must hold: with 5 stored and today the 6th, the count rises only if the whole
    // stored date is also one less than today's. Taking 1 from a yyyymmdd number works here
    // because the first test already needs today's day number to be one above the stored one, so
    // the subtraction stays inside a month.
    if (today - last == 1 && (lastDate == 0 || lastDate == date - 1)) {
        store().setIntegerForKey("CurrentDayCount", store().getIntegerForKey("CurrentDayCount") + 1);
    } else {
        store().setIntegerForKey("CurrentDayCount", 1);
    }
    store().flush();
    streak = store().getIntegerForKey("CurrentDayCount");
    // A count written by no one (or damaged) still names a box.
    if (streak < 1) streak = 1;
    store().setIntegerForKey("DailyBonusDate", today);
    store().setIntegerForKey(kStreakDateKey, date);
    store().flush();
    // Streak 8 gives box 7, the last one, and streak 9 starts again at box 0. A streak below 1
    // could give a negative box here, and then no box would count as today's.
    todayBox = (streak - 1) % kBoxes;
}

bool DailyBonusPopup::init() {
    if (!ek::Layer::init()) return false;
    demoClass::TevPromotion_ShowHomeScreenPopup(false);
    demoClass::TevPromotion_HideMoreButton();
    // Its own balance strip, above the board, so the coins fly to a counter the player sees.
    scorePanel = ScorePanel::create();
    if (scorePanel) addChild(scorePanel, 100);
    offset = isIphone5 ? 130.0f : 0.0f;
    advanceStreak();

    const ek::Size win = ek::Director::getInstance()->getWinSize();
    // Alpha starts at 0, so nothing darkens until ShowPopup fades it to 200. With an offset of 130
    // the layer spans x from -130 to 1170, otherwise from 0 to 1300.
    dim = ek::LayerColor::create(ek::Color4B(0, 0, 0, 0), 1300, win.height);
    dim->setPosition(-offset, 0);
    addChild(dim);
    content = ek::Layer::create();
    content->setPositionY(25);
    // Scale 0 hides the board and the boxes until ShowPopup grows the layer to 0.925.
    content->setScale(0.0f);
    addChild(content);

    board = MSSprite::create("DailyBonusPopup.png");
    board->setPosition(win.width / 2, win.height / 2);
    content->addChild(board);
    closeButton = MSSprite::create("CloseButton.png");
    closeButton->setPosition(880, 535);
    board->addChild(closeButton);
    title = addRewardLabel(board, MultiLanguage("Daily Bonus"), kFont, 100,
                           {board->getContentSize().width / 2, 595}, {370, 50}, ek::Color4B(138, 66, 3, 255));
    title->enableOutline(ek::Color4B(255, 198, 0, 255), 2);

    for (int i = 0; i < kBoxes; ++i) buildBox(i);

    finishFrame(FrameOptions{});
    scheduleOnce([this](float) { ShowPopup(); }, 1.0f, "ShowPopup");
    return true;
}

// Appends to boxes, dayLabels and coinLabels, so it has to be called in order from 0 up for a list
// index to equal the box number. Past and future boxes share look 1; today's alone gets look 0.
void DailyBonusPopup::buildBox(int i) {
    const bool today = i == todayBox;
    const int look = today ? 0 : 1;
    MSSprite* box = MSSprite::create(ek::formatString("DailyBonusBox%d.png", look));
    // Two rows of four, filled from the top left: box 5 is column 1, row 1, so it lies at x = 220
    // + 185 = 405 and y = 475 - 235 = 240.
    box->setPosition(220.0f + 185.0f * static_cast<float>(i % 4),
                     475.0f - 235.0f * static_cast<float>(i / 4));
    content->addChild(box);
    boxes.push_back(box);

    ek::Label* day = addRewardLabel(box, MultiLanguage("Day") + ek::formatString(" %d", dayOfBox(streak, i)),
                                    kFont, 100, {83, 185}, {110, 40},
                                    today ? ek::Color4B(226, 124, 42, 255) : ek::Color4B(227, 166, 136, 255));
    if (today) {
        day->enableOutline(ek::Color4B::WHITE, 3);
        day->enableShadow(ek::Color4B(0, 95, 124, 200), ek::Size(2, -2), 0);
    } else {
        day->enableOutline(ek::Color4B(200, 200, 200, 255), 2);
        day->enableShadow(ek::Color4B(44, 58, 68, 200), ek::Size(2, -2), 0);
    }
    dayLabels.push_back(day);

    MSSprite* coin = MSSprite::create(ek::formatString("DailyBonusCoin%d.png", look));
    coin->setPosition(82, 112);
    box->addChild(coin);
    MSSprite* strip = MSSprite::create(ek::formatString("DailyBonusStrip%d.png", look));
    strip->setPosition(82, 65);
    box->addChild(strip);
    ek::Label* coins =
        addRewardLabel(box, ek::formatString("%d", coinsOfBox(streak, i)), kFont, 100, {85, 60}, {130, 30},
                       today ? ek::Color4B(138, 66, 3, 255) : ek::Color4B(88, 66, 53, 255));
    coins->enableOutline(today ? ek::Color4B(255, 198, 0, 255) : ek::Color4B(164, 145, 100, 255), 2);
    coinLabels.push_back(coins);
}

void DailyBonusPopup::ShowPopup() {
    touchListener->setSwallowTouches(true);
    dim->runAction(ek::Sequence::create(ek::DelayTime::create(0.5f),
                                        ek::CallFunc::create([] { PopupExitSound(); }),
                                        ek::FadeTo::create(0.5f, 200)));
    content->runAction(ek::Sequence::create(ek::DelayTime::create(0.5f),
                                            ek::EaseBackOut::create(ek::ScaleTo::create(0.5f, 0.925f))));
    for (int i = 0; i < kBoxes; ++i)
        PopupItemEffect(boxes[i], 0.25f, 0.5f + 0.1f * static_cast<float>(i), true);
    PopupItemEffect(closeButton, 0.25f, 1.5f, true);
}

void DailyBonusPopup::HidePopup() {
    isOpenStorePopup = true;
    dim->runAction(ek::Sequence::create(ek::DelayTime::create(0.5f),
                                        ek::CallFunc::create([] { PopupExitSound(); }),
                                        ek::FadeOut::create(0.5f)));
    content->runAction(ek::Sequence::create(ek::DelayTime::create(0.5f),
                                            ek::EaseBackIn::create(ek::ScaleTo::create(0.5f, 0.0f))));
    // Removal happens 0.75 s after the call and takes the dim and content layers along. The
    // listener is changed before removeFromParent, since the removal can release the popup and its
    // members must not be used afterwards.
    runAction(ek::Sequence::create(ek::DelayTime::create(0.75f), ek::CallFunc::create([this] {
                                       touchListener->setSwallowTouches(false);
                                       removeFromParent();
                                   })));
}

bool DailyBonusPopup::onTouchesBegan(ek::Touch* touch, ek::Event*) {
    storeTouch(touch);
    if (hitsButton(closeButton)) {
        TapEffect(closeButton);
        TapSound();
        HidePopup();
    }
    // The boxes are children of the scaled content layer, so the tap is compared with them in
    // world space.
    const ek::Vec2 world = convertToWorldSpace(touchPoint);
    for (int i = 0; i < kBoxes; ++i) {
        if (i > todayBox || !isTapped(boxes[i], world, false)) continue;
        // Comes before the credit: the popup stays up for another 1.5 s, and a second tap in that
        // time must not pay again.
        DisableTouch();
        TapEffect(boxes[i]);
        addTotalCoins(coinsOfBox(streak, i));
        addCoinEffect(this, boxes[i]->getPosition());
        runAction(ek::Sequence::create(ek::DelayTime::create(1.5f), ek::RemoveSelf::create()));
        break;
    }
    return true;
}
