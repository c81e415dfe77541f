// FullSearch: the full-strength search, beside the classic one and sharing
// none of its state.  Principal-variation search with aspiration windows over
// a transposition table sized in MiB, null move, late-move reductions,
// futility pruning and razoring, check extensions, killer, counter-move and
// history ordering, exchange evaluation of captures, a quiescence search and
// mate scores counted from the root.  A position that comes back is judged
// by the game's rule, whatever the length of the cycle: the side that gave
// check with every move of it loses, otherwise it is a draw; a side without
// a legal move loses, in check or not.  Several threads search the same tree
// through the shared table (lazy SMP).
//
// The object owns its table and its threads' state, allocated when the
// sizes are set; a search allocates nothing.  One search at a time; stop()
// and finishIteration() may be called from any thread while it runs.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/full_table.h"
#include "position/xq.h"

// Deepest iteration and deepest distance from the root a search reaches.
constexpr int kFullMaxDepth = 64;
constexpr int kFullMaxPly = 128;

// The strength levels: kFullTopLevel searches without a node budget and
// plays its best move; below it, fewer nodes and some noise in the choice.
constexpr int kFullLowestLevel = 1;
constexpr int kFullTopLevel = 20;
// The node budget of one move decision at a level below the top (0 there).
std::uint64_t fullLevelNodes(int level);
// The largest amount by which a level may prefer a move to a better one.
int fullLevelNoise(int level);

struct FullLimits {
    int depth = 0;               // last iteration; 0 = kFullMaxDepth
    int leastDepth = 0;          // neither time limit ends the search before this depth
    std::uint64_t nodes = 0;     // stop after this many nodes; 0 none
    long long softMs = -1;       // no new iteration after this; -1 none
    long long hardMs = -1;       // stop when this has passed; -1 none
    int mateMoves = 0;           // stop at a mate in at most this many moves; 0 none
    // Only these root moves (count 0: all), never these.
    const MoveCode* onlyMoves = nullptr;
    int onlyCount = 0;
    const MoveCode* bannedMoves = nullptr;
    int bannedCount = 0;
    // When given, the times are read from here at every check instead (another
    // thread may change them while the search runs), counted from start, and
    // stop ends the search as stop() does.
    const std::atomic<std::int64_t>* softWatch = nullptr;
    const std::atomic<std::int64_t>* hardWatch = nullptr;
    const std::atomic<bool>* stopWatch = nullptr;
    std::chrono::steady_clock::time_point start{};
    // When given, the depth of each iteration as it begins, for displays.
    std::atomic<int>* depthOut = nullptr;
};

// One finished iteration (or the search's final state) as the front ends
// show it.
struct FullReport {
    int depth = 0;
    int selDepth = 0;
    int score = 0;  // for the side to move; beyond kDecisive a mate (kMateScore - plies)
    std::uint64_t nodes = 0;
    long long milliseconds = 0;
    MoveCode pv[kFullMaxPly + 1] = {};  // ended by 0
};

struct FullResult {
    MoveCode move = 0;  // 0: the side to move has no legal move
    FullReport report;
};

class FullSearch {
public:
    using IterationSink = std::function<void(const FullReport&)>;

    FullSearch();
    ~FullSearch();
    FullSearch(const FullSearch&) = delete;
    FullSearch& operator=(const FullSearch&) = delete;

    // Not while a search runs.
    bool setHashMegabytes(int megabytes) { return table_.resize(megabytes); }
    int hashMegabytes() const {
        return table_.megabytes() ? table_.megabytes() : FullTable::kDefaultMegabytes;
    }
    void setThreads(int threads);  // 1..kMaxThreads, clamped
    int threads() const { return threadCount_; }
    void setLevel(int level);      // kFullLowestLevel..kFullTopLevel, clamped
    int level() const { return level_; }
    // The draw among the good moves of the lower levels.
    void seedLevelRandom(std::uint64_t seed) { random_ = seed | 1; }
    // Forgets everything learnt: table, histories.  A fresh program's state.
    void clear();

    // Searches the current position of game (its history counts for the
    // repetitions) and returns the move chosen.  onIteration runs on this
    // thread after each finished iteration.
    FullResult search(const XQ& game, const FullLimits& limits, IterationSink onIteration = {});

    // Ends the running search at once; it answers with the best move found.
    void stop() { stop_.store(true, std::memory_order_relaxed); }
    // Ends it once the iteration in progress is done.
    void finishIteration() { finish_.store(true, std::memory_order_relaxed); }
    // Depth of the iteration in progress and nodes so far, for other threads.
    int currentDepth() const { return currentDepth_.load(std::memory_order_relaxed); }
    std::uint64_t nodes() const;

    static constexpr int kMaxThreads = 64;

    struct Worker;

private:
    friend struct Worker;
    void runHelper(int index);

    FullTable table_;
    std::vector<std::unique_ptr<Worker>> workers_;
    int threadCount_ = 1;
    int level_ = kFullTopLevel;
    std::uint64_t random_ = 0x9e3779b97f4a7c15ull;
    std::atomic<bool> stop_{false};
    std::atomic<bool> finish_{false};
    std::atomic<int> currentDepth_{0};
};
