// The position editor's board; see edit_area.h.
#include "editor/edit_area.h"

#include <FL/Fl.H>
#include <FL/Fl_Image.H>
#include <FL/fl_draw.H>

#include "gui/board_geometry.h"
#include "gui/xq_board.h"
#include "position/setup_check.h"

namespace {

constexpr const char* kSideName[2] = {"red", "black"};
constexpr const char* kKindPlural[7] = {"kings", "advisors", "elephants", "knights",
                                        "rooks", "cannons",  "pawns"};

}  // namespace

edit_area::edit_area(int x, int y, int w, int h, const char* label)
    : Fl_Widget(x, y, w, h, label) {}

void edit_area::choose(int paletteIndex) {
    palette = paletteIndex >= 0 && paletteIndex < 14 ? paletteIndex : -1;
    if (palette >= 0) selected = 0;
    note.clear();
}

void edit_area::press(int ex, int ey, int button) {
    // The editor always shows red at the bottom.
    const BoardPoint p = click_square(ex, ey, x(), y(), 1);
    cursor_col = p.col;
    cursor_row = p.row;
    note.clear();
    if (!position) return;
    const int square = squareOf(cursor_row, cursor_col);
    if (button == FL_LEFT_MOUSE && palette >= 0) {
        const int side = palette / 7, kind = palette % 7;
        const int here = position->board[square];
        if (here && (here & 1) == side && pieceKind(here) == kind) return;
        const int code = freePieceCode(*position, side, kind);
        if (!code) {
            note = std::string("no ") + kSideName[side] + " " + kKindPlural[kind] +
                   " left to place: a side owns " + std::to_string(kPiecesOfKind[kind]);
            return;
        }
        position->removePieceOn(square);
        position->placePiece(code, square);
    } else if (button == FL_LEFT_MOUSE) {
        if (position->board[square]) {
            sel_col = cursor_col;
            sel_row = cursor_row;
            selected = 1;
        } else if (selected) {
            position->movePiece(squareOf(sel_row, sel_col), square);
            selected = 0;
        }
    } else if (button == FL_RIGHT_MOUSE) {
        position->removePieceAt(cursor_row, cursor_col);
    }
}

int edit_area::handle(int event) {
    switch (event) {
        case FL_PUSH:
            press(Fl::event_x(), Fl::event_y(), Fl::event_button());
            redraw();
            do_callback();
            return 1;
        case FL_FOCUS:
        case FL_UNFOCUS:
            return 1;
        default:
            return 0;
    }
}

void edit_area::draw() {
    const int pw = XQBoard::piece_w, ph = XQBoard::piece_h;
    if (XQBoard::board_image) {
        XQBoard::board_image->draw(x(), y(), XQBoard::board_w, XQBoard::board_h);
    } else {
        draw_plain_board(x(), y(), w(), h(), pw, ph);
    }
    if (position) {
        for (int c = 0; c <= 8; ++c) {
            for (int j = 0; j <= 9; ++j) {
                const int code = position->board[squareOf(9 - j, c)];
                if (code < 2 || code > 33) continue;
                const int px = cell_left(x(), c), py = cell_top(y(), j);
                if (XQBoard::piece_image[code]) {
                    XQBoard::piece_image[code]->draw(px, py, pw, ph);
                } else {
                    draw_plain_piece(code, px, py, pw, ph);
                }
            }
        }
    }
    draw_file_numbers(BoardFrame{x(), y(), 1.0}, 1, pw);
    fl_color(fl_rgb_color(0, 100, 100));
    fl_rect(cell_left(x(), cursor_col), cell_top(y(), 9 - cursor_row), pw, ph);
    if (selected) {
        fl_color(fl_rgb_color(255, 255, 25));
        fl_arc(cell_left(x(), sel_col), cell_top(y(), 9 - sel_row), pw, ph, 0, 360);
    }
    fl_color(fl_rgb_color(25, 255, 25));
}
