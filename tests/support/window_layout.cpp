// zorvak-layout: prints where the window program's widgets and board
// squares are, read from the widgets themselves, so the tests that click
// and look at pictures under Xvfb never carry their own copy of a pixel
// position.  It builds the main window and the two dialogs without showing
// them (no display is needed) and writes one line per item (with two
// arguments W H, the main window's at that size):
//
//   rect WINDOW.WIDGET X Y W H         a widget, in its window's pixels
//   cell WINDOW FLIP ROW COL X Y W H   the picture cell of a board square
//
// WINDOW is main, editor or client; the main window's command buttons are
// main.button.N with N the command number.  FLIP 1 has red at the bottom.
// The main window opens the learning base of the working directory, so run
// this in a scratch directory.
#include <FL/Fl_Button.H>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "client/client_board_dialog.h"
#include "editor/edit_board_dialog.h"
#include "gui/big5.h"
#include "gui/board_geometry.h"
#include "gui/xq_control.h"

namespace {

void rect(const char* window, const std::string& name, const Fl_Widget& w) {
    std::printf("rect %s.%s %d %d %d %d\n", window, name.c_str(), w.x(), w.y(), w.w(), w.h());
}

// Squares are drawn at the cell's corner with the size of a piece picture.
void cells(const char* window, const Fl_Widget& board, int flip) {
    for (int row = 0; row <= 9; ++row) {
        for (int col = 0; col <= 8; ++col) {
            const ScreenCell c = screen_cell(row, col, flip);
            std::printf("cell %s %d %d %d %d %d %d %d\n", window, flip, row, col,
                        cell_left(board.x(), c.sc), cell_top(board.y(), c.sr), XQBoard::piece_w,
                        XQBoard::piece_h);
        }
    }
}

// The main board's squares as the board itself places them, at any scale.
void cells(const XQBoard& board, int flip) {
    XQBoard& b = const_cast<XQBoard&>(board);
    const int own = b.flip;
    b.flip = flip;
    for (int row = 0; row <= 9; ++row) {
        for (int col = 0; col <= 8; ++col) {
            std::printf("cell main %d %d %d %d %d %d %d\n", flip, row, col, b.square_left(row, col),
                        b.square_top(row, col), b.cell_w(), b.cell_h());
        }
    }
    b.flip = own;
}

void main_window_layout(XQControl& w) {
    rect("main", "window", w);
    rect("main", "board", w.board_view);
    rect("main", "move_list", w.move_list);
    rect("main", "stats_line", w.stats_line);
    rect("main", "message_pane", w.message_pane);
    rect("main", "engine_panel", w.engine_panel);
    rect("main", "status_line", w.status_line);
    rect("main", "depth", w.depth_counter);
    rect("main", "time", w.time_counter);
    rect("main", "puzzle", w.puzzle_button);
    rect("main", "bgthink", w.bgthink_button);
    rect("main", "red_choice", *w.red_choice);
    rect("main", "black_choice", *w.black_choice);
    // The command buttons have no names of their own: they are known by
    // the label of their command.
    for (int i = 0; i < w.children(); ++i) {
        const Fl_Widget* child = w.child(i);
        if (!child->label() || child->type() != FL_NORMAL_BUTTON) continue;
        for (int command = 0; command < kCommandCount; ++command) {
            if (big5_to_utf8(kButtonLabels[command]) == child->label()) {
                rect("main", "button." + std::to_string(command), *child);
            }
        }
    }
    for (int flip = 0; flip <= 1; ++flip) cells(w.board_view, flip);
}

void editor_layout(edit_board_dialog& d) {
    rect("editor", "window", d);
    rect("editor", "area", d.area);
    rect("editor", "update", d.update_button);
    rect("editor", "reset", d.reset_button);
    rect("editor", "clear", d.clear_button);
    rect("editor", "red_to_move", d.red_to_move);
    rect("editor", "black_to_move", d.black_to_move);
    rect("editor", "status", d.status);
    // The palette's kinds: editor.palette.N with N = side * 7 + kind.
    for (int i = 0; i < 14; ++i) {
        std::printf("rect editor.palette.%d %d %d %d %d\n", i, d.palette.cell_x(i),
                    d.palette.cell_y(i), piece_palette::kCell, piece_palette::kCell);
    }
    cells("editor", d.area, 1);  // the editor always shows red at the bottom
}

void client_layout(client_board_dialog& d) {
    rect("client", "window", d);
    rect("client", "picture", d.picture);
    rect("client", "window_list", d.window_list);
    rect("client", "set", d.set_box);
    rect("client", "dnd", d.dnd_box);
    rect("client", "follow", d.follow_box);
    rect("client", "turned", d.turned_box);
    rect("client", "use_found", d.use_found);
}

}  // namespace

int main(int argc, char** argv) {
    XQControl* window = new XQControl();
    // zorvak-layout W H: the main window as laid out at that size.
    if (argc == 3) window->resize(0, 0, std::atoi(argv[1]), std::atoi(argv[2]));
    main_window_layout(*window);
    edit_board_dialog* editor =
        new edit_board_dialog((XQBoard::board_image ? XQBoard::board_w : 400) + 200,
                              XQBoard::board_image ? XQBoard::board_h : 433);
    editor_layout(*editor);
    client_board_dialog* client = new client_board_dialog();
    client_layout(*client);
    delete client;
    delete editor;
    delete window;
    return 0;
}
