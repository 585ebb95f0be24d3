// The shared station-table and area-settings bases, exercised through a small table of their own and
// through an area number no config class of this folder uses.
#include <gtest/gtest.h>

#include "AreaTestFixture.h"
#include "areas/AreaSettings.h"
#include "areas/StationTable.h"
#include "scene/Create.h"
#include "scene/Node.h"
#include "storage/Settings.h"

namespace {

// Checks the bases that the play areas build on: a table of 100 station points, the settings
// stored under keys that carry an area number, and the percentage helpers. The table tests use the
// small spot list below, which has a plain spot, one with a separate worker position, the last
// valid index and one index too many. A table finds its occupants through the scene it belongs to,
// so tests about occupants add both table and customer to the scene, while positions and statuses
// work without one. The settings tests write through the static setters and read back through the
// store or the matching getters.
const StationSpot kSpots[] = {
    {0, {10, 20}, false, {}},
    {5, {50, 60}, true, {55, 66}},
    {99, {990, 991}, false, {}},
    {100, {1, 1}, false, {}},  // outside the table: ignored
};

class SmallTable : public StationTable<ek::Node> {
public:
    // The 4 must match the number of entries in kSpots. The vector is the fallback position for
    // points without a spot, and its negative values cannot be mistaken for a listed one.
    SmallTable() : StationTable<ek::Node>(kSpots, 4, ek::Vec2(-7, -8)) {}
    static SmallTable* create() { return ek::createWithInit<SmallTable>(); }
};

using StationTableTest = ektest::AreaTest;

TEST_F(StationTableTest, FreshTableHasDefaultsAtEveryPoint) {
    SmallTable* table = SmallTable::create();
    ASSERT_NE(table, nullptr);
    scene()->addChild(table);
    // Covers the whole valid range, 0 to 99. A point nobody has touched has status 1, value -1 and
    // no occupant.
    for (int point = 0; point < 100; ++point) {
        EXPECT_EQ(table->getStatus(point), 1) << point;
        EXPECT_EQ(table->getValue(point), -1) << point;
        EXPECT_EQ(table->getCharacter(point), nullptr) << point;
    }
}

TEST_F(StationTableTest, PositionsComeFromTheSpotListWithWorkerVariantAndFallback) {
    SmallTable* table = SmallTable::create();
    EXPECT_EQ(table->getDestinationPoints(0, false), ek::Vec2(10, 20));
    // Spot 0 has no worker variant, so a worker gets the customer's position. Spot 5 has one and
    // answers (55, 66) instead.
    EXPECT_EQ(table->getDestinationPoints(0, true), ek::Vec2(10, 20));
    EXPECT_EQ(table->getDestinationPoints(5, false), ek::Vec2(50, 60));
    EXPECT_EQ(table->getDestinationPoints(5, true), ek::Vec2(55, 66));
    EXPECT_EQ(table->getDestinationPoints(99, true), ek::Vec2(990, 991));
    // Point 100 is in the list with (1, 1) but still gets the fallback, because an index outside
    // the table is dropped and not stored. Negative and huge indices end the same way.
    for (int unlisted : {1, 4, 6, 98, 100, -1, 1000000}) {
        EXPECT_EQ(table->getDestinationPoints(unlisted, false), ek::Vec2(-7, -8)) << unlisted;
        EXPECT_EQ(table->getDestinationPoints(unlisted, true), ek::Vec2(-7, -8)) << unlisted;
    }
}

TEST_F(StationTableTest, OccupantIsAnsweredOnlyWhileTheSceneHasItsTag) {
    SmallTable* table = SmallTable::create();
    scene()->addChild(table);
    ek::Node* customer = ek::Node::create();
    // The tag given here must equal the one passed to setCharacter, because the table answers an
    // occupant only while the scene has a child with that tag.
    scene()->addChild(customer, 10, 1005);

    table->setCharacter(7, customer, 1005);
    EXPECT_EQ(table->getCharacter(7), customer);
    EXPECT_EQ(table->getCharacter(8), nullptr);

    // Leaving the scene frees the point although nobody cleared the entry.
    customer->removeFromParent();
    EXPECT_EQ(table->getCharacter(7), nullptr);

    // A later child with another tag does not revive the stale entry.
    scene()->addChild(ek::Node::create(), 10, 1006);
    EXPECT_EQ(table->getCharacter(7), nullptr);
}

TEST_F(StationTableTest, ClearingAPointFreesItAtOnce) {
    SmallTable* table = SmallTable::create();
    scene()->addChild(table);
    ek::Node* customer = ek::Node::create();
    scene()->addChild(customer, 10, 1001);
    table->setCharacter(3, customer, 1001);
    // The customer stays in the scene under tag 1001, so the null answer can come only from the
    // cleared entry and not from the scene check.
    table->setCharacter(3, nullptr, -1);
    EXPECT_EQ(table->getCharacter(3), nullptr);
}

TEST_F(StationTableTest, TableOutsideASceneAnswersNoOccupant) {
    SmallTable* table = SmallTable::create();
    ek::Node* customer = ek::Node::create();
    // The entry is stored, but without a scene there is nowhere to look up tag 1001, so the answer
    // is null and not the stored pointer.
    table->setCharacter(3, customer, 1001);
    EXPECT_EQ(table->getCharacter(3), nullptr);
}

TEST_F(StationTableTest, PointsOutsideTheTableAreRefusedAndLogged) {
    SmallTable* table = SmallTable::create();
    scene()->addChild(table);
    ek::Node* customer = ek::Node::create();
    scene()->addChild(customer, 10, 1001);

    for (int bad : {-1, 100, 12345}) {
        // 7 and 8 differ from the defaults 1 and -1, so a value that got stored in spite of the
        // bad index would show in the getters below.
        table->setStatus(bad, 7, 8);
        table->setCharacter(bad, customer, 1001);
        EXPECT_EQ(table->getStatus(bad), 1);
        EXPECT_EQ(table->getValue(bad), -1);
        EXPECT_EQ(table->getCharacter(bad), nullptr);
    }
    // The log line names the method and the refused point, so a wrong index can be traced to its
    // call.
    EXPECT_TRUE(logged("setStatus: no destination point 100"));
    EXPECT_TRUE(logged("setCharacter: no destination point -1"));
    // Neighbouring memory is untouched.
    EXPECT_EQ(table->getStatus(99), 1);
    EXPECT_EQ(table->getStatus(0), 1);
    EXPECT_EQ(table->getCharacter(99), nullptr);
}

TEST_F(StationTableTest, SetStatusStoresBothInts) {
    SmallTable* table = SmallTable::create();
    // The second number is kept as given, with no customer of that tag needed and no scene around
    // the table.
    table->setStatus(42, 1, 1007);
    EXPECT_EQ(table->getStatus(42), 1);
    EXPECT_EQ(table->getValue(42), 1007);
    table->setStatus(42, 3, -1);
    EXPECT_EQ(table->getStatus(42), 3);
    EXPECT_EQ(table->getValue(42), -1);
}

// AreaSettings<4> stands for any area: its keys carry the area number.
using Area4 = AreaSettings<4>;
using AreaSettingsTest = ektest::AreaTest;

TEST_F(AreaSettingsTest, KeysCarryTheAreaNumber) {
    ek::Settings& store = ek::Settings::getInstance();
    Area4::setTargetAtLevel(5, 321);
    Area4::setNumberOfHeartAtLevel(6, 2);
    Area4::setActivityCoins(33, 7);
    Area4::setUnlockLevel(22, 9);
    Area4::setUpgradeStatus(31, 2);
    // Price and texts are stored per type and status, so type 31 at status 2 gets keys of its own
    // beside the key that holds the current status.
    Area4::setCoin(31, 2, 1500);
    Area4::setUpgradeInfo(31, 2, "info", "title");
    Area4::addAchivementProgress(3, 66);

    EXPECT_EQ(store.getIntegerForKey("Phase4_TargetCoins_5"), 321);
    EXPECT_EQ(store.getIntegerForKey("Phase4_NoofHeart_Level_6"), 2);
    EXPECT_EQ(store.getIntegerForKey("Phase4_Acitivity_33"), 7);
    EXPECT_EQ(store.getIntegerForKey("Phase4_UnlockAt_Tool_22"), 9);
    EXPECT_EQ(store.getIntegerForKey("Phase4_Type31"), 2);
    EXPECT_EQ(store.getIntegerForKey("Phase4_Type31_Status2_Coin"), 1500);
    EXPECT_EQ(store.getStringForKey("Phase4_Type31_Status2_UpgradeInfo"), "info");
    EXPECT_EQ(store.getStringForKey("Phase4_Type31_Status2_UpgradeTitle"), "title");
    EXPECT_EQ(store.getIntegerForKey("Phase4_AchivementProgress_3"), 66);
    // Progress is stored as an integer but read back as a float.
    EXPECT_FLOAT_EQ(Area4::getAchivementProgress(3), 66.0f);
    // Other areas are untouched.
    EXPECT_EQ(AreaSettings<5>::getTargetAtLevel(5), 0);
}

TEST_F(AreaSettingsTest, UpgradeReadersFollowTheCurrentStatus) {
    for (int status = 0; status < 3; ++status) {
        Area4::setCoin(22, status, 100 * (status + 1));
        Area4::setUpgradeInfo(22, status, "info" + std::to_string(status), "title" + std::to_string(status));
    }
    // Status 1, for example, reads price 200, "info1" and "title1". Status 3 is one past the last
    // seeded entry and reads 0 and empty texts, which is what a fully upgraded item looks like
    // here.
    for (int status = 0; status <= 3; ++status) {
        Area4::setUpgradeStatus(22, status);
        const bool priced = status < 3;
        EXPECT_EQ(Area4::getCoin(22), priced ? 100 * (status + 1) : 0) << status;
        // The second argument has no effect: 99 here and -5 below still give the text of the
        // current status.
        EXPECT_EQ(Area4::getUpgradeInfo(22, 99), priced ? "info" + std::to_string(status) : "") << status;
        EXPECT_EQ(Area4::getUpgradeInfoTitle(22, -5), priced ? "title" + std::to_string(status) : "")
            << status;
    }
}

TEST_F(AreaSettingsTest, UnlockingALevelMarksItAndMakesItTheNewest) {
    // Starts from a higher level on purpose. Unlocking level 5 sets the current level to 5 even
    // though it was 9, so the call can also move it backwards.
    Area4::setCurrentLevel(9);
    Area4::UnlockSubLevelScreen(5);
    EXPECT_TRUE(Area4::isUnlockSubLevelScreen(5));
    EXPECT_FALSE(Area4::isUnlockSubLevelScreen(6));
    EXPECT_EQ(Area4::getCurrentLevel(), 5);
    EXPECT_TRUE(ek::Settings::getInstance().getBoolForKey("Phase4_LevelLocked_5"));
}

TEST_F(AreaSettingsTest, TotalHeartSumsLevelsOneToThirty) {
    // Levels 0 and 31 get hearts as well, to prove they are left out: 30 * 3 = 90, where all 32
    // levels would give 96.
    for (int level = 0; level <= 31; ++level) Area4::setNumberOfHeartAtLevel(level, 3);
    EXPECT_EQ(Area4::getTotalHeart(), 90);
}

TEST_F(AreaSettingsTest, CustomersAreSharedAndRaisedByMoreCustomerPower) {
    // Fills the store with the customer counts. Their keys carry no area number, which is why
    // areas 1 and 4 read the same values.
    seedCustomersPerLevel();
    EXPECT_EQ(ek::Settings::getInstance().getIntegerForKey("NumberOfCustomerInLevel_30"), 52);
    const struct {
        int power;
        int customers;
    } cases[] = {{-1, 4}, {0, 4}, {1, 4}, {2, 4}, {3, 7}, {4, 4}};
    // Of the powers tried, 3 alone raises level 1 from 4 customers to 7. The neighbours 2 and 4,
    // and -1, leave the count as seeded.
    for (const auto& c : cases) {
        PowerUp = c.power;
        EXPECT_EQ(Area4::getNumberOfCustomer(1), c.customers) << c.power;
        EXPECT_EQ(AreaSettings<1>::getNumberOfCustomer(1), c.customers) << c.power;
    }
    EXPECT_EQ(seededCustomersOfLevel(0), 0);
    EXPECT_EQ(seededCustomersOfLevel(8), 17);
}

TEST_F(AreaSettingsTest, MaintainToolShowsFromTheUnlockLevelOn) {
    Area4::setUnlockLevel(24, 7);
    ek::Node* tool = ek::Node::create();
    // The name becomes part of the key that records the unlocking, here Phase4_Toy, so it has to
    // be set before MaintainTool runs.
    tool->setName("Toy");
    const struct {
        int level;
        bool visible;
    } cases[] = {{6, false}, {7, true}, {8, true}, {1, false}};
    // The last case goes back to level 1 after the tool was unlocked. The tool is hidden again,
    // yet the unlocked mark checked below stays set.
    for (const auto& c : cases) {
        CurrentLevel = c.level;
        Area4::MaintainTool(24, tool);
        EXPECT_EQ(tool->isVisible(), c.visible) << c.level;
    }
    EXPECT_TRUE(Area4::isToolUnlocked(tool));
    EXPECT_TRUE(ek::Settings::getInstance().getBoolForKey("Phase4_Toy"));
    EXPECT_TRUE(logged("Unlocked Item:: 24"));
    Area4::MaintainTool(24, nullptr);  // no sprite: nothing to show, no crash
}

TEST_F(AreaSettingsTest, RaysShowOnTheFirstPlayOfTheUnlockLevelOnly) {
    Area4::setUnlockLevel(31, 5);
    ek::Node* rays = ek::Node::create();
    scene()->addChild(rays);

    // One level too early: the rays stay hidden and, just as important, nothing is marked as seen,
    // or they would be missing at level 5.
    CurrentLevel = 4;
    Area4::MaintainRays(31, rays);
    EXPECT_FALSE(rays->isVisible());
    EXPECT_FALSE(ek::Settings::getInstance().getBoolForKey("Phase4Rays_31"));

    CurrentLevel = 5;
    Area4::MaintainRays(31, rays);
    EXPECT_TRUE(rays->isVisible());
    EXPECT_TRUE(ek::Settings::getInstance().getBoolForKey("Phase4Rays_31"));
    EXPECT_EQ(rays->getNumberOfRunningActions(), 1u);
    // Half a second brings half a turn, so the rays turn once per second. They were added to the
    // scene above so that their action runs.
    advance(0.5f);
    EXPECT_NEAR(rays->getRotation(), 180.0f, 1.0f);

    // A new node stands for a second play of level 5. It stays hidden because the stored mark, and
    // not the node, remembers that the rays were shown.
    ek::Node* replay = ek::Node::create();
    Area4::MaintainRays(31, replay);
    EXPECT_FALSE(replay->isVisible());
}

// In single precision 53 / 100 * 100 comes out just under 53 and is cut to 52, and 21 / 20 gives
// 104 for the same reason. Rounding, or computing in double and then rounding, would change these
// results. Values above 100 are not capped, as 150 of 50 gives 300, and a goal of 0 gives 0
// instead of a division by zero.
TEST(Percentages, SinglePrecisionCutTowardZero) {
    const struct {
        int count;
        int goal;
        int percent;
    } cases[] = {{53, 100, 52},  {2, 3, 66},      {1, 3, 33},     {21, 20, 104}, {0, 50, 0},
                 {150, 50, 300}, {150, 150, 100}, {150, 250, 60}, {1, 50, 2},    {7, 0, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(truncatedPercent(c.count, c.goal), c.percent) << c.count << "/" << c.goal;
    }
    // The exact variant keeps the fraction that the other one cuts off, and does not stop at 100
    // either.
    EXPECT_FLOAT_EQ(exactPercent(2, 3), 66.666672f);
    EXPECT_FLOAT_EQ(exactPercent(60, 50), 120.0f);
}

}  // namespace
