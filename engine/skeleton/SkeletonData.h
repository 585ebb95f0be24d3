// Skeleton data: the bones, slots, skins and animations of one skeleton, and its texture atlas.
//
// Loaded once and shared (std::shared_ptr) by any number of SkeletonAnimation nodes; immutable after
// loading. Loading fails (null, with a log line) when a file is missing, the JSON does not parse, or
// the structure is wrong (a bone whose parent is unknown or comes later, a slot on an unknown bone,
// a timeline of an unknown bone or slot). An attachment that the atlas lacks is only logged.
//
// Skeleton JSON (our own small format; every number is optional unless marked):
//   {
//     "skeleton": { "width": 64, "height": 96 },           node content size before scaling
//     "bones": [                                            parents before children
//       { "name": "root" },                                 name required
//       { "name": "arm", "parent": "root", "x": 10, "y": 40, "rotation": 30,
//         "scaleX": 1, "scaleY": 1, "length": 20 }
//     ],
//     "slots": [                                            in draw order
//       { "name": "glass", "bone": "arm", "attachment": "glass", "color": "ffffffff", "alpha": 1 }
//     ],
//     "skins": { "default": { "glass": "glass" }, "red": { "glass": "glass_red" } },
//     "animations": [                                       in this order; the first is "the first"
//       { "name": "Idle", "duration": 1.0,                  duration: else the last key's time
//         "bones": { "arm": { "rotate":    [ { "time": 0, "angle": 0 }, { "time": 0.5, "angle": 20 } ],
//                             "translate": [ { "time": 0, "x": 0, "y": 0 } ],
//                             "scale":     [ { "time": 0, "x": 1, "y": 1 } ] } },
//         "slots": { "glass": { "alpha": [ { "time": 0, "value": 1 }, { "time": 1, "value": 0 } ] } } }
//     ]
//   }
// Units: positions in skeleton units (multiplied by the load scale), angles in degrees counter-
// clockwise (the opposite of the scene graph's node rotation), y up. Keys are sorted by time; values
// are interpolated linearly, or held until the next key when the key has "curve": "stepped". Before
// the first key the first key's value holds, after the last the last. A rotate key adds its angle to
// the bone's setup rotation, a translate key adds to the setup position, a scale key multiplies the
// setup scale; an alpha key sets the slot's colour alpha (0..1) outright. "color" is hex rrggbbaa;
// "alpha", when given, overrides its alpha.
//
// Atlas text (a subset of the usual text atlas layout): the first line names the page picture
// (beside the atlas file, then through the search paths, as FileUtils::fullPathForReference allows); "key: value" lines after it are page settings (size, format, ... kept
// as text); then each region is a name line followed by indented "xy: x, y" and "size: w, h" lines
// (also "rotate: true|false", others ignored). A blank line followed by a name starts a new page.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/Types.h"

namespace ek {

struct AtlasRegion {
    std::string name;
    int page = 0;
    int x = 0, y = 0, width = 0, height = 0;
    bool rotate = false;
};

struct AtlasPage {
    std::string picture;   // as named in the file
    std::string fullPath;  // "" when the picture is not found
    std::map<std::string, std::string> settings;
};

class Atlas {
public:
    // Null (logged) when the file is missing or holds no page.
    static std::shared_ptr<Atlas> createFromFile(const std::string& atlasFile);
    // `dir` is where page pictures are looked for ("" for the search paths only).
    static std::shared_ptr<Atlas> createFromText(const std::string& text, const std::string& dir);

    const std::vector<AtlasPage>& getPages() const { return _pages; }
    const std::vector<AtlasRegion>& getRegions() const { return _regions; }
    const AtlasRegion* findRegion(const std::string& name) const;

private:
    std::vector<AtlasPage> _pages;
    std::vector<AtlasRegion> _regions;
};

struct BoneData {
    std::string name;
    int parent = -1;  // index into the bones, -1 for a root
    float x = 0.0f, y = 0.0f, rotation = 0.0f, scaleX = 1.0f, scaleY = 1.0f, length = 0.0f;
};

struct SlotData {
    std::string name;
    int bone = 0;
    Color4F color;
    std::string attachment;  // "" for none
};

struct CurveKey {
    float time = 0.0f;
    float a = 0.0f;  // angle, x or alpha
    float b = 0.0f;  // y (translate and scale)
    bool stepped = false;
};

// One named animation of a skeleton: its duration and keyed timelines.
class SkeletonClip {
public:
    enum class Property { Rotate, Translate, Scale, Alpha };
    struct Timeline {
        Property property;
        int target;  // bone index, or slot index for Alpha
        std::vector<CurveKey> keys;
    };

    const std::string& getName() const { return _name; }
    float getDuration() const { return _duration; }
    const std::vector<Timeline>& getTimelines() const { return _timelines; }

    // The value pair of a timeline at a time (see the header's paragraph on keys).
    static void sample(const Timeline& timeline, float time, float& a, float& b);

private:
    friend class SkeletonData;
    std::string _name;
    float _duration = 0.0f;
    std::vector<Timeline> _timelines;
};

class SkeletonData {
public:
    // Reads the skeleton file and the atlas through the search paths; `scale` multiplies positions
    // and lengths. Null (logged) on failure.
    static std::shared_ptr<SkeletonData> createFromFiles(const std::string& jsonFile, const std::string& atlasFile,
                                                         float scale = 1.0f);
    static std::shared_ptr<SkeletonData> createFromJson(const std::string& json, std::shared_ptr<Atlas> atlas,
                                                        float scale = 1.0f, const std::string& label = "(json)");

    const std::vector<BoneData>& getBones() const { return _bones; }
    const std::vector<SlotData>& getSlots() const { return _slots; }
    const std::vector<SkeletonClip>& getAnimations() const { return _animations; }
    // Skin name -> (slot index -> attachment name).
    const std::map<std::string, std::map<int, std::string>>& getSkins() const { return _skins; }
    const Atlas* getAtlas() const { return _atlas.get(); }
    float getWidth() const { return _width; }
    float getHeight() const { return _height; }

    // First match in list order; -1 / null when absent.
    int findBoneIndex(const std::string& name) const;
    int findSlotIndex(const std::string& name) const;
    const SkeletonClip* findAnimation(const std::string& name) const;

private:
    std::vector<BoneData> _bones;
    std::vector<SlotData> _slots;
    std::vector<SkeletonClip> _animations;
    std::map<std::string, std::map<int, std::string>> _skins;
    std::shared_ptr<Atlas> _atlas;
    float _width = 0.0f;
    float _height = 0.0f;
};

}  // namespace ek
