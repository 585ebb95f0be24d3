/*
 * Shows a download's progress and removes itself when the download ends, is cancelled or loses its
 * connection. init resets the shared percentage, builds the panel and schedules update, which
 * reads DW_Percentage and isDownloadCancel at each tick and then either moves the bar on or leaves
 * through Finish, Cancel or Alert. Finish and Alert both unschedule the check first, so a later
 * tick cannot start a second ending. The bar and its labels may be missing, and the code that uses
 * them checks for null.
 */
#include "core/AssetDownload.h"

#include <algorithm>
#include <memory>

#include "actions/Actions.h"
#include "base/Log.h"
#include "core/AlertPopup.h"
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
#include "scene/Create.h"
#include "scene/Director.h"
#include "scene/Label.h"
#include "scene/ProgressTimer.h"
#include "scene/Sprite.h"

namespace {

const char* const kFont = "TiltWarp-Regular-VariableFont_XROT,YROT.ttf";
// Far outside any screen: a button parked here stays visible to the code but out of a finger's
// reach.
const ek::Vec2 kParked(100000.0f, 100000.0f);
const char* const kCheckKey = "AssetDownloadCheck";
constexpr int kSheenFrames = 10;

// Makes a bar that fills from left to right: the midpoint at x 0 pins the left edge, and the
// change rate (1, 0) lets only the width follow the percentage. Returns null when the picture or
// the parent is missing, so callers must check.
ek::ProgressTimer* addBar(ek::Node* parent, const char* file, const ek::Vec2& position, float percent) {
    ek::Sprite* picture = ek::Sprite::create(file);
    if (!picture || !parent) return nullptr;
    ek::ProgressTimer* bar = ek::ProgressTimer::create(picture);
    if (!bar) return nullptr;
    bar->setType(ek::ProgressTimer::Type::BAR);
    bar->setMidpoint(ek::Vec2(0.0f, 0.5f));
    bar->setBarChangeRate(ek::Vec2(1.0f, 0.0f));
    bar->setPosition(position);
    bar->setPercentage(percent);
    parent->addChild(bar);
    return bar;
}

}  // namespace

AssetDownload* AssetDownload::create() {
    return ek::createWithInit<AssetDownload>();
}

ek::Scene* AssetDownload::createScene() {
    return sceneWithHouseAds(create());
}

AssetDownload::~AssetDownload() {
    // Releases the back key however the popup goes, whether through Finish, Alert or the removal
    // of its parent.
    isNewFlowKeybackStop = false;
}

bool AssetDownload::init() {
    if (!ek::Layer::init()) return false;
    isNewFlowKeybackStop = true;
    // Sets the flag a second time after 0.5 s, so that a clear in between, such as the destructor
    // of an earlier popup, does not leave the back key free while this one is up.
    runAction(ek::Sequence::create(ek::DelayTime::create(0.5f),
                                   ek::CallFunc::create([] { isNewFlowKeybackStop = true; })));
    demoClass::showSQBannerAd(this, "");
    // Must come before buildPopup, which starts the bar and the label from this value. A 100 left
    // by an earlier download would also show a full bar and let the first check finish.
    DW_Percentage = 0;
    _fillSpeed = 4;

    _touchListener = addTouchForwarding(this, &AssetDownload::onTouchesBegan, &AssetDownload::onTouchesMoved,
                                        &AssetDownload::onTouchesEnded, true);
    _background = createSprite(this, "Complete_PopupBg.png", popupWindowCentre());

    buildPopup();
    if (ek::Scene* scene = ek::Director::getInstance()->getRunningScene()) {
        if (ek::Node* strip = scene->getChildByName("TopStrip")) strip->setVisible(true);
    }
    _text.clear();
    // The first check waits 0.5 s, then they repeat every 0.1 s under a key, by which Finish and
    // Alert can stop them without touching the node's actions.
    schedule([this](float dt) { update(dt); }, 0.1f, ek::Scheduler::REPEAT_FOREVER, 0.5f, kCheckKey);
    return true;
}

void AssetDownload::buildPopup() {
    _content = ek::Layer::create();
    _content->setName("MainLayer");
    _content->setPositionX(200.0f + WidthAdjust / 2.0f);
    addChild(_content);

    _panel = SC9Sprite::create("SC9_Popup.png");
    _panel->setScale9PrefSize(ek::Size(557.0f, 465.0f), 0.0f, 0.0f, 0.0f, 0.0f);
    _panel->setPosition(popupWindowCentre());
    if (isAllPopupDynamic) _panel->setScale(popupFrameScale());
    _content->addChild(_panel);
    const ek::Size panel = _panel->getContentSize();
    const ek::Vec2 centre(panel.width / 2.0f, panel.height / 2.0f);

    if (ek::Sprite* header = createSprite(_panel, "ST_Header.png", ek::Vec2(centre.x, panel.height))) {
        const ek::Size size = header->getContentSize();
        ek::Label* label =
            createLabelTTF(header, "Download", kFont, static_cast<int>(size.height * 0.8f),
                           ek::Vec2(size.width * 0.7f, size.height * 0.8f),
                           ek::Vec2(size.width / 2.0f, size.height / 2.0f), ek::Color4B::WHITE, 0.0f);
        StringConvertToUpperCase(label);
    }

    _closeButton = createSprite(_panel, "Shop_close.png", kParked);
    _okButton = SC9Sprite::create("RateUsBTN.png");
    _okButton->setScale9PrefSize(ek::Size(270.0f, 97.0f), 0.0f, 0.0f, 0.0f, 0.0f);
    _okButton->setPosition(kParked);
    _panel->addChild(_okButton);
    if (ek::Label* ok = createLabelTTF(_okButton, "Ok", kFont, 55, ek::Vec2(216.0f, 68.0f),
                                       ek::Vec2(135.0f, 48.5f), ek::Color4B::WHITE, 0.0f)) {
        ok->enableOutline(ek::Color4B(0, 116, 41, 255), 2);
    }

    _title = createLabelTTF(_panel, "Please Wait!", kFont, 100, ek::Vec2(panel.width * 0.9f, 100.0f),
                            ek::Vec2(centre.x, centre.y + 100.0f), ek::Color4B(29, 157, 229, 255), 0.0f);
    _message = createLabelTTF(_panel, "Game resources are downloading", kFont, 50,
                              ek::Vec2(panel.width * 0.8f, 120.0f), ek::Vec2(centre.x, centre.y - 30.0f),
                              ek::Color4B(46, 44, 45, 255), -5.0f);

    _progressBack = createSprite(_panel, "DW_ProgressBack.png", ek::Vec2(centre.x, 80.0f));
    // Without the bar's background there is no fill, sheen or percentage label; their pointers
    // stay null, and update then counts the bar as full.
    if (!_progressBack) return;
    _progressBack->setGlobalZOrder(100.0f);
    const ek::Size back = _progressBack->getContentSize();
    const ek::Vec2 middle(back.width / 2.0f, back.height / 2.0f);
    _fill = addBar(_progressBack, "DW_ProgressFill.png", middle, static_cast<float>(DW_Percentage.load()));
    _sheen =
        addBar(_progressBack, "LoadingScreen_ProgressAni1.png", ek::Vec2(middle.x, middle.y - 1.5f), 0.0f);
    if (_sheen) {
        // The frame number is shared by the callback's copies, so it carries on from one repeat to
        // the next. It starts at 1 and runs 2, 3 and so on to 10, where 10 % 10 + 1 brings it back
        // to 1.
        auto frame = std::make_shared<int>(1);
        // A raw pointer is enough here: the callback runs as an action of the sheen itself, so it
        // does not outlive it.
        ek::ProgressTimer* sheen = _sheen;
        _sheen->runAction(ek::RepeatForever::create(ek::Sequence::create(
            ek::DelayTime::create(0.033f), ek::CallFunc::create([frame, sheen] {
                *frame = *frame % kSheenFrames + 1;
                if (ek::Sprite* picture =
                        ek::Sprite::create(ek::formatString("LoadingScreen_ProgressAni%d.png", *frame)))
                    sheen->setSprite(picture);
            }))));
    }
    _percentage = createLabelTTF(_progressBack, "", kFont, 40, ek::Vec2(300.0f, 45.0f), middle,
                                 ek::Color4B::WHITE, 0.0f);
    if (_percentage) {
        _percentage->enableOutline(ek::Color4B(26, 122, 24, 255), 2);
        _percentage->setAlignment(ek::TextHAlignment::CENTER, ek::TextVAlignment::CENTER);
        _percentage->setGlobalZOrder(100.0f);
        _percentage->setString(ek::formatString("%d %s", DW_Percentage.load(), "%"));
    }
}

// The text is translated first, then shrunk to fit a fixed 600 x 120 box, so a long translation
// gets smaller letters instead of running over the panel.
void AssetDownload::SetTextName(const std::string& text) {
    if (!_message) return;
    _message->setString(MultiLanguage(text));
    _message->setDimensions(600.0f, 120.0f);
    _message->setOverflow(ek::Label::Overflow::SHRINK);
}

void AssetDownload::showPercentage(int percent) {
    if (_percentage) _percentage->setString(ek::formatString("%.f %s", static_cast<double>(percent), "%"));
}

// The order of the tests decides the outcome. A cancel is looked at first; a full report then
// finishes once the bar has reached 99; a download that has stopped finishes whatever the bar
// shows. Only a download still running is tested for a connection, and only after that does the
// bar move. Each ending returns at once, because Alert may already have removed the popup.
void AssetDownload::update(float) {
    const int reported = DW_Percentage.load();
    // A missing bar counts as full, so a complete report does not wait for an animation that
    // cannot run.
    const float shown = _fill ? _fill->getPercentage() : 100.0f;
    if (reported > 99) {
        if (isDownloadCancel) return Cancel();
        if (shown >= 99.0f) return Finish();
    } else if (isDownloadCancel) {
        return Cancel();
    }
    if (!demoClass::isAssetDownloading()) {
        if (isDownloadCancel) return Cancel();
        return Finish();
    }
    if (!demoClass::CheckInternetConnection()) return Alert();
    const float target = static_cast<float>(std::min(reported, 100));
    // Forward only: a lower report would give the fill a negative duration, so the fill waits for it.
    if (_fill && _fill->getNumberOfRunningActions() == 0 && shown < 100.0f && target > shown) {
        // _fillSpeed is the seconds a whole bar takes: from 20 to 70 the move lasts 50 * 4 / 100 =
        // 2 s.
        const float seconds = (target - shown) * static_cast<float>(_fillSpeed) / 100.0f;
        _fill->runAction(ek::ProgressFromTo::create(seconds, shown, target));
        if (_sheen) _sheen->runAction(ek::ProgressFromTo::create(seconds, shown, target));
    }
    // The number shows the report at once, so it can run ahead of the bar while the bar is still
    // moving.
    showPercentage(reported);
}

// Online, a cancel closes the popup as a finished download would; offline, the player gets the
// alert instead.
void AssetDownload::Cancel() {
    if (demoClass::CheckInternetConnection()) {
        Finish();
    } else {
        Alert();
    }
}

void AssetDownload::Finish() {
    // Ends a move in progress, which would otherwise overwrite the percentage set below. For the
    // sheen this also stops its picture loop.
    if (_fill) _fill->stopAllActions();
    if (_sheen) _sheen->stopAllActions();
    // Cleared here so that the next popup does not take this cancel for its own.
    isDownloadCancel = false;
    // A last report of 95 leaves the bar and number as they are; 96 is rounded up to a full 100,
    // which is also written back to the shared value.
    if (DW_Percentage.load() < 96) {
        showPercentage(DW_Percentage.load());
    } else {
        DW_Percentage = 100;
        if (_fill) _fill->setPercentage(100.0f);
        if (_sheen) _sheen->setPercentage(100.0f);
        if (_percentage) _percentage->setString(ek::formatString("%d %s", 100, "%"));
    }
    unschedule(kCheckKey);
    // Has to come before the removal is queued, or it would drop that as well. It also drops a
    // tap's delayed close that is still waiting, leaving one removal, 2.5 s from now.
    stopAllActions();
    runAction(ek::Sequence::create(ek::DelayTime::create(2.5f), ek::RemoveSelf::create(true)));
}

void AssetDownload::Alert() {
    unschedule(kCheckKey);
    // Leaving the parent may release the last reference, so this one keeps the object alive until
    // the method returns.
    ek::RefPtr<AssetDownload> keep(this);
    if (ek::Node* parent = getParent()) {
        if (AlertPopup* alert = AlertPopup::create()) {
            // The alert goes on the parent, not on this popup, so it stays when the popup is
            // removed. Without a parent no alert is shown.
            parent->addChild(alert, 1000, 6565);
            alert->SetTextName("Ads Not Available, Please Try After Sometime!", 0);
            alert->setGlobalZOrder(199.0f);
            applyGlobalZOrderToChildren(alert);
        }
    }
    removeFromParent();
}

bool AssetDownload::onTouchesBegan(ek::Touch* touch, ek::Event*) {
    // Touches are claimed even when nothing is done with them, so taps do not fall through to the
    // screen below. While the content is animating, no button is tested.
    if (!_content || _content->getNumberOfRunningActions() > 0) return true;
    const ek::Vec2 point = convertTouchToNodeSpace(touch);
    ek::Node* hit = nullptr;
    // The OK button is tested first; the close button counts only when OK was not hit.
    if (_okButton && _okButton->isVisible() && isTapped(this, _okButton, point, false)) hit = _okButton;
    if (!hit && _closeButton && _closeButton->isVisible() && isTapped(this, _closeButton, point, false))
        hit = _closeButton;
    if (!hit) return true;
    TapSound();
    TapEffect(hit);
    demoClass::hideSQBannerAd();
    // The 0.4 s leave time for the tap effect. The extra reference holds the popup while the
    // screen around it resumes and the popup is then removed; Finish cancels this step if it comes
    // first.
    runAction(ek::Sequence::create(ek::DelayTime::create(0.4f), ek::CallFunc::create([this] {
                                       ek::RefPtr<AssetDownload> keep(this);
                                       ResumeMethod();
                                       removeFromParent();
                                   })));
    return true;
}

void AssetDownload::PauseMethod() {
    pauseAroundPopup(this);
}

void AssetDownload::ResumeMethod() {
    resumeAroundPopup(this);
}

void AssetDownload::PauseAllActivity() {
    pauseTreesAroundPopup(this);
}

void AssetDownload::ResumeAllActivity() {
    resumeTreesAroundPopup(this);
}

void AssetDownload::ResumeActivity(ek::Node* node) {
    resumeActivity(node);
}
