// How long the engine may think about one move, from what a game's clock
// says: the time left, the increment, the moves to the next time control or
// a fixed time per move.  The plan has a soft point, after which no new
// iteration begins, and a hard limit, at which the search is stopped
// wherever it is (both checked inside the search).  Every budget leaves the
// move overhead for the answer to reach the other program, and a sudden-death
// clock keeps a reserve, so that the last moves of a long game still get a
// share and a clock that is nearly out is answered at once.
// It belongs to the engine layer so that both programs plan by it: the
// engine front end from the clock the other program sends, the window from
// its own clocks.
#pragma once

#include <cstdint>

struct ClockState {
    std::int64_t timeLeftMs = -1;  // the engine's own clock; -1 when no clock is given
    std::int64_t incrementMs = 0;  // added after each move
    int movesToGo = 0;             // moves to the next time control; 0 for the rest of the game
    std::int64_t moveTimeMs = -1;  // a fixed time per move instead of a clock; -1 none
};

struct TimePlan {
    std::int64_t softMs = -1;  // after this no new iteration starts; -1 no limit
    std::int64_t hardMs = -1;  // the search is stopped here; -1 no limit
};

// Moves a sudden-death clock is planned for when the other program does not
// say how many remain.
constexpr int kDefaultMovesToGo = 30;
// Time kept back on every move for the answer to travel and be read (pipes,
// scheduling on a busy machine, the other program's bookkeeping).
constexpr std::int64_t kDefaultMoveOverheadMs = 50;

// The plan for one move; an unlimited plan when the clock gives no limit.
TimePlan planMove(const ClockState& clock, std::int64_t overheadMs = kDefaultMoveOverheadMs);
