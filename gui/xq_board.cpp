// The board widget: pictures, drawing and mouse input; see xq_board.h.
#include "gui/xq_board.h"

#include <FL/Fl.H>
#include <FL/Fl_Image.H>
#include <FL/Fl_Shared_Image.H>
#include <FL/fl_draw.H>
#include <unistd.h>

#include <cstdio>

#include "gui/board_geometry.h"
#include "gui/play_hooks.h"

Fl_Image* XQBoard::board_image = nullptr;
int XQBoard::board_w = 0;
int XQBoard::board_h = 0;
Fl_Image* XQBoard::piece_image[34] = {};
int XQBoard::piece_w = 40;
int XQBoard::piece_h = 40;
std::string XQBoard::executable_dir;

namespace {

bool images_loaded = false;
std::string missing_pictures;  // named together in one line on standard error

bool readable(const std::string& path) { return access(path.c_str(), R_OK) == 0; }

// The toolkit yields no image, or an empty one, for a file it cannot read.
Fl_Image* load_picture(const char* relative) {
    std::string path = XQBoard::find_picture(relative);
    Fl_Shared_Image* image = path.empty() ? nullptr : Fl_Shared_Image::get(path.c_str());
    if (image && (image->w() <= 0 || image->h() <= 0 || image->count() == 0)) {
        image->release();
        image = nullptr;
    }
    if (!image) missing_pictures += std::string(missing_pictures.empty() ? "" : ", ") + relative;
    return image;
}

}  // namespace

std::string XQBoard::find_picture(const char* relative) {
    if (readable(relative)) return relative;
    if (!executable_dir.empty()) {
        for (const char* up : {"/", "/../"}) {
            std::string path = executable_dir + up + relative;
            if (readable(path)) return path;
        }
    }
#ifdef ZORVAK_SOURCE_DIR
    std::string path = std::string(ZORVAK_SOURCE_DIR) + "/" + relative;
    if (readable(path)) return path;
#endif
    return "";
}

void XQBoard::load_images() {
    if (images_loaded) return;
    images_loaded = true;
    board_image = load_picture("img/board.xpm");
    if (board_image) {
        board_w = board_image->w();
        board_h = board_image->h();
    }
    // One picture per kind and side, shared by all pieces of that kind.
    Fl_Image* kinds[2][7];
    for (int kind = 0; kind < 7; ++kind) {
        for (int side = 0; side < 2; ++side) {
            char name[32];
            std::snprintf(name, sizeof name, "img/%s%d.xpm", side ? "Blue" : "Red", kind);
            kinds[side][kind] = load_picture(name);
        }
    }
    for (int p = 2; p <= 33; ++p) piece_image[p] = kinds[p & 1][pieceKind(p)];
    if (!missing_pictures.empty()) {
        std::fprintf(stderr,
                     "zorvak: cannot read %s; drawing a plain board and lettered pieces "
                     "instead\n",
                     missing_pictures.c_str());
    }
    if (piece_image[2]) {
        piece_w = piece_image[2]->w();
        piece_h = piece_image[2]->h();
    }
}

XQBoard::XQBoard(int x, int y, int w, int h, const char* label)
    : Fl_Widget(x, y, w, h, label), game(new XQ()) {
    load_images();
}

XQBoard::~XQBoard() { delete game; }

// Board without its picture: the lines through the square centres, the
// river gap and the palace diagonals.
void draw_plain_board(int wx, int wy, int w, int h, int pw, int ph) {
    fl_color(fl_rgb_color(232, 200, 140));
    fl_rectf(wx, wy, w, h);
    fl_color(FL_BLACK);
    auto cx = [&](int sc) { return cell_left(wx, sc) + pw / 2; };
    auto cy = [&](int sr) { return cell_top(wy, sr) + ph / 2; };
    for (int sr = 0; sr <= 9; ++sr) fl_line(cx(0), cy(sr), cx(8), cy(sr));
    for (int sc = 0; sc <= 8; ++sc) {
        if (sc == 0 || sc == 8) {
            fl_line(cx(sc), cy(0), cx(sc), cy(9));
        } else {
            fl_line(cx(sc), cy(0), cx(sc), cy(4));
            fl_line(cx(sc), cy(5), cx(sc), cy(9));
        }
    }
    for (int top : {0, 7}) {
        fl_line(cx(3), cy(top), cx(5), cy(top + 2));
        fl_line(cx(5), cy(top), cx(3), cy(top + 2));
    }
}

void draw_plain_piece(int code, int px, int py, int pw, int ph) {
    bool red = (code & 1) == 0;
    fl_color(fl_rgb_color(250, 235, 200));
    fl_pie(px, py, pw, ph, 0, 360);
    fl_color(red ? fl_rgb_color(200, 0, 0) : fl_rgb_color(0, 0, 180));
    fl_arc(px, py, pw, ph, 0, 360);
    char letter[2] = {kPlainPieceLetters[pieceKind(code)], 0};
    fl_font(FL_HELVETICA_BOLD, ph / 2);
    fl_draw(letter, px, py, pw, ph, FL_ALIGN_CENTER);
}

void XQBoard::draw() {
    fl_push_clip(x(), y(), w(), h());
    if (board_image) {
        board_image->draw(x(), y(), board_w, board_h);
    } else {
        draw_plain_board(x(), y(), w(), h(), piece_w, piece_h);
    }
    for (int sc = 0; sc <= 8; ++sc) {
        for (int sr = 0; sr <= 9; ++sr) {
            int row = flip ? 9 - sr : sr;
            int col = flip ? sc : 8 - sc;
            int code = game->board[squareOf(row, col)];
            if (code < 2 || code > 33) continue;
            int px = cell_left(x(), sc), py = cell_top(y(), sr);
            if (piece_image[code]) {
                piece_image[code]->draw(px, py, piece_w, piece_h);
            } else {
                draw_plain_piece(code, px, py, piece_w, piece_h);
            }
        }
    }
    auto mark = [&](int row, int col, bool frame) {
        ScreenCell c = screen_cell(row, col, flip);
        int px = cell_left(x(), c.sc), py = cell_top(y(), c.sr);
        if (frame) {
            fl_rect(px, py, piece_w, piece_h);
        } else {
            fl_arc(px, py, piece_w, piece_h, 0, 360);
        }
    };
    fl_color(fl_rgb_color(0, 100, 100));
    mark(cursor_row, cursor_col, true);
    if (selected) {
        fl_color(fl_rgb_color(255, 255, 25));
        mark(sel_row, sel_col, false);
    }
    if (game->ply > 0) {
        fl_color(fl_rgb_color(25, 255, 25));
        int to = game->history[game->ply - 1].to;
        if (to < 90) mark(to / 9, to % 9, false);
    }
    fl_pop_clip();
}

int XQBoard::handle(int event) {
    switch (event) {
        case FL_PUSH: {
            BoardPoint p = click_square(Fl::event_x(), Fl::event_y(), x(), y(), flip);
            cursor_col = p.col;
            cursor_row = p.row;
            if (Fl::event_button() == FL_LEFT_MOUSE) {
                click_left();
            } else if (Fl::event_button() == FL_RIGHT_MOUSE) {
                redraw();
            }
            return 1;
        }
        case FL_FOCUS:
        case FL_UNFOCUS:
            return 1;
        default:
            // Everything but a click gives the engine a chance to react, in
            // particular the release that ends a move.
            play_hooks.think_step(this);
            return 0;
    }
}

void XQBoard::click_left() {
    int s = game->ply & 1;
    int t = s ^ 1;
    if (controller[s] != SideController::GUI || play_hooks.engine_thinking_own_move()) {
        redraw();
        return;
    }
    // Against an engine or the parent, moves go in at the end of the game.
    if (controller[t] != SideController::GUI && game->ply != game->historyLength) {
        game->gotoEnd();
        redraw();
        do_callback();
        return;
    }
    int code = game->board[squareOf(cursor_row, cursor_col)];
    if (code != 0 && (code & 1) == s) {
        sel_col = cursor_col;
        sel_row = cursor_row;
        selected = true;
        redraw();
        return;
    }
    if (selected) {
        game->makeMoveAt(sel_row, sel_col, cursor_row, cursor_col, XQ::kValidate);
        do_callback();
        selected = false;
    }
    redraw();
}
