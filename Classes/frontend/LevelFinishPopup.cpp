/*
 * Shows the result of a level as a timed sequence and books its rewards. init builds the board at
 * scale 0; ShowPopup, which needs the popup to be a child of the play area already, takes the
 * results from the HUD and starts the show. The bar run lights the hearts while the coins count
 * up, then the customers and the diamond follow, each stage starting the next. Balances are
 * changed at once and the animations only reveal them, through the "shown later" amounts of the
 * balance strip. A leaving button sets leaving, which shuts the popup to taps, and ends at the
 * level grid.
 */
#include "frontend/LevelFinishPopup.h"

#include <algorithm>

#include "actions/Ease.h"
#include "areas/AreaSettings.h"
#include "areas/PlayArea.h"
#include "areas/hospital/Phase1Config.h"
#include "core/Effects.h"
#include "core/Globals.h"
#include "core/MultiLanguage.h"
#include "core/NodeBuilders.h"
#include "core/Sounds.h"
#include "core/TapTests.h"
#include "core/demoClass.h"
#include "frontend/LoadingScreen.h"
#include "frontend/SubLevelScreen.h"
#include "hud/Balances.h"
#include "hud/ScorePanel.h"
#include "hud/TopPanel.h"
#include "render/Texture2D.h"
#include "scene/Create.h"
#include "scene/Director.h"
#include "scene/Label.h"
#include "scene/ProgressTimer.h"
#include "scene/Sprite.h"
#include "storage/Settings.h"

namespace {

const char* const kFont = "ARLRDBD.TTF";
const char* const kDoubleCoins = "DoubleCoiner";
// Preloaded in init and also stored as the name of each small heart, where lightHeart reads it as
// the picture to switch to.
const char* const kHeartLit = "lvlfnsh_heartfilled.png";
// Next is taken away by moving it here; off the screen it can be neither seen nor tapped.
const ek::Vec2 kParked(100000.0f, 100000.0f);
const ek::Vec2 kCoinTarget(8.0f, 733.0f);
// The resting scale of the three bottom buttons. The pop-in and the pulse both use it, so they
// meet without a jump.
constexpr float kButtonScale = 1.25f;
constexpr float kBarRunAt = 1.5f;
constexpr float kWayOutDelay = 0.5f;
constexpr float kLeaveDelay = 3.05f;
// Counted from ShowPopup. It delays the diamond's flight; the balance has the diamond from the
// start.
constexpr float kDiamondAt = 4.0f;

// This is the director's one dispatcher: switching it off stops events for other layers too, not
// just for this popup.
void setDispatcherEnabled(bool on) {
    ek::Director::getInstance()->getEventDispatcher()->setEnabled(on);
}

ek::Label* addLabel(ek::Node* parent, const std::string& text, float size, ek::Vec2 position, ek::Size box,
                    ek::TextHAlignment align = ek::TextHAlignment::CENTER, const char* font = kFont,
                    ek::Color4B colour = ek::Color4B::WHITE) {
    // A missing parent gives a null label, so a picture that failed to load costs its text and
    // nothing more.
    if (!parent) return nullptr;
    return CreateLabel(parent, text, font, size, position, box, colour, 0, -1, align,
                       ek::TextVAlignment::CENTER, ek::Label::Overflow::SHRINK);
}

// A count-up row: anchored at its right end.
ek::Label* addRow(ek::Node* parent, float size, ek::Vec2 position, ek::Size box) {
    ek::Label* row = addLabel(parent, "", size, position, box, ek::TextHAlignment::RIGHT);
    // The rows share x 375, so with this anchor their right edges line up although their boxes
    // differ in width.
    if (row) row->setAnchorPoint(ek::Vec2(1.0f, 0.5f));
    return row;
}

ek::Action* turning() {
    return ek::RepeatForever::create(ek::RotateBy::create(10.0f, 360.0f));
}

ek::Action* buttonPulse() {
    // One beat takes 0.5 s: up from 1.25 to 1.35 and back. It never ends by itself, so the tap
    // handlers stop it before their own effect.
    return ek::RepeatForever::create(
        ek::Sequence::create(ek::ScaleTo::create(0.3f, 1.35f), ek::ScaleTo::create(0.2f, kButtonScale)));
}

const char* characterPicture(int area) {
    // Areas 4 and 5 share a picture; an area not named here, such as 1 or 3, gets the default one.
    if (area == 2) return "lvlfnsh_character2.png";
    if (area == 4 || area == 5) return "lvlfnsh_character3.png";
    return "lvlfnsh_character.png";
}

void replaceWithLevelGrid() {
    // When no grid scene can be made, the current scene stays in place.
    if (ek::Scene* grid = SubLevelScreen::createScene()) ek::Director::getInstance()->replaceScene(grid);
}

}  // namespace

LevelFinishPopup* LevelFinishPopup::create() {
    return ek::createWithInit<LevelFinishPopup>();
}

ek::Scene* LevelFinishPopup::createScene() {
    return createFrontEndScene<LevelFinishPopup>();
}

// Empty because the show runs on actions and on the timer "FillStars"; init asks finishFrame for
// no per-frame update.
void LevelFinishPopup::update(float) {}

bool LevelFinishPopup::init() {
    if (!ek::Layer::init()) return false;
    // Read while the power still counts: after "More Customer" the row reads 27/27, as the HUD does.
    readLevel();
    PowerUp = -1;
    // The two achievements are checked for area 1 alone, each time its popup is built.
    if (CurrentPhase == 1) {
        Phase1Config::addAchivementComplete15Levels();
        Phase1Config::addAchivementUnlockAllChairs();
    }
    demoClass::TevPromotion_ShowHomeScreenPopup(false);
    if (isIphone5) sideOffset = 130.0f;
    // The index is used later, so the order is fixed: 0 Level, 1 to 3 the boxes, 4 and 5 the
    // titles for a passed and a failed level, 6 Tips.
    for (const char* text :
         {"Level", "Coins", "Customers", "Diamonds", "Level Completed", "Level Failed", "Tips"})
        texts.emplace_back(text);
    // The area lets its read-ahead go as the popup opens: what the popup shows later stays with it.
    laterPictures = ek::PictureSet::create();
    // These pictures first appear in the middle of the show, as lit hearts and flying coins and
    // diamonds; loading them now avoids a file read during the animation.
    ek::TextureCache::getInstance()->preload({kHeartLit, "SingleCoin.png", "SpinWheelDiamond.png"},
                                             laterPictures.get());
    buildBalanceStrip();
    buildContent();
    // The popup lets touches through to what lies below until ShowPopup turns swallowing on.
    finishFrame({/*backKey=*/true, /*swallowTouches=*/false, /*perFrameUpdate=*/false});
    return true;
}

void LevelFinishPopup::buildBalanceStrip() {
    balanceStrip = ScorePanel::create();
    if (!balanceStrip) return;
    // Above the coins and diamonds of the two flight effects (10000), which therefore slide in
    // under it, but below the bonus coins of coinStep (100000).
    addChild(balanceStrip, 11000);
    balanceStrip->setPosition(-300.0f, 200.0f);
    balanceStrip->HideToyPanel();
    balanceStrip->TouchMethod(1000.0f);
    // The strip waits 200 above its place and comes down after 3 s. This timing starts with the
    // strip itself, not with ShowPopup.
    balanceStrip->runAction(
        ek::Sequence::create(ek::DelayTime::create(3.0f),
                             ek::EaseBackInOut::create(ek::MoveTo::create(1.0f, ek::Vec2(-300.0f, 0.0f)))));
}

void LevelFinishPopup::readLevel() {
    level = CurrentLevel;
    percentage = 100.0f;
    // Without data for the area, target and levelCustomers keep the values they had.
    if (const AreaLevelData* area = areaLevelData(CurrentPhase)) {
        target = area->getTargetAtLevel(CurrentLevel);
        levelCustomers = area->getNumberOfCustomer(CurrentLevel);
    }
    // ShowPopup decides on the diamond, once it knows whether the level was passed.
    diamondReward = 0;
}

void LevelFinishPopup::buildContent() {
    const ek::Size win = ek::Director::getInstance()->getWinSize();
    // Reaches from x -130 to 1170, past the left edge of the layer. It starts fully transparent,
    // and ShowPopup fades it to 200.
    dimLayer = ek::LayerColor::create(ek::Color4B(0, 0, 0, 0), 1300.0f, win.height);
    if (dimLayer) {
        dimLayer->setPosition(-130.0f, 0.0f);
        addChild(dimLayer);
    }
    content = ek::Layer::create();
    // Nothing further is built in this case. The member pointers stay unset, which is why later
    // steps test them, and wayOutTimer falls back on the popup itself.
    if (!content) return;
    content->setPosition(100.0f, 38.0f);
    // Scale 0 keeps the finished board out of sight until ShowPopup grows it to 0.85.
    content->setScale(0.0f);
    addChild(content);

    ray = createSprite(content, "ms_ray.png", 425.0f, 625.0f);
    if (ray) {
        ray->setScale(1.5f);
        ray->runAction(turning());
    }
    createSprite(content, "lvlfnsh_heartblank.png", 441.0f, 673.0f);
    // Left, right and middle heart, in the order of the small hearts on the bar: lighting small
    // heart i also brings out big heart i.
    const ek::Vec2 bigAt[3] = {{346.0f, 687.0f}, {523.0f, 687.0f}, {435.0f, 694.0f}};
    const float bigTurn[3] = {-36.0f, 36.0f, 0.0f};
    for (int i = 0; i < 3; ++i) {
        bigHearts[i] = createSprite(content, "lvlfnsh_heart.png", bigAt[i]);
        if (!bigHearts[i]) continue;
        bigHearts[i]->setScale(0.0f);
        bigHearts[i]->setRotation(bigTurn[i]);
    }
    board = createSprite(content, "StorePopup.png", 435.0f, 382.0f);
    if (board) board->setScale(0.95f);
    // Starts with the text for a passed level; ShowPopup replaces it if the level was failed.
    title =
        addLabel(content, MultiLanguage(texts[4]), 50.0f, ek::Vec2(440.0f, 615.0f), ek::Size(450.0f, 50.0f),
                 ek::TextHAlignment::CENTER, "cartoonist_kooky.ttf", ek::Color4B(139, 66, 3, 255));
    if (title) title->enableOutline(ek::Color4B(255, 203, 16, 255), 4);
    levelLabel = addLabel(content, MultiLanguage(texts[0]) + ek::formatString(" %d", level), 100.0f,
                          ek::Vec2(435.0f, 535.0f), ek::Size(250.0f, 50.0f));
    if (levelLabel) {
        levelLabel->enableOutline(ek::Color4B(8, 119, 161, 255), 2);
        levelLabel->enableShadow(ek::Color4B(0, 0, 0, 150), ek::Size(2.0f, -2.0f), 2);
    }

    barBack = createSprite(content, "lvlfnsh_progressBarBack.png", 445.0f, 485.0f);
    if (barBack) {
        if (ek::Sprite* picture = ek::Sprite::create("lvlfnsh_progressBar.png")) {
            bar = ek::ProgressTimer::create(picture);
            if (bar) {
                bar->setType(ek::ProgressTimer::Type::BAR);
                // The bar is anchored and filled from its right end, and startBarRun moves it
                // right as it fills. So the visible part begins at x 11.5 throughout: with a bar
                // 300 wide, at 50% the right end is at 161.5 and the visible 150 reach back to
                // 11.5.
                bar->setAnchorPoint(ek::Vec2(1.0f, 0.5f));
                bar->setMidpoint(ek::Vec2(1.0f, 0.5f));
                bar->setBarChangeRate(ek::Vec2(1.0f, 0.0f));
                bar->setPercentage(0.0f);
                bar->setPosition(11.5f, 16.5f);
                barBack->addChild(bar);
            }
        }
        // These places decide when a heart lights: the moving end of the bar has to reach its x.
        // There is no separate table of percentages to keep in step.
        const float smallX[3] = {137.0f, 176.0f, 239.0f};
        for (int i = 0; i < 3; ++i) {
            smallHearts[i] = createSprite(barBack, "lvlfnsh_heartempty.png", smallX[i], 5.0f);
            if (!smallHearts[i]) continue;
            smallHearts[i]->setName(kHeartLit);
            // Tag -1 marks a heart that is not lit yet; lightHeart sets it to 1.
            smallHearts[i]->setTag(-1);
        }
        barCoin =
            createSprite(barBack, "lvlfnsh_progressCoin.png", 0.0f, barBack->getContentSize().height / 2.0f);
    }

    scoreBox = createSprite(content, "lvlfnsh_scoreBox.png", 305.0f, 300.0f);
    if (scoreBox) {
        const float middle = scoreBox->getContentSize().width / 2.0f;
        createSprite(scoreBox, "lvlfnsh_scoreBoxLine.png", middle, 150.0f);
        createSprite(scoreBox, "lvlfnsh_scoreBoxLine.png", middle, 70.0f);
    }
    createSprite(content, "lvlfnsh_scoreCoin.png", 250.0f, 395.0f);
    coinRow = addRow(content, 50.0f, ek::Vec2(375.0f, 395.0f), ek::Size(115.0f, 35.0f));
    if (ek::Sprite* tipsIcon = createSprite(content, "lvlfnsh_scoreTips.png", 262.0f, 365.0f)) {
        addLabel(tipsIcon, "+", 100.0f, ek::Vec2(-9.0f, 11.5f), ek::Size(25.0f, 25.0f));
        addLabel(tipsIcon, MultiLanguage(texts[6]), 100.0f, ek::Vec2(44.0f, 11.5f), ek::Size(40.0f, 25.0f));
    }
    tipsRow = addRow(content, 50.0f, ek::Vec2(375.0f, 365.0f), ek::Size(58.0f, 35.0f));
    customersRow = addRow(content, 50.0f, ek::Vec2(375.0f, 299.0f), ek::Size(105.0f, 35.0f));
    diamondRow = addRow(content, 50.0f, ek::Vec2(375.0f, 220.0f), ek::Size(150.0f, 35.0f));
    if (diamondRow) diamondRow->setString("0");

    coinBox = createSprite(content, "lvlfnsh_coinBox.png", 550.0f, 385.0f);
    if (coinBox) {
        if (ek::Sprite* smallRay = createSprite(coinBox, "ms_ray.png", 41.0f, 40.0f, -1)) {
            smallRay->setScale(0.4f);
            smallRay->runAction(turning());
        }
        addLabel(coinBox, MultiLanguage(texts[1]), 50.0f, ek::Vec2(121.0f, 36.0f), ek::Size(85.0f, 30.0f));
    }
    videoButton = createSprite(content, "lvlfnsh_video.png", 720.0f, 400.0f);
    if (videoButton) {
        addLabel(videoButton, "Watch ads to get double coins", 50.0f,
                 centreOf(videoButton) + ek::Vec2(35.0f, 0.0f), ek::Size(150.0f, 50.0f));
    }
    customerBox = createSprite(content, "lvlfnsh_customerBox.png", 550.0f, 299.0f);
    if (customerBox)
        addLabel(customerBox, MultiLanguage(texts[2]), 50.0f, ek::Vec2(161.0f, 36.0f),
                 ek::Size(170.0f, 30.0f));
    diamondBox = createSprite(content, "lvlfnsh_diamondBox.png", 550.0f, 220.0f);
    if (diamondBox) {
        AddParticle(diamondBox, "Glitter.plist", ek::Vec2(37.0f, 32.0f), false, false, 0);
        addLabel(diamondBox, MultiLanguage(texts[3]), 50.0f, ek::Vec2(158.0f, 34.0f),
                 ek::Size(170.0f, 30.0f));
    }
    character = createSprite(content, characterPicture(CurrentPhase), 105.0f, 297.0f);

    levelButton = createSprite(content, "level.png", 299.0f, 120.0f);
    replayButton = createSprite(content, "ReplayButton.png", 433.0f, 120.0f);
    nextButton = createSprite(content, "NextButton.png", 567.0f, 120.0f);
    for (ek::Sprite* button : {levelButton, replayButton, nextButton}) {
        if (button) button->setScale(kButtonScale);
    }
    // From level 30 on no Next is offered, even when the level is passed.
    if (nextButton && level >= 30) nextButton->setPosition(kParked);
}

void LevelFinishPopup::ShowPopup(int percent) {
    // The area opens the popup once; a second call would book the diamond and unlock again.
    if (shown) return;
    shown = true;
    // Limits the value to 0 to 100, so that 120 counts as 100 and the bar can't run past its end.
    percentage = static_cast<float>(std::clamp(percent, 0, 100));
    if (touchListener) touchListener->setSwallowTouches(true);

    ek::Settings& store = ek::Settings::getInstance();
    // Written for failed levels too, since the result has not been judged at this point.
    store.setIntegerForKey("LevelFinish_HeartEffect", CurrentLevel);
    store.flush();

    // Sets both the length and the duration of the bar run: 80% moves it over 0.8 of its width in
    // 0.8 s.
    fraction = percentage / 100.0f;
    durationFactor = 1.0f;
    tips = static_cast<int>(getTotalTips());
    if (tipsRow) tipsRow->setString(ek::formatString("%d", tips));
    // The coins and customers come from the HUD of the area that holds the popup. Under another
    // parent they stay as they were, and a count of zero skips its stage.
    if (auto* area = dynamic_cast<PlayArea*>(getParent())) {
        if (TopPanel* hud = area->getTopPanel()) {
            levelCoins = hud->levelCoinCount;
            served = hud->getTotalCustomerServed();
        }
    }

    const std::pair<ek::Node*, float> popIns[] = {{title, 0.5f},      {scoreBox, 0.7f},
                                                  {coinBox, 0.9f},    {customerBox, 1.1f},
                                                  {diamondBox, 1.3f}, {videoButton, 1.7f}};
    for (const auto& item : popIns) PopupItemEffect(item.first, 0.25f, item.second, true);
    // The bottom buttons rest at 1.25 instead of 1, so they pass that scale along with the effect.
    PopupItemEffectWithScale(levelButton, 0.25f, 1.9f, true, kButtonScale);
    PopupItemEffectWithScale(replayButton, 0.25f, 2.0f, true, kButtonScale);
    PopupItemEffectWithScale(nextButton, 0.25f, 2.1f, true, kButtonScale);

    if (barBack) {
        barBack->setScale(0.0f);
        // After 0.25 s the bar jumps to twice its size and settles at 1.4 in three steps, 2.35 s
        // after the start. The bar run begins during this, which is harmless because the hearts
        // are tested in the bar's own coordinates.
        barBack->runAction(ek::Sequence::create(
            ek::DelayTime::create(0.25f), ek::ScaleTo::create(0.0f, 2.0f),
            ek::CallFunc::create([] { PopupItemSound(); }), ek::ScaleTo::create(0.7f, 1.3f),
            ek::ScaleTo::create(0.7f, 1.5f), ek::ScaleTo::create(0.7f, 1.4f)));
    }
    if (videoButton) {
        videoButton->runAction(
            ek::Sequence::create(ek::DelayTime::create(1.5f), ek::CallFunc::create([this] {
                                     videoButton->runAction(ek::RepeatForever::create(ek::Sequence::create(
                                         ek::ScaleTo::create(1.0f, 1.1f), ek::ScaleTo::create(0.2f, 1.0f))));
                                 })));
    }

    // Exactly 50 is a failed level; 51 is the lowest whole percentage that passes.
    const bool passed = percentage > 50.0f;
    if (passed) {
        const AreaLevelData* area = areaLevelData(CurrentPhase);
        const int newest = area ? area->getCurrentLevel() : 0;
        // newest is read before the unlock, which may change it. With newest 7, level 7 earns the
        // diamond and opens 8; with newest 9, it earns the diamond and opens nothing. Without area
        // data newest is 0, so no level from 1 up earns one.
        diamondReward = newest >= CurrentLevel ? 1 : 0;
        {
            // The unlock and the diamond are stored in one flush: booked at 4 s, a kill during the
            // show left the next level open and the diamond lost. The 4 s is only the fly-in.
            ek::Settings::FlushGroup group(ek::Settings::getInstance());
            if (area && CurrentLevel >= newest) area->UnlockSubLevelScreen(CurrentLevel + 1);
            bookDiamond();
        }
        // The coins fly at 3 s and the diamond at 4 s. Both flights are for show and change no
        // balance.
        runAction(ek::Sequence::create(
            ek::DelayTime::create(3.0f), ek::CallFunc::create([this] { addCoinEffect2(this); }),
            ek::DelayTime::create(kDiamondAt - 3.0f), ek::CallFunc::create([this] { showDiamond(); })));
        if (nextButton) {
            nextButton->runAction(
                ek::Sequence::create(ek::DelayTime::create(2.75f),
                                     ek::CallFunc::create([this] { nextButton->runAction(buttonPulse()); })));
        }
    } else {
        if (title) title->setString(MultiLanguage(texts[5]));
        // With Next gone the two buttons are centred again: 366 and 500 keep the spacing of 134
        // and lie evenly around 433, the middle of the row of three.
        if (levelButton) levelButton->setPositionX(366.0f);
        if (replayButton) {
            replayButton->setPositionX(500.0f);
            replayButton->runAction(ek::Sequence::create(
                ek::DelayTime::create(2.75f),
                ek::CallFunc::create([this] { replayButton->runAction(buttonPulse()); })));
        }
        if (nextButton) nextButton->setPosition(kParked);
        // A failed level shows its coins too, 1 s earlier than a passed one.
        runAction(ek::Sequence::create(ek::DelayTime::create(2.0f),
                                       ek::CallFunc::create([this] { addCoinEffect2(this); })));
    }

    if (dimLayer) {
        // The entry sound comes at 0.5 s and the result sounds at 0.7 s, when the fade begins.
        // passed is captured by value because the callback runs after this method has returned.
        dimLayer->runAction(
            ek::Sequence::create(ek::DelayTime::create(0.5f), ek::CallFunc::create([] { PopupEntrySound(); }),
                                 ek::DelayTime::create(0.2f), ek::CallFunc::create([passed] {
                                     playSFX("progress bar increase in level complete.mp3");
                                     playSFXX(passed ? "level complete popup.mp3" : "level fail popup.mp3");
                                 }),
                                 ek::FadeTo::create(0.5f, 200)));
    }
    if (content) {
        content->setPosition(350.0f, 38.0f);
        // onTouchesBegan ignores taps while content has a running action, so the buttons stay dead
        // for this first half second.
        content->runAction(ek::Sequence::create(ek::DelayTime::create(0.005f),
                                                ek::EaseBackOut::create(ek::ScaleTo::create(0.5f, 0.85f))));
    }
    demoClass::showSQBannerAd(this, "");

    // The rows get their starting values now, or they would be blank until the count begins at 1.5
    // s.
    showCoinRow(0);
    // Served over the level's customers, like the coin row: the other way round a failed level
    // read "14/0".
    if (customersRow) customersRow->setString(ek::formatString("%d/%d", 0, levelCustomers));
    if (diamondRow) diamondRow->setString("0");
    runAction(ek::Sequence::create(ek::DelayTime::create(kBarRunAt),
                                   ek::CallFunc::create([this] { startBarRun(); })));
}

void LevelFinishPopup::showCoinRow(int coins) {
    if (coinRow) coinRow->setString(ek::formatString("%d/%d", coins, target));
}

void LevelFinishPopup::startBarRun() {
    // At 0% the run time is zero: the bar stays empty and the chain goes on at once.
    const float runTime = fraction * durationFactor;
    if (bar) {
        // Interval 0 means a check each frame, so hearts light as the bar passes them. The timer
        // is removed by its key at the end of the run.
        schedule([this](float dt) { FillStars(dt); }, 0.0f, "FillStars");
        const float width = bar->getContentSize().width;
        // Fill and movement last equally long; if one of them changed, the visible part would
        // drift away from its fixed left end.
        bar->runAction(ek::Sequence::create(
            ek::Spawn::create(ek::ProgressFromTo::create(runTime, 0.0f, percentage),
                              ek::MoveBy::create(runTime, ek::Vec2(width * fraction, 0.0f))),
            ek::CallFunc::create([this] {
                // The last frame of the run is checked too.
                FillStars(0.0f);
                unschedule("FillStars");
            })));
    }
    // With no coins there is nothing to count and the step below would divide by zero, so the
    // chain moves straight on.
    if (!coinRow || levelCoins <= 0) {
        countCustomers();
        return;
    }
    // The coin, customer and diamond rows share this counter. That works because each stage starts
    // only when the one before has ended, and sets it to 1 first.
    counter = 1;
    // Spreads the coins over the bar run, so both end together: 80% with 40 coins gives 0.8 / 40 =
    // 0.02 s a coin.
    const float step = runTime / static_cast<float>(levelCoins);
    coinRow->runAction(
        ek::Sequence::create(ek::Repeat::create(ek::Sequence::create(ek::CallFunc::create([this] {
                                                                         showCoinRow(counter);
                                                                         ++counter;
                                                                     }),
                                                                     ek::DelayTime::create(step)),
                                                static_cast<unsigned>(levelCoins)),
                             ek::CallFunc::create([this] { countCustomers(); })));
}

void LevelFinishPopup::countCustomers() {
    if (!customersRow || served <= 0) {
        countDiamonds();
        return;
    }
    counter = 1;
    // The step is fixed here, so the time grows with the number: 27 customers take 0.27 s.
    customersRow->runAction(ek::Sequence::create(
        ek::Repeat::create(ek::Sequence::create(ek::CallFunc::create([this] {
                                                    customersRow->setString(
                                                        ek::formatString("%d/%d", counter, levelCustomers));
                                                    ++counter;
                                                }),
                                                ek::DelayTime::create(0.01f)),
                           static_cast<unsigned>(served)),
        ek::CallFunc::create([this] { countDiamonds(); })));
}

void LevelFinishPopup::countDiamonds() {
    // No diamond was earned, so the row keeps its "0" and the chain ends here.
    if (!diamondRow || diamondReward <= 0) {
        counter = 1;
        return;
    }
    counter = 1;
    diamondRow->runAction(ek::Sequence::create(
        ek::Repeat::create(ek::Sequence::create(ek::CallFunc::create([this] {
                                                    diamondRow->setString(ek::formatString("%d", counter));
                                                    ++counter;
                                                }),
                                                ek::DelayTime::create(0.01f)),
                           static_cast<unsigned>(diamondReward)),
        ek::CallFunc::create([this] { counter = 1; })));
}

void LevelFinishPopup::FillStars(float) {
    if (!bar || !barBack) return;
    // The bar and the hearts are children of barBack, so their boxes can be compared directly,
    // whatever the scale of the board. The box has the bar's full width, not just the filled part,
    // and its right end is the front of the fill.
    const ek::Rect box = bar->getBoundingBox();
    for (int i = 0; i < 3; ++i) {
        ek::Sprite* heart = smallHearts[i];
        // A lit heart is passed over, so it gets its sound and particles once although the bar
        // still covers it.
        if (!heart || heart->getTag() != -1) continue;
        const ek::Rect at = heart->getBoundingBox();
        if (box.containsPoint(ek::Vec2(at.getMidX(), at.getMidY() + 10.0f))) lightHeart(i);
    }
}

void LevelFinishPopup::lightHeart(int i) {
    ek::Sprite* heart = smallHearts[i];
    // Marked before anything else, so the next check can't light it again. The caller has already
    // made sure that this heart and barBack exist.
    heart->setTag(1);
    AddParticle(barBack, "TimerHeart.plist", heart->getPosition(), false, true, 0);
    heart->setTexture(heart->getName());
    playSFX("heart sound in level complete.mp3");
    heart->setScale(5.0f);
    heart->runAction(ek::EaseOut::create(ek::ScaleTo::create(0.25f, 1.0f), 1.0f));
    if (ek::Sprite* big = bigHearts[i]) {
        // Falls from 5 times its size into place. The middle heart (2) ends at full size, the two
        // beside it at 0.74.
        big->setScale(5.0f);
        big->runAction(ek::EaseOut::create(ek::ScaleTo::create(0.25f, i == 2 ? 1.0f : 0.74f), 1.0f));
    }
}

void LevelFinishPopup::bookDiamond() {
    // Booking happens once, and not at all without a reward.
    if (diamondBooked || diamondReward < 1) return;
    diamondBooked = true;
    addTotalDiamond(diamondReward);
    // The balance already includes the diamond; the strip is told to hold it back until
    // showDiamond clears the amount.
    if (balanceStrip) balanceStrip->diamondsShownLater = diamondReward;
}

void LevelFinishPopup::showDiamond() {
    // Called by the timer at 4 s and by each leaving button. Whichever comes first plays the
    // flight and the other does nothing; without a booked diamond there is no flight.
    if (diamondShown || !diamondBooked) return;
    diamondShown = true;
    addDimaondEffect2(this);
    if (balanceStrip) balanceStrip->diamondsShownLater = 0;
}

void LevelFinishPopup::addCoinEffect2(ek::Node* parent, ek::Vec2) {
    if (!parent) return;
    for (int i = 0; i < 10; ++i) {
        ek::Sprite* coin = createSprite(parent, "SingleCoin.png", 566.0f, 424.0f, 10000);
        if (!coin) return;
        // Hidden until its turn, or the waiting coins would lie in a pile at the start. They leave
        // 0.1 s apart and fly 0.2 s, so the last one is gone after 1.1 s.
        coin->setVisible(false);
        coin->runAction(ek::Sequence::create(ek::DelayTime::create(0.1f * static_cast<float>(i)),
                                             ek::Show::create(), ek::CallFunc::create([i] {
                                                 // One sound for the whole group, with the second
                                                 // coin.
                                                 if (i == 1) StarCollectSFX();
                                             }),
                                             ek::MoveTo::create(0.2f, kCoinTarget),
                                             ek::RemoveSelf::create()));
    }
}

void LevelFinishPopup::addDimaondEffect2(ek::Node* parent, ek::Vec2) {
    if (!parent) return;
    for (int i = 0; i < 10; ++i) {
        ek::Sprite* diamond = createSprite(parent, "SpinWheelDiamond.png", 571.0f, 266.0f, 10000);
        if (!diamond) return;
        diamond->setVisible(false);
        // The same rhythm as the coins, aimed at the diamond balance instead.
        diamond->runAction(ek::Sequence::create(ek::DelayTime::create(0.1f * static_cast<float>(i)),
                                                ek::Show::create(), ek::CallFunc::create([i] {
                                                    if (i == 1) StarCollectSFX();
                                                }),
                                                ek::MoveTo::create(0.2f, ek::Vec2(151.0f, 734.0f)),
                                                ek::RemoveSelf::create()));
    }
}

void LevelFinishPopup::HidePopup() {
    demoClass::hideSQBannerAd();
    if (dimLayer)
        dimLayer->runAction(ek::Sequence::create(ek::DelayTime::create(0.5f), ek::FadeOut::create(0.5f)));
    // Touches are let through again only when the board has shrunk, 1 s after the call; without a
    // board this happens right away. The popup itself stays in place, merely out of sight.
    auto release = ek::CallFunc::create([this] {
        if (touchListener) touchListener->setSwallowTouches(false);
    });
    if (!content) {
        runAction(release);
        return;
    }
    content->runAction(ek::Sequence::create(
        ek::DelayTime::create(0.5f), ek::EaseBackIn::create(ek::ScaleTo::create(0.5f, 0.0f)), release));
}

bool LevelFinishPopup::onTouchesBegan(ek::Touch* touch, ek::Event*) {
    storeTouch(touch);
    // Taps count only between ShowPopup and leaving, and not while the board moves. The touch is
    // still claimed, so returning early doesn't hand it to the layers below.
    if (!shown || leaving || (content && content->getNumberOfRunningActions() > 0)) return true;
    if (hitsButton(levelButton)) {
        tapLevelButton();
    } else if (hitsButton(replayButton)) {
        tapReplay();
    } else if (hitsButton(nextButton)) {
        tapNext();
    } else if (videoButton && videoButton->isVisible() &&
               isTapped(videoButton, convertToWorldSpace(touchPoint), false)) {
        // Reached only while the button is visible; pollReward hides it after paying, which ends
        // the offer.
        tapVideo();
    }
    return true;
}

void LevelFinishPopup::tapLevelButton() {
    // Set first, so no second button can start another way out during the 0.5 s wait.
    leaving = true;
    demoClass::hideSQBannerAd();
    TapSound();
    TapEffect2(levelButton);
    isReplayTapped = false;
    setDispatcherEnabled(false);
    // Leaving before 4 s would otherwise cut off the diamond's flight; here it starts at once, if
    // it has not played yet.
    showDiamond();
    wayOutTimer()->runAction(ek::Sequence::create(ek::DelayTime::create(kWayOutDelay),
                                                  ek::CallFunc::create([this] { leaveThroughOverlay(); }),
                                                  ek::DelayTime::create(2.5f)));
}

void LevelFinishPopup::tapReplay() {
    leaving = true;
    demoClass::hideSQBannerAd();
    TapSound();
    // Ends the endless pulse, which would fight the tap effect over the button's scale.
    replayButton->stopAllActions();
    TapEffect2(replayButton);
    isReplayTapped = true;
    setDispatcherEnabled(false);
    showDiamond();
    // Replay goes straight to the level grid after 0.5 s, without the loading overlay or the
    // full-screen ad of the other two buttons. isReplayTapped is a global, so the choice outlives
    // this popup.
    wayOutTimer()->runAction(ek::Sequence::create(ek::DelayTime::create(kWayOutDelay),
                                                  ek::CallFunc::create([] { replaceWithLevelGrid(); }),
                                                  ek::DelayTime::create(2.5f)));
}

void LevelFinishPopup::tapNext() {
    leaving = true;
    demoClass::hideSQBannerAd();
    isReplayTapped = false;
    TapSound();
    nextButton->stopAllActions();
    TapEffect2(nextButton);
    setDispatcherEnabled(false);
    showDiamond();
    // The same way out as the level button. The next level was already unlocked in ShowPopup, so
    // nothing has to be stored here.
    wayOutTimer()->runAction(ek::Sequence::create(ek::DelayTime::create(kWayOutDelay),
                                                  ek::CallFunc::create([this] { leaveThroughOverlay(); })));
}

ek::Node* LevelFinishPopup::wayOutTimer() {
    // The board carries the wait, which also makes onTouchesBegan see a running action; without a
    // board the popup carries it.
    return content ? static_cast<ek::Node*>(content) : this;
}

void LevelFinishPopup::leaveThroughOverlay() {
    // Events come back on before the overlay and the ad are shown. The popup's own buttons stay
    // dead, because leaving is still set.
    setDispatcherEnabled(true);
    addLoadingOverlay(this, 1000, 101.0f);
    demoClass::ShowFullScreenAd(this, "");
    // The grid replaces the scene 3.05 s later, behind the overlay, and takes this popup down with
    // it.
    runAction(ek::Sequence::create(ek::DelayTime::create(kLeaveDelay),
                                   ek::CallFunc::create([] { replaceWithLevelGrid(); })));
}

void LevelFinishPopup::tapVideo() {
    TapEffectWithScale(videoButton, 1.0f);
    TapSound();
    // Two seconds without input keep a double tap from asking for a second video. leaving is not
    // set, as the popup stays open.
    setDispatcherEnabled(false);
    videoButton->runAction(ek::Sequence::create(ek::DelayTime::create(2.0f),
                                                ek::CallFunc::create([] { setDispatcherEnabled(true); })));
    ek::Settings& store = ek::Settings::getInstance();
    // Cleared and stored before the video starts, so a reward left over from earlier can't pay for
    // this one.
    store.setBoolForKey(kDoubleCoins, false);
    store.flush();
    demoClass::showVideoAd(kDoubleCoins, "");
    ek::Action* poll = ek::RepeatForever::create(ek::Sequence::create(
        ek::DelayTime::create(kRewardPollStep), ek::CallFunc::create([this] { pollReward(); })));
    if (!poll) return;
    // The button also runs its pulse, so the poll needs a tag to be stopped separately.
    poll->setTag(kRewardPollTag);
    videoButton->runAction(poll);
}

void LevelFinishPopup::pollReward() {
    ek::Settings& store = ek::Settings::getInstance();
    if (doubleCoinsGranted || !store.getBoolForKey(kDoubleCoins)) return;
    // Paid once: a later reward callback finds no poll left to pay it again.
    doubleCoinsGranted = true;
    // Taken before levelCoins is doubled below; it is the amount of one more set of coins.
    const int bonus = levelCoins;
    {
        // The whole bonus is booked with the clearing of the flag: credited a coin per counting step,
        // a kill mid-count lost the rest of a video the player had watched. The count only shows it.
        const ek::Settings::FlushGroup grant(store);
        store.setBoolForKey(kDoubleCoins, false);
        if (bonus > 0) addTotalCoins(bonus);
    }
    videoButton->setVisible(false);
    // Each tap on the video button adds a poll, so there may be more than one to stop. A poll that
    // ran once more would pay nothing, as doubleCoinsGranted is set.
    videoButton->stopAllActionsByTag(kRewardPollTag);

    // The row goes on from the old total: with 40 coins the counter starts at 40, levelCoins
    // becomes 80 and 40 steps lead from 41 to 80.
    counter = levelCoins;
    levelCoins *= 2;
    StarCollectSFX();
    // Leaves before the division below, since levelCoins is still 0 when there was nothing to
    // double.
    if (bonus <= 0 || !coinRow) return;
    // The bonus is in the balance already; the strip holds it back and coinStep releases one coin
    // at a time.
    if (balanceStrip) balanceStrip->coinsShownLater += bonus;
    // Divided by the doubled total, so at 80% and 80 coins a step lasts 0.01 s and the 40 bonus
    // coins take 0.4 s.
    const float step = fraction * durationFactor / static_cast<float>(levelCoins);
    coinRow->runAction(ek::Repeat::create(
        ek::Sequence::create(ek::CallFunc::create([this] { coinStep(); }), ek::DelayTime::create(step)),
        static_cast<unsigned>(bonus)));
}

void LevelFinishPopup::coinStep() {
    ++counter;
    showCoinRow(counter);
    // The test keeps the held-back amount from going below zero, which would make the strip show
    // more than the balance.
    if (balanceStrip && balanceStrip->coinsShownLater > 0) --balanceStrip->coinsShownLater;
    ek::Sprite* coin = createSprite(this, "SingleCoin.png", 351.0f, 358.0f, 100000);
    if (!coin) return;
    // Flipping the x scale between 1 and -1 makes the coin seem to spin. This action has no end;
    // the coin's removal after its 0.3 s flight stops it.
    coin->runAction(ek::RepeatForever::create(
        ek::Sequence::create(ek::ScaleTo::create(0.1f, -1.0f, 1.0f), ek::ScaleTo::create(0.1f, 1.0f, 1.0f))));
    coin->runAction(ek::Sequence::create(ek::MoveTo::create(0.3f, kCoinTarget), ek::RemoveSelf::create()));
}
