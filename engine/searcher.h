// Searcher: one search algorithm behind the search service
// (engine/search_service.h).  The service owns the thread, the stop and the
// waiting; a Searcher only searches one position on the calling thread,
// under the limits it is given, watching the shared signals, and returns
// what it found as a value.  The classic XQAI search (engine/classic_searcher.h)
// is one; others plug in the same way and are chosen by the front ends.
//
// The types here are the words the service, the front ends and every
// searcher share; they stay as they are.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/book.h"
#include "position/xq.h"

// What ends one search, fixed when it starts.  Times count in milliseconds
// from the start of the search.  A limit of 0 (or -1 for the times) is none.
struct SearchLimits {
    int depth = 0;               // no iteration deeper than this
    int leastDepth = 0;          // neither time limit ends the search before this depth is complete
    std::uint64_t nodes = 0;     // stop within a few thousand nodes of this count
    std::int64_t softMs = -1;    // no new iteration begins after this
    std::int64_t hardMs = -1;    // the search stops here, wherever it is
    int mate = 0;                // stop once a mate in at most this many moves is found
    // The result waits for stop (infinite) or for ponderhit or stop (ponder);
    // a ponder's time limits count from ponderhit (SearchService::ponderhit).
    bool infinite = false;
    bool ponder = false;
    std::vector<MoveCode> searchMoves;  // only these root moves; empty: all of them
    std::vector<MoveCode> bannedMoves;  // never these root moves
    Book* book = nullptr;               // consulted before searching; nullptr: none
    bool puzzle = false;                // the window's puzzle setting (classic search)
};

// The words the caller's threads and the searching thread share while a
// search runs.  The caller sets them before the search starts; afterwards
// the searcher reads stop and the two times, which the caller may change
// (a stop, a ponderhit), and writes the progress words.
struct SearchSignals {
    std::atomic<bool> stop{false};
    std::atomic<std::int64_t> softMs{-1};
    std::atomic<std::int64_t> hardMs{-1};
    std::chrono::steady_clock::time_point start{};

    // Progress, for displays and for a caller judging whether to wait.
    std::atomic<int> depth{0};                    // the iteration now searched
    std::atomic<std::uint64_t> nodes{0};          // at the last finished iteration
    std::atomic<std::int64_t> nextIterationEndMs{0};  // expected end of the next iteration; 0 unknown

    std::int64_t elapsedMs() const {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::steady_clock::now() - start)
            .count();
    }
};

// One finished iteration, as the front ends show it while the search runs.
struct SearchIteration {
    int depth = 0;
    int score = 0;               // for the side to move at the root
    std::uint64_t nodes = 0;     // since the search began
    std::int64_t milliseconds = 0;
    const MoveCode* line = nullptr;  // the best root move and the moves expected after it, ended by 0
};

// What one search found.
struct SearchOutcome {
    MoveCode move = 0;       // 0: the side to move has no move
    int score = 0;           // for the side to move; 0 for a book move
    bool book = false;       // the move came from the book, nothing was searched
    int depth = 0;           // of the last iteration begun; 0 for a book move
    std::uint64_t nodes = 0;
    std::int64_t milliseconds = 0;
    MoveCode line[8] = {};   // expected after the move (the opponent's reply first), ended by 0
};

// Mate scores: a score beyond kMateThreshold is a forced win (positive) or
// loss, kMateValue minus the plies to the capture of the king.
constexpr int kMateValue = 10000;
constexpr int kMateThreshold = 7999;
// Moves of the winning side to the mate of a decisive score (negative when
// the side to move is mated); 0 for a score that is no mate.
int mateMoves(int score);

class Searcher {
public:
    using IterationSink = std::function<void(const SearchIteration&)>;

    virtual ~Searcher() = default;

    // Searches game's current position (its history before it counts for
    // repetitions) on the calling thread until a limit or signals.stop ends
    // it.  onIteration (may be empty) runs on this thread after each
    // finished iteration.  The outcome's move is legal in the position
    // whenever the position has one, even after a stop at once.
    virtual SearchOutcome search(const XQ& game, const SearchLimits& limits,
                                 SearchSignals& signals, const IterationSink& onIteration) = 0;

    // A setting of this searcher by name (strength, table sizes); false when
    // it has none of that name or the value does not fit.  Not while it
    // searches.
    virtual bool setOption(const std::string& name, const std::string& value) {
        (void)name;
        (void)value;
        return false;
    }
};

// Whether the search has reached a limit that ends it where it stands (a stop,
// the hard time, the node count); leastDone: the least depth is complete.
// For a searcher's check every few thousand nodes.
inline bool hardLimitReached(const SearchLimits& limits, SearchSignals& signals,
                             std::uint64_t nodes, bool leastDone) {
    if (signals.stop.load(std::memory_order_relaxed)) return true;
    if (limits.nodes != 0 && nodes >= limits.nodes) return true;
    const std::int64_t hard = signals.hardMs.load(std::memory_order_relaxed);
    return hard >= 0 && leastDone && signals.elapsedMs() >= hard;
}
