// The parent-process protocol: a parent program drives the game through our
// standard input and output, one command line in and one reply line out.
//
// This file is the window-free half: the command interpreter over an abstract
// view of the game and the side controllers, and the splitting of the raw
// input into command lines.  The FLTK callback that feeds it lives in
// parent_input.cpp.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

#include "gui/side_controller.h"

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
};

// Interprets one command line (line end included, as read) for the side to
// move s.  Writes the "ExecCmd" echo to out and returns the reply text without
// its final line end, or nullptr when the command ended the program.  The
// returned text is a constant or a buffer that the next call overwrites.
const char* ExecCmd(const char* line, int s, ParentView& view, std::FILE* out);

// Cuts the bytes arriving on standard input into command lines exactly as
// reading them with a 490-byte fgets buffer would: a line keeps its line end,
// and a longer line comes out in pieces of at most 489 characters.
class ParentLineReader {
public:
    static constexpr int kLineBuffer = 490;

    void feed(const char* data, std::size_t n) { pending_.append(data, n); }
    // The next complete line (or piece) into line; false when none is ready.
    // With atEnd (the input has ended) a last unterminated line counts too.
    bool next(char (&line)[kLineBuffer], bool atEnd);

private:
    std::string pending_;
};
