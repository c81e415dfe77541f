// bench: a fixed list of positions, each searched as by a freshly started
// program.  The book is off while it runs, so the count depends on nothing but
// the search.
#include "cli/bench.h"

#include <chrono>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "cli/session.h"
#include "engine/driver.h"
#include "engine/ttable.h"

// Openings, middle games, endgames, positions in check and kings on one file.
const char* const kBenchPositions[] = {
    "startpos",
    "startpos moves h2e2 h9g7 h0g2 i9h9 i0h0 b9c7",
    "startpos moves c3c4 g6g5 b0c2 b9c7 b2d2 h9g7",
    "startpos moves b2e2 b9c7 b0c2 a9b9 a0b0 h9g7 g3g4",
    // middle games
    // endgames
    "fen 3k5/4a4/9/9/9/9/9/9/9/4K1R2 w - - 0 1",
    "fen 4ka3/9/4b4/9/9/9/9/9/4A4/3AK2C1 w - - 0 1",
    // check
    "fen 4k4/9/9/9/9/9/9/9/4R4/3K5 b - - 0 1",
    // kings on one file with a single piece between
    "fen 4k4/9/9/9/4R4/9/9/9/9/4K4 w - - 0 1",
};
const int kBenchPositionCount = sizeof kBenchPositions / sizeof kBenchPositions[0];

namespace {

// What a freshly started program has: empty tables with zero keys and moves,
// the default settings, no expected line.  The engine object is new for each
// position.
void resetProcessState() {
    std::memset(static_cast<void*>(mainTable), 0, sizeof(HashEntry) * kTableSize);
    std::memset(static_cast<void*>(spillTable), 0, sizeof(HashEntry) * kTableSize);
    allocateTables();
    firstDepth = 5;
    depthStep = 1;
    deadline.store(0, std::memory_order_relaxed);
    nextIterationEnd.store(0, std::memory_order_relaxed);
    std::memset(expectedLine, 0, sizeof expectedLine);
    puzzleMode = 0;
}

std::vector<std::string> words(const char* text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    std::string w;
    while (in >> w) out.push_back(w);
    return out;
}

}  // namespace

std::uint64_t runBench(int depth) {
    const int savedPuzzle = puzzleMode;
    const char* const savedBook = bookBaseName;
    bookBaseName = nullptr;

    std::uint64_t nodes = 0;
    long long ms = 0;
    for (int k = 0; k < kBenchPositionCount; ++k) {
        resetProcessState();
        EngineSession fresh;
        reply("info string bench position %d: %s", k + 1, kBenchPositions[k]);
        if (!fresh.setPosition(words(kBenchPositions[k]))) continue;
        const auto t0 = std::chrono::steady_clock::now();
        nodes += fresh.go(depth);
        const auto t1 = std::chrono::steady_clock::now();
        ms += std::chrono::duration_cast<std::chrono::milliseconds>(t1 - t0).count();
    }

    bookBaseName = savedBook;
    puzzleMode = savedPuzzle;
    reply("Total nodes: %llu", static_cast<unsigned long long>(nodes));
    reply("Time (ms): %lld", ms);
    reply("Nodes/second: %llu", static_cast<unsigned long long>(nodes * 1000ULL / (ms > 0 ? ms : 1)));
    return nodes;
}
