// SudokuPuzzle: the puzzle generator and the final comparison of the Sudoku scene.
//
// Three 9 x 9 grids, indexed [row][column], 0 for an empty cell: the working grid (built complete,
// then emptied in 40 cells: the puzzle, whose non-zero cells are the givens), the solution (a copy
// of the working grid while it is complete) and the player grid (a copy of the puzzle that play
// writes into). fillValues fills the three diagonal boxes at random, completes the rest by
// backtracking with digits tried in ascending order, and empties 40 distinct cells at random, each
// only while the puzzle keeps exactly one solution (the solution grid).
//
// Randomness: only ek::Random::rand(), never seeded here, so the same generator state gives the
// same puzzle. Row, column and box use are kept as bit sets beside the working grid, which makes
// every safety test constant time without changing the search order.
#pragma once

#include <array>
#include <cstdint>

class SudokuPuzzle {
public:
    static constexpr int N = 9;
    static constexpr int K = 40;  // cells emptied
    using Grid = std::array<std::array<int, N>, N>;

    SudokuPuzzle();

    void fillValues();
    // 1 to n from one rand() draw: floor(r / 2^31 * n) + 1.
    static int randomGenerator(int n);
    // All 81 cells of the player grid equal the solution.
    bool isValid() const;

    void fillDiagonal();
    void fillBox(int row, int col);
    bool fillRemaining(int i, int j);
    void removeKDigits();
    bool unUsedInRow(int row, int digit) const;
    bool unUsedInCol(int col, int digit) const;
    bool unUsedInBox(int rowStart, int colStart, int digit) const;
    bool CheckIfSafe(int row, int col, int digit) const;
    // Completions of the working grid, counting stops at `limit`; the grid is left unchanged.
    int countSolutions(int limit);

    const Grid& puzzle() const { return _mat; }
    const Grid& solution() const { return _solution; }
    const Grid& player() const { return _player; }
    void setPlayerCell(int row, int col, int value) { _player[row][col] = value; }
    int boxSize() const { return _srn; }

private:
    void put(int row, int col, int digit);
    void clear(int row, int col);
    static int boxOf(int row, int col) { return (row / 3) * 3 + col / 3; }

    int _srn;  // box size: the integer square root of N
    Grid _mat{};
    Grid _solution{};
    Grid _player{};
    std::array<uint16_t, N> _rowUsed{};
    std::array<uint16_t, N> _colUsed{};
    std::array<uint16_t, N> _boxUsed{};
};
