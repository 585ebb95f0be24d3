/*
 * Turns short text descriptions of frames into running sprite actions. A number list is expanded
 * and filled into a name format, the names are looked up as sheet frames and made into an
 * animation, and that is wrapped as a repeat or an endless loop. Steps without a duration become
 * null and are dropped before anything is run.
 */
#include "characters/CharacterFrames.h"

#include <cstdlib>

#include "characters/Character.h"
#include "core/Globals.h"
#include "platform/Seams.h"
#include "storage/FileUtils.h"

namespace charframes {

ek::Sprite* poseOf(const Character& character, Pose pose) {
    switch (pose) {
        case Pose::Front:
            return character.front;
        case Pose::Side:
            return character.side;
        case Pose::Back:
            return character.back;
        case Pose::FrontSit:
            return character.frontSit;
        case Pose::Bed:
            return character.bed;
        case Pose::Extra:
            return character.extraPose;
    }
    // Reached only by a value outside the enum; a listed pose may also be null when the character
    // lacks it.
    return nullptr;
}

ek::SpriteFrame* frameNamed(const std::string& name) {
    // The global cache takes precedence; the shared instance serves only while that pointer is
    // null.
    ek::SpriteFrameCache* sheetFrames = frameCache ? frameCache : ek::SpriteFrameCache::getInstance();
    return sheetFrames->getSpriteFrameByName(name);
}

void setFrame(ek::Sprite* sprite, const std::string& name) {
    if (!sprite) return;
    if (ek::SpriteFrame* frame = frameNamed(name)) {
        sprite->setSpriteFrame(frame);
        return;
    }
    // A name that is no sheet frame is tried as an image file. If that fails too, the sprite keeps
    // its picture.
    if (ek::FileUtils::getInstance().isFileExist(name)) sprite->setTexture(name);
}

// Fills placeholders from left to right: "Kids_Side_Idle_%d_%d.png" with 3 and 1 gives
// "Kids_Side_Idle_3_1.png". A placeholder without a number vanishes, and surplus numbers are
// ignored.
std::string fill(const std::string& format, const std::vector<int>& numbers) {
    std::string out;
    std::size_t next = 0;
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] == '%' && i + 1 < format.size() && format[i + 1] == 'd') {
            if (next < numbers.size()) out += std::to_string(numbers[next++]);
            ++i;
            continue;
        }
        out += format[i];
    }
    return out;
}

// Expands a comma list: "1x3,2" gives 1, 1, 1, 2, and "1-4" gives 1, 2, 3, 4. A range may run
// downwards, and empty items are skipped.
std::vector<int> numbersOf(const std::string& list) {
    std::vector<int> numbers;
    std::size_t start = 0;
    while (start < list.size()) {
        std::size_t end = list.find(',', start);
        if (end == std::string::npos) end = list.size();
        const std::string item = list.substr(start, end - start);
        // The search starts at the second character, so a leading minus is read as a sign and not
        // as a range.
        const std::size_t dash = item.find('-', 1);
        const std::size_t times = item.find('x');
        if (dash != std::string::npos) {
            const int from = std::atoi(item.substr(0, dash).c_str());
            const int to = std::atoi(item.substr(dash + 1).c_str());
            const int stepBy = from <= to ? 1 : -1;
            for (int n = from;; n += stepBy) {
                numbers.push_back(n);
                // Tested after the push, so the end is included and "3-3" gives one number.
                if (n == to) break;
            }
        } else if (times != std::string::npos) {
            const int n = std::atoi(item.substr(0, times).c_str());
            const int count = std::atoi(item.substr(times + 1).c_str());
            for (int k = 0; k < count; ++k) numbers.push_back(n);
        } else if (!item.empty()) {
            numbers.push_back(std::atoi(item.c_str()));
        }
        start = end + 1;
    }
    return numbers;
}

Names framesOf(const std::string& format, const std::string& list, const std::vector<int>& lead) {
    Names names;
    for (int number : numbersOf(list)) {
        std::vector<int> all = lead;
        all.push_back(number);
        names.push_back(fill(format, all));
    }
    return names;
}

Names repeated(const std::string& name, int times) {
    // A negative count must become 0 before the cast, which would turn it into a huge size.
    return Names(static_cast<std::size_t>(times > 0 ? times : 0), name);
}

void append(Names& names, const Names& more) {
    names.insert(names.end(), more.begin(), more.end());
}

ek::Animation* animationOf(const Names& names, float delay) {
    ek::Animation* animation = ek::Animation::create();
    animation->setDelayPerUnit(delay);
    for (const std::string& name : names) animation->addSpriteFrame(frameNamed(name));
    return animation;
}

ek::FiniteTimeAction* repeatOf(ek::Animation* animation, unsigned times) {
    // An empty name list gives no duration; null tells runSequence to leave the step out.
    if (!animation || animation->getDuration() <= 0.0f) return nullptr;
    return ek::Repeat::create(ek::Animate::create(animation), times);
}

ek::Action* foreverOf(ek::Animation* animation) {
    if (!animation || animation->getDuration() <= 0.0f) return nullptr;
    return ek::RepeatForever::create(ek::Animate::create(animation));
}

// Runs the steps that are left in their order, so a closing callback still fires when the
// animation before it was dropped.
void runSequence(ek::Node* node, const std::vector<ek::FiniteTimeAction*>& steps) {
    if (!node) return;
    std::vector<ek::FiniteTimeAction*> present;
    for (ek::FiniteTimeAction* step : steps) {
        if (step) present.push_back(step);
    }
    if (present.empty()) return;
    node->runAction(ek::Sequence::create(present));
}

void appendStrip(Names& out, const Names& unit, StripBound bound, const std::string& extra, int every) {
    // The limit is drawn anew at each pass, which favours shorter strips. Base 10 and range 5
    // would give 10 to 14 units. The range must not be 0, as it is a divisor.
    for (unsigned i = 0; i < bound.base + ek::Random::arc4random() % bound.range; ++i) {
        append(out, unit);
        if (every > 0 && !extra.empty() && i % static_cast<unsigned>(every) == 0) out.push_back(extra);
    }
}

// One breath takes a second: height down to 0.99 and back to 1. The x target must carry the
// sprite's mirroring.
void breathe(ek::Sprite* sprite, float sx) {
    if (!sprite) return;
    sprite->runAction(ek::RepeatForever::create(
        ek::Sequence::create(ek::ScaleTo::create(0.5f, sx, 0.99f), ek::ScaleTo::create(0.5f, sx, 1.0f))));
}

float signOfScaleX(const ek::Sprite* sprite) {
    // A null sprite or a scale of 0 gives -1.
    return sprite && sprite->getScaleX() > 0 ? 1.0f : -1.0f;
}

std::string motherName(int kind) {
    switch (kind) {
        case 1:
            return "Vevivo";
        case 2:
            return "Zazor";
        case 4:
            return "Dudodu";
        default:
            // Other kinds get an empty name, so callers check isMother first.
            return {};
    }
}

bool isMother(int kind) {
    return kind == 1 || kind == 2 || kind == 4;
}

}  // namespace charframes
