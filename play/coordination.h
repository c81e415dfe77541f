// Turn coordination between the main thread and the one search thread: who
// is to search, background thinking on the opponent's time, and the prepared
// answer to an expected reply.  Owned by the play folder; the window calls in
// through the hooks that the program fills from play/window_commands.h.
//
// Every word here is shared with the search thread and is atomic (relaxed
// order is enough: each is a signal on its own, and everything the two
// threads share beyond them is touched only under the FLTK lock).
#pragma once

#include <atomic>
#include <ctime>

#include "position/xq.h"

class XQAI;
class XQBoard;

enum ThinkState : int { Idle = 0, Thinking = 1, Pondering = -1, Waiting = -2 };

extern std::atomic<int> think_state;
extern std::atomic<int> engine_side;  // -1 none, 0 red, 1 black
extern std::atomic<std::time_t> think_start;
extern std::atomic<MoveCode> guess_reply;   // the opponent reply we expect
extern std::atomic<MoveCode> ponder_reply;  // our prepared answer to it
extern std::atomic<MoveCode> next_guess;    // the reply expected after that

// The one engine object, created at start and kept until the process ends.
extern XQAI* engine;

// The engine thread's body; started by think_step only.
void* engine_thread(void* board);

// Starts the search thread for the state just entered.  Returns false (and
// starts nothing) when the thread could not be created.
bool start_search_thread(XQBoard* board);
// True from the start of a search thread until it has let go of the engine.
bool search_thread_running();

// Stops the running search.  A stop that arrives before the search has
// begun would be lost (the search clears the stop when it begins), so it is
// remembered and applied again by the next coordination step.
void request_stop();
// Applies a remembered stop once the search has begun.
void reapply_stop();

// Ends a running search for good before the process ends: the thread leaves
// the board and "temp.icc" alone and is joined.  Main thread, lock held.
void shutdown_search();

// Writes the board game to "temp.icc" through a temporary file, so the file
// is always a whole game; the record object keeps the name "temp.icc".
void save_temp_game(const XQ& game);

// The move that led to the shown position (0 at ply 0).
inline MoveCode shown_move(const XQ& g) {
    if (g.ply == 0) return 0;
    const MoveEntry& e = g.history[g.ply - 1];
    return static_cast<MoveCode>(e.from * 256 + e.to);
}
