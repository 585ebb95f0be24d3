/*
 * Builds a screen of six age rows and turns a tap on one of them into a move to the story scene.
 * init picks the layout from two stored settings, adds the frame and schedules the banner, then
 * HW1CreatePopup adds the title and the parked buttons and hands over to createScrollNew for the
 * rows. LangBTNPressed maps the tapped row back to its index, repaints the rows and schedules the
 * exit. The actions running on _content double as a lock: while one of them is running, row taps
 * are dropped.
 */
#include "frontend/AgeSelectPopup.h"

#include "actions/Actions.h"
#include "core/ChoiceList.h"
#include "core/Effects.h"
#include "core/Globals.h"
#include "core/MultiLanguage.h"
#include "core/NodeBuilders.h"
#include "core/PopupParts.h"
#include "core/SC9Sprite.h"
#include "core/ScreenSetup.h"
#include "core/Sounds.h"
#include "core/demoClass.h"
#include "frontend/StoryScreen.h"
#include "scene/Create.h"
#include "scene/Director.h"
#include "scene/Label.h"
#include "scene/Sprite.h"
#include "storage/Settings.h"
#include "ui/Button.h"
#include "ui/ScrollView.h"

namespace {

const char* const kFont = "TiltWarp-Regular-VariableFont_XROT,YROT.ttf";
const ek::Vec2 kParked(100000.0f, 100000.0f);
constexpr int kFirstButtonTag = 5000;
constexpr float kInnerHeight = 686.0f;
constexpr float kButtonHeight = 100.0f;
constexpr float kButtonStep = 106.0f;

ek::Settings& settings() {
    return ek::Settings::getInstance();
}

// When no story scene can be created, the current scene simply stays.
void toStory() {
    if (ek::Scene* story = StoryScreen::createScene()) ek::Director::getInstance()->replaceScene(story);
}

}  // namespace

const char* const AgeSelectPopup::kAgeTexts[kAgeCount] = {
    "5 and under", "6-8", "9-12", "13-15", "16-17", "18 and over",
};

AgeSelectPopup* AgeSelectPopup::create() {
    return ek::createWithInit<AgeSelectPopup>();
}

ek::Scene* AgeSelectPopup::createScene() {
    return sceneWithHouseAds(create());
}

// Hiding the banner here as well covers a popup that goes away without a row having been tapped.
AgeSelectPopup::~AgeSelectPopup() {
    demoClass::hideSQBannerAd();
    _buttons.clear();
}

bool AgeSelectPopup::init() {
    if (!ek::Layer::init()) return false;
    const bool bannerOnAgeScreen = settings().getBoolForKey("showadonagescreen");
    // Full width needs both settings to be false. With the flag still unset but the banner setting
    // on, the narrow layout is used.
    _fullWidth = !settings().getBoolForKey("isGamePlayFirstTime") && !bannerOnAgeScreen;
    _selected = 0;

    _touchListener =
        addTouchForwarding(this, &AgeSelectPopup::onTouchesBegan, &AgeSelectPopup::onTouchesMoved,
                           &AgeSelectPopup::onTouchesEnded, true);

    const ChoiceScreenFrame frame = addChoiceScreenFrame(this);
    _background = frame.background;
    _content = frame.content;
    // The setting is read again when the delay ends, so a change within those 0.05 s counts for
    // the banner but not for the layout. Until this sequence is over, row taps are ignored.
    _content->runAction(ek::Sequence::create(ek::DelayTime::create(0.05f), ek::CallFunc::create([this] {
                                                 if (settings().getBoolForKey("showadonagescreen"))
                                                     demoClass::showSQBannerAd(this, "");
                                             })));

    // Both names must be set before HW1CreatePopup, because the rows are created with
    // _normalFrame.
    _normalFrame = "SC9_LS_Normal.png";
    _selectedFrame = "SC9_LS_Selected.png";
    HW1CreatePopup();
    return true;
}

void AgeSelectPopup::update(float) {}

void AgeSelectPopup::HW1CreatePopup() {
    // In full width the title follows the window: a width of 1280 gives x = 540. Otherwise it
    // starts from 625 and moves by half of WidthAdjust.
    const float titleX = _fullWidth ? ek::Director::getInstance()->getWinSize().width * 0.5f - 100.0f
                                    : 625.0f + WidthAdjust * 0.5f;
    createLabelTTF(_content, "Select Age", kFont, 50, ek::Vec2(350.0f, 50.0f), ek::Vec2(titleX, 720.0f),
                   ek::Color4B::BLACK, 0.0f);

    _done = SC9Sprite::create("LS_DoneBtn.png");
    _done->setScale9PrefSize(ek::Size(170.0f, 70.0f), 0.0f, 0.0f, 0.0f, 0.0f);
    _content->addChild(_done);
    const ek::Size doneSize = _done->getContentSize();
    createLabelTTF(_done, "Done", kFont, 50, ek::Vec2(100.0f, 45.0f),
                   ek::Vec2(doneSize.width / 2.0f, doneSize.height / 2.0f), ek::Color4B::WHITE, 0.0f);
    _done->setPosition(917.0f + WidthAdjust * 0.5f, 723.0f);
    _done->setPosition(kParked);

    _closeButton = createSprite(_content, "Shop_close.png", kParked);
    createScrollNew();
}

void AgeSelectPopup::createScrollNew() {
    _scroll = createChoiceScroll(_content, _fullWidth, 339.0f);
    _scroll->setTouchEnabled(false);
    const float innerWidth = _scroll->getContentSize().width;
    _scroll->setInnerContainerSize(ek::Size(innerWidth, kInnerHeight));

    const ek::Size size(choiceRowWidth(_fullWidth), kButtonHeight);
    // 686 - 66.67 is cut to 619, and each row sits 106 lower, so the last of the six is at y = 89.
    float y = static_cast<float>(static_cast<int>(kInnerHeight - 200.0f / 3.0f));
    const float x = static_cast<float>(static_cast<int>(innerWidth / 2.0f));
    for (int i = 0; i < kAgeCount; ++i, y -= kButtonStep) {
        ek::ui::Button* button = createChoiceRow(
            _scroll, _normalFrame, size, kFirstButtonTag + i, ek::Vec2(x, y),
            [this](ek::Ref* sender, ek::ui::Widget::TouchEventType type) { LangBTNPressed(sender, type); });
        // Rows are stored in tag order, so the row tagged 5000 + i is found at index i.
        _buttons.emplace_back(button);
        ek::Label* label = ek::Label::createWithSystemFont(MultiLanguage(kAgeTexts[i]), "Arial", 50.0f,
                                                           ek::Size(310.0f, 48.0f), ek::TextHAlignment::LEFT,
                                                           ek::TextVAlignment::CENTER);
        // A row without a label is still stored and can still be tapped; the loop header moves y
        // on regardless.
        if (!label) continue;
        label->setOverflow(ek::Label::Overflow::SHRINK);
        // Anchored at the middle of its left edge, so the text box begins 60 units into the row,
        // whatever the row's width.
        label->setAnchorPoint(ek::Vec2(0.0f, 0.5f));
        label->setPosition(60.0f, size.height / 2.0f);
        label->setTextColor(ek::Color4B(95, 95, 95, 255));
        label->setName("AgeText");
        button->addChild(label);
    }
}

// Returns null for an index out of range, which includes every index before createScrollNew has
// run.
ek::ui::Button* AgeSelectPopup::getButton(int index) const {
    if (index < 0 || index >= static_cast<int>(_buttons.size())) return nullptr;
    return _buttons[static_cast<std::size_t>(index)].get();
}

void AgeSelectPopup::LangBTNPressed(ek::Ref* sender, ek::ui::Widget::TouchEventType type) {
    if (type != ek::ui::Widget::TouchEventType::ENDED) return;
    // Drops a second tap while the exit of the first is pending, so the scene change is not
    // scheduled twice.
    if (_content->getNumberOfRunningActions() > 0) return;
    auto* button = dynamic_cast<ek::ui::Button*>(sender);
    if (!button) return;
    // Tag 5003 gives index 3, the "13-15" row. A tag outside the six rows is ignored by the next
    // check.
    const int index = button->getTag() - kFirstButtonTag;
    if (index < 0 || index >= kAgeCount) return;
    TapSound();
    TapEffect2(button);
    _content->runAction(ek::DelayTime::create(0.1f));
    // The old row is reset before the new one is painted. In the reverse order, tapping the row
    // that is already selected would leave it with the normal picture.
    if (ek::ui::Button* previous = getButton(_selected)) setChoicePicture(previous, _normalFrame);
    _selected = index;
    setChoicePicture(button, _selectedFrame);

    _content->runAction(ek::Sequence::create(
        ek::DelayTime::create(0.25f), ek::CallFunc::create([this] {
            // With the flag already true there is nothing to store, and the story opens straight
            // from this callback, 0.25 s after the tap.
            if (settings().getBoolForKey("isGamePlayFirstTime")) {
                demoClass::hideSQBannerAd();
                toStory();
                return;
            }
            settings().setBoolForKey("isGamePlayFirstTime", true);
            settings().flush();
            demoClass::hideSQBannerAd();
            // On this path the story opens 0.25 + 0.2 = 0.45 s after the tap. The closing 1 s
            // delay keeps _content busy after toStory, so further taps are still dropped.
            _content->runAction(ek::Sequence::create(
                ek::DelayTime::create(0.2f), ek::CallFunc::create(toStory), ek::DelayTime::create(1.0f)));
        })));
}

// Needs a successful init first, since the listener is empty until then; the same goes for
// DisableTouch.
void AgeSelectPopup::EnableTouch() {
    _touchListener->setEnabled(true);
}

void AgeSelectPopup::DisableTouch() {
    _touchListener->setEnabled(false);
}
