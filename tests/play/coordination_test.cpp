// The turn coordination over a recording view: for each state, side to move,
// engine side, expected reply and event, what it does and where it ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string>
#include <vector>

#include "play/coordination.h"
#include "play/play_texts.h"
#include "tests/support/encoding.h"

namespace {

// Four moves with names the records use.
constexpr MoveCode A = 0x1316, B = 0x1724, C = 0x3f4f, D = 0x0a13;

std::string name(MoveCode m) {
    switch (m) {
        case 0:
            return "0";
        case A:
            return "A";
        case B:
            return "B";
        case C:
            return "C";
        case D:
            return "D";
        default:
            return std::to_string(m);
    }
}

const char* state_name(int s) {
    switch (s) {
        case Idle:
            return "Idle";
        case Thinking:
            return "Thinking";
        case Pondering:
            return "Pondering";
        case Waiting:
            return "Waiting";
        default:
            return "?";
    }
}

// Line ends show as \n, so that a message without one stands out.
std::string shown(const std::string& text) {
    std::string out;
    for (char ch : text) out += ch == '\n' ? std::string("\\n") : std::string(1, ch);
    return out;
}

constexpr std::time_t kNow = 1000;

// Conditions besides the table's main columns.
enum : unsigned {
    kNoBgthink = 1u << 0,
    kRunning = 1u << 1,    // a search has started and its result is outstanding
    kSearching = 1u << 2,  // the engine's stop is clear
    kStopPending = 1u << 3,
    kBoardRefuses = 1u << 4,  // the game refuses the move played on it
    kGuessRefused = 1u << 5,  // the next search cannot start: ...
    kWrongSide = 1u << 6,
    kNoThread = 1u << 7,
    kLongIteration = 1u << 8,   // next iteration ends at now + 21, root deeper than the setting
    kIterationIn20s = 1u << 9,  // ... at now + 20, root deeper
    kRootNotDeeper = 1u << 10,  // ... at now + 21, root as deep as the setting
    kQuick = 1u << 11,          // the search ended a second after it began
    kOtherPosition = 1u << 12,  // the shown move came after another move than the ponder's
    kEngineMated = 1u << 13,    // the game has ended: black, the engine's side, is mated
    kEngineStalemated = 1u << 14,
    kGameDrawn = 1u << 15,      // ... by repetition
    kRootDeeper = 1u << 16,     // the root search is past the depth setting
    kLimitReached = 1u << 17,   // the own search has run twice the time setting
    kRedMated = 1u << 18,       // the game has ended: red is mated
    kFull = 1u << 19,           // the game holds as many moves as it can
    kNearlyFull = 1u << 20,     // ... but one
};

class RecordingView final : public CoordinationView {
public:
    explicit RecordingView(unsigned flags) : flags_(flags) {
        if (flags & kLongIteration) nextEnd_ = kNow + 21, root_ = 9;
        if (flags & kIterationIn20s) nextEnd_ = kNow + 20, root_ = 9;
        if (flags & kRootNotDeeper) nextEnd_ = kNow + 21, root_ = 8;
        if (flags & kRootDeeper) root_ = 9;
        running_ = flags & kRunning;
        if (flags & kOtherPosition) before.push_back(B);
        if (flags & kFull) moves = XQ::kMaxPly;
        if (flags & kNearlyFull) moves = XQ::kMaxPly - 1;
    }

    int toMove = 0;
    MoveCode shownMove_ = 0;
    int moves = 0;             // moves in the game's history
    int shownSide_ = -1;       // the shown position's side to move; -1: toMove
    bool positionKept = true;  // the position a hint was asked for is shown
    std::vector<MoveCode> before;  // the moves before the shown one
    std::vector<std::string> log;

    int sideToMove() const override { return toMove; }
    MoveCode shownMove() const override { return shownMove_; }
    int shownSide() const override { return shownSide_ < 0 ? toMove : shownSide_; }
    int gameLength() const override { return moves; }
    bool dropLastMove() override {
        if (moves == 0) return false;
        --moves;
        toMove ^= 1;
        log.push_back("drop");
        return true;
    }
    bool markHint(MoveCode move) override {
        log.push_back("hint " + name(move) + (positionKept ? "" : " refused"));
        return positionKept;
    }
    std::vector<MoveCode> shownMoves() const override {
        std::vector<MoveCode> moves = before;
        if (shownMove_) moves.push_back(shownMove_);
        return moves;
    }
    GameEnd gameEnd() override {
        if (flags_ & kEngineMated) return {GameWinner::Red, GameEndReason::Checkmate};
        if (flags_ & kRedMated) return {GameWinner::Black, GameEndReason::Checkmate};
        if (flags_ & kEngineStalemated) return {GameWinner::Red, GameEndReason::Stalemate};
        if (flags_ & kGameDrawn) return {GameWinner::Draw, GameEndReason::Repetition};
        return {};
    }
    bool playAtEnd(MoveCode move) override {
        if (flags_ & kBoardRefuses) {
            log.push_back("play " + name(move) + " refused");
            return false;
        }
        log.push_back("play " + name(move));
        ++moves;
        if (shownMove_) before.push_back(shownMove_);
        toMove ^= 1;
        shownMove_ = move;
        return true;
    }
    void saveGame() override { log.push_back("save"); }
    void refreshBoard() override { log.push_back("refresh"); }

    int depthSetting() const override { return 8; }
    int timeSetting() const override { return 10; }
    int puzzleSetting() const override { return 0; }
    bool bgthinkSetting() const override { return !(flags_ & kNoBgthink); }

    SearchStart startSearch(const SearchJob& job) override {
        lastJob = job;
        log.push_back(std::string("start ") +
                      (job.hint       ? "hint"
                       : job.analysis ? "analysis"
                       : job.ponder   ? "ponder " + name(job.guess)
                                      : "own") +
                      " side " + std::to_string(job.engineSide) + " depth " +
                      std::to_string(job.depth) + " time " + std::to_string(job.timeLimit));
        if (flags_ & kGuessRefused) return SearchStart::GuessRefused;
        if (flags_ & kWrongSide) return SearchStart::WrongSide;
        if (flags_ & kNoThread) return SearchStart::NoThread;
        running_ = true;
        return SearchStart::Started;
    }
    bool searchRunning() const override { return running_; }
    // The search thread hands its result over: it no longer runs.
    void handOver() { running_ = false; }
    bool searching() const override { return flags_ & kSearching; }
    void requestStop() override { log.push_back("stop"); }
    void reapplyStop() override {}
    bool stopPending() const override { return flags_ & kStopPending; }
    int rootDepth() const override { return root_; }
    void setDeadline(int seconds) override { log.push_back("deadline " + std::to_string(seconds)); }
    int nextIterationEnd() const override { return nextEnd_; }

    void clearMessages() override { log.push_back("clear"); }
    void message(const char* text) override { log.push_back("msg " + shown(big5ToUtf8(text))); }
    void console(const char* text) override { log.push_back("console " + shown(text)); }
    void bell() override { log.push_back("bell"); }
    void beep() override { log.push_back("beep"); }
    void busyCursor(bool busy) override { log.push_back(busy ? "cursor busy" : "cursor normal"); }
    void sendToClient(MoveCode move) override { log.push_back("send " + name(move)); }
    void pause() override { log.push_back("pause"); }
    std::time_t now() const override { return kNow; }
    long long nowMs() const override { return kNow * 1000LL; }
    ClockState engineClock(int side) const override {
        return side == clockSide ? clock : ClockState();
    }
    void setSoftLimitFromNow(long long ms) override { log.push_back("soft " + std::to_string(ms)); }

    SearchJob lastJob;
    ClockState clock;   // the engine's clock in a timed game
    int clockSide = 1;  // the side it belongs to

private:
    unsigned flags_;
    bool running_ = false;
    int nextEnd_ = 0, root_ = 0;
};

enum class Event {
    Step,
    Moved,         // the search made move C and expects D next
    NoMove,        // the position has no legal move
    CantMove,      // ... and the engine said so while searching
    StoppedEarly,  // a stop came first; the best move known is C
    RedSide,
    BlackSide,
    NoSide,
    BothSides,
    Square,
    GameReplaced,  // New, Open, the editor
    BgthinkChanged,
    TimeCheck,
};

SearchResult result_of(Event e) {
    SearchResult r;
    r.score = 35;
    r.ply = 3;
    r.depth = 9;
    r.finished = kNow;
    std::snprintf(r.text, sizeof r.text, "X");
    if (e == Event::Moved) {
        r.searched = true;
        r.move = C;
        r.expectedLine[0] = D;
        r.expectedLine[1] = A;
    } else if (e == Event::StoppedEarly) {
        r.move = C;
        r.hadMoves = true;
    } else if (e == Event::CantMove) {
        std::snprintf(r.messages, sizeof r.messages, "Can't Move\n");
    }
    return r;
}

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

constexpr unsigned kBusy = kRunning | kSearching;
#define START_OWN                                                                              \
    "clear, msg zorvak start thinking with depth=8\\n, cursor busy, start own side 1 depth 8 " \
    "time 10"
#define START_OWN_RED                                                                          \
    "clear, msg zorvak start thinking with depth=8\\n, cursor busy, start own side 0 depth 8 " \
    "time 10"
#define RESULT_LINE(seconds) "msg 第3步 X (   35) " seconds "秒 9層\\n"
#define GAME_FULL "msg 棋局已滿: the game is full (1000 plies); save it, or start a new game\\n"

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

// The coordination a table row starts from.
template <class Row>
Coordination starting(const Row& k) {
    Coordination c;
    c.think_state = k.state;
    c.engine_side = k.engineSide;
    c.guess_reply = k.guess;
    c.ponder_reply = k.ponder;
    c.next_guess = k.next;
    c.think_start = (k.flags & kQuick) ? kNow - 1 : kNow - 10;
    // The table's time setting is 10 s: twice that is the hard limit.
    c.think_start_ms = kNow * 1000LL - ((k.flags & kLimitReached) ? 20000 : 19999);
    return c;
}

// What a row compares: the view's log, then the values after.
std::string outcome(const Coordination& c, const RecordingView& v) {
    std::string out;
    for (const std::string& a : v.log) out += (out.empty() ? "" : ", ") + a;
    return out + " => " + state_name(c.think_state) + " g=" + name(c.guess_reply) +
           " p=" + name(c.ponder_reply) + " n=" + name(c.next_guess) +
           " side=" + std::to_string(c.engine_side);
}

// A test name from a row's name.
template <class Row>
std::string case_name(const ::testing::TestParamInfo<Row>& info) {
    std::string out;
    for (const char* p = info.param.name; *p; ++p)
        out += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return out;
}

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

// How often the log holds an entry that begins with prefix.
int logged(const RecordingView& v, const std::string& prefix) {
    int n = 0;
    for (const std::string& e : v.log) n += e.rfind(prefix, 0) == 0;
    return n;
}

// The seconds of the result line run from the ponder hit, not from the start
// of the ponder.
TEST(Coordination, ResultLineCountsFromThePonderHit) {
    Coordination c;
    c.think_state = Pondering;
    c.engine_side = 1;
    c.guess_reply = A;
    c.think_start = kNow - 50;
    RecordingView v(kBusy);
    v.toMove = 1;
    v.shownMove_ = A;
    think_step(c, v);
    ASSERT_EQ(c.think_state, Thinking);
    SearchResult r = result_of(Event::Moved);
    r.finished = kNow + 3;
    v.log.clear();
    search_finished(c, v, r);
    ASSERT_FALSE(v.log.empty());
    EXPECT_EQ(v.log[0], RESULT_LINE("  3"));
}

// A ponder remembers the position it started from; the guess is a hit there
// and only there.
TEST(Coordination, PonderHitNeedsThePositionThePonderStartedFrom) {
    for (bool samePosition : {true, false}) {
        SCOPED_TRACE(samePosition ? "same position" : "guess played at the start");
        Coordination c;
        c.think_state = Idle;
        c.engine_side = 1;
        c.guess_reply = A;
        RecordingView v(0);
        v.toMove = 0;
        v.before = {C};
        v.shownMove_ = D;  // C, D played: red to move, the ponder assumes A
        think_step(c, v);
        ASSERT_EQ(c.think_state, Pondering);
        EXPECT_EQ(c.ponder_base, (std::vector<MoveCode>{C, D}));
        // Stepped back to the start and A played there, or A after C, D.
        RecordingView after(kBusy);
        after.toMove = 1;
        after.before = samePosition ? std::vector<MoveCode>{C, D} : std::vector<MoveCode>{};
        after.shownMove_ = A;
        think_step(c, after);
        ASSERT_FALSE(after.log.empty());
        EXPECT_EQ(after.log.front(), samePosition ? "clear" : "stop");
        EXPECT_EQ(c.think_state, samePosition ? Thinking : Pondering);
    }
}

TEST(Coordination, HardLimitIsTwiceTheTimeAfterTheLeastDepth) {
    struct Case {
        long long elapsedMs;
        int time, depth, root;
        bool stop;
    };
    const Case cases[] = {
        {1999, 1, 8, 9, false}, {2000, 1, 8, 9, true},   {2000, 1, 8, 8, false},
        {0, 0, 8, 9, true},     {0, 0, 5, 5, false},     {0, 0, 5, 6, true},
        {5999, 3, 8, 12, false}, {6000, 3, 8, 12, true}, {19999, 10, 8, 9, false},
        {20000, 10, 8, 9, true}, {900000, 10, 15, 15, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.elapsedMs) + " ms, time " + std::to_string(k.time) +
                     ", depth " + std::to_string(k.depth) + ", root " + std::to_string(k.root));
        EXPECT_EQ(hard_limit_reached(k.elapsedMs, k.time, k.depth, k.root), k.stop);
    }
}

// In a timed game the engine's own search is planned from its clock: the
// job carries the clock, the limits are the plan's whatever the depth, and
// the time check stops the search at the plan's hard limit.
TEST(Coordination, TimedGamePlansFromTheEngineClock) {
    ClockState clock;
    clock.timeLeftMs = 18000;
    clock.incrementMs = 1000;
    const TimePlan plan = planMove(clock);
    ASSERT_GT(plan.hardMs, 0);
    for (bool timed : {true, false}) {
        SCOPED_TRACE(timed ? "timed" : "untimed");
        Coordination c;
        c.engine_side = 1;
        RecordingView v(0);
        v.toMove = 1;
        if (timed) v.clock = clock;
        think_step(c, v);
        ASSERT_EQ(c.think_state, Thinking);
        // The words say what bounds the search: the clock's plan, or the depth.
        char said[96];
        std::snprintf(said, sizeof said,
                      "msg zorvak start thinking for at most %d.%d s (0:18 on its clock)\\n",
                      static_cast<int>(plan.hardMs / 1000), static_cast<int>(plan.hardMs % 1000 / 100));
        EXPECT_EQ(logged(v, timed ? said : "msg zorvak start thinking with depth=8\\n"), 1);
        const SearchLimits limits = windowSearchLimits(v.lastJob);
        EXPECT_EQ(limits.leastDepth, timed ? 1 : 8);
        EXPECT_EQ(limits.hardMs, timed ? plan.hardMs : 20000);
        EXPECT_EQ(limits.softMs, timed ? plan.softMs : 10000);
        EXPECT_EQ(c.clock_hard_ms, timed ? plan.hardMs : -1);
    }
    // The plan's hard limit stops the search at a root depth of 1, where the
    // depth setting would let it go on.
    for (long long elapsed : {plan.hardMs - 1, plan.hardMs}) {
        Coordination c;
        c.engine_side = 1;
        c.think_state = Thinking;
        c.clock_hard_ms = plan.hardMs;
        c.think_start_ms = kNow * 1000LL - elapsed;
        RecordingView v(kSearching);
        time_check(c, v);
        EXPECT_EQ(v.log, elapsed >= plan.hardMs ? std::vector<std::string>{"stop"}
                                                : std::vector<std::string>{});
    }
}

TEST(Coordination, TimedPonderHitTakesThePlanFromNow) {
    Coordination c;
    c.think_state = Pondering;
    c.engine_side = 1;
    c.guess_reply = A;
    RecordingView v(kBusy);
    v.toMove = 1;
    v.shownMove_ = A;
    v.clock.timeLeftMs = 60000;
    const TimePlan plan = planMove(v.clock);
    think_step(c, v);
    ASSERT_EQ(c.think_state, Thinking);
    EXPECT_EQ(logged(v, "msg zorvak start thinking for at most "), 1);
    EXPECT_EQ(logged(v, "msg zorvak start thinking with depth"), 0);
    EXPECT_NE(std::find(v.log.begin(), v.log.end(), "soft " + std::to_string(plan.softMs)), v.log.end());
    for (const std::string& line : v.log) EXPECT_EQ(line.rfind("deadline", 0), std::string::npos) << line;
    EXPECT_EQ(c.clock_hard_ms, plan.hardMs);
}

// A full game is said once, not at every step; a new game clears that.
TEST(Coordination, FullGameIsSaidOnceAndTheSideKept) {
    Coordination c;
    c.engine_side = 1;
    RecordingView v(kFull);
    v.toMove = 1;
    for (int step = 0; step < 3; ++step) think_step(c, v);
    EXPECT_EQ(logged(v, "msg "), 1);
    EXPECT_EQ(logged(v, "start"), 0);
    // The person asks for a hint at the full game's end.
    v.toMove = 0;
    v.before.assign(XQ::kMaxPly, A);
    hint_command(c, v);
    EXPECT_EQ(logged(v, "start"), 0) << "a hint at the full game's end";
    EXPECT_EQ(logged(v, GAME_FULL), 2);
    // The engine given a side again: told again.
    engine_side_command(c, v, 0);
    think_step(c, v);
    EXPECT_EQ(logged(v, GAME_FULL), 3);
    EXPECT_EQ(logged(v, "start"), 0);
    engine_side_command(c, v, 1);
    v.moves = 0;  // New
    v.before.clear();
    v.toMove = 1;
    think_step(c, v);
    EXPECT_EQ(logged(v, "start own side 1"), 1);
    EXPECT_EQ(c.engine_side, 1);
}

// The result line the table expects is the program's own format.
TEST(Coordination, TableResultLineIsTheProgramFormat) {
    char line[128];
    std::snprintf(line, sizeof line, play_text::kResultLine, 3, "X", 35, 10, 9);
    EXPECT_EQ("msg " + shown(big5ToUtf8(line)), RESULT_LINE(" 10"));
}

// The pane shows the iterations of the engine's search for its move and of a
// ponder, not of a hint, nor of a search taken back.

// The engine playing itself: each side's search in turn, each move played,
// never a ponder.  A side given back to the mouse while the engine searches
// for it: that search's move is dropped and the game stays; the engine plays
// the other side on, pondering again as it does against a person.
TEST(Coordination, BothSidesPlayInTurnUntilOneIsGivenBack) {
    Coordination c;
    RecordingView v(0);
    engine_side_command(c, v, kBothSides);
    think_step(c, v);
    for (int move = 0; move < 4; ++move) {
        ASSERT_EQ(c.think_state, Thinking) << move;
        v.handOver();
        search_finished(c, v, result_of(Event::Moved));
    }
    EXPECT_EQ(logged(v, "start own side 0"), 3);
    EXPECT_EQ(logged(v, "start own side 1"), 2);
    EXPECT_EQ(logged(v, "play C"), 4);
    EXPECT_EQ(logged(v, "start ponder"), 0);
    EXPECT_EQ(logged(v, "beep"), 0) << "nobody is at the window to reply";
    ASSERT_EQ(v.toMove, 0);

    // Red is searched now; red goes back to the mouse.
    engine_side_command(c, v, 1);
    EXPECT_EQ(logged(v, "stop"), 1);
    EXPECT_FALSE(shows_iterations(c)) << "the dropped search's lines are not shown";
    v.handOver();
    search_finished(c, v, result_of(Event::Moved));
    EXPECT_EQ(logged(v, "play C"), 4) << "the given-up side's move was played";
    EXPECT_EQ(v.toMove, 0);
    EXPECT_EQ(logged(v, "start ponder D side 1"), 1);
    EXPECT_EQ(c.think_state, Pondering);
}

TEST(Coordination, AnalysisFollowsTheShownPositionAndPlaysNothing) {
    RecordingView v(0);
    Coordination c;
    analysis_command(c, v, true);
    EXPECT_EQ(logged(v, "start analysis side 0"), 1);
    EXPECT_TRUE(c.analysis_running);
    EXPECT_TRUE(shows_iterations(c));
    // The same position shown: the search goes on.
    think_step(c, v);
    EXPECT_EQ(logged(v, "stop"), 0);
    EXPECT_EQ(logged(v, "start"), 1);
    // Another position: stopped, and started there once it has ended;
    // nothing of it is played.
    v.shownMove_ = A;
    v.shownSide_ = 1;
    think_step(c, v);
    EXPECT_EQ(logged(v, "stop"), 1);
    EXPECT_EQ(logged(v, "start"), 1) << "one search at a time";
    SearchResult r;
    r.searched = true;
    r.move = C;
    v.handOver();
    search_finished(c, v, r);
    EXPECT_EQ(logged(v, "start analysis side 1"), 1);
    EXPECT_EQ(logged(v, "play"), 0);
    EXPECT_EQ(logged(v, "save"), 0);
    // An analysis that ends by itself (a mate found) is not begun again on
    // the same position.
    v.handOver();
    search_finished(c, v, r);
    EXPECT_FALSE(c.analysis_running);
    think_step(c, v);
    EXPECT_EQ(logged(v, "start"), 2);
    // A side given to the engine ends it; its own search then starts (red
    // is to move at the game's end).
    engine_side_command(c, v, 0);
    think_step(c, v);
    EXPECT_FALSE(c.analysing);
    EXPECT_EQ(logged(v, "start own side 0"), 1);
    EXPECT_EQ(logged(v, "start analysis"), 2);
}

TEST(Coordination, ShowsTheIterationsOfSearchesForAMove) {
    const struct {
        int state;
        bool hinting, drop;
        bool shows;
    } cases[] = {
        {Thinking, false, false, true},  {Pondering, false, false, true},
        {Idle, false, false, false},     {Waiting, false, false, false},
        {Waiting, true, false, false},   {Idle, true, false, false},
        {Thinking, false, true, false},  {Pondering, false, true, false},
        {Pondering, true, false, false},
    };
    for (const auto& k : cases) {
        Coordination c;
        c.think_state = k.state;
        c.hinting = k.hinting;
        c.drop_result = k.drop;
        EXPECT_EQ(shows_iterations(c), k.shows)
            << state_name(k.state) << " hinting " << k.hinting << " drop " << k.drop;
    }
}

// Hint and Take back, each a row of actions on the coordination: the view's
// log, the state after, and how many moves Take back took.
enum class Act { Hint, TakeBack, Moved, NoMove, PositionChanged };

struct StudyCase {
    const char* name;
    int state, toMove, engineSide, moves;
    MoveCode guess, ponder, next;
    unsigned flags;
    std::vector<Act> acts;
    const char* expect;
    int taken;  // by the last Take back
};

const StudyCase kStudyCases[] = {
    {"hint with both sides at GUI",
     Idle,
     0,
     -1,
     2,
     0,
     0,
     0,
     0,
     {Act::Hint, Act::Moved},
     "start hint side 0 depth 5 time 1, hint C, msg Hint: X (35)\\n => Idle g=0 p=0 n=0 side=-1",
     0},
    {"hint for the player against the engine",
     Waiting,
     0,
     1,
     2,
     0,
     0,
     0,
     0,
     {Act::Hint, Act::Moved},
     "start hint side 0 depth 5 time 1, hint C, msg Hint: X (35)\\n => Waiting g=0 p=0 n=0 side=1",
     0},
    {"no hint while the engine thinks for its own move",
     Thinking,
     1,
     1,
     1,
     0,
     0,
     0,
     kBusy,
     {Act::Hint},
     "msg No hint while the engine thinks for its own move\\n => Thinking g=0 p=0 n=0 side=1",
     0},
    {"no hint when the engine is to move",
     Idle,
     1,
     1,
     1,
     0,
     0,
     0,
     0,
     {Act::Hint},
     "msg No hint: the engine is to move\\n => Idle g=0 p=0 n=0 side=1",
     0},
    {"a hint stops the ponder and follows it",
     Pondering,
     0,
     1,
     2,
     A,
     0,
     0,
     kBusy,
     {Act::Hint, Act::Moved, Act::Moved},
     "stop, cursor normal, refresh, start hint side 0 depth 5 time 1, hint C, msg Hint: X "
     "(35)\\n => Waiting g=0 p=C n=D side=1",
     0},
    {"a hint for a position left meanwhile is not marked",
     Idle,
     0,
     -1,
     0,
     0,
     0,
     0,
     0,
     {Act::Hint, Act::PositionChanged, Act::Moved},
     "start hint side 0 depth 5 time 1, hint C refused, msg No hint: the position has changed "
     "meanwhile\\n => Idle g=0 p=0 n=0 side=-1",
     0},
    {"no hint in a position without moves",
     Idle,
     0,
     -1,
     0,
     0,
     0,
     0,
     0,
     {Act::Hint, Act::NoMove},
     "start hint side 0 depth 5 time 1, msg No hint: the side to move has no move\\n => Idle g=0 "
     "p=0 n=0 side=-1",
     0},
    {"take back the engine's move and the player's",
     Waiting,
     0,
     1,
     4,
     A,
     C,
     D,
     0,
     {Act::TakeBack},
     "drop, drop, refresh => Waiting g=0 p=0 n=0 side=1",
     2},
    {"take back while the engine thinks: the player's move, the result dropped",
     Thinking,
     1,
     1,
     3,
     0,
     0,
     0,
     kBusy,
     {Act::TakeBack, Act::Moved},
     "stop, drop, refresh, cursor normal, refresh => Waiting g=0 p=0 n=0 side=1",
     1},
    {"take back while pondering: two moves, the answer dropped",
     Pondering,
     0,
     1,
     2,
     A,
     0,
     0,
     kBusy,
     {Act::TakeBack, Act::Moved},
     "stop, drop, drop, refresh, cursor normal, refresh => Waiting g=0 p=0 n=0 side=1",
     2},
    {"take back with both sides at GUI: one move",
     Idle,
     0,
     -1,
     2,
     0,
     0,
     0,
     0,
     {Act::TakeBack},
     "drop, refresh => Idle g=0 p=0 n=0 side=-1",
     1},
    {"take back while the engine plays itself: one move, the result dropped, play goes on",
     Thinking,
     1,
     kBothSides,
     3,
     0,
     0,
     0,
     kBusy,
     {Act::TakeBack, Act::Moved},
     "stop, drop, refresh, cursor normal, refresh, " START_OWN_RED " => Thinking g=0 p=0 n=0 side=2",
     1},
    {"hint while the engine plays itself: refused",
     Idle,
     0,
     kBothSides,
     2,
     0,
     0,
     0,
     0,
     {Act::Hint},
     "msg No hint: the engine is to move\\n => Idle g=0 p=0 n=0 side=2",
     0},
    {"take back the engine's first move as red",
     Waiting,
     1,
     0,
     1,
     A,
     0,
     0,
     0,
     {Act::TakeBack},
     "drop, refresh => Waiting g=0 p=0 n=0 side=0",
     1},
    {"nothing to take back",
     Idle,
     0,
     -1,
     0,
     0,
     0,
     0,
     0,
     {Act::TakeBack},
     "msg Nothing to take back\\n, refresh => Idle g=0 p=0 n=0 side=-1",
     0},
    {"take back during a hint: no hint is marked",
     Idle,
     1,
     -1,
     1,
     0,
     0,
     0,
     0,
     {Act::Hint, Act::TakeBack, Act::Moved},
     "start hint side 1 depth 5 time 1, stop, drop, refresh, refresh => Idle g=0 p=0 n=0 side=-1",
     1},
};

class StudyCommandCase : public ::testing::TestWithParam<StudyCase> {};

TEST_P(StudyCommandCase, ActsAndEndsAsExpected) {
    const StudyCase& k = GetParam();
    Coordination c = starting(k);
    RecordingView v(k.flags);
    v.toMove = k.toMove;
    v.moves = k.moves;
    int taken = 0;
    for (Act a : k.acts) {
        switch (a) {
            case Act::Hint:
                hint_command(c, v);
                break;
            case Act::TakeBack:
                taken = take_back_command(c, v);
                break;
            case Act::Moved:
            case Act::NoMove:
                v.handOver();
                search_finished(c, v, result_of(a == Act::Moved ? Event::Moved : Event::NoMove));
                break;
            case Act::PositionChanged:
                v.positionKept = false;
                break;
        }
    }
    EXPECT_EQ(outcome(c, v), k.expect) << k.name;
    EXPECT_EQ(taken, k.taken) << k.name;
    EXPECT_FALSE(c.hinting) << k.name;
    EXPECT_FALSE(c.drop_result && !v.searchRunning()) << k.name;
}

void PrintTo(const StudyCase& k, std::ostream* os) { *os << k.name; }

INSTANTIATE_TEST_SUITE_P(Table, StudyCommandCase, ::testing::ValuesIn(kStudyCases),
                         case_name<StudyCase>);

}  // namespace
