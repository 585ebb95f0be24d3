#include "hud/UpgradePopup.h"

#include "actions/Actions.h"
#include "areas/PlayArea.h"
#include "core/Globals.h"
#include "core/TapTests.h"
#include "core/demoClass.h"
#include "scene/Create.h"
#include "scene/Director.h"

UpgradePopup* UpgradePopup::create() {
    return ek::createWithInit<UpgradePopup>();
}

bool UpgradePopup::init() {
    if (!ek::Layer::init()) return false;
    demoClass::TevPromotion_ShowHomeScreenPopup(false);
    const ek::Size win = ek::Director::getInstance()->getWinSize();
    darkBack = ek::LayerColor::create(ek::Color4B(0, 0, 0, 0), win.width, win.height);
    darkBack->setScale(1.26f);
    addChild(darkBack);
    contentLayer = ek::Layer::create();
    addChild(contentLayer, 0);
    frameLayer = ek::Layer::create();
    addChild(frameLayer, 2);
    playButton = ek::Sprite::create("upgrade_play.png");
    if (!playButton) playButton = ek::Sprite::create();
    playButton->setPosition(925, 715);
    frameLayer->addChild(playButton);

    touchListener = ek::EventListenerTouchOneByOne::create();
    touchListener->setSwallowTouches(false);
    touchListener->onTouchBegan = [this](ek::Touch* touch, ek::Event* event) {
        return onTouchBegan(touch, event);
    };
    ek::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        touchListener.get(), this);
    return true;
}

void UpgradePopup::ShowPopup() {
    _shown = true;
    touchListener->setSwallowTouches(true);
    darkBack->runAction(ek::Sequence::create(ek::DelayTime::create(0.5f), ek::FadeTo::create(0.5f, 150)));
}

void UpgradePopup::HidePopup() {
    if (_closing) return;
    _closing = true;
    darkBack->runAction(ek::Sequence::create(ek::DelayTime::create(0.5f),
                                             ek::CallFunc::create([this] { darkBack->setOpacity(0); })));
    contentLayer->runAction(ek::Sequence::create(ek::DelayTime::create(0.5f), ek::Hide::create()));
    runAction(ek::Sequence::create(ek::DelayTime::create(0.5f), ek::CallFunc::create([this] {
                                       ek::RefPtr<UpgradePopup> self(this);
                                       _shown = false;
                                       touchListener->setSwallowTouches(false);
                                       if (auto* area = dynamic_cast<PlayArea*>(getParent()))
                                           area->StartView();
                                       removeFromParent();
                                   })));
}

void UpgradePopup::HighLightItemForUpgrade(const std::vector<ek::Sprite*>& stationList,
                                           const std::vector<int>& upgradeTypes) {
    stations = stationList;
    if (CurrentPhase < 1 || CurrentPhase > 5) return;
    for (std::size_t i = 0; i < stations.size() && i < upgradeTypes.size(); ++i) {
        if (stations[i]) stations[i]->setTag(upgradeTypes[i]);
    }
}

bool UpgradePopup::onTouchBegan(ek::Touch* touch, ek::Event* /*event*/) {
    if (!_shown || _closing) return _shown;
    if (isTapped(playButton, touch->getLocation(), false)) {
        isOpenStorePopup = true;
        HidePopup();
    }
    return true;
}
