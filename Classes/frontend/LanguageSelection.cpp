/*
 * Builds a scrolling list of language rows with a Done button, keeps one row selected and applies
 * the choice when Done is tapped. init reads the stored flags that fix the layout and the first
 * selection before it builds anything, since the building steps depend on both. Row taps arrive
 * through widget callbacks and Done through the layer's own touch listener; both paths are closed
 * while _content has a running action, so the delays run on _content double as a tap lock. A timed
 * banner check runs beside this, and Done stops it before hiding the banner.
 */
#include "frontend/LanguageSelection.h"

#include "actions/Actions.h"
#include "base/Log.h"
#include "core/ChoiceList.h"
#include "core/Effects.h"
#include "core/Globals.h"
#include "core/MultiLanguage.h"
#include "core/NodeBuilders.h"
#include "core/PopupParts.h"
#include "core/SC9Sprite.h"
#include "core/ScreenSetup.h"
#include "core/Sounds.h"
#include "core/TapTests.h"
#include "core/demoClass.h"
#include "frontend/AgeSelectPopup.h"
#include "frontend/MainScreen.h"
#include "scene/Create.h"
#include "scene/Director.h"
#include "scene/Label.h"
#include "scene/Sprite.h"
#include "storage/Settings.h"
#include "ui/Button.h"
#include "ui/ScrollView.h"

namespace {

const char* const kFont = "TiltWarp-Regular-VariableFont_XROT,YROT.ttf";
// Far off the screen, so a sprite placed here exists but no finger can reach it.
const ek::Vec2 kParked(100000.0f, 100000.0f);
// A row's tag is this plus its language id; LangBTNPressed subtracts it again to find the id.
constexpr int kFirstRowTag = 5000;
constexpr float kRowHeight = 98.0f;
// Added to the row height this gives the row step: 98 + 15 = 113.
constexpr int kRowGap = 15;
const char* const kBannerCheck = "LanguageBannerCheck";

ek::Settings& settings() {
    return ek::Settings::getInstance();
}

}  // namespace

// The order is a contract: the index becomes LanguageID and also picks the flag picture, so a name
// inserted in the middle would shift the stored language of existing players. With fewer than 32
// entries the last pointers would be null.
const char* const LanguageSelection::kLanguageNames[kLanguageCount] = {
    "English(English)",
    "French(Français)",
    "German(Deutsch)",
    "Dutch(Nederlands)",
    "Chinese(中文)",
    "Italian(Italiano)",
    "Indonasian(Bahasa Indonesia)",
    "Korean(한국어)",
    "Arabic(العربية)",
    "Vietnamese(Tiếng iệt)",
    "Spanish(Español)",
    "Persian(فارسی)",
    "Portuguese(Português)",
    "Japanese(日本語)",
    "Russian(Русский)",
    "Hindi(हिंदी)",
    "Greek(Ελληνικά)",
    "Turkish(Türkçe)",
    "Thai(ไทย)",
    "Hungarian(Magyar)",
    "Malay(Bahasa Melayu)",
    "Filipino(Filipino)",
    "Tagalog(Tagalog)",
    "Punjabi(ਪੰਜਾਬੀ)",
    "Hausa(Hausa)",
    "Myanmar(မြန်မာ)",
    "Ukrainian(Українська)",
    "Romanian(Română)",
    "Tamil(தமிழ்)",
    "Bengali(বাংলা)",
    "Telugu(తెలుగు)",
    "Polish(Polski)",
};

LanguageSelection* LanguageSelection::create() {
    return ek::createWithInit<LanguageSelection>();
}

ek::Scene* LanguageSelection::createScene() {
    return sceneWithHouseAds(create());
}

LanguageSelection::~LanguageSelection() {
    // Cleared here as well as on a tap, so the flag also falls when the popup is taken down from
    // outside, for instance together with its scene.
    isLanguageScreen = false;
    _rows.clear();
}

bool LanguageSelection::init() {
    if (!ek::Layer::init()) return false;
    isLanguageScreen = true;

    // Either flag puts the square banner beside the list. _fullWidth is the opposite and has to be
    // set before HW1CreatePopup, which lays out the title, the button and the rows by it.
    const bool withBanner =
        settings().getBoolForKey("isGamePlayFirstTime") || settings().getBoolForKey("showadonlanguage");
    if (withBanner) demoClass::showSQBannerAd(this, "");
    _fullWidth = !withBanner;
    // -1 means that nothing is chosen yet: no row is marked and Done stays hidden until the first
    // row tap. Otherwise the language in use starts as the selection.
    _selected = settings().getBoolForKey("isLanguageFirstTime") ? -1 : LanguageID;

    _touchListener =
        addTouchForwarding(this, &LanguageSelection::onTouchesBegan, &LanguageSelection::onTouchesMoved,
                           &LanguageSelection::onTouchesEnded, true);

    const ChoiceScreenFrame frame = addChoiceScreenFrame(this);
    _background = frame.background;
    _content = frame.content;

    _normalFrame = "SC9_LS_Normal.png";
    _selectedFrame = "SC9_LS_Selected.png";
    _rowSize = ek::Size(585.0f + WidthAdjust / 1.15f, kRowHeight);
    HW1CreatePopup();

    // The first check waits 1 s, later ones follow at 0.3 s. The key is what stopUpdates needs to
    // find this timer again.
    schedule([this](float dt) { update(dt); }, 0.3f, ek::Scheduler::REPEAT_FOREVER, 1.0f, kBannerCheck);
    return true;
}

void LanguageSelection::HW1CreatePopup() {
    _title = createLabelTTF(_content, "Select Language", kFont, 70, ek::Vec2(330.0f, 70.0f),
                            ek::Vec2(580.0f + WidthAdjust * 0.5f, 710.0f), ek::Color4B::BLACK, 0.0f);

    _done = SC9Sprite::create("LS_DoneBtn.png");
    _done->setPosition(889.0f + WidthAdjust * 0.5f, 715.0f);
    _content->addChild(_done);
    // A hidden Done is also dead, because onTouchesBegan tests its visibility; so -1 can't be
    // stored as a language.
    _done->setVisible(_selected != -1);
    const ek::Size doneSize = _done->getContentSize();
    createLabelTTF(_done, "Done", kFont, 70, ek::Vec2(200.0f, 70.0f),
                   ek::Vec2(doneSize.width / 2.0f + 3.0f, doneSize.height / 2.0f + 3.0f), ek::Color4B::WHITE,
                   0.0f);

    // With no banner the pair is placed around the middle of the window: at a width of 1024 the
    // title goes to x 337 and Done to x 712.
    if (_fullWidth) {
        const float width = ek::Director::getInstance()->getWinSize().width;
        if (_title) _title->setPosition(width * 0.5f - 175.0f, 710.0f);
        _done->setPosition(width * 0.5f + 200.0f, 715.0f);
    }
    _closeButton = createSprite(_content, "Shop_close.png", kParked);
    createScrollNew();
}

void LanguageSelection::createScrollNew() {
    _scroll = createChoiceScroll(_content, _fullWidth, 329.0f);
    // Room for the rows plus a margin of 50: (98 + 15) * 32 + 50 = 3666.
    const float innerHeight =
        static_cast<float>((static_cast<int>(_rowSize.height) + kRowGap) * kLanguageCount + 50);
    const float innerWidth = _scroll->getContentSize().width;
    _scroll->setInnerContainerSize(ek::Size(innerWidth, innerHeight));

    const ek::Size rowSize(choiceRowWidth(_fullWidth), _rowSize.height);
    const float step = static_cast<float>(static_cast<int>(_rowSize.height) + kRowGap);
    // y grows upwards, so the list is filled from the top down. The first row lies at 3666 - 98 /
    // 1.6, cut to 3604, and the last one at 3604 - 31 * 113 = 101, still inside the container.
    float y = static_cast<float>(static_cast<int>(innerHeight - static_cast<int>(_rowSize.height) / 1.6f));
    const float x = static_cast<float>(static_cast<int>(innerWidth / 2.0f));
    for (int j = 0; j < kLanguageCount; ++j, y -= step) {
        ek::ui::Button* row = createChoiceRow(
            _scroll, _normalFrame, rowSize, kFirstRowTag + j, ek::Vec2(x, y),
            [this](ek::Ref* sender, ek::ui::Widget::TouchEventType type) { LangBTNPressed(sender, type); });
        // Kept in id order, so that getRow can use the language id as the index.
        _rows.emplace_back(row);
        const float middle = rowSize.height / 2.0f;
        if (ek::Sprite* flag =
                createSprite(row, ek::formatString("LS_Flag%d.png", j), ek::Vec2(50.0f, middle))) {
            flag->setName("Flag");
        }
        if (ek::Sprite* box =
                createSprite(row, "LS_BoxNormal.png", ek::Vec2(rowSize.width - 50.0f, middle))) {
            // showRowSelected finds the parts of a row by these names; a changed name would
            // silently leave that part in its old state.
            box->setName("Box");
        }
        if (ek::Sprite* tick =
                createSprite(row, "LS_TickSign.png", ek::Vec2(rowSize.width - 50.0f, middle))) {
            tick->setName("Tick");
            tick->setVisible(j == _selected);
        }
        ek::Label* name =
            ek::Label::createWithSystemFont(kLanguageNames[j], "Arial", 40.0f, ek::Size(360.0f, 37.0f),
                                            ek::TextHAlignment::LEFT, ek::TextVAlignment::CENTER);
        if (name) {
            // A long name is made smaller to fit the 360 by 37 box instead of running into the
            // tick box on the right.
            name->setOverflow(ek::Label::Overflow::SHRINK);
            name->setAnchorPoint(ek::Vec2(0.0f, 0.5f));
            name->setPosition(110.0f, middle);
            name->setTextColor(ek::Color4B::BLACK);
            name->setName("LangName");
            row->addChild(name);
        }
    }
    // LanguageID comes from outside this class, hence the range test. The name stays black here,
    // while a row the player taps gets a white one.
    if (_selected >= 0 && _selected < kLanguageCount) showRowSelected(_selected, true, false);
}

ek::ui::Button* LanguageSelection::getRow(int index) const {
    // Gives null for -1 and for ids past the end, which lets showRowSelected do nothing instead of
    // reading outside the list.
    if (index < 0 || index >= static_cast<int>(_rows.size())) return nullptr;
    return _rows[static_cast<std::size_t>(index)].get();
}

void LanguageSelection::showRowSelected(int index, bool selected, bool nameWhite) {
    ek::ui::Button* row = getRow(index);
    if (!row) return;
    setChoicePicture(row, selected ? _selectedFrame : _normalFrame);
    if (auto* box = row->getChildByName<ek::Sprite*>("Box")) {
        box->setTexture(selected ? "LS_BoxSelected.png" : "LS_BoxNormal.png");
    }
    if (ek::Node* tick = row->getChildByName("Tick")) tick->setVisible(selected);
    if (auto* name = row->getChildByName<ek::Label*>("LangName")) {
        name->setTextColor(nameWhite ? ek::Color4B::WHITE : ek::Color4B::BLACK);
    }
}

void LanguageSelection::LangBTNPressed(ek::Ref* sender, ek::ui::Widget::TouchEventType type) {
    // Began, moved and cancelled touches also arrive here; acting on the end alone keeps a drag of
    // the list from selecting a row as it starts.
    if (type != ek::ui::Widget::TouchEventType::ENDED) return;
    if (_content->getNumberOfRunningActions() > 0) return;
    auto* row = dynamic_cast<ek::ui::Button*>(sender);
    if (!row) return;
    // Tag 5007 gives index 7, the Korean row. A sender with a foreign tag falls out at the range
    // test.
    const int index = row->getTag() - kFirstRowTag;
    if (index < 0 || index >= kLanguageCount) return;
    TapSound();
    TapEffect2(row);
    // The delay changes nothing on screen; while it runs, further row taps and Done are ignored
    // for 0.1 s.
    _content->runAction(ek::DelayTime::create(0.1f));
    // The old row is reset before the new one is marked. In this order a second tap on the same
    // row leaves it selected.
    if (_selected != -1) showRowSelected(_selected, false, false);
    _selected = index;
    _done->setVisible(true);
    showRowSelected(index, true, true);
}

void LanguageSelection::stopUpdates() {
    unscheduleUpdate();
    // Without this the next check could bring the square banner back after Done has hidden it.
    unschedule(kBannerCheck);
}

bool LanguageSelection::onTouchesBegan(ek::Touch* touch, ek::Event*) {
    if (_content->getNumberOfRunningActions() > 0) return true;
    _touchPoint = convertTouchToNodeSpace(touch);
    if (_done->isVisible() && isTapped(this, _done, _touchPoint, false)) {
        TapSound();
        TapEffect(_done);
        // From now on init starts with LanguageID selected. The flush writes this before the scene
        // can change.
        settings().setBoolForKey("isLanguageFirstTime", false);
        settings().flush();
        stopUpdates();
        isLanguageScreen = false;
        if (!settings().getBoolForKey("isGamePlayFirstTime")) {
            // The language is switched before the delay, so the age popup created in the callback
            // already builds its texts in the new one.
            LanguageID = _selected;
            SetMultilanguage(_selected);
            demoClass::hideSQBannerAd();
            // Running the sequence on _content closes the popup to further taps, so Done can't be
            // handled twice while the callback is pending.
            _content->runAction(
                ek::Sequence::create(ek::DelayTime::create(0.25f), ek::CallFunc::create([this] {
                                         // removeFromParent may drop the last reference to this
                                         // popup while its own callback is still running; the
                                         // extra reference keeps it alive until the callback
                                         // returns.
                                         ek::RefPtr<LanguageSelection> keep(this);
                                         if (ek::Node* parent = getParent()) {
                                             // Added to the same parent before this popup goes, so
                                             // there is no frame with neither of them.
                                             if (AgeSelectPopup* age = AgeSelectPopup::create())
                                                 parent->addChild(age, 1000);
                                         }
                                         removeFromParent();
                                     }),
                                     ek::DelayTime::create(1.0f)));
        } else if (_selected == LanguageID) {
            // LanguageID already holds the choice, so the texts below are right and closing is
            // enough.
            demoClass::hideSQBannerAd();
            _content->runAction(ek::Sequence::create(
                ek::DelayTime::create(0.1f),
                ek::CallFunc::create([this] { NEW_popupExit(_content, _background, this); }),
                ek::DelayTime::create(1.0f)));
        } else {
            LanguageID = _selected;
            SetMultilanguage(_selected);
            demoClass::hideSQBannerAd();
            _content->runAction(ek::Sequence::create(ek::DelayTime::create(0.2f), ek::CallFunc::create([] {
                                                         // If the home scene can't be built, the present
                                                         // scene stays instead of being replaced by null.
                                                         if (ek::Scene* home = MainScreen::createScene())
                                                             ek::Director::getInstance()->replaceScene(home);
                                                     }),
                                                     ek::DelayTime::create(0.2f)));
        }
        return true;
    }
    if (_closeButton && isTapped(this, _closeButton, _touchPoint, false)) {
        TapSound();
        TapEffect(_closeButton);
        demoClass::hideSQBannerAd();
        isLanguageScreen = false;
        runAction(ek::Sequence::create(ek::DelayTime::create(0.1f), ek::CallFunc::create([this] {
                                           NEW_popupExit(_content, _background, this);
                                       })));
    }
    return true;
}

void LanguageSelection::onTouchesMoved(ek::Touch* touch, ek::Event*) {
    _touchPoint = convertTouchToNodeSpace(touch);
}

void LanguageSelection::onTouchesEnded(ek::Touch* touch, ek::Event*) {
    _touchPoint = convertTouchToNodeSpace(touch);
}

void LanguageSelection::update(float) {
    demoClass::hideBannerAd();
    // Polled because the banner may finish loading after init; it then appears at the next check.
    // Only the stored value 1 counts as loaded.
    if (settings().getIntegerForKey("IsSQBannerLoaded") == 1) demoClass::showSQBannerAd(this, "");
}

void LanguageSelection::EnableTouch() {
    // This switches the layer's listener, which serves Done. Row taps come through the buttons'
    // own callbacks.
    _touchListener->setEnabled(true);
}

void LanguageSelection::DisableTouch() {
    _touchListener->setEnabled(false);
}
