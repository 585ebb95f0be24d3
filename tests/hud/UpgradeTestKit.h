// Test kit of the upgrade shop: a play area on the shared PlayArea base that records the shop's calls
// into it, stations named as the areas name them, and the settings the shop reads.
#pragma once

#include <gtest/gtest.h>

#include <new>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "KitArea.h"
#include "areas/PlayArea.h"
#include "core/Globals.h"
#include "hud/UpgradePopup.h"
#include "render/Texture2D.h"
#include "scene/Sprite.h"
#include "storage/Settings.h"

namespace upgradetest {

inline ek::Settings& store() {
    return ek::Settings::getInstance();
}

class ShopArea : public hudtest::KitArea<ShopArea> {
public:
    void StartView() override { ++startViews; }
    void UpgradeAccesories(int type) override { upgraded.push_back(type); }

    int startViews = 0;
    std::vector<int> upgraded;

private:
    friend class hudtest::KitArea<ShopArea>;
    explicit ShopArea(int areaNumber) : KitArea(areaNumber) {}
};

// One upgradable station as an area hands it in.
struct StationSpec {
    int type;
    std::string name;  // its upgrade picture
    int status;
    ek::Vec2 position;
};

// The file name at the end of a sprite's texture path; empty without a texture.
inline std::string pictureOf(const ek::Sprite* sprite) {
    if (!sprite || !sprite->getTexture()) return std::string();
    const std::string& path = sprite->getTexture()->getPath();
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

class UpgradeTest : public ektest::GameTest {
protected:
    static void setStatus(int area, int type, int status) {
        store().setIntegerForKey("Phase" + std::to_string(area) + "_Type" + std::to_string(type), status);
    }
    static int status(int area, int type) {
        return store().getIntegerForKey("Phase" + std::to_string(area) + "_Type" + std::to_string(type));
    }
    static void setPrice(int area, int type, int status, int price) {
        store().setIntegerForKey("Phase" + std::to_string(area) + "_Type" + std::to_string(type) + "_Status" +
                                     std::to_string(status) + "_Coin",
                                 price);
    }
    static void setCoins(int coins) { store().setIntegerForKey("TotalCoins", coins); }
    static int coins() { return store().getIntegerForKey("TotalCoins"); }

    // The area on the running scene, its stations as the area's upgrade gate leaves them (named,
    // not-bought ones hidden unless `keepVisible`), and the shop shown over it with its items built.
    UpgradePopup* openShop(int area, int level, const std::vector<StationSpec>& rows,
                           bool keepVisible = false) {
        CurrentPhase = area;
        CurrentLevel = level;
        shopArea = ShopArea::create(area);
        scene()->addChild(shopArea);
        stations.clear();
        types.clear();
        for (const StationSpec& row : rows) {
            setStatus(area, row.type, row.status);
            const std::string name = scenePictureOf(row.name);
            ek::Sprite* station = ek::Sprite::create(name.empty() ? row.name : name);
            if (!station) station = ek::Sprite::create();
            station->setName(row.name);
            station->setPosition(row.position);
            station->setVisible(row.status > 0 || keepVisible);
            shopArea->addChild(station, 5);
            stations.push_back(station);
            types.push_back(row.type);
        }
        UpgradePopup* shop = UpgradePopup::create();
        if (!shop) return nullptr;
        shopArea->addChild(shop, 100);
        shop->ShowPopup();
        advance(1.05f);
        shop->HighLightItemForUpgrade(stations, types);
        return shop;
    }

    ShopArea* shopArea = nullptr;
    std::vector<ek::Sprite*> stations;
    std::vector<int> types;
};

}  // namespace upgradetest
