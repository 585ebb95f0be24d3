/*
 * Builds the More Games screen from the promotion text and turns a tap on an icon into a store
 * link. createScene wraps the layer in a scene; init reads the text into entries, then builds the
 * frame, the close button and one sideways row per group. Each icon button carries its group and
 * entry number, and MoreGameHolderPressed uses that pair to find the details again. The layer's
 * own touch listener runs beside the buttons and records where the finger went down and moved,
 * which tells a tap from a scroll. Closing goes through an action on mainLayer, and any running
 * action there blocks further presses.
 */
#include "promotion/moreApp.h"

#include "actions/Actions.h"
#include "core/Effects.h"
#include "core/FileHelpers.h"
#include "core/MiniGameKit.h"
#include "core/NodeBuilders.h"
#include "core/SC9Sprite.h"
#include "core/Sounds.h"
#include "promotion/LocalAds.h"
#include "promotion/PromotionData.h"
#include "scene/ClippingNode.h"
#include "scene/Create.h"
#include "scene/Director.h"
#include "scene/Label.h"
#include "storage/FileUtils.h"
#include "storage/Settings.h"
#include "ui/Button.h"
#include "ui/ScrollView.h"

namespace {

constexpr int kCloseTag = 6969;
// While the running scene has a child with this tag, MoreGameHolderPressed drops each press, the
// close button's included.
constexpr int kBusyMarkerTag = 700;
// Greatest distance, in this layer's coordinates, between touch down and the last point for a
// press to count as a tap. The limit is inclusive: from (100, 100) to (130, 140) is exactly 50 and
// still opens the link.
constexpr float kTapRadius = 50.0f;
constexpr const char* kFont = "TiltWarp-Regular-VariableFont_XROT,YROT.ttf";
constexpr const char* kAssetList = "MoreApp.json";

ek::Size windowSize() {
    return ek::Director::getInstance()->getWinSize();
}

}  // namespace

ek::Scene* moreApp::createScene() {
    ek::Scene* scene = ek::Scene::create();
    if (!scene) return nullptr;
    if (moreApp* layer = create()) scene->addChild(layer);
    // The scene runs this timer, not the layer, so it is set even when the layer could not be
    // created.
    scene->scheduleOnce([](float) { AddLocalAdsClass(nullptr); }, 0.3f, "AddLocalAds");
    return scene;
}

moreApp* moreApp::create() {
    return ek::createWithInit<moreApp>();
}

// Fills the screen's table; false when no source parses.
bool moreApp::readEntries() {
    rapidjson::Document document;
    if (!loadPromotionText(kAssetList, document, true)) return false;
    // The promotion text has an object root whose list is "more_apps"; a bare array is read as is.
    const rapidjson::Value* list = &document;
    if (document.IsObject()) {
        auto more = document.FindMember("more_apps");
        // An object root without "more_apps" leaves list null. That counts as parsed with nothing
        // to show, so the function returns true and the screen opens with an empty list.
        list = more == document.MemberEnd() ? nullptr : &more->value;
    }
    if (!list || !list->IsArray()) return true;
    for (const rapidjson::Value& entry : list->GetArray()) {
        PromotionDetails details;
        // A refused entry is skipped before it gets a number, so the numbers within a group have
        // no gaps.
        if (readPromotionEntry(entry, PromotionEntryRules::MoreGamesScreen, details).empty()) continue;
        auto category = details.find(getMoreAppStringForEnum(MAPP_CATEGORY));
        // category points into details, so the group has to be looked up before details is moved
        // away on the next line. Entries without a category share the group with the empty name.
        auto& group = entries[category == details.end() ? std::string() : category->second];
        // Numbers start at 1 and are kept as text: the third accepted entry of a group is stored
        // under "3". The button's integer tag is turned back into this text for the lookup.
        group[std::to_string(group.size() + 1)] = std::move(details);
    }
    return true;
}

bool moreApp::init() {
    if (!ek::Layer::init()) return false;
    const bool parsed = readEntries();
    const ek::Size window = windowSize();

    SC9Sprite* back = SC9Sprite::create("MoreAppsBG.png");
    back->setScale9PrefSize(ek::Size(1600, 900), 0, 0, 0, 0);
    back->setPosition(568, 320);
    addChild(back);
    // The background stays a sibling of mainLayer, not its child, because the exit gets the two as
    // separate nodes and the busy test asks each for running actions.
    background = back;

    mainLayer = ek::Layer::create();
    mainLayer->setName("MainLayer");
    addChild(mainLayer);

    SC9Sprite* strip = SC9Sprite::create("Sc9_Common_DarkTransparent.png");
    strip->setScale9PrefSize(ek::Size(1.3f * 1024, 60), 0, 0, 0, 0);
    strip->setAnchorPoint(ek::Vec2(0.5f, 1.0f));
    strip->setPosition(568, window.height);
    strip->setOpacity(100);
    mainLayer->addChild(strip, 10);
    ek::Label* title = createLabelTTF(mainLayer, "More Games", kFont, 50, ek::Vec2(240, 50),
                                      ek::Vec2(25, window.height - 5), ek::Color4B::WHITE, 0.0f);
    title->setAnchorPoint(ek::Vec2(0.0f, 1.0f));
    title->setHorizontalAlignment(ek::TextHAlignment::LEFT);
    title->setLocalZOrder(10);

    // The close button comes whatever the text held, so the screen can always be left.
    closeButton = createButtonTP("CloseMoreApps.png");
    const ek::Size closeSize = closeButton->getContentSize();
    mainLayer->addChild(closeButton, 100, kCloseTag);
    closeButton->setScale(0.9f);
    closeButton->setPosition(ek::Vec2(window.width - closeSize.width, window.height - closeSize.height / 2));
    closeButton->addTouchEventListener([this](ek::Ref* sender, ek::ui::Widget::TouchEventType type) {
        MoreGameHolderPressed(sender, type);
    });

    if (parsed) buildRows();

    touchListener = ek::EventListenerTouchOneByOne::create();
    touchListener->onTouchBegan = [this](ek::Touch* t, ek::Event* e) { return onTouchesBegan(t, e); };
    touchListener->onTouchMoved = [this](ek::Touch* t, ek::Event* e) { onTouchesMoved(t, e); };
    touchListener->onTouchEnded = [this](ek::Touch* t, ek::Event* e) { onTouchesEnded(t, e); };
    // onTouchesBegan accepts every touch, so with swallowing on a touch that reaches this listener
    // goes no further to listeners behind it.
    touchListener->setSwallowTouches(true);
    ek::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        touchListener.get(), this);
    return true;
}

void moreApp::buildRows() {
    const ek::Size window = windowSize();
    // Each group takes 260 units of height and 60 more are added once: three groups give 840.
    const float innerHeight = 60.0f + 260.0f * static_cast<float>(entries.size());
    list = ek::ui::ScrollView::create();
    list->setDirection(ek::ui::ScrollView::Direction::VERTICAL);
    list->setContentSize(ek::Size(1024, 718));
    list->setAnchorPoint(ek::Vec2(0.5f, 0.5f));
    list->setPosition(ek::Vec2(568, 270));
    list->setTouchEnabled(true);
    list->setScrollBarEnabled(false);
    // The list, the rows and the icon buttons all let touches through. If one of them swallowed,
    // the layer's listener would miss the touch and the tap test would work with the points of an
    // earlier one.
    list->setSwallowTouches(false);
    list->setInnerContainerSize(ek::Size(1024, innerHeight));
    mainLayer->addChild(list);
    // The list opens at its bottom end and after 0.3 seconds glides to the top within one second,
    // which shows that there is more to scroll. Each row does the like from left to right after
    // one second.
    list->jumpToBottom();
    ek::ui::ScrollView* vertical = list;
    list->runAction(ek::Sequence::create(ek::DelayTime::create(0.3f), ek::CallFunc::create([vertical] {
                                             vertical->scrollToTop(1.0f, true);
                                         })));

    int i = 0;
    for (const auto& group : entries) {
        // Scroll coordinates grow upwards, so the first group gets the highest y. With three
        // groups (840) the rows are centred around 710, 450 and 190.
        const float y = innerHeight - 130.0f - 260.0f * static_cast<float>(i);
        ek::Node* inner = list->getInnerContainer();
        // The first two bytes of a category are not shown: "1_Puzzle" gives the title "Puzzle". A
        // name of one or two bytes gives an empty title. The full name stays the lookup key.
        const std::string rowTitle = group.first.size() > 2 ? group.first.substr(2) : std::string();
        ek::Label* label = createLabelTTF(inner, rowTitle, kFont, 31, ek::Vec2(600, 40),
                                          ek::Vec2(10, y + 130), ek::Color4B::WHITE, 0.0f);
        label->setAnchorPoint(ek::Vec2(0.0f, 0.5f));
        label->setHorizontalAlignment(ek::TextHAlignment::LEFT);

        SC9Sprite* bar = SC9Sprite::create("MoreAppScrollBarBack.png");
        bar->setScale9PrefSize(ek::Size(window.width - 10, 10), 0, 0, 0, 0);
        bar->setPosition(568, y - 107);
        bar->setOpacity(150);
        inner->addChild(bar);

        ek::ui::ScrollView* row = ek::ui::ScrollView::create();
        row->setDirection(ek::ui::ScrollView::Direction::HORIZONTAL);
        row->setContentSize(ek::Size(window.width, 200));
        row->setAnchorPoint(ek::Vec2(0.5f, 0.5f));
        row->setPosition(ek::Vec2(568, y - 10));
        row->setBounceEnabled(true);
        row->setScrollBarEnabled(false);
        row->setSwallowTouches(false);
        row->setInnerContainerSize(ek::Size(160.0f * static_cast<float>(group.second.size()) + 30.0f, 200));
        inner->addChild(row);
        row->jumpToLeft();
        row->runAction(ek::Sequence::create(ek::DelayTime::create(1.0f),
                                            ek::CallFunc::create([row] { row->scrollToRight(1.0f, true); })));
        rows.push_back(row);

        int k = 0;
        for (const auto& entry : group.second) {
            // Icons stand 170 apart: 80, 250, 420 and so on. The caption below uses the same base
            // plus 13.5.
            const float clipX = 80.0f + 170.0f * static_cast<float>(k);
            SC9Sprite* stencil = SC9Sprite::create("MoreAppThumbClip.png");
            stencil->setScale9PrefSize(ek::Size(130, 130), 0, 0, 0, 0);
            ek::ClippingNode* clip = ek::ClippingNode::create(stencil);
            // Only stencil pixels with an alpha above 0.95 let the icon show, so the stencil
            // picture's transparent parts shape the icon's outline.
            clip->setAlphaThreshold(0.95f);
            clip->setPosition(clipX, 135);
            row->getInnerContainer()->addChild(clip);

            auto image = entry.second.find(getMoreAppStringForEnum(MAPP_IMAGENAME));
            ek::ui::Button* button = createButtonTP(image == entry.second.end() ? std::string(kDefaultMoreAppIcon)
                                                                                : moreAppIconForDisplay(image->second));
            AdjustScale1(button, 130.0f);
            button->setSwallowTouches(false);
            button->setActionTag(1000 * i + k);
            button->addTouchEventListener([this](ek::Ref* sender, ek::ui::Widget::TouchEventType type) {
                MoreGameHolderPressed(sender, type);
            });
            clip->addChild(button);
            // Tagged with the entry's own number, so the button opens the app it shows whatever
            // order the numbers are walked in.
            if (entry.second.count(getMoreAppStringForEnum(MAPP_APPID))) {
                // Tag and name form one key: name picks the group in entries, tag the entry in it.
                // Changing either elsewhere makes the press find nothing or another app.
                button->setTag(std::stoi(entry.first));
                button->setName(group.first);
            } else {
                button->setName("");
            }
            iconButtons.push_back(button);

            auto name = entry.second.find(getMoreAppStringForEnum(MAPP_ANDROIDAPPNAME));
            createLabelTTF(row->getInnerContainer(),
                           name == entry.second.end() ? std::string() : name->second, kFont, 20,
                           ek::Vec2(155, 40), ek::Vec2(clipX + 13.5f, 65), ek::Color4B::WHITE, 0.0f);
            ++k;
        }
        ++i;
    }
}

void moreApp::MoreGameHolderPressed(ek::Ref* sender, ek::ui::Widget::TouchEventType type) {
    if (type != ek::ui::Widget::TouchEventType::ENDED) return;
    ek::Scene* scene = ek::Director::getInstance()->getRunningScene();
    // A running action on either node means the screen is moving or closing. The close action
    // alone keeps mainLayer busy for 1.1 seconds, so a second press in that time does nothing.
    if ((scene && scene->getChildByTag(kBusyMarkerTag)) || background->getNumberOfRunningActions() != 0 ||
        mainLayer->getNumberOfRunningActions() != 0) {
        return;
    }
    auto* button = dynamic_cast<ek::ui::Button*>(sender);
    if (!button) return;
    TapSound();
    if (button == closeButton) {
        // The exit runs 0.1 seconds later, so the screen is held weakly and checked again before
        // it is used.
        ek::WeakPtr<moreApp> self(this);
        mainLayer->runAction(ek::Sequence::create(ek::DelayTime::create(0.1f), ek::CallFunc::create([self] {
                                                      moreApp* screen = self.get();
                                                      if (!screen) return;
                                                      NEW_popupExit(screen->mainLayer, screen->background,
                                                                    screen);
                                                  }),
                                                  ek::DelayTime::create(1.0f)));
        return;
    }
    // The distance is tested here as well as in onTouchesEnded, so the result does not depend on
    // which of the two handlers gets the release first. Here the last moved point stands in for
    // the release point.
    if (touchDown.distance(touchMove) <= kTapRadius) isTap = true;
    if (!isTap) return;
    auto group = entries.find(button->getName());
    if (group == entries.end()) return;
    auto entry = group->second.find(std::to_string(button->getTag()));
    if (entry == group->second.end()) return;
    auto link = entry->second.find(getMoreAppStringForEnum(MAPP_ANDROIDURL));
    // An entry without a store link still has an icon; pressing it plays the tap sound and opens
    // nothing.
    if (link == entry->second.end()) return;
    OpenURL(storeDetailsLink(link->second));
}

void moreApp::EnableTouch() {
    if (touchListener) touchListener->setEnabled(true);
}

void moreApp::DisableTouch() {
    // Stops only the layer's own listener. The buttons have their own callbacks, and touchDown,
    // touchMove and isTap keep the values of the last touch seen.
    if (touchListener) touchListener->setEnabled(false);
}

bool moreApp::onTouchesBegan(ek::Touch* touch, ek::Event*) {
    touchDown = convertTouchToNodeSpace(touch);
    touchMove = touchDown;
    touchNow = touchDown;
    // Cleared at each touch down, so that a tap recorded for one touch cannot make the next drag
    // count as one.
    isTap = false;
    return true;
}

void moreApp::onTouchesMoved(ek::Touch* touch, ek::Event*) {
    touchMove = convertTouchToNodeSpace(touch);
    touchNow = touchMove;
}

void moreApp::onTouchesEnded(ek::Touch* touch, ek::Event*) {
    touchNow = convertTouchToNodeSpace(touch);
    if (touchDown.distance(touchNow) <= kTapRadius) isTap = true;
}
