/*
 * Generates a puzzle by filling a grid completely and then emptying cells while testing that the
 * answer stays unique. After the reset in fillValues, put and clear make every change to the
 * working grid, and they keep the row, column and box masks in step with it; the search and the
 * solution counter read those masks, so a direct write to _mat would mislead both.
 */
#include "minigames/sudoku/SudokuPuzzle.h"

#include <cmath>

#include "platform/Seams.h"

SudokuPuzzle::SudokuPuzzle() : _srn(static_cast<int>(std::sqrt(static_cast<double>(N)))) {}

// The order matters: the masks are reset with the grid, the solution is copied while the grid is
// still full, and the player grid is copied after the removal so that it starts with the givens
// only.
void SudokuPuzzle::fillValues() {
    _mat = Grid{};
    _rowUsed.fill(0);
    _colUsed.fill(0);
    _boxUsed.fill(0);
    fillDiagonal();
    fillRemaining(0, _srn);
    _solution = _mat;
    removeKDigits();
    _player = _mat;
}

// With n = 9, a draw of 0 gives 1 and the largest draw, 2147483647, gives 8 + 1 = 9.
int SudokuPuzzle::randomGenerator(int n) {
    const double r = static_cast<double>(ek::Random::rand());
    return static_cast<int>(std::floor(r / 2147483648.0 * n)) + 1;
}

bool SudokuPuzzle::isValid() const {
    return _player == _solution;
}

// Boxes on the diagonal share no row or column, so each can be filled without looking at the
// others.
void SudokuPuzzle::fillDiagonal() {
    for (int b = 0; b < N; b += _srn) fillBox(b, b);
}

void SudokuPuzzle::fillBox(int row, int col) {
    for (int i = 0; i < _srn; ++i) {
        for (int j = 0; j < _srn; ++j) {
            int digit = 0;
            do {
                digit = randomGenerator(N);
            } while (!unUsedInBox(row, col, digit));
            put(row + i, col + j, digit);
        }
    }
}

// Walks row by row and jumps over the diagonal boxes: (0, 0) moves to (0, 3), (4, 3) to (4, 6),
// and (7, 6) to (8, 0). A false result makes the caller clear its digit and try the next.
bool SudokuPuzzle::fillRemaining(int i, int j) {
    if (j >= N && i < N - 1) {
        ++i;
        j = 0;
    }
    if (i >= N && j >= N) return true;
    if (i < _srn) {
        if (j < _srn) j = _srn;
    } else if (i < N - _srn) {
        if (j == (i / _srn) * _srn) j += _srn;
    } else if (j == N - _srn) {
        ++i;
        j = 0;
        if (i >= N) return true;
    }
    if (j >= N) return true;  // only the last row's end gets here, and it is complete
    for (int digit = 1; digit <= N; ++digit) {
        if (!CheckIfSafe(i, j, digit)) continue;
        put(i, j, digit);
        if (fillRemaining(i, j + 1)) return true;
        clear(i, j);
    }
    return false;
}

void SudokuPuzzle::removeKDigits() {
    // A cell is emptied only while the puzzle keeps one solution: play compares the board with the
    // stored solution, so a second solution would never end the game. A cell that cannot go stays.
    std::array<std::array<bool, N>, N> kept{};
    int count = K;
    int settled = 0;  // cells emptied or kept
    while (count != 0 && settled < N * N) {
        // Draw 41 becomes cell 40, which is row 4, column 4.
        const int cell = randomGenerator(N * N) - 1;
        const int i = cell / N;
        const int j = cell % N;
        if (_mat[i][j] == 0 || kept[i][j]) continue;
        const int digit = _mat[i][j];
        clear(i, j);
        ++settled;
        // Finding two solutions already proves the puzzle ambiguous, so counting stops there.
        if (countSolutions(2) == 1) {
            --count;
        } else {
            put(i, j, digit);
            kept[i][j] = true;
        }
    }
}

int SudokuPuzzle::countSolutions(int limit) {
    // The empty cell with the fewest candidates first; the grid is left as it was found.
    int bestRow = -1;
    int bestCol = -1;
    int bestCount = N + 1;
    uint16_t bestFree = 0;
    for (int i = 0; i < N; ++i) {
        for (int j = 0; j < N; ++j) {
            if (_mat[i][j] != 0) continue;
            // Bits 1 to 9 stand for the digits, and 0x3FE keeps just those.
            const uint16_t free =
                static_cast<uint16_t>(~(_rowUsed[i] | _colUsed[j] | _boxUsed[boxOf(i, j)]) & 0x3FE);
            int n = 0;
            for (uint16_t bits = free; bits; bits &= static_cast<uint16_t>(bits - 1)) ++n;
            if (n < bestCount) {
                bestCount = n;
                bestRow = i;
                bestCol = j;
                bestFree = free;
            }
        }
    }
    // A full grid is one completion. A cell without candidates instead leaves the loop below with
    // 0.
    if (bestRow < 0) return 1;
    int found = 0;
    for (int digit = 1; digit <= N && found < limit; ++digit) {
        if (!(bestFree & (1u << digit))) continue;
        put(bestRow, bestCol, digit);
        found += countSolutions(limit - found);
        clear(bestRow, bestCol);
    }
    return found;
}

bool SudokuPuzzle::unUsedInRow(int row, int digit) const {
    return !(_rowUsed[row] & (1u << digit));
}

bool SudokuPuzzle::unUsedInCol(int col, int digit) const {
    return !(_colUsed[col] & (1u << digit));
}

bool SudokuPuzzle::unUsedInBox(int rowStart, int colStart, int digit) const {
    return !(_boxUsed[boxOf(rowStart, colStart)] & (1u << digit));
}

bool SudokuPuzzle::CheckIfSafe(int row, int col, int digit) const {
    return unUsedInRow(row, digit) && unUsedInCol(col, digit) &&
           unUsedInBox(row - row % _srn, col - col % _srn, digit);
}

void SudokuPuzzle::put(int row, int col, int digit) {
    _mat[row][col] = digit;
    const uint16_t bit = static_cast<uint16_t>(1u << digit);
    _rowUsed[row] |= bit;
    _colUsed[col] |= bit;
    _boxUsed[boxOf(row, col)] |= bit;
}

void SudokuPuzzle::clear(int row, int col) {
    const int digit = _mat[row][col];
    if (digit == 0) return;
    const uint16_t mask = static_cast<uint16_t>(~(1u << digit));
    _mat[row][col] = 0;
    _rowUsed[row] &= mask;
    _colUsed[col] &= mask;
    _boxUsed[boxOf(row, col)] &= mask;
}
