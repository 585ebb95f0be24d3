// The edge tables of the 4 x 4 dots-and-boxes board, and the result the games hand to the result
// screen.
//
// Edges are numbered 1 to 20 in each direction by line L = (tag - 1) / 4 and position
// p = (tag - 1) % 4; horizontal and vertical edges mirror each other across the board's diagonal, so
// one set of tables serves both. Indexed by tag - 1, the tables give edge tags and 1-based box
// numbers, -1 for none: the first box of an edge (the only one on lines 0 and 4) and the second box
// (lines 1 to 3), the opposite edge of the same direction in each, and the two edges of the other
// direction that close each. Constant data: every game reads them, nothing writes them.
#pragma once

extern const int H_V1[20];
extern const int H_V2[20];
extern const int V_V1[20];
extern const int V_V2[20];
extern const int V_V3[20];
extern const int V_V4[20];
extern const int H_Box_No1[20];
extern const int H_Box_No2[20];
extern const int V_Box_No1[20];
extern const int V_Box_No2[20];

// Written when a game ends, read by CTD_LevelComplete. Against the computer (Player_Check 1):
// winner 1 the player, 2 the computer, 3 a tie; two players (Player_Check 2): 2 player 1, 1 player
// 2, 0 a tie.
extern int winner;
extern int Player_Check;
