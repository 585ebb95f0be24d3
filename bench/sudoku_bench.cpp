// Time per Sudoku puzzle: the game's generator beside a plain backtracking generator that scans the
// grid for every safety test. Both run the same search on the same rand() draws, so the plain one
// must fill the same board; a run where they differ is reported as an error.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <random>
#include <vector>

#include "minigames/sudoku/SudokuPuzzle.h"
#include "platform/Seams.h"

namespace {

using Grid = SudokuPuzzle::Grid;

// rand() from a seeded Mersenne Twister, the same for both generators.
void installRand(unsigned seed) {
    auto engine = std::make_shared<std::mt19937>(seed);
    ek::Random::setSource({{},
                           {},
                           [engine] { return static_cast<int>((*engine)() % 2147483648u); },
                           [engine](unsigned s) { engine->seed(s); }});
}

// Times each puzzle on its own and reports the median over the run as "median_us".
template <class Generate>
void timeEachPuzzle(benchmark::State& state, Generate generate) {
    std::vector<double> micros;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        generate();
        micros.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    if (micros.empty()) return;
    std::nth_element(micros.begin(), micros.begin() + micros.size() / 2, micros.end());
    state.counters["median_us"] = micros[micros.size() / 2];
}

class PlainGenerator {
public:
    Grid mat{};
    Grid solution{};

    void generate() {
        mat = Grid{};
        for (int b = 0; b < 9; b += 3) fillBox(b, b);
        fillRemaining(0, 3);
        solution = mat;
        int count = 40;
        while (count != 0) {
            const int cell = SudokuPuzzle::randomGenerator(81) - 1;
            if (mat[cell / 9][cell % 9] != 0) {
                mat[cell / 9][cell % 9] = 0;
                --count;
            }
        }
    }

private:
    bool unUsedInBox(int r0, int c0, int d) const {
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                if (mat[r0 + i][c0 + j] == d) return false;
        return true;
    }
    bool safe(int r, int c, int d) const {
        for (int k = 0; k < 9; ++k)
            if (mat[r][k] == d || mat[k][c] == d) return false;
        return unUsedInBox(r - r % 3, c - c % 3, d);
    }
    void fillBox(int r0, int c0) {
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) {
                int d = 0;
                do {
                    d = SudokuPuzzle::randomGenerator(9);
                } while (!unUsedInBox(r0, c0, d));
                mat[r0 + i][c0 + j] = d;
            }
    }
    bool fillRemaining(int i, int j) {
        if (j >= 9 && i < 8) {
            ++i;
            j = 0;
        }
        if (i >= 9 && j >= 9) return true;
        if (i < 3) {
            if (j < 3) j = 3;
        } else if (i < 6) {
            if (j == (i / 3) * 3) j += 3;
        } else if (j == 6) {
            ++i;
            j = 0;
            if (i >= 9) return true;
        }
        for (int d = 1; d <= 9; ++d) {
            if (!safe(i, j, d)) continue;
            mat[i][j] = d;
            if (fillRemaining(i, j + 1)) return true;
            mat[i][j] = 0;
        }
        return false;
    }
};

void BM_SudokuGenerator(benchmark::State& state) {
    installRand(7u);
    SudokuPuzzle puzzle;
    timeEachPuzzle(state, [&] {
        puzzle.fillValues();
        benchmark::DoNotOptimize(puzzle.puzzle());
    });
    ek::Random::resetToSystem();
}
BENCHMARK(BM_SudokuGenerator)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_PlainBacktrackingGenerator(benchmark::State& state) {
    installRand(7u);
    PlainGenerator plain;
    timeEachPuzzle(state, [&] {
        plain.generate();
        benchmark::DoNotOptimize(plain.mat);
    });
    ek::Random::resetToSystem();
}
BENCHMARK(BM_PlainBacktrackingGenerator)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// Not timed for speed: stops with an error when the two generators fill a different board on a seed
// (the game's then empties only cells that keep one solution, so the puzzles differ).
void BM_GeneratorsAgree(benchmark::State& state) {
    for (auto _ : state) {
        for (unsigned seed = 1; seed <= 50; ++seed) {
            installRand(seed);
            SudokuPuzzle puzzle;
            puzzle.fillValues();
            installRand(seed);
            PlainGenerator plain;
            plain.generate();
            if (plain.solution != puzzle.solution()) {
                state.SkipWithError("the generators disagree");
                break;
            }
        }
    }
    ek::Random::resetToSystem();
}
BENCHMARK(BM_GeneratorsAgree)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
