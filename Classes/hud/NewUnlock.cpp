/*
 * Assembles one badge by hanging rays, text, light and arrow on a box sprite, placed from the
 * box's centre, and gives the moving parts endless actions of their own. No state is kept between
 * calls, so each one yields an independent badge.
 */
#include "hud/NewUnlock.h"

#include "actions/Actions.h"
#include "actions/Animate.h"
#include "core/MultiLanguage.h"
#include "core/NodeBuilders.h"
#include "render/Animation.h"
#include "scene/Sprite.h"

namespace {

ek::Sprite* pictureOrEmpty(const char* file) {
    ek::Sprite* sprite = ek::Sprite::create(file);
    return sprite ? sprite : ek::Sprite::create();
}

}  // namespace

ek::Node* createNewUnlock() {
    ek::Sprite* box = pictureOrEmpty("NewUpgrade_Box.png");
    box->setAnchorPoint(ek::Vec2(0.5f, 1.0f));
    box->setScale(0.8f);
    // Content size ignores the 0.8 scale, which the children inherit: the rays at 0.5 appear at
    // 0.4 of their picture's size.
    const ek::Size size = box->getContentSize();
    const ek::Vec2 centre(size.width / 2, size.height / 2);

    ek::Sprite* rays = pictureOrEmpty("StoreRays.png");
    rays->setPosition(centre);
    rays->setScale(0.5f);
    box->addChild(rays, -1);
    rays->runAction(ek::RepeatForever::create(ek::RotateBy::create(1.0f, 360.0f)));

    CreateLabel(box, MultiLanguage("New"), "cartoonist_kooky.ttf", 20, centre, size, ek::Color4B::WHITE, 0,
                ek::Node::INVALID_TAG, ek::TextHAlignment::CENTER, ek::TextVAlignment::CENTER,
                ek::Label::Overflow::SHRINK);

    ek::Sprite* light = pictureOrEmpty("NewUpgrade_Light_1.png");
    light->setPosition(centre);
    box->addChild(light);
    ek::Animation* blink = ek::Animation::create();
    // Picture 1 both ends and starts the 0.3 s loop, so it shows for 0.2 s and picture 2 for 0.1
    // s.
    for (const char* frame : {"NewUpgrade_Light_1.png", "NewUpgrade_Light_2.png", "NewUpgrade_Light_1.png"}) {
        blink->addSpriteFrameWithFile(frame);
    }
    blink->setDelayPerUnit(0.1f);
    if (ek::Animate* animate = ek::Animate::create(blink))
        light->runAction(ek::RepeatForever::create(animate));

    ek::Sprite* arrow = pictureOrEmpty("NewUpgrade_Arrow.png");
    arrow->setAnchorPoint(ek::Vec2(0.5f, 1.0f));
    arrow->setPosition(ek::Vec2(centre.x, centre.y - 20));
    box->addChild(arrow);
    // Down 30 and up 30 cancel out, so the arrow does not drift as the loop repeats.
    arrow->runAction(ek::RepeatForever::create(ek::Sequence::create(
        ek::MoveBy::create(0.5f, ek::Vec2(0, -30)), ek::MoveBy::create(0.5f, ek::Vec2(0, 30)))));
    return box;
}
