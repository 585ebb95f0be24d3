// The Sudoku generator: valid grids over many seeds, 40 empty cells, givens from the solution,
// repeatability under srand, the draw formula and the final comparison.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

#include "GameFixture.h"
#include "minigames/sudoku/SudokuPuzzle.h"
#include "platform/Seams.h"

namespace ektest {
namespace {

using Grid = SudokuPuzzle::Grid;

// Nine distinct values with 1 as the smallest and 9 as the largest can only be the digits 1 to 9.
// The size tests come first so that an empty vector never has begin() dereferenced.
bool eachDigitOnce(const std::vector<int>& cells) {
    std::set<int> seen(cells.begin(), cells.end());
    return cells.size() == 9 && seen.size() == 9 && *seen.begin() == 1 && *seen.rbegin() == 9;
}

void expectSolved(const Grid& g, unsigned seed) {
    for (int k = 0; k < 9; ++k) {
        std::vector<int> row, col, box;
        for (int m = 0; m < 9; ++m) {
            row.push_back(g[k][m]);
            col.push_back(g[m][k]);
            // Boxes are numbered row by row, and so are the cells inside one: k = 5, m = 7 gives
            // row 3 + 2 = 5 and column 6 + 1 = 7.
            box.push_back(g[(k / 3) * 3 + m / 3][(k % 3) * 3 + m % 3]);
        }
        EXPECT_TRUE(eachDigitOnce(row)) << "seed " << seed << " row " << k;
        EXPECT_TRUE(eachDigitOnce(col)) << "seed " << seed << " column " << k;
        EXPECT_TRUE(eachDigitOnce(box)) << "seed " << seed << " box " << k;
    }
}

// Completions of a grid (0 = empty), counted up to `limit` by plain backtracking.
int completions(Grid& g, int limit) {
    for (int i = 0; i < 9; ++i) {
        for (int j = 0; j < 9; ++j) {
            if (g[i][j] != 0) continue;
            int found = 0;
            for (int d = 1; d <= 9 && found < limit; ++d) {
                bool safe = true;
                for (int m = 0; m < 9 && safe; ++m) {
                    safe = g[i][m] != d && g[m][j] != d && g[(i / 3) * 3 + m / 3][(j / 3) * 3 + m % 3] != d;
                }
                // Only a digit absent from the row, column and box is tried, so a conflicting
                // board is never built further.
                if (!safe) continue;
                g[i][j] = d;
                // The recursion gets only what is left of the limit, so the total cannot pass it:
                // with limit 2 and one found, it stops at the next.
                found += completions(g, limit - found);
                g[i][j] = 0;
            }
            // Only the first empty cell is branched on here; the later ones are filled by the
            // recursion. Going on to them would count the same board several times.
            return found;
        }
    }
    // No empty cell is left, so the grid itself is the one completion.
    return 1;
}

class SudokuGeneratorTest : public GameTest {};

// Play ends only on the stored solution, so a puzzle must not allow any other full board.
TEST_F(SudokuGeneratorTest, EveryPuzzleHasOneSolution) {
    for (unsigned seed = 1; seed <= 200; ++seed) {
        ek::Random::srand(seed);
        SudokuPuzzle p;
        p.fillValues();
        Grid g = p.puzzle();
        // A limit of 2 is enough to tell one solution from several without counting them all, and
        // a result of 0 would mean the givens contradict each other.
        ASSERT_EQ(completions(g, 2), 1) << "seed " << seed;
    }
}

TEST_F(SudokuGeneratorTest, EverySeedGivesAValidSolutionAndAPuzzleOfFortyHoles) {
    for (unsigned seed = 1; seed <= 300; ++seed) {
        ek::Random::srand(seed);
        SudokuPuzzle p;
        p.fillValues();
        expectSolved(p.solution(), seed);
        int empty = 0;
        for (int i = 0; i < 9; ++i) {
            for (int j = 0; j < 9; ++j) {
                const int given = p.puzzle()[i][j];
                if (given == 0) {
                    ++empty;
                } else {
                    EXPECT_EQ(given, p.solution()[i][j]) << "seed " << seed;
                }
                EXPECT_EQ(p.player()[i][j], given);
            }
        }
        EXPECT_EQ(empty, 40) << "seed " << seed;
        // Stops at the first bad seed instead of repeating its failures for the remaining ones.
        if (HasFailure()) return;
    }
}

TEST_F(SudokuGeneratorTest, TheSameGeneratorStateGivesTheSamePuzzleAndAnotherStateAnother) {
    ek::Random::srand(99);
    SudokuPuzzle a;
    a.fillValues();
    ek::Random::srand(99);
    SudokuPuzzle b;
    b.fillValues();
    EXPECT_EQ(a.puzzle(), b.puzzle());
    EXPECT_EQ(a.solution(), b.solution());

    SudokuPuzzle c;  // the state has moved on: a fresh puzzle
    c.fillValues();
    EXPECT_NE(a.solution(), c.solution());
}

TEST_F(SudokuGeneratorTest, TheDrawMapsTheWholeRangeOfRandOntoOneToN) {
    struct Case {
        int r;
        int n;
        int expected;
    };
    // The expected values follow 1 + floor(r * n / 2^31). 238609294 * 9 is 2147483646, just below
    // 2^31, and gives 1; one more reaches 2147483655 and gives 2. The largest r must still give n,
    // not n + 1, which single-precision rounding would produce.
    const Case cases[] = {{0, 9, 1},         {2147483647, 9, 9},   {1073741824, 9, 5}, {238609294, 9, 1},
                          {238609295, 9, 2}, {2147483647, 81, 81}, {0, 81, 1},         {1073741824, 81, 41}};
    for (const Case& c : cases) {
        const int value = c.r;
        ek::Random::setSource({{}, {}, [value] { return value; }, {}});
        EXPECT_EQ(SudokuPuzzle::randomGenerator(c.n), c.expected) << c.r << " of " << c.n;
    }
}

TEST_F(SudokuGeneratorTest, OnlyTheComplete_CorrectBoardIsValid) {
    ek::Random::srand(5);
    SudokuPuzzle p;
    p.fillValues();
    EXPECT_FALSE(p.isValid());
    std::vector<std::pair<int, int>> holes;
    for (int i = 0; i < 9; ++i)
        for (int j = 0; j < 9; ++j)
            if (p.puzzle()[i][j] == 0) holes.push_back({i, j});
    // Written as k + 1 < size because size() - 1 would wrap around on an empty list.
    for (std::size_t k = 0; k + 1 < holes.size(); ++k) {
        p.setPlayerCell(holes[k].first, holes[k].second, p.solution()[holes[k].first][holes[k].second]);
    }
    EXPECT_FALSE(p.isValid());  // one hole left
    const auto [li, lj] = holes.back();
    // The digit after the right one, with 9 going round to 1, is in range and always wrong.
    p.setPlayerCell(li, lj, p.solution()[li][lj] % 9 + 1);
    EXPECT_FALSE(p.isValid());  // a wrong digit
    p.setPlayerCell(li, lj, p.solution()[li][lj]);
    EXPECT_TRUE(p.isValid());
}

TEST_F(SudokuGeneratorTest, TheDiagonalBoxesAreFilledFirstThenTheRestCompletesThem) {
    ek::Random::srand(11);
    SudokuPuzzle p;
    p.fillDiagonal();
    // A reference, not a copy: the last check relies on seeing what fillRemaining adds to the same
    // grid.
    const Grid& g = p.puzzle();
    for (int i = 0; i < 9; ++i) {
        for (int j = 0; j < 9; ++j) {
            EXPECT_EQ(g[i][j] != 0, i / 3 == j / 3) << i << "," << j;
        }
    }
    // Row 0, column 3 is the first cell outside the box already filled at the top left.
    ASSERT_TRUE(p.fillRemaining(0, 3));
    expectSolved(g, 11);
}

}  // namespace
}  // namespace ektest
