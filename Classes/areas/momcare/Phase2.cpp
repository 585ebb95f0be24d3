#include "areas/momcare/Phase2.h"

#include <new>

#include "actions/Actions.h"
#include "areas/momcare/Phase2Needs.h"
#include "base/Log.h"
#include "characters/Character.h"
#include "characters/CharacterPopup.h"
#include "core/Globals.h"
#include "core/NodeBuilders.h"
#include "core/ScreenSetup.h"
#include "core/Sounds.h"
#include "core/demoClass.h"
#include "hud/NewUnlock.h"
#include "hud/TopPanel.h"
#include "platform/Seams.h"
#include "promotion/LocalAds.h"
#include "scene/Director.h"
#include "storage/Settings.h"

namespace {

const int kOfferTypes[] = {8, 9, 10, 18, 28, 29, 30, 31};
const ek::Vec2 kStartAt(405, 534);

}  // namespace

ek::Scene* Phase2::createScene() {
    return sceneWithHouseAds(Phase2::create());
}

Phase2* Phase2::create() {
    auto* layer = new (std::nothrow) Phase2();
    if (layer && layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool Phase2::init() {
    if (!PlayArea::init()) return false;
    demoClass::TevPromotion_ShowHomeScreenPopup(false);
    demoClass::TevPromotion_HideMoreButton();
    CurrentPhase = 2;
    runAction(ek::Sequence::create(ek::DelayTime::create(1.0f),
                                   ek::CallFunc::create([] { PlayBackGroundMusic("play area music.mp3"); })));

    const ek::Size win = ek::Director::getInstance()->getWinSize();
    background = placeSprite(this, "Phase2_Bg.png", ek::Vec2(win.width / 2, win.height / 2), 0);
    buildHud();

    tileMap = ek::TMXTiledMap::create("Phase2.tmx");
    if (tileMap) {
        addChild(tileMap, 100);
        walkLayer = tileMap->getLayer("Background");
    } else {
        ek::logError("Phase2: the tile map Phase2.tmx could not be loaded");
    }

    buildStations();

    registerListeners([this](ek::Touch* touch, ek::Event* event) { return onTouchesBegan(touch, event); },
                      [this](ek::Touch* touch, ek::Event* event) { onTouchesMoved(touch, event); },
                      [this](ek::Touch* touch, ek::Event* event) { onTouchesEnded(touch, event); });
    keyListener->onKeyReleased = [this](ek::EventKeyboard::KeyCode key, ek::Event* event) {
        onKeyReleased(key, event);
    };
    setScale(0.8f, 1.0f);

    InitGraph();
    InitUpgrade();
    scheduleUpdate();
    return true;
}

void Phase2::buildHud() {
    topPanel = TopPanel::create();
    if (!topPanel) {
        ek::logError("Phase2: the HUD could not be made");
        return;
    }
    addChild(topPanel, 100);
    topPanel->setTotalCustomer(Phase2Config::getNumberOfCustomer(CurrentLevel));
    topPanel->PauseTimer();
}

void Phase2::dress(ek::Sprite* station, int id, bool rays) {
    Phase2Config::MaintainTool(id, station);
    if (!rays) return;
    ek::Sprite* glow = placeSprite(station, "StoreRays.png", centreOf(station), -1);
    glow->setTag(kRaysTag);
    glow->setVisible(false);
    glow->setScale(0.5f);
    glow->setColor(ek::Color3B(255, 255, 255));
    addRays(glow);
    Phase2Config::MaintainRays(id, glow);
}

void Phase2::addBadge(ek::Node* station, ek::Vec2 position) {
    ek::Node* badge = createNewUnlock();
    if (!badge) return;
    badge->setPosition(position);
    badge->setVisible(false);
    station->addChild(badge, 1, kNewBadgeTag);
    addRays(badge);
}

void Phase2::addRightSign(int point, ek::Sprite* element, int z) {
    ek::Sprite* sign = placeSprite(this, "CommonDone.png", element->getPosition(), z + 1);
    _rightSigns.emplace_back(point, sign);
}

ek::Sprite* Phase2::rightSignOf(int point) const {
    for (const auto& entry : _rightSigns) {
        if (entry.first == point) return entry.second;
    }
    return nullptr;
}

void Phase2::buildStations() {
    placeSprite(this, "Phase2_Gallery.png", {695, 678}, 0);
    placeSprite(this, "Phase2SideWall_1.png", {770, 622}, 2);
    placeSprite(this, "Phase2_EntryMat.png", {522, 542}, 0);
    placeSprite(this, "Phase2_KitchenCupboard.png", {190, 195}, 35);
    placeSprite(this, "Music_Center_Tabel.png", {905, 37}, 38);

    const ek::Vec2 bathAt[2] = {{611, 550}, {761, 550}};
    for (int i = 0; i < 2; ++i) {
        baths[i] = placeSprite(this, "Phase2_Bath_1.png", bathAt[i], 0);
        dress(baths[i], 11 + i, false);
        placeSprite(baths[i], "Phase2_Bath_3.png", centreOf(baths[i]), 0);
        addBadge(baths[i], {54, 158});
        addRightSign(11 + i, baths[i], 0);
        placeSprite(baths[i], "Phase2_Bath_4.png", centreOf(baths[i]), 1);
    }
    bathTool55 = placeSprite(this, "Phase2_BathTool_2.png", {909, 68}, 38);
    dress(bathTool55, 55, true);
    addRightSign(55, bathTool55, 38);
    bathTool59 = placeSprite(this, "Phase2_BathTool_1.png", {833, 50}, 38);
    dress(bathTool59, 59, true);
    addRightSign(59, bathTool59, 38);

    placeSprite(this, "Phase2CashCounter_1.png", {1030, 462}, 5);
    placeSprite(this, "Phase2CashCounter_File.png", {1065, 530}, 5);
    cashMachine = placeSprite(this, "Phase2CashCounter_Machine.png", {961, 560}, 5);
    addRightSign(1, cashMachine, 5);
    placeSprite(this, "Phase2CashCounter_Phone.png", {889, 521}, 5);
    placeSprite(this, "Phase2CashCounter_Compuer.png", {904, 448}, 5);
    placeSprite(this, "Phase2_TreePot_3.png", {484, 498}, 15);
    const float waitingX[3] = {440, 517, 591};
    for (int i = 0; i < 3; ++i)
        waitingChairs[i] = placeSprite(this, "Phase2_WaitingChar_1.png", {waitingX[i], 357}, 15);
    placeSprite(this, "Phase2_TreePot_2.png", {35, 253}, 15);

    diningTable = placeSprite(this, "DiningTabel_1.png", {197, 466}, 21);
    dress(diningTable, 18, false);
    placeSprite(this, "DiningTabel_Carpet.png", {201, 475}, 20);
    diningChairs[0] = placeSprite(this, "Phase2DiningChair_1_1.png", {119, 485}, 20);
    dress(diningChairs[0], 18, false);
    addBadge(diningChairs[0], {32, 202});
    addRightSign(18, diningChairs[0], 21);
    diningChairs[1] = placeSprite(this, "Phase2DiningChair_1_0.png", {276, 485}, 20);
    dress(diningChairs[1], 19, false);
    addBadge(diningChairs[1], {49, 208});
    addRightSign(19, diningChairs[1], 21);
    legOverlays[0] = placeSprite(this, "Zazor_Sitting_Side_Idle_Leg.png", {124, 518}, 20);
    legOverlays[1] = placeSprite(this, "Zazor_Sitting_Side_Idle_Leg.png", {272, 517}, 20);
    legOverlays[1]->setFlippedX(true);
    for (ek::Sprite* leg : legOverlays) leg->setVisible(false);
    diningPot = placeSprite(this, "Phase2_Dining_Pot.png", {196, 533}, 21);
    dress(diningPot, 18, false);
    foods[0] = placeSprite(this, "Ph2_DiningTableChocolate.png", {164, 527}, 21);
    foods[1] = placeSprite(this, "Ph2_DiningTableChocolate.png", {227, 527}, 21);
    for (ek::Sprite* food : foods) food->setVisible(false);

    placeSprite(this, "Phase2_KitchenCupboard_1.png", {190, 195}, 30);
    cookingItem = placeSprite(this, "CookingPanelItem_2.png", {47, 44}, 36);
    dress(cookingItem, 20, true);
    addRightSign(20, cookingItem, 36);
    choppingBoard = placeSprite(this, "Phase2_ChoppingBoard.png", {43, 208}, 30);
    dress(choppingBoard, 15, true);
    addRightSign(15, choppingBoard, 30);
    saladSign = placeSprite(this, "Phase2_Thinking_Salad.png", {30, 146}, 35);
    dress(saladSign, 15, false);
    coffeeCup = placeSprite(this, "Coffee_MachineCup.png", {41, 366}, 30);
    dress(coffeeCup, 13, true);
    addRightSign(13, coffeeCup, 30);
    const ek::Vec2 juicerAt[2] = {{199, 137}, {266, 135}};
    for (int i = 0; i < 2; ++i) {
        juicers[i] = placeSprite(this, "Phase2_Juicer_1.png", juicerAt[i], 37);
        dress(juicers[i], 60 + i, true);
        addRightSign(60 + i, juicers[i], 37);
        juicerGlasses[i] = placeSprite(juicers[i], "Juice_Glass_1.png", {45, 16}, 1);
    }
    juicerGlasses[0]->setScale(0.0f);
    cupboardItem22 = placeSprite(this, "Phase2_KitchenCupboard_Item_1.png", {97, 139}, 35);
    dress(cupboardItem22, 22, true);
    addRightSign(22, cupboardItem22, 35);
    const struct {
        int id;
        const char* file;
        ek::Vec2 at;
    } kFruits[3] = {{34, "Juice_Fruit_1.png", {141, 44}},
                    {35, "Juice_Fruit_2.png", {327, 46}},
                    {36, "Juice_Fruit_3.png", {233, 45}}};
    for (int i = 0; i < 3; ++i) {
        fruits[i] = placeSprite(this, kFruits[i].file, kFruits[i].at, 36);
        dress(fruits[i], kFruits[i].id, true);
        addRightSign(kFruits[i].id, fruits[i], 36);
    }
    cupboardItem21 = placeSprite(this, "Phase2_KitchenCupboard_Item_2.png", {347, 154}, 36);
    dress(cupboardItem21, 21, false);
    addRightSign(21, cupboardItem21, 36);

    placeSprite(this, "Yoga_Board.png", {585, 112}, 35);
    yogaMats[0] = placeSprite(this, "Yoga_Carpet_1_5.png", {624, 164}, 35);
    dress(yogaMats[0], 28, false);
    yogaMats[1] = placeSprite(this, "Yoga_Carpet_1_5.png", {625, 77}, 35);
    for (int i = 0; i < 2; ++i) {
        addBadge(yogaMats[i], {111, 142});
        addRightSign(28 + i, yogaMats[i], 35);
    }
    placeSprite(this, "Music_Mat.png", {910, 130}, 35);
    const float musicX[2] = {856, 976};
    for (int i = 0; i < 2; ++i) {
        musicChairs[i] = placeSprite(this, "Music_Chair_1.png", {musicX[i], 184}, 35);
        addBadge(musicChairs[i], {54, 203});
        addRightSign(30 + i, musicChairs[i], 35);
    }
    headphoneStand = placeSprite(this, "Music_Center_Tabel_1.png", {974, 38}, 38);
    dress(headphoneStand, 40, true);
    addRightSign(40, headphoneStand, 38);
    freeHeadphones = {40, 41, 42};

    waitingSigns[0] = placeSprite(this, "Phase2_Symbol_WaitngChair.png", {507, 312}, 15);
    waitingSigns[1] = placeSprite(this, "Phase2_Symbol_WaitngChair.png", {575, 312}, 15);
    for (int i = 0; i < 2; ++i) {
        bathSigns[i] = placeSprite(this, "Phase2_Symbol_Bath.png", baths[i]->getPosition(), 0);
        bathSigns[i]->setVisible(CurrentLevel < Phase2Config::getUnlockLevel(11 + i));
    }
    musicSign31 = placeSprite(this, "Phase2_Symbol_MusicChair.png", {949, 138}, 35);
    yogaSigns[0] = placeSprite(this, "Phase2_Symbol_Yoga.png", {616, 164}, 35);
    yogaSigns[0]->setVisible(CurrentLevel < Phase2Config::getUnlockLevel(28));
    yogaSigns[1] = placeSprite(this, "Phase2_Symbol_Yoga.png", {617, 68}, 35);
    for (ek::Sprite* sign : {waitingSigns[0], waitingSigns[1], musicSign31, yogaSigns[1]})
        sign->setVisible(false);
    for (const auto& entry : _rightSigns) entry.second->setVisible(false);
}

void Phase2::InitGraph() {
    config = Phase2Config::create();
    if (config) {
        addChild(config, 0);
        setStationTable(config);
    } else {
        ek::logError("Phase2: the station table could not be made");
    }
    firstCustomerTag = 1000;
    nextCustomerTag = 1000;
    servant = Character::create();
    if (servant) {
        addChild(servant, 6);
        servant->setPosition(971, 423);
        servant->CreateCharacter(tileMap, walkLayer, 6, 4, false);
    }
    nextCustomerTag += 1;
}

std::vector<ek::Sprite*> Phase2::upgradeStations() const {
    return {waitingChairs[0], waitingChairs[1], waitingChairs[2], diningTable,
            yogaMats[0],      yogaMats[1],      musicChairs[0],   musicChairs[1]};
}

void Phase2::InitUpgrade() {
    for (int i = 0; i < 3; ++i) {
        const int level = Phase2Config::getUpgradeStatus(8 + i);
        ek::Sprite* sign = i == 0 ? nullptr : waitingSigns[i - 1];
        if (level < 1) {
            waitingChairs[i]->setVisible(false);
            waitingChairs[i]->setName("Phase2_WaitingChar_1_upgrade.png");
            if (sign) sign->setVisible(true);
        } else {
            waitingChairs[i]->setTexture(ek::formatString("Phase2_WaitingChar_%d.png", level));
            waitingChairs[i]->setName(ek::formatString("Phase2_WaitingChar_%d_upgrade.png", level));
            if (sign) sign->setVisible(false);
        }
    }
    const int dining = Phase2Config::getUpgradeStatus(18);
    if (dining < 1) {
        for (ek::Sprite* part : {diningTable, diningPot, diningChairs[0], diningChairs[1]})
            part->setVisible(false);
        diningTable->setName("DiningTabel_1_upgrade.png");
    } else {
        diningTable->setTexture(ek::formatString("DiningTabel_%d.png", dining));
        diningChairs[0]->setTexture(ek::formatString("Phase2DiningChair_%d_1.png", dining));
        diningChairs[1]->setTexture(ek::formatString("Phase2DiningChair_%d_0.png", dining));
        diningTable->setName(ek::formatString("DiningTabel_%d_upgrade.png", dining));
    }
    for (int i = 0; i < 2; ++i) {
        const int level = Phase2Config::getUpgradeStatus(28 + i);
        if (level < 1) {
            yogaMats[i]->setVisible(false);
            yogaMats[i]->setName("Yoga_Carpet_1_5_upgrade.png");
            yogaSigns[i]->setVisible(true);
        } else {
            yogaMats[i]->setTexture(ek::formatString("Yoga_Carpet_%d_5.png", level));
            yogaMats[i]->setName(ek::formatString("Yoga_Carpet_%d_5_upgrade.png", level));
            yogaMats[i]->setVisible(true);
            yogaSigns[i]->setVisible(false);
        }
    }
    for (int i = 0; i < 2; ++i) {
        const int level = Phase2Config::getUpgradeStatus(30 + i);
        ek::Sprite* sign = i == 1 ? musicSign31 : nullptr;
        if (level < 1) {
            musicChairs[i]->setVisible(false);
            musicChairs[i]->setName("Music_Chair_1_upgrade.png");
            if (sign) sign->setVisible(true);
        } else {
            musicChairs[i]->setTexture(ek::formatString("Music_Chair_%d.png", level));
            musicChairs[i]->setName(ek::formatString("Music_Chair_%d_upgrade.png", level));
            if (sign) sign->setVisible(false);
        }
    }

    if (CurrentLevel <= 2) {
        StartView();
        return;
    }
    UpgradePopup* shop = UpgradePopup::create();
    upgradePopup = ek::WeakPtr<UpgradePopup>(shop);
    if (!shop) {
        // Without the shop the level still starts.
        ek::logError("Phase2: the upgrade popup could not be made");
        StartView();
        return;
    }
    addChild(shop, 100);
    const std::vector<ek::Sprite*> stations = upgradeStations();
    const std::vector<int> types(std::begin(kOfferTypes), std::end(kOfferTypes));
    for (int type : types) {
        const int level = Phase2Config::getUpgradeStatus(type);
        if (level < 3) {
            ek::log("getUpgradeStatus=%d", level);
            shop->ShowPopup();
            UpgradePopup* popup = shop;
            popup->runAction(ek::Sequence::create(ek::DelayTime::create(2.0f),
                                                  ek::CallFunc::create([popup, stations, types] {
                                                      popup->HighLightItemForUpgrade(stations, types);
                                                  })));
            return;
        }
    }
    shop->HidePopup();
}

void Phase2::UpgradeAccesories(int type) {
    const auto showBadge = [](ek::Node* station) {
        if (ek::Node* badge = station ? station->getChildByTag(kNewBadgeTag) : nullptr)
            badge->setVisible(true);
    };
    switch (type) {
        case 9:
        case 10:
            waitingSigns[type - 9]->setVisible(false);
            break;
        case 18: {
            const int level = Phase2Config::getUpgradeStatus(18);
            diningPot->setVisible(true);
            for (int i = 0; i < 2; ++i) {
                diningChairs[i]->setVisible(true);
                showBadge(diningChairs[i]);
            }
            diningChairs[0]->setTexture(ek::formatString("Phase2DiningChair_%d_1.png", level));
            diningChairs[1]->setTexture(ek::formatString("Phase2DiningChair_%d_0.png", level));
            break;
        }
        case 28:
        case 29:
            showBadge(yogaMats[type - 28]);
            yogaSigns[type - 28]->setVisible(false);
            break;
        case 30:
            showBadge(musicChairs[0]);
            break;
        case 31:
            showBadge(musicChairs[1]);
            musicSign31->setVisible(false);
            break;
        default:
            break;
    }
}

void Phase2::StartView() {
    runOpeningShow([this] { ShowDemoHint(); });
}

void Phase2::ShowDemoHint() {
    ek::Settings& store = ek::Settings::getInstance();
    const std::string shownKey = ek::formatString("Phase2Config_HintShow_%d", CurrentLevel);
    const bool tutorial = CurrentLevel == 1 && Phase2Config::getCurrentLevel() == CurrentLevel &&
                          !store.getBoolForKey(shownKey);
    if (!tutorial) {
        startPlay();
        return;
    }
    store.setBoolForKey(ek::formatString("Phase2Config_HintShow_%d", 1), true);
    store.flush();
    Phase2Hint* overlay = makeHint();
    hint = ek::WeakPtr<Phase2Hint>(overlay);
    if (!overlay) {
        ek::logError("ShowDemoHint: the tutorial overlay could not be made; the level starts normally");
        startPlay();
        return;
    }
    tutorialActive = true;
    tutorialSteps = {8, 30, 40, 30, 1};
    addChild(overlay, kHintZ);
    overlay->setActivityList(tutorialSteps);
    overlay->hideHint();
    CharacterEntry(0);
}

Phase2Hint* Phase2::makeHint() {
    return Phase2Hint::create();
}

void Phase2::startPlay() {
    if (topPanel) topPanel->ResumeTimer();
    CharacterEntry(0);
    startCustomerSpawner();
}

void Phase2::HintCompleted() {
    CharacterEntry(0);
    startCustomerSpawner();
    if (topPanel) topPanel->ResumeTimer();
}

void Phase2::update(float /*dt*/) {
    if (isLevelOver(Phase2Config::getNumberOfCustomer(CurrentLevel))) FinishLevel();
    if (getChildByTag(kLevelFinishTag)) unscheduleUpdate();
}

void Phase2::onKeyReleased(ek::EventKeyboard::KeyCode /*key*/, ek::Event* /*event*/) {}

void Phase2::CharacterEntry(float delay) {
    if (config && config->getCharacter(8) && config->getCharacter(9) && config->getCharacter(10)) return;
    background->runAction(
        ek::Sequence::create(ek::DelayTime::create(delay), ek::CallFunc::create([this] { spawnAttempt(); })));
}

void Phase2::spawnAttempt() {
    if (closingFlag || !config) return;
    const int levelCustomers = Phase2Config::getNumberOfCustomer(CurrentLevel);
    if (topPanel && topPanel->getTotalCustomerServed() >= levelCustomers) return;
    if (customersEntered >= levelCustomers) return;
    int point = 0;
    if (!config->getCharacter(8)) {
        point = 8;
    } else if (!config->getCharacter(9) && waitingChairs[1]->isVisible()) {
        point = 9;
    } else if (!config->getCharacter(10) && waitingChairs[2]->isVisible()) {
        point = 10;
    } else {
        return;
    }
    Character* customer = Character::create();
    if (!customer) return;
    addChild(customer, 10, nextCustomerTag);
    nextCustomerTag += 1;
    customer->setPosition(kStartAt);
    customer->CreateCharacter(tileMap, walkLayer, 1, 5, (ek::Random::arc4random() & 1) != 0);
    customer->setCharacterActivity(getRandomActivity(customer));
    if (customer->getActivity() == -1) {
        customer->removeFromParent();
        CharacterEntry(0);
        return;
    }
    customersEntered += 1;
    customer->moveTowardUsingConfig(point, customer, false);
    if (point == 8 && tutorialActive && customer->bubble) customer->bubble->progressEnabled = false;
}

std::vector<int> Phase2::getRandomActivity(Character* /*customer*/) {
    return Phase2Needs::draw(
        [this](int id) -> bool {
            switch (id) {
                case 11:
                case 12:
                    return baths[id - 11]->isVisible();
                case 18:
                    return diningTable->isVisible();
                case 20:
                    return cookingItem->isVisible();
                case 22:
                    return cupboardItem22->isVisible();
                case 28:
                case 29:
                    return yogaMats[id - 28]->isVisible();
                case 34:
                case 35:
                case 36:
                    return fruits[id - 34]->isVisible();
                case 55:
                    return bathTool55->isVisible();
                case 59:
                    return bathTool59->isVisible();
                case 60:
                case 61:
                    return juicers[id - 60]->isVisible();
                default:
                    return false;
            }
        },
        tutorialActive);
}
