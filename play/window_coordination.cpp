// The coordination on the main window; see window_coordination.h.
#include "play/window_coordination.h"

#include <FL/Enumerations.H>
#include <FL/Fl.H>
#include <FL/fl_ask.H>
#include <FL/fl_draw.H>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "client/follow.h"
#include "gui/big5.h"
#include "gui/clock_panel.h"
#include "gui/gui_texts.h"
#include "gui/message.h"
#include "gui/xq_control.h"
#include "play/coordination.h"
#include "play/engine_choice.h"
#include "play/iteration_text.h"
#include "play/search_thread.h"
#include "play/window_commands.h"
#include "records/learning_book.h"

namespace {

Coordination coordination;
// The last iteration of the running search, for the status line; not
// current before the search's first.
IterationLine last_iteration;
bool iteration_is_current = false;
void arm_time_check();
void update_engine_status();
SearchThread* search = nullptr;
XQBoard* search_board = nullptr;  // the board the last search was started for

void save_temp_game(const XQ& game) {
    static const char kName[] = "temp.icc";
    GameRecordFile& record = main_window->record_file;
    main_window->game_end();  // the result goes with the move that decided it
    record.setPath(kName);
    if (!record.writeGame(game, 0))
        std::fprintf(stderr, "zorvak: could not write %s (%s); the previous one is kept\n", kName,
                     record.note().c_str());
}

// The engine panel's first line while the engine plays itself: the side
// searched and its choice, "紅 Red: Zorvak full 12".
std::string side_heading(int side) {
    return big5_to_utf8(side == 0 ? gui_big5::kRed : gui_big5::kBlack) +
           (side == 0 ? " Red: " : " Black: ") + engine_player_name(side) + "\n";
}

// Playing itself, the engine's words say the side it thinks for.
const char* thinking_for() {
    if (coordination.engine_side != kBothSides || !search) return "";
    return (search->root().ply & 1) == 0 ? " for red" : " for black";
}

class WindowView final : public CoordinationView {
public:
    WindowView(XQControl& w, XQBoard& board) : w_(w), board_(board), game_(*board.game) {}

    int sideToMove() const override { return game_.historyLength & 1; }
    MoveCode shownMove() const override {
        return game_.ply == 0 ? 0 : moveCode(game_.history[game_.ply - 1]);
    }
    int shownSide() const override { return game_.ply & 1; }
    int gameLength() const override { return game_.historyLength; }
    bool dropLastMove() override {
        if (game_.historyLength == 0) return false;
        game_.gotoEnd();
        game_.stepBack();
        // What is taken back is gone: it cannot be replayed with "@>".
        game_.historyLength = game_.ply;
        board_.selected = false;
        return true;
    }
    bool markHint(MoveCode move) override { return board_.show_hint(move); }
    std::vector<MoveCode> shownMoves() const override {
        std::vector<MoveCode> moves;
        for (int i = 0; i < game_.ply; ++i)
            moves.push_back(static_cast<MoveCode>(game_.history[i].from * 256 + game_.history[i].to));
        return moves;
    }
    GameEnd gameEnd() override { return w_.game_end(); }
    bool playAtEnd(MoveCode move) override {
        game_.gotoEnd();
        return game_.makeMove(moveFrom(move), moveTo(move), XQ::kValidate) != 0;
    }
    void saveGame() override { save_temp_game(game_); }
    void refreshBoard() override {
        board_.do_callback();
        board_.redraw();
    }

    int depthSetting() const override { return w_.depth_setting(); }
    int timeSetting() const override { return w_.time_setting(); }
    int puzzleSetting() const override { return w_.puzzle_setting(); }
    bool bgthinkSetting() const override { return w_.bgthink_setting() != 0; }

    SearchStart startSearch(const SearchJob& job) override {
        search_board = &board_;
        if (job.hint) board_.ask_hint();
        const SearchStart started = search->start(game_, job);
        // Each search's iterations in an empty panel (a hint shows none);
        // playing itself, the engine first says which side thinks.
        if (started == SearchStart::Started && !job.hint) {
            w_.engine_panel.value("");
            iteration_is_current = false;
            if (coordination.engine_side == kBothSides && !job.analysis)
                w_.engine_panel.add(side_heading(job.engineSide));
        }
        return started;
    }
    bool searchRunning() const override { return search->running(); }
    bool searching() const override { return search->searching(); }
    void requestStop() override { search->requestStop(); }
    void reapplyStop() override { search->reapplyStop(); }
    bool stopPending() const override { return search->stopPending(); }
    int rootDepth() const override { return search->rootDepth(); }
    void setDeadline(int seconds) override { search->setDeadline(seconds); }
    int nextIterationEnd() const override { return static_cast<int>(search->nextIterationEnd()); }

    void clearMessages() override {
        clear_messages();
        // A king in check stays said while the engine thinks about it.
        w_.tell_game_state();
    }
    void message(const char* text) override { show_message("%s", text); }
    void console(const char* text) override { std::fputs(text, stdout); }
    void bell() override {
        std::putchar(7);
        std::fflush(stdout);
    }
    void beep() override { fl_beep(); }
    void busyCursor(bool busy) override {
        fl_cursor(busy ? FL_CURSOR_HELP : FL_CURSOR_DEFAULT, FL_BLACK, FL_WHITE);
    }
    void sendToClient(MoveCode move) override { client::playOnOutsideClient(game_, move); }
    void pause() override { usleep(600); }
    ClockState engineClock(int side) const override {
        ClockState clock;
        if (!w_.clocks) return clock;
        const GameClockPanel::SideClock s = w_.clocks->side_clock(side);
        clock.timeLeftMs = s.timeLeftMs;
        clock.incrementMs = s.incrementMs;
        clock.movesToGo = s.movesToGo;
        return clock;
    }
    void setSoftLimitFromNow(long long ms) override { search->setSoftLimitFromNow(ms); }
    std::time_t now() const override { return std::time(nullptr); }
    long long nowMs() const override {
        using namespace std::chrono;
        return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    }

private:
    XQControl& w_;
    XQBoard& board_;
    XQ& game_;
};

// While the engine thinks for its own move, its time is looked at often
// enough to stop it close to the hard limit; otherwise nothing runs.
constexpr double kTimeCheckSeconds = 0.02;
bool time_check_armed = false;

void time_check_tick(void*) {
    time_check_armed = false;
    if (!main_window || !search) return;
    WindowView view(*main_window, main_window->board_view);
    time_check(coordination, view);
    update_engine_status();
    arm_time_check();
}

void arm_time_check() {
    if (time_check_armed || coordination.think_state != Thinking) return;
    time_check_armed = true;
    Fl::add_timeout(kTimeCheckSeconds, time_check_tick);
}

// The status line's word on the engine: what it searches and how far it
// has got.  Shown while it searches, cleared once it has stopped.  Whole
// seconds: the line changes once a second, not at every look at the clock.

// The Chinese text of move made in position (black's without its blanks).
std::string move_word(const XQ& position, MoveCode move) {
    XQ board(position);
    board.historyLength = board.ply;
    if (!move || !board.makeMove(moveFrom(move), moveTo(move), XQ::kValidate)) return "?";
    std::string word;
    for (const char* c = board.moveText(-1); *c; ++c)
        if (*c != ' ') word += *c;
    return word;
}

void update_engine_status() {
    if (!main_window || !search) return;
    char text[160] = "";
    const bool running = search->running();
    if (running && coordination.analysis_running) {
        if (iteration_is_current && last_iteration.depth > 0) {
            char score[40];
            score_text(last_iteration.score, search->root().ply, score, sizeof score);
            std::snprintf(text, sizeof text, "Zorvak analyses (depth %d, best %s, %s)",
                          last_iteration.depth,
                          move_word(search->root(), last_iteration.moves[0]).c_str(), score);
        } else {
            std::snprintf(text, sizeof text, "Zorvak analyses");
        }
    } else if (running && coordination.hinting) {
        std::snprintf(text, sizeof text, "Zorvak looks for a hint");
    } else if (running && coordination.think_state == Thinking) {
        const long long ms = std::max(0LL, WindowView(*main_window, main_window->board_view).nowMs() -
                                               coordination.think_start_ms);
        if (iteration_is_current && last_iteration.depth > 0) {
            const std::string best = move_word(search->root(), last_iteration.moves[0]);
            std::snprintf(text, sizeof text, "Zorvak thinks%s (depth %d, best %s, %lld s)",
                          thinking_for(), last_iteration.depth, best.c_str(), ms / 1000);
        } else {
            std::snprintf(text, sizeof text, "Zorvak thinks%s (%lld s)", thinking_for(), ms / 1000);
        }
    } else if (running && coordination.think_state == Pondering) {
        XQ end(*main_window->game);
        end.gotoEnd();
        std::snprintf(text, sizeof text, "Zorvak ponders on %s",
                      move_word(end, coordination.guess_reply).c_str());
    }
    if (!running) iteration_is_current = false;
    main_window->status_line.set_engine(text);
}

// The engine's move in the game's record, as xboard notes its engines'
// moves: "+0.15/8 1.8", the score in pawns for the side that moved, the
// depth and the seconds, in the comment after the move (slot).  A mate
// counts as xboard counts it, 1000 pawns and the moves to it.
void note_engine_move(int slot, int score, int depth, long long ms) {
    const int mate = mate_moves(score, slot - 1);
    const int centipawns = mate > 0 ? 100000 + mate : mate < 0 ? -100000 + mate : score;
    char text[64];
    std::snprintf(text, sizeof text, "%c%d.%02d/%d %lld.%lld", centipawns < 0 ? '-' : '+',
                  std::abs(centipawns) / 100, std::abs(centipawns) % 100, depth, ms / 1000,
                  ms % 1000 / 100);
    main_window->record_file.setComment(text, slot);
}

void result_arrived(const SearchResult& r) {
    if (!main_window || !search_board) return;
    WindowView view(*main_window, *search_board);
    const XQ& game = *search_board->game;
    const bool own = coordination.think_state == Thinking && !coordination.hinting &&
                     !coordination.drop_result;
    const int length = game.historyLength;
    const long long ms = view.nowMs() - coordination.think_start_ms;
    search_finished(coordination, view, r);
    if (own && r.move && game.historyLength == length + 1 &&
        moveCode(game.history[length]) == r.move)
        note_engine_move(length + 1, r.score, r.depth, ms);
    main_window->show_engine_side(coordination.engine_side);
    iteration_is_current = false;
    update_engine_status();
    arm_time_check();
}

void iteration_arrived(const IterationLine& line) {
    if (!main_window || !search_board || !shows_iterations(coordination)) return;
    // A game replaced meanwhile ("New", another game opened or set up) makes
    // the line one of a position no longer shown.
    if (!game_holds_root(*search_board->game, search->root(), search->rootGamePly())) return;
    last_iteration = line;
    iteration_is_current = true;
    update_engine_status();
    char text[256];
    format_iteration_line(search->root(), line, text, sizeof text,
                          coordination.think_state == Pondering);
    main_window->engine_panel.add(big5_to_utf8(text));
}

void timer_tick(void* window) {
    think_step(&static_cast<XQControl*>(window)->board_view);
    Fl::repeat_timeout(2.0, timer_tick, window);
}

}  // namespace

void shutdown_search() {
    if (search) search->shutdown();
}

void think_step(XQBoard* board) {
    if (!search || !board || !main_window) return;
    WindowView view(*main_window, *board);
    const bool was_running = search->running();
    think_step(coordination, view);
    // A search that began now starts without the last one's iterations.
    if (!was_running && search->running()) iteration_is_current = false;
    update_engine_status();
    arm_time_check();
}

void start_coordination_timer(XQControl* window) { Fl::add_timeout(1.0, timer_tick, window); }

void create_engine(XQControl*) {
    if (search) return;
    // The engine plays from the learning base of the working directory.
    search = new SearchThread(result_arrived, std::make_unique<LearningBook>());
    search->setIterationHandler(iteration_arrived);
    // Closing the window ends the event loop and main returns; a search that
    // still runs must be ended before the process takes itself apart.
    std::atexit(shutdown_search);
}

bool engine_thinking_own_move() { return coordination.think_state == Thinking; }

void engine_side_command(int side) {
    if (!search || !main_window) return;
    WindowView view(*main_window, main_window->board_view);
    // The engine takes a side: the analysis ends first.
    if (side != -1 && coordination.analysing) analysis_command(coordination, view, false);
    engine_side_command(coordination, view, side);
}

void analysis_command(bool on) {
    if (!search || !main_window) return;
    WindowView view(*main_window, main_window->board_view);
    analysis_command(coordination, view, on);
    main_window->show_engine_side(coordination.engine_side);
    update_engine_status();
}

bool analysing() { return coordination.analysing; }

void hint_command() {
    if (!search || !main_window) return;
    WindowView view(*main_window, main_window->board_view);
    hint_command(coordination, view);
}

void take_back_command() {
    if (!search || !main_window) return;
    WindowView view(*main_window, main_window->board_view);
    take_back_command(coordination, view);
    think_step(coordination, view);
}

void stop_engine_command() {
    if (!search || !main_window) return;
    WindowView view(*main_window, main_window->board_view);
    stop_engine_command(coordination, view);
}

int engine_side() { return coordination.engine_side; }

std::string engine_player_name(int side) {
    if (coordination.engine_side != kBothSides) return "Zorvak";
    return engine_settings::playerName(windowEngineChoice().side[side == 1 ? 1 : 0]);
}

void game_replaced_command() {
    if (!search || !main_window) return;
    WindowView view(*main_window, main_window->board_view);
    game_replaced_command(coordination, view);
}

void background_thinking_command() {
    if (!search || !main_window) return;
    WindowView view(*main_window, main_window->board_view);
    background_thinking_command(coordination, view);
}
