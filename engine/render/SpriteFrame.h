// SpriteFrame and SpriteFrameCache: named pieces of textures, read from sheet plists.
//
// A frame is a rectangle of a texture (in texture pixels, origin at the top left), a rotated flag,
// an offset and an original size. The original size is the untrimmed picture's size and is what a
// sprite showing the frame measures (its content size). The offset moves the trimmed rectangle's
// centre away from the centre of the original box (in design units, y up). A rotated frame is stored
// in the texture turned 90 degrees clockwise: it covers rect.height x rect.width texels there, while
// rect.size stays the size as shown.
//
// SpriteFrameCache is a process-wide singleton. A sheet plist looks like this:
//
//     <dict>
//       <key>frames</key>
//       <dict>
//         <key>Coin.png</key>
//         <dict>
//           <key>frame</key><string>{{2,2},{40,40}}</string>      x, y, width, height in the texture
//           <key>rotated</key><false/>                          optional, default false
//           <key>offset</key><string>{0,0}</string>             optional, default {0,0}
//           <key>sourceSize</key><string>{40,40}</string>       optional, default the frame's size
//         </dict>
//       </dict>
//       <key>metadata</key>
//       <dict><key>textureFileName</key><string>Sheet.png</string></dict>
//     </dict>
//
// The alternative key names textureRect, textureRotated, spriteOffset and spriteSourceSize are read
// as well. The texture file name is resolved beside the plist first, then through the search paths
// (a name from the plist itself as FileUtils::fullPathForReference allows);
// without metadata it is the plist's name with ".png". Adding a file twice changes nothing; frames
// whose names already exist keep the first definition. A missing plist or texture adds nothing and
// logs a line. Frames retain their texture, so removing frames never invalidates a sprite.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "base/Ref.h"
#include "base/Types.h"
#include "render/Texture2D.h"

namespace ek {

class SpriteFrame : public Ref {
public:
    // Autoreleased; null when the texture is null or the file cannot be loaded.
    static SpriteFrame* create(const std::string& filename, const Rect& rect);
    static SpriteFrame* create(const std::string& filename, const Rect& rect, bool rotated, const Vec2& offset,
                               const Size& originalSize);
    static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rect);
    static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                                          const Size& originalSize);

    bool initWithTexture(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                         const Size& originalSize);

    Texture2D* getTexture() const { return _texture.get(); }
    void setTexture(Texture2D* texture) { _texture = texture; }
    const Rect& getRect() const { return _rect; }
    void setRect(const Rect& rect) { _rect = rect; }
    const Rect& getRectInPixels() const { return _rect; }
    bool isRotated() const { return _rotated; }
    void setRotated(bool rotated) { _rotated = rotated; }
    const Vec2& getOffset() const { return _offset; }
    void setOffset(const Vec2& offset) { _offset = offset; }
    const Size& getOriginalSize() const { return _originalSize; }
    void setOriginalSize(const Size& size) { _originalSize = size; }
    const Size& getOriginalSizeInPixels() const { return _originalSize; }

    // A new autoreleased frame with the same texture and geometry.
    SpriteFrame* clone() const;

private:
    SpriteFrame() = default;

    RefPtr<Texture2D> _texture;
    Rect _rect;
    bool _rotated = false;
    Vec2 _offset;
    Size _originalSize;
};

class SpriteFrameCache {
public:
    static SpriteFrameCache* getInstance();
    static void destroyInstance();

    // Reads a sheet plist (see above) and its texture; idempotent per plist.
    void addSpriteFramesWithFile(const std::string& plist);
    // The same with the texture file given (overrides the plist's metadata).
    void addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile);
    // The same with the texture given.
    void addSpriteFramesWithFile(const std::string& plist, Texture2D* texture);
    bool isSpriteFramesWithFileLoaded(const std::string& plist) const;

    // Adds or replaces one frame under a name.
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    // Null when absent.
    SpriteFrame* getSpriteFrameByName(const std::string& name) const;
    bool hasSpriteFrame(const std::string& name) const { return getSpriteFrameByName(name) != nullptr; }
    std::size_t getSpriteFrameCount() const { return _frames.size(); }

    void removeSpriteFrameByName(const std::string& name);
    // Removes the frames that plist added (and forgets that it was loaded).
    void removeSpriteFramesFromFile(const std::string& plist);
    void removeSpriteFrames();
    // Drops the frames nobody else retains.
    void removeUnusedSpriteFrames();

private:
    SpriteFrameCache() = default;
    void addFrames(const std::string& plistKey, const std::string& plistPath, Texture2D* texture,
                   const std::string& textureFile);
    void forgetFilesWithFrame(const std::string& name);

    std::map<std::string, RefPtr<SpriteFrame>> _frames;
    // Plist (as named by the caller) -> the frame names it added.
    std::map<std::string, std::vector<std::string>> _loadedFiles;
};

}  // namespace ek
