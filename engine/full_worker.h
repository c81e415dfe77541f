// FullSearch::Worker: one thread's state in the full-strength search, shared
// by the two sources that implement it: full_tree.cpp (the tree below the
// root: nodes, quiescence, move ordering) and full_search.cpp (the root, the
// iterations and the search object).  Private to those two; nothing outside
// the search includes it, so its small helpers may live at file scope here.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstring>

#include "engine/full_search.h"
#include "engine/movegen.h"
#include "engine/search.h"
#include "engine/xqai.h"

using Clock = std::chrono::steady_clock;

inline constexpr int kMateIn = kMateScore - kFullMaxPly;  // beyond: a mate counted from the root
inline constexpr std::uint64_t kSideKey = 0x5bd1e9955bd1e995ull;

inline int mateIn(int dist) { return kMateScore - dist; }
inline int matedIn(int dist) { return dist - kMateScore; }

inline bool isCapture(const XQAI& e, MoveCode m) { return e.board[moveTo(m)] != 0; }

// The side to move stands in check.
inline bool inCheck(const XQAI& e) {
    const int side = e.ply & 1;
    const int king = e.location[2 + side];
    return king != kNoSquare && squareAttackedBy(e, king, side ^ 1);
}

struct RootEntry {
    MoveCode move;
    int score;      // of the last search of the move, -kInfinity when cut short
    int previous;   // of the iteration before
    std::uint64_t nodes;
    MoveCode pv[kFullMaxPly + 1];
};

struct FullSearch::Worker {
    FullSearch& owner;
    int index;
    XQAI pos;
    int rootPly = 0;
    std::uint64_t baseKey = 0;
    std::atomic<std::uint64_t> nodes{0};
    int selDepth = 0;
    int rootDepth = 0;
    bool stopped = false;
    // Per absolute ply: the side to move was in check.
    bool checkAt[kPlyCapacity] = {};
    int evalAt[kFullMaxPly + 2] = {};
    MoveCode killers[kFullMaxPly + 2][2] = {};
    MoveCode pv[kFullMaxPly + 1][kFullMaxPly + 1] = {};
    int pvLength[kFullMaxPly + 1] = {};
    std::int16_t history[2][90 * 90] = {};
    MoveCode counterMove[90 * 90] = {};
    RootEntry roots[kMaxMoves] = {};
    int rootCount = 0;
    // The main worker's limits.
    FullLimits limits;
    Clock::time_point begin;
    int completedDepth = 0;
    // Whether the side to move is in check, as the parent found out after
    // making its move: for the position with this key.
    std::uint64_t checkKnownKey = 0;
    bool checkKnown = false;

    // The side to move stands in check (known from the parent when it can be).
    bool sideInCheck() const {
        return checkKnownKey == pos.plyKey[pos.ply] && pos.ply > rootPly ? checkKnown
                                                                          : inCheck(pos);
    }
    // The same, to be told to the child just made.
    bool childInCheck() {
        checkKnown = inCheck(pos);
        checkKnownKey = pos.plyKey[pos.ply];
        return checkKnown;
    }

    long long softMs() const {
        return limits.softWatch ? limits.softWatch->load(std::memory_order_relaxed) : limits.softMs;
    }
    long long hardMs() const {
        return limits.hardWatch ? limits.hardWatch->load(std::memory_order_relaxed) : limits.hardMs;
    }

    Worker(FullSearch& o, int i) : owner(o), index(i) {}

    std::uint64_t key() const {
        return baseKey ^ pos.plyKey[pos.ply] ^ ((pos.ply & 1) ? kSideKey : 0);
    }
    int dist() const { return pos.ply - rootPly; }

    bool load(const XQ& game);
    void clearHistory() {
        std::memset(history, 0, sizeof history);
        std::memset(counterMove, 0, sizeof counterMove);
    }
    long long elapsedMs() const {
        return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - begin)
            .count();
    }
    bool checkStop();
    // The first steps of every node at distance d: its line emptied, the
    // node counted, its table entry fetched ahead and whether the side to
    // move is in check; false when the search is to stop.
    bool enterNode(int d, std::uint64_t& k, bool& check);
    int repetition(int& score) const;
    bool makeLegal(MoveCode m);
    int seeSign(MoveCode m);
    int search(int alpha, int beta, int depth, bool cutNode, bool nullAllowed);
    int quiesce(int alpha, int beta, int qdepth);
    int searchRoot(int alpha, int beta, int depth, bool exactAll);
    void iterate(FullReport& best, const IterationSink* sink, bool main);
    void updateQuiet(MoveCode m, int depth, const MoveCode* tried, int triedCount);
    // m and the line below it become the line of the node at distance d.
    void raisePv(int d, MoveCode m) {
        pv[d][0] = m;
        std::memcpy(pv[d] + 1, pv[d + 1], sizeof(MoveCode) * pvLength[d + 1]);
        pvLength[d] = pvLength[d + 1] + 1;
    }
    // A move's value v at the node at distance d: raises best, and alpha,
    // bestMove and the line when it beats alpha; true when it fails high.
    bool raiseBest(int v, MoveCode m, int d, int& best, int& alpha, int beta, MoveCode& bestMove) {
        if (v <= best) return false;
        best = v;
        if (v <= alpha) return false;
        bestMove = m;
        alpha = v;
        raisePv(d, m);
        return v >= beta;
    }
};
