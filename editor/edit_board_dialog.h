// edit_board_dialog: the position editor, a window beside the main one with
// the editor's board, a palette of the fourteen piece kinds, the side to
// move, and the buttons "update" (hand the position to the main game, once
// it passes the checks of position/setup_check.h), "reset" (the starting
// position) and "clear" (an empty board).  Each opening starts from the
// position the main window shows.  One dialog per process, built on first
// use and kept.
#pragma once

#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Round_Button.H>
#include <FL/Fl_Window.H>

#include <functional>
#include <string>

#include "editor/edit_area.h"
#include "editor/piece_palette.h"

class XQControl;

class edit_board_dialog : public Fl_Window {
public:
    edit_board_dialog(int w, int h);
    ~edit_board_dialog() override;

    edit_area area;
    Fl_Button update_button;
    Fl_Button reset_button;
    Fl_Button clear_button;
    Fl_Round_Button red_to_move;
    Fl_Round_Button black_to_move;
    piece_palette palette;
    Fl_Box status;  // why the last action was refused
    XQ* position;   // owned; never has moves

    // The side to move chosen: 0 red, 1 black.
    int side_to_move() const { return black_to_move.value() ? 1 : 0; }
    void set_side_to_move(int side);

    // Puts game's shown position and side to move on the editor's board,
    // with nothing picked up or chosen.
    void load(const XQ& game);

    // "update": when the position passes the checks and may_replace_game
    // agrees, the main window's game becomes the position with no moves
    // (black to move as one pass), the main window is refreshed and the
    // editor hides; returns true.  Otherwise the reason is shown in the
    // status line and on standard output, and nothing changes.
    bool update(XQControl* target);
    // "reset": the starting position, red to move; cursor and selection stay.
    void reset();
    // "clear": an empty board, nothing picked up.
    void clear();

    // Shows text in the status line ("" clears it).
    void say(const std::string& text);

private:
    std::string status_text_;
};

namespace editor {

// The "Edit" command: remembers the main window, builds the dialog on first
// use, loads the shown position and shows the dialog beside the window.
// Trace lines "Edit", "exit edit".
void openEditor(XQControl* window);

// Asked by "update" before the main game is replaced (the game may hold
// moves not yet saved); false keeps the game and leaves the editor open.
// Agrees until someone who knows sets it.
extern std::function<bool(XQControl& window)> mayReplaceGame;

}  // namespace editor
