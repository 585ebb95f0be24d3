// The station table of a play area: its 100 numbered destination points, where each one lies on
// screen, and who holds it.
//
// A play scene creates one table per level and adds it as an invisible child; characters claim and
// free points in it as they walk, and the scene asks it who sits where. Each area derives its own
// table class and hands this base its spot list (data, not code) and the position of any point the
// list does not name.
//
// Per point: a status (1 at set-up) and a value (-1) written together by setStatus, an occupant and
// the occupant's node tag (null and 0 at set-up). Occupants are not owned or retained: they belong to
// the scene. getCharacter therefore answers the occupant only while the table's parent still has a
// child with the recorded tag; a character removed from the scene frees its point without anyone
// clearing the entry, and a stale pointer is never handed out.
//
// Points are 0 to 99. Any other number is refused: reads answer the defaults (status 1, no occupant,
// the area's fallback position), writes change nothing and log an error.
#pragma once

#include <cstddef>

#include "base/Log.h"
#include "base/Types.h"
#include "scene/Layer.h"

// One named spot of an area: the position every walker uses, and optionally the worker's own.
struct StationSpot {
    int point;
    ek::Vec2 position;
    bool hasWorkerPosition;
    ek::Vec2 workerPosition;
};

template <class Occupant>
class StationTable : public ek::Layer {
public:
    static const int kPointCount = 100;

    bool init() override {
        if (!ek::Layer::init()) return false;
        // Occupant tags are left alone: 0 from construction, as the set-up has always had them.
        for (int point = 0; point < kPointCount; ++point) {
            _status[point] = 1;
            _value[point] = -1;
            _occupant[point] = nullptr;
        }
        return true;
    }

    int getStatus(int point) const { return isPoint(point) ? _status[point] : 1; }

    void setStatus(int point, int status, int value) {
        if (!checkWrite(point, "setStatus")) return;
        _status[point] = status;
        _value[point] = value;
    }

    // The second int of setStatus; nothing in play reads it.
    int getValue(int point) const { return isPoint(point) ? _value[point] : -1; }

    Occupant* getCharacter(int point) const {
        if (!isPoint(point) || !_occupant[point]) return nullptr;
        const ek::Node* scene = getParent();
        if (!scene || !scene->getChildByTag(_occupantTag[point])) return nullptr;
        return _occupant[point];
    }

    void setCharacter(int point, Occupant* occupant, int tag) {
        if (!checkWrite(point, "setCharacter")) return;
        _occupant[point] = occupant;
        _occupantTag[point] = tag;
    }

    // The spot of a point; the worker's own spot when forWorker is set and the point has one.
    ek::Vec2 getDestinationPoints(int point, bool forWorker) const {
        if (!isPoint(point)) return _fallback;
        return (forWorker && _hasWorkerSpot[point]) ? _workerSpot[point] : _spot[point];
    }

    static bool isPoint(int point) { return point >= 0 && point < kPointCount; }

protected:
    StationTable(const StationSpot* spots, std::size_t count, ek::Vec2 fallback) : _fallback(fallback) {
        for (int point = 0; point < kPointCount; ++point) {
            _spot[point] = fallback;
            _workerSpot[point] = fallback;
            _hasWorkerSpot[point] = false;
            _status[point] = 1;
            _value[point] = -1;
            _occupant[point] = nullptr;
            _occupantTag[point] = 0;
        }
        for (std::size_t i = 0; i < count; ++i) {
            const StationSpot& spot = spots[i];
            if (!isPoint(spot.point)) continue;
            _spot[spot.point] = spot.position;
            _hasWorkerSpot[spot.point] = spot.hasWorkerPosition;
            _workerSpot[spot.point] = spot.hasWorkerPosition ? spot.workerPosition : spot.position;
        }
    }

private:
    bool checkWrite(int point, const char* what) const {
        if (isPoint(point)) return true;
        ek::logError("%s: no destination point %d", what, point);
        return false;
    }

    ek::Vec2 _fallback;
    ek::Vec2 _spot[kPointCount];
    ek::Vec2 _workerSpot[kPointCount];
    bool _hasWorkerSpot[kPointCount];
    int _status[kPointCount];
    int _value[kPointCount];
    Occupant* _occupant[kPointCount];
    int _occupantTag[kPointCount];
};
