// Engine speed at the level of single operations -- generating all moves and
// captures, making and taking back a move, the blocking test -- and of whole
// move decisions at a fixed depth, over a few positions from opening to
// endgame.  The bench command of zorvak-engine measures the search over its
// own list of positions.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/driver.h"
#include "engine/movegen.h"
#include "engine/state.h"
#include "position/fen.h"

namespace {

const char* const kPositions[] = {
    "rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAKABNR w",
    "r1ba1a3/4kn3/2n1b4/pNp1p1p1p/4c4/6P2/P1P2R2P/1CcC5/9/2BAKAB2 w",
    "2bak4/4a4/4b1n2/p3p1C1p/2p3p2/9/P1P1P3P/4B4/4A4/2BAK4 b",
    "3k5/4P4/3N5/3P5/9/c8/9/4B4/4A4/3AK4 w",
};

struct Engines {
    std::vector<XQAI*> all;
    Engines() {
        for (const char* fen : kPositions) {
            XQAI* e = new XQAI;
            loadFen(*e, fen);
            e->rebuildOccupied();
            all.push_back(e);
        }
    }
};

Engines& engines() {
    static Engines e;
    return e;
}

XQAI& engineAt(const benchmark::State& state) {
    return *engines().all[static_cast<size_t>(state.range(0))];
}

template <int (*Generate)(const XQAI&, MoveBuckets&)>
void BM_Generate(benchmark::State& state) {
    XQAI& e = engineAt(state);
    MoveBuckets b;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Generate(e, b));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Generate<generateMoves>)->Name("BM_GenerateMoves")->DenseRange(0, 3);
BENCHMARK(BM_Generate<generateCaptures>)->Name("BM_GenerateCaptures")->DenseRange(0, 3);
BENCHMARK(BM_Generate<generateOpenMoves>)->Name("BM_GenerateOpenMoves")->DenseRange(0, 3);
BENCHMARK(BM_Generate<generateOpenCaptures>)->Name("BM_GenerateOpenCaptures")->DenseRange(0, 3);

std::vector<MoveCode> allMoves(const XQAI& e) {
    MoveBuckets b;
    generateMoves(e, b);
    std::vector<MoveCode> moves;
    for (int k = 0; k < kBucketCount; ++k)
        moves.insert(moves.end(), b.moves[k], b.moves[k] + b.count[k]);
    return moves;
}

// Every generated move of the position made with the key update and taken
// back; items are single make/take-back pairs.
void BM_MakeTakeBack(benchmark::State& state) {
    XQAI& e = engineAt(state);
    const std::vector<MoveCode> moves = allMoves(e);
    for (auto _ : state) {
        for (MoveCode m : moves) {
            e.makeMove(moveFrom(m), moveTo(m), XQAI::kUpdateKey);
            e.unmakeMove();
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(moves.size()));
}
BENCHMARK(BM_MakeTakeBack)->DenseRange(0, 3);

// canMove over every generated move; items are single tests.
void BM_CanMove(benchmark::State& state) {
    XQAI& e = engineAt(state);
    const std::vector<MoveCode> moves = allMoves(e);
    for (auto _ : state) {
        int allowed = 0;
        for (MoveCode m : moves) allowed += canMove(e, moveFrom(m), moveTo(m));
        benchmark::DoNotOptimize(allowed);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(moves.size()));
}
BENCHMARK(BM_CanMove)->DenseRange(0, 3);

// One move decision at depth 6 from the position, as the bench command makes
// it (fresh state, no book); the nodes/s counter is the search speed.  The
// node count per decision is fixed, so a faster search shows as a shorter
// time with the same nodes.
void BM_Think(benchmark::State& state) {
    XQAI e;
    std::uint64_t nodes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        engineState.reset();
        loadFen(e, kPositions[state.range(0)]);
        state.ResumeTiming();
        benchmark::DoNotOptimize(think(e, 6, 0));
        nodes += engineState.searchNodeCount;
    }
    state.counters["nodes"] = benchmark::Counter(
        static_cast<double>(nodes) / static_cast<double>(state.iterations()));
    state.counters["nodes/s"] =
        benchmark::Counter(static_cast<double>(nodes), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Think)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

}  // namespace
