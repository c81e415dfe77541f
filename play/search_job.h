// What goes into one search thread and what comes back out of it.  The main
// thread fills a SearchJob before the thread starts; the thread fills a
// SearchResult and hands it back to the main thread, which alone decides what
// the result means for the game (its own move, a prepared answer, nothing).
#pragma once

#include <algorithm>
#include <cstdint>
#include <ctime>

#include "engine/searcher.h"
#include "engine/time_plan.h"
#include "position/xq.h"

struct SearchJob {
    bool ponder = false;  // a search on the opponent's time, after guess
    MoveCode guess = 0;   // the opponent reply a ponder assumes
    int engineSide = -1;  // the side whose move is searched
    int depth = 0;        // the depth setting
    int timeLimit = 0;    // seconds
    int puzzle = 0;       // the puzzle setting
    bool hint = false;    // a hint for the side to move: nothing is played
    // Analysis of the position shown: nothing is played, no book, no limit
    // but the stop, its iterations handed over.
    bool analysis = false;
    // The engine's clock in a timed game (timeLeftMs -1: the game is not
    // timed, and the depth and time settings bound the search).
    ClockState clock;
};

// The least depth the window's searches complete, whatever the setting.
constexpr int kWindowLeastDepth = 5;

// The limits of a job: at least the least depth and the depth setting; after
// that no new iteration once the time limit has passed (a ponder's is long:
// a ponder hit gives it its deadline); the search of the engine's own move
// stops at twice the time setting.  In a timed game the engine's clock
// bounds its own move instead, through the time plan, whatever the depth
// (a ponder gets its plan at the ponder hit).
inline SearchLimits windowSearchLimits(const SearchJob& job) {
    SearchLimits limits;
    limits.leastDepth = std::max(job.depth, kWindowLeastDepth);
    limits.softMs = 1000LL * job.timeLimit;
    if (!job.ponder && !job.hint && !job.analysis) limits.hardMs = 2000LL * job.timeLimit;
    limits.puzzle = job.puzzle != 0;
    if (job.clock.timeLeftMs >= 0 && !job.hint && !job.analysis) {
        limits.leastDepth = 1;
        if (!job.ponder) {
            const TimePlan plan = planMove(job.clock);
            limits.softMs = plan.softMs;
            limits.hardMs = plan.hardMs;
        }
    }
    return limits;
}

// Why a search did not start.  The engine is brought to the game before the
// thread starts, so a position it cannot search is known at once.
enum class SearchStart {
    Started,
    GuessRefused,  // the expected reply cannot be made in the shown position
    WrongSide,     // the shown position does not have the engine to move
    NoThread,      // the thread could not be created
};

struct SearchResult {
    // The search made a move of its own choice.
    bool searched = false;
    // The move now last on the engine: the search's, or, when the search made
    // none because a stop came before its first iterations ended, the best
    // move known then (the root's best, else the first legal one); 0 if none.
    MoveCode move = 0;
    // Only when the search made no move: whether the position has a legal one.
    bool hadMoves = false;
    int score = 0;
    int ply = 0;                    // the engine's ply after the move: its number
    int depth = 0;                  // depth of the last root search begun
    std::time_t finished = 0;       // when the search ended
    MoveCode expectedLine[8] = {};  // after the search's move, ended by 0
    char text[16] = "";             // the engine's text of move
    // What the engine said while searching ("Can't Move\n"), in order, to go
    // into the message pane before anything else of the result.
    char messages[128] = "";
};

// The moves of an iteration's line that are handed over: more than one line
// of the message pane shows.
constexpr int kIterationLineMoves = 12;

// One finished iteration of a running search, copied out of the engine's
// report on the search thread: plain values of a fixed size, so the copy
// neither allocates nor points into the engine.
struct IterationLine {
    int depth = 0;
    int score = 0;             // for the side to move at the search's root
    std::uint64_t nodes = 0;   // since the search began
    int milliseconds = 0;      // since the search began
    // The best move at the root and the moves expected after it, ended by 0.
    MoveCode moves[kIterationLineMoves + 1] = {};
};
