// First-run seeding of the mom care area: newest level, unlock levels, activity coins, the customers
// per level, coin targets, and the upgrade statuses, prices and texts.
//
// Runs at every start after the hospital's seeding and acts only while the bool "InitPhase2" is
// unset. The flag is written after the last table, so a start cut off halfway seeds again next time
// instead of leaving targets of 0 that later screens divide by.
#pragma once

void InitPhase2();
