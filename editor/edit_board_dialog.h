// edit_board_dialog: the position editor, a window beside the main one with
// the editor's board and the "update" (hand the position to the main game)
// and "reset" (starting position) buttons.  It owns a position of its own
// that survives between openings.  One dialog per process, built on first
// use and kept.
#pragma once

#include <FL/Fl_Button.H>
#include <FL/Fl_Window.H>

#include "editor/edit_area.h"

class XQControl;

class edit_board_dialog : public Fl_Window {
public:
    edit_board_dialog(int w, int h);
    ~edit_board_dialog() override;

    edit_area area;
    Fl_Button update_button;
    Fl_Button reset_button;
    XQ* position;  // owned

    // "update": the main window's game becomes a copy of the position
    // (no moves, ply 0, red to move), the main window is refreshed and the
    // editor hides.
    void update(XQControl* target);
    // "reset": the starting position; cursor and selection stay.
    void reset();
};

namespace editor {

// The "Edit" command: remembers the main window, builds the dialog on first
// use, shows it with nothing picked up.  Trace lines "Edit", "exit edit".
void openEditor(XQControl* window);

}  // namespace editor
