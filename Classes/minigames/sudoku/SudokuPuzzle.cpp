#include "minigames/sudoku/SudokuPuzzle.h"

#include <cmath>

#include "platform/Seams.h"

SudokuPuzzle::SudokuPuzzle() : _srn(static_cast<int>(std::sqrt(static_cast<double>(N)))) {}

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

int SudokuPuzzle::randomGenerator(int n) {
    const double r = static_cast<double>(ek::Random::rand());
    return static_cast<int>(std::floor(r / 2147483648.0 * n)) + 1;
}

bool SudokuPuzzle::isValid() const {
    return _player == _solution;
}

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
    int count = K;
    while (count != 0) {
        const int cell = randomGenerator(N * N) - 1;
        const int i = cell / N;
        const int j = cell % N;
        if (_mat[i][j] != 0) {
            clear(i, j);
            --count;
        }
    }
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
