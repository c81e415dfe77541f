// EngineState: everything of the engine that lives as long as the process
// and changes while it runs -- the settings the front end chooses, the words
// other threads read and write during a search, the scratch of the search,
// what a move decision leaves behind, and the two hooks through which the
// engine reaches its caller (the book and the message sink).  There is one,
// engineState, because at most one search runs in a process.  The tables
// built once from constants (evaluation, keys, move patterns) are not part
// of it, nor are the contents of the transposition tables, which reset()
// empties all the same.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <utility>

#include "engine/book.h"
#include "engine/default_random.h"
#include "engine/movegen.h"
#include "engine/xqai.h"

struct RootMove {
    MoveCode move;
    int lastScore;    // score of the last search of this move
    int raisedScore;  // that score if it raised alpha, else -kInfinity
};

// One finished root search of think (depths 3 and 4 and every iteration
// after them), as the front ends show it while the engine thinks.
struct IterationReport {
    int depth;
    int score;             // for the side to move at the root
    std::uint64_t nodes;   // searchNodeCount as it stands
    int milliseconds;      // since think began
    const MoveCode* line;  // the best root move and its expected line, ended by 0
};

struct EngineState {
    using MessageSink = std::function<void(const char* text)>;
    using IterationSink = std::function<void(const IterationReport& report)>;

    static constexpr int kDefaultFirstDepth = 5;
    static constexpr int kDefaultDepthStep = 1;

    // ---- settings ----
    int firstDepth = kDefaultFirstDepth;  // depth of the first aspiration iteration
    int depthStep = kDefaultDepthStep;    // depth added after each iteration
    // While set, black to move and not in check is worth kPuzzleWin to black
    // (the search then only looks for mates by checks).
    int puzzleMode = 0;
    // Moves the root list leaves out, as it does hand-set losing moves (a
    // front end's banned moves): bannedRootMoveCount of them.
    const MoveCode* bannedRootMoves = nullptr;
    int bannedRootMoveCount = 0;

    // ---- shared with other threads ----
    // Absolute time (seconds) after which think stops deepening once
    // minDepth is done; 0 = none.  Other threads may set it during a search.
    std::atomic<int> deadline{0};
    // 0 at the start of think; after each iteration the time at which the
    // next is expected to end.  Read by other threads.
    std::atomic<int> nextIterationEnd{0};

    // Root moves the root list keeps, when any are named (a front end's
    // "searchmoves"): onlyRootMoveCount of them.
    const MoveCode* onlyRootMoves = nullptr;
    int onlyRootMoveCount = 0;

    // ---- limits watched inside the search ----
    // At this node count the search calls limitCheck, which may set the
    // engine's stop and names the count of the next call.  No limits: never.
    std::uint64_t nextLimitCheck = ~std::uint64_t{0};
    void (*limitCheck)(XQAI& e) = nullptr;

    // ---- what a move decision leaves ----
    // After a searched move: up to 7 moves expected after it (the opponent's
    // reply first), ended by 0.
    MoveCode expectedLine[8] = {};
    // Number of searchNode and quiesce calls.  Plain counter; whoever wants
    // a count for one search resets it first.
    std::uint64_t searchNodeCount = 0;

    // ---- the search ----
    // The root list, filled before the first root search of a decision.
    RootMove rootMoves[kMaxMoves] = {};
    int rootMoveCount = 0;
    // Per-ply check memo: 0 unknown, 1 in check, -1 not; cleared per root
    // search.
    int checkMemo[kPlyCapacity] = {};
    int sidePieceCount[2] = {};  // pieces per side at the root, kings included
    int rootWindow = 0;          // beta - alpha of the root call
    int rootSide = 0;            // side to move at the root
    // The draw among book candidates, seeded from the clock at its first use.
    DefaultRandom bookRandom;
    bool bookRandomSeeded = false;

    // ---- hooks ----
    // The book think consults; nullptr plays every move from the search and
    // reads nothing.  The book must outlive the decisions that use it.
    void setBook(Book* book) { book_ = book; }
    Book* book() const { return book_; }
    // Where the engine's messages ("Can't Move\n") go; none by default.
    void setOnMessage(MessageSink sink) { onMessage_ = std::move(sink); }
    void message(const char* text) const {
        if (onMessage_) onMessage_(text);
    }
    // Called on the searching thread after each finished root search; none
    // by default.  The report costs a table walk, which the search never
    // sees: the walked moves are taken back before it goes on.
    void setOnIteration(IterationSink sink) { onIteration_ = std::move(sink); }
    bool reportsIterations() const { return static_cast<bool>(onIteration_); }
    void iteration(const IterationReport& report) const {
        if (onIteration_) onIteration_(report);
    }

    // Back to the state of a freshly started program: default settings, no
    // hooks, nothing expected, empty transposition tables with zero keys and
    // moves.  Not while a search runs.
    void reset();

private:
    Book* book_ = nullptr;
    MessageSink onMessage_;
    IterationSink onIteration_;
};

extern EngineState engineState;
