// MSSprite: the game's sprite, with a loading fallback, a rest-scale registry and free state fields.
//
// A picture name is looked up as a frame of the sprite-frame cache, else as a file (search paths),
// else as a file of that name in the writable folder (a delivered asset pack). create(name) never
// returns null for a missing picture: it logs "Missing Sprite : <name>" and returns an empty sprite.
//
// Rest scale: every sprite made by create() takes the next id (SpriteUniqueID) and registers (1, 1)
// under it in SpriteUniqueDetail. The scale setters write their values there only while no action
// runs on the sprite, so scale effects never move the rest scale; getOrgScaleX/Y read it back. A
// sprite's entry goes with the sprite, so the registry holds only the sprites that exist (an id
// given by setUniqueID keeps the entry of the id the sprite registered).
#pragma once

#include <string>

#include "core/SpriteStateFields.h"
#include "scene/Sprite.h"

class MSSprite : public ek::Sprite, public SpriteStateFields {
public:
    static MSSprite* create(const std::string& name);
    static MSSprite* create();
    ~MSSprite() override;

    using ek::Sprite::initWithFile;
    bool initWithFile(const std::string& name) override;
    using ek::Sprite::setTexture;
    // Changes the picture by the same lookup; a name found nowhere keeps the picture.
    void setTexture(const std::string& name) override;
    void setTPTexture(const std::string& name);

    void setScale(float scale) override;
    void setScale(float scaleX, float scaleY) override;
    void setScaleX(float scaleX) override;
    void setScaleY(float scaleY) override;
    float getOrgScale() const { return getOrgScaleX(); }
    float getOrgScaleX() const;
    float getOrgScaleY() const;

    void setUniqueID(int id) { UniqueID = id; }
    int getUniqueID() const { return UniqueID; }
    void setIsFind(bool found) { IsFind = found; }
    bool getIsFind() const { return IsFind; }

    int UniqueID = 0;
    bool IsFind = false;
    float LastScaleX = 0.0f;
    float LastScaleY = 0.0f;

private:
    int _registeredID = 0;  // the id whose registry entry this sprite owns (0: none)
    // Takes the next id and registers the rest scale (1, 1) under it.
    void registerScale();
    // Writes into the registry while idle; `x`/`y` say which values the setter changes.
    void rememberScale(float scaleX, float scaleY, bool x, bool y);
};
