/*
 * Builds the level grid of the current area and turns taps into page slides, a level-start popup
 * or the change to the mini games. init() reads the area's progress first, because the buttons,
 * item pictures and highlight depend on it, then builds the nodes and decides which popup greets
 * the player. The globals CurrentPhase and CurrentLevel choose the area and the page shown, and
 * tapLevel writes CurrentLevel before the popup opens. The page lives in pageIndex and in the
 * arrows' opacity, which doubles as their on/off state. Actions running on background mark the
 * screen as busy.
 */
#include "frontend/SubLevelScreen.h"

#include <algorithm>
#include <ctime>
#include <iterator>

#include "actions/Ease.h"
#include "areas/AreaSettings.h"
#include "areas/delivery/Phase3Config.h"
#include "areas/kidspark/Phase5Config.h"
#include "areas/momcare/Phase2Config.h"
#include "areas/playhouse/Phase4Config.h"
#include "base/Log.h"
#include "core/Effects.h"
#include "core/Globals.h"
#include "core/MiniGameKit.h"
#include "core/MultiLanguage.h"
#include "core/NewDay.h"
#include "core/NodeBuilders.h"
#include "core/Sounds.h"
#include "core/TapTests.h"
#include "core/demoClass.h"
#include "frontend/ButtonPanel.h"
#include "frontend/LevelStartPopup.h"
#include "frontend/LoadingScreen.h"
#include "hud/Balances.h"
#include "hud/ScorePanel.h"
#include "minigames/hub/MiniGameLS.h"
#include "platform/Seams.h"
#include "promotion/VideoBallon.h"
#include "render/SpriteFrame.h"
#include "render/Texture2D.h"
#include "rewards/AchivementsPopup.h"
#include "rewards/RateUsPopup.h"
#include "rewards/SpinWheelPopup.h"
#include "scene/ClippingNode.h"
#include "scene/Create.h"
#include "scene/Director.h"
#include "scene/Label.h"
#include "scene/Sprite.h"
#include "storage/FileUtils.h"
#include "storage/Settings.h"
#include "ui/Button.h"

namespace {

// The id is the one given to getUnlockLevel of the current area and has meaning only within its
// table: 34 is Popup_Medicine_4.png in the first table and Phase2_Thinking_2.png in the second.
struct UnlockPicture {
    int id;
    const char* picture;
};

// Rows need no order by id. Their order matters only when two items unlock at the same level, as
// GetIconName takes the first match.
const UnlockPicture kArea1Items[] = {
    {27, "Popup_Trolley_Item_5.png"}, {31, "Popup_Medicine_1.png"},
    {32, "Popup_Medicine_2.png"},     {24, "Popup_Trolley_Item_8.png"},
    {25, "Popup_Trolley_Item_9.png"}, {29, "Popup_Phase1WeightMachine_1.png"},
    {28, "Popup_Trolley_Item_7.png"}, {30, "Popup_Trolley_Item_3.png"},
    {33, "Popup_Medicine_3.png"},     {34, "Popup_Medicine_4.png"},
    {26, "Popup_Trolley_Item_4.png"}, {21, "Popup_Trolley_Item_1.png"},
    {22, "Popup_Sonography.png"},     {23, "Popup_Trolley_Item_2.png"},
};

const UnlockPicture kArea2Items[] = {
    {34, "Phase2_Thinking_2.png"},
    {35, "Phase2_Thinking_5.png"},
    {36, "Phase2_Thinking_6.png"},
    {11, "Phase2_Thinking_Bath.png"},
    {20, "Phase2_Thinking_Choco.png"},
    {13, "Phase2_Thinking_Coffee.png"},
    {22, "Phase2_Thinking_Egg.png"},
    {59, "Phase2_Thinking_Flower.png"},
    {60, "Phase2_Thinking_JuiceMachine_1.png"},
    {61, "Phase2_Thinking_JuiceMachine_2.png"},
    {21, "Phase2_Thinking_Milk.png"},
    {30, "Phase2_Thinking_MusicChair_1.png"},
    {15, "Phase2_Thinking_Salad.png"},
    {47, "Phase2_Thinking_Sandwich.png"},
    {55, "Phase2_Thinking_shampoo.png"},
    {28, "Phase2_Thinking_YogaMate.png"},
    {18, "Phase2_Thinking_Dinning_2.png"},
};

const UnlockPicture kArea3Items[] = {
    {30, "Popup_P3_CupboardItem_3.png"},     {18, "Popup_P3_Towel.png"},
    {31, "Popup_P3_Medicine_1.png"},         {34, "Popup_P3_CupboardItem_2.png"},
    {26, "Popup_P3_CashCounter_Tool_2.png"}, {39, "Popup_P3_FoodItem_2.png"},
    {32, "Popup_P3_CupboardItem_1.png"},     {43, "Popup_P3_CupboardItem_45.png"},
    {40, "Popup_P3_FoodItem_3.png"},         {25, "Popup_P3_CashCounter_Tool_4.png"},
    {29, "Popup_P3_Coffee_3.png"},           {27, "Popup_P3_CashCounter_Tool_3.png"},
    {28, "Popup_P3_CashCounter_Tool_1.png"}, {37, "Popup_P3_Medicine_2.png"},
};

const UnlockPicture kArea4Items[] = {
    {31, "P4_Popup_2.png"},  {42, "P4_Popup_24.png"}, {40, "P4_Popup_9.png"},  {24, "P4_Popup_22.png"},
    {22, "P4_Popup_25.png"}, {16, "P4_Popup_26.png"}, {33, "P4_Popup_13.png"}, {36, "P4_Popup_7.png"},
    {25, "P4_Popup_21.png"}, {38, "P4_Popup_12.png"}, {26, "P4_Popup_20.png"}, {32, "P4_Popup_2.png"},
    {41, "P4_Popup_23.png"}, {35, "P4_Popup_11.png"}, {27, "P4_Popup_16.png"}, {20, "P4_Popup_1.png"},
    {23, "P4_Popup_6.png"},  {28, "P4_Popup_19.png"}, {12, "dsdas.png"},       {29, "P4_Popup_18.png"},
    {34, "P4_Popup_5.png"},  {30, "P4_Popup_17.png"}, {39, "P4_Popup_15.png"}, {37, "P4_Popup_10.png"},
};

const UnlockPicture kArea5Items[] = {
    {18, "Phase2_Thinking_Ball.png"},        {12, "Phase2_Thinking_Balloon.png"},
    {21, "Phase2_Thinking_BucketSoil.png"},  {16, "Phase2_Thinking_Candy.png"},
    {33, "Phase2_Thinking_Carpet.png"},      {35, "Phase2_Thinking_Climb.png"},
    {22, "Phase2_Thinking_Digger.png"},      {30, "Phase2_Thinking_Duck.png"},
    {32, "Phase2_Thinking_Gloves.png"},      {38, "Phase2_Thinking_Horse_1.png"},
    {14, "Phase2_Thinking_IceCream.png"},    {40, "Phase2_Thinking_Jumping.png"},
    {31, "Phase2_Thinking_JumpingWire.png"}, {20, "Phase2_Thinking_Rake.png"},
    {28, "Phase2_Thinking_Ring.png"},        {19, "Phase2_Thinking_RockAtack.png"},
    {46, "Phase2_Thinking_SandPlay.png"},    {23, "Phase2_Thinking_ShowerCane.png"},
    {29, "Phase2_Thinking_Socks.png"},       {24, "Phase2_Thinking_Swing_1.png"},
    {25, "Phase2_Thinking_Swing_2.png"},     {26, "Phase2_Thinking_Swing_3.png"},
    {37, "Phase2_Thinking_WaterTub.png"},
};

// Carries the length beside the pointer, because the tables differ in length and a plain pointer
// does not know it.
struct ItemTable {
    const UnlockPicture* rows;
    std::size_t count;
};

// Indexed by CurrentPhase - 1, so the order must follow the area numbers. fillItemTable checks the
// range 1 to 5 before it indexes.
const ItemTable kItemTables[5] = {{kArea1Items, std::size(kArea1Items)},
                                  {kArea2Items, std::size(kArea2Items)},
                                  {kArea3Items, std::size(kArea3Items)},
                                  {kArea4Items, std::size(kArea4Items)},
                                  {kArea5Items, std::size(kArea5Items)}};

// In the same order as the item tables. The texts go through MultiLanguage when the title is
// built.
const char* const kAreaTitles[5] = {"Hospital", "Mom Care", "Delivery", "Indoor Play house",
                                    "Outdoor Kids Park"};
const int kWheelLevels[] = {5, 12, 16, 22, 25, 30};
const char* const kPurgedSheets[] = {
    "DoctorSpriteSheet-1.plist", "DoctorSpriteSheet-2.plist", "ExtraMomma.plist",
    "KidsSpriteSheet-1.plist",   "KidsSpriteSheet-2.plist",   "KidsSpriteSheet-3.plist",
    "MommaSpriteSheet-1.plist",  "MommaSpriteSheet-2.plist",  "MommaSpriteSheet-3.plist",
    "MommaSpriteSheet-4.plist",  "ServantSpriteSheet.plist",  "TeacherSpriteSheet.plist",
};
// Slot positions inside the heart backing. The index is also the order in which hearts are earned
// and the number in the picture name; the third slot sits about midway between the other two.
const ek::Vec2 kHeartPositions[3] = {{21.5f, 19.0f}, {120.0f, 20.0f}, {70.5f, 25.5f}};

constexpr float kBusyTime = 2.0f;
// A little longer than kBusyTime, so the screen is no longer busy when touch comes back.
constexpr float kTouchDelay = 2.2f;
constexpr float kPurgeDelay = 1.5f;
constexpr float kSlideTime = 1.0f;
constexpr float kPageMoveTime = 0.5f;
constexpr float kOpenLevelDelay = 0.5f;
// An arrow takes taps only at exactly this opacity. The two dim values look different but both
// mean switched off.
constexpr uint8_t kArrowOn = 255;
constexpr uint8_t kArrowEntryDim = 150;
constexpr uint8_t kArrowPagedDim = 100;
const char* const kHeartEffectKey = "LevelFinish_HeartEffect";

// Acts on the input of the whole game, not just this layer, so each switch-off needs a later
// switch-on; tapLevel does that in its delayed action.
void setDispatcherEnabled(bool on) {
    ek::Director::getInstance()->getEventDispatcher()->setEnabled(on);
}

// The achievement refreshers of an area, run at every entry to its grid.
void refreshAchievements(int area) {
    switch (area) {
        case 2:
            Phase2Config::addAchivementReachToLevelPh2();
            Phase2Config::addAchivementWithoutLosingCustomerPh2();
            Phase2Config::addAchivementUnlockAllJuicerPh2();
            Phase2Config::addAchivementUnlockAllYogaMatPh2();
            Phase2Config::addAchivementUnlockAllMusicalChairPh2();
            Phase2Config::addAchivementUnlockAllWaitingChairPh2();
            Phase2Config::addAchivementFullyUpgradeAllChairsPh2();
            break;
        case 3:
            Phase3Config::addAchivementReachedLevel10();
            Phase3Config::addAchivementReachedLevel25();
            Phase3Config::addAchivementUnlockAllLevel();
            Phase3Config::addAchivementUnlockAllBath();
            Phase3Config::addAchivementUnlockAllMummaBed();
            Phase3Config::addAchivementUnlockAllNappiBed();
            Phase3Config::addAchivementUnlockAllWaitingChairs();
            Phase3Config::addAchivementUnlockAllWeightMachine();
            Phase3Config::addAchivementFullyUpgradeAllChairs();
            Phase3Config::addAchivementComplete15Levels();
            break;
        case 4:
            Phase4Config::addAchivementReachedLevel10();
            Phase4Config::addAchivementReachedLevel15();
            Phase4Config::addAchivementReachedLevel25();
            Phase4Config::addAchivementReachedLevel30();
            Phase4Config::addAchivementUnLockSleepingBed();
            Phase4Config::addAchivementUnLockAllToys();
            Phase4Config::addAchivementUnLockAllCarpet();
            Phase4Config::addAchivementFullyUpgradeAllCarpet();
            break;
        case 5:
            Phase5Config::addAchivementFullyUpgradeAllHorsePh5();
            Phase5Config::addAchivementFullyUpgradeAllSwingPh5();
            Phase5Config::addAchivementUnlockWaterTubPh5();
            Phase5Config::addAchivementUnlockClimbPh5();
            Phase5Config::addAchivementUnlockAllHorsePh5();
            Phase5Config::addAchivementUnlockAllToysPh5();
            Phase5Config::addAchivementWithoutLosingKidsPh5();
            Phase5Config::addAchivementReachToLevelPh5();
            break;
        // Area 1 and numbers out of range have no refreshers here.
        default:
            break;
    }
}

// Read fresh at each call and not clamped, unlike the member newestLevel, which readArea keeps
// between 1 and kLevels. An area without level data counts as being at level 1.
int newestLevelAsStored() {
    const AreaLevelData* area = areaLevelData(CurrentPhase);
    return area ? area->getCurrentLevel() : 1;
}

}  // namespace

ek::Scene* SubLevelScreen::createScene() {
    return createFrontEndScene<SubLevelScreen>();
}

SubLevelScreen* SubLevelScreen::create() {
    return ek::createWithInit<SubLevelScreen>();
}

void SubLevelScreen::update(float) {}

bool SubLevelScreen::init() {
    if (!ek::Layer::init()) return false;
    // The achievements layer knows its host by this name.
    setName("SubLevelScreen");
    WhichLevelScreen = 2;
    isPlayarea = false;
    // A grid reached past midnight without a restart shows today's challenges and sign.
    CheckNewDay();
    if (VideoBallon* balloon = VideoBallon::create()) addChild(balloon, 10001);
    ResetTips();
    isOpenStorePopup = true;
    scheduleOnce([this](float) { purgeCaches(); }, kPurgeDelay, "PurgeCaches");
    // A value of 1 is a one-time request: it is set to -1 right after the call, so the next entry
    // to the grid does not repeat it.
    if (PowerUp == 1) {
        addPower(1, CurrentPhase);
        PowerUp = -1;
    }
    demoClass::TevPromotion_ShowHomeScreenPopup(false);
    demoClass::TevPromotion_HideMoreButton();
    // Must be set before the build steps, which measure with it: the page step is 1024 + 130 =
    // 1154 units, and the arrows move outward by the same offset.
    sideOffset = 130.0f;
    setScaleX(0.8f);

    // Comes before the build steps: the level buttons, the highlight and the heart count use the
    // numbers read here.
    readArea();
    for (const char* title : kAreaTitles) areaTitles.emplace_back(title);
    fillItemTable();

    buildHeader();
    buildLevelButtons();
    highlightNewest();
    buildArrows();
    buildPanels();

    finishFrame({/*backKey=*/true, /*swallowTouches=*/false, /*perFrameUpdate=*/false});

    // A replay goes straight to the level popup and skips the wheel, so the two never open
    // together. The flag is cleared afterwards, which makes the next entry an ordinary one.
    if (isReplayTapped) {
        openLevelStartPopup();
    } else {
        luckyWheelGate();
    }
    isReplayTapped = false;

    // Needs the container and both arrows, since it may move the first and change the opacity of
    // the others.
    showPageOfCurrentLevel();
    runAction(ek::Sequence::create(ek::DelayTime::create(kPurgeDelay),
                                   ek::CallFunc::create([] { demoClass::Show_Banner(); })));
    const int phase = CurrentPhase - 1;
    // Both ends are checked, so an area without a leaderboard id submits nothing.
    if (phase >= 0 && phase < static_cast<int>(LeaderboardId.size()))
        demoClass::submitScore(newestLevelAsStored(), LeaderboardId[phase].c_str());
    ratingGate();
    buildMiniGameButton();
    // Follows finishFrame, which registers the touch listener that is switched off here for 2.2 s.
    TouchMethod(kTouchDelay);
    return true;
}

void SubLevelScreen::readArea() {
    if (const AreaLevelData* area = areaLevelData(CurrentPhase)) {
        newestLevel = area->getCurrentLevel();
        totalHearts = area->getTotalHeart();
    }
    refreshAchievements(CurrentPhase);
    // Both limits guard later indexing: highlightNewest takes entry newestLevel - 1 of a list that
    // is kLevels long.
    if (newestLevel > kLevels) newestLevel = kLevels;
    // The grid needs one open level; a store that lost the newest level still shows level 1 open.
    if (newestLevel < 1) newestLevel = 1;
}

// The two lists run in parallel, entry j of each coming from the same row. They are cleared first,
// so a second call does not append, and an unknown area leaves them empty.
void SubLevelScreen::fillItemTable() {
    itemIds.clear();
    itemPictureNames.clear();
    if (CurrentPhase < 1 || CurrentPhase > 5) return;
    const ItemTable& table = kItemTables[CurrentPhase - 1];
    for (std::size_t j = 0; j < table.count; ++j) {
        itemIds.push_back(table.rows[j].id);
        itemPictureNames.emplace_back(table.rows[j].picture);
    }
}

// Searches for the item whose unlock level equals the given one. If item 27 of area 1 unlocks at
// level 4, then GetIconName(4) gives Popup_Trolley_Item_5.png. An empty result means that there is
// no picture for the level.
std::string SubLevelScreen::GetIconName(int level) const {
    const AreaLevelData* area = areaLevelData(CurrentPhase);
    if (!area || itemIds.empty()) return "";
    for (std::size_t j = 0; j < itemIds.size() && j < itemPictureNames.size(); ++j) {
        if (area->getUnlockLevel(itemIds[j]) == level) return itemPictureNames[j];
    }
    return "";
}

void SubLevelScreen::buildHeader() {
    const ek::Size win = ek::Director::getInstance()->getWinSize();
    background = createSprite(this, ek::formatString("SLS_BgBlur_%d.png", CurrentPhase), win.width / 2.0f,
                              win.height / 2.0f, 0);
    if (background) {
        background->setColor(ek::Color3B(50, 50, 50));
        // The delay changes nothing on screen; while it runs isBusy() is true, so taps are ignored
        // for the first two seconds.
        background->runAction(ek::DelayTime::create(kBusyTime));
    }
    titleBox = createSprite(this, "SubLevelNameBox.png", win.width / 2.0f, 645.0f, 1);
    if (titleBox) {
        const ek::Size box = titleBox->getContentSize();
        // The range test protects the index; an unknown area gets an empty title.
        const std::string title =
            CurrentPhase >= 1 && CurrentPhase <= 5 ? areaTitles[CurrentPhase - 1] : std::string();
        titleLabel = CreateLabel(titleBox, MultiLanguage(title), "cartoonist_kooky.ttf", 50.0f,
                                 ek::Vec2(box.width / 2.0f, box.height / 2.0f), ek::Size(200.0f, 40.0f),
                                 ek::Color4B(139, 66, 3, 255), 0, -1, ek::TextHAlignment::CENTER,
                                 ek::TextVAlignment::CENTER, ek::Label::Overflow::SHRINK);
        if (titleLabel) titleLabel->enableOutline(ek::Color4B(255, 198, 0, 255), 3);
    }
    heartBox = createSprite(this, "SubLevelHeart.png", 440.0f, 565.0f, 1);
    if (heartBox) {
        const ek::Size box = heartBox->getContentSize();
        heartLabel = CreateLabel(heartBox, ek::formatString("%02d/90", totalHearts), "ARLRDBD.TTF", 50.0f,
                                 ek::Vec2(box.width + 110.0f, box.height / 2.0f), ek::Size(100.0f, 40.0f),
                                 ek::Color4B::WHITE, 0, -1, ek::TextHAlignment::CENTER,
                                 ek::TextVAlignment::CENTER, ek::Label::Overflow::SHRINK);
        // The position now marks the right edge of the text box. It ends 110 units past the heart
        // picture and is 100 wide, so it starts 10 units beside the picture.
        if (heartLabel) heartLabel->setAnchorPoint(ek::Vec2(1.0f, 0.5f));
    }
}

void SubLevelScreen::buildLevelButtons() {
    const ek::Size win = ek::Director::getInstance()->getWinSize();
    levelContainer = ek::Layer::create();
    if (!levelContainer) return;
    addChild(levelContainer, 0);
    // Starts off to the right and slides in. For a later page showPageOfCurrentLevel replaces this
    // slide with its own.
    levelContainer->setPosition(win.width + sideOffset, 0.0f);
    levelContainer->runAction(ek::EaseBackOut::create(ek::MoveTo::create(kSlideTime, ek::Vec2::ZERO)));

    ek::Settings& store = ek::Settings::getInstance();
    heartEffectLevel = store.getIntegerForKey(kHeartEffectKey);
    // Reset as soon as it is read, so the hearts of that level fly in once and are simply there on
    // the next visit.
    store.setIntegerForKey(kHeartEffectKey, -1);
    store.flush();

    // The lists get their full length with null entries first, so an index stays valid when a
    // picture cannot be made, and a null button is never hit.
    levelButtons.assign(kLevels, nullptr);
    numberPictures.assign(kLevels, nullptr);
    heartBacks.assign(kLevels, nullptr);
    itemPictures.assign(kLevels, nullptr);
    for (auto& row : hearts) row.assign(kLevels, nullptr);
    for (int i = 0; i < kLevels; ++i) buildLevelButton(i);
}

void SubLevelScreen::buildLevelButton(int i) {
    const int level = i + 1;
    // With newestLevel at 7 the indices 0 to 6, levels 1 to 7, are open and index 7 is the first
    // locked one.
    const bool locked = i >= newestLevel;
    // Five columns, 165 units apart, start at 182. Index 13 is column 3, so it lies 182 + 495 =
    // 677 units into its page, and each earlier page adds 1154.
    const float x = (1024.0f + sideOffset) * static_cast<float>(i / kLevelsPerPage) +
                    static_cast<float>(i % 5) * 165.0f + 182.0f;
    const float y = i % kLevelsPerPage < 5 ? 445.0f : 220.0f;
    ek::Sprite* button =
        createSprite(levelContainer, ek::formatString("SubLevelThumb%d.png", locked ? 1 : 0), x, y, 1);
    levelButtons[i] = button;
    if (!button) return;
    const ek::Size size = button->getContentSize();

    numberPictures[i] = createSprite(button, ek::formatString("%d.png", level), 72.0f, 92.0f);
    if (numberPictures[i] && locked) numberPictures[i]->setScale(0.0f);

    // Each button gets an item sprite, but it is shown only on a locked level with a picture,
    // darkened and half clear, as a preview of what that level unlocks. Level 1 is left out
    // because readArea keeps it open.
    if (ek::Sprite* item = ek::Sprite::create()) {
        itemPictures[i] = item;
        item->setPosition(size.width / 2.0f, 55.0f);
        item->setVisible(false);
        button->addChild(item);
        if (level >= 2) {
            const std::string name = GetIconName(level);
            // An unlock picture is used only when its file is found, so a table row without a file
            // leaves the sprite hidden.
            if (!name.empty() && ek::FileUtils::getInstance().isFileExist(name)) {
                item->setTexture(name);
                if (locked) {
                    item->setVisible(true);
                    item->setPosition(size.width / 2.0f, 44.0f);
                    item->setColor(ek::Color3B(50, 50, 50));
                    item->setOpacity(150);
                }
            }
        }
    }

    ek::Sprite* back = createSprite(button, "SubLevelStarBack.png", 72.0f, 15.0f);
    heartBacks[i] = back;
    if (!back) return;
    if (locked) back->setScale(0.0f);
    const AreaLevelData* area = areaLevelData(CurrentPhase);
    const int earned = area ? area->getNumberOfHeartAtLevel(level) : 0;
    for (int k = 0; k < 3; ++k) {
        ek::Sprite* heart =
            createSprite(back, ek::formatString("SubLevelStar%d.png", k), kHeartPositions[k], 1);
        hearts[k][i] = heart;
        if (!heart) continue;
        // Hearts start at scale 0 and only the earned ones grow. With 2 earned, k = 0 and 1 are
        // shown and k = 2 stays invisible. On the level being celebrated, playHeartIn does the
        // growing.
        heart->setScale(0.0f);
        if (k >= earned) continue;
        if (level == heartEffectLevel) {
            playHeartIn(heart, k);
        } else {
            heart->setScale(1.0f);
        }
    }
}

// The hearts arrive one after another at 2.0, 2.35 and 2.7 s, each starting as the bounce of the
// one before ends. A heart jumps to triple size and falls to normal size, then the burst follows.
// The plain pointer in the burst is valid because the action runs on that same heart.
void SubLevelScreen::playHeartIn(ek::Sprite* heart, int k) {
    auto burst = ek::CallFunc::create([heart] {
        const ek::Size size = heart->getContentSize();
        AddParticle(heart, "TimerHeart.plist", ek::Vec2(size.width / 2.0f, size.height / 2.0f), false, true,
                    0);
    });
    heart->runAction(ek::Sequence::create(
        ek::DelayTime::create(2.0f + 0.35f * static_cast<float>(k)),
        ek::CallFunc::create([] { playSFX("heart on level number.mp3"); }), ek::ScaleTo::create(0.0f, 3.0f),
        ek::EaseBounceOut::create(ek::ScaleTo::create(0.35f, 1.0f)), burst));
}

void SubLevelScreen::highlightNewest() {
    // The clamp in readArea keeps this index inside the list.
    ek::Sprite* button = levelButtons.empty() ? nullptr : levelButtons[newestLevel - 1];
    if (!button || !levelContainer) return;
    PopupItemEffect(button, 0.25f, 1.0f, true);
    // One pulse takes 1.5 s: a second back to normal size, then half a second up to 1.05.
    button->runAction(ek::RepeatForever::create(
        ek::Sequence::create(ek::ScaleTo::create(1.0f, 1.0f), ek::ScaleTo::create(0.5f, 1.05f))));

    // Added at order 0 while the buttons are at 1, so the turning rays show behind the button.
    ray = createSprite(levelContainer, "ms_ray.png", button->getPosition(), 0);
    if (ray) {
        ray->setScale(0.7f);
        ray->runAction(ek::RepeatForever::create(ek::RotateBy::create(10.0f, 360.0f)));
    }
    // A second sprite with the button's texture and position acts as the mask, so the shine is
    // visible only where that picture is opaque enough for the 0.4 threshold.
    ek::Sprite* stencil = ek::Sprite::createWithTexture(button->getTexture());
    if (stencil) stencil->setPosition(button->getPosition());
    shineClip = stencil ? ek::ClippingNode::create(stencil) : nullptr;
    if (!shineClip) return;
    shineClip->setAlphaThreshold(0.4f);
    levelContainer->addChild(shineClip, 1);
    shine = createSprite(shineClip, "LS_Shine.png", button->getPosition() + ek::Vec2(-150.0f, 150.0f));
    if (shine) {
        // The shine crosses in 2 s, jumps back in no time and rests for 1 s. The two moves cancel
        // out, so it does not drift over many rounds.
        shine->runAction(ek::RepeatForever::create(ek::Sequence::create(
            ek::MoveBy::create(2.0f, ek::Vec2(400.0f, -400.0f)),
            ek::MoveBy::create(0.0f, ek::Vec2(-400.0f, 400.0f)), ek::DelayTime::create(1.0f))));
    }
}

// Sets the state for the first page: back is off, forward is on. showPageOfCurrentLevel corrects
// both when the grid opens on a later page.
void SubLevelScreen::buildArrows() {
    const ek::Size win = ek::Director::getInstance()->getWinSize();
    previousArrow = createSprite(this, "SLS_arrow.png", 35.0f - sideOffset, 330.0f, 0);
    if (previousArrow) previousArrow->setOpacity(kArrowEntryDim);
    nextArrow = createSprite(this, "SLS_arrow.png", win.width - 35.0f + sideOffset, 330.0f, 0);
    if (nextArrow) {
        nextArrow->setFlippedX(true);
        nextArrow->setOpacity(kArrowOn);
    }
}

void SubLevelScreen::buildPanels() {
    buttonPanel = ButtonPanel::create();
    if (buttonPanel) addChild(buttonPanel, 100);
    scorePanel = ScorePanel::create();
    if (scorePanel) addChild(scorePanel, 1000);
    if (AchivementsPopupObj) {
        // The one achievements layer moves from the screen that showed it last.
        if (AchivementsPopupObj->getParent() && AchivementsPopupObj->getParent() != this)
            AchivementsPopupObj->removeFromParent();
        // A node can have one parent only. If the layer already hangs here it is left as it is, so
        // it is not added twice.
        if (!AchivementsPopupObj->getParent()) addChild(AchivementsPopupObj, 10000, kAchievementsTag);
    }
}

// Opens the grid on the page of the level last chosen, sliding in from the page before. Level 14
// gives page 1, from x = 0 to -1154; level 25 gives page 2, from -1154 to -2308. Page 0 keeps the
// slide started by buildLevelButtons.
void SubLevelScreen::showPageOfCurrentLevel() {
    int page = 0;
    if (CurrentLevel >= 21) {
        page = 2;
    } else if (CurrentLevel >= 11) {
        page = 1;
    }
    if (page == 0 || !levelContainer) return;
    pageIndex = page;
    const float pageWidth = 1024.0f + sideOffset;
    // The entry slide is still running and would pull the container back to page 0.
    levelContainer->stopAllActions();
    levelContainer->setPosition(-pageWidth * static_cast<float>(page - 1), 0.0f);
    levelContainer->runAction(ek::EaseBackOut::create(
        ek::MoveTo::create(kSlideTime, ek::Vec2(-pageWidth * static_cast<float>(page), 0.0f))));
    if (previousArrow) previousArrow->setOpacity(kArrowOn);
    // Page 2 counts as the last one, so the forward arrow is off there.
    if (nextArrow) nextArrow->setOpacity(page == 1 ? kArrowOn : kArrowEntryDim);
}

void SubLevelScreen::buildMiniGameButton() {
    const ek::Size win = ek::Director::getInstance()->getWinSize();
    miniGameButton = createButtonTP("MiniGameButton.png");
    if (!miniGameButton) return;
    miniGameButton->setPosition(ek::Vec2(135.0f - sideOffset / 2.0f, win.height - 90.0f));
    addChild(miniGameButton, 10);
    addVideoButtonEffect(miniGameButton);
    miniGameButton->addClickEventListener([this](ek::Ref*) { tapMiniGames(); });
    if (ek::Label* label = createLabelTTF(
            this, "Mini Games", "TiltWarp-Regular-VariableFont_XROT,YROT.ttf", 35, ek::Vec2(140.0f, 35.0f),
            miniGameButton->getPosition() - ek::Vec2(0.0f, 75.0f), ek::Color4B::WHITE, 0.0f)) {
        label->enableOutline(ek::Color4B::BLACK, 2);
    }
}

// Takes no level: tapLevel sets CurrentLevel beforehand, and a replay keeps the one already there.
// A failed creation is logged and leaves the grid as it was.
void SubLevelScreen::openLevelStartPopup() {
    LevelStartPopup* popup = LevelStartPopup::create();
    if (!popup) {
        ek::logError("SubLevelScreen: the level-start popup could not be made");
        return;
    }
    levelStartPopup = popup;
    addChild(popup, 100);
    popup->ShowPopup();
}

void SubLevelScreen::luckyWheelGate() {
    if (std::find(std::begin(kWheelLevels), std::end(kWheelLevels), CurrentLevel) == std::end(kWheelLevels))
        return;
    const std::tm now = ek::Time::localTime();
    // Built from day of the month, year, level and area: day 5, level 12, area 2 gives
    // SpinOpen5_<year>_12_2. Once the key is set, the same combination opens no second wheel.
    const std::string key =
        ek::formatString("SpinOpen%d_%d_%d_%d", now.tm_mday, now.tm_year, CurrentLevel, CurrentPhase);
    ek::Settings& store = ek::Settings::getInstance();
    if (store.getBoolForKey(key)) return;
    // Stored before the wheel is made, so the chance counts as used even if the popup cannot be
    // created.
    store.setBoolForKey(key, true);
    store.flush();
    if (SpinWheelPopup* wheel = SpinWheelPopup::create()) {
        addChild(wheel, 100);
        wheel->ShowPopup();
        wheel->setScaleY(1.1f);
    }
}

void SubLevelScreen::ratingGate() {
    const int newest = newestLevelAsStored();
    // Asks at multiples of nine, such as 9, 18 and 27. The test for 0 is needed because 0 is also
    // divisible by nine.
    if (newest <= 0 || newest % 9 != 0) return;
    const std::string key = ek::formatString("Level%d", newest);
    ek::Settings& store = ek::Settings::getInstance();
    if (store.getBoolForKey(key)) return;
    // Stored as a number and read above as a switch, and written before the prompt is made, so the
    // same level number does not ask again.
    store.setIntegerForKey(key, 1);
    store.flush();
    if (RateUsPopup* prompt = RateUsPopup::create()) {
        addChild(prompt, 100000, kRatingTag);
        prompt->ShowPopup();
    }
}

// Empties the texture and frame caches as a whole, so whatever is asked for afterwards is loaded
// again.
void SubLevelScreen::purgeCaches() {
    ek::TextureCache* textures = ek::TextureCache::getInstance();
    textures->removeUnusedTextures();
    textures->removeAllTextures();
    ek::SpriteFrameCache* frames = ek::SpriteFrameCache::getInstance();
    frames->removeSpriteFrames();
    for (const char* sheet : kPurgedSheets) frames->removeSpriteFramesFromFile(sheet);
}

// True while any action runs on background: the entry delay, or the sequence that leads to the
// mini games. An action added there for looks would block taps too. Without a background picture
// the screen is never busy.
bool SubLevelScreen::isBusy() const {
    return background && background->getNumberOfRunningActions() > 0;
}

bool SubLevelScreen::onTouchesBegan(ek::Touch* touch, ek::Event*) {
    storeTouch(touch);
    if (isBusy()) return true;
    if (hitsButton(previousArrow)) {
        tapArrow(false);
        return true;
    }
    if (hitsButton(nextArrow)) {
        tapArrow(true);
        return true;
    }
    // hitsButton compares in world space, so the position of the slid container is already counted
    // in and no page arithmetic is needed.
    for (int i = 0; i < static_cast<int>(levelButtons.size()); ++i) {
        if (!hitsButton(levelButtons[i])) continue;
        // Returning false gives the touch up, so a locked level gets no move or end events. The
        // stored level is read at the moment of the tap.
        if (i >= newestLevelAsStored()) return false;
        tapLevel(i);
        return true;
    }
    return true;
}

// Arrows and levels already act when the finger goes down; the end of a touch only updates
// touchPoint and is logged.
void SubLevelScreen::onTouchesEnded(ek::Touch* touch, ek::Event*) {
    const ek::Vec2 point = storeTouch(touch);
    ek::log("Vec2(%.2f, %.2f)", point.x, point.y);
}

// Called only after hitsButton has accepted the arrow, which rules out a null one.
void SubLevelScreen::tapArrow(bool next) {
    ek::Sprite* arrow = next ? nextArrow : previousArrow;
    // A dimmed arrow or a slide still running ends the tap here. The dimmed arrows are also what
    // keeps pageIndex within the pages.
    if (arrow->getOpacity() != kArrowOn || !levelContainer || levelContainer->getNumberOfRunningActions() > 0)
        return;
    TapEffect(arrow);
    TapSound();
    pageIndex += next ? 1 : -1;
    levelContainer->runAction(ek::EaseBackOut::create(ek::MoveTo::create(
        kPageMoveTime, ek::Vec2(-(1024.0f + sideOffset) * static_cast<float>(pageIndex), 0.0f))));
    if (next) {
        if (previousArrow) previousArrow->setOpacity(kArrowOn);
        // The number of pages follows from the number of buttons: with three pages, pageIndex 2
        // gives 3 >= 3 and the forward arrow goes off.
        if (pageIndex + 1 >= static_cast<int>(levelButtons.size()) / kLevelsPerPage && nextArrow)
            nextArrow->setOpacity(kArrowPagedDim);
    } else {
        if (nextArrow) nextArrow->setOpacity(kArrowOn);
        if (pageIndex == 0 && previousArrow) previousArrow->setOpacity(kArrowPagedDim);
    }
}

void SubLevelScreen::tapLevel(int index) {
    ek::Sprite* button = levelButtons[index];
    // Input is off for the whole game until the delayed action below, so a second tap in that half
    // second cannot open another popup.
    setDispatcherEnabled(false);
    TapEffect(button);
    TapSound();
    // Levels count from 1 and indices from 0. It is set now, so the popup opened half a second
    // later finds the new level.
    CurrentLevel = index + 1;
    const ek::Size size = button->getContentSize();
    AddParticle(button, ek::Vec2(size.width / 2.0f, size.height / 2.0f), true);
    runAction(ek::Sequence::create(ek::DelayTime::create(kOpenLevelDelay), ek::CallFunc::create([this] {
                                       openLevelStartPopup();
                                       // Comes after the popup has been added, and also runs when
                                       // it could not be made, so input returns either way.
                                       setDispatcherEnabled(true);
                                   })));
}

void SubLevelScreen::tapMiniGames() {
    if (isBusy() || !miniGameButton) return;
    TapSound();
    // Not switched on again, because the scene is left; it stops a second click even when there is
    // no background to carry the busy state.
    miniGameButton->setTouchEnabled(false);
    TapEffect(miniGameButton);
    auto leave = ek::CallFunc::create([this] {
        LevelInterstitialGate(this);
        // A positive global order outranks the local order 1000, so the overlay must then go one
        // above this layer's own; otherwise 0 leaves the local order in charge.
        addLoadingOverlay(this, 1000, getGlobalZOrder() > 0.0f ? getGlobalZOrder() + 1.0f : 0.0f);
        ek::Node* host = background ? static_cast<ek::Node*>(background) : this;
        host->runAction(ek::Sequence::create(ek::DelayTime::create(3.05f), ek::CallFunc::create([] {
                                                 if (ek::Scene* picker = MiniGameLS::createScene())
                                                     ek::Director::getInstance()->replaceScene(picker);
                                             })));
    });
    // Running on background makes isBusy() true, so arrows and levels ignore taps during the wait.
    // The picker opens 0.3 + 3.05 = 3.35 s after the click; if it cannot be built, the grid stays.
    ek::Node* host = background ? static_cast<ek::Node*>(background) : this;
    host->runAction(ek::Sequence::create(ek::DelayTime::create(0.3f), leave, ek::DelayTime::create(2.0f)));
}
