// Level 30 of each area as a player who has come that far may find it: every upgrade of the area
// bought to its last step, so the most stations and waiting places are in play. Shared by the play
// benchmark (bench/play_bench.cpp) and the check that the pictures read ahead for a play scene
// (Classes/areas/PlayPictures.cpp) cover what such a play reads. Header-only, like the players.
#pragma once

#include <initializer_list>

#include "areas/AreaSettings.h"
#include "areas/delivery/InitPhase3.h"
#include "areas/hospital/InitPhase1.h"
#include "areas/kidspark/InitPhase5.h"
#include "areas/momcare/InitPhase2.h"
#include "areas/playhouse/InitPhase4.h"

namespace ektest {

constexpr int kLevelThirty = 30;

template <int Number>
void buyEveryUpgrade(std::initializer_list<int> types) {
    for (int type : types) AreaSettings<Number>::setUpgradeStatus(type, 3);
}

// The area's first settings and every one of its upgrade types bought (area 1 to 5).
inline void seedLevelThirty(int area) {
    switch (area) {
        case 1:
            InitPhase1();
            buyEveryUpgrade<1>({1, 2, 3, 4, 5, 6, 7, 8, 9});
            break;
        case 2:
            InitPhase2();
            buyEveryUpgrade<2>({8, 9, 10, 18, 43, 28, 29, 30, 31});
            break;
        case 3:
            InitPhase3();
            buyEveryUpgrade<3>({8, 9, 10, 12, 13, 14, 15, 16, 17, 19, 20, 21, 22, 23, 24});
            break;
        case 4:
            InitPhase4();
            buyEveryUpgrade<4>({22, 23, 31, 32});
            break;
        case 5:
            InitPhase5();
            buyEveryUpgrade<5>({38, 39, 24});
            break;
        default:
            break;
    }
}

}  // namespace ektest
