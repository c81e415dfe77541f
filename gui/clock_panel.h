// GameClockPanel: the main window's two clocks.  It owns the clock model
// (game_clock.h), shows each side's time left under that side's controller
// list, keeps the model in step with the window's game and looks at the
// running clock ten times a second from an FLTK timeout on the main thread.
// Owned by XQControl, which builds it with the window; main thread only.
//
// How the clocks follow the game:
// - They are off until a time control is chosen (Zorvak/Time control); then
//   both show the control's time and nothing runs until the game's first
//   move, after which the clock of the side to move at the game's end runs.
// - A move charges the mover, adds the increment (or the next period's time)
//   and starts the other clock.  A move taken back gives no time back: the
//   clock of the side now to move runs on.
// - The clocks stand still while the board shows an earlier position than
//   the game's end (but the engine's runs on while it is to move: it thinks
//   at the end whatever is shown), and once the game has ended.
// - A new game (New, Open, a pasted or edited position) fills both clocks
//   again.  The record gets the control as its TIME header (the PGN
//   TimeControl tag) once the clocks have started.
// - When the running clock runs out, that side's flag falls: the game ends
//   with its loss "on time", which the window's result, the record and a
//   saved PGN carry; the clocks stand still until the next game.
#pragma once

#include <FL/Fl_Box.H>

#include <cstdint>
#include <string>
#include <vector>

#include "gui/game_clock.h"
#include "position/game_end.h"
#include "position/xq.h"

class XQControl;

class GameClockPanel {
public:
    // Adds the two clock boxes to the window under its side lists, which
    // must exist (they stay hidden while the clocks are off), and the Time
    // control menu item.
    explicit GameClockPanel(XQControl& window);
    ~GameClockPanel();
    GameClockPanel(const GameClockPanel&) = delete;
    GameClockPanel& operator=(const GameClockPanel&) = delete;

    // A new control (off when !tc.on()): both clocks full, the game's
    // first move starts them.  Said in the message pane.
    void set_control(const TimeControl& tc);
    const TimeControl& control() const { return clock_.control(); }
    bool on() const { return clock_.control().on(); }

    // Brings the clocks in step with the window's game (a move made or
    // taken back, another position shown, the game ended); run after every
    // change of the game and at every tick.
    void sync();
    // The game was replaced: both clocks full again, stopped.
    void new_game();
    // Looks at the running clock; a fallen flag ends the game.  The timer
    // runs it; tests call it with their own time.
    void tick(std::int64_t nowMs);

    // The end of game on time: the winner and TimeForfeit while game is the
    // game whose clock ran out (the same moves), else nothing.
    GameEnd time_loss(const XQ& game) const;
    // What the engine plans its move by: side's time left, the increment and
    // the moves to the next control.  timeLeftMs is -1 while the clocks are
    // off or stand still for good (a fallen flag).
    struct SideClock {
        std::int64_t timeLeftMs = -1;
        std::int64_t incrementMs = 0;
        int movesToGo = 0;
    };
    SideClock side_clock(int side) const;

    // The steady clock the panel reads, in milliseconds; tests give their
    // own.
    static std::int64_t now_ms();
    void use_time_source(std::int64_t (*source)()) { time_source_ = source; }
    const GameClock& clock() const { return clock_; }
    Fl_Box& box(int side) { return *boxes_[side]; }

private:
    static void timer(void* self);
    void show();
    void flag_fell();

    XQControl& window_;
    std::int64_t (*time_source_)() = &GameClockPanel::now_ms;
    GameClock clock_;
    Fl_Box* boxes_[2] = {nullptr, nullptr};
    std::string labels_[2];  // UTF-8, alive as long as the boxes show them
    std::string side_names_[2];
    bool started_ = false;      // the game's first move has been made under the clocks
    bool flagged_ = false;      // a flag has fallen in this game
    std::string written_time_;  // the TIME header the clocks wrote, "" none
    // The game's moves as the clocks last saw them, and at the flag's fall.
    std::vector<MoveEntry> seen_;
    std::vector<MoveEntry> flag_moves_;
};

// The time-control dialog: true with tc set when a control (or none) was
// taken, false when cancelled.
bool ask_time_control(TimeControl& tc);
// Zorvak/Time control: asks for a control and gives it to the panel; with
// the clocks off it offers the one the game's record names, if any.
void time_control_command(XQControl& window);
