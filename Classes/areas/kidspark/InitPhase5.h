// First-run seeding of the kids park: newest level, hearts of level 1, the unlock level and coins of
// every station, place and tool, the customers per level shared by all areas, coin targets (6n up to
// level 7, 6.5n cut toward zero from level 8), and the statuses, prices and texts of the two horses
// and the swing.
//
// Runs at every start after the play house's and acts only while the bool "InitPhase5" is unset;
// later starts write nothing. The flag is written last, so a start cut off halfway (before the
// targets, say) seeds again next time instead of leaving targets of 0.
#pragma once

void InitPhase5();
