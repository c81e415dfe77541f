// The coordination step and the window's engine commands.  Everything here
// runs on the main thread with the FLTK lock held; the search thread's side
// is engine_thread.cpp.
#include "play/coordination.h"

#include <FL/Enumerations.H>
#include <FL/Fl.H>
#include <FL/fl_draw.H>
#include <unistd.h>

#include <cstdio>

#include "client/send_move.h"
#include "engine/driver.h"
#include "engine/xqai.h"
#include "gui/message.h"
#include "gui/xq_control.h"
#include "play/window_commands.h"

std::atomic<int> think_state{Idle};
std::atomic<int> engine_side{-1};
std::atomic<std::time_t> think_start{0};
std::atomic<MoveCode> guess_reply{0};
std::atomic<MoveCode> ponder_reply{0};
std::atomic<MoveCode> next_guess{0};

namespace {

bool searching() {
    const int s = think_state;
    return s == Thinking || s == Pondering;
}

// The expected reply was played while the pondering search still runs: it
// becomes the normal search, told to finish at the end of its iteration.
void ponder_hit(XQControl& w) {
    const std::time_t now = std::time(nullptr);
    clear_messages();
    show_message("zorvak start thinking with depth=%d\n", w.depth_setting());
    think_start = now;
    think_state = Thinking;
    deadline = static_cast<int>(now);
    const int next = nextIterationEnd;
    if (next != 0 && next > now + 20 && w.depth_setting() < engine->rootDepth) request_stop();
}

// The opponent played the reply we prepared an answer for: play it now.
void play_prepared_answer(XQBoard* board) {
    XQ& g = *board->game;
    const MoveCode answer = ponder_reply;
    g.gotoEnd();
    if (g.makeMove(answer >> 8, answer & 0xff, 1)) {
        save_temp_game(g);
        Fl::lock();
        std::printf("send move case 1\n");
        usleep(600);
        client::sendMove(answer >> 8, answer & 0xff, board->flip);
        Fl::unlock();
    } else {
        std::printf("guess_reply wrong\n");
    }
    guess_reply = next_guess.load();
    ponder_reply = 0;
    next_guess = 0;
    board->do_callback();
    board->redraw();
    std::putchar(7);
    std::fflush(stdout);
}

}  // namespace

void think_step(XQBoard* board) {
    if (!engine || !board || !main_window) return;
    XQControl& w = *main_window;
    XQ& g = *board->game;
    reapply_stop();

    if (engine_side == -1) {
        if (searching())
            request_stop();
        else
            think_state = Idle;
        return;
    }
    int s = g.historyLength & 1;

    if (think_state == Pondering && s == engine_side && engine->stopFlag == 0) {
        Fl::lock();
        // Without an expected reply (the stop of "@square" came too early to
        // reach the search) the search is stopped like any other miss: going
        // Idle here would start a second search beside the running one.
        if (guess_reply == 0 || shown_move(g) != guess_reply)
            request_stop();
        else
            ponder_hit(w);
        Fl::unlock();
    }

    if (think_state == Waiting && s == engine_side) {
        think_state = Idle;
        if (shown_move(g) == guess_reply && ponder_reply != 0) {
            play_prepared_answer(board);
            s = g.historyLength & 1;
        }
    }

    if (think_state != Idle || search_thread_running()) return;
    if (s != engine_side) {
        ponder_reply = 0;
        if (!w.bgthink_setting()) guess_reply = 0;
        if (guess_reply == 0) {
            think_state = Waiting;
            return;
        }
        think_state = Pondering;
        if (!start_search_thread(board)) think_state = Waiting;
        return;
    }
    think_state = Thinking;
    clear_messages();
    show_message("zorvak start thinking with depth=%d\n", w.depth_setting());
    think_start = std::time(nullptr);
    fl_cursor(FL_CURSOR_HELP, FL_BLACK, FL_WHITE);
    if (!start_search_thread(board)) {
        think_state = Idle;
        fl_cursor(FL_CURSOR_DEFAULT, FL_BLACK, FL_WHITE);
    }
}

namespace {

void timer_tick(void* window) {
    think_step(&static_cast<XQControl*>(window)->board_view);
    Fl::repeat_timeout(2.0, timer_tick, window);
}

}  // namespace

void start_coordination_timer(XQControl* window) { Fl::add_timeout(1.0, timer_tick, window); }

void create_engine(XQControl*) {
    if (engine) return;
    engine = new XQAI();
    messageHook = show_message;
    // Closing the window ends the event loop and main returns; a search that
    // still runs must be ended before the process takes itself apart.
    std::atexit(shutdown_search);
}

bool engine_thinking_own_move() { return think_state == Thinking; }

void engine_side_command(int side) {
    switch (side) {
        case 0:
            if (engine_side != 0) {
                engine_side = 0;
                request_stop();
            }
            show_message("Set red zorvak\n");
            break;
        case 1:
            if (engine_side != 1) {
                engine_side = 1;
                show_message("Set black zorvak\n");
            }
            request_stop();
            break;
        default:
            engine_side = -1;
            show_message("Set no zorvak\n");
            request_stop();
            break;
    }
}

void stop_engine_command() {
    const int s = think_state;
    if (s != Thinking && s != Pondering) return;
    request_stop();
    if (s == Pondering) guess_reply = 0;
}
