// The coordination logic; see coordination.h.
#include "play/coordination.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

#include "gui/gui_texts.h"
#include "play/play_texts.h"

namespace {

bool searching_state(const Coordination& c) {
    return c.think_state == Thinking || c.think_state == Pondering;
}

// The pane takes at most 127 characters of one message, as formatted.
void say(CoordinationView& v, const char* format, ...) __attribute__((format(printf, 2, 3)));
void say(CoordinationView& v, const char* format, ...) {
    char text[128];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    v.message(text);
}

// The guess is a hit only when it was played on the position the ponder
// started from: the same moves up to it, then the guess.
bool guess_played(const Coordination& c, const CoordinationView& v) {
    if (c.guess_reply == 0) return false;
    const std::vector<MoveCode> moves = v.shownMoves();
    return moves.size() == c.ponder_base.size() + 1 && moves.back() == c.guess_reply &&
           std::equal(c.ponder_base.begin(), c.ponder_base.end(), moves.begin());
}

// The depth every search completes, whatever the setting says.
constexpr int kLeastDepth = 5;

// The engine is to move.  In a timed game its clock, not the depth setting,
// bounds the search: the words say the time it may take.
void announce_search(CoordinationView& v) {
    v.clearMessages();
    const ClockState clock = v.engineClock(v.sideToMove());
    if (clock.timeLeftMs < 0) {
        say(v, "zorvak start thinking with depth=%d\n", v.depthSetting());
        return;
    }
    const long long most = planMove(clock).hardMs;
    const long long left = clock.timeLeftMs / 1000;
    say(v, "zorvak start thinking for at most %lld.%lld s (%lld:%02lld on its clock)\n",
        most / 1000, most % 1000 / 100, left / 60, left % 60);
}

// The expected reply was played while the pondering search still runs: it
// becomes the normal search, told to finish at the end of its iteration.
void ponder_hit(Coordination& c, CoordinationView& v) {
    const std::time_t now = v.now();
    announce_search(v);
    c.think_start = now;
    c.think_start_ms = v.nowMs();
    c.think_state = Thinking;
    const ClockState clock = v.engineClock(v.sideToMove());  // the engine is to move
    if (clock.timeLeftMs >= 0) {
        // A timed game: the ponder goes on as a search planned from the
        // engine's clock as it stands now.
        const TimePlan plan = planMove(clock);
        v.setSoftLimitFromNow(plan.softMs);
        c.clock_hard_ms = plan.hardMs;
        return;
    }
    c.clock_hard_ms = -1;
    v.setDeadline(static_cast<int>(now));
    const int next = v.nextIterationEnd();
    if (next != 0 && next > now + 20 && v.depthSetting() < v.rootDepth()) v.requestStop();
}

// The opponent played the reply we prepared an answer for: play it now.
void play_prepared_answer(Coordination& c, CoordinationView& v) {
    const MoveCode answer = c.ponder_reply;
    if (v.playAtEnd(answer)) {
        v.saveGame();
        v.console("send move case 1\n");
        v.pause();
        v.sendToClient(answer);
    } else {
        v.console("guess_reply wrong\n");
    }
    c.guess_reply = c.next_guess;
    c.ponder_reply = 0;
    c.next_guess = 0;
    v.refreshBoard();
    v.bell();
}

// Starts the search for the state just entered; a search that cannot start
// takes the state one step down (Thinking to Idle, Pondering to Waiting).
SearchStart start_search(Coordination& c, CoordinationView& v) {
    SearchJob job;
    job.ponder = c.think_state == Pondering;
    job.guess = job.ponder ? c.guess_reply : 0;
    // Playing both sides, the engine searches for the side to move.
    job.engineSide = c.engine_side == kBothSides ? v.sideToMove() : c.engine_side;
    job.depth = v.depthSetting();
    job.timeLimit = job.ponder ? 9999 : v.timeSetting();
    job.puzzle = v.puzzleSetting();
    job.clock = v.engineClock(job.engineSide);
    c.clock_hard_ms = job.clock.timeLeftMs >= 0 && !job.ponder ? planMove(job.clock).hardMs : -1;
    if (job.ponder) c.ponder_base = v.shownMoves();
    const SearchStart started = v.startSearch(job);
    if (started == SearchStart::WrongSide) v.console("kcolorError!!!\n");
    if (started != SearchStart::Started) c.think_state -= 1;
    return started;
}

// The engine is to move in a game that has ended with its loss: said once
// for the game.  The engine keeps its side for the next game.  Playing
// itself, it has won that game as well: the result is said as it stands,
// who won and how.
void tell_engine_lost(Coordination& c, CoordinationView& v) {
    if (c.end_told) return;
    c.end_told = true;
    const GameEnd end = v.gameEnd();
    const bool stalemate = end.reason == GameEndReason::Stalemate;
    if (c.engine_side != kBothSides) {
        v.message(stalemate ? "zorvak is stalemated\n" : "zorvak is checkmated\n");
        return;
    }
    const bool redWon = end.winner == GameWinner::Red;
    say(v, "%s wins: %s is %s\n", redWon ? "Red" : "Black", redWon ? "black" : "red",
        stalemate ? "stalemated" : "checkmated");
}

// The search ended without a move of its own choice.  After a stop that came
// too early the engine's own search plays the best move known so far, and a
// ponder just ends unanswered; a position without a legal move is a lost
// game; otherwise the engine has no move and stops playing.  Returns the move
// to play as the engine's own, or 0 when the result is dealt with.
MoveCode no_searched_move(Coordination& c, CoordinationView& v, const SearchResult& r, bool own) {
    if (v.stopPending() && r.hadMoves) {
        if (!own) {
            c.next_guess = 0;
            return 0;
        }
        if (r.move != 0) return r.move;
    }
    if (own) {
        c.guess_reply = 0;
    } else {
        c.next_guess = 0;
    }
    if (!r.hadMoves) {
        if (own) tell_engine_lost(c, v);
        return 0;
    }
    c.engine_side = -1;
    v.message("no zorvak\n");
    if (own) v.message(play_text::kNoMove);
    return 0;
}

void apply_result(Coordination& c, CoordinationView& v, const SearchResult& r) {
    if (r.messages[0]) v.message(r.messages);
    // A ponder hit may have turned the search into the normal one meanwhile.
    const bool own = c.think_state == Thinking;
    MoveCode move = r.move;
    MoveCode expected = r.expectedLine[0];
    if (!r.searched) {
        move = no_searched_move(c, v, r, own);
        expected = 0;
        if (move == 0) return;
    }
    if (own && v.gameEnd().over()) {
        // The game ended while the engine thought (a parent's move): no
        // move of its own belongs after the end.
        v.busyCursor(false);
        v.refreshBoard();
        return;
    }
    if (own) {
        say(v, play_text::kResultLine, r.ply, r.text, r.score,
            static_cast<int>(r.finished - c.think_start), r.depth);
        c.guess_reply = expected;
        // The game may have changed meanwhile ("New", a parent's move); a move
        // it refuses is not made, and then not played on the outside client
        // either, which would lose step with our board.
        const bool made = v.playAtEnd(move);
        v.saveGame();
        if (r.finished - c.think_start < 2) v.pause();
        if (made) v.sendToClient(move);
    } else {
        c.next_guess = expected;
        c.ponder_reply = move;
    }
    v.busyCursor(false);
    v.refreshBoard();
    // The beep calls a person at the window to reply.  Playing itself, the
    // engine answers its own move at once, and a short game would beep many
    // times a second at nobody.
    if (own && c.engine_side != kBothSides) v.beep();
}

// No search is to run: a running one is stopped, and none is started.
void stand_still(Coordination& c, CoordinationView& v) {
    if (searching_state(c)) {
        v.requestStop();
    } else {
        c.think_state = Idle;
    }
}

// In an ended game the engine neither thinks nor ponders: a running search
// is stopped, and none is started.  True when the game has ended.
bool game_over_step(Coordination& c, CoordinationView& v, int s) {
    const GameEnd end = v.gameEnd();
    if (!end.over()) {
        c.end_told = false;
        return false;
    }
    stand_still(c, v);
    const bool lost = end.reason == GameEndReason::Checkmate ||
                      end.reason == GameEndReason::Stalemate;
    if (lost && enginePlays(c.engine_side, s)) tell_engine_lost(c, v);
    return true;
}

// A game at the history's limit takes no further move, so the engine
// neither thinks nor ponders in it; it says so once for the game instead of
// searching a position whose every move the game would refuse, and keeps its
// side for the next game.  True when the game is full.
bool game_full_step(Coordination& c, CoordinationView& v) {
    if (v.gameLength() < XQ::kMaxPly) {
        c.full_told = false;
        return false;
    }
    stand_still(c, v);
    if (!c.full_told) v.message(gui_big5::kGameFull);
    c.full_told = true;
    return true;
}

}  // namespace

namespace {

// The analysis step: one search of the position shown at a time, stopped
// when another is shown, started again on that one once it has ended.  A
// position whose analysis has ended (a mate found, the depth's end) is not
// searched again until another is shown.
void analysis_step(Coordination& c, CoordinationView& v) {
    const std::vector<MoveCode> shown = v.shownMoves();
    if (c.analysis_running) {
        if (shown != c.analysis_root) v.requestStop();
        return;
    }
    if (v.searchRunning() || (c.analysis_begun && shown == c.analysis_root)) return;
    SearchJob job;
    job.analysis = true;
    job.engineSide = v.shownSide();
    job.depth = kAnalysisDepth;
    job.timeLimit = kAnalysisSeconds;
    c.analysis_root = shown;
    c.analysis_begun = true;
    c.analysis_running = v.startSearch(job) == SearchStart::Started;
}

}  // namespace

void analysis_command(Coordination& c, CoordinationView& v, bool on) {
    if (on == c.analysing) return;
    c.analysing = on;
    c.analysis_begun = false;
    if (on) {
        // The engine's own search, or its ponder, is given up for it.
        if (v.searchRunning() && !c.analysis_running) c.drop_result = true;
        if (c.engine_side != -1) engine_side_command(c, v, -1);
        if (v.searchRunning()) v.requestStop();
        v.message("\xa4\xc0\xaa\x52 Analysis: Zorvak studies the position shown\n");  // 分析
    } else {
        if (c.analysis_running) v.requestStop();
        v.message("\xa4\xc0\xaa\x52 Analysis ended\n");
    }
    think_step(c, v);
}

void think_step(Coordination& c, CoordinationView& v) {
    v.reapplyStop();

    if (c.analysing && c.engine_side != -1) {
        // A side given to the engine ends the analysis.
        c.analysing = false;
        if (c.analysis_running) v.requestStop();
    }
    if (c.analysis_running || (c.analysing && c.engine_side == -1)) {
        if (c.analysing) analysis_step(c, v);
        return;
    }

    if (c.engine_side == -1) {
        stand_still(c, v);
        return;
    }
    int s = v.sideToMove();
    if (game_over_step(c, v, s) || game_full_step(c, v)) return;

    const bool engine_to_move = enginePlays(c.engine_side, s);
    if (c.think_state == Pondering && engine_to_move && v.searching()) {
        // Without an expected reply (the stop of "@square" came too early to
        // reach the search) the search is stopped like any other miss: going
        // Idle here would start a second search beside the running one.
        if (guess_played(c, v))
            ponder_hit(c, v);
        else
            v.requestStop();
    }

    if (c.think_state == Waiting && engine_to_move) {
        c.think_state = Idle;
        if (c.ponder_reply != 0 && guess_played(c, v)) {
            play_prepared_answer(c, v);
            s = v.sideToMove();
            if (game_over_step(c, v, s) || game_full_step(c, v)) return;
        }
    }

    if (c.think_state != Idle || v.searchRunning()) return;
    if (!enginePlays(c.engine_side, s)) {
        c.ponder_reply = 0;
        if (!v.bgthinkSetting()) c.guess_reply = 0;
        // The opponent's move fills the game: nothing can answer it.
        if (c.guess_reply == 0 || v.gameLength() + 1 >= XQ::kMaxPly) {
            c.think_state = Waiting;
            return;
        }
        c.think_state = Pondering;
        start_search(c, v);
        return;
    }
    c.think_state = Thinking;
    announce_search(v);
    c.think_start = v.now();
    c.think_start_ms = v.nowMs();
    v.busyCursor(true);
    if (start_search(c, v) == SearchStart::NoThread) v.busyCursor(false);
}

bool shows_iterations(const Coordination& c) {
    return (searching_state(c) && !c.hinting && !c.drop_result) || c.analysis_running;
}

namespace {

void start_hint(Coordination& c, CoordinationView& v) {
    SearchJob job;
    job.hint = true;
    job.engineSide = v.shownSide();
    job.depth = kHintDepth;
    job.timeLimit = kHintSeconds;
    c.hinting = v.startSearch(job) == SearchStart::Started;
    if (!c.hinting) v.message("No hint: the search could not start\n");
}

void show_hint(CoordinationView& v, const SearchResult& r) {
    if (r.move == 0) {
        v.message("No hint: the side to move has no move\n");
    } else if (!v.markHint(r.move)) {
        v.message("No hint: the position has changed meanwhile\n");
    } else {
        say(v, "Hint: %s (%d)\n", r.text, r.score);
    }
}

}  // namespace

void search_finished(Coordination& c, CoordinationView& v, const SearchResult& r) {
    if (c.analysis_running) {
        // Nothing of an analysis is played; the next step starts the next.
        c.analysis_running = false;
        think_step(c, v);
        return;
    }
    if (c.drop_result) {
        c.drop_result = false;
        if (c.hinting) {
            c.hinting = false;
        } else {
            c.think_state -= 1;
            v.busyCursor(false);
        }
        v.refreshBoard();
    } else if (c.hinting) {
        c.hinting = false;
        show_hint(v, r);
    } else {
        apply_result(c, v, r);
        c.think_state -= 1;
    }
    if (c.hint_wanted && !v.searchRunning()) {
        c.hint_wanted = false;
        start_hint(c, v);
    }
    think_step(c, v);
}

void hint_command(Coordination& c, CoordinationView& v) {
    if (c.think_state == Thinking) {
        v.message("No hint while the engine thinks for its own move\n");
        return;
    }
    if (enginePlays(c.engine_side, v.shownSide())) {
        v.message("No hint: the engine is to move\n");
        return;
    }
    if (c.hinting) return;
    if (static_cast<int>(v.shownMoves().size()) >= XQ::kMaxPly) {
        v.message(gui_big5::kGameFull);
        return;
    }
    if (c.think_state == Pondering) {
        // The ponder's answer is given up for the hint, as "@square" does.
        v.requestStop();
        c.guess_reply = 0;
    }
    if (v.searchRunning()) {
        c.hint_wanted = true;
        return;
    }
    start_hint(c, v);
}

int take_back_command(Coordination& c, CoordinationView& v) {
    if (v.searchRunning()) {
        v.requestStop();
        c.drop_result = true;
    }
    c.hint_wanted = false;
    c.guess_reply = 0;
    c.ponder_reply = 0;
    c.next_guess = 0;
    int taken = 0;
    while (v.dropLastMove()) {
        ++taken;
        // Playing itself, the engine goes on from the position before.
        if (c.engine_side == kBothSides || !enginePlays(c.engine_side, v.sideToMove())) break;
    }
    if (taken == 0) v.message("Nothing to take back\n");
    v.refreshBoard();
    return taken;
}

namespace {

const char* side_set_text(int side) {
    switch (side) {
        case 0:
            return "Set red zorvak\n";
        case 1:
            return "Set black zorvak\n";
        case kBothSides:
            return "Set both zorvak\n";
        default:
            return "Set no zorvak\n";
    }
}

// The engine playing itself gives up a side (or both): a search for that
// side stops at once and its move is dropped, so the game stands as it is;
// the other side's search goes on undisturbed.
void leave_both_sides(Coordination& c, CoordinationView& v, int side) {
    c.engine_side = side;
    if (c.think_state == Thinking && v.searchRunning() && !c.hinting &&
        !enginePlays(side, v.sideToMove())) {
        v.requestStop();
        c.drop_result = true;
    }
    v.message(side_set_text(side));
}

// The engine takes both sides: whoever is to move, it is, so a search on the
// opponent's time is stopped and its guesses dropped; its own goes on.
void take_both_sides(Coordination& c, CoordinationView& v) {
    if (c.engine_side == kBothSides) return;
    c.engine_side = kBothSides;
    if (c.think_state == Pondering) v.requestStop();
    c.guess_reply = 0;
    c.ponder_reply = 0;
    c.next_guess = 0;
    v.message(side_set_text(kBothSides));
}

}  // namespace

void engine_side_command(Coordination& c, CoordinationView& v, int side) {
    // A side chosen in a full game is told why the engine does not move.
    c.full_told = false;
    if (side == kBothSides) {
        take_both_sides(c, v);
        return;
    }
    if (c.engine_side == kBothSides) {
        leave_both_sides(c, v, side);
        return;
    }
    switch (side) {
        case 0:
            if (c.engine_side != 0) {
                c.engine_side = 0;
                v.requestStop();
            }
            v.message(side_set_text(0));
            break;
        case 1:
            if (c.engine_side != 1) {
                c.engine_side = 1;
                v.message(side_set_text(1));
            }
            v.requestStop();
            break;
        default:
            c.engine_side = -1;
            v.message(side_set_text(-1));
            v.requestStop();
            break;
    }
}

void stop_engine_command(Coordination& c, CoordinationView& v) {
    const int s = c.think_state;
    if (s != Thinking && s != Pondering) return;
    v.requestStop();
    if (s == Pondering) c.guess_reply = 0;
}

void game_replaced_command(Coordination& c, CoordinationView& v) {
    if (c.think_state == Pondering) v.requestStop();
    c.guess_reply = 0;
    c.ponder_reply = 0;
    c.next_guess = 0;
    c.ponder_base.clear();
}

void background_thinking_command(Coordination& c, CoordinationView& v) {
    if (v.bgthinkSetting()) return;
    if (c.think_state == Pondering) v.requestStop();
    c.guess_reply = 0;
    c.ponder_reply = 0;
}

bool hard_limit_reached(long long elapsedMs, int timeSetting, int depthSetting, int rootDepth) {
    const int least = depthSetting > kLeastDepth ? depthSetting : kLeastDepth;
    return rootDepth > least && elapsedMs >= 2000LL * timeSetting;
}

void time_check(Coordination& c, CoordinationView& v) {
    if (c.think_state != Thinking || !v.searching() || v.stopPending()) return;
    if (c.clock_hard_ms >= 0) {
        // The clock's plan, whatever depth the search has reached.
        if (v.nowMs() - c.think_start_ms >= c.clock_hard_ms) v.requestStop();
        return;
    }
    if (hard_limit_reached(v.nowMs() - c.think_start_ms, v.timeSetting(), v.depthSetting(),
                           v.rootDepth()))
        v.requestStop();
}
