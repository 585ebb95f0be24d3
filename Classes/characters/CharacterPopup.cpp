/*
 * Runs a bubble that shows a need as a picture, with two bars that drain one after the other.
 * setCustomerActivity queues the need, usually behind a thinking placeholder, and ShowPopup then
 * either plays the placeholder or reveals the need at once, so it has to be called second. A
 * reveal empties the queue and normally starts the green bar; its end starts the heart bar, and
 * the end of that can shrink the bubble and tell the parent Character that its time is over.
 * Meanwhile update() turns the heart bar's level into the character's mood. With no Character as
 * parent the bubble takes the station paths, which show no heart bar and do not hide themselves
 * when it runs out.
 */
#include "characters/CharacterPopup.h"

#include <cstdint>

#include "actions/Actions.h"
#include "actions/Animate.h"
#include "actions/Ease.h"
#include "areas/PlayArea.h"
#include "base/Log.h"
#include "characters/Character.h"
#include "core/Globals.h"
#include "core/NodeBuilders.h"
#include "hud/Balances.h"
#include "hud/TopPanel.h"
#include "hud/Tunings.h"
#include "platform/Seams.h"
#include "promotion/LocalAds.h"
#include "render/Animation.h"
#include "scene/Create.h"
#include "scene/Director.h"
#include "scene/Label.h"

namespace {

// Need pictures by area: needs first..last show `picture`; with `number` set the picture is a format
// filled with number + (need - first), for rows that count up ("Popup_Medicine_1.png" to "_4").
struct NeedPicture {
    // Both ends are inclusive, so a row for a single need repeats its number.
    int first;
    int last;
    const char* picture;
    // Zero marks a plain file name, so a counted row has to start from a number other than 0.
    int number;
};

// clang-format off
const NeedPicture kHospitalPictures[] = {
    {1, 3, "Popup_ClinicChair_1.png", 0},          {4, 6, "Popup_Phase1_Bed_1.png", 0},
    {11, 11, "Popup_NewsPaper.png", 0},            {21, 21, "Popup_Trolley_Item_1.png", 0},
    {22, 22, "DoctorThinkingPopup.png", 0},        {23, 23, "Popup_Trolley_Item_2.png", 0},
    {24, 24, "Popup_Trolley_Item_8.png", 0},       {25, 25, "Popup_Trolley_Item_9.png", 0},
    {26, 26, "Popup_Trolley_Item_4.png", 0},       {27, 27, "Popup_Trolley_Item_5.png", 0},
    {28, 28, "Popup_Trolley_Item_7.png", 0},       {29, 29, "Popup_Phase1WeightMachine_1.png", 0},
    {30, 30, "Popup_Trolley_Item_3.png", 0},       {31, 34, "Popup_Medicine_%d.png", 1},
    {36, 36, "Popup_WaterBottle_3.png", 0},
};

// Need numbers mean something only within one area: 11 is a bath here and a newspaper in the table
// above. Gaps are allowed; a need in no row has no picture.
const NeedPicture kMomCarePictures[] = {
    {11, 12, "Phase2_Thinking_Bath.png", 0},        {13, 13, "Phase2_Thinking_Coffee.png", 0},
    {14, 14, "Phase2_Thinking_Newspaper.png", 0},   {15, 15, "Phase2_Thinking_Salad.png", 0},
    {18, 19, "Phase2_Thinking_Dinning_1.png", 0},   {20, 20, "Phase2_Thinking_Choco.png", 0},
    {21, 21, "Phase2_Thinking_Milk.png", 0},        {22, 22, "Phase2_Thinking_Egg.png", 0},
    {25, 27, "Phase2_Thinking_Juicer_Chair_1.png", 0}, {28, 29, "Phase2_Thinking_YogaMate.png", 0},
    {30, 31, "Phase2_Thinking_MusicChair_1.png", 0}, {34, 34, "Phase2_Thinking_2.png", 0},
    {35, 35, "Phase2_Thinking_5.png", 0},           {36, 36, "Phase2_Thinking_6.png", 0},
    {37, 37, "Phase2_Thinking_1.png", 0},           {38, 38, "Phase2_Thinking_3.png", 0},
    {39, 39, "Phase2_Thinking_4.png", 0},           {40, 42, "Phase2_Thinking_HeadPhone_%d.png", 1},
    {47, 47, "Phase2_Thinking_Sandwich.png", 0},    {54, 54, "Phase2_Thinking_Sandwich_Coffee.png", 0},
    {55, 55, "Phase2_Thinking_shampoo.png", 0},     {57, 57, "Phase2_Thinking_Servant.png", 0},
    {59, 59, "Phase2_Thinking_Flower.png", 0},      {60, 60, "Phase2_Thinking_JuiceMachine_1.png", 0},
    {61, 61, "Phase2_Thinking_JuiceMachine_2.png", 0},
};

const NeedPicture kDeliveryPictures[] = {
    {12, 14, "Popup_P3_Mamma_Bed_N_1.png", 0},      {15, 17, "Popup_P3_BabyBed_1.png", 0},
    {18, 18, "Popup_P3_Towel.png", 0},              {19, 20, "Popup_P3_BabyBath_1.png", 0},
    {21, 22, "Popup_P3_WeightMachine_1.png", 0},    {23, 24, "Popup_P3_BathBed_1.png", 0},
    {25, 25, "Popup_P3_CashCounter_Tool_4.png", 0}, {26, 26, "Popup_P3_CashCounter_Tool_2.png", 0},
    {27, 27, "Popup_P3_CashCounter_Tool_3.png", 0}, {28, 28, "Popup_P3_CashCounter_Tool_1.png", 0},
    {29, 29, "Popup_P3_Coffee_3.png", 0},           {30, 30, "Popup_P3_CupboardItem_3.png", 0},
    {31, 31, "Popup_P3_CupboardItem_5.png", 0},     {32, 32, "Popup_P3_CupboardItem_1.png", 0},
    {33, 33, "Popup_P3_CupboardItem_4.png", 0},     {34, 34, "Popup_P3_CupboardItem_2.png", 0},
    {35, 35, "Popup_P3_ChangingRoom.png", 0},       {36, 36, "Popup_P3_Medicine_1.png", 0},
    {37, 37, "Popup_P3_Medicine_2.png", 0},         {38, 40, "Popup_P3_FoodItem_%d.png", 1},
    {42, 42, "DoctorThinkingPopup.png", 0},         {43, 43, "Popup_P3_CupboardItem_45.png", 0},
    {44, 49, "P3_BabyPopup_%d.png", 1},             {50, 50, "DoctorThinkingPopup.png", 0},
};

const NeedPicture kPlayHousePictures[] = {
    {12, 15, "P4_Popup_25.png", 0}, {16, 19, "P4_Popup_26.png", 0}, {20, 21, "P4_Popup_1.png", 0},
    {22, 23, "P4_Popup_6.png", 0},  {24, 24, "P4_Popup_22.png", 0}, {25, 25, "P4_Popup_21.png", 0},
    {26, 26, "P4_Popup_20.png", 0}, {27, 27, "P4_Popup_16.png", 0}, {28, 28, "P4_Popup_19.png", 0},
    {29, 29, "P4_Popup_18.png", 0}, {30, 30, "P4_Popup_17.png", 0}, {31, 32, "P4_Popup_2.png", 0},
    {33, 33, "P4_Popup_13.png", 0}, {34, 34, "P4_Popup_5.png", 0},  {35, 35, "P4_Popup_11.png", 0},
    {36, 36, "P4_Popup_7.png", 0},  {37, 37, "P4_Popup_10.png", 0}, {38, 38, "P4_Popup_12.png", 0},
    {39, 39, "P4_Popup_15.png", 0}, {40, 40, "P4_Popup_9.png", 0},  {41, 41, "P4_Popup_23.png", 0},
    {42, 42, "P4_Popup_24.png", 0}, {53, 53, "P4_Popup_8.png", 0},
};

// Rows need not be in ascending order, as the lookup scans them all; needs 12 and 47 share a
// picture.
const NeedPicture kKidsParkPictures[] = {
    {12, 12, "Phase2_Thinking_Balloon.png", 0},     {47, 47, "Phase2_Thinking_Balloon.png", 0},
    {14, 14, "Phase2_Thinking_IceCream.png", 0},    {16, 16, "Phase2_Thinking_Candy.png", 0},
    {17, 17, "Phase2_Thinking_Servant.png", 0},     {18, 18, "Phase2_Thinking_Ball.png", 0},
    {19, 19, "Phase2_Thinking_RockAtack.png", 0},   {20, 20, "Phase2_Thinking_Rake.png", 0},
    {21, 21, "Phase2_Thinking_Bucket.png", 0},      {22, 22, "Phase2_Thinking_Digger.png", 0},
    {23, 23, "Phase2_Thinking_ShowerCane.png", 0},  {24, 26, "Phase2_Thinking_Swing_1.png", 0},
    {27, 27, "Phase2_Thinking_Swimming.png", 0},    {28, 28, "Phase2_Thinking_Ring.png", 0},
    {29, 29, "Phase2_Thinking_Socks.png", 0},       {30, 30, "Phase2_Thinking_Duck.png", 0},
    {31, 31, "Phase2_Thinking_JumpingWire.png", 0}, {32, 32, "Phase2_Thinking_Gloves.png", 0},
    {33, 34, "Phase2_Thinking_Carpet.png", 0},      {35, 36, "Phase2_Thinking_Climb.png", 0},
    {37, 37, "Phase2_Thinking_WaterTub.png", 0},    {38, 39, "Phase2_Thinking_Horse_1.png", 0},
    {40, 40, "Phase2_Thinking_Jumping.png", 0},     {46, 46, "Phase2_Thinking_SandPlay.png", 0},
    {48, 48, "Phase2_Thinking_Combo_Rake_Tub.png", 0}, {49, 49, "Phase2_Thinking_Combo_Digger_Tub.png", 0},
};
// clang-format on

struct AreaPictures {
    // Points at one of the constant tables above, which live as long as the program, so nothing is
    // owned or freed.
    const NeedPicture* rows;
    std::size_t count;
};

// Takes the array by reference so that the compiler supplies its length; a row added to a table is
// counted without another edit.
template <std::size_t N>
AreaPictures picturesOf(const NeedPicture (&rows)[N]) {
    return {rows, N};
}

AreaPictures areaPictures(int area) {
    switch (area) {
        case 1:
            return picturesOf(kHospitalPictures);
        case 2:
            return picturesOf(kMomCarePictures);
        case 3:
            return picturesOf(kDeliveryPictures);
        case 4:
            return picturesOf(kPlayHousePictures);
        case 5:
            return picturesOf(kKidsParkPictures);
        default:
            // An unknown area gets a count of 0, so the lookup loop never touches the null
            // pointer.
            return {nullptr, 0};
    }
}

// The picture file of a need in an area, or "" when the need has none there.
std::string needPictureFile(int area, int need) {
    const AreaPictures pictures = areaPictures(area);
    for (std::size_t i = 0; i < pictures.count; ++i) {
        const NeedPicture& row = pictures.rows[i];
        if (need < row.first || need > row.last) continue;
        if (row.number == 0) return row.picture;
        // Need 33 in area 1 falls in the row {31, 34, ..., 1}: 1 + 33 - 31 = 3, giving
        // "Popup_Medicine_3.png".
        return ek::formatString(row.picture, row.number + need - row.first);
    }
    return "";
}

// Destinations at which a reveal gives no appreciation bonus.
const int kWaitingPlaces[] = {7, 8, 9, 10, 43, 44, 45, 46};
// Destinations in area 3 where the green bar runs after a reveal; elsewhere in that area it is set
// to 0.
const int kDeliveryWaiting[] = {8, 9, 10};
// Destinations in area 3 where ResumeProgress leaves both bars stopped.
const int kDeliveryBeds[] = {12, 13, 14};

template <std::size_t N>
bool isOneOf(int value, const int (&list)[N]) {
    for (int item : list) {
        if (item == value) return true;
    }
    return false;
}

// A picture from its file, or an empty sprite standing in for a missing one.
ek::Sprite* pictureOrEmpty(const std::string& file) {
    // Callers use the result without a null test, so a missing file has to yield a sprite that can
    // still be positioned, hidden and given children.
    ek::Sprite* sprite = ek::Sprite::create(file);
    return sprite ? sprite : ek::Sprite::create();
}

// A uniform draw in [0, 1).
float unitRandom() {
    return static_cast<float>(static_cast<double>(ek::Random::arc4random()) / 4294967296.0);
}

}  // namespace

CharacterPopup* CharacterPopup::create() {
    return ek::createWithInit<CharacterPopup>();
}

// The popup's parent here is the scene and not a Character, so owner() is null and ShowPopup takes
// the station paths.
ek::Scene* CharacterPopup::createScene() {
    ek::Scene* scene = ek::Scene::create();
    if (!scene) return nullptr;
    if (CharacterPopup* popup = create()) scene->addChild(popup);
    scene->scheduleOnce([](float) { AddLocalAdsClass(nullptr); }, 0.3f, "AddLocalAds");
    return scene;
}

// Builds all child nodes once; later calls only change textures, visibility and percentages, so
// the other methods use these pointers without testing them.
bool CharacterPopup::init() {
    if (!ek::Layer::init()) return false;
    appreciationTexts = {"Quick!", "Nice!", "Cool!", "Great!"};
    progressEnabled = true;

    popupBack = pictureOrEmpty("Character_Popup.png");
    // A negative anchor puts the pivot a fifth of the bubble's height below its lower edge, so the
    // bubble grows and turns about a point beneath it.
    popupBack->setAnchorPoint(ek::Vec2(0.5f, -0.2f));
    popupBack->setPosition(ek::Vec2(0, 0));
    // The bubble starts shrunk to nothing; the reveals scale it to 1, and scale 0 is also how it
    // is hidden again.
    popupBack->setScale(0);
    addChild(popupBack);
    // Measured in the bubble's own space, which is what its children are placed in.
    const ek::Vec2 centre = centreOf(popupBack);

    popupProgress = ek::ProgressTimer::create(pictureOrEmpty("Character_PopupProgress.png"));
    popupProgress->setType(ek::ProgressTimer::Type::BAR);
    popupProgress->setMidpoint(ek::Vec2(0, 0));
    // Change only along y from a midpoint at the bottom: the fill sinks from the top as the
    // percentage falls.
    popupProgress->setBarChangeRate(ek::Vec2(0, 1));
    popupProgress->setPosition(centre);
    popupBack->addChild(popupProgress);
    popupProgress->setPercentage(100);

    // Pointers to the members let one loop create all four sprites. They share a placeholder
    // texture and stay hidden until setTextures gives them a real one.
    ek::Sprite** pictures[] = {&needPicture, &coinPicture1, &coinPicture2, &coinPicture3};
    for (ek::Sprite** picture : pictures) {
        *picture = pictureOrEmpty("Character_Popup.png");
        (*picture)->setPosition(centre);
        (*picture)->setVisible(false);
        popupBack->addChild(*picture);
    }

    mainProgressBack = pictureOrEmpty("HeartProgress_1.png");
    mainProgressBack->setPosition(ek::Vec2(0, 22));
    mainProgressBack->setVisible(false);
    // Attached to the layer and not to the bubble, so scaling the bubble to 0 does not hide this
    // bar; it needs its own visibility switch.
    addChild(mainProgressBack);
    mainProgress = ek::ProgressTimer::create(pictureOrEmpty("HeartProgress_2.png"));
    mainProgress->setType(ek::ProgressTimer::Type::BAR);
    mainProgress->setMidpoint(ek::Vec2(0, 0));
    // Change only along x from the left edge: the right end of the fill moves left as the
    // percentage falls, and createHeart places its hearts to follow that end.
    mainProgress->setBarChangeRate(ek::Vec2(1, 0));
    mainProgress->setPosition(centreOf(mainProgressBack));
    mainProgressBack->addChild(mainProgress);
    mainProgress->setPercentage(100);
    ek::Sprite* overlay = pictureOrEmpty("HeartProgress_3.png");
    overlay->setPosition(centreOf(mainProgressBack));
    // Drawn over the fill at order 1; the floating hearts use order 10 and so pass in front of it.
    mainProgressBack->addChild(overlay, 1);

    rightSign = pictureOrEmpty("CommonDone.png");
    rightSign->setPosition(ek::Vec2(centre.x, centre.y - 100));
    rightSign->setVisible(false);
    popupBack->addChild(rightSign);

    // The bar starts at 100, so the first update() with a running scene moves this to stage 1 and
    // triggers that animation.
    moodStage = 0;

    touchListener = ek::EventListenerTouchOneByOne::create();
    touchListener->onTouchBegan = [this](ek::Touch* t, ek::Event* e) { return onTouchesBegan(t, e); };
    touchListener->onTouchMoved = [this](ek::Touch* t, ek::Event* e) { onTouchesMoved(t, e); };
    touchListener->onTouchEnded = [this](ek::Touch* t, ek::Event* e) { onTouchesEnded(t, e); };
    ek::EventDispatcher* dispatcher = ek::Director::getInstance()->getEventDispatcher();
    dispatcher->addEventListenerWithSceneGraphPriority(touchListener.get(), this);
    dispatcher->setEnabled(true);

    scheduleUpdate();
    return true;
}

// Looked up on each call, so it follows a change of parent. It is null when there is no parent or
// the parent is of another type, and callers have to allow for that.
Character* CharacterPopup::owner() const {
    return dynamic_cast<Character*>(getParent());
}

void CharacterPopup::hidePictures() {
    needPicture->setVisible(false);
    coinPicture1->setVisible(false);
    coinPicture2->setVisible(false);
    coinPicture3->setVisible(false);
}

// Queues a need and draws whatever is at the front, which may be an earlier entry. For an ordinary
// character with an empty queue, need 31 leaves {kThinking, 31} and shows the thinking dots; 31 is
// drawn once popThinking has removed the placeholder.
void CharacterPopup::setCustomerActivity(int need, int bed) {
    bedNumber = bed;
    if (Character* character = owner()) {
        if (character->getRole() != 3) {
            // No placeholder goes before a payment or while a hint is shown, so ShowPopup can
            // reveal those directly.
            if (character->getActivity() != kPay && !isHintDisplay) pictureQueue.push_back(kThinking);
        } else {
            // Role 3 has no patience bar: it is made transparent here, and revealForCharacter does
            // not start it. The background depends on whether the character stands above y 465.
            popupProgress->setOpacity(0);
            popupBack->setTexture(character->getPositionY() > 465 ? "Character_Popup2.png"
                                                                  : "Character_Popup.png");
        }
    }
    pictureQueue.push_back(need);
    // Ends the endless dots animation, which would otherwise keep replacing the texture set below.
    needPicture->stopAllActions();
    // setTextures only switches pictures on, so leftovers such as the coins of a payment must be
    // hidden first.
    hidePictures();
    setTextures(pictureQueue.front(), bedNumber);
}

// Loads the pictures of one queue entry and makes them visible; it starts no bar and does not
// scale the bubble. A need without a picture in the current area changes nothing.
void CharacterPopup::setTextures(int need, int bed) {
    if (need == kThinking) {
        needPicture->setTexture("Popup_Thinking.png");
        needPicture->setVisible(true);
        ek::Animation* dots = ek::Animation::create();
        for (const char* frame :
             {"Popup_Thinking.png", "Popup_Thinking1.png", "Popup_Thinking2.png", "Popup_Thinking3.png"}) {
            dots->addSpriteFrameWithFile(frame);
        }
        dots->setDelayPerUnit(0.2f);
        // An animation without frames takes no time, and repeating that forever would never let a
        // frame finish.
        if (!dots->getFrames().empty())
            needPicture->runAction(ek::RepeatForever::create(ek::Animate::create(dots)));
        return;
    }
    if (need == kPay) {
        ek::Sprite* coins[] = {needPicture, coinPicture1, coinPicture2, coinPicture3};
        for (int i = 0; i < 4; ++i) {
            coins[i]->setTexture("SingleCoin.png");
            // The four coins form a stack, each 6 higher than the last: y is 32, 38, 44 and 50.
            coins[i]->setPosition(ek::Vec2(39, 32 + 6 * i));
            coins[i]->setVisible(true);
        }
        return;
    }
    const std::string picture = needPictureFile(CurrentPhase, need);
    if (picture.empty()) return;
    needPicture->setTexture(picture);
    needPicture->setVisible(true);
    // In area 3 the needs 15 to 17 also show a bed number, borrowing the first coin sprite for it;
    // -1 stands for no bed. Bed 2 loads "P3_Popup_Number_2.png".
    if (CurrentPhase == 3 && need >= 15 && need <= 17 && bed != -1) {
        coinPicture1->setTexture(ek::formatString("P3_Popup_Number_%d.png", bed));
        coinPicture1->setVisible(true);
    }
}

// Chooses the reveal from the front of the queue, the parent and the hint flag. With thinkingFirst
// a placeholder is played out before the need; without it the placeholder is dropped and the need
// appears at once, unless a second placeholder was queued behind the first.
void CharacterPopup::ShowPopup(bool thinkingFirst) {
    const bool thinking = !pictureQueue.empty() && pictureQueue.front() == kThinking;
    if (!owner()) {
        if (thinking && thinkingFirst) {
            thinkingRevealForStation();
        } else {
            revealForStation();
        }
        return;
    }
    if (!thinking || isHintDisplay) {
        revealForCharacter();
        return;
    }
    if (thinkingFirst) {
        thinkingRevealForCharacter();
        return;
    }
    popThinking();
    if (!pictureQueue.empty() && pictureQueue.front() == kThinking && !isHintDisplay) {
        thinkingRevealForCharacter();
    } else {
        revealForCharacter();
    }
}

// Drops the front entry and loads the next one's texture, but leaves every picture hidden. The
// reveal that follows turns needPicture on again, so a caller must go on to one.
void CharacterPopup::popThinking() {
    if (!pictureQueue.empty()) pictureQueue.pop_front();
    // Only reached with a need behind the placeholder; an empty queue keeps the last picture.
    if (!pictureQueue.empty()) setTextures(pictureQueue.front(), bedNumber);
    // Comes after setTextures because that may have started the dots for another placeholder; the
    // thinking reveal starts them afresh.
    needPicture->stopAllActions();
    hidePictures();
}

// Shows the need and restarts the green bar. It uses owner() untested, so it may be called only
// with a Character as parent, as ShowPopup ensures.
void CharacterPopup::revealForCharacter() {
    Character* character = owner();
    // Read before the queue is cleared, as the bonus test below must know whether this is a
    // payment; -1 means nothing was queued.
    const int shown = pictureQueue.empty() ? -1 : pictureQueue.front();
    // Also discards placeholders that the thinking reveal added behind the need, and from here on
    // isBusyCharacter returns false.
    pictureQueue.clear();
    needPicture->setVisible(true);
    popupProgress->setVisible(true);

    // The green bar still holds what was left from the previous need, so this test must come
    // before the reset to 100. Together with the coin toss inside addAppreciation, the bonus comes
    // up in about one case in four.
    if (!isOneOf(character->getDestination(), kWaitingPlaces) && shown != kPay &&
        popupProgress->getPercentage() > 80 && ek::Random::arc4random() % 2 == 1) {
        addAppreciation();
    }

    // Two scale actions at once would fight over the size, so a running one is stopped first.
    popupBack->stopAllActions();
    ek::log("Runaction2");
    popupBack->runAction(ek::EaseBounceOut::create(ek::ScaleTo::create(1.0f, 1.0f)));

    if (!progressEnabled || character->getRole() == 3) return;
    mainProgressBack->setVisible(true);
    popupProgress->stopAllActions();
    popupProgress->setPercentage(100);
    // Delivery mothers lose patience only while they wait.
    if (CurrentPhase == 3 && !isOneOf(character->getDestination(), kDeliveryWaiting)) {
        // An empty green bar without a running action means that no countdown follows this reveal.
        popupProgress->setPercentage(0);
        return;
    }
    runGreenSequence(true);
}

// Plays the dots, then hands over to the normal reveal after 1 + 1 + 0.5 = 2.5 s. The call below
// adds to the queue behind the need: {kThinking, 31} becomes {kThinking, 31, kThinking,
// kThinking}. The pop then brings 31 to the front, and the reveal clears the rest.
void CharacterPopup::thinkingRevealForCharacter() {
    popupProgress->setVisible(false);
    setCustomerActivity(kThinking, -1);
    popupBack->stopAllActions();
    ek::log("Runaction1");
    // The action may outlive the popup, so the callback holds a weak pointer and does nothing once
    // the popup is gone.
    ek::WeakPtr<CharacterPopup> self(this);
    popupBack->runAction(ek::Sequence::create(ek::DelayTime::create(1.0f),
                                              ek::EaseBounceInOut::create(ek::ScaleTo::create(1.0f, 1.0f)),
                                              ek::DelayTime::create(0.5f), ek::CallFunc::create([self] {
                                                  if (CharacterPopup* popup = self.get()) {
                                                      popup->popThinking();
                                                      popup->ShowPopup(true);
                                                  }
                                              })));
}

// Differs from the character's reveal in that it gives no bonus, leaves the heart bar's visibility
// alone and passes false, so that the bubble stays when the time has run out.
void CharacterPopup::revealForStation() {
    pictureQueue.clear();
    needPicture->setVisible(true);
    popupBack->stopAllActions();
    popupProgress->stopAllActions();
    popupProgress->setPercentage(100);
    ek::log("Runaction4");
    popupBack->runAction(ek::EaseBounceOut::create(ek::ScaleTo::create(1.0f, 1.0f)));
    if (progressEnabled) runGreenSequence(false);
}

// Same hand-over as for a character, but the dots stay longer: 1 + 1 + 2 = 4 s until the need is
// shown. Without an owner only one placeholder is added to the queue.
void CharacterPopup::thinkingRevealForStation() {
    setCustomerActivity(kThinking, -1);
    popupBack->stopAllActions();
    ek::log("Runaction3");
    ek::WeakPtr<CharacterPopup> self(this);
    popupBack->runAction(ek::Sequence::create(ek::DelayTime::create(1.0f),
                                              ek::EaseBounceInOut::create(ek::ScaleTo::create(1.0f, 1.0f)),
                                              ek::DelayTime::create(2.0f), ek::CallFunc::create([self] {
                                                  if (CharacterPopup* popup = self.get()) {
                                                      popup->popThinking();
                                                      popup->ShowPopup(true);
                                                  }
                                              })));
}

// First half of the countdown: after a pause of 1 s the green bar falls from 100 to 0, then the
// heart bar takes over. The tuning value is seconds per percent, so 0.2 would give 20 s.
void CharacterPopup::runGreenSequence(bool hideAtEnd) {
    const float greenTime = 100.0f * getGreenProgressPassionsOfCusomer(CurrentLevel);
    ek::WeakPtr<CharacterPopup> self(this);
    popupProgress->runAction(ek::Sequence::create(ek::DelayTime::create(1.0f),
                                                  ek::ProgressFromTo::create(greenTime, 100.0f, 0.0f),
                                                  ek::CallFunc::create([self, hideAtEnd] {
                                                      if (CharacterPopup* popup = self.get()) {
                                                          popup->createHeart();
                                                          popup->drainHeartBar(hideAtEnd);
                                                      }
                                                  })));
}

// Second half of the countdown. The time is scaled by what is left, so the bar falls at the same
// speed after an interruption: if a full bar lasts 40 s, one at 50 lasts 20 s.
void CharacterPopup::drainHeartBar(bool hideAtEnd) {
    const float h = mainProgress->getPercentage();
    // One drain at a time: a bar already draining would otherwise end the visit twice.
    mainProgress->stopAllActions();
    ek::FiniteTimeAction* drain =
        ek::ProgressTo::create(getPassionsOfCustomer(CurrentLevel) * h / 100.0f, 0.0f);
    if (!hideAtEnd) {
        mainProgress->runAction(drain);
        return;
    }
    ek::WeakPtr<CharacterPopup> self(this);
    mainProgress->runAction(ek::Sequence::create(drain, ek::CallFunc::create([self] {
                                                     if (CharacterPopup* popup = self.get())
                                                         popup->AutoHidePopup();
                                                 })));
}

// Hides at once and cancels all that is pending, including a thinking hand-over or an exit begun
// by AutoHidePopup. The character is not told, the queue is kept, and the heart bar stays visible
// if it was.
void CharacterPopup::HidePopup() {
    popupProgress->stopAllActions();
    mainProgress->stopAllActions();
    popupBack->stopAllActions();
    popupBack->setScale(0);
}

// The hiding that ends a visit: the bubble shrinks for 0.5 s and only then is the character told.
// The step runs on popupBack, so a HidePopup in that half second cancels the exit as well.
void CharacterPopup::AutoHidePopup() {
    ek::log("Runaction5");
    ek::WeakPtr<CharacterPopup> self(this);
    popupBack->runAction(ek::Sequence::create(ek::EaseBounceIn::create(ek::ScaleTo::create(0.5f, 0.0f)),
                                              ek::CallFunc::create([self] {
                                                  CharacterPopup* popup = self.get();
                                                  if (!popup) return;
                                                  popup->popupProgress->stopAllActions();
                                                  popup->mainProgress->stopAllActions();
                                                  popup->popupBack->stopAllActions();
                                                  popup->popupBack->setScale(0);
                                                  // Kept as the last step: nothing of the popup is
                                                  // used once the character has been told to leave.
                                                  if (Character* character = popup->owner()) {
                                                      character->CharacterTimerOverAndExit();
                                                  }
                                              })));
}

// Only the actions stop; the percentages stay on the bars, and ResumeProgress works out the
// remaining time from them.
void CharacterPopup::PauseProgress() {
    popupProgress->stopAllActions();
    mainProgress->stopAllActions();
}

// Restarts the bar whose turn it is, judged by whether any green is left. It always asks for the
// bubble to hide at the end, unlike a station's reveal.
void CharacterPopup::ResumeProgress() {
    if (!progressEnabled) return;
    if (CurrentPhase == 3) {
        const Character* character = owner();
        // In area 3 a popup without a character, or one whose character is at a bed, stays
        // stopped.
        if (!character || isOneOf(character->getDestination(), kDeliveryBeds)) return;
    }
    // At 40 percent left the green phase gets 40 times the seconds per percent, without the 1 s
    // pause that a fresh reveal has.
    const float g = popupProgress->getPercentage();
    popupProgress->stopAllActions();
    // Both bars go on from where they stand: a green phase keeps its time left and is followed by
    // the heart chain as after a reveal, rather than the heart bar draining at once beside it.
    if (g > 0.0f) {
        mainProgress->stopAllActions();
        ek::WeakPtr<CharacterPopup> self(this);
        popupProgress->runAction(ek::Sequence::create(
            ek::ProgressFromTo::create(g * getGreenProgressPassionsOfCusomer(CurrentLevel), g, 0.0f),
            ek::CallFunc::create([self] {
                if (CharacterPopup* popup = self.get()) {
                    popup->createHeart();
                    popup->drainHeartBar(true);
                }
            })));
        return;
    }
    // The green bar is used up, so the heart bar goes on from its own level.
    drainHeartBar(true);
    // The floating hearts go on too; a chain still alive is left to run.
    if (!mainProgressBack->getChildByTag(kHeartTag)) createHeart();
}

// The hearts are children of this bar and vanish with it. One created while it is hidden is itself
// marked invisible, so after ShowMainProgress only those created later are certain to appear.
void CharacterPopup::HideMainProgress() {
    if (mainProgressBack->isVisible()) mainProgressBack->setVisible(false);
}

void CharacterPopup::ShowMainProgress() {
    if (!mainProgressBack->isVisible()) mainProgressBack->setVisible(true);
}

void CharacterPopup::HideProgressbar() {}

// Turns the bubble and its pictures; the heart bar hangs on the layer and stays upright.
void CharacterPopup::RotatePopup(float degrees) {
    popupBack->setRotation(degrees);
}

// Makes one floating heart, which after 1 s calls this method again, so a single call starts a
// chain. It ends when the heart bar reaches 0. A heart lives 2 s, so about two are in the air at a
// time.
void CharacterPopup::createHeart() {
    const float h = mainProgress->getPercentage();
    if (h == 0.0f) return;
    // The bounds belong to the lower band: exactly 75 takes the second picture, and 25 or less the
    // fourth.
    const char* file = h > 75   ? "HeartProgress_4_1.png"
                       : h > 50 ? "HeartProgress_4_2.png"
                       : h > 25 ? "HeartProgress_4_3.png"
                                : "HeartProgress_4_4.png";
    ek::Sprite* heart = pictureOrEmpty(file);
    // The tag lets ResumeProgress see that a chain is still alive and avoid starting a second one
    // beside it.
    mainProgressBack->addChild(heart, 10, kHeartTag);
    // While the bar is not draining the heart is hidden but still made, so the chain survives a
    // pause and shows again when draining resumes.
    heart->setVisible(mainProgressBack->isVisible() && mainProgress->getNumberOfRunningActions() > 0 &&
                      progressEnabled);
    // Follows the right end of the fill: x is 69 at 100 percent and 69 - 33.5 = 35.5 at 50.
    heart->setPosition(ek::Vec2(69 - 0.67f * (100 - h), 9));

    heart->runAction(ek::RepeatForever::create(
        ek::Sequence::create(ek::ScaleTo::create(0.05f, 1.2f), ek::ScaleTo::create(0.05f, 1.0f))));
    // The turns add up to zero (-5 + 10 - 5), so the wobble does not drift over its repeats.
    heart->runAction(ek::RepeatForever::create(ek::Sequence::create(
        ek::RotateBy::create(0.1f, -5), ek::RotateBy::create(0.1f, 10), ek::RotateBy::create(0.1f, -5))));
    // Sideways drift lies between -10 and 10 and the rise between 20 and 30, so successive hearts
    // take different paths.
    const float driftX = 20 * unitRandom() - 10;
    const float driftY = 10 * unitRandom() + 20;
    heart->runAction(
        ek::Sequence::create(ek::MoveBy::create(2.0f, ek::Vec2(driftX, driftY)), ek::RemoveSelf::create()));
    ek::WeakPtr<CharacterPopup> self(this);
    // Runs beside the move above: the successor comes at 1 s, and the fade covers 1.5 to 2 s,
    // ending as the heart is removed.
    heart->runAction(ek::Sequence::create(ek::DelayTime::create(1.0f), ek::CallFunc::create([self] {
                                              if (CharacterPopup* popup = self.get()) popup->createHeart();
                                          }),
                                          ek::DelayTime::create(0.5f), ek::FadeOut::create(0.5f)));
}

// Reports the heart bar and not the green one.
float CharacterPopup::getPercentage() const {
    return mainProgress->getPercentage();
}

// True only while a placeholder is at the front; false both before a need is queued and after a
// reveal.
bool CharacterPopup::isBusyCharacter() const {
    return !pictureQueue.empty() && pictureQueue.front() == kThinking;
}

bool CharacterPopup::isTappedPopup() const {
    // A hidden bubble takes no tap: shrunk to nothing, its box is still the point it shrank to.
    if (!isVisible() || !popupBack->isVisible() || popupBack->getScaleX() == 0.0f ||
        popupBack->getScaleY() == 0.0f)
        return false;
    // touchPoint and the bounding box are both in this layer's space. A bubble that is still
    // growing or shrinking has a running action and is not tappable.
    return popupBack->getBoundingBox().containsPoint(touchPoint) &&
           popupBack->getNumberOfRunningActions() == 0;
}

void CharacterPopup::addAppreciation() {
    // Tosses a coin on every call, on top of any test the caller has made.
    if (ek::Random::arc4random() % 2 == 1) return;
    if (const Character* character = owner()) {
        if (character->getRole() == 3 || character->getRole() == 4) return;
    }
    const float green = popupProgress->getPercentage();
    int word = 0;
    int bonus = 0;
    // A green bar at 95 gives "Quick! +2" and one at 85 gives "Nice! +1"; at 70 or below there is
    // no reward.
    if (green > 90) {
        word = 0;
        bonus = 2;
    } else if (green > 70) {
        word = 1;
        bonus = 1;
    } else {
        return;
    }
    const ek::Rect box = popupBack->getBoundingBox();
    showRewardLabel(
        ek::formatString("%s +%d", appreciationTexts[static_cast<std::size_t>(word)].c_str(), bonus),
        ek::Vec2(box.getMidX(), box.getMaxY()), 0.5f, 1.0f, bonus);
}

void CharacterPopup::addTips() {
    if (const Character* character = owner()) {
        if (character->getRole() == 3 || character->getRole() == 4) return;
    }
    int tip = 1;
    // The draw gives 1 to 3 from level 20 on, 1 or 2 on levels 8 to 19, and a fixed 1 below that.
    if (CurrentLevel >= 20) {
        tip = static_cast<int>(ek::Random::arc4random() % 3) + 1;
    } else if (CurrentLevel >= 8) {
        tip = ek::Random::arc4random() % 2 == 1 ? 2 : 1;
    }
    // Doubling comes after the draw, so the largest tip is 6.
    if (PowerUp == 2) tip *= 2;
    // The tip total is raised at once, while the coins themselves are credited only when the label
    // has faded.
    addTotalTips(tip);
    const ek::Rect box = popupBack->getBoundingBox();
    showRewardLabel(ek::formatString("Tips +%d", tip), ek::Vec2(box.getMidX(), box.getMaxY() - 30), 0.3f,
                    0.3f, tip);
}

// Grows and lifts a label, fades it and then credits the coins. Growing and rising run together,
// so the longer time counts: the appreciation label takes 1 s plus 0.2 s of fading before its
// coins arrive.
void CharacterPopup::showRewardLabel(const std::string& text, ek::Vec2 position, float growTime,
                                     float riseTime, int coins) {
    ek::Label* label = ek::Label::createWithTTF(text, "ARLRDBD.TTF", 30);
    if (!label) return;
    label->enableOutline(ek::Color4B::BLACK, 2);
    label->setTextColor(ek::Color4B(0, 255, 0, 255));
    label->setPosition(position);
    // Full width is reached from half and full height from nothing, so the text seems to unfold.
    label->setScale(0.5f, 0.0f);
    addChild(label, 100);
    ek::WeakPtr<CharacterPopup> self(this);
    label->runAction(ek::Sequence::create(
        ek::Spawn::create(ek::EaseBounceOut::create(ek::ScaleTo::create(growTime, 1.0f, 1.0f)),
                          ek::MoveBy::create(riseTime, ek::Vec2(0, 50))),
        ek::FadeOut::create(0.2f), ek::CallFunc::create([self, coins] {
            if (CharacterPopup* popup = self.get()) popup->creditCoins(coins);
        }),
        ek::RemoveSelf::create()));
}

// Starts the flying coins, then walks up the parents and credits the nearest PlayArea only.
void CharacterPopup::creditCoins(int coins) {
    addCoinToProgress();
    for (ek::Node* node = getParent(); node; node = node->getParent()) {
        if (auto* area = dynamic_cast<PlayArea*>(node)) {
            area->addLevelCoins(coins);
            return;
        }
    }
    ek::log("No play area holds this bubble: %d coins not credited", coins);
}

// Purely visual: five coins fly whatever the amount, which creditCoins books separately. It needs
// a grandparent node and does nothing without one.
void CharacterPopup::addCoinToProgress() {
    ek::Node* area = getParent() ? getParent()->getParent() : nullptr;
    if (!area) return;
    ek::Vec2 start = convertToWorldSpace(needPicture->getPosition()) + ek::Vec2(-40, 10);
    ek::Vec2 target = isIphone5 ? ek::Vec2(-87, 223) : ek::Vec2(464, 739);
    // The coins fly in the HUD, on the same path, so that its pause and settings popups cover them.
    ek::Node* layer = area;
    for (ek::Node* node = area; node; node = node->getParent()) {
        auto* playArea = dynamic_cast<PlayArea*>(node);
        if (TopPanel* hud = playArea ? playArea->getTopPanel() : nullptr) {
            start = hud->convertToNodeSpace(area->convertToWorldSpace(start));
            target = hud->convertToNodeSpace(area->convertToWorldSpace(target));
            layer = hud;
            break;
        }
    }
    for (int i = 0; i < 5; ++i) {
        ek::Sprite* coin = pictureOrEmpty("SingleCoin.png");
        coin->setPosition(start);
        layer->addChild(coin, kFlyingCoinZ);
        // Flipping the x scale between -1 and 1 makes the coin look as if it spins; it ends when
        // the coin is removed.
        coin->runAction(ek::RepeatForever::create(ek::Sequence::create(
            ek::ScaleTo::create(0.1f, -1.0f, 1.0f), ek::ScaleTo::create(0.1f, 1.0f, 1.0f))));
        // The coins leave 0.2 s apart, so the fifth sets off after 0.8 s and arrives at 1.3 s.
        coin->runAction(ek::Sequence::create(ek::DelayTime::create(0.2f * static_cast<float>(i)),
                                             ek::MoveTo::create(0.5f, target), ek::RemoveSelf::create()));
    }
}

void CharacterPopup::ShowRightSign() {
    rightSign->setVisible(true);
}

void CharacterPopup::HideRightSign() {
    rightSign->setVisible(false);
}

void CharacterPopup::pause() {
    ek::Layer::pause();
    // touchPoint outlasts the touch that set it, so it is reset here to keep a tap from before the
    // pause from being found by isTappedPopup afterwards.
    touchPoint = ek::Vec2(kNoTouch, kNoTouch);
}

bool CharacterPopup::onTouchesBegan(ek::Touch* touch, ek::Event* /*event*/) {
    touchPoint = convertToNodeSpace(touch->getLocation());
    // Accepting the touch is what makes its later move and end events reach this listener.
    return true;
}

void CharacterPopup::onTouchesMoved(ek::Touch* touch, ek::Event* /*event*/) {
    touchPoint = convertToNodeSpace(touch->getLocation());
    // Moves by the finger's step and not to its position, so the node keeps its offset from the
    // finger.
    if (dragNode) dragNode->setPosition(dragNode->getPosition() + touch->getDelta());
}

void CharacterPopup::onTouchesEnded(ek::Touch* touch, ek::Event* /*event*/) {
    // The point is kept after the finger lifts, so isTappedPopup can still be asked about it.
    touchPoint = convertToNodeSpace(touch->getLocation());
}

// Checks the heart bar every frame and starts a mood animation only when the stage changes.
// Between the bands the last stage holds: a falling bar gives stage 1 from 99 up, 0 around 80, 2
// around 40 and 3 from 20 down, so at 60 it is still 0.
void CharacterPopup::update(float /*dt*/) {
    const float h = mainProgress->getPercentage();
    int stage = -1;
    if (h >= 99 && moodStage != 1) {
        stage = 1;
    } else if (h >= 80 && h <= 81 && moodStage != 0) {
        stage = 0;
    } else if (h >= 40 && h <= 41 && moodStage != 2) {
        stage = 2;
    } else if (h <= 20 && moodStage != 3) {
        stage = 3;
    }
    // Nothing to do between bands or while the stage is unchanged; without this the animation
    // would restart on every frame.
    if (stage < 0) return;
    moodStage = stage;
    if (Character* character = owner()) character->NormalAnimation(moodStage);
}
