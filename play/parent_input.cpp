// Standard input as the parent process's command channel: the FLTK callback
// that reads it, runs each line through ExecCmd and answers on standard
// output, and the end of the program on end of input or "!exit".
#include <FL/Fl.H>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "gui/xq_control.h"
#include "play/protocol.h"
#include "play/window_commands.h"
#include "play/window_coordination.h"

namespace {

[[noreturn]] void end_program(int status) {
    shutdown_search();
    std::fflush(stdout);
    std::exit(status);
}

// The protocol's view of the main window.  A changed game is refreshed after
// the reply, so the parent reads the reply first and then the coordinate line
// of its own move, and the move list never has to be rebuilt because two
// moves (the parent's and the engine's answer) arrived between refreshes.
class WindowView final : public ParentView {
public:
    explicit WindowView(XQControl& w) : w_(w) {}
    XQ& game() override { return *w_.board_view.game; }
    SideController controller(int side) const override { return w_.board_view.controller[side]; }
    void setController(int side, SideController controller) override {
        w_.set_controller(side, controller);
    }
    void redraw() override { changed = true; }
    void endProgram(int status) override { end_program(status); }

    bool changed = false;

private:
    XQControl& w_;
};

void run_parent_command(XQControl& w, const char* line) {
    XQBoard& board = w.board_view;
    WindowView view(w);
    const char* reply = ExecCmd(line, board.game->ply & 1, view, stdout);
    std::printf("%s\n", reply);
    std::fflush(stdout);
    if (view.changed) {
        w.refresh_game_view();
        w.redraw();
    }
    think_step(&board);
}

ParentLineReader reader;

// Every complete line that has arrived is run at once: lines that come
// together must not wait in a buffer for more input.
void read_parent_line(int fd, void* window) {
    char chunk[4096];
    const ssize_t n = read(fd, chunk, sizeof chunk);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) return;
    const bool atEnd = n <= 0;
    if (n > 0) reader.feed(chunk, static_cast<std::size_t>(n));
    char line[ParentLineReader::kLineBuffer];
    while (reader.next(line, atEnd)) run_parent_command(*static_cast<XQControl*>(window), line);
    if (atEnd) end_program(1);
}

}  // namespace

void start_parent_protocol(XQControl* window) { Fl::add_fd(0, FL_READ, read_parent_line, window); }
