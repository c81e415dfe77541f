// The turn coordination over a recording view: for each state, side to move,
// engine side, expected reply and event, what it does and where it ends.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "tests/play/coordination_fixture.h"

namespace {

struct Case {
    const char* name;
    int state;
    int toMove;  // side to move after the game's last move
    int engineSide;
    MoveCode guess, ponder, next;
    MoveCode shownMove;  // the move that led to the shown position
    unsigned flags;
    Event event;
    const char* expect;  // the actions, then => the values after
};

const Case kCases[] = {
    // No engine side.
    {"no engine: idle stays idle", Idle, 0, -1, 0, 0, 0, 0, 0, Event::Step,
     " => Idle g=0 p=0 n=0 side=-1"},
    {"no engine: waiting becomes idle", Waiting, 1, -1, A, C, 0, 0, 0, Event::Step,
     " => Idle g=A p=C n=0 side=-1"},
    {"no engine while thinking: stopped, state kept", Thinking, 1, -1, 0, 0, 0, 0, kBusy,
     Event::Step, "stop => Thinking g=0 p=0 n=0 side=-1"},
    {"no engine while pondering: stopped, state kept", Pondering, 0, -1, A, 0, 0, 0, kBusy,
     Event::Step, "stop => Pondering g=A p=0 n=0 side=-1"},

    // The start of a turn.
    {"engine to move: its own search", Idle, 1, 1, 0, 0, 0, 0, 0, Event::Step,
     START_OWN " => Thinking g=0 p=0 n=0 side=1"},
    {"engine to move, earlier position shown: turn error, cursor stays", Idle, 1, 1, 0, 0, 0, 0,
     kWrongSide, Event::Step, START_OWN ", console kcolorError!!!\\n => Idle g=0 p=0 n=0 side=1"},
    {"engine to move, no thread: idle again", Idle, 1, 1, 0, 0, 0, 0, kNoThread, Event::Step,
     START_OWN ", cursor normal => Idle g=0 p=0 n=0 side=1"},
    {"engine to move, a result still outstanding: nothing", Idle, 1, 1, 0, 0, 0, 0, kRunning,
     Event::Step, " => Idle g=0 p=0 n=0 side=1"},
    {"opponent to move with an expected reply: ponder", Idle, 0, 1, A, C, 0, 0, 0, Event::Step,
     "start ponder A side 1 depth 8 time 9999 => Pondering g=A p=0 n=0 side=1"},
    {"opponent to move, background thinking off: wait, reply forgotten", Idle, 0, 1, A, C, 0, 0,
     kNoBgthink, Event::Step, " => Waiting g=0 p=0 n=0 side=1"},
    {"opponent to move without an expected reply: wait", Idle, 0, 1, 0, 0, 0, 0, 0, Event::Step,
     " => Waiting g=0 p=0 n=0 side=1"},
    {"expected reply not playable: wait", Idle, 0, 1, A, 0, 0, 0, kGuessRefused, Event::Step,
     "start ponder A side 1 depth 8 time 9999 => Waiting g=A p=0 n=0 side=1"},
    {"ponder from an earlier position: turn error, wait", Idle, 0, 1, A, 0, 0, 0, kWrongSide,
     Event::Step,
     "start ponder A side 1 depth 8 time 9999, console kcolorError!!!\\n => Waiting g=A p=0 n=0 "
     "side=1"},
    {"red engine, red to move", Idle, 0, 0, 0, 0, 0, 0, 0, Event::Step,
     START_OWN_RED " => Thinking g=0 p=0 n=0 side=0"},

    // While a search runs.
    {"thinking: nothing to do", Thinking, 1, 1, 0, 0, 0, 0, kBusy, Event::Step,
     " => Thinking g=0 p=0 n=0 side=1"},
    {"pondering, opponent still to move: nothing", Pondering, 0, 1, A, 0, 0, 0, kBusy, Event::Step,
     " => Pondering g=A p=0 n=0 side=1"},
    {"ponder hit: the ponder becomes the own search", Pondering, 1, 1, A, 0, 0, A, kBusy,
     Event::Step,
     "clear, msg zorvak start thinking with depth=8\\n, deadline 1000 => Thinking g=A p=0 n=0 "
     "side=1"},
    {"ponder hit, next iteration ends after 20 s: stopped too", Pondering, 1, 1, A, 0, 0, A,
     kBusy | kLongIteration, Event::Step,
     "clear, msg zorvak start thinking with depth=8\\n, deadline 1000, stop => Thinking g=A p=0 "
     "n=0 side=1"},
    {"ponder hit, next iteration ends within 20 s: not stopped", Pondering, 1, 1, A, 0, 0, A,
     kBusy | kIterationIn20s, Event::Step,
     "clear, msg zorvak start thinking with depth=8\\n, deadline 1000 => Thinking g=A p=0 n=0 "
     "side=1"},
    {"ponder hit, root not deeper than the setting: not stopped", Pondering, 1, 1, A, 0, 0, A,
     kBusy | kRootNotDeeper, Event::Step,
     "clear, msg zorvak start thinking with depth=8\\n, deadline 1000 => Thinking g=A p=0 n=0 "
     "side=1"},
    {"pondering, another reply played: stopped", Pondering, 1, 1, A, 0, 0, B, kBusy, Event::Step,
     "stop => Pondering g=A p=0 n=0 side=1"},
    {"pondering without an expected reply: stopped, never idle", Pondering, 1, 1, 0, 0, 0, A, kBusy,
     Event::Step, "stop => Pondering g=0 p=0 n=0 side=1"},
    {"pondering, search already ended: nothing", Pondering, 1, 1, A, 0, 0, A, kRunning, Event::Step,
     " => Pondering g=A p=0 n=0 side=1"},

    // Waiting for the opponent.
    {"waiting, opponent still to move: nothing", Waiting, 0, 1, A, C, D, 0, 0, Event::Step,
     " => Waiting g=A p=C n=D side=1"},
    {"expected reply played: the prepared answer, then a ponder on the next", Waiting, 1, 1, A, C,
     D, A, 0, Event::Step,
     "play C, save, console send move case 1\\n, pause, send C, refresh, bell, start ponder D "
     "side 1 depth 8 time 9999 => Pondering g=D p=0 n=0 side=1"},
    {"prepared answer without a next reply: wait", Waiting, 1, 1, A, C, 0, A, 0, Event::Step,
     "play C, save, console send move case 1\\n, pause, send C, refresh, bell => Waiting g=0 p=0 "
     "n=0 side=1"},
    {"prepared answer refused by the board: searched afresh", Waiting, 1, 1, A, C, D, A,
     kBoardRefuses, Event::Step,
     "play C refused, console guess_reply wrong\\n, refresh, bell, " START_OWN
     " => Thinking g=D p=0 n=0 side=1"},
    {"another reply played: own search, prepared answer unused", Waiting, 1, 1, A, C, D, B, 0,
     Event::Step, START_OWN " => Thinking g=A p=C n=D side=1"},
    {"expected reply played, no prepared answer: own search", Waiting, 1, 1, A, 0, 0, A, 0,
     Event::Step, START_OWN " => Thinking g=A p=0 n=0 side=1"},

    // A search's result.
    {"own move: result line, board, temp.icc, client, beep; then a ponder", Thinking, 1, 1, 0, 0, 0,
     0, 0, Event::Moved,
     RESULT_LINE(" 10") ", play C, save, send C, cursor normal, refresh, beep, start ponder D "
                        "side 1 depth 8 time 9999 => Pondering g=D p=0 n=0 side=1"},
    {"own move found within 2 s: a pause before the client", Thinking, 1, 1, 0, 0, 0, 0, kQuick,
     Event::Moved,
     RESULT_LINE("  1") ", play C, save, pause, send C, cursor normal, refresh, beep, start "
                        "ponder D side 1 depth 8 time 9999 => Pondering g=D p=0 n=0 side=1"},
    {"own move refused by a changed game: not sent", Thinking, 0, 1, 0, 0, 0, 0, kBoardRefuses,
     Event::Moved,
     RESULT_LINE(" 10") ", play C refused, save, cursor normal, refresh, beep, start ponder D "
                        "side 1 depth 8 time 9999 => Pondering g=D p=0 n=0 side=1"},
    {"own move, background thinking off: wait", Thinking, 1, 1, 0, 0, 0, 0, kNoBgthink,
     Event::Moved,
     RESULT_LINE(" 10") ", play C, save, send C, cursor normal, refresh, beep => Waiting g=0 p=0 "
                        "n=0 side=1"},
    {"ponder's answer kept for the expected reply", Pondering, 0, 1, A, 0, 0, 0, 0, Event::Moved,
     "cursor normal, refresh => Waiting g=A p=C n=D side=1"},
    {"ponder's answer, expected reply already played: answered at once", Pondering, 1, 1, A, 0, 0,
     A, 0, Event::Moved,
     "cursor normal, refresh, play C, save, console send move case 1\\n, pause, send C, refresh, "
     "bell, start ponder D side 1 depth 8 time 9999 => Pondering g=D p=0 n=0 side=1"},
    {"mated in the own search: said, the side kept", Thinking, 1, 1, A, 0, 0, 0, kEngineMated,
     Event::NoMove, "msg zorvak is checkmated\\n => Idle g=0 p=0 n=0 side=1"},
    {"stalemated in the own search: said, the side kept", Thinking, 1, 1, A, 0, 0, 0,
     kEngineStalemated, Event::NoMove, "msg zorvak is stalemated\\n => Idle g=0 p=0 n=0 side=1"},
    {"the engine's own words come first", Thinking, 1, 1, A, 0, 0, 0, kEngineMated,
     Event::CantMove, "msg Can't Move\\n, msg zorvak is checkmated\\n => Idle g=0 p=0 n=0 side=1"},
    {"no move for a ponder: the guess would mate, wait for it", Pondering, 0, 1, A, 0, D, 0, 0,
     Event::NoMove, " => Waiting g=A p=0 n=0 side=1"},
    {"own move arriving after the game ended: not played", Thinking, 1, 1, 0, 0, 0, 0, kGameDrawn,
     Event::Moved, "cursor normal, refresh => Idle g=0 p=0 n=0 side=1"},
    {"stopped before any move: the best known is played", Thinking, 1, 1, A, 0, 0, 0, kStopPending,
     Event::StoppedEarly,
     RESULT_LINE(" 10") ", play C, save, send C, cursor normal, refresh, beep => Waiting g=0 p=0 "
                        "n=0 side=1"},
    {"ponder stopped before any move: ends unanswered", Pondering, 0, 1, A, 0, D, 0, kStopPending,
     Event::StoppedEarly, " => Waiting g=A p=0 n=0 side=1"},
    {"no move without a stop, though moves exist: no move", Thinking, 1, 1, A, 0, 0, 0, 0,
     Event::StoppedEarly, "msg no zorvak\\n, msg 無法Move\\n => Idle g=0 p=0 n=0 side=-1"},

    // An ended game: no search, a running one stopped, the engine's loss said.
    {"engine to move, mated: said once, nothing searched", Idle, 1, 1, 0, 0, 0, 0, kEngineMated,
     Event::Step, "msg zorvak is checkmated\\n => Idle g=0 p=0 n=0 side=1"},
    {"engine to move, stalemated: said, nothing searched", Idle, 1, 1, 0, 0, 0, 0,
     kEngineStalemated, Event::Step, "msg zorvak is stalemated\\n => Idle g=0 p=0 n=0 side=1"},
    {"drawn game, opponent to move: no ponder", Idle, 0, 1, A, 0, 0, 0, kGameDrawn, Event::Step,
     " => Idle g=A p=0 n=0 side=1"},
    {"drawn game while waiting: idle", Waiting, 0, 1, A, C, D, 0, kGameDrawn, Event::Step,
     " => Idle g=A p=C n=D side=1"},
    {"the guess mated the engine while pondering: stopped", Pondering, 1, 1, A, 0, 0, A,
     kBusy | kEngineMated, Event::Step,
     "stop, msg zorvak is checkmated\\n => Pondering g=A p=0 n=0 side=1"},

    // A game at the history's limit: no move can go on, so none is searched.
    {"full game, engine to move: said, nothing searched", Idle, 1, 1, 0, 0, 0, 0, kFull,
     Event::Step, GAME_FULL " => Idle g=0 p=0 n=0 side=1"},
    {"full game, opponent to move: said, no ponder", Idle, 0, 1, A, 0, 0, 0, kFull, Event::Step,
     GAME_FULL " => Idle g=A p=0 n=0 side=1"},
    {"full game, engine playing itself: said, nothing searched", Idle, 0, kBothSides, 0, 0, 0, 0,
     kFull, Event::Step, GAME_FULL " => Idle g=0 p=0 n=0 side=2"},
    {"one move short of full, opponent to move: no ponder", Idle, 0, 1, A, 0, 0, 0, kNearlyFull,
     Event::Step, " => Waiting g=A p=0 n=0 side=1"},
    {"the engine's move fills the game: said, no ponder", Thinking, 1, 1, 0, 0, 0, 0, kNearlyFull,
     Event::Moved,
     RESULT_LINE(" 10") ", play C, save, send C, cursor normal, refresh, beep, " GAME_FULL
                        " => Idle g=D p=0 n=0 side=1"},
    {"a mate that fills the game: the mate is said", Idle, 1, 1, 0, 0, 0, 0, kFull | kEngineMated,
     Event::Step, "msg zorvak is checkmated\\n => Idle g=0 p=0 n=0 side=1"},

    // The expected reply played at another position than the ponder's.
    {"guess played after other moves while pondering: stopped", Pondering, 1, 1, A, 0, 0, A,
     kBusy | kOtherPosition, Event::Step, "stop => Pondering g=A p=0 n=0 side=1"},
    {"guess played after other moves, answer prepared: searched afresh", Waiting, 1, 1, A, C, D,
     A, kOtherPosition, Event::Step, START_OWN " => Thinking g=A p=C n=D side=1"},

    // The game replaced, background thinking switched off.
    {"New while pondering: stopped, guesses dropped", Pondering, 0, 1, A, 0, D, 0, kBusy,
     Event::GameReplaced, "stop => Pondering g=0 p=0 n=0 side=1"},
    {"New while waiting: guesses dropped", Waiting, 0, 1, A, C, D, 0, 0, Event::GameReplaced,
     " => Waiting g=0 p=0 n=0 side=1"},
    {"New while thinking: the own search goes on", Thinking, 1, 1, 0, 0, 0, 0, kBusy,
     Event::GameReplaced, " => Thinking g=0 p=0 n=0 side=1"},
    {"BGthink unticked while pondering: stopped", Pondering, 0, 1, A, 0, 0, 0, kBusy | kNoBgthink,
     Event::BgthinkChanged, "stop => Pondering g=0 p=0 n=0 side=1"},
    {"BGthink unticked while waiting: the answer dropped", Waiting, 0, 1, A, C, D, 0, kNoBgthink,
     Event::BgthinkChanged, " => Waiting g=0 p=0 n=D side=1"},
    {"BGthink ticked: nothing", Pondering, 0, 1, A, 0, 0, 0, kBusy, Event::BgthinkChanged,
     " => Pondering g=A p=0 n=0 side=1"},

    // The hard time limit.
    {"twice the time, least depth done: stopped", Thinking, 1, 1, 0, 0, 0, 0,
     kBusy | kRootDeeper | kLimitReached, Event::TimeCheck, "stop => Thinking g=0 p=0 n=0 side=1"},
    {"twice the time, least depth not done: goes on", Thinking, 1, 1, 0, 0, 0, 0,
     kBusy | kLimitReached, Event::TimeCheck, " => Thinking g=0 p=0 n=0 side=1"},
    {"least depth done within the time: goes on", Thinking, 1, 1, 0, 0, 0, 0, kBusy | kRootDeeper,
     Event::TimeCheck, " => Thinking g=0 p=0 n=0 side=1"},
    {"twice the time while pondering: goes on", Pondering, 0, 1, A, 0, 0, 0,
     kBusy | kRootDeeper | kLimitReached, Event::TimeCheck, " => Pondering g=A p=0 n=0 side=1"},
    {"twice the time, stop already asked: not again", Thinking, 1, 1, 0, 0, 0, 0,
     kBusy | kRootDeeper | kLimitReached | kStopPending, Event::TimeCheck,
     " => Thinking g=0 p=0 n=0 side=1"},

    // The window's engine commands.
    {"red chosen: stop, then the message", Idle, 0, -1, 0, 0, 0, 0, 0, Event::RedSide,
     "stop, msg Set red zorvak\\n => Idle g=0 p=0 n=0 side=0"},
    {"red chosen again: message, no stop", Thinking, 0, 0, 0, 0, 0, 0, kBusy, Event::RedSide,
     "msg Set red zorvak\\n => Thinking g=0 p=0 n=0 side=0"},
    {"black chosen: message, then stop", Idle, 0, -1, 0, 0, 0, 0, 0, Event::BlackSide,
     "msg Set black zorvak\\n, stop => Idle g=0 p=0 n=0 side=1"},
    {"black chosen again: only the stop", Thinking, 1, 1, 0, 0, 0, 0, kBusy, Event::BlackSide,
     "stop => Thinking g=0 p=0 n=0 side=1"},
    {"no engine chosen: message and stop", Thinking, 1, 1, 0, 0, 0, 0, kBusy, Event::NoSide,
     "msg Set no zorvak\\n, stop => Thinking g=0 p=0 n=0 side=-1"},
    {"square while thinking: stop", Thinking, 1, 1, A, 0, 0, 0, kBusy, Event::Square,
     "stop => Thinking g=A p=0 n=0 side=1"},
    {"square while pondering: stop, expected reply forgotten", Pondering, 0, 1, A, 0, 0, 0, kBusy,
     Event::Square, "stop => Pondering g=0 p=0 n=0 side=1"},
    {"square while waiting: nothing", Waiting, 0, 1, A, C, 0, 0, 0, Event::Square,
     " => Waiting g=A p=C n=0 side=1"},

    // The engine on both sides: it is always to move, so it never ponders.
    {"both sides, red to move: red's search", Idle, 0, kBothSides, 0, 0, 0, 0, 0, Event::Step,
     START_OWN_RED " => Thinking g=0 p=0 n=0 side=2"},
    {"both sides, a reply expected: black's own search, no ponder", Idle, 1, kBothSides, A, 0, 0,
     0, 0, Event::Step, START_OWN " => Thinking g=A p=0 n=0 side=2"},
    {"both sides, a move made: the other side's search at once", Thinking, 1, kBothSides, 0, 0, 0,
     0, 0, Event::Moved,
     RESULT_LINE(" 10") ", play C, save, send C, cursor normal, refresh, " START_OWN_RED
                        " => Thinking g=D p=0 n=0 side=2"},
    {"both sides, waiting from before: black's search", Waiting, 1, kBothSides, A, C, D, B, 0,
     Event::Step, START_OWN " => Thinking g=A p=C n=D side=2"},
    {"both sides, black mated: the result said, nothing searched", Idle, 1, kBothSides, 0, 0, 0,
     0, kEngineMated, Event::Step, "msg Red wins: black is checkmated\\n => Idle g=0 p=0 n=0 side=2"},
    {"both sides, red mated: the result said", Idle, 0, kBothSides, 0, 0, 0, 0, kRedMated,
     Event::Step, "msg Black wins: red is checkmated\\n => Idle g=0 p=0 n=0 side=2"},
    {"both sides, stalemated in the search: the result said", Thinking, 1, kBothSides, 0, 0, 0, 0,
     kEngineStalemated, Event::NoMove,
     "msg Red wins: black is stalemated\\n => Idle g=0 p=0 n=0 side=2"},
    {"both sides, drawn: nothing searched", Idle, 0, kBothSides, 0, 0, 0, 0, kGameDrawn,
     Event::Step, " => Idle g=0 p=0 n=0 side=2"},
    {"both sides, the game ends while thinking: stopped", Thinking, 0, kBothSides, 0, 0, 0, 0,
     kBusy | kGameDrawn, Event::Step, "stop => Thinking g=0 p=0 n=0 side=2"},
    {"both chosen while pondering: stopped, guesses dropped", Pondering, 0, 1, A, 0, D, 0, kBusy,
     Event::BothSides, "stop, msg Set both zorvak\\n => Pondering g=0 p=0 n=0 side=2"},
    {"both chosen while thinking: the search goes on", Thinking, 1, 1, 0, 0, 0, 0, kBusy,
     Event::BothSides, "msg Set both zorvak\\n => Thinking g=0 p=0 n=0 side=2"},
    {"both chosen again: nothing", Thinking, 1, kBothSides, 0, 0, 0, 0, kBusy, Event::BothSides,
     " => Thinking g=0 p=0 n=0 side=2"},
    {"red given up while red thinks: stopped", Thinking, 0, kBothSides, 0, 0, 0, 0, kBusy,
     Event::BlackSide, "stop, msg Set black zorvak\\n => Thinking g=0 p=0 n=0 side=1"},
    {"black given up while red thinks: red's search goes on", Thinking, 0, kBothSides, 0, 0, 0, 0,
     kBusy, Event::RedSide, "msg Set red zorvak\\n => Thinking g=0 p=0 n=0 side=0"},
    {"both given up while thinking: stopped", Thinking, 1, kBothSides, 0, 0, 0, 0, kBusy,
     Event::NoSide, "stop, msg Set no zorvak\\n => Thinking g=0 p=0 n=0 side=-1"},
};

std::string run(const Case& k) {
    Coordination c = starting(k);
    RecordingView v(k.flags);
    v.toMove = k.toMove;
    v.shownMove_ = k.shownMove;
    switch (k.event) {
        case Event::Step:
            think_step(c, v);
            break;
        case Event::Moved:
        case Event::NoMove:
        case Event::CantMove:
        case Event::StoppedEarly:
            search_finished(c, v, result_of(k.event));
            break;
        case Event::RedSide:
            engine_side_command(c, v, 0);
            break;
        case Event::BlackSide:
            engine_side_command(c, v, 1);
            break;
        case Event::NoSide:
            engine_side_command(c, v, -1);
            break;
        case Event::BothSides:
            engine_side_command(c, v, kBothSides);
            break;
        case Event::Square:
            stop_engine_command(c, v);
            break;
        case Event::GameReplaced:
            game_replaced_command(c, v);
            break;
        case Event::BgthinkChanged:
            background_thinking_command(c, v);
            break;
        case Event::TimeCheck:
            time_check(c, v);
            break;
    }
    return outcome(c, v);
}

void PrintTo(const Case& k, std::ostream* os) { *os << k.name; }

class CoordinationCase : public ::testing::TestWithParam<Case> {};

TEST_P(CoordinationCase, ActsAndEndsAsExpected) {
    const Case& k = GetParam();
    EXPECT_EQ(run(k), k.expect) << k.name;
}

INSTANTIATE_TEST_SUITE_P(Table, CoordinationCase, ::testing::ValuesIn(kCases), case_name<Case>);

// The result line the table expects is the program's own format.
TEST(Coordination, TableResultLineIsTheProgramFormat) {
    char line[128];
    std::snprintf(line, sizeof line, play_text::kResultLine, 3, "X", 35, 10, 9);
    EXPECT_EQ("msg " + shown(big5ToUtf8(line)), RESULT_LINE(" 10"));
}

}  // namespace
