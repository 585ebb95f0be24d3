// Seeding of the delivery ward, run at every start after the mom care area's.
//
// Every start rewrites the ward's 30 coin targets from the customers per level (13n, 18n, 24n and 29n
// by level band). The first start of an installation also writes the newest level, the hearts of level
// 1, unlock levels, activity coins, the customers per level shared by all areas, and the upgrade
// statuses, prices and texts; its targets use the first session's factors (20n, 21n, 28n, 33n) until
// the next start.
//
// The bool "InitPhase33" marks the first-start block done. It is written last, so a start cut off
// halfway seeds everything again next time.
#pragma once

void InitPhase3();
