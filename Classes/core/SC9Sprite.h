// SC9Sprite: the game's stretchable scale-nine sprite, loaded from a file with a writable-folder
// fallback, carrying the same free state fields as MSSprite.
//
// Unlike MSSprite it loads files only, never sprite-frame names. create(file) never returns null for
// a missing picture: it logs "Missing Image: <file>" and returns an empty scale-nine sprite. Frames
// are built by create(file) followed by setScale9PrefSize.
#pragma once

#include <string>

#include "base/Types.h"
#include "core/SpriteStateFields.h"
#include "scene/Scale9Sprite.h"

class SC9Sprite : public ek::Scale9Sprite, public SpriteStateFields {
public:
    static SC9Sprite* create(const std::string& file);
    static SC9Sprite* create();

    using ek::Scale9Sprite::initWithFile;
    bool initWithFile(const std::string& file) override;
    using ek::Scale9Sprite::setTexture;
    // Changes the picture; a file found nowhere logs "Missing Sprite : <file>" and keeps it.
    void setTexture(const std::string& file) override;

    // The drawn size, then each inset that is above 0 (top, right, bottom, left); an inset of 0 or
    // less keeps its value.
    void setScale9PrefSize(const ek::Size& size, float top, float right, float bottom, float left);
};
