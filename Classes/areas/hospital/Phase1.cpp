/*
 * Builds the hospital scene and runs its flow up to the moment each customer takes her place. The
 * init step makes the HUD, the tile map and the station sprites first, because InitGraph and
 * InitUpgrade then work on those sprites without building any. CharacterEntry leads to
 * spawnAttempt, which picks a waiting place and a need list and starts the walk. The arrival comes
 * back through CharacterReachedAtDesination, which seats a customer or lets the worker do his job.
 * Station numbers are shared by the station table, the need lists, the upgrade types and the
 * destination switch in seatCustomer, so a number has to change in all of them together.
 */
#include "areas/hospital/Phase1.h"

#include <new>

#include "actions/Actions.h"
#include "areas/hospital/Phase1Hint.h"
#include "areas/hospital/Phase1Needs.h"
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
#include "hud/UpgradePopup.h"
#include "platform/Seams.h"
#include "promotion/LocalAds.h"
#include "scene/Create.h"
#include "scene/Director.h"
#include "storage/Settings.h"

namespace {

// The tag lets a caller find the tick again through its parent, as buildStations does for the
// injection. A tick starts hidden; its parent may be a station or the scene itself.
ek::Sprite* addJobTick(ek::Node* parent, ek::Vec2 position, int z) {
    ek::Sprite* tick = placeSprite(parent, "CommonDone.png", position, z);
    tick->setTag(Phase1::kJobTickTag);
    tick->setVisible(false);
    return tick;
}

// A cleaning bubble; it starts at scale 0. Null (the station goes without) when it cannot be made.
CleaningPopup* addCleaningSpot(ek::Node* parent, ek::Vec2 position, int z) {
    CleaningPopup* bubble = CleaningPopup::create();
    if (!bubble) return nullptr;
    bubble->setPosition(position);
    parent->addChild(bubble, z);
    return bubble;
}

// Handed to Phase1Needs::draw as its test of which needs may be drawn. The unlock level itself
// counts as open: a need unlocked at level 5 passes at 5 and fails at 4.
bool isOpenAtLevel(int need) {
    return CurrentLevel >= Phase1Config::getUnlockLevel(need);
}

// Matched by index with the list from upgradeStations(): type 5, at index 4, goes with bed 2.
// Reordering one list without the other would pair a station with another one's upgrade.
const int kUpgradeTypes[] = {1, 2, 3, 4, 5, 6, 7, 8, 9};

}  // namespace

ek::Scene* Phase1::createScene() {
    return sceneWithHouseAds(Phase1::create());
}

Phase1* Phase1::create() {
    return ek::createWithInit<Phase1>();
}

bool Phase1::init() {
    if (!PlayArea::init()) return false;
    enterArea();

    const ek::Size win = ek::Director::getInstance()->getWinSize();
    background = placeSprite(this, "Phase1_Bg.png", ek::Vec2(win.width / 2, win.height / 2), 0);
    buildHud();

    loadTileMap();

    buildStations();

    // Has to come last: InitUpgrade uses the chair, bed and waiting-chair pointers without null
    // tests, so buildStations must have filled them.
    finishBuild();
    return true;
}

void Phase1::buildHud() {
    if (!addHud(50)) return;
    if (ek::Sprite* pause = topPanel->pauseButton) {
        // Opacity 254 holds for five seconds, then a fade of zero length sets 255 at once. The
        // step is too small to see.
        pause->setOpacity(254);
        pause->runAction(ek::Sequence::create(ek::DelayTime::create(5.0f), ek::FadeTo::create(0.0f, 255)));
    }
}

// The id serves both as the unlock id that decides visibility and as the id the rays are made for.
// The tick is the tool's own child, so it follows the tool's rotation and scale.
void Phase1::dressTool(ek::Sprite* tool, int id) {
    Phase1Config::MaintainTool(id, tool);
    addStationRays(tool, id, &Phase1Config::MaintainRays, ek::Color3B(0, 255, 0));
    addJobTick(tool, centreOf(tool), 1);
}

// Positions of children of the scene are scene coordinates, while those of children of a station
// are relative to that station. Moving a chair therefore carries its dust, badge and bubble along,
// but its tick and its placeholder symbol belong to the scene and must be moved by hand.
void Phase1::buildStations() {
    heartMachine = placeSprite(this, "HeartMachine_1.png", {84, 583}, 0);
    // Two pictures of 0.2 s each make a cycle of 0.4 s. The callbacks read the heartMachine member
    // when they run, so it has to be assigned before the action starts.
    heartMachine->runAction(ek::RepeatForever::create(ek::Sequence::create(
        ek::DelayTime::create(0.2f),
        ek::CallFunc::create([this] { heartMachine->setTexture("HeartMachine_2.png"); }),
        ek::DelayTime::create(0.2f),
        ek::CallFunc::create([this] { heartMachine->setTexture("HeartMachine_1.png"); }))));
    objectBox = placeSprite(this, "Phase1_ObjectBox.png", {120, 637}, 0);
    thermometerTool = placeSprite(this, "Trolley_Item_7.png", {55, 623}, 0);
    dressTool(thermometerTool, 28);
    heartbeatTool = placeSprite(this, "Trolley_Item_8.png", {134, 655}, 0);
    dressTool(heartbeatTool, 24);
    creamTool = placeSprite(this, "Trolley_Item_9.png", {198, 625}, 0);
    dressTool(creamTool, 25);

    const ek::Vec2 chairAt[3] = {{365, 493}, {513, 492}, {660, 493}};
    const ek::Vec2 chairTickAt[3] = {{362, 539}, {510, 538}, {657, 539}};
    // The first entry only keeps the indexes in step; the i > 0 test below means it is not used.
    const ek::Vec2 chairSymbolAt[3] = {{0, 0}, {513, 532}, {660, 532}};
    for (int i = 0; i < 3; ++i) {
        clinicChairs[i] = placeSprite(this, "ClinicChair_1.png", chairAt[i], 0);
        addNewBadge(clinicChairs[i], {107, 249}, 1);
        chairTicks[i] = addJobTick(this, chairTickAt[i], 3);
        chairDust[i] = placeSprite(clinicChairs[i], "TreatmentChairDust.png", {107, 212}, 0);
        chairDust[i]->setOpacity(0);
        chairCleaningBubbles[i] = addCleaningSpot(clinicChairs[i], {93, 231}, 0);
        if (i > 0) {
            chairSymbols[i] = placeSprite(this, "Phase1_TreatmentChairSymbol.png", chairSymbolAt[i], 0);
            chairSymbols[i]->setVisible(false);
        }
    }

    cashCounterParts[0] = placeSprite(this, "CashCounter_1.png", {889, 449}, 0);
    medicineBox = placeSprite(this, "Medicine_Box_1.png", {895, 627}, 0);
    // In order of medicine id, not from left to right: medicine 3 stands at x 1005, right of
    // medicine 4 at 943. The worker's spots 33 and 34 in the station table are crossed in the same
    // way, at 1001 and 953.
    const ek::Vec2 medicineAt[4] = {{817, 622}, {883, 622}, {1005, 619}, {943, 615}};
    const char* medicineFile[4] = {"Medicine_1.png", "Medicine_2.png", "Medicine_3.png", "Medicine_4.png"};
    for (int i = 0; i < 4; ++i) {
        medicines[i] = placeSprite(this, medicineFile[i], medicineAt[i], 0);
        // Index 0 to 3 becomes id 31 to 34, the numbers the need lists and the station table use.
        dressTool(medicines[i], 31 + i);
    }
    // The parts are indexed in building order, which differs from the numbers in the file names.
    // Parts 0 to 2 are at z 0 and parts 3 to 5 at z 3, and part 1 alone carries a job tick.
    cashCounterParts[1] = placeSprite(this, "CashCounter_4.png", {795, 501}, 0);
    addJobTick(cashCounterParts[1], centreOf(cashCounterParts[1]), 1);
    cashCounterParts[2] = placeSprite(this, "CashCounter_5.png", {795, 459}, 0);
    cashCounterParts[3] = placeSprite(this, "CashCounter_2.png", {889, 449}, 3);
    cashCounterParts[4] = placeSprite(this, "CashCounter_3.png", {859, 425}, 3);
    cashCounterParts[5] = placeSprite(this, "CashCounter_6.png", {797, 432}, 3);
    cashStand = placeSprite(this, "Phase1_Stand.png", {797, 365}, 3);
    cupboard = placeSprite(this, "Phase1_Cupboard.png", {1091, 512}, 0);

    // Beds 1 and 2 (bed 3, mirrored, comes after the trolley).
    const auto buildBed = [this](int i, ek::Vec2 curtainAt, int curtainZ, int innerZ) {
        BedGroup& group = bedGroups[i];
        // Scanner and bed hang on the curtain, so mirroring the curtain for bed 3 turns all three
        // at once.
        group.curtain = placeSprite(this, "Phase1_Bed_Curtain.png", curtainAt, curtainZ);
        group.scanner = placeSprite(group.curtain, "Phase1_Bed_SonographyMachine.png", {156, 92}, innerZ);
        group.bed = placeSprite(group.curtain, "Phase1_Bed_1.png", {158, -20}, innerZ);
    };
    // Needs group.bed, so it can run only after buildBed for the same index. The bubble is a child
    // of the dirt, which itself is a child of the bed.
    const auto dressBed = [this](int i, int z) {
        BedGroup& group = bedGroups[i];
        group.dirt = placeSprite(group.bed, "BedDirt_1.png", {270, 159}, z);
        group.dirt->setOpacity(0);
        bedCleaningBubbles[i] = addCleaningSpot(group.dirt, {53, 39}, z);
    };

    buildBed(0, {105, 424}, 6, 6);
    addNewBadge(bedGroups[0].bed, {258, 256}, 1);
    // The stand belongs to the scene and not to the curtain. A lying customer takes the curtain's
    // z, here 6, so the stand at z 11 stays in front of her and the tick at z 8 does too. The
    // lower beds repeat this with 20, 25 and 22.
    bedGroups[0].bottleStand = placeSprite(this, "Phase1_Bed_BottleStand.png", {22, 347}, 11);
    dressBed(0, 6);
    bedSymbols[0] = placeSprite(this, "Phase1_BedSymbol.png", {117, 302}, 6);
    bedSymbols[0]->setVisible(false);
    bedTicks[0] = addJobTick(this, {141, 362}, 8);

    trolley = placeSprite(this, "Trolley_1.png", {483, 329}, 6);
    bpTool = placeSprite(this, "Trolley_Item_1.png", {532, 331}, 6);
    dressTool(bpTool, 21);
    diabetesTool = placeSprite(this, "Trolley_Item_2.png", {463, 333}, 6);
    dressTool(diabetesTool, 23);
    syrupTool = placeSprite(this, "Trolley_Item_3.png", {420, 405}, 6);
    dressTool(syrupTool, 30);
    pregnancyTool = placeSprite(this, "Trolley_Item_4.png", {495, 400}, 6);
    dressTool(pregnancyTool, 26);
    injectionTool = placeSprite(this, "Trolley_Item_5.png", {392, 334}, 6);
    injectionTool->setRotation(41);
    dressTool(injectionTool, 27);
    // The tick would lean with the tilted injection; 41 and -41 add up to 0, which keeps it
    // upright.
    if (ek::Node* tick = injectionTool->getChildByTag(kJobTickTag)) tick->setRotation(-41);

    weightMachine = placeSprite(this, "Phase1WeightMachine_1.png", {610, 355}, 6);
    // The weight machine does not go through dressTool: it gets no rays, and its tick sits at a
    // place of its own, at z 10, above the second machine picture at z 6.
    Phase1Config::MaintainTool(29, weightMachine);
    addJobTick(weightMachine, {43, 54}, 10);
    weightLabel = ek::Label::createWithTTF("0:00", "digifaw_0.ttf", 15);
    // Without the label the machine still works as a station and weightLabel stays null, so code
    // that writes the reading has to test it.
    if (weightLabel) {
        weightLabel->setColor(ek::Color3B(0, 255, 0));
        weightLabel->setPosition(47, 150);
        weightMachine->addChild(weightLabel);
    }
    placeSprite(weightMachine, "Phase1WeightMachine_2.png", centreOf(weightMachine), 6);

    buildBed(1, {106, 179}, 20, 6);
    addNewBadge(bedGroups[1].bed, {258, 256}, 1);
    bedGroups[1].bottleStand = placeSprite(this, "Phase1_Bed_BottleStand.png", {22, 88}, 25);
    dressBed(1, 6);
    bedSymbols[1] = placeSprite(this, "Phase1_BedSymbol.png", {117, 47}, 6);
    bedSymbols[1]->setVisible(false);
    bedTicks[1] = addJobTick(this, {139, 119}, 22);

    buildBed(2, {541, 180}, 20, 0);
    // The flip turns the bed and its badge as well. The badge is flipped a second time below, and
    // two flips cancel, so it reads the right way round. The bottle stand is no child of the
    // curtain and needs a flip of its own.
    bedGroups[2].curtain->setScaleX(-1.0f);
    addNewBadge(bedGroups[2].bed, {240, 256}, 1);
    if (ek::Node* badge = badgeOf(bedGroups[2].bed)) badge->setScaleX(-badge->getScaleX());
    bedGroups[2].bottleStand = placeSprite(this, "Phase1_Bed_BottleStand.png", {624, 85}, 25);
    bedGroups[2].bottleStand->setScaleX(-1.0f);
    dressBed(2, 6);
    bedSymbols[2] = placeSprite(this, "Phase1_BedSymbol.png", {550, 47}, 6);
    bedSymbols[2]->setVisible(false);
    bedTicks[2] = addJobTick(this, {512, 119}, 22);

    // The waiting area is layered: back at z 12, bench at 20, ticks at 21, front at 30. A seated
    // customer takes the bench's z and so shows between back and front. The chairs are children of
    // the bench, but their symbols are not, so a symbol can show while its chair is hidden.
    waitingAreaBack = placeSprite(this, "WaitingArea_Bg_1.png", {917, 290}, 12);
    waitingBench = placeSprite(this, "WaitingArea_Bg_3.png", {960, 139}, 20);
    waitingChairs[0] = placeSprite(waitingBench, "Phase1_WaitingChair_Single_1.png", {64, 134}, 0);
    waitingChairs[1] = placeSprite(waitingBench, "Phase1_WaitingChair_Single_1.png", {149, 134}, 0);
    waitingChairSymbols[1] = placeSprite(this, "Phase1_WaitingChairSymbol.png", {894, 139}, 20);
    waitingChairSymbols[1]->setVisible(false);
    waitingChairs[2] = placeSprite(waitingBench, "Phase1_WaitingChair_Single_1.png", {232, 134}, 0);
    waitingChairSymbols[2] = placeSprite(this, "Phase1_WaitingChairSymbol.png", {968, 139}, 20);
    waitingChairSymbols[2]->setVisible(false);
    waitingAreaFront = placeSprite(this, "WaitingArea_Bg_2.png", {937, 59}, 30);
    const ek::Vec2 waitingTickAt[3] = {{818, 184}, {903, 184}, {986, 184}};
    for (int i = 0; i < 3; ++i) waitingChairTicks[i] = addJobTick(this, waitingTickAt[i], 21);
    stair = placeSprite(this, "Phase1_Stair.png", {-77, 410}, 20);
}

// The config has to exist before customers can come: spawnAttempt and WaitingChairEmpty return at
// once while it is null.
void Phase1::InitGraph() {
    config = Phase1Config::create();
    adoptStationTable(config);
    worker = addWorker({938, 426}, 1, 3, 3);
    nextCustomerTag += 1;
}

std::vector<ek::Sprite*> Phase1::upgradeStations() const {
    return {clinicChairs[0],  clinicChairs[1],  clinicChairs[2],  bedGroups[0].bed, bedGroups[1].bed,
            bedGroups[2].bed, waitingChairs[0], waitingChairs[1], waitingChairs[2]};
}

// A status below 1 means not bought: the station is hidden and its placeholder symbol, where it
// has one, is shown. Otherwise the status picks the picture, so a chair of status 2 shows
// ClinicChair_2.png. The node's name carries the file name of the matching upgrade picture, that
// of level 1 for a station not yet bought.
void Phase1::InitUpgrade() {
    for (int i = 0; i < 3; ++i) {
        const int status = Phase1Config::getUpgradeStatus(1 + i);
        if (status < 1) {
            if (chairSymbols[i]) chairSymbols[i]->setVisible(true);
            clinicChairs[i]->setVisible(false);
            clinicChairs[i]->setName("ClinicChair_1_upgrade.png");
        } else {
            clinicChairs[i]->setTexture(ek::formatString("ClinicChair_%d.png", status));
            clinicChairs[i]->setName(ek::formatString("ClinicChair_%d_upgrade.png", status));
        }
    }
    // Bed 1 is given free once its unlock level is reached. This must come before the bed loop,
    // which reads the status, or the bed would stay hidden for this level. The test for exactly 0
    // keeps a bed that is already upgraded from falling back to 1.
    if (CurrentLevel >= Phase1Config::getUnlockLevel(4) && Phase1Config::getUpgradeStatus(4) == 0) {
        Phase1Config::setUpgradeStatus(4, 1);
    }
    for (int i = 0; i < 3; ++i) {
        BedGroup& group = bedGroups[i];
        const int status = Phase1Config::getUpgradeStatus(4 + i);
        if (status < 1) {
            bedSymbols[i]->setVisible(true);
            // The curtain stays visible around the empty place. The bottle stand has to be hidden
            // by itself because it is not the curtain's child.
            group.scanner->setVisible(false);
            group.bed->setVisible(false);
            group.bottleStand->setVisible(false);
            group.bed->setName("Phase1_Bed_1_upgrade.png");
        } else {
            group.bed->setTexture(ek::formatString("Phase1_Bed_%d.png", status));
            group.bed->setName(ek::formatString("Phase1_Bed_%d_upgrade.png", status));
        }
    }
    for (int i = 0; i < 3; ++i) {
        const int status = Phase1Config::getUpgradeStatus(7 + i);
        if (status < 1) {
            if (waitingChairSymbols[i]) waitingChairSymbols[i]->setVisible(true);
            waitingChairs[i]->setVisible(false);
            waitingChairs[i]->setName("Phase1_WaitingChair_Single_1_upgrade.png");
        } else {
            waitingChairs[i]->setTexture(ek::formatString("Phase1_WaitingChair_Single_%d.png", status));
            waitingChairs[i]->setName(ek::formatString("Phase1_WaitingChair_Single_%d_upgrade.png", status));
        }
    }

    if (CurrentLevel == 1 || CurrentLevel == 2) {
        StartView();
        return;
    }
    const std::vector<ek::Sprite*> stations = upgradeStations();
    const std::vector<int> types(std::begin(kUpgradeTypes), std::end(kUpgradeTypes));
    openUpgradeGate(50, stations, types, 2.0f);
}

void Phase1::StartView() {
    DisableTouch();
    PlayArea::StartView();
}

// Brings a station just bought into view without a rebuild. Type 5, for example, is bed 2 in group
// 1: its scanner, bed and stand appear, its symbol goes and its badge shows. For a treatment chair
// only symbol and badge change here, for waiting chairs 2 and 3 only the symbol. Type 7 has no
// symbol, so it and numbers outside the range do nothing.
void Phase1::ShowAccesoriesAfterUnlock(int upgradeType) {
    const auto showBadge = [](ek::Node* station) {
        if (ek::Node* badge = badgeOf(station)) badge->setVisible(true);
    };
    if (upgradeType >= 1 && upgradeType <= 3) {
        const int i = upgradeType - 1;
        if (chairSymbols[i]) chairSymbols[i]->setVisible(false);
        showBadge(clinicChairs[i]);
    } else if (upgradeType >= 4 && upgradeType <= 6) {
        BedGroup& group = bedGroups[upgradeType - 4];
        group.scanner->setVisible(true);
        group.bed->setVisible(true);
        group.bottleStand->setVisible(true);
        bedSymbols[upgradeType - 4]->setVisible(false);
        showBadge(group.bed);
    } else if (upgradeType == 8 || upgradeType == 9) {
        if (ek::Sprite* symbol = waitingChairSymbols[upgradeType - 7]) symbol->setVisible(false);
    }
}

void Phase1::ShowDemoHint() {
    EnableTouch();
    PlayArea::ShowDemoHint();
}

PlayArea::TutorialPlan Phase1::tutorialPlan() const {
    // Station numbers in the order the tutorial visits them: waiting chair 1, treatment chair 1,
    // injection, medicine 1 and the cash counter, with chair 1 again in between. They follow the
    // tutorial patient's needs 1, 27 and 31, so the plan and Phase1Needs::tutorialList() have to
    // change together.
    return TutorialPlan{{7, 1, 27, 1, 31, 1, 35}};
}

void Phase1::onTutorialOpening() {
    DisableTouch();
}

Phase1Hint* Phase1::makeHint() {
    return Phase1Hint::create();
}

// The conditions for letting someone in are tested when the delay is over, not now, so a chair
// taken or closing time reached meanwhile still counts. Each call adds its own action, and several
// may be pending together.
void Phase1::CharacterEntry(float delay) {
    background->runAction(
        ek::Sequence::create(ek::DelayTime::create(delay), ek::CallFunc::create([this] { spawnAttempt(); })));
}

void Phase1::spawnAttempt() {
    if (closingFlag) return;
    const int levelCustomers = Phase1Config::getNumberOfCustomer(CurrentLevel);
    // Customers served and customers let in are tested apart, because those still inside count
    // only in the second. With 12 needed, 9 served and 3 inside, the next test stops a thirteenth.
    if (topPanel && topPanel->getTotalCustomerServed() >= levelCustomers) return;
    if (customersEntered >= levelCustomers) return;
    if (!config) return;
    if (config->getCharacter(7) && config->getCharacter(8) && config->getCharacter(9)) return;

    // Counted before she is made and taken back when no place is free (point 0) or she cannot be
    // made, so a failed attempt leaves the count as it was and a later one can fill the gap.
    customersEntered += 1;
    const int point = freeWaitingPlace(7, waitingChairs[1], waitingChairs[2]);
    Character* customer = point ? addNewcomer({1010, 246}) : nullptr;
    if (!customer) {
        customersEntered -= 1;
        return;
    }
    // The lowest random bit makes about half of the customers pregnant. This has to come before
    // the need list is drawn, since getRandomActivity asks her for that flag.
    customer->CreateCharacter(tileMap, walkLayer, 1, 2, (ek::Random::arc4random() & 1) != 0);
    customer->setCharacterActivity(getRandomActivity(customer));
    // The tutorial patient's bubble does not count down, so she can wait while the player reads
    // the hints.
    if (point == 7 && tutorialActive && customer->bubble) customer->bubble->progressEnabled = false;
    customer->moveTowardUsingConfig(point, customer, false);
}

// The tutorial list is fixed and ignores the customer. Otherwise a null customer is treated as not
// pregnant, and needs still locked at this level are kept out by isOpenAtLevel.
std::vector<int> Phase1::getRandomActivity(Character* customer) {
    if (tutorialActive) return Phase1Needs::tutorialList();
    const bool pregnant = customer && customer->isCharacterPregnant();
    return Phase1Needs::draw(CurrentLevel, pregnant, isOpenAtLevel);
}

// Moves the first customer standing at point 50 to a free chair. Chairs are tried as 9, 8, 7, the
// reverse of the order for newcomers. Chairs 2 and 3 must also be visible, because InitUpgrade
// hides those not bought; chair 1 is tested only for being free. With no free chair she keeps
// standing.
void Phase1::WaitingChairEmpty() {
    if (!config) return;
    Character* customer = firstCustomerAt(50);
    if (!customer) return;
    int target = 0;
    if (!config->getCharacter(9) && waitingChairs[2]->isVisible()) {
        target = 9;
    } else if (!config->getCharacter(8) && waitingChairs[1]->isVisible()) {
        target = 8;
    } else if (!config->getCharacter(7)) {
        target = 7;
    } else {
        return;
    }
    // She was counted when she came in; moving her to a chair lets nobody new in.
    customer->stopAllActions();
    customer->walkStopped = true;
    customer->moveTowardUsingConfig(target, customer, false);
}

// Role 2 is a customer, who is seated, and role 3 the worker, who needs no customer passed on
// because he works from the job queue. Without forWhom neither does anything.
void Phase1::CharacterReachedAtDesination(int role, Character* /*arrived*/, Character* forWhom) {
    if (role == 2 && forWhom) seatCustomer(forWhom);
    if (role == 3 && forWhom) workerArrived();
}

void Phase1::seatCustomer(Character* customer) {
    customer->DisabledGlow();
    customer->NormalAnimation(-1);
    if (customer->needs.empty() && !isCashQueuePoint(customer->getDestination())) {
        // Her needs were all done while she walked here (power 1): she would wait for good.
        customer->HideThinkingPopup();
        customer->GoToCashCounter();
        return;
    }
    // For a chair, a bed or the weight machine, getting there is itself the need, so arrival books
    // it. The tutorial patient with 1, 27 and 31 has need 1 booked in chair 1 before her bubble
    // opens, which makes 27 the next one.
    const auto doneFront = [customer] {
        if (!customer->needs.empty()) customer->DoneActivity(customer->needs.front());
    };
    // Gives her the depth of her station, so that scenery in front of it covers her and scenery
    // behind does not. Without a station she keeps the depth she walked in with.
    const auto zOf = [customer](const ek::Node* node) {
        if (node) customer->setLocalZOrder(node->getLocalZOrder());
    };
    const auto showHint = [this] {
        if (Phase1Hint* overlay = tutorialActive ? getHint() : nullptr) overlay->showHint();
    };
    const int kind = customer->kind;
    // Rows are beds, columns are looks: kind 4, kind 2, then the rest. Kind 2 on bed 2 (index 1)
    // lies at {0, 80}.
    const auto lying = [kind](int bed) -> ek::Vec2 {
        const ek::Vec2 offsets[3][3] = {
            {{-10, 70}, {-15, 80}, {-36, 85}}, {{0, 70}, {0, 80}, {-26, 85}}, {{10, 70}, {10, 85}, {25, 85}}};
        const int column = kind == 4 ? 0 : kind == 2 ? 1 : 2;
        return offsets[bed][column];
    };
    // The last column of lying() would take in any kind at all, so only these three are laid down;
    // the other steps of a bed arrival run for every kind.
    const bool knownLook = kind == 1 || kind == 2 || kind == 4;

    switch (customer->getDestination()) {
        case 7:
            customer->ShowSittingCharacter({-5, -17});
            customer->ShowThinkingPopup({0, 0}, tutorialActive);
            zOf(waitingBench);
            if (!customer->needs.empty() && tutorialActive) {
                showHint();
                // On level 1 taps come on only now, when the patient sits and the hint shows what
                // to tap.
                if (CurrentLevel == 1) EnableTouch();
            }
            break;
        case 8:
            customer->ShowSittingCharacter({-17, -17});
            customer->ShowThinkingPopup({-11, 1}, tutorialActive);
            zOf(waitingBench);
            break;
        case 9:
            customer->ShowSittingCharacter({0, -17});
            customer->ShowThinkingPopup({7, 2}, tutorialActive);
            zOf(waitingBench);
            break;
        case 1:
            customer->ShowSittingCharacter(kind == 1 ? ek::Vec2(-10, 39) : ek::Vec2(-5, 39));
            doneFront();
            customer->ShowThinkingPopup({-5, 55}, tutorialActive);
            zOf(clinicChairs[0]);
            showHint();
            break;
        case 2:
            customer->ShowSittingCharacter({-5, 39});
            doneFront();
            customer->ShowThinkingPopup({5, 55}, tutorialActive);
            zOf(clinicChairs[1]);
            break;
        case 3:
            customer->ShowSittingCharacter({0, 39});
            doneFront();
            customer->ShowThinkingPopup({8, 55}, tutorialActive);
            zOf(clinicChairs[2]);
            break;
        case 4:
        // Destination 4 or 5 becomes bed index 0 or 1. Only bed 1 moves the hint on.
        case 5: {
            const int bed = customer->getDestination() - 4;
            doneFront();
            if (knownLook) customer->ShowSleepingCharacter(lying(bed), false);
            if (bed == 0) showHint();
            customer->ShowThinkingPopup({-70, -10}, tutorialActive);
            zOf(bedGroups[bed].curtain);
            break;
        }
        case 6:
            zOf(bedGroups[2].curtain);
            // The lying picture belongs to the customer and not to the mirrored curtain, so it has
            // to be flipped by itself.
            if (customer->bed) customer->bed->setScaleX(-1.0f);
            if (knownLook) customer->ShowSleepingCharacter(lying(2), false);
            doneFront();
            customer->ShowThinkingPopup({90, -10}, tutorialActive);
            if (ek::Sprite* lyingPicture = customer->bed) {
                // Actions already on the picture are stopped so they cannot fight over its scale.
                // Both steps of the new loop keep x at -1, so the mirroring holds while the height
                // goes to 0.99 and back in one second.
                lyingPicture->stopAllActions();
                lyingPicture->runAction(ek::RepeatForever::create(ek::Sequence::create(
                    ek::ScaleTo::create(0.5f, -1.0f, 0.99f), ek::ScaleTo::create(0.5f, -1.0f, 1.0f))));
            }
            break;
        case 29:
            customer->ShowBackCharacter({-10, 61});
            customer->NormalAnimationOfCustomer();
            doneFront();
            zOf(weightMachine);
            // Weighing needs no further tap: arriving queues the worker's job 29 directly, and
            // DoctorActivity sends him if he is free. Her bubble is hidden meanwhile.
            workerJobs.push_back(29);
            DoctorActivity();
            customer->NormalAnimation(-1);
            if (customer->bubble) customer->bubble->setVisible(false);
            break;
        // She only stands here, without a bubble, until WaitingChairEmpty finds her by this point.
        case 50:
            customer->NormalAnimationOfCustomer();
            break;
        // In the first five cash-queue places only the tutorial has something to do, as its last
        // step is the cash counter.
        case 56:
        case 57:
        case 58:
        case 59:
        case 60:
            showHint();
            break;
        default:
            break;
    }
}
