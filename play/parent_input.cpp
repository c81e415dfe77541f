// Standard input as the parent process's command channel: the FLTK callback
// that reads it, runs each line through the protocol and answers on standard
// output, and the end of the program on end of input or "!exit".
//
// Only a pipe, FIFO, socket or terminal is a parent's channel whose end ends
// the program.  Started without a parent (standard input /dev/null, a file,
// or closed, as a desktop launcher or nohup starts it), the program reads
// what there is and then keeps running with the channel off.
#include <FL/Fl.H>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "gui/gui_texts.h"
#include "gui/message.h"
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
    bool lostOnTime() override { return w_.game_end().reason == GameEndReason::TimeForfeit; }

    bool changed = false;

private:
    XQControl& w_;
};

void run_parent_command(XQControl& w, const ParentLine& line) {
    XQBoard& board = w.board_view;
    WindowView view(w);
    const char* reply = RunParentLine(line, board.game->ply & 1, view, stdout);
    std::printf("%s\n", reply);
    std::fflush(stdout);
    // The reply is the protocol's own; the person at the window learns why
    // the parent's move was refused.
    if (reply && board.game->ply >= XQ::kMaxPly && std::strncmp(reply, "Error Move ", 11) == 0)
        show_message("%s", gui_big5::kGameFull);
    if (view.changed) {
        w.refresh_game_view();
        w.redraw();
    }
    think_step(&board);
}

ParentLineReader reader;
bool input_was_closed = false;

// Whether the end of standard input is the parent's going away.
bool input_is_a_parent_channel() {
    struct stat st;
    if (fstat(0, &st) != 0) return false;
    return S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode) || isatty(0);
}

void parent_channel_off(const char* why) {
    Fl::remove_fd(0);
    std::fprintf(stderr, "zorvak: %s: no parent process; the parent channel is off\n", why);
}

// Every complete line that has arrived is run at once: lines that come
// together must not wait in a buffer for more input.
void read_parent_line(int fd, void* window) {
    char chunk[4096];
    const ssize_t n = read(fd, chunk, sizeof chunk);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) return;
    const int error = n < 0 ? errno : 0;
    const bool atEnd = n <= 0;
    if (n > 0) reader.feed(chunk, static_cast<std::size_t>(n));
    ParentLine line;
    while (reader.next(line, atEnd)) run_parent_command(*static_cast<XQControl*>(window), line);
    if (!atEnd) return;
    if (input_is_a_parent_channel()) end_program(1);
    if (error)
        std::fprintf(stderr, "zorvak: standard input cannot be read (%s)\n", std::strerror(error));
    parent_channel_off("standard input has ended and is no pipe, socket or terminal");
}

// A closed descriptor would be taken by the next file or connection opened
// (the display's, say), which would then be read as commands or written to
// as the console.  /dev/null stands in for it.
void keep_open(int fd, int flags) {
    if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) return;
    const int opened = open("/dev/null", flags);
    if (opened >= 0 && opened != fd) {
        dup2(opened, fd);
        close(opened);
    }
}

}  // namespace

void keep_standard_streams() {
    input_was_closed = fcntl(0, F_GETFD) == -1 && errno == EBADF;
    keep_open(0, O_RDONLY);
    keep_open(1, O_WRONLY);
    keep_open(2, O_WRONLY);
}

void start_parent_protocol(XQControl* window) {
    if (input_was_closed) {
        std::fprintf(stderr, "zorvak: standard input is closed: no parent process; the parent "
                             "channel is off\n");
        return;
    }
    Fl::add_fd(0, FL_READ, read_parent_line, window);
}
