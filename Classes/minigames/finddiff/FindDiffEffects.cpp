/*
 * Holds helpers for hit tests, scaling, particles and popup motion. They keep no state: each works
 * on the nodes passed in, and the timed ones leave the rest to actions on those nodes, so an
 * effect lasts only as long as its node does. The coin effect is the one that also changes stored
 * data.
 */
#include "minigames/finddiff/FindDiffEffects.h"

#include "actions/Actions.h"
#include "actions/Ease.h"
#include "base/Log.h"
#include "core/MSSprite.h"
#include "core/Sounds.h"
#include "minigames/finddiff/FindDiffData.h"
#include "scene/Node.h"
#include "scene/ParticleSystem.h"
#include "scene/Sprite.h"
#include "storage/Settings.h"

bool isTappedSpot(ek::Node* parent, ek::Node* spot, ek::Vec2 point) {
    if (!spot || !parent || !spot->getParent()) return false;
    ek::Rect box = spot->getBoundingBox();
    if (box.size.width < 80) {
        // The origin moves before the width is overwritten, as the shift needs the old one. A box
        // 50 wide at x 100 moves by 15 and covers 85 to 165, still centred on 125.
        box.origin.x -= static_cast<int>(80 - box.size.width) / 2;
        box.size.width = 80;
    }
    if (box.size.height < 80) {
        box.origin.y -= static_cast<int>(80 - box.size.height) / 2;
        box.size.height = 80;
    }
    // The bounding box is in the space of the spot's parent, so the point is taken there through
    // world space.
    const ek::Vec2 local = spot->getParent()->convertToNodeSpace(parent->convertToWorldSpace(point));
    ek::log("Spot tap at %.1f, %.1f", local.x, local.y);
    const bool hit = box.containsPoint(local);
    if (hit) {
        ek::log("Spot box %.1f, %.1f, %.1f x %.1f", box.origin.x, box.origin.y, box.size.width,
                box.size.height);
    }
    return hit;
}

void ScalePosExactFitFD(ek::Node* node) {
    node->setScale(0.90140843f, 1.2f);
    node->setPosition(ek::Vec2(-76, 74));
}

void setObjectPosFD(ek::Node* reference, ek::Node* node) {
    // Under a reference scaled 0.9014 by 1.2 this gives 0.8875 by 0.8333, a product of 0.8 by 1.
    // Neither scale of the reference may be 0.
    node->setScale(0.8f / reference->getScaleX(), 1.0f / reference->getScaleY());
    node->setPosition(ek::Vec2(56 + 5, -64 + 25));
}

ek::ParticleSystemQuad* AddParticleFD(ek::Node* parent, const std::string& file, ek::Vec2 position, bool stop,
                                      bool autoRemove, int z) {
    ek::ParticleSystemQuad* particle = ek::ParticleSystemQuad::create(file);
    if (!particle) return nullptr;
    particle->setPosition(position);
    if (parent) parent->addChild(particle, z);
    particle->setAutoRemoveOnFinish(autoRemove);
    if (stop) particle->stopSystem();
    return particle;
}

ek::SpriteFrame* getSpriteFrame2(const std::string& file) {
    return MSSprite::create(file)->getSpriteFrame();
}

void CoinEffectFD(ek::Node* parent, ek::Vec2 from, int amount) {
    playSound("coin purchase.mp3");
    for (int i = 0; i < 6; ++i) {
        MSSprite* coin = MSSprite::create("SingleCoinTopPanel.png");
        coin->setPosition(from);
        coin->setVisible(false);
        if (parent) parent->addChild(coin, 100);
        const ek::BezierConfig path{ek::Vec2(514, 166), from, ek::Vec2(614, 266)};
        // Coins leave 0.1 s apart after 1 s and fly 0.5 s, so coin 0 lands at 1.5 s and the last
        // at 2 s. The purse is read on landing, not at the call, which keeps what was earned or
        // spent meanwhile.
        ek::FiniteTimeAction* arrival = ek::CallFunc::create([i, amount] {
            if (i != 0) return;
            ek::Settings& settings = ek::Settings::getInstance();
            settings.setIntegerForKey("UDGameCoin", getCoinFD() + amount);
            settings.flush();
        });
        coin->runAction(ek::Sequence::create(ek::DelayTime::create(1.0f + 0.1f * static_cast<float>(i)),
                                             ek::Show::create(), ek::BezierTo::create(0.5f, path), arrival,
                                             ek::RemoveSelf::create()));
    }
}

void PopupItemOpenEffect(ek::Node* node, float delay) {
    if (!node) return;
    // The resting scale has to be read before it is zeroed. A second call during the delay would
    // take 0 for it, so call this on a node at rest.
    const float rest = node->getScale();
    node->setScale(0);
    node->runAction(ek::Sequence::create(ek::DelayTime::create(delay),
                                         ek::EaseBounceOut::create(ek::ScaleTo::create(0.3f, rest))));
}

void PopupCloseEffect(ek::Node* popup, ek::Sprite* background, ek::Node* owner) {
    if (!popup) return;
    // An opening effect still running would fight the closing one for the scale.
    popup->stopAllActions();
    popup->setAnchorPoint(ek::Vec2(0.5f, 0.5f));
    playSound("popup open close.mp3");
    // The owner is held as a plain pointer and has to live through the 0.2 s of the two steps.
    popup->runAction(ek::Sequence::create(ek::ScaleTo::create(0.05f, 1.1f), ek::ScaleTo::create(0.15f, 0.0f),
                                          ek::CallFunc::create([owner] {
                                              if (owner) owner->removeFromParentAndCleanup(true);
                                          })));
    if (background) background->setOpacity(0);
}
