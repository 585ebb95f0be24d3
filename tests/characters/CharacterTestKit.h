// Test kit of the characters: a play area built on the shared PlayArea base that records what its
// characters tell it, small tile maps drawn as text, a station table of chosen spots, and a fixture
// with fresh globals, a frame clock and scripted random draws.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "areas/PlayArea.h"
#include "areas/StationTable.h"
#include "characters/Character.h"
#include "characters/CharacterPopup.h"
#include "core/Globals.h"
#include "platform/Seams.h"
#include "tilemap/TMXTiledMap.h"

namespace chartest {

// A map drawn row by row from the top: '.' floor, '#' Wall "true", 'f' Wall "false", 'e' Wall with an
// empty value, 'c' a carpet tile (properties, no Wall). Tiles are 32 units.
inline std::string mapXml(const std::vector<std::string>& rows) {
    const std::size_t width = rows.empty() ? 0 : rows[0].size();
    std::string csv;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        for (std::size_t c = 0; c < width; ++c) {
            const char t = rows[r][c];
            const char* gid = t == '#' ? "2" : t == 'f' ? "3" : t == 'e' ? "4" : t == 'c' ? "5" : "1";
            csv += gid;
            if (r + 1 < rows.size() || c + 1 < width) csv += ",";
        }
        csv += "\n";
    }
    return "<?xml version=\"1.0\"?>\n<map orientation=\"orthogonal\" width=\"" + std::to_string(width) +
           "\" height=\"" + std::to_string(rows.size()) +
           "\" tilewidth=\"32\" tileheight=\"32\">\n"
           " <tileset firstgid=\"1\" name=\"t\" tilewidth=\"32\" tileheight=\"32\" tilecount=\"5\">\n"
           "  <tile id=\"1\"><properties><property name=\"Wall\" value=\"true\"/></properties></tile>\n"
           "  <tile id=\"2\"><properties><property name=\"Wall\" value=\"false\"/></properties></tile>\n"
           "  <tile id=\"3\"><properties><property name=\"Wall\" value=\"\"/></properties></tile>\n"
           "  <tile id=\"4\"><properties><property name=\"Floor\" value=\"carpet\"/></properties></tile>\n"
           " </tileset>\n"
           " <layer name=\"Background\" width=\"" +
           std::to_string(width) + "\" height=\"" + std::to_string(rows.size()) +
           "\">\n  <data encoding=\"csv\">\n" + csv + "  </data>\n </layer>\n</map>\n";
}

inline ek::TMXTiledMap* mapFromRows(const std::vector<std::string>& rows) {
    return ek::TMXTiledMap::createWithXML(mapXml(rows), "");
}

// An open floor of the given size.
inline std::vector<std::string> openFloor(int width, int height) {
    return std::vector<std::string>(static_cast<std::size_t>(height),
                                    std::string(static_cast<std::size_t>(width), '.'));
}

// The centre of a tile of a map `rows` tiles high, in the map's space.
inline ek::Vec2 tileCentre(int x, int y, int rows) {
    return ek::Vec2(static_cast<float>(x * 32 + 16), static_cast<float>(rows * 32 - y * 32 - 16));
}

class TestStationTable : public StationTable<Character> {
public:
    static TestStationTable* create(const std::vector<StationSpot>& spots) {
        auto* table = new (std::nothrow) TestStationTable(spots);
        if (table && table->init()) {
            table->autorelease();
            return table;
        }
        delete table;
        return nullptr;
    }

private:
    explicit TestStationTable(const std::vector<StationSpot>& spots)
        : StationTable<Character>(spots.data(), spots.size(), ek::Vec2(0, 0)) {}
};

class TestArea : public PlayArea {
public:
    struct Report {
        int role;
        Character* arrived;
        Character* forWhom;
        double time;
    };

    static TestArea* create(int areaNumber, ek::TMXTiledMap* map, StationTable<Character>* table,
                            const double* clock) {
        auto* area = new (std::nothrow) TestArea(areaNumber);
        if (!area || !area->init()) {
            delete area;
            return nullptr;
        }
        area->autorelease();
        area->_clock = clock;
        area->tileMap = map;
        if (map) area->addChild(map, 100);
        area->setStationTable(table);
        return area;
    }

    // Adds a character the way the areas do: position, child with z and tag, then set-up.
    Character* addCharacter(ek::Vec2 position, int kind, int role, bool pregnant, int tag, int z = 10) {
        Character* character = Character::create();
        if (!character) return nullptr;
        character->setPosition(position);
        addChild(character, z, tag);
        character->CreateCharacter(tileMap, tileMap ? tileMap->getLayer("Background") : nullptr, kind, role,
                                   pregnant);
        return character;
    }

    void CharacterReachedAtDesination(int role, Character* arrived, Character* forWhom) override {
        reports.push_back({role, arrived, forWhom, _clock ? *_clock : 0.0});
        if (onReport) onReport(role, arrived, forWhom);
    }
    void CharacterEntry(float delay) override { entries.push_back(delay); }
    void addLevelCoins(int coins) override { creditedCoins.push_back(coins); }
    void WaitingChairEmpty() override { ++waitingChairEmptyCalls; }
    void HideChairTableLeg(Character* customer) override { hiddenTableLegs.push_back(customer); }
    void HideFood(int seat) override { hiddenFood.push_back(seat); }
    void ItemDirty(int point) override { dirtyItems.push_back(point); }
    void RefreshWaiting() override { ++refreshWaitingCalls; }

    ek::TMXTiledMap* tileMap = nullptr;
    std::vector<Report> reports;
    std::function<void(int, Character*, Character*)> onReport;
    std::vector<float> entries;
    std::vector<int> creditedCoins;
    int waitingChairEmptyCalls = 0;
    std::vector<Character*> hiddenTableLegs;
    std::vector<int> hiddenFood;
    std::vector<int> dirtyItems;
    int refreshWaitingCalls = 0;

private:
    explicit TestArea(int areaNumber) : PlayArea(areaNumber) {}
    const double* _clock = nullptr;
};

class CharacterTest : public ektest::GameTest {
protected:
    // Frames of `dt` until `seconds` have passed; `now` follows.
    void run(double seconds, float dt = 1.0f / 60.0f) {
        const long frames = std::lround(seconds / dt);
        for (long i = 0; i < frames; ++i) frame(dt);
    }
    void frame(float dt = 1.0f / 60.0f) {
        now += dt;
        tick(dt);
    }

    // An area on the scene: the map given by rows (or a project map file) and a table of spots.
    TestArea* makeArea(int areaNumber, ek::TMXTiledMap* map, StationTable<Character>* table) {
        CurrentPhase = areaNumber;
        TestArea* area = TestArea::create(areaNumber, map, table, &now);
        scene()->addChild(area);
        return area;
    }

    // The next arc4random() draws, in order; afterwards the seeded source takes over again.
    void scriptRandom(std::vector<uint32_t> values) {
        auto script = std::make_shared<std::deque<uint32_t>>(values.begin(), values.end());
        auto fallback = std::make_shared<uint32_t>(12345u);
        ek::Random::setSource({[script, fallback] {
                                   if (script->empty()) {
                                       *fallback = *fallback * 1103515245u + 12345u;
                                       return *fallback;
                                   }
                                   const uint32_t value = script->front();
                                   script->pop_front();
                                   return value;
                               },
                               {},
                               {},
                               {}});
        _script = script;
    }
    std::size_t unusedRandom() const { return _script ? _script->size() : 0; }

    double now = 0.0;

private:
    std::shared_ptr<std::deque<uint32_t>> _script;
};

}  // namespace chartest
