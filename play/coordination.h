// Turn coordination between the player and the engine: who is to search,
// background thinking on the opponent's time, and the prepared answer to an
// expected reply.  This is the decision logic alone, over an abstract view of
// the window, the game and the search thread (CoordinationView), so that it
// runs and is tested without the window; window_coordination.cpp gives it
// the real view.
//
// Everything here runs on the main thread.  The coordination values are the
// main thread's own: the search thread reads none of them and hands its
// result back to the main thread, which applies it here.
#pragma once

#include <ctime>
#include <vector>

#include "gui/side_controller.h"
#include "play/search_job.h"
#include "position/game_end.h"
#include "position/xq.h"

enum ThinkState : int { Idle = 0, Thinking = 1, Pondering = -1, Waiting = -2 };

struct Coordination {
    int think_state = Idle;
    int engine_side = -1;  // -1 none, 0 red, 1 black, kBothSides
    std::time_t think_start = 0;
    MoveCode guess_reply = 0;   // the opponent reply we expect
    MoveCode ponder_reply = 0;  // our prepared answer to it
    MoveCode next_guess = 0;    // the reply expected after that
    // A hint search runs (it plays nothing), or one is to start once the
    // running search has ended.
    bool hinting = false;
    bool hint_wanted = false;
    // The running search was for a game that has been taken back since:
    // its result is dropped.
    bool drop_result = false;
    // The moves of the game up to the position a ponder started from: the
    // guess is a hit only when it is played there and nowhere else.
    std::vector<MoveCode> ponder_base;
    long long think_start_ms = 0;  // think_start on the millisecond clock
    // Analysis mode: while the engine plays no side it searches the position
    // shown, playing nothing, and starts again when another is shown.
    bool analysing = false;
    bool analysis_running = false;        // an analysis search runs
    bool analysis_begun = false;          // analysis_root has been searched
    std::vector<MoveCode> analysis_root;  // the position it searches (or searched)
    bool end_told = false;         // the engine's loss of this game was said
    bool full_told = false;        // ... that this game is full
    // In a timed game: when the engine's own search must stop, in
    // milliseconds after think_start_ms, from its clock's plan; -1 untimed.
    long long clock_hard_ms = -1;
};

// What the coordination reads and does.
class CoordinationView {
public:
    virtual ~CoordinationView() = default;

    // The game played: the side to move after its last move, and the move
    // that led to the position shown (0 at the start).
    virtual int sideToMove() const = 0;
    virtual MoveCode shownMove() const = 0;
    // The side to move in the position shown.
    virtual int shownSide() const = 0;
    // The moves in the game's history: at XQ::kMaxPly it takes no more.
    virtual int gameLength() const = 0;
    // Takes the last move of the game off its history (it cannot be
    // replayed) and shows the position before it; false when the game has
    // no move.
    virtual bool dropLastMove() = 0;
    // Marks a hint on the board, if the position shown is still the one the
    // hint search was started on; false when it is not.
    virtual bool markHint(MoveCode move) = 0;
    // The moves from the start of the game to the position shown.
    virtual std::vector<MoveCode> shownMoves() const = 0;
    // Whether and how the game has ended after its last move.
    virtual GameEnd gameEnd() = 0;
    // Goes to the end of the game and makes the move there, with the rules'
    // check; true when it was made.
    virtual bool playAtEnd(MoveCode move) = 0;
    // Writes the game to "temp.icc".
    virtual void saveGame() = 0;
    // The board's callback (the window's refresh) and its redraw.
    virtual void refreshBoard() = 0;

    virtual int depthSetting() const = 0;
    virtual int timeSetting() const = 0;
    virtual int puzzleSetting() const = 0;
    virtual bool bgthinkSetting() const = 0;

    // The search thread (search_thread.h).
    virtual SearchStart startSearch(const SearchJob& job) = 0;
    virtual bool searchRunning() const = 0;  // started, result not yet applied
    virtual bool searching() const = 0;      // the engine's stop is clear
    virtual void requestStop() = 0;
    virtual void reapplyStop() = 0;
    virtual bool stopPending() const = 0;
    virtual int rootDepth() const = 0;
    // The search driver's words.
    virtual void setDeadline(int seconds) = 0;
    virtual int nextIterationEnd() const = 0;

    virtual void clearMessages() = 0;
    virtual void message(const char* text) = 0;  // into the message pane
    virtual void console(const char* text) = 0;  // standard output, unflushed
    virtual void bell() = 0;                     // code 7 on standard output, flushed
    virtual void beep() = 0;                     // the desktop's beep
    virtual void busyCursor(bool busy) = 0;
    // Plays the move on the outside client.
    virtual void sendToClient(MoveCode move) = 0;
    // The short wait before the outside client is told a move.
    virtual void pause() = 0;
    // side's clock in a timed game; timeLeftMs -1 when the game is not timed.
    virtual ClockState engineClock(int side) const {
        (void)side;
        return ClockState();
    }
    // No new iteration of the running search begins later than ms from now.
    virtual void setSoftLimitFromNow(long long ms) { (void)ms; }
    virtual std::time_t now() const = 0;
    virtual long long nowMs() const = 0;  // a steady clock in milliseconds
};

// One coordination step: cheap enough to run on every board event, every
// parent command and every timer tick.
void think_step(Coordination& c, CoordinationView& v);

// A search thread's result: the engine's own move goes on the board, a
// ponder's answer is kept for the expected reply.  Then one step follows at
// once, since that is when a ponder starts or a prepared answer is checked.
void search_finished(Coordination& c, CoordinationView& v, const SearchResult& r);

// The "&Zorvak" menu (side 0 red, 1 black, -1 none, kBothSides); the new
// side takes effect at the next step.  With both sides the engine plays
// itself, each side by its own choice, and never ponders: whoever is to
// move, the engine is.  Leaving both sides, a search for the side given up
// stops at once and its move is not played.
void engine_side_command(Coordination& c, CoordinationView& v, int side);
// The "@square" button.
void stop_engine_command(Coordination& c, CoordinationView& v);

// Whether the iterations of the running search go into the message pane:
// those of the engine's own search and of a ponder, not those of a hint nor
// of a search whose result is to be dropped.
bool shows_iterations(const Coordination& c);

// "Hint": a short search of the shown position for its side to move, whose
// move is marked and named but never played.  Not while the engine thinks
// for its own move or is to move itself; a ponder is stopped for it.
void hint_command(Coordination& c, CoordinationView& v);

// "Take back": stops any search (its result is dropped) and forgets the
// expected replies; then takes the last move back, and against the engine
// goes on until the engine is not to move (its move and the player's before
// it).  Returns the number of moves taken back.
int take_back_command(Coordination& c, CoordinationView& v);

// Analysis mode on or off.  On, the engine stops playing a side; a side
// chosen for it ends the analysis.
void analysis_command(Coordination& c, CoordinationView& v, bool on);

// The depth and seconds of a hint search.
constexpr int kHintDepth = 5;
constexpr int kHintSeconds = 1;
// An analysis goes as deep as the engine goes, until it is stopped.
constexpr int kAnalysisDepth = 60;
constexpr int kAnalysisSeconds = 1000000;
// The game was replaced (New, Open, the editor), or "BGthink" changed: a
// search on the opponent's time stops at once and its guesses are dropped.
void game_replaced_command(Coordination& c, CoordinationView& v);
void background_thinking_command(Coordination& c, CoordinationView& v);

// Whether the engine's own search must stop now and play its best move: it
// has completed the least depth and has run for twice the time setting.
bool hard_limit_reached(long long elapsedMs, int timeSetting, int depthSetting, int rootDepth);
// Run often while the engine thinks for its own move: applies that limit.
void time_check(Coordination& c, CoordinationView& v);
