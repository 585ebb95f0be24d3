/*
 * Loads the game's placeholder sheets, particle descriptions and sounds through the engine's own
 * readers. A sheet goes through two steps: its plist is parsed directly to learn the frame names,
 * then SpriteFrameCache loads it and must return a frame for every one of those names. Particle
 * and sound checks only read dictionaries or ask FileUtils whether a name resolves, so nothing is
 * emitted or played.
 */
#include <gtest/gtest.h>

#include <string>

#include "EngineFixture.h"
#include "render/SpriteFrame.h"
#include "render/Texture2D.h"
#include "scene/Sprite.h"
#include "storage/FileUtils.h"

// The generated placeholders in Resources/ (tools/make_placeholders.py): the engine must read them
// the way the game will.
namespace {

class PlaceholderAssetsTest : public ektest::EngineTest {};

TEST_F(PlaceholderAssetsTest, EverySheetLoadsWithFramesInsideItsTexture) {
    const char* sheets[] = {"DoctorSpriteSheet-1.plist", "DoctorSpriteSheet-2.plist", "MommaSpriteSheet-1.plist",
                            "MommaSpriteSheet-2.plist",  "MommaSpriteSheet-3.plist",  "MommaSpriteSheet-4.plist",
                            "ExtraMomma.plist",          "ServantSpriteSheet.plist",  "TeacherSpriteSheet.plist",
                            "KidsSpriteSheet-1.plist",   "KidsSpriteSheet-2.plist",   "KidsSpriteSheet-3.plist",
                            "BabySpriteSheet.plist"};
    ek::SpriteFrameCache* cache = ek::SpriteFrameCache::getInstance();
    for (const char* sheet : sheets) {
        const ek::ValueMap dict = ek::FileUtils::getInstance().getValueMapFromFile(sheet);
        // The conditional yields a temporary map whichever branch is taken, and binding it to a
        // const reference keeps it alive for the whole loop body. A plist without the key becomes
        // an empty map and stops at the next assertion.
        const ek::ValueMap& frames = dict.count("frames") ? dict.at("frames").asValueMap() : ek::ValueMap();
        ASSERT_FALSE(frames.empty()) << sheet;
        cache->addSpriteFramesWithFile(sheet);
        ASSERT_TRUE(cache->isSpriteFramesWithFileLoaded(sheet)) << sheet;
        for (const auto& entry : frames) {
            ek::SpriteFrame* frame = cache->getSpriteFrameByName(entry.first);
            ASSERT_NE(frame, nullptr) << entry.first;
            const ek::Size texture = frame->getTexture()->getContentSize();
            // Less-or-equal, because a frame may end exactly on the texture's edge.
            EXPECT_LE(frame->getRect().getMaxX(), texture.width) << entry.first;
            EXPECT_LE(frame->getRect().getMaxY(), texture.height) << entry.first;
        }
    }
    // Frames the character code asks for by name.
    for (const char* name : {"Vevivo_Front_Walk_P_1.png", "Zazor_Sit_P_1.png", "Doctor_Front_Walk_1.png",
                             "Kids_Front_Walk_1_1.png", "Servant_Front_Walk_0.png", "Teacher_Front_Idle_1.png"}) {
        // Relies on the sheets loaded by the loop above still being in the cache.
        EXPECT_NE(ek::Sprite::createWithSpriteFrameName(name), nullptr) << name;
    }
}

TEST_F(PlaceholderAssetsTest, ParticleFilesEndOnTheirOwn) {
    for (const char* file : {"particles/generic.plist", "ToolApplyParticle.plist", "TimerHeart.plist",
                             "SpeedPowerUp.plist", "RibinParticle.plist"}) {
        const ek::ValueMap dict = ek::FileUtils::getInstance().getValueMapFromFile(file);
        // Fatal, so the lookups below never run on an empty dictionary.
        ASSERT_FALSE(dict.empty()) << file;
        EXPECT_GT(dict.at("duration").asFloat(), 0.0f) << file;  // finite, so auto-remove happens
        EXPECT_GT(dict.at("maxParticles").asInt(), 0) << file;
        EXPECT_TRUE(ek::FileUtils::getInstance().isFileExist(dict.at("textureFileName").asString())) << file;
    }
}

TEST_F(PlaceholderAssetsTest, SoundFilesExistUnderTheirExactNames) {
    ek::FileUtils& files = ek::FileUtils::getInstance();
    // Two of the names differ only in case, and both must resolve.
    for (const char* sound : {"common tap.mp3", "PARTICLE 1.mp3", "particle 1.mp3", "Sparkle 5.mp3",
                              "heart go from progress bar.mp3"}) {
        EXPECT_TRUE(files.isFileExist(sound)) << sound;
    }
    // The counterpart: a lookup that said yes to everything would fail here.
    EXPECT_FALSE(files.isFileExist("Sparkle 1.mp3"));
}

}  // namespace
