// The board widget: pictures, drawing and mouse input; see xq_board.h.
#include "gui/xq_board.h"

#include <FL/Fl.H>
#include <FL/Fl_Image.H>
#include <FL/Fl_Shared_Image.H>
#include <FL/Fl_XPM_Image.H>
#include <FL/fl_draw.H>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "gui/board_geometry.h"
#include "gui/board_marks.h"
#include "gui/gui_texts.h"
#include "gui/message.h"
#include "gui/play_hooks.h"
#include "gui/xq_control.h"
#include "position/game_end.h"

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
// Where each picture was read, for its scaled copies; "" when it was not.
std::string board_path;
std::string kind_path[2][7];

bool readable(const std::string& path) { return access(path.c_str(), R_OK) == 0; }

// The toolkit yields no image, or an empty one, for a file it cannot read.
Fl_Image* load_picture(const char* relative, std::string* found) {
    std::string path = XQBoard::find_picture(relative);
    Fl_Shared_Image* image = path.empty() ? nullptr : Fl_Shared_Image::get(path.c_str());
    if (image && (image->w() <= 0 || image->h() <= 0 || image->count() == 0)) {
        image->release();
        image = nullptr;
    }
    if (!image) missing_pictures += std::string(missing_pictures.empty() ? "" : ", ") + relative;
    *found = image ? path : "";
    return image;
}

// A smoothly scaled copy of a picture file (bilinear, transparency kept as
// alpha), or null.
Fl_Image* smooth_copy(const std::string& path, int w, int h) {
    if (path.empty() || w <= 0 || h <= 0) return nullptr;
    Fl_XPM_Image xpm(path.c_str());
    if (xpm.w() <= 0 || xpm.h() <= 0) return nullptr;
    // Transparent pixels take the board's colour, so the blended rims of
    // the pieces do not darken.
    Fl_RGB_Image rgb(&xpm, fl_rgb_color(232, 200, 140));
    const Fl_RGB_Scaling before = Fl_RGB_Image::RGB_scaling();
    Fl_RGB_Image::RGB_scaling(FL_RGB_SCALING_BILINEAR);
    Fl_Image* copy = rgb.copy(w, h);
    Fl_RGB_Image::RGB_scaling(before);
    return copy;
}

// The pictures at one size other than their own: that of the board last
// drawn scaled.  Made again when the size changes.
struct ScaledPictures {
    int board_w = 0, board_h = 0, piece_w = 0, piece_h = 0;
    Fl_Image* board = nullptr;
    Fl_Image* kind[2][7] = {};

    void make(int bw, int bh, int pw, int ph) {
        if (bw == board_w && bh == board_h && pw == piece_w && ph == piece_h) return;
        delete board;
        board = smooth_copy(board_path, bw, bh);
        for (int side = 0; side < 2; ++side) {
            for (int k = 0; k < 7; ++k) {
                delete kind[side][k];
                kind[side][k] = smooth_copy(kind_path[side][k], pw, ph);
            }
        }
        board_w = bw, board_h = bh, piece_w = pw, piece_h = ph;
    }
};
ScaledPictures scaled_pictures;

}  // namespace

// An installed program finds the pictures in the data folder beside its
// bin/ folder.  Only a program of the build tree (or one that does not know
// where it is) looks into the source tree, so an installed copy never
// shows the pictures of the checkout it was built from.
bool XQBoard::runs_from_build_tree() {
#ifdef ZORVAK_BINARY_DIR
    if (executable_dir.empty()) return true;
    char* build = realpath(ZORVAK_BINARY_DIR, nullptr);
    char* here = realpath(executable_dir.c_str(), nullptr);
    const bool same = build && here && std::strcmp(build, here) == 0;
    std::free(build);
    std::free(here);
    return same;
#else
    return executable_dir.empty();
#endif
}

std::string XQBoard::find_picture(const char* relative) {
    if (readable(relative)) return relative;
    if (!executable_dir.empty()) {
        for (const char* up : {"/", "/../", "/" ZORVAK_DATA_FROM_BIN "/"}) {
            std::string path = executable_dir + up + relative;
            if (readable(path)) return path;
        }
    }
#ifdef ZORVAK_SOURCE_DIR
    if (runs_from_build_tree()) {
        std::string path = std::string(ZORVAK_SOURCE_DIR) + "/" + relative;
        if (readable(path)) return path;
    }
#endif
    return "";
}

void XQBoard::load_images() {
    if (images_loaded) return;
    images_loaded = true;
    board_image = load_picture("img/board.xpm", &board_path);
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
            kinds[side][kind] = load_picture(name, &kind_path[side][kind]);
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
void draw_plain_board(int wx, int wy, int w, int h, int pw, int ph, double scale) {
    fl_color(fl_rgb_color(232, 200, 140));
    fl_rectf(wx, wy, w, h);
    fl_color(FL_BLACK);
    const BoardFrame f{wx, wy, scale};
    auto cx = [&](int sc) { return cell_left(f, sc) + pw / 2; };
    auto cy = [&](int sr) { return cell_top(f, sr) + ph / 2; };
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

BoardFrame XQBoard::frame() const { return widget_frame(x(), y(), w(), h()); }

int XQBoard::square_left(int row, int col) const {
    return cell_left(frame(), screen_cell(row, col, flip).sc);
}

int XQBoard::square_top(int row, int col) const {
    return cell_top(frame(), screen_cell(row, col, flip).sr);
}

int XQBoard::cell_w() const { return scaled(frame(), piece_w); }

int XQBoard::cell_h() const { return scaled(frame(), piece_h); }

BoardPoint XQBoard::square_at(int ex, int ey) const { return click_square(ex, ey, frame(), flip); }

void XQBoard::ask_hint() {
    std::memcpy(hint_board_, game->board, sizeof hint_board_);
    hint_side_ = game->ply & 1;
    hint_ = 0;
}

bool XQBoard::show_hint(MoveCode move) {
    hint_ = 0;
    if (hint_side_ != (game->ply & 1) || std::memcmp(hint_board_, game->board, 90) != 0)
        return false;
    hint_ = move;
    redraw();
    return true;
}

MoveCode XQBoard::shown_hint() const {
    if (hint_ == 0 || hint_side_ != (game->ply & 1)) return 0;
    return std::memcmp(hint_board_, game->board, 90) == 0 ? hint_ : 0;
}

void draw_file_numbers(const BoardFrame& f, int flip, int cell_w, int outside_band) {
    // Each side counts the files from its own right: black 1 to 9, red in
    // Chinese numerals, as the move texts do.  The side at the top of the
    // board has its numbers along the top edge.
    static const char* const kRedNumerals[9] = {"\u4e00", "\u4e8c", "\u4e09", "\u56db", "\u4e94",
                                                "\u516d", "\u4e03", "\u516b", "\u4e5d"};
    static const char* const kBlackNumbers[9] = {"1", "2", "3", "4", "5", "6", "7", "8", "9"};
    fl_color(fl_rgb_color(110, 60, 20));
    int band, top, bottom;
    if (outside_band > 0) {
        // In the bands above and below the picture, clear of the pieces.
        fl_font(FL_HELVETICA_BOLD, kNumberFontSize);
        band = outside_band;
        top = f.y - band;
        bottom = f.y + scaled(f, kBoardHeight);
    } else {
        fl_font(FL_HELVETICA_BOLD, std::max(8, scaled(f, 10)));
        band = scaled(f, 11);
        top = f.y - 1;
        bottom = f.y + scaled(f, kBoardHeight) - band;
    }
    for (int sc = 0; sc <= 8; ++sc) {
        const int col = flip ? sc : 8 - sc;
        const char* black = kBlackNumbers[col];
        const char* red = kRedNumerals[8 - col];
        const int left = cell_left(f, sc), width = cell_w;
        fl_draw(flip ? black : red, left, top, width, band, FL_ALIGN_CENTER);
        fl_draw(flip ? red : black, left, bottom, width, band, FL_ALIGN_CENTER);
    }
}

void XQBoard::draw() {
    fl_push_clip(x(), y(), w(), h());
    const BoardFrame f = frame();
    // At the pictures' own size they are drawn as they are, pixel for pixel.
    const bool own_size = f.scale == 1.0;
    const int pw = cell_w(), ph = cell_h();
    if (!own_size) scaled_pictures.make(scaled(f, board_w), scaled(f, board_h), pw, ph);
    Fl_Image* board_picture = own_size ? board_image : scaled_pictures.board;
    // The number bands take the board's wood colour, a little darker.
    fl_color(fl_rgb_color(214, 178, 120));
    fl_rectf(x(), y(), w(), h());
    if (board_picture) {
        board_picture->draw(f.x, f.y, board_picture->w(), board_picture->h());
    } else {
        draw_plain_board(f.x, f.y, scaled(f, kBoardWidth), scaled(f, kBoardHeight), pw, ph,
                         f.scale);
    }
    for (int sc = 0; sc <= 8; ++sc) {
        for (int sr = 0; sr <= 9; ++sr) {
            int row = flip ? 9 - sr : sr;
            int col = flip ? sc : 8 - sc;
            int code = game->board[squareOf(row, col)];
            if (code < 2 || code > 33) continue;
            int px = cell_left(f, sc), py = cell_top(f, sr);
            Fl_Image* picture =
                own_size ? piece_image[code] : scaled_pictures.kind[code & 1][pieceKind(code)];
            if (picture) {
                picture->draw(px, py, pw, ph);
            } else {
                draw_plain_piece(code, px, py, pw, ph);
            }
        }
    }
    draw_file_numbers(f, flip, pw, kNumberBand);
    draw_marks();
    // Marks keep their one-pixel lines at the board's own size and thicken
    // with it.
    if (!own_size) fl_line_style(FL_SOLID, std::max(1, scaled(f, 1.0)));
    // A hint is for the position it was asked for; once another is shown it
    // is forgotten, and coming back to that position does not bring it back.
    if (!shown_hint()) hint_ = 0;
    if (const MoveCode hint = hint_) {
        // Two squares framed twice over in blue: where the hinted piece is
        // and where it goes.
        fl_color(fl_rgb_color(40, 80, 255));
        for (int sq : {moveFrom(hint), moveTo(hint)}) {
            if (sq >= 90) continue;
            const int px = square_left(sq / 9, sq % 9), py = square_top(sq / 9, sq % 9);
            for (int i = 0; i < 3; ++i) fl_rect(px + i, py + i, pw - 2 * i, ph - 2 * i);
        }
    }
    if (!own_size) fl_line_style(0);
    fl_pop_clip();
}

std::string XQBoard::shown_position() const {
    std::string key(reinterpret_cast<const char*>(game->board), sizeof game->board);
    key += static_cast<char>(game->ply & 1);
    return key;
}

void XQBoard::draw_marks() {
    if (selected && shown_position() != selected_on_) selected = false;
    // Each mark is drawn in the box of the piece on its square.
    const int pw = cell_w(), ph = cell_h();
    auto at = [&](int square, void (*mark)(int, int, int, int)) {
        if (square < 0 || square >= 90) return;
        mark(square_left(square / 9, square % 9), square_top(square / 9, square % 9), pw, ph);
    };
    if (game->ply > 0) {
        const MoveEntry& last = game->history[game->ply - 1];
        at(last.from, draw_move_from_mark);
        at(last.to, draw_move_to_mark);
    }
    for (int side = 0; side < 2; ++side) at(checkedKingSquare(*game, side), draw_check_ring);
    // The frame marks the last click on a piece, not an empty square left
    // behind by a move or a refused one.
    const int clicked = squareOf(cursor_row, cursor_col);
    if (game->board[clicked]) at(clicked, draw_click_frame);
    if (selected) {
        const int from = squareOf(sel_row, sel_col);
        at(from, draw_selection_ring);
        bool targets[90];
        legalTargets(*game, from, targets);
        for (int to = 0; to < 90; ++to)
            if (targets[to]) at(to, draw_target_dot);
    }
}

int XQBoard::handle(int event) {
    switch (event) {
        case FL_PUSH: {
            BoardPoint p = square_at(Fl::event_x(), Fl::event_y());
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
    if (selected && shown_position() != selected_on_) selected = false;
    int s = game->ply & 1;
    int t = s ^ 1;
    // A click the board cannot take says why, in the pane and the status line.
    if (controller[s] != SideController::GUI || play_hooks.engine_thinking_own_move()) {
        show_message("%s", controller[s] == SideController::Parent ? gui_big5::kParentToMove
                                                                  : gui_big5::kEngineToMove);
        redraw();
        return;
    }
    // A game lost on time takes no further move at its end.
    if (game->ply == game->historyLength && main_window && main_window->game == game &&
        main_window->game_end().reason == GameEndReason::TimeForfeit) {
        selected = false;
        show_message("%s", gui_big5::kGameIsOver);
        redraw();
        return;
    }
    // Against an engine or the parent, moves go in at the end of the game.
    if (controller[t] != SideController::GUI && game->ply != game->historyLength) {
        game->gotoEnd();
        selected = false;
        show_message("%s", gui_big5::kAtEndOnly);
        redraw();
        do_callback();
        return;
    }
    int code = game->board[squareOf(cursor_row, cursor_col)];
    if (code != 0 && (code & 1) == s) {
        sel_col = cursor_col;
        sel_row = cursor_row;
        selected = true;
        selected_on_ = shown_position();
        redraw();
        return;
    }
    if (!selected && code != 0) show_message("%s", gui_big5::kNotSideToMove);
    if (selected) {
        const int from = squareOf(sel_row, sel_col), to = squareOf(cursor_row, cursor_col);
        switch (refuseMove(*game, from, to)) {
            case MoveRefusal::Allowed:
                // Refused only at the history's limit.
                if (!game->makeMoveAt(sel_row, sel_col, cursor_row, cursor_col, XQ::kValidate))
                    show_message("%s", gui_big5::kGameFull);
                break;
            case MoveRefusal::LeavesCheck:
                show_message("%s", gui_big5::kLeavesCheck);
                break;
            case MoveRefusal::KingsFacing:
                show_message("%s", gui_big5::kKingsFacing);
                break;
            case MoveRefusal::NotAMove:
                show_message("%s", judgeGameEnd(*game).over() ? gui_big5::kGameIsOver
                                                              : gui_big5::kCannotGoThere);
                break;
        }
        do_callback();
        selected = false;
    }
    redraw();
}
