// LineReader: cuts the bytes of an input channel into command lines of a
// bounded length, for the protocols both programs read on standard input.
// A line longer than the bound (or one holding a NUL byte, whose text
// before it could pass for a command) is refused whole: it comes out once,
// marked, when its line end (or the end of the input) has arrived, and
// nothing of it is kept meanwhile but its start.  Memory stays within the
// bound and the work is linear in the input, whatever arrives.
#pragma once

#include <cstddef>
#include <string>

enum class LineFault { None, TooLong, NulByte };

struct ReadLine {
    LineFault fault = LineFault::None;
    // The line, its line end included as read; for a refused line what an
    // echo shows of it: its start (up to a NUL byte, at most the shown
    // bytes), "..." where something is left out, and a line end.
    std::string text;
};

class LineReader {
public:
    // maxChars: the longest line taken, line end included; shownChars: how
    // much of a refused line its text keeps.
    LineReader(std::size_t maxChars, std::size_t shownChars)
        : maxChars_(maxChars), shownChars_(shownChars) {}

    void feed(const char* data, std::size_t n);
    // The next complete line; false when none is ready.  With atEnd (the
    // input has ended) a last line without its line end counts too.
    bool next(ReadLine& line, bool atEnd);

private:
    void refuse(LineFault fault, std::size_t textEnd);

    std::size_t maxChars_;
    std::size_t shownChars_;
    std::string pending_;
    std::size_t scanned_ = 0;  // bytes of pending_ known to hold no line end
    // Inside a refused line whose end has not arrived: what it will say.
    bool skipping_ = false;
    bool finishedSkip_ = false;  // its end has arrived: it is the next line
    ReadLine skipped_;
};
