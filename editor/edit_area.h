// edit_area: the board of the position editor.  Left button: pick up the
// piece on a square, or put the picked-up piece on an empty square; with a
// kind chosen in the palette, put a piece of that kind there instead.  Right
// button: take the piece off the square.  No rule is checked here: the
// dialog checks the whole position when it is handed on.
#pragma once

#include <FL/Fl_Widget.H>

#include <string>

#include "position/xq.h"

class edit_area : public Fl_Widget {
public:
    edit_area(int x, int y, int w, int h, const char* label = nullptr);
    void draw() override;
    int handle(int event) override;

    // What a press of `button` at window pixel (ex, ey) does: moves the
    // cursor there (clamped to the board) and picks up, puts down, places
    // or removes a piece.  handle() calls it for FL_PUSH, then the widget's
    // callback, which shows `note`.
    void press(int ex, int ey, int button);

    // The palette's choice: side * 7 + kind, or -1 for none.  A kind stays
    // chosen for piece after piece; choosing one drops the picked-up piece.
    void choose(int paletteIndex);

    int cursor_col = 0;
    int cursor_row = 0;
    int sel_col = 0;
    int sel_row = 0;
    int selected = 0;
    int palette = -1;
    // Why the last press did nothing ("" when it did what was asked).
    std::string note;
    XQ* position = nullptr;  // the dialog's position, not owned
};
