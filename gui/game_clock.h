// The clocks of a timed game, as a model without the toolkit: the time
// control (a time for the game plus an increment per move, or a number of
// moves in a time, period after period), each side's time left, which clock
// runs, and whose flag has fallen.  Time is given to every call as
// milliseconds of a steady clock, so the model never reads a clock itself:
// the window passes the steady clock's reading, tests pass their own.  The
// window's clock panel (clock_panel.h) owns one and shows it.
#pragma once

#include <cstdint>
#include <string>

struct TimeControl {
    std::int64_t baseMs = 0;       // the time of the game, or of each period
    std::int64_t incrementMs = 0;  // added to the mover's clock after each move
    int periodMoves = 0;           // moves in each period; 0: one period for the whole game

    bool on() const { return baseMs > 0; }
    bool operator==(const TimeControl& o) const {
        return baseMs == o.baseMs && incrementMs == o.incrementMs && periodMoves == o.periodMoves;
    }
};

// The PGN TimeControl form: "300" (seconds for the game), "300+5" (and an
// increment of 5 seconds), "40/1800" (40 moves in 1800 seconds, then again).
// Seconds may have a fraction ("18.5+1").  "" for a control that is off.
std::string timeControlText(const TimeControl& tc);
// Reads that form; false (tc unchanged) for anything else, such as "-", "?"
// or a list of several controls.
bool parseTimeControl(const std::string& text, TimeControl& tc);
// The control a person gives in the dialog's three fields: minutes (a
// fraction allowed; 0 or empty: no clock), seconds added per move, moves per
// period (0 or empty: one period for the game).  False, with why, for a
// field that is no number, or an increment together with periods.
bool timeControlFromFields(const std::string& minutes, const std::string& incrementSeconds,
                           const std::string& periodMoves, TimeControl& tc, std::string& why);
// "5 min + 5 s", "40 moves in 30 min": for the dialog and the pane.
std::string describeTimeControl(const TimeControl& tc);

// "4:59", "0:07.3" under ten seconds (tenths), "1:02:03" from an hour on;
// never negative.
std::string clockText(std::int64_t ms);

class GameClock {
public:
    // Both clocks full, none running, no flag.
    void reset(const TimeControl& tc);
    const TimeControl& control() const { return control_; }

    // Starts side's clock (the other one stops first).  Nothing once a flag
    // has fallen.
    void start(int side, std::int64_t nowMs);
    // Stops the running clock, charging it the time it ran.
    void stop(std::int64_t nowMs);
    // side has moved: its clock is charged and stopped, gets the increment
    // (unless its flag fell first) and, at the end of a period, the next
    // period's time; then the other side's clock starts.  A move that comes
    // after the mover's time ran out is its loss: its flag falls instead.
    void moveMade(int side, std::int64_t nowMs);

    // The running side (-1 none).
    int running() const { return running_; }
    std::int64_t leftMs(int side, std::int64_t nowMs) const;
    // Moves side still has to make in its period; 0 in a game of one period.
    int movesToGo(int side) const;
    // Looks at the running clock: once it has run out its flag falls (and
    // the clocks stop).  Answers the side whose flag has fallen, -1 none.
    int checkFlag(std::int64_t nowMs);
    int fallen() const { return fallen_; }

private:
    void charge(std::int64_t nowMs);

    TimeControl control_;
    std::int64_t left_[2] = {0, 0};
    int movesInPeriod_[2] = {0, 0};
    int running_ = -1;
    std::int64_t since_ = 0;
    int fallen_ = -1;
};
