// The search thread: it copies the board's game into the engine, searches,
// and puts the engine's move on the board.  Only one exists at a time; each
// is joined before the next starts.
//
// The thread touches the board, the window and the coordination state only
// under the FLTK lock: while it copies the game (so a parent's move or "New"
// cannot tear the copy) and from the end of the search to its last step.  It
// searches without the lock, on the engine it owns meanwhile.
#include <FL/Enumerations.H>
#include <FL/Fl.H>
#include <FL/fl_ask.H>
#include <FL/fl_draw.H>
#include <pthread.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "client/send_move.h"
#include "engine/driver.h"
#include "engine/movegen.h"
#include "engine/xqai.h"
#include "gui/message.h"
#include "gui/xq_control.h"
#include "play/coordination.h"
#include "play/play_texts.h"
#include "play/window_commands.h"

XQAI* engine = nullptr;

namespace {

pthread_t search_thread;
bool thread_started = false;            // search_thread names a thread to join
std::atomic<bool> running{false};       // that thread still uses the engine
std::atomic<bool> stop_pending{false};  // a stop the search may not have seen
std::atomic<bool> quitting{false};      // the process is ending

void run_think_step(void* board) { think_step(static_cast<XQBoard*>(board)); }

// The thread's last words, said under the lock: the state goes one step down
// (Thinking to Idle, Pondering to Waiting) and the engine is free again.
void leave(bool searched, XQBoard* board) {
    think_state.fetch_sub(1);
    running = false;
    Fl::unlock();
    // After a search the next step should not wait for the timer: that is
    // when a ponder starts or a prepared answer is checked.
    if (searched)
        Fl::awake(run_think_step, board);
    else
        Fl::awake();
}

// Copies the game into the engine and checks the turn; lock held.  Returns
// false when the thread has nothing to search.
bool bring_engine_to_game(XQAI& e, const XQ& g, int state) {
    loadGameIntoEngine(e, g);
    if (state == Pondering) {
        const MoveCode guess = guess_reply;
        if (!e.makeMove(guess >> 8, guess & 0xff, XQAI::kValidate | XQAI::kUpdateKey)) return false;
    }
    if ((e.ply & 1) != engine_side) {
        std::printf("kcolorError!!!\n");
        return false;
    }
    return true;
}

// A stop that came before the first iterations ended leaves the engine
// without a move although it has legal ones.  That is not the end of the
// engine's play: its own search then plays the best move known so far (the
// root's best, else the first legal move); a ponder just ends unanswered.
// Returns true when such a move was made.
bool stopped_without_result(XQAI& e, bool own) {
    if (!stop_pending) return false;
    e.rebuildOccupied();
    MoveCode moves[kMaxMoves];
    const int n = engineLegalMoves(e, moves);
    if (n == 0) return false;
    if (!own) return true;
    MoveCode pick = moves[0];
    for (int i = 0; i < n; ++i)
        if (moves[i] == e.plyBestMove[e.ply]) pick = moves[i];
    expectedLine[0] = 0;
    return e.makeMove(pick >> 8, pick & 0xff, XQAI::kValidate | XQAI::kUpdateKey) != 0;
}

void* search_body(XQBoard* board) {
    XQAI& e = *engine;
    XQ& g = *board->game;

    Fl::lock();
    // think clears the stop when it begins and leaves it set when it ends; set
    // now, it tells the main thread that no search runs yet.
    e.stopFlag = 1;
    deadline = 0;
    const int startState = think_state;
    if (quitting || !bring_engine_to_game(e, g, startState)) {
        leave(false, board);
        return nullptr;
    }
    const int depth = main_window->depth_setting();
    const int limit = startState == Pondering ? 9999 : main_window->time_setting();
    puzzleMode = main_window->puzzle_setting();
    const int plyBefore = e.ply;
    // A book move leaves the expected line as the last search left it; that
    // line belongs to another position and must not become the next guess.
    expectedLine[0] = 0;
    Fl::unlock();

    const int score = think(e, depth, limit);
    e.stopFlag = 1;  // also after a book move, which leaves it clear
    deadline = 0;

    Fl::lock();
    if (quitting) {
        leave(false, board);
        return nullptr;
    }
    // A ponder hit may have turned the search into the normal one meanwhile.
    const bool own = think_state == Thinking;
    if (e.ply == plyBefore && stopped_without_result(e, own) && !own) {
        next_guess = 0;  // an unanswered ponder; for its own move it goes on
        leave(true, board);
        return nullptr;
    }
    if (e.ply == plyBefore) {
        engine_side = -1;
        show_message("no zorvak\n");
        if (own) {
            guess_reply = 0;
            show_message("%s", play_text::kNoMove);
        } else {
            next_guess = 0;
        }
        leave(true, board);
        return nullptr;
    }
    const MoveEntry& m = e.history[e.ply - 1];
    if (own) {
        show_message(play_text::kResultLine, e.ply, e.moveText(-1), score,
                     static_cast<int>(std::time(nullptr) - think_start), e.rootDepth.load());
        guess_reply = expectedLine[0];
        g.gotoEnd();
        // The game may have changed meanwhile ("New", a parent's move); a move
        // it refuses is not made, and then not played on the outside client
        // either, which would lose step with our board.
        const int made = g.makeMove(m.from, m.to, 1);
        save_temp_game(g);
        if (std::time(nullptr) - think_start < 2) usleep(600);
        if (made) client::sendMove(m.from, m.to, board->flip);
    } else {
        next_guess = expectedLine[0];
        ponder_reply = static_cast<MoveCode>(m.from * 256 + m.to);
    }
    fl_cursor(FL_CURSOR_DEFAULT, FL_BLACK, FL_WHITE);
    board->do_callback();
    board->redraw();
    if (own) fl_beep();
    leave(true, board);
    return nullptr;
}

}  // namespace

void* engine_thread(void* board) { return search_body(static_cast<XQBoard*>(board)); }

bool search_thread_running() { return running; }

bool start_search_thread(XQBoard* board) {
    if (running || quitting) return false;
    // The previous thread has let go of the engine; what is left of it is
    // its unlock, so this join returns at once.
    if (thread_started) pthread_join(search_thread, nullptr);
    thread_started = false;
    stop_pending = false;
    running = true;
    if (pthread_create(&search_thread, nullptr, engine_thread, board) != 0) {
        running = false;
        std::fprintf(stderr, "zorvak: cannot start the search thread\n");
        return false;
    }
    thread_started = true;
    return true;
}

void request_stop() {
    if (!engine) return;
    engine->stopFlag = 1;
    if (running) stop_pending = true;
}

void reapply_stop() {
    if (engine && stop_pending && running && engine->stopFlag == 0) engine->stopFlag = 1;
}

void shutdown_search() {
    // Only the main thread can wait for the search; the search thread itself
    // (should anything end the process from there) just lets it end.
    if (thread_started && pthread_equal(pthread_self(), search_thread)) return;
    quitting = true;
    request_stop();
    if (running) {
        // The thread needs the lock to see that it must end; the main thread
        // holds it once, from the start of the program.
        Fl::unlock();
        for (int i = 0; running && i < 20000; ++i) {
            if (engine->stopFlag == 0) engine->stopFlag = 1;
            usleep(500);
        }
        Fl::lock();
    }
    if (thread_started && !running) {
        pthread_join(search_thread, nullptr);
        thread_started = false;
    }
}

void save_temp_game(const XQ& game) {
    static const char kName[] = "temp.icc";
    GameRecordFile& record = main_window->record_file;
    record.setPath(kName);
    if (!record.writeGame(game, 0))
        std::fprintf(stderr, "zorvak: could not write %s (%s); the previous one is kept\n", kName,
                     record.note().c_str());
}
