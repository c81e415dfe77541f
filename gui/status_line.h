// StatusLine: the one line under the board that always says where the game
// stands: the side to move (or the result), what the engine does, and the
// last word of the game (a check, a refused click and why, a saved file).
// Owned by XQControl; the play folder sets the engine's part, the window the
// others.  Texts are given in Big5 and shown in UTF-8.  It is a read-only
// text field, so its words can be selected and copied (Ctrl+A, Ctrl+C).
#pragma once

#include <FL/Fl_Output.H>

#include <string>

class StatusLine : public Fl_Output {
public:
    StatusLine(int x, int y, int w, int h);
    // Keys other than the copy and select-all ones go on to the window's
    // shortcuts: a click into the line must not take "H" or "A" away.
    int handle(int event) override;

    void set_side(const std::string& big5);
    void set_engine(const std::string& big5);
    void set_message(const std::string& big5);
    const std::string& side() const { return side_; }
    const std::string& engine() const { return engine_; }
    const std::string& message() const { return message_; }

private:
    std::string side_, engine_, message_;
    std::string shown_;  // UTF-8, as the field shows it
    void compose();
};
