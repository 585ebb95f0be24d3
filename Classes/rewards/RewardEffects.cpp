/*
 * Sends a stream of reward icons towards a balance counter through one shared routine, which the
 * three public fly-ins call with their own picture, scale, step and destination; each icon runs
 * its own action chain and needs no clean-up by the caller.
 */
#include "rewards/RewardEffects.h"

#include "actions/Actions.h"
#include "core/Globals.h"
#include "core/MSSprite.h"
#include "core/NodeBuilders.h"
#include "core/Sounds.h"

namespace {

constexpr int kIcons = 10;
constexpr int kFlyInZ = 10000;
constexpr float kFlight = 0.2f;

// A null parent turns the effect into a no-op. The last icon (k = 9) sets the total length: with
// step 0.1 it shows at 0.9 s and is gone at 1.1 s, with step 0.05 at 0.45 s and 0.65 s.
void flyIn(ek::Node* parent, ek::Vec2 from, const char* picture, float scale, float step, ek::Vec2 to) {
    if (!parent) return;
    for (int k = 0; k < kIcons; ++k) {
        MSSprite* icon = MSSprite::create(picture);
        icon->setScale(scale);
        icon->setVisible(false);
        icon->setPosition(from);
        parent->addChild(icon, kFlyInZ);
        icon->runAction(ek::Sequence::create(ek::DelayTime::create(step * static_cast<float>(k)),
                                             ek::Show::create(), ek::CallFunc::create([k] {
                                                 // One sound for the whole burst instead of ten, one
                                                 // step after the first icon.
                                                 if (k == 1) StarCollectSFX();
                                             }),
                                             ek::MoveTo::create(kFlight, to), ek::RemoveSelf::create()));
    }
}

}  // namespace

void addDimaondEffect(ek::Node* parent, ek::Vec2 from) {
    flyIn(parent, from, "SpinWheelDiamond.png", 1.0f, 0.1f, DiamondDestination);
}

void addCoinEffect(ek::Node* parent, ek::Vec2 from) {
    flyIn(parent, from, "SingleCoin.png", 1.0f, 0.1f, CoinDestination);
}

void addToysEffect(ek::Node* parent, ek::Vec2 from) {
    flyIn(parent, from, "StoreToys0.png", 0.4f, 0.05f, ToyDestination);
}

ek::Label* addRewardLabel(ek::Node* parent, const std::string& text, const std::string& font, float size,
                          ek::Vec2 position, ek::Size box, ek::Color4B colour) {
    return CreateLabel(parent, text, font, size, position, box, colour, 0, -1, ek::TextHAlignment::CENTER,
                       ek::TextVAlignment::CENTER, ek::Label::Overflow::SHRINK);
}
