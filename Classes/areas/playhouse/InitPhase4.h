// First-run seeding of the play house: newest level, hearts of level 1, unlock levels, activity coins,
// the customers per level shared by all areas, coin targets (15n, 22n, 35n and 45n by level band), and
// the statuses, prices and texts of the two carpets and the two sleeping beds.
//
// Runs at every start after the delivery ward's and acts only while the bool "InitPhase4" is unset;
// later starts write nothing, so the targets stay as seeded. The flag is written last, so a start cut
// off halfway seeds again next time.
#pragma once

void InitPhase4();
