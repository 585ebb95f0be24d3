/*
 * Runs the in-level HUD: a countdown that closes the level, a served-customer counter, a coin bar
 * with three hearts, a five-slot stock of items, and the pause and power-up buttons. init builds
 * the nodes first, because the clock action, the touch handlers and the frame update all use them.
 * Coins raise a target percentage, the bar moves towards it, and update lights hearts from what
 * the bar shows. An item goes from reserved, through its flight and unlocking, to use, merging or
 * discarding; slotItems, slotReserved and the icon's visibility and opacity hold that state
 * together and must change together. Pausing records the nodes it stops, so that resuming wakes
 * those and no others.
 */
#include "hud/TopPanel.h"

#include "actions/Actions.h"
#include "actions/Ease.h"
#include "areas/AreaSettings.h"
#include "areas/PlayArea.h"
#include "areas/delivery/Phase3Config.h"
#include "areas/hospital/Phase1Config.h"
#include "areas/kidspark/Phase5Config.h"
#include "areas/momcare/Phase2Config.h"
#include "areas/playhouse/Phase4Config.h"
#include "base/Log.h"
#include "characters/Character.h"
#include "core/Effects.h"
#include "core/Globals.h"
#include "core/MultiLanguage.h"
#include "core/NodeBuilders.h"
#include "core/ScreenSetup.h"
#include "core/Sounds.h"
#include "core/TapTests.h"
#include "core/demoClass.h"
#include "frontend/PauseScreen.h"
#include "hud/Balances.h"
#include "hud/Tunings.h"
#include "render/Texture2D.h"
#include "scene/Create.h"
#include "scene/Director.h"
#include "storage/Settings.h"

namespace {

// With PowerUp at this value the stock is bypassed: the boxes are hidden, the questions about free
// slots and held items answer true, reserveSlot gives -1, and RemoveMedicine just counts the use.
constexpr int kServeDirectly = 4;
// With PowerUp at this value buildLayout adds powerButton; a tap on it spends the power-up and
// calls DirectCustomerToCashCounter on the area.
constexpr int kCompleteRunningProcess = 1;
constexpr int kSlots = 5;
// Percentages of the shown bar, in rising order. Index i belongs to heartFill[i] and is stored as
// i + 1 hearts, so reaching 65 means two hearts.
const float kHeartThresholds[3] = {50.0f, 65.0f, 90.0f};
const ek::Color4B kClockColour(131, 51, 33, 255);
const ek::Color4B kClockOutline(216, 82, 55, 150);
const ek::Color4B kCoinOutline(173, 73, 55, 255);

// Items whose ids from `first` to `last` show `picture` in a slot.
struct SlotPicture {
    // Compared with CurrentPhase, as item ids repeat between areas with different meanings: 21 is
    // a trolley item in area 1 and milk in area 2.
    int area;
    int first;
    int last;
    const char* picture;
};

// Searched from the top, first match wins, so ranges within one area must not overlap. A new item
// needs a row here, or addItemInStock has no picture to show for it.
const SlotPicture kSlotPictures[] = {
    {1, 11, 11, "Popup_NewsPaper.png"},
    {1, 21, 21, "Popup_Trolley_Item_1.png"},
    {1, 22, 22, "Popup_Sonography.png"},
    {1, 23, 23, "Popup_Trolley_Item_2.png"},
    {1, 24, 24, "Popup_Trolley_Item_8.png"},
    {1, 25, 25, "Popup_Trolley_Item_9.png"},
    {1, 26, 26, "Popup_Trolley_Item_4.png"},
    {1, 27, 27, "Popup_Trolley_Item_5.png"},
    {1, 28, 28, "Popup_Trolley_Item_7.png"},
    {1, 30, 30, "Popup_Trolley_Item_3.png"},
    {1, 31, 31, "Popup_Medicine_1.png"},
    {1, 32, 32, "Popup_Medicine_2.png"},
    {1, 33, 33, "Popup_Medicine_3.png"},
    {1, 34, 34, "Popup_Medicine_4.png"},
    {2, 13, 13, "Phase2_Thinking_Coffee.png"},
    {2, 14, 14, "Phase2_Thinking_Newspaper.png"},
    {2, 15, 15, "Phase2_Thinking_Salad.png"},
    {2, 18, 19, "Phase2_Thinking_Dinning_1.png"},
    {2, 20, 20, "Phase2_Thinking_Choco.png"},
    {2, 21, 21, "Phase2_Thinking_Milk.png"},
    {2, 22, 22, "Phase2_Thinking_Egg.png"},
    {2, 25, 27, "Phase2_Thinking_Juicer_Chair_1.png"},
    {2, 28, 29, "Phase2_Thinking_YogaMate.png"},
    {2, 30, 31, "Phase2_Thinking_MusicChair_1.png"},
    {2, 34, 34, "Phase2_Thinking_2.png"},
    {2, 35, 35, "Phase2_Thinking_5.png"},
    {2, 36, 36, "Phase2_Thinking_6.png"},
    {2, 37, 37, "Phase2_Thinking_1.png"},
    {2, 38, 38, "Phase2_Thinking_3.png"},
    {2, 39, 39, "Phase2_Thinking_4.png"},
    {2, 40, 40, "Phase2_Thinking_HeadPhone_1.png"},
    {2, 41, 41, "Phase2_Thinking_HeadPhone_2.png"},
    {2, 42, 42, "Phase2_Thinking_HeadPhone_3.png"},
    {2, 47, 47, "Phase2_Thinking_Sandwich.png"},
    {2, 54, 54, "Phase2_Thinking_Sandwich_Coffee.png"},
    {2, 55, 55, "Phase2_Thinking_shampoo.png"},
    {2, 57, 57, "Phase2_Thinking_Servant.png"},
    {2, 59, 59, "Phase2_Thinking_Flower.png"},
    {2, 60, 60, "Phase2_Thinking_JuiceMachine_1.png"},
    {2, 61, 61, "Phase2_Thinking_JuiceMachine_2.png"},
    {3, 18, 18, "Popup_P3_Towel.png"},
    {3, 25, 25, "Popup_P3_CashCounter_Tool_4.png"},
    {3, 26, 26, "Popup_P3_CashCounter_Tool_2.png"},
    {3, 27, 27, "Popup_P3_CashCounter_Tool_3.png"},
    {3, 28, 28, "Popup_P3_CashCounter_Tool_1.png"},
    {3, 29, 29, "Popup_P3_Coffee_3.png"},
    {3, 30, 30, "Popup_P3_CupboardItem_3.png"},
    {3, 31, 31, "Popup_P3_CupboardItem_5.png"},
    {3, 32, 32, "Popup_P3_CupboardItem_1.png"},
    {3, 33, 33, "Popup_P3_CupboardItem_4.png"},
    {3, 34, 34, "Popup_P3_CupboardItem_2.png"},
    {3, 36, 36, "Popup_P3_Medicine_1.png"},
    {3, 37, 37, "Popup_P3_Medicine_2.png"},
    {3, 38, 38, "Popup_P3_FoodItem_1.png"},
    {3, 39, 39, "Popup_P3_FoodItem_2.png"},
    {3, 40, 40, "Popup_P3_FoodItem_3.png"},
    {3, 43, 43, "Popup_P3_CupboardItem_45.png"},
    {4, 12, 15, "P4_Popup_25.png"},
    {4, 16, 19, "P4_Popup_26.png"},
    {4, 20, 21, "P4_Popup_1.png"},
    {4, 22, 23, "P4_Popup_6.png"},
    {4, 24, 24, "P4_Popup_22.png"},
    {4, 25, 25, "P4_Popup_21.png"},
    {4, 26, 26, "P4_Popup_20.png"},
    {4, 27, 27, "P4_Popup_16.png"},
    {4, 28, 28, "P4_Popup_19.png"},
    {4, 29, 29, "P4_Popup_18.png"},
    {4, 30, 30, "P4_Popup_17.png"},
    {4, 31, 32, "P4_Popup_2.png"},
    {4, 33, 33, "P4_Popup_13.png"},
    {4, 34, 34, "P4_Popup_5.png"},
    {4, 35, 35, "P4_Popup_11.png"},
    {4, 36, 36, "P4_Popup_7.png"},
    {4, 37, 37, "P4_Popup_10.png"},
    {4, 38, 38, "P4_Popup_12.png"},
    {4, 39, 39, "P4_Popup_15.png"},
    {4, 40, 40, "P4_Popup_9.png"},
    {4, 41, 41, "P4_Popup_23.png"},
    {4, 42, 42, "P4_Popup_24.png"},
    {4, 53, 53, "P4_Popup_8.png"},
    {5, 12, 12, "Phase2_Thinking_Ball.png"},
    {5, 14, 14, "Phase2_Thinking_IceCream.png"},
    {5, 16, 16, "Phase2_Thinking_Candy.png"},
    {5, 17, 17, "Phase2_Thinking_Servant.png"},
    {5, 18, 18, "Phase2_Thinking_Ball.png"},
    {5, 19, 19, "Phase2_Thinking_RockAtack.png"},
    {5, 20, 20, "Phase2_Thinking_Rake.png"},
    {5, 21, 21, "Phase2_Thinking_Bucket.png"},
    {5, 22, 22, "Phase2_Thinking_Digger.png"},
    {5, 23, 23, "Phase2_Thinking_ShowerCane.png"},
    {5, 24, 26, "Phase2_Thinking_Swing.png"},
    {5, 27, 27, "Phase2_Thinking_Swimming.png"},
    {5, 28, 28, "Phase2_Thinking_Ring.png"},
    {5, 29, 29, "Phase2_Thinking_Socks.png"},
    {5, 30, 30, "Phase2_Thinking_Duck.png"},
    {5, 31, 31, "Phase2_Thinking_JumpingWire.png"},
    {5, 32, 32, "Phase2_Thinking_Gloves.png"},
    {5, 33, 34, "Phase2_Thinking_Carpet.png"},
    {5, 35, 36, "Phase2_Thinking_Climb.png"},
    {5, 37, 37, "Phase2_Thinking_WaterTub.png"},
    {5, 38, 39, "Phase2_Thinking_Horse.png"},
    {5, 40, 40, "Phase2_Thinking_Jumping.png"},
    {5, 47, 47, "Phase2_Thinking_Balloon.png"},
    {5, 48, 48, "Phase2_Thinking_Combo_Rake_Tub.png"},
    {5, 49, 49, "Phase2_Thinking_Combo_Digger_Tub.png"},
};

// Uses of items from `first` to `last` advance `counter`.
struct UseCounter {
    // The area is compared with CurrentPhase and both range ends are included.
    int area;
    int first;
    int last;
    void (*counter)();
};

// No ingredient of kCombos is listed here, so merging two items counts nothing. The result can
// count: item 43 in area 3 advances its counter when it is used.
const UseCounter kUseCounters[] = {
    {1, 21, 21, Phase1Config::addAchivementBloodPressure},
    {1, 23, 23, Phase1Config::addAchivementDiabetes},
    {1, 25, 25, Phase1Config::addAchivementStretchCream},
    {1, 26, 26, Phase1Config::addAchivementPregnancy},
    {1, 28, 28, Phase1Config::addAchivementTemprature},
    {1, 31, 34, Phase1Config::addAchivementMedicine},
    {2, 60, 61, Phase2Config::addAchivementServe100XJuicePh2},
    {2, 34, 36, Phase2Config::addAchivementServe100XFruitPh2},
    {2, 55, 55, Phase2Config::addAchivementServe50XBathPh2},
    {2, 59, 59, Phase2Config::addAchivementServe50XBathPh2},
    {3, 43, 43, Phase3Config::addAchivementInjection100},
    {3, 29, 29, Phase3Config::addAchivementServedMilk100},
};

// Two held items that merge into one; an area's pairs are tried in this order, one merge a run.
struct Combo {
    int area;
    int first;
    int second;
    int combo;
};

// The order decides which merge wins when items are shared. In area 5 with 20, 21 and 22 held, 22
// and 21 become 49; that uses up 21, so 20 stays as it is.
const Combo kCombos[] = {
    {2, 13, 47, 54},
    {3, 33, 31, 43},
    {5, 22, 21, 49},
    {5, 21, 20, 48},
};

// A served customer's achievement step in each area.
void countServedCustomer() {
    // Called once for each customer from CustomerServerd. An area number outside 1 to 5 counts
    // nothing.
    switch (CurrentPhase) {
        case 1:
            Phase1Config::addAchivementServedCustomer();
            break;
        case 2:
            Phase2Config::addAchivementServedCustomerPh2();
            break;
        case 3:
            // The first raises the shared count; the other two rewrite their progress from it.
            Phase3Config::addAchivementServedCustomer50();
            Phase3Config::addAchivementServedCustomer150();
            Phase3Config::addAchivementServedCustomer250();
            break;
        case 4:
            Phase4Config::addAchivementServedBaby();
            break;
        case 5:
            Phase5Config::addAchivementServedKidsPh5();
            break;
        default:
            break;
    }
}

// Both ends of a range match: in area 2, item 19 finds the row 18 to 19. An item without a row,
// such as 29 in area 1, gives nullptr, which the caller has to test.
const char* slotPicture(int area, int item) {
    for (const SlotPicture& entry : kSlotPictures) {
        if (entry.area == area && item >= entry.first && item <= entry.last) return entry.picture;
    }
    return nullptr;
}

// The HUD keeps working without its pictures: a missing one leaves an empty sprite in its place.
ek::Sprite* pictureOrEmpty(const char* file) {
    ek::Sprite* sprite = ek::Sprite::create(file);
    return sprite ? sprite : ek::Sprite::create();
}

// The result is not null, so callers use it without a test. The parent owns the sprite; the
// returned pointer is just for later access.
ek::Sprite* addPicture(ek::Node* parent, const char* file, ek::Vec2 position, int z) {
    ek::Sprite* sprite = pictureOrEmpty(file);
    sprite->setPosition(position);
    parent->addChild(sprite, z);
    return sprite;
}

// A midpoint at x 0 with a change rate of (1, 0) makes the bar grow along x from its left end
// while its height stays full. It starts at 0, which update reads as "not lit" for the hearts.
ek::ProgressTimer* addBar(ek::Node* parent, const char* file, ek::Vec2 position) {
    ek::ProgressTimer* bar = ek::ProgressTimer::create(pictureOrEmpty(file));
    bar->setType(ek::ProgressTimer::Type::BAR);
    bar->setMidpoint(ek::Vec2(0, 0));
    bar->setBarChangeRate(ek::Vec2(1, 0));
    bar->setPercentage(0);
    bar->setPosition(position);
    parent->addChild(bar);
    return bar;
}

ek::Label* addCounterLabel(ek::Node* parent, const std::string& text, ek::Vec2 position) {
    ek::Label* label = ek::Label::createWithTTF(text, "ARLRDBD.TTF", 25);
    label->setPosition(position);
    label->setTextColor(kClockColour);
    label->enableOutline(kClockOutline, 1);
    parent->addChild(label);
    return label;
}

// Switches on the dispatcher shared by the whole game, not a single listener. It captures no
// panel, so it can be passed straight to CallFunc.
void switchInputOn() {
    ek::Director::getInstance()->getEventDispatcher()->setEnabled(true);
}

}  // namespace

TopPanel* TopPanel::create() {
    return ek::createWithInit<TopPanel>();
}

// The node's own destructor drops the listeners registered for it.
TopPanel::~TopPanel() = default;

bool TopPanel::init() {
    if (!ek::Layer::init()) return false;
    ek::TextureCache::getInstance()->removeAllTextures();
    ek::TextureCache::getInstance()->removeUnusedTextures();

    coinProgress = 0.0f;
    levelCoinCount = 0;
    totalCustomers = 10;

    // Slots unlocked by a level stay unlocked in that area.
    if (CurrentLevel >= 7) setStockPanel(CurrentPhase, 2, false);
    // These tests add up: level 11 has slots 2 and 3 opened, level 13 and above also slot 4. They
    // must run before buildStockPanel, which reads the locks to decide which boxes to show.
    if (CurrentLevel >= 10) setStockPanel(CurrentPhase, 3, false);
    if (CurrentLevel >= 13) setStockPanel(CurrentPhase, 4, false);

    demoClass::TevPromotion_ShowHomeScreenPopup(false);
    demoClass::TevPromotion_HideMoreButton();

    // Comes before the clock is set and started, since both use clockLabel.
    buildLayout();
    // A starting time of 3:59, which holds until setTotalCustomer replaces it with the time for
    // the level's customer count.
    minutesLeft = 3;
    secondsLeft = 59;
    clockLabel->setString(ek::formatString("%d:%02d", minutesLeft, secondsLeft));
    startClock();
    buildStockPanel();

    ek::EventDispatcher* dispatcher = ek::Director::getInstance()->getEventDispatcher();
    keyListener = addDelayedBackKey(this, &TopPanel::onKeyReleased, &TopPanel::EnabledKeyBack);
    touchListener = addTouchForwarding(this, &TopPanel::onTouchBegan, &TopPanel::onTouchMoved,
                                       &TopPanel::onTouchEnded, false);
    dispatcher->setEnabled(true);

    // Starts the per-frame update that lights the hearts; it reads progressBar and heartFill, so
    // both must exist by now.
    scheduleUpdate();
    return true;
}

void TopPanel::buildLayout() {
    const ek::Size win = ek::Director::getInstance()->getWinSize();
    const float w = win.width;
    const float h = win.height;
    // Sideways shift for the screen width: subtracted from the x of pieces placed at fixed
    // coordinates, added for the pause button, which is placed from the window's right edge.
    const float wide = static_cast<float>(I5_Width);

    // Waits 150 above the window's top edge, out of view, until runCloseShow brings it down; the
    // show ends by returning it to this same place.
    openCloseBoard = addPicture(this, "OpenCloseBoard.png", ek::Vec2(w / 2, h + 150), 0);
    openCloseBoard->setAnchorPoint(ek::Vec2(0.5f, 0.9f));
    openCloseLabel =
        CreateLabel(openCloseBoard, MultiLanguage("Open"), "cartoonist_kooky.ttf", 40, ek::Vec2(99, 45),
                    ek::Size(200, 100), ek::Color4B::BLACK, 0, ek::Node::INVALID_TAG,
                    ek::TextHAlignment::CENTER, ek::TextVAlignment::CENTER, ek::Label::Overflow::SHRINK);
    if (openCloseLabel) openCloseLabel->enableOutline(ek::Color4B::WHITE, 3);
    openCloseParticle = ek::ParticleSystemQuad::create("OpenCloseParticle.plist");
    if (!openCloseParticle) openCloseParticle = ek::ParticleSystemQuad::create();
    const ek::Size board = openCloseBoard->getContentSize();
    openCloseParticle->setPosition(ek::Vec2(board.width / 2, board.height / 2 - 50));
    openCloseBoard->addChild(openCloseParticle);
    // Keeps the particles silent until PlayOpenCloseParticle restarts them when the board has come
    // down.
    openCloseParticle->stopSystem();

    pauseButton = addPicture(this, "Pause.png", ek::Vec2(w - 40 + wide, h - 50), 10);
    // Without this power-up powerButton is not created here, which is why onTouchBegan tests the
    // pointer before using it.
    if (PowerUp == kCompleteRunningProcess) {
        powerButton = addPicture(this, "PowerPlayarea.png", ek::Vec2(1230 - wide, 656), 10);
    }

    sidePanel = addPicture(this, "TopPanel_Panel_Iphone.png", ek::Vec2(116 - wide, 421), 0);
    sidePanel->setAnchorPoint(ek::Vec2(1.0f, 0.5f));

    clockPanel = addPicture(this, "TopPanel_TimerPanel_Iphone.png", ek::Vec2(57 - wide, 603), 0);
    clockLabel = addCounterLabel(clockPanel, "3:59", ek::Vec2(47, 36));

    servedPanel = addPicture(this, "TopPanel_Level_Iphone.png", ek::Vec2(59 - wide, 156), 0);
    servedLabel = addCounterLabel(servedPanel, "0/10", ek::Vec2(48, 20));
    // The label's tag is the served-customer count itself; no other field holds it. Giving the
    // label another tag would change the score.
    servedLabel->setTag(0);

    progressBack = addPicture(this, "TopPanel_ProgressBack.png", ek::Vec2(59 - wide, 370), 0);
    // Stands the horizontal bar upright. The coin, hearts and number placed on it are turned by
    // -270 to cancel this and stay level.
    progressBack->setRotation(270);
    progressBar = addBar(progressBack, "TopPanel_Progress.png", ek::Vec2(180, 25));
    coinIcon = addPicture(progressBack, "TopPanel_Coin.png", ek::Vec2(20, 24), 0);
    coinIcon->setRotation(-270);
    // Positions along the bar's own x axis, in the same order as kHeartThresholds.
    const ek::Vec2 heartPositions[3] = {ek::Vec2(162, 25), ek::Vec2(214, 25), ek::Vec2(281, 25)};
    for (int i = 0; i < 3; ++i) {
        heartEmpty[i] = addPicture(progressBack, "HeartEmpty.png", heartPositions[i], 0);
        heartEmpty[i]->setRotation(-270);
        heartFill[i] = addBar(heartEmpty[i], "HeartFill.png", centreOf(heartEmpty[i]));
    }
    levelCoinLabel = ek::Label::createWithTTF("0", "ARLRDBD.TTF", 25);
    levelCoinLabel->setPosition(ek::Vec2(82, 26));
    levelCoinLabel->setTextColor(ek::Color4B::WHITE);
    levelCoinLabel->enableBold();
    levelCoinLabel->enableOutline(kCoinOutline, 2);
    levelCoinLabel->enableShadow(ek::Color4B::BLACK, ek::Size(2, -2));
    levelCoinLabel->setRotation(-270);
    progressBack->addChild(levelCoinLabel, 10, 0);
}

void TopPanel::buildStockPanel() {
    const float wide = static_cast<float>(I5_Width);
    slotCount = kSlots;
    slotPositions.clear();
    iconHomePositions.clear();
    for (int k = 0; k < slotCount; ++k) {
        // Slots are stacked 70 apart from y 250, so slot 0 is at 250 and slot 4 at 530.
        slotPositions.push_back(ek::Vec2(1243 - wide, 250.0f + 70.0f * k));
        // Position inside the box, not on the panel; DiscardSlot puts icons that are still shown
        // back here.
        iconHomePositions.push_back(ek::Vec2(32, 28));
    }
    addPicture(this, "TopPanel_StoragePanel_Iphone.png", ek::Vec2(1240 - wide, 390), 0);
    nextSlot = 0;

    slotBoxes.assign(slotCount, nullptr);
    slotIcons.assign(slotCount, nullptr);
    // -1 marks a slot without an item, so item ids must not be -1.
    slotItems.assign(slotCount, -1);
    slotReserved.assign(slotCount, false);
    for (int k = 0; k < slotCount; ++k) {
        slotBoxes[k] = addPicture(this, "StockBox.png", slotPositions[k], 0);
        const ek::Vec2 centre = centreOf(slotBoxes[k]);
        slotIcons[k] =
            addPicture(slotBoxes[k], "Popup_Trolley_Item_1.png", ek::Vec2(centre.x, centre.y - 5), 0);
        slotIcons[k]->setVisible(false);
        // Hidden with opacity 0 is the sign of a free slot. Opacity 150 stands for an item that is
        // reserved or not yet unlocked, and 255 for one that can be used.
        slotIcons[k]->setOpacity(0);
        // A locked box is hidden up to level 12. From level 13 the lock is no longer looked at
        // here, and init has by then opened slots 2 to 4.
        if (isStockPanelLocked(CurrentPhase, k) && CurrentLevel <= 12) slotBoxes[k]->setVisible(false);
    }

    if (PowerUp == kServeDirectly) {
        // Hiding the boxes leaves the column free for the "No Tool Required" text, which starts at
        // slot 4's position and is turned by 90 degrees to run along it.
        for (ek::Sprite* box : slotBoxes) box->setVisible(false);
        noToolLabel =
            CreateLabel(this, MultiLanguage("No Tool Required"), "ARLRDBD.TTF", 30, slotPositions[4],
                        ek::Size(0, 0), ek::Color4B::WHITE, 0, ek::Node::INVALID_TAG,
                        ek::TextHAlignment::LEFT, ek::TextVAlignment::TOP, ek::Label::Overflow::NONE);
        if (noToolLabel) {
            noToolLabel->setAnchorPoint(ek::Vec2(0.0f, 0.5f));
            noToolLabel->setTextColor(ek::Color4B::WHITE);
            noToolLabel->enableOutline(kCoinOutline, 2);
            noToolLabel->enableBold();
            noToolLabel->enableShadow(ek::Color4B::BLACK, ek::Size(2, -2));
            noToolLabel->setRotation(90);
        }
    }
}

void TopPanel::onKeyReleased(ek::EventKeyboard::KeyCode /*key*/, ek::Event* /*event*/) {}

// --- clock ---

void TopPanel::startClock() {
    // The delay comes before the tick, so the time on show stays for a full second after each
    // start or restart.
    ek::Action* tick = ek::RepeatForever::create(
        ek::Sequence::create(ek::DelayTime::create(1.0f), ek::CallFunc::create([this] { clockTick(); })));
    // The tag lets isClockRunning find this action on the label.
    tick->setTag(kClockTickTag);
    clockLabel->runAction(tick);
}

void TopPanel::clockTick() {
    // Borrows a minute: 1:00 becomes 0:59. From 0:01 the clock goes to 0:00 and shows it for a
    // second; the tick after that closes the level.
    if (minutesLeft >= 1 && secondsLeft == 0) {
        --minutesLeft;
        secondsLeft = 59;
    } else if (secondsLeft > 0) {
        --secondsLeft;
    } else {
        closeLevel();
    }
    clockLabel->setString(ek::formatString("%d:%02d", minutesLeft, secondsLeft));
}

void TopPanel::closeLevel() {
    // The clock is stopped before anything else so that no further tick can close the level again.
    // The flag then tells ResumeTimer that the closing is done and must not be repeated.
    PauseTimer();
    _closingTickDone = true;
    // Needs the area as the direct parent; under another parent the board still plays but no
    // closing flag is set.
    if (auto* area = dynamic_cast<PlayArea*>(getParent())) area->setClosingFlag();
    if (openCloseLabel) openCloseLabel->setString(MultiLanguage("Close"));
    runCloseShow();
}

void TopPanel::runCloseShow() {
    const ek::Size win = ek::Director::getInstance()->getWinSize();
    const float x = win.width / 2;
    // Scaling x to -1 and back looks like a turn of the board. One turn takes 0.2 s, and three of
    // them follow the drop.
    ek::FiniteTimeAction* flip =
        ek::Sequence::create(ek::ScaleTo::create(0.1f, -1.0f, 1.0f), ek::ScaleTo::create(0.1f, 1.0f, 1.0f));
    // The whole show lasts 3.6 s: 0.5 waiting, 1.0 down, 0.6 turning, 1.0 resting and 0.5 back up.
    // It runs on the board, a child of this panel, so the callback's use of this is tied to the
    // panel's own tree.
    openCloseBoard->runAction(ek::Sequence::create(
        ek::DelayTime::create(0.5f), ek::MoveTo::create(1.0f, ek::Vec2(x, 686 + 0.7f * I5_Width)),
        ek::CallFunc::create([this] {
            PlayOpenCloseParticle();
            playSFX("view start open.mp3");
        }),
        ek::Repeat::create(flip, 3), ek::DelayTime::create(1.0f),
        ek::MoveTo::create(0.5f, ek::Vec2(x, win.height + 150))));
}

void TopPanel::PlayOpenCloseParticle() {
    // Restarts the emitter that buildLayout stopped.
    openCloseParticle->resetSystem();
}

void TopPanel::setTotalCustomer(int customers) {
    totalCustomers = customers;
    servedLabel->setString(ek::formatString("%d/%d", getTotalCustomerServed(), totalCustomers));
    // Replaces the time left, whatever had already run off. The tick action itself is not
    // restarted, so the first second after this call can be shorter than a full one.
    minutesLeft = getMinutes(customers);
    secondsLeft = getSecond(customers);
    clockLabel->setString(ek::formatString("%d:%02d", minutesLeft, secondsLeft));
}

void TopPanel::CustomerServerd() {
    // The tag goes up before the text is written, because getTotalCustomerServed reads the tag.
    servedLabel->setTag(servedLabel->getTag() + 1);
    servedLabel->setString(ek::formatString("%d/%d", getTotalCustomerServed(), totalCustomers));
    countServedCustomer();
}

int TopPanel::getTotalCustomerServed() const {
    return servedLabel->getTag();
}

void TopPanel::PauseTimer() {
    // Removes the tick instead of pausing it. The time survives in minutesLeft and secondsLeft,
    // from which ResumeTimer carries on.
    clockLabel->stopAllActions();
}

void TopPanel::ResumeTimer() {
    if (minutesLeft == 0 && secondsLeft == 0) {
        // Stopped during the second that showed 0:00: the close that tick would have run comes now.
        if (!_closingTickDone) closeLevel();
        return;
    }
    // Removing any tick that is still running keeps a second call from adding another one, which
    // would make the clock run at double speed.
    clockLabel->stopAllActions();
    startClock();
}

bool TopPanel::isClockRunning() const {
    return clockLabel->getActionByTag(kClockTickTag) != nullptr;
}

// --- coins and hearts ---

void TopPanel::addCoins(int coins) {
    // Nothing to add; a count below 1 would also make the flips and coin steps meaningless.
    if (coins <= 0) return;
    StarCollectSFX();

    bool moveBar = true;
    // Used when the area has no level data: the call then moves the bar by 1 percent, whatever the
    // number of coins.
    float step = 1.0f;
    if (const AreaLevelData* data = areaLevelData(CurrentPhase)) {
        const int target = data->getTargetAtLevel(CurrentLevel);
        if (target == 0) {
            // No target to measure against: the coins are still booked, the bar stays.
            moveBar = false;
            step = 0.0f;
            if (!_zeroTargetLogged)
                ek::log("addCoins: level %d of area %d has no coin target", CurrentLevel, CurrentPhase);
            // Limits the message to one, since addCoins can run many times in a level.
            _zeroTargetLogged = true;
        } else {
            // The coins' share of the level target in percent: 5 coins towards 200 give 2.5.
            step = static_cast<float>(coins) * 100.0f / static_cast<float>(target);
        }
    }
    // Holds the goal, which runs ahead of the bar. Two quick calls of 2.5 each therefore aim at 5
    // even if the first move has not finished.
    coinProgress += step;

    // A flip cut short would leave the icon mirrored, narrow or off its place, so position and
    // scale are reset before the new one starts.
    coinIcon->stopAllActions();
    coinIcon->setPosition(ek::Vec2(20, 24));
    coinIcon->setScale(1.0f);
    // Makes the flips last one second in total: with 4 coins each half takes 0.125 s, a flip 0.25
    // s, and four flips 1 s. The division needs coins to be above zero.
    const float half = static_cast<float>((1.0 / coins) * 0.5);
    ek::FiniteTimeAction* flip =
        ek::Sequence::create(ek::ScaleTo::create(half, -1.0f, 1.0f), ek::ScaleTo::create(half, 1.0f, 1.0f));
    coinIcon->runAction(ek::Spawn::create(ek::JumpBy::create(0.1f, ek::Vec2(0, 0), 3, 1),
                                          ek::Repeat::create(flip, static_cast<unsigned>(coins))));

    if (moveBar) {
        // Stops the old bar move by its tag. stopAllActions here would also drop coin steps of an
        // earlier call that still wait on this node, and those coins would never be booked.
        progressBar->stopActionByTag(kBarMoveTag);
        ek::Action* move = ek::ProgressTo::create(0.5f, coinProgress);
        move->setTag(kBarMoveTag);
        progressBar->runAction(move);
    }

    ek::FiniteTimeAction* coinStep =
        ek::Sequence::create(ek::DelayTime::create(0.01f), ek::CallFunc::create([this] { bookCoin(); }));
    // Books one coin per step, so the number counts up. The balance is complete only when all the
    // steps have run, not when addCoins returns.
    progressBar->runAction(ek::Repeat::create(coinStep, static_cast<unsigned>(coins)));
}

void TopPanel::bookCoin() {
    // The level's count and the total balance go up together, one coin at a time, so the label
    // matches what has been booked.
    ++levelCoinCount;
    levelCoinLabel->setString(ek::formatString("%d", levelCoinCount));
    addTotalCoins(1);
}

float TopPanel::getPercentageOfTopPanel() const {
    // What the bar shows at this moment, which lags behind coinProgress while a move is running.
    return progressBar->getPercentage();
}

void TopPanel::update(float /*dt*/) {
    const float shown = getPercentageOfTopPanel();
    for (int i = 0; i < 3; ++i) {
        // A fill of 0 means the heart is not lit yet, so it lights just once. Because of the
        // return, a jump from 40 to 70 percent lights the first heart in one frame and the second
        // in the next.
        if (shown >= kHeartThresholds[i] && heartFill[i]->getPercentage() == 0.0f) {
            lightHeart(i);
            return;
        }
    }
}

void TopPanel::lightHeart(int heart) {
    heartFill[heart]->setPercentage(100);
    ProgressHeartFillSFX();
    const AreaLevelData* data = areaLevelData(CurrentPhase);
    if (!data) return;
    const int hearts = heart + 1;
    // The stored number only goes up: replaying a level with one heart leaves an earlier result of
    // three untouched.
    if (data->getNumberOfHeartAtLevel(CurrentLevel) < hearts)
        data->setNumberOfHeartAtLevel(CurrentLevel, hearts);
}

// --- stock panel ---

bool TopPanel::isExistInStockPanel() const {
    // Asks whether there is room for one more item, not whether a certain item is held. A slot
    // counts as room when its box is shown and its icon is hidden with opacity 0.
    if (PowerUp == kServeDirectly) return true;
    for (int k = 0; k < slotCount; ++k) {
        if (!slotIcons[k]->isVisible() && slotBoxes[k]->isVisible() && slotIcons[k]->getOpacity() == 0)
            return true;
    }
    return false;
}

int TopPanel::addItemInStock(int item) {
    for (int k = 0; k < slotCount; ++k) {
        // Takes the lowest free slot, so gaps left by used or discarded items are filled first. If
        // that slot is locked in this area, the item is refused with -1.
        if (!slotIcons[k]->isVisible() && slotIcons[k]->getOpacity() == 0) {
            nextSlot = k;
            break;
        }
    }
    if (nextSlot < 0 || nextSlot >= slotCount || isStockPanelLocked(CurrentPhase, nextSlot)) return -1;
    if (const char* picture = slotPicture(CurrentPhase, item)) {
        slotIcons[nextSlot]->setTexture(picture);
        slotIcons[nextSlot]->setVisible(true);
    }
    // The icon's opacity is left for the caller to set: reserveSlot uses 150 for an item still
    // being made, mergeCombos 255 for one ready to use.
    slotItems[nextSlot] = item;
    slotReserved[nextSlot] = false;
    return nextSlot++;
}

int TopPanel::reserveSlot(int item) {
    // Nothing is stored while items are served directly, so -1 here does not mean that the stock
    // is full.
    if (PowerUp == kServeDirectly) return -1;
    const int slot = addItemInStock(item);
    if (slot == -1) return -1;
    slotIcons[slot]->setVisible(false);
    // The opacity above 0 is what keeps the slot taken: a hidden icon at 0 would count as free,
    // and another item could move in while this one is being made.
    slotIcons[slot]->setOpacity(150);
    slotReserved[slot] = true;
    return slot;
}

void TopPanel::addMedicineToPanel(ek::Node* source, int item) {
    int slot = -1;
    for (int k = 0; k < slotCount && slot == -1; ++k) {
        // Looks first for the slot that reserveSlot kept for this item, so that one item does not
        // fill two slots. An item that was not reserved takes a free slot instead.
        if (slotReserved[k] && slotItems[k] == item) slot = k;
    }
    if (slot != -1) {
        slotReserved[slot] = false;
    } else {
        slot = addItemInStock(item);
    }
    if (slot == -1) return;
    if (!slotBoxes[slot]->isVisible()) return;
    ek::Sprite* icon = slotIcons[slot];
    icon->setOpacity(150);
    // Hidden while the copy flies, so the item is not seen twice; landItem shows it on arrival. At
    // 150 it stays unusable until unLockItem raises it to 255.
    icon->setVisible(false);

    // The flying copy shares the tapped sprite's texture. A source that is no sprite or has no
    // texture gives an empty sprite, and the landing still takes place.
    auto* tapped = dynamic_cast<ek::Sprite*>(source);
    ek::Sprite* flying = tapped && tapped->getTexture() ? ek::Sprite::createWithTexture(tapped->getTexture())
                                                        : ek::Sprite::create();
    if (!flying) flying = ek::Sprite::create();
    ek::Vec2 start;
    if (source)
        start = source->getParent() ? source->getParent()->convertToWorldSpace(source->getPosition())
                                    : source->getPosition();
    // The start is a world point used as a position on this panel, so the two agree as long as the
    // panel sits unscaled at the world origin.
    flying->setPosition(start);
    addChild(flying, 1000);
    ToolGotoPanelSFX();
    flying->runAction(ek::Sequence::create(ek::MoveTo::create(0.5f, slotBoxes[slot]->getPosition()),
                                           ek::CallFunc::create([this, slot, item] { landItem(slot, item); }),
                                           ek::RemoveSelf::create()));
}

void TopPanel::landItem(int slot, int item) {
    ToolSetinPanelSFX();
    AddParticle(this, "MainToolPanelUnlocked.plist", slotBoxes[slot]->getPosition(), false, true, 0);
    // A combo or a use may have taken the item out of its slot during the flight.
    if (slotItems[slot] == item) slotIcons[slot]->setVisible(true);
}

void TopPanel::unLockItem(int item) {
    // The wait equals the flight time in addMedicineToPanel. Slots still reserved are passed over,
    // as their item has not been delivered; other slots with this item become usable, and each
    // asks for a combo check.
    runAction(ek::Sequence::create(ek::DelayTime::create(0.5f), ek::CallFunc::create([this, item] {
                                       for (int k = 0; k < slotCount; ++k) {
                                           if (slotItems[k] != item || slotReserved[k]) continue;
                                           slotIcons[k]->setOpacity(255);
                                           VerifyCombo();
                                       }
                                   })));
}

void TopPanel::VerifyCombo() {
    // Delays the merge by another half second, so both items can be seen before they turn into
    // one.
    runAction(
        ek::Sequence::create(ek::DelayTime::create(0.5f), ek::CallFunc::create([this] { mergeCombos(); })));
}

void TopPanel::mergeCombos() {
    auto holds = [this](int item) {
        for (int k = 0; k < slotCount; ++k) {
            if (slotItems[k] == item) return true;
        }
        return false;
    };
    for (const Combo& combo : kCombos) {
        if (combo.area != CurrentPhase || !holds(combo.first) || !holds(combo.second)) continue;
        // Both parts leave before the combo is added, so it finds room even in a full panel: in
        // area 2, items 13 and 47 in slots 0 and 1 become 54 in slot 0. The (0, 0) target removes
        // them without a flight.
        RemoveMedicine(combo.first, ek::Vec2(0, 0));
        RemoveMedicine(combo.second, ek::Vec2(0, 0));
        const int slot = addItemInStock(combo.combo);
        if (slot != -1) slotIcons[slot]->setOpacity(255);
        return;
    }
}

bool TopPanel::isMedicineExist(int item) const {
    if (PowerUp == kServeDirectly) return true;
    for (int k = 0; k < slotCount; ++k) {
        // Being in a slot is not enough: an item that is reserved, in flight or waiting to be
        // unlocked has opacity 150 and does not count.
        if (slotItems[k] == item && slotIcons[k]->getOpacity() == 255) return true;
    }
    return false;
}

void TopPanel::RemoveMedicine(int item, ek::Vec2 target) {
    // The use is counted before the slots are looked at, so it also counts when items are served
    // directly and none is stored.
    for (const UseCounter& use : kUseCounters) {
        if (use.area == CurrentPhase && item >= use.first && item <= use.last) use.counter();
    }
    if (PowerUp == kServeDirectly) return;
    // A slot still held for an item being made goes last.
    int slot = -1;
    for (int k = 0; k < slotCount; ++k) {
        // The first match is taken, and replaced only if it is reserved and a later one is not.
        // With the item reserved in slot 0 and ready in slot 2, slot 2 is emptied.
        if (slotItems[k] == item && (slot == -1 || (slotReserved[slot] && !slotReserved[k]))) slot = k;
    }
    if (slot == -1) return;
    slotItems[slot] = -1;
    slotReserved[slot] = false;
    slotIcons[slot]->setVisible(false);
    slotIcons[slot]->setOpacity(0);
    // A target of (0, 0) is the signal to remove without a flight, so it cannot serve as a real
    // destination.
    if (target == ek::Vec2(0, 0)) return;

    ToolGotoPanelSFX();
    // The slot is already free here, but its hidden icon keeps the texture of the item just
    // removed, which the flying copy needs.
    ek::Texture2D* picture = slotIcons[slot]->getTexture();
    ek::Sprite* flying = picture ? ek::Sprite::createWithTexture(picture) : ek::Sprite::create();
    if (!flying) return;
    flying->setPosition(slotBoxes[slot]->getPosition());
    addChild(flying, 10000);
    flying->setGlobalZOrder(1);
    flying->runAction(
        ek::Sequence::create(ek::JumpTo::create(0.5f, target, 150, 1), ek::RemoveSelf::create()));
}

void TopPanel::DiscardSlot(int slot) {
    // Accepts any number: one outside the slots is ignored. Unlike RemoveMedicine, throwing an
    // item away advances no achievement.
    if (slot < 0 || slot >= slotCount) return;
    ek::Sprite* icon = slotIcons[slot];
    icon->stopAllActions();
    ToolDeleteSFX();
    AddParticle(slotBoxes[slot], "StockRemove.plist", centreOf(slotBoxes[slot]), false, true, 1000);
    slotItems[slot] = -1;
    slotReserved[slot] = false;
    icon->setVisible(false);
    icon->setOpacity(0);
    int shown = 0;
    // Icons still shown return to their home positions but keep their slots; items do not move up
    // to close the gap.
    for (int k = 0; k < slotCount; ++k) {
        if (!slotIcons[k]->isVisible()) continue;
        slotIcons[k]->setPosition(iconHomePositions[k]);
        ++shown;
    }
    nextSlot = shown;
}

// --- touches ---

bool TopPanel::onTouchBegan(ek::Touch* touch, ek::Event* /*event*/) {
    const ek::Vec2 world = touch->getLocation();
    touchPoint = convertToNodeSpace(world);
    ek::log("\n%1f*POSX,%1f*POSY", touchPoint.x, touchPoint.y);

    for (int k = 0; k < slotCount; ++k) {
        // Slots are tested before the buttons, and a tap discards one item at most. Returning
        // false leaves the touch unclaimed, so no move or end follows for it.
        if (isTapped(slotIcons[k], world, false)) {
            DiscardSlot(k);
            return false;
        }
    }
    // The areas hold the button at 254 while it must not answer.
    if (isTapped(pauseButton, world, false) && pauseButton->getOpacity() == 255) {
        TapEffect(pauseButton);
        TapSound();
        // The pause must come before the popup is added. In the other order the popup would be
        // among the children being paused, and its own actions would stand still.
        PauseGame();
        if (PauseScreen* pause = PauseScreen::create()) {
            addChild(pause, 10000);
            pause->ShowPopup();
        }
        return true;
    }
    if (powerButton && isTapped(powerButton, world, false)) {
        // Spends the power-up: -1 matches neither constant above, and the button hides half a
        // second later.
        PowerUp = -1;
        TapEffect(powerButton);
        TapSound();
        switchInputOn();
        powerButton->runAction(ek::Sequence::create(ek::DelayTime::create(0.5f), ek::Hide::create(),
                                                    ek::CallFunc::create(switchInputOn)));
        if (auto* area = dynamic_cast<PlayArea*>(getParent())) area->DirectCustomerToCashCounter();
        return true;
    }
    return true;
}

void TopPanel::onTouchMoved(ek::Touch* touch, ek::Event* /*event*/) {
    touchPoint = convertToNodeSpace(touch->getLocation());
}

void TopPanel::onTouchEnded(ek::Touch* touch, ek::Event* /*event*/) {
    touchPoint = convertToNodeSpace(touch->getLocation());
}

// --- pause ---

PlayArea* TopPanel::ownerArea() const {
    return PlayArea::areaOf(this);
}

void TopPanel::pauseForGame(ek::Node* node) {
    // A node that is already paused belongs to someone else's pause and is not recorded, so
    // ResumeGame leaves it alone.
    if (!node || node->isPaused()) return;
    node->pause();
    // Held weakly, so the list does not keep alive a node that is removed during the pause.
    _pausedByGame.emplace_back(node);
}

void TopPanel::pauseChildrenTwoDeep(ek::Node* node) {
    // Reaches children and grandchildren, not the node itself or anything deeper. A node paused
    // here is skipped when a second pass meets it again.
    for (ek::Node* child : node->getChildren()) {
        pauseForGame(child);
        for (ek::Node* grandchild : child->getChildren()) pauseForGame(grandchild);
    }
}

void TopPanel::PauseGame() {
    // A second call must not get past this point: it would clear the list, find the nodes already
    // paused, and leave ResumeGame with nothing to wake.
    if (_gamePaused) return;
    _gamePaused = true;
    _pausedByGame.clear();
    // Must be read before PauseTimer removes the tick. It keeps ResumeGame from starting a clock
    // that had already been stopped for another reason.
    _clockRanBeforePause = isClockRunning();

    pauseChildrenTwoDeep(this);
    // The first pass covers this panel's icons and bars; this one covers the panel itself and its
    // siblings with their children.
    if (getParent()) pauseChildrenTwoDeep(getParent());
    PauseTimer();
    if (PlayArea* area = ownerArea()) {
        // Starts one past the first tag and includes the next one. Tags without a Character, such
        // as those of customers who have left, are skipped.
        for (int tag = area->getFirstCustomerTag() + 1; tag <= area->getNextCustomerTag(); ++tag) {
            auto* customer = dynamic_cast<Character*>(area->getChildByTag(tag));
            if (!customer) continue;
            for (ek::Node* child : customer->getChildren()) pauseForGame(child);
        }
        if (Character* worker = area->getWorker()) {
            for (ek::Node* child : worker->getChildren()) pauseForGame(child);
        }
        area->PauseCharacterProgress();
        area->letPicturesAheadGo();
    }
}

void TopPanel::ResumeGame() {
    if (!_gamePaused) return;
    _gamePaused = false;
    // Only what this pause stopped: whatever was paused before it (by a popup or the area) stays so.
    for (const ek::WeakPtr<ek::Node>& node : _pausedByGame) {
        // A node destroyed in the meantime gives null and is passed over.
        if (ek::Node* paused = node.get()) paused->resume();
    }
    _pausedByGame.clear();
    // The shown second starts afresh, so each pause can lengthen the level by up to a second. At
    // 0:00 ResumeTimer runs the closing instead, unless it has already run.
    if (_clockRanBeforePause) ResumeTimer();
    if (PlayArea* area = ownerArea()) {
        area->ResumeCharacterProgress();
        area->readPicturesAheadAgain();
    }
}

// --- feedback and switches ---

void TopPanel::PanelVibrateEffect(bool toolTap) {
    // There is no stock to complain about in this mode, so a tool tap makes the "No Tool Required"
    // text pulse three times, 0.75 s in all, and skips the hint and the shake.
    if (PowerUp == kServeDirectly && toolTap) {
        if (!noToolLabel) return;
        ek::FiniteTimeAction* pulse =
            ek::Sequence::create(ek::EaseBounceInOut::create(ek::ScaleTo::create(0.15f, 1.1f)),
                                 ek::EaseBounceInOut::create(ek::ScaleTo::create(0.1f, 1.0f)));
        noToolLabel->runAction(ek::Repeat::create(pulse, 3));
        return;
    }

    ek::Settings& store = ek::Settings::getInstance();
    if (!store.getBoolForKey("IsStorageHint")) {
        // The flag is stored and flushed before the hint appears, so the hint does not come back
        // in later games, even if this one ends early.
        store.setBoolForKey("IsStorageHint", true);
        store.flush();
        storageHint = addPicture(this, "StorageHint.png", ek::Vec2(990, 306), 0);
        storageHint->setAnchorPoint(ek::Vec2(0.0f, 1.0f));
        storageHint->setScale(0.0f);
        if (ek::Label* text = CreateLabel(storageHint, "Tap To Remove", "ARLRDBD.TTF", 20,
                                          centreOf(storageHint), ek::Size(100, 45), ek::Color4B::BLACK, 0,
                                          ek::Node::INVALID_TAG, ek::TextHAlignment::CENTER,
                                          ek::TextVAlignment::CENTER, ek::Label::Overflow::SHRINK)) {
            text->enableBold();
        }
        // Grows in 0.2 s, stays for 4 s and shrinks again. The sprite remains a child at scale 0
        // and is not removed.
        storageHint->runAction(ek::Sequence::create(ek::EaseBackOut::create(ek::ScaleTo::create(0.2f, 1.0f)),
                                                    ek::DelayTime::create(4.0f),
                                                    ek::EaseBackIn::create(ek::ScaleTo::create(0.2f, 0.0f))));
    }

    playSFX("wrong put.mp3");
    // Each shake moves 5 to the right and then to (0, 0), not back by 5, so the panel has to rest
    // at (0, 0). Ten of them take 0.8 s.
    ek::FiniteTimeAction* shake =
        ek::Sequence::create(ek::EaseBackInOut::create(ek::MoveBy::create(0.05f, ek::Vec2(5, 0))),
                             ek::EaseBackInOut::create(ek::MoveTo::create(0.03f, ek::Vec2(0, 0))));
    runAction(ek::Repeat::create(shake, 10));
}

void TopPanel::EnableTouch() {
    // Affects this panel's touch listener alone; the dispatcher and other screens' listeners go on
    // as before. The listener is made in init, so the call must come after it.
    touchListener->setEnabled(true);
}

void TopPanel::DisableTouch() {
    touchListener->setEnabled(false);
}

void TopPanel::EnabledKeyBack() {
    // Works on the back-key listener separately from touches, so a popup that blocks both has to
    // switch both.
    keyListener->setEnabled(true);
}

void TopPanel::DisableKeyBack() {
    keyListener->setEnabled(false);
}
