// Seeding of the hospital and of the game-wide defaults, run at every start before the other areas'.
//
// Every start rewrites the hospital's coin targets from the customers per level (6n, 12n, 14n and 17n
// by level band). The first start of an installation also writes the starting balances, the customers
// per level shared by all areas, the power-up unlock levels and stock-slot locks of all five areas,
// the area-list locks, and the hospital's unlock levels, activity coins and upgrade tables; its
// targets use the first session's factors (6n, 12n, 19n, 24n) until the next start.
//
// The bool "InitPhase1" marks the first-start block done. It is written last, so a start cut off
// halfway seeds everything again next time instead of leaving tables half written.
#pragma once

void InitPhase1();
