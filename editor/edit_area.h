// edit_area: the board of the position editor.  Left button: pick up the
// piece on a square, or put the picked-up piece on an empty square; right
// button: take the piece off the square.  No rule is checked.
#pragma once

#include <FL/Fl_Widget.H>

#include "position/xq.h"

class edit_area : public Fl_Widget {
public:
    edit_area(int x, int y, int w, int h, const char* label = nullptr);
    void draw() override;
    int handle(int event) override;

    // What a press of `button` at window pixel (ex, ey) does: moves the
    // cursor there (clamped to the board) and picks up, puts down or
    // removes a piece.  handle() calls it for FL_PUSH.
    void press(int ex, int ey, int button);

    int cursor_col = 0;
    int cursor_row = 0;
    int sel_col = 0;
    int sel_row = 0;
    int selected = 0;
    XQ* position = nullptr;  // the dialog's position, not owned
};
