// XQBoard: the board widget.  It owns the one XQ game that the whole window
// works on, draws it with the board and piece pictures (or a plain grid and
// lettered discs when a picture is missing), marks the last clicked square,
// the selected piece and the last move, and turns mouse clicks into moves.
// The play folder adds its engine rules through the hooks in play_hooks.h.
// The board scales with the widget, up and down: at 400 x 463 pixels (the
// pictures' own size and the number bands) it draws exactly the pictures;
// at other sizes, smooth copies of them.
#pragma once

#include <FL/Fl_Widget.H>

#include <string>

#include "gui/board_geometry.h"
#include "gui/side_controller.h"
#include "position/xq.h"

class Fl_Image;

class XQBoard : public Fl_Widget {
public:
    XQBoard(int x, int y, int w, int h, const char* label = nullptr);
    ~XQBoard() override;
    XQBoard(const XQBoard&) = delete;
    XQBoard& operator=(const XQBoard&) = delete;

    void draw() override;
    int handle(int event) override;

    // The left-button selection steps on the square (cursor_row,
    // cursor_col), with the controllers as they are in `controller`.  This
    // is what a click does once the click has been mapped to a square.
    void click_left();
    // The marks over the pieces: the last move's two squares, a king in
    // check, the click frame, the selection and its legal targets.
    void draw_marks();

    // Where the board stands and how much it is scaled (the largest scale
    // at which it fits the widget, at least 1).  Everything drawn on the
    // board goes through these, so it scales with it.
    BoardFrame frame() const;
    // Top-left pixel and size of the picture cell of a board square.
    int square_left(int row, int col) const;
    int square_top(int row, int col) const;
    int cell_w() const;
    int cell_h() const;
    // The square under pixel (ex, ey), clamped to the board.
    BoardPoint square_at(int ex, int ey) const;

    // A hint: ask_hint remembers the position shown; show_hint marks the
    // move on it if that position is still shown (false otherwise).  The
    // mark goes once another position has been drawn.
    void ask_hint();
    bool show_hint(MoveCode move);
    // The hint marked on the position shown, or 0.
    MoveCode shown_hint() const;

    int cursor_col = 0;
    int cursor_row = 0;
    int sel_col = 0;
    int sel_row = 0;
    // Red's and black's; the window keeps them in step with its two lists
    // and the parent protocol sets them.
    SideController controller[2] = {SideController::GUI, SideController::GUI};
    int flip = 1;  // 1: red at the bottom
    bool selected = false;
    XQ* game;

    // Pictures shared by every board, loaded by the first one built; an
    // entry is null when its file was missing or unreadable.
    static Fl_Image* board_image;
    static int board_w, board_h;
    static Fl_Image* piece_image[34];  // by PieceCode, 2..33
    static int piece_w, piece_h;

    // Loads the pictures once ("img/board.xpm", "img/Red0.xpm" ...
    // "img/Blue6.xpm"), looking in the working directory, then beside the
    // executable, in its parent and in the installed data folder
    // (share/zorvak beside bin/), then, for a program of the build tree, in
    // the source tree.  Says once on standard error which file could not
    // be used.
    static void load_images();

    // Where a picture path relative to the program is found ("" if nowhere).
    static std::string find_picture(const char* relative);
    static bool runs_from_build_tree();

    // Directory of the running executable, set by main before the window is
    // built ("" when unknown).
    static std::string executable_dir;

private:
    // The position shown when the selection was made: once another is
    // shown (navigation, a new game, the engine's move) the selection goes.
    std::string selected_on_;
    std::string shown_position() const;
    // The position a hint was asked for: its board and side to move.
    PieceCode hint_board_[90] = {};
    int hint_side_ = -1;
    MoveCode hint_ = 0;
};

// The board and a piece without their pictures (a grid, lettered discs),
// for every widget that shows the shared pictures.
void draw_plain_board(int wx, int wy, int w, int h, int pw, int ph, double scale = 1.0);
void draw_plain_piece(int code, int px, int py, int pw, int ph);
// Along the top and bottom edges of a board, the files as each side counts
// them; cell_w is the width of a square's picture cell.  With outside_band
// the numbers go into bands of that height above and below the picture,
// otherwise along the picture's own edges.
void draw_file_numbers(const BoardFrame& f, int flip, int cell_w, int outside_band = 0);
