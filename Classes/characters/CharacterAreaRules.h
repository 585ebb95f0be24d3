// The per-area rules a Character follows: one row of data per play area.
//
// For each area: the worker's role (it walks to the worker's spot of a point), who frees and claims
// points when walking to a point and when walking to a position, which old points get dirty before a
// claim, the cash queue (tried in order, the first point without an occupant wins), the exit, the
// points whose arrival starts the pay set-up, and the achievement counters that a leaving customer or
// a served need advances.
//
// A counter is null where the area counts nothing at that step. Nothing here has state.
#pragma once

struct PointList {
    int points[10];
    int count;
    bool contains(int point) const;
};

struct NeedCounters {
    int need;
    void (*first)();
    void (*second)();
};

struct CharacterAreaRules {
    int area;
    int workerRole;
    unsigned claimRoles;         // moveTowardUsingConfig: roles that free and claim points
    PointList dirtyBeforeClaim;  // an old point among these is handed to ItemDirty first
    unsigned towardClaimRoles;   // moveToward: roles that free and claim
    bool towardKeepsPoint;       // moveToward writes the point's status and the destination
    bool towardResetsPosition;
    PointList cashQueue;
    int exitPoint;
    bool exitForced;
    PointList payPoints;
    void (*threeNeedsCounter)();  // at the exit, for more than 3 extra needs
    void (*twoNeedsCounter)();    // at the exit, for more than 2
    NeedCounters servedNeeds[2];  // DoneActivity of these needs
};

// The row of play area 1 to 5; null for any other number.
const CharacterAreaRules* characterRulesOf(int area);

inline unsigned roleBit(int role) {
    return role >= 0 && role < 32 ? 1u << role : 0u;
}
inline bool hasRole(unsigned roles, int role) {
    return (roles & roleBit(role)) != 0;
}
