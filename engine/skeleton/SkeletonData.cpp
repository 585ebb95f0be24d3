/*
 * Turns a text atlas and a JSON skeleton into shared data objects, and evaluates animation curves
 * at a given time. createFromFiles reads the JSON text and the atlas and hands both to
 * createFromJson, which reads bones, then slots, then skins and animations, since later sections
 * name earlier entries and are resolved to indices into the lists built so far. A structural error
 * drops the half-built object and returns null. SkeletonClip::sample depends on keys being in time
 * order, which the loader establishes by sorting each timeline.
 */
#include "skeleton/SkeletonData.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>

#include "base/Log.h"
#include "rapidjson/document.h"
#include "rapidjson/error/en.h"
#include "storage/FileUtils.h"

namespace ek {
namespace {

// Carriage returns count as white space because getline splits only at '\n', so a file with "\r\n"
// line ends would otherwise keep a '\r' on every name. A string of nothing but white space gives
// "".
std::string trim(const std::string& s) {
    const std::size_t first = s.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return std::string();
    const std::size_t last = s.find_last_not_of(" \t\r\n");
    return s.substr(first, last - first + 1);
}

// The slash is kept so that a file name can be appended directly: "ui/hero.atlas" gives "ui/", and
// "hero.atlas" gives "".
std::string directoryOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// "12, 34" -> 12 and 34.
bool parsePair(const std::string& text, int& first, int& second) {
    const std::size_t comma = text.find(',');
    if (comma == std::string::npos) return false;
    char* end = nullptr;
    const std::string a = trim(text.substr(0, comma));
    const std::string b = trim(text.substr(comma + 1));
    first = static_cast<int>(std::strtol(a.c_str(), &end, 10));
    // The test for empty text is needed besides the one on end: strtol given "" leaves end at the
    // terminator, which alone would pass for a parsed 0. Trailing characters, as in "12px", fail
    // the test on end.
    if (a.empty() || *end != '\0') return false;
    second = static_cast<int>(std::strtol(b.c_str(), &end, 10));
    return !b.empty() && *end == '\0';
}

using JsonValue = rapidjson::Value;

// A missing key, a value that is not a number and a parent that is not an object all give the
// fallback, so "x": "12" counts as absent and is not reported. The object test comes first because
// FindMember may be called only on an object.
float number(const JsonValue& object, const char* key, float fallback) {
    if (!object.IsObject()) return fallback;
    const auto it = object.FindMember(key);
    return it != object.MemberEnd() && it->value.IsNumber() ? it->value.GetFloat() : fallback;
}

// A missing, non-string or empty value all come back as "", so callers reject an absent name and
// an empty one with a single test.
std::string text(const JsonValue& object, const char* key) {
    if (!object.IsObject()) return std::string();
    const auto it = object.FindMember(key);
    return it != object.MemberEnd() && it->value.IsString() ? std::string(it->value.GetString()) : std::string();
}

// The pointer leads into the parsed document, so it is valid only while that document lives
// unchanged.
const JsonValue* member(const JsonValue& object, const char* key) {
    if (!object.IsObject()) return nullptr;
    const auto it = object.FindMember(key);
    return it == object.MemberEnd() ? nullptr : &it->value;
}

bool parseColor(const std::string& hex, Color4F& color) {
    if (hex.size() != 8 && hex.size() != 6) return false;
    // Starting from 1 makes a six-digit colour opaque: "ff8000" gives 1, 128/255 (about 0.502) and
    // 0, and leaves the fourth part at 1.
    float parts[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    for (std::size_t i = 0; i < hex.size() / 2; ++i) {
        char* end = nullptr;
        const std::string byte = hex.substr(i * 2, 2);
        const long v = std::strtol(byte.c_str(), &end, 16);
        if (*end != '\0') return false;
        parts[i] = static_cast<float>(v) / 255.0f;
    }
    // The result is assigned only after every pair of digits has parsed, so a failure leaves the
    // caller's colour untouched.
    color = Color4F(parts[0], parts[1], parts[2], parts[3]);
    return true;
}

}  // namespace

// --- Atlas ---

std::shared_ptr<Atlas> Atlas::createFromFile(const std::string& atlasFile) {
    FileUtils& files = FileUtils::getInstance();
    // The path is resolved before reading because its folder is needed as well: page pictures are
    // looked for beside the atlas.
    const std::string fullPath = files.fullPathForFilename(atlasFile);
    const std::string content = fullPath.empty() ? std::string() : files.getStringFromFile(fullPath);
    if (content.empty()) {
        logError("Skeleton: no atlas file %s", atlasFile.c_str());
        return nullptr;
    }
    std::shared_ptr<Atlas> atlas = createFromText(content, directoryOf(fullPath));
    if (!atlas) logError("Skeleton: atlas %s holds no page", atlasFile.c_str());
    return atlas;
}

// Reads line by line with two pieces of state: expectPage tells whether the next bare name is a
// page or a region, and region is the one that settings apply to. For the lines "hero.png", "size:
// 64,64", "arm", "  xy: 2, 4", the first opens page 0, the second goes to its settings, the third
// adds a region on page 0 and the fourth sets that region's x to 2 and y to 4.
std::shared_ptr<Atlas> Atlas::createFromText(const std::string& content, const std::string& dir) {
    auto atlas = std::make_shared<Atlas>();
    std::istringstream lines(content);
    std::string raw;
    bool expectPage = true;
    // Points into _regions, whose push_back may move the elements. It is therefore taken afresh
    // after each push, and cleared when a page begins or a blank line ends the block.
    AtlasRegion* region = nullptr;
    FileUtils& files = FileUtils::getInstance();
    while (std::getline(lines, raw)) {
        const std::string line = trim(raw);
        if (line.empty()) {
            expectPage = true;
            region = nullptr;
            continue;
        }
        const std::size_t colon = line.find(':');
        // Looks at the raw line because trim has already removed the indentation from the other
        // copy.
        const bool indented = raw[0] == ' ' || raw[0] == '\t';
        // A line without a colon is a name, so neither a picture nor a region can have a colon in
        // its name.
        if (colon == std::string::npos) {
            if (expectPage) {
                AtlasPage page;
                page.picture = line;
                page.fullPath = files.fullPathForReference(line, dir);
                if (page.fullPath.empty()) logTagged("Skeleton", "atlas page picture %s not found", line.c_str());
                // A page is kept even when its picture is not found, so that the page indices
                // stored in regions still follow the order in the file.
                atlas->_pages.push_back(page);
                expectPage = false;
                region = nullptr;
            } else {
                AtlasRegion r;
                r.name = line;
                r.page = static_cast<int>(atlas->_pages.size()) - 1;
                atlas->_regions.push_back(r);
                region = &atlas->_regions.back();
            }
            continue;
        }
        if (atlas->_pages.empty()) return nullptr;  // settings before any page
        const std::string key = trim(line.substr(0, colon));
        const std::string value = trim(line.substr(colon + 1));
        // Inside a region, xy, size and rotate are accepted without indentation too, while other
        // unindented keys still go to the page. A "size" line before the first region is therefore
        // the page's own setting.
        if (region && (indented || key == "xy" || key == "size" || key == "rotate")) {
            if (key == "xy") {
                parsePair(value, region->x, region->y);
            } else if (key == "size") {
                parsePair(value, region->width, region->height);
            } else if (key == "rotate") {
                region->rotate = value == "true" || value == "90";
            }
        } else {
            atlas->_pages.back().settings[key] = value;
        }
    }
    if (atlas->_pages.empty()) return nullptr;
    return atlas;
}

// Scans in file order, so the first of two equal names wins. The pointer leads into this atlas and
// must not outlive it.
const AtlasRegion* Atlas::findRegion(const std::string& name) const {
    for (const AtlasRegion& r : _regions) {
        if (r.name == name) return &r;
    }
    return nullptr;
}

// --- SkeletonClip ---

void SkeletonClip::sample(const Timeline& timeline, float time, float& a, float& b) {
    // Finds the two keys around the time by binary search and blends them. This needs keys in
    // ascending time order, and a timeline without keys gives 0 for both values.
    const std::vector<CurveKey>& keys = timeline.keys;
    if (keys.empty()) {
        a = b = 0.0f;
        return;
    }
    // Besides holding the first value, this exit guarantees that the search below finds at least
    // one key at or before the time, so that after - 1 is a valid element.
    if (time <= keys.front().time) {
        a = keys.front().a;
        b = keys.front().b;
        return;
    }
    // The last key at or before `time`.
    const auto after = std::upper_bound(keys.begin(), keys.end(), time,
                                        [](float t, const CurveKey& k) { return t < k.time; });
    const CurveKey& k0 = *(after - 1);
    // After the last key there is nothing to blend towards, and a stepped key holds its value
    // until the next one is reached.
    if (after == keys.end() || k0.stepped) {
        a = k0.a;
        b = k0.b;
        return;
    }
    const CurveKey& k1 = *after;
    const float span = k1.time - k0.time;
    // With keys at time 0 (angle 0) and 0.5 (angle 20), time 0.125 gives f = 0.25 and an angle of
    // 5.
    const float f = span > 0.0f ? (time - k0.time) / span : 1.0f;
    a = k0.a + (k1.a - k0.a) * f;
    b = k0.b + (k1.b - k0.b) * f;
}

// --- SkeletonData ---

std::shared_ptr<SkeletonData> SkeletonData::createFromFiles(const std::string& jsonFile,
                                                            const std::string& atlasFile, float scale) {
    FileUtils& files = FileUtils::getInstance();
    const std::string json = files.getStringFromFile(jsonFile);
    if (json.empty()) {
        logError("Skeleton: no skeleton file %s", jsonFile.c_str());
        return nullptr;
    }
    std::shared_ptr<Atlas> atlas = Atlas::createFromFile(atlasFile);
    if (!atlas) return nullptr;
    // The file name is passed on as the label, so errors found while parsing say which skeleton
    // they belong to.
    return createFromJson(json, atlas, scale, jsonFile);
}

std::shared_ptr<SkeletonData> SkeletonData::createFromJson(const std::string& json, std::shared_ptr<Atlas> atlas,
                                                           float scale, const std::string& label) {
    // Gives each failing exit the same log prefix and a null result; the partly filled data object
    // is released when the function returns.
    auto fail = [&](const std::string& why) -> std::shared_ptr<SkeletonData> {
        logError("Skeleton: %s: %s", label.c_str(), why.c_str());
        return nullptr;
    };
    rapidjson::Document doc;
    // Iterative: deep nesting in a bad file must not overflow the stack.
    doc.Parse<rapidjson::kParseIterativeFlag>(json.c_str(), json.size());
    if (doc.HasParseError()) {
        return fail(formatString("JSON error at offset %zu: %s", doc.GetErrorOffset(),
                                 rapidjson::GetParseError_En(doc.GetParseError())));
    }
    if (!doc.IsObject()) return fail("the document is not an object");

    auto data = std::make_shared<SkeletonData>();
    data->_atlas = std::move(atlas);
    if (const JsonValue* skeleton = member(doc, "skeleton")) {
        data->_width = number(*skeleton, "width", 0.0f) * scale;
        data->_height = number(*skeleton, "height", 0.0f) * scale;
    }

    const JsonValue* bones = member(doc, "bones");
    // At least one bone is required, because each slot must refer to one.
    if (!bones || !bones->IsArray() || bones->Empty()) return fail("no bones");
    for (const JsonValue& b : bones->GetArray()) {
        BoneData bone;
        bone.name = text(b, "name");
        if (bone.name.empty()) return fail("a bone without a name");
        if (data->findBoneIndex(bone.name) >= 0) return fail("bone " + bone.name + " is defined twice");
        const std::string parent = text(b, "parent");
        if (!parent.empty()) {
            // _bones holds only the bones read so far, so a parent that comes later, or a bone
            // naming itself, is not found. Every stored parent index is therefore smaller than the
            // bone's own, and a single forward pass over the list meets parents before children.
            bone.parent = data->findBoneIndex(parent);
            if (bone.parent < 0) return fail("bone " + bone.name + " has an unknown or later parent " + parent);
        }
        bone.x = number(b, "x", 0.0f) * scale;
        bone.y = number(b, "y", 0.0f) * scale;
        bone.rotation = number(b, "rotation", 0.0f);
        bone.scaleX = number(b, "scaleX", 1.0f);
        bone.scaleY = number(b, "scaleY", 1.0f);
        // The load scale applies to lengths and positions only. Rotation is an angle and scaleX
        // and scaleY are factors, so they are stored as read.
        bone.length = number(b, "length", 0.0f) * scale;
        data->_bones.push_back(bone);
    }

    if (const JsonValue* slots = member(doc, "slots")) {
        if (!slots->IsArray()) return fail("slots is not a list");
        for (const JsonValue& s : slots->GetArray()) {
            SlotData slot;
            slot.name = text(s, "name");
            if (slot.name.empty()) return fail("a slot without a name");
            // A missing "bone" reads as "", which matches nothing because bones with empty names
            // were refused above.
            slot.bone = data->findBoneIndex(text(s, "bone"));
            if (slot.bone < 0) return fail("slot " + slot.name + " is on an unknown bone");
            const std::string color = text(s, "color");
            if (!color.empty() && !parseColor(color, slot.color)) return fail("slot " + slot.name + " has a bad colour");
            // Must follow the colour parse, whose alpha serves as the fallback: "ffffff80" alone
            // keeps 128/255, and with "alpha": 0.25 the slot gets 0.25.
            slot.color.a = number(s, "alpha", slot.color.a);
            slot.attachment = text(s, "attachment");
            data->_slots.push_back(slot);
        }
    }

    if (const JsonValue* skins = member(doc, "skins")) {
        if (!skins->IsObject()) return fail("skins is not an object");
        for (const auto& skin : skins->GetObject()) {
            // The lookup creates the entry, so a skin without slots is still listed, and a skin
            // name that occurs twice adds to the same map.
            std::map<int, std::string>& entries = data->_skins[skin.name.GetString()];
            if (!skin.value.IsObject()) return fail(std::string("skin ") + skin.name.GetString() + " is not an object");
            for (const auto& entry : skin.value.GetObject()) {
                const int slot = data->findSlotIndex(entry.name.GetString());
                if (slot < 0 || !entry.value.IsString()) {
                    return fail(std::string("skin ") + skin.name.GetString() + " names an unknown slot");
                }
                entries[slot] = entry.value.GetString();
            }
        }
    }

    if (const JsonValue* animations = member(doc, "animations")) {
        if (!animations->IsArray()) return fail("animations is not a list");
        for (const JsonValue& a : animations->GetArray()) {
            SkeletonClip animation;
            animation._name = text(a, "name");
            if (animation._name.empty()) return fail("an animation without a name");
            // Grows across all bone and slot timelines of this animation, and becomes its duration
            // when the file gives none.
            float lastKey = 0.0f;
            // Appends one timeline's keys and returns false on a bad list, leaving the message to
            // the caller. A null second name marks a timeline with one value, whose b stays 0.
            // With a valueScale of 2, a translate key with x 10 is stored as 20.
            auto readKeys = [&](const JsonValue& list, const char* first, const char* second, float firstDefault,
                                float secondDefault, float valueScale, std::vector<CurveKey>& keys) {
                if (!list.IsArray()) return false;
                for (const JsonValue& k : list.GetArray()) {
                    CurveKey key;
                    key.time = number(k, "time", 0.0f);
                    key.a = number(k, first, firstDefault) * valueScale;
                    key.b = second ? number(k, second, secondDefault) * valueScale : 0.0f;
                    key.stepped = text(k, "curve") == "stepped";
                    if (key.time < 0.0f) return false;
                    lastKey = std::max(lastKey, key.time);
                    keys.push_back(key);
                }
                // The sort must be stable: keys with equal times keep their file order, and past
                // the first key's time sample() picks the last of such a group, which lets a value
                // jump at one instant.
                std::stable_sort(keys.begin(), keys.end(),
                                 [](const CurveKey& l, const CurveKey& r) { return l.time < r.time; });
                return true;
            };
            if (const JsonValue* boneTimelines = member(a, "bones")) {
                if (!boneTimelines->IsObject()) return fail("animation " + animation._name + ": bones is not an object");
                for (const auto& entry : boneTimelines->GetObject()) {
                    const int bone = data->findBoneIndex(entry.name.GetString());
                    if (bone < 0) {
                        return fail("animation " + animation._name + " moves an unknown bone " + entry.name.GetString());
                    }
                    struct Kind {
                        const char* key;
                        SkeletonClip::Property property;
                        const char* first;
                        const char* second;
                        float defaultValue;
                        float valueScale;
                    };
                    // Only translate takes the load scale, being a position. A scale key that
                    // omits x or y gets 1 for it, which leaves the setup scale unchanged on that
                    // axis, while the other two kinds default to 0, which adds nothing.
                    const Kind kinds[] = {{"rotate", SkeletonClip::Property::Rotate, "angle", nullptr, 0.0f, 1.0f},
                                          {"translate", SkeletonClip::Property::Translate, "x", "y", 0.0f, scale},
                                          {"scale", SkeletonClip::Property::Scale, "x", "y", 1.0f, 1.0f}};
                    for (const Kind& kind : kinds) {
                        const JsonValue* list = member(entry.value, kind.key);
                        // Only the three kinds in the table are looked up, so other members under
                        // a bone are ignored.
                        if (!list) continue;
                        SkeletonClip::Timeline timeline{kind.property, bone, {}};
                        if (!readKeys(*list, kind.first, kind.second, kind.defaultValue, kind.defaultValue,
                                      kind.valueScale, timeline.keys)) {
                            return fail("animation " + animation._name + " has bad keys");
                        }
                        animation._timelines.push_back(std::move(timeline));
                    }
                }
            }
            if (const JsonValue* slotTimelines = member(a, "slots")) {
                if (!slotTimelines->IsObject()) return fail("animation " + animation._name + ": slots is not an object");
                for (const auto& entry : slotTimelines->GetObject()) {
                    const int slot = data->findSlotIndex(entry.name.GetString());
                    if (slot < 0) {
                        return fail("animation " + animation._name + " fades an unknown slot " + entry.name.GetString());
                    }
                    const JsonValue* list = member(entry.value, "alpha");
                    if (!list) continue;
                    SkeletonClip::Timeline timeline{SkeletonClip::Property::Alpha, slot, {}};
                    // Alpha has a single value that replaces the slot's own, so a key without
                    // "value" means fully opaque.
                    if (!readKeys(*list, "value", nullptr, 1.0f, 0.0f, 1.0f, timeline.keys)) {
                        return fail("animation " + animation._name + " has bad keys");
                    }
                    animation._timelines.push_back(std::move(timeline));
                }
            }
            const float duration = number(a, "duration", -1.0f);
            // The fallback of -1 stands for "not given", so an explicit 0 is kept. Without a
            // duration, timelines ending at 0.5 and 1.5 give 1.5.
            animation._duration = duration >= 0.0f ? duration : lastKey;
            data->_animations.push_back(std::move(animation));
        }
    }

    // Runs once everything is read, and only warns, so a skeleton still loads with attachments
    // that the atlas lacks. Without an atlas there is nothing to compare with and the check is
    // skipped.
    if (const Atlas* atlasData = data->_atlas.get()) {
        auto check = [&](const std::string& attachment) {
            if (!attachment.empty() && !atlasData->findRegion(attachment)) {
                logTagged("Skeleton", "%s: attachment %s has no atlas region", label.c_str(), attachment.c_str());
            }
        };
        for (const SlotData& slot : data->_slots) check(slot.attachment);
        for (const auto& skin : data->_skins) {
            for (const auto& entry : skin.second) check(entry.second);
        }
    }
    return data;
}

// A linear scan that the loader also uses on the unfinished list, which is how it detects
// duplicates and parents that come too late.
int SkeletonData::findBoneIndex(const std::string& name) const {
    for (std::size_t i = 0; i < _bones.size(); ++i) {
        if (_bones[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

int SkeletonData::findSlotIndex(const std::string& name) const {
    for (std::size_t i = 0; i < _slots.size(); ++i) {
        if (_slots[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

// The pointer leads into this object's own list, so the caller must keep the SkeletonData alive
// while using it.
const SkeletonClip* SkeletonData::findAnimation(const std::string& name) const {
    for (const SkeletonClip& a : _animations) {
        if (a.getName() == name) return &a;
    }
    return nullptr;
}

}  // namespace ek
