// bench: a fixed list of positions, each searched as by a freshly started
// program.
#include "frontend/bench.h"

#include <chrono>
#include <string>
#include <vector>

#include "engine/full_search.h"
#include "engine/state.h"
#include "position/coordinates.h"
#include "frontend/session.h"

// Openings, middle games, endgames, positions in check and kings on one file.
const char* const kBenchPositions[] = {
    // openings
    "startpos",
    "startpos moves h2e2 h9g7 h0g2 i9h9 i0h0 b9c7",
    "startpos moves c3c4 g6g5 b0c2 b9c7 h2d2 h9g7",
    "startpos moves b2e2 b9c7 b0c2 a9b9 a0b0 h9g7 g3g4",
    // middle games
    "fen 3ak1br1/4a4/1cn1b4/p1N1p3p/6pn1/2P6/P3P1C1P/4C1Nc1/3R5/2BAKAB2 w - - 0 1",
    "fen 3akab2/1c3r3/4b1n2/p2Cp4/2P3p1p/PR1N1n3/4c1P1P/2C6/8N/2BAKAB2 b - - 0 1",
    "fen 1n1aknb2/4a4/4b3c/p7p/4p4/2R6/P7P/4C1C2/N3Ar3/2BAK1B2 w - - 0 1",
    // endgames
    "fen 3ak4/4a4/6n2/4p2r1/p5b1p/4R4/P7P/B3C4/4A4/4KAB2 w - - 0 1",
    "fen 3k5/4a4/9/9/9/9/9/9/9/4K1R2 w - - 0 1",
    "fen 3ak4/4a4/9/9/9/9/4P4/9/4C4/5K3 w - - 0 1",
    "fen 3k5/9/9/9/2n6/9/4P4/9/4A4/3AK4 b - - 0 1",
    // in check
    "fen 4kab2/4a4/9/3P5/p3C1b2/4p3p/5c3/4B2n1/3KA4/2cA5 b - - 0 1",
    "fen 5aC2/4ak3/1N2b4/3C5/P3P4/2B1c3P/5p3/9/4A4/2BAK4 w - - 0 1",
    "fen 3akab2/9/3N2n2/p3p3p/9/9/P3P3P/9/9/3AKA3 b - - 0 1",
    // kings on one file, a single piece between them
    "fen 3aka3/9/9/9/9/4p4/9/9/9/R2AK4 b - - 0 1",
    "fen 3akab2/9/9/9/9/9/4N4/9/9/2B1K4 w - - 0 1",
};
const int kBenchPositionCount = sizeof kBenchPositions / sizeof kBenchPositions[0];

namespace {

void benchSummary(std::uint64_t nodes, long long ms) {
    reply("Total nodes: %llu", static_cast<unsigned long long>(nodes));
    reply("Time (ms): %lld", ms);
    reply("Nodes/second: %llu",
          static_cast<unsigned long long>(nodes * 1000ULL / (ms > 0 ? ms : 1)));
}

long long msSince(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                 t0)
        .count();
}

}  // namespace

std::uint64_t runBench(int depth) {
    const int savedPuzzle = engineState.puzzleMode;

    std::uint64_t nodes = 0;
    long long ms = 0;
    for (int k = 0; k < kBenchPositionCount; ++k) {
        // What a freshly started program has; the engine object is new too,
        // and without a book the count depends on nothing but the search.
        engineState.reset();
        EngineSession fresh(false);
        reply("info string bench position %d: %s", k + 1, kBenchPositions[k]);
        if (!fresh.setPosition(splitWords(kBenchPositions[k]))) continue;
        const auto t0 = std::chrono::steady_clock::now();
        nodes += fresh.go(depth);
        ms += msSince(t0);
    }

    engineState.puzzleMode = savedPuzzle;
    benchSummary(nodes, ms);
    return nodes;
}

std::string benchUsage() {
    return "bench [DEPTH] or bench full [DEPTH] (DEPTH from 1 to " + std::to_string(kMaxGoDepth) +
           ")";
}

bool runBenchWords(const std::vector<std::string>& words) {
    // "bench full [DEPTH]" measures the full-strength search.
    const bool full = !words.empty() && words[0] == "full";
    const std::size_t first = full ? 1 : 0;
    int depth = full ? kDefaultFullBenchDepth : kDefaultBenchDepth;
    if (words.size() > first + 1 ||
        (words.size() == first + 1 && !parseNumber(words[first], 1, kMaxGoDepth, depth)))
        return false;
    if (full)
        runFullBench(depth);
    else
        runBench(depth);
    return true;
}

std::uint64_t runFullBench(int depth) {
    // A table of its own, small enough to empty quickly; the count depends
    // on nothing the session did before.
    FullSearch search;
    search.setHashMegabytes(16);
    FullLimits limits;
    limits.depth = depth;
    std::uint64_t nodes = 0;
    long long ms = 0;
    for (int k = 0; k < kBenchPositionCount; ++k) {
        EngineSession fresh(false);
        reply("info string bench position %d: %s", k + 1, kBenchPositions[k]);
        if (!fresh.setPosition(splitWords(kBenchPositions[k]))) continue;
        search.clear();
        const auto t0 = std::chrono::steady_clock::now();
        const FullResult r = search.search(fresh.game(), limits);
        ms += msSince(t0);
        nodes += r.report.nodes;
        reply("%s", infoLine(true, r.report.depth, r.report.score, r.report.nodes,
                             r.report.milliseconds, r.report.pv)
                        .c_str());
        if (r.move) reply("bestmove %s", iccsText(r.move).c_str());
        else reply("nobestmove");
    }
    benchSummary(nodes, ms);
    return nodes;
}
