// The upgrade shop of every area: each offered station's copy carries its price inside the screen, at
// the levels its stations stand at, bought or not.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "AreaTestFixture.h"
#include "areas/PlayArea.h"
#include "areas/delivery/InitPhase3.h"
#include "areas/delivery/Phase3.h"
#include "areas/hospital/InitPhase1.h"
#include "areas/hospital/Phase1.h"
#include "areas/kidspark/InitPhase5.h"
#include "areas/kidspark/Phase5.h"
#include "areas/momcare/InitPhase2.h"
#include "areas/momcare/Phase2.h"
#include "areas/playhouse/InitPhase4.h"
#include "areas/playhouse/Phase4.h"
#include "base/Log.h"
#include "hud/UpgradePopup.h"
#include "scene/Director.h"
#include "storage/Settings.h"

namespace {

// Runs the shop layout check as one test over a table of areas. Each row supplies the area's
// settings keys, its init function and a way to open its scene. For each level and each stored
// status the test seeds the settings, opens the scene, lets it run and then compares the boxes of
// every coin box and price label with the window. That makes 5 areas x 4 levels x 2 statuses = 40
// scene openings, all inside a single test body.
struct AreaCase {
    const char* name;
    int number;
    void (*init)();
    PlayArea* (*open)(int level);
    int lastType;  // the highest upgrade type the area offers
};

// The area number is a template argument so that each instance fits the plain PlayArea* (*)(int)
// pointer in the table, which has room for the level only.
template <class Area, int N>
PlayArea* openArea(int level) {
    return ektest::openPlayScene<Area>(N, level);
}

const AreaCase kAreas[] = {
    {"hospital", 1, InitPhase1, openArea<Phase1, 1>, 9},
    {"momcare", 2, InitPhase2, openArea<Phase2, 2>, 31},
    {"delivery", 3, InitPhase3, openArea<Phase3, 3>, 24},
    {"playhouse", 4, InitPhase4, openArea<Phase4, 4>, 32},
    {"kidspark", 5, InitPhase5, openArea<Phase5, 5>, 39},
};

// The node's box in screen points.
ek::Rect screenBox(const ek::Node* node) {
    const ek::Rect box = node->getBoundingBox();
    // getBoundingBox answers in the parent's space, so the corners go through the parent's
    // transform, not the node's own.
    const ek::Vec2 a = node->getParent()->convertToWorldSpace({box.getMinX(), box.getMinY()});
    const ek::Vec2 b = node->getParent()->convertToWorldSpace({box.getMaxX(), box.getMaxY()});
    // A mirrored ancestor swaps the corners: a.x = 300 and b.x = 200 must still give a box from
    // 200 with width 100.
    return ek::Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
}

class ShopPricesTest : public ektest::AreaTest {};

TEST_F(ShopPricesTest, EveryOfferedCopysPriceIsOnScreen) {
    for (const AreaCase& area : kAreas) {
        for (int level : {3, 10, 20, 30}) {
            for (int status : {0, 2}) {
                SCOPED_TRACE(std::string(area.name) + " level " + std::to_string(level) + " status " +
                             std::to_string(status));
                area.init();
                ek::Settings& store = ek::Settings::getInstance();
                // The tutorial tests store false under this key to get the tutorial; here it is
                // set to true.
                store.setBoolForKey(ek::formatString("Phase%dConfig_HintShow_1", area.number), true);
                store.setBoolForKey(ek::formatString("isOpen%d", area.number), true);
                // Both ends count: the hospital writes Phase1_Type1 to Phase1_Type9. The writes
                // come before the scene is opened, so it starts with them in place.
                for (int type = 1; type <= area.lastType; ++type)
                    store.setIntegerForKey(ek::formatString("Phase%d_Type%d", area.number, type), status);
                PlayArea* scene = area.open(level);
                ASSERT_NE(scene, nullptr);
                UpgradePopup* shop = scene->getUpgradePopup();
                ASSERT_NE(shop, nullptr);
                advance(2.5f);
                // With an empty list the loop below would check nothing and the test would pass.
                ASSERT_FALSE(shop->items.empty());
                const ek::Size win = ek::Director::getInstance()->getWinSize();
                const ek::Rect screen(0, 0, win.width, win.height);
                for (std::size_t i = 0; i < shop->items.size(); ++i) {
                    SCOPED_TRACE("item " + std::to_string(i));
                    ek::Label* price = shop->priceLabels[i];
                    ASSERT_NE(price, nullptr);
                    // The casts give both elements one type, which the braced list needs for its
                    // type to be deduced.
                    for (const ek::Node* node : {static_cast<const ek::Node*>(shop->coinBoxes[i]),
                                                 static_cast<const ek::Node*>(price)}) {
                        const ek::Rect box = screenBox(node);
                        EXPECT_GE(box.getMinX(), screen.getMinX());
                        EXPECT_GE(box.getMinY(), screen.getMinY());
                        EXPECT_LE(box.getMaxX(), screen.getMaxX());
                        EXPECT_LE(box.getMaxY(), screen.getMaxY());
                    }
                }
            }
        }
    }
}

}  // namespace
