// The pictures a play scene reads ahead as it is entered (Classes/areas/PlayPictures.cpp) cover what
// its level 30, every upgrade bought, reads in play: the level is played by taps from the level shop
// to the finish popup and no frame of it may read a picture file. A failure names the pictures;
// tools/make_play_pictures.py brings the lists up to date.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AreaTestFixture.h"
#include "areas/delivery/Phase3.h"
#include "areas/hospital/Phase1.h"
#include "areas/kidspark/Phase5.h"
#include "areas/momcare/Phase2.h"
#include "frontend/PauseScreen.h"
#include "hud/TopPanel.h"
#include "areas/playhouse/Phase4.h"
#include "players/DeliveryPlayer.h"
#include "players/HospitalPlayer.h"
#include "players/KidsParkPlayer.h"
#include "players/LevelThirty.h"
#include "players/MomCarePlayer.h"
#include "players/PlayHousePlayer.h"
#include "render/Texture2D.h"

namespace {

struct Hospital {
    using Player = ektest::HospitalPlayer;
    using Area = Phase1;
    static constexpr int kNumber = 1;
};
struct MomCare {
    using Player = ektest::MomCarePlayer;
    using Area = Phase2;
    static constexpr int kNumber = 2;
};
struct Delivery {
    using Player = ektest::DeliveryPlayer;
    using Area = Phase3;
    static constexpr int kNumber = 3;
};
struct PlayHouse {
    using Player = ektest::PlayHousePlayer;
    using Area = Phase4;
    static constexpr int kNumber = 4;
};
struct KidsPark {
    using Player = ektest::KidsParkPlayer;
    using Area = Phase5;
    static constexpr int kNumber = 5;
};

// A play test that may watch the cache's reads: the watch ends with the test.
template <class AreaPlayer>
class WatchedPlayTest : public ektest::AreaPlayTest<AreaPlayer> {
protected:
    void TearDown() override {
        ek::TextureCache::getInstance()->setLoadObserver(nullptr);
        ektest::AreaPlayTest<AreaPlayer>::TearDown();
    }
    // Each frame's start, until the finish popup is up: what the cache held then.
    void tick(float dt) override {
        if (!this->area || !this->finishPopup()) beforeFinish = ek::TextureCache::getInstance()->getTextureBytes();
        ektest::AreaPlayTest<AreaPlayer>::tick(dt);
    }
    std::size_t beforeFinish = 0;
};

template <class Case>
class PlayPicturesTest : public WatchedPlayTest<typename Case::Player> {};

struct AreaNames {
    template <class Case>
    static std::string GetName(int) {
        const char* const names[] = {"", "Hospital", "MomCare", "Delivery", "PlayHouse", "KidsPark"};
        return names[Case::kNumber];
    }
};

using Areas = ::testing::Types<Hospital, MomCare, Delivery, PlayHouse, KidsPark>;
TYPED_TEST_SUITE(PlayPicturesTest, Areas, AreaNames);

TYPED_TEST(PlayPicturesTest, LevelThirtyReadsNoPictureDuringPlay) {
    ektest::seedLevelThirty(TypeParam::kNumber);
    this->area = this->template openPlayScene<typename TypeParam::Area>(TypeParam::kNumber, ektest::kLevelThirty);
    ASSERT_NE(this->area, nullptr);

    std::vector<std::string> read;
    ek::TextureCache::getInstance()->setLoadObserver([&read](const std::string& path, double) {
        const std::size_t slash = path.find_last_of('/');
        read.push_back(slash == std::string::npos ? path : path.substr(slash + 1));
    });
    this->closeUpgradePopup();
    const bool finished = this->playToTheEnd(1500);
    ASSERT_TRUE(finished) << "the level did not reach its finish popup";
    EXPECT_THAT(read, ::testing::IsEmpty())
        << "read in play, not ahead: add them with tools/make_play_pictures.py";

    // The finish popup lets the level's read-ahead go (what the scene holds or swapped in lately
    // stays) but keeps what it shows later: its bar, hearts, coins and diamond run without a read.
    this->advance(6.0f);
    ek::TextureCache* cache = ek::TextureCache::getInstance();
    cache->setLoadObserver(nullptr);
    EXPECT_THAT(read, ::testing::IsEmpty()) << "read by the finish popup";
    EXPECT_LT(cache->getTextureBytes(), this->beforeFinish) << "nothing let go at the finish";
}

// A level below the unlock levels of some activities reads none of their pictures ahead (hospital
// level 20: the sonography opens at 23, the blood check at 27) and still reads nothing in play.
using HospitalLevelTwentyPicturesTest = WatchedPlayTest<ektest::HospitalPlayer>;

TEST_F(HospitalLevelTwentyPicturesTest, ReadsOnlyTheOpenActivitiesAheadAndNothingInPlay) {
    ektest::seedLevelThirty(1);
    area = openPlayScene<Phase1>(1, 20);
    ASSERT_NE(area, nullptr);
    ek::TextureCache* cache = ek::TextureCache::getInstance();
    for (const char* closed : {"Sonography_Popup.png", "Sonography_Character_1.png", "BloodCheckUp_Popup.png",
                               "BloodCheckUp_Fingure_1.png"}) {
        EXPECT_EQ(cache->getTextureForKey(closed), nullptr) << closed;
    }
    for (const char* open : {"BPCheckup_Popup.png", "StethoScope_Popup.png", "StretchCream_Popup.png",
                             "PreganancyTest_Popup.png", "BPCheckUp_Black.png"}) {
        EXPECT_NE(cache->getTextureForKey(open), nullptr) << open;
    }

    std::vector<std::string> read;
    cache->setLoadObserver([&read](const std::string& path, double) {
        const std::size_t slash = path.find_last_of('/');
        read.push_back(slash == std::string::npos ? path : path.substr(slash + 1));
    });
    closeUpgradePopup();
    const bool finished = playToTheEnd(1500);
    cache->setLoadObserver(nullptr);
    EXPECT_TRUE(finished) << "the level did not reach its finish popup";
    EXPECT_THAT(read, ::testing::IsEmpty());
}

// While a level is paused its read-ahead is let go (the delivery ward's is the largest); the resume
// reads it again in the background, and the rest of the level reads nothing in play.
using DeliveryPausePicturesTest = WatchedPlayTest<ektest::DeliveryPlayer>;

TEST_F(DeliveryPausePicturesTest, APausedLevelLetsItsReadAheadGoAndReadsItAgainAsItResumes) {
    ektest::seedLevelThirty(3);
    area = openPlayScene<Phase3>(3, ektest::kLevelThirty);
    ASSERT_NE(area, nullptr);
    ek::TextureCache* cache = ek::TextureCache::getInstance();
    closeUpgradePopup();
    advance(6.0f);  // the pause button answers after the level's first 5 s
    const char* const activities[] = {"Ph3_Injection_Popup.png", "BabyCleanUp_Popup.png",
                                      "BPCheckUp_Black.png"};
    for (const char* picture : activities) ASSERT_NE(cache->getTextureForKey(picture), nullptr) << picture;
    const std::size_t playing = cache->getTextureBytes();

    TopPanel* hud = area->getTopPanel();
    tapNode(hud->pauseButton);
    PauseScreen* pause = nullptr;
    for (ek::Node* child : hud->getChildren()) {
        if (auto* found = dynamic_cast<PauseScreen*>(child)) pause = found;
    }
    ASSERT_NE(pause, nullptr);
    advance(1.0f);
    for (const char* picture : activities) EXPECT_EQ(cache->getTextureForKey(picture), nullptr) << picture;
    EXPECT_LT(cache->getTextureBytes() + 10u * 1024u * 1024u, playing) << "less than 10 MB let go";

    std::vector<std::string> read;
    cache->setLoadObserver([&read](const std::string& path, double) { read.push_back(path); });
    tapNode(pause->getResumeButton());
    advance(0.5f);
    cache->finishBackgroundReads();
    for (const char* picture : activities) EXPECT_NE(cache->getTextureForKey(picture), nullptr) << picture;
    const bool finished = playToTheEnd(1500);
    cache->setLoadObserver(nullptr);
    EXPECT_TRUE(finished) << "the level did not reach its finish popup";
    EXPECT_THAT(read, ::testing::IsEmpty());
}

}  // namespace
