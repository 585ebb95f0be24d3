// Promotion downloads and the More Games screen.
//
// DownloadMoreAppJson fetches the promotion list once per run; the answer is kept in
// MoreAppJsonContent and the setting "MoreAppJsonContent" only when it parses with an object root,
// and every listed icon is requested. DownloadMoreAppAppIcon fetches an icon into the writable
// folder as "<package>_MoreAppIcon.png" (colour channels only) unless the file is there and the
// setting "App<package>_IconUrl" names the same link; that setting is written once the icon is
// saved. A package name that is not a plain file-name part is refused, and so is an icon over
// 1024 pixels a side. An icon is asked for once per start while it is in flight or after it failed
// (a screen showing it asks again at every build otherwise). Both calls return once the request is
// queued; an icon is decoded and saved on the HTTP client's thread, and the answers are handled on
// the engine thread.
//
// moreApp: a full-screen list of the maker's other apps, one row per category, a tap on an icon
// opens its store page. It reads the promotion text as the house ads do (with "MoreApp.json" as the
// shipped list) into a table of its own, so the house-ad tables are left as they are.
#pragma once

#include <string>
#include <vector>

#include "base/Ref.h"
#include "base/Types.h"
#include "core/Globals.h"
#include "events/EventDispatcher.h"
#include "scene/Layer.h"
#include "ui/Widget.h"

namespace ek {
namespace ui {
class ScrollView;
class Button;
}  // namespace ui
}  // namespace ek

// Kept for the start-up sequence, which calls it; does nothing.
void DownloadAdsDataFromJson();
void DownloadMoreAppJson(std::string url);
void DownloadMoreAppAppIcon(std::string packageName, std::string iconUrl);
// Forgets the icons asked for in this run, as a new start does (tests).
void forgetMoreAppIconsAsked();

class moreApp : public ek::Layer {
public:
    static ek::Scene* createScene();
    static moreApp* create();
    bool init() override;

    void MoreGameHolderPressed(ek::Ref* sender, ek::ui::Widget::TouchEventType type);
    void EnableTouch();
    void DisableTouch();
    bool onTouchesBegan(ek::Touch* touch, ek::Event* event);
    void onTouchesMoved(ek::Touch* touch, ek::Event* event);
    void onTouchesEnded(ek::Touch* touch, ek::Event* event);

    // --- state ---
    PromotionTable entries;  // group -> entry number -> details
    ek::Node* background = nullptr;
    ek::Layer* mainLayer = nullptr;
    ek::ui::Button* closeButton = nullptr;
    ek::ui::ScrollView* list = nullptr;
    std::vector<ek::ui::ScrollView*> rows;
    std::vector<ek::ui::Button*> iconButtons;
    ek::Vec2 touchDown;
    ek::Vec2 touchMove;
    ek::Vec2 touchNow;
    bool isTap = false;
    ek::RefPtr<ek::EventListenerTouchOneByOne> touchListener;

private:
    bool readEntries();
    void buildRows();
};
