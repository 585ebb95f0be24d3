// TPAnimation: a frame animation whose frames are named pictures found by the game's usual lookup.
//
// addSpriteFrameWithTPFile appends one frame: the sprite-frame cache's frame of that name, else the
// file as named, else the file in the writable folder, else "temp.png"; it never fails.
#pragma once

#include <string>

#include "render/Animation.h"

class TPAnimation : public ek::Animation {
public:
    static TPAnimation* create();

    void addSpriteFrameWithTPFile(const std::string& name);
};
