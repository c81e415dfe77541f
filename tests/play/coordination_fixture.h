// The recording view the coordination tests drive: a CoordinationView that
// writes each action to a log, conditions set by flags, the searches'
// results by event, and the helpers that start a coordination from a table
// row and show where it ends.  Shared by the coordination tests only.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "play/coordination.h"
#include "play/play_texts.h"
#include "tests/support/encoding.h"

namespace {

// Four moves with names the records use.
constexpr MoveCode A = 0x1316, B = 0x1724, C = 0x3f4f, D = 0x0a13;

inline std::string name(MoveCode m) {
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

inline const char* state_name(int s) {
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
inline std::string shown(const std::string& text) {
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

inline SearchResult result_of(Event e) {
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

constexpr unsigned kBusy = kRunning | kSearching;
#define START_OWN                                                                              \
    "clear, msg zorvak start thinking with depth=8\\n, cursor busy, start own side 1 depth 8 " \
    "time 10"
#define START_OWN_RED                                                                          \
    "clear, msg zorvak start thinking with depth=8\\n, cursor busy, start own side 0 depth 8 " \
    "time 10"
#define RESULT_LINE(seconds) "msg 第3步 X (   35) " seconds "秒 9層\\n"
#define GAME_FULL "msg 棋局已滿: the game is full (1000 plies); save it, or start a new game\\n"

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
inline std::string outcome(const Coordination& c, const RecordingView& v) {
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

// How often the log holds an entry that begins with prefix.
inline int logged(const RecordingView& v, const std::string& prefix) {
    int n = 0;
    for (const std::string& e : v.log) n += e.rfind(prefix, 0) == 0;
    return n;
}

}  // namespace
