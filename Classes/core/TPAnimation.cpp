/*
 * Builds animations from picture names, looking in the sprite-frame cache before touching files.
 */
#include "core/TPAnimation.h"

#include <new>

#include "core/Globals.h"
#include "render/SpriteFrame.h"
#include "storage/FileUtils.h"

TPAnimation* TPAnimation::create() {
    // With nothrow a failed allocation gives null, which is returned as it is.
    auto* animation = new (std::nothrow) TPAnimation();
    if (animation) animation->autorelease();
    return animation;
}

void TPAnimation::addSpriteFrameWithTPFile(const std::string& name) {
    cache = ek::SpriteFrameCache::getInstance();
    if (ek::SpriteFrame* frame = cache->getSpriteFrameByName(name)) {
        addSpriteFrame(frame);
        return;
    }
    ek::FileUtils& files = ek::FileUtils::getInstance();
    if (files.isFileExist(name)) {
        addSpriteFrameWithFile(name);
        return;
    }
    const std::string delivered = files.getWritablePath() + name;
    // A name found nowhere still adds the placeholder frame, so the frame count matches the number
    // of calls.
    addSpriteFrameWithFile(files.isFileExist(delivered) ? delivered : "temp.png");
}
