// The parent-process protocol: a parent program drives the game through our
// standard input and output, one command line in and one reply line out.
//
// This file is the window-free half: the command interpreter over an abstract
// view of the game and the side controllers, and the splitting of the raw
// input into command lines, refusing those that do not fit.  The FLTK
// callback that feeds it lives in parent_input.cpp.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

#include "gui/side_controller.h"
#include "records/line_reader.h"

class XQ;

// What a command may touch.
class ParentView {
public:
    virtual ~ParentView() = default;
    virtual XQ& game() = 0;
    virtual SideController controller(int side) const = 0;
    virtual void setController(int side, SideController controller) = 0;
    // The game changed: redraw the window.
    virtual void redraw() = 0;
    // "!exit": end the program with this status.  The real view does not
    // return; a test view records the status and returns.
    virtual void endProgram(int status) = 0;
    // The game's clock ran out for a side: no move goes on after that.
    virtual bool lostOnTime() { return false; }
};

// Interprets one command line (line end included, as read) for the side to
// move s.  Writes the "ExecCmd" echo to out and returns the reply text without
// its final line end, or nullptr when the command ended the program.  The
// returned text is a constant or a buffer that the next call overwrites.
const char* ExecCmd(const char* line, int s, ParentView& view, std::FILE* out);

constexpr int kParentLineBuffer = 490;

struct ParentLine {
    LineFault fault = LineFault::None;
    // The command, line end included as read; for a refused line what its
    // echo shows of it (its start, "..." where something is left out).
    char text[kParentLineBuffer] = "";
};

// One line as it arrived: a command goes to ExecCmd, a refused line gets the
// same echo and one error reply, so a parent reads three lines for every
// line it sent.  Returns as ExecCmd does.
const char* RunParentLine(const ParentLine& line, int s, ParentView& view, std::FILE* out);

// Cuts the bytes arriving on standard input into lines that fit a 490-byte
// buffer: at most 488 characters and the line end.  A longer line, or one
// holding a NUL byte, comes out once, refused, when its line end (or the end
// of the input) has arrived; nothing of it is kept meanwhile but its start.
class ParentLineReader {
public:
    static constexpr int kLineBuffer = kParentLineBuffer;

    ParentLineReader();

    void feed(const char* data, std::size_t n);
    // The next complete line into line; false when none is ready.  With
    // atEnd (the input has ended) a last unterminated line counts too.
    bool next(ParentLine& line, bool atEnd);

private:
    LineReader reader_;
};
