// The position editor's window; see edit_board_dialog.h.
#include "editor/edit_board_dialog.h"

#include <FL/Fl.H>

#include <cstdio>
#include <cstring>

#include "gui/play_hooks.h"
#include "gui/xq_board.h"
#include "gui/xq_control.h"
#include "position/setup_check.h"

namespace editor {

std::function<bool(XQControl&)> mayReplaceGame = [](XQControl&) { return true; };

namespace {

edit_board_dialog* dialog = nullptr;
XQControl* target = nullptr;  // the main window that opened the editor last

void update_cb(Fl_Widget*, void*) { dialog->update(target); }
void reset_cb(Fl_Widget*, void*) { dialog->reset(); }
void clear_cb(Fl_Widget*, void*) { dialog->clear(); }
void note_cb(Fl_Widget*, void* d) {
    auto* self = static_cast<edit_board_dialog*>(d);
    self->say(self->area.note);
}

// Beside the main window, on the right where the screen has room, else on
// the left, else as far right as the screen allows.
void place_beside(Fl_Window& d, const Fl_Window& main) {
    constexpr int kGap = 12;
    const int sx = Fl::x(), sw = Fl::w();
    int x = main.x() + main.w() + kGap;
    if (x + d.w() > sx + sw) {
        x = main.x() - kGap - d.w();
        if (x < sx) x = sx + sw - d.w();
    }
    if (x < sx) x = sx;
    d.position(x, main.y());
}

}  // namespace

void openEditor(XQControl* window) {
    std::printf("Edit\n");
    target = window;
    if (!dialog) {
        // The window takes the board picture's size; without the picture,
        // the size of the main board it stands beside.
        int w = XQBoard::board_w, h = XQBoard::board_h;
        if (!XQBoard::board_image || w <= 0 || h <= 0) {
            w = window ? window->board_view.w() : 400;
            h = window ? window->board_view.h() : 433;
        }
        dialog = new edit_board_dialog(w + 200, h);
    }
    if (window && window->game) {
        dialog->load(*window->game);
        if (!dialog->shown()) place_beside(*dialog, *window);
    }
    dialog->show();
    dialog->redraw();
    std::printf("exit edit");
    std::fflush(stdout);
}

}  // namespace editor

edit_board_dialog::edit_board_dialog(int w, int h)
    : Fl_Window(w, h, "position editor"),
      area(200, 0, 600, 600),
      update_button(1, 3, 80, 20, "update"),
      reset_button(1, 30, 80, 20, "reset"),
      clear_button(1, 57, 80, 20, "clear"),
      red_to_move(88, 3, 110, 20, "red to move"),
      black_to_move(88, 30, 110, 20, "black to move"),
      palette(58, 84, &area),
      status(1, 84 + 7 * piece_palette::kCell + 2, 197, h - 86 - 7 * piece_palette::kCell),
      position(new XQ()) {
    end();
    area.position = position;
    area.callback(editor::note_cb, this);
    update_button.callback(editor::update_cb);
    update_button.tooltip("Make this position the main game");
    reset_button.callback(editor::reset_cb);
    reset_button.tooltip("The starting position");
    clear_button.callback(editor::clear_cb);
    clear_button.tooltip("Take every piece off the board");
    red_to_move.type(FL_RADIO_BUTTON);
    black_to_move.type(FL_RADIO_BUTTON);
    red_to_move.value(1);
    palette.tooltip("Choose a piece, then click squares to place it; click it again to stop");
    status.box(FL_NO_BOX);
    status.align(FL_ALIGN_INSIDE | FL_ALIGN_TOP_LEFT | FL_ALIGN_WRAP);
    status.labelsize(12);
    status.labelcolor(FL_RED);
}

edit_board_dialog::~edit_board_dialog() {
    // The members die with this object; keep the group from deleting them.
    for (Fl_Widget* w :
         std::initializer_list<Fl_Widget*>{&area, &update_button, &reset_button, &clear_button,
                                           &red_to_move, &black_to_move, &palette, &status}) {
        remove(w);
    }
    delete position;
}

void edit_board_dialog::say(const std::string& text) {
    status_text_ = text;
    status.label(status_text_.c_str());
    redraw();
}

void edit_board_dialog::set_side_to_move(int side) {
    red_to_move.value(side == 0);
    black_to_move.value(side != 0);
}

void edit_board_dialog::load(const XQ& game) {
    unsigned char list[32];
    int side = 0;
    game.exportLocations(list, side);
    position->loadLocations(list);
    set_side_to_move(side);
    area.selected = 0;
    area.choose(-1);
    say("");
}

bool edit_board_dialog::update(XQControl* main) {
    std::printf("update\n");
    const std::string problem = setupProblem(position->board, side_to_move());
    if (!problem.empty()) {
        std::printf("update refused: %s\n", problem.c_str());
        std::fflush(stdout);
        say("Not handed on: " + problem + ".");
        return false;
    }
    std::fflush(stdout);
    if (!main || !main->game) {
        hide();
        return true;
    }
    if (!editor::mayReplaceGame(*main)) return false;
    main->game->copyFrom(*position);
    // XQ keeps the side to move in its ply, so black to move is a pass.
    if (side_to_move() == 1) main->game->passMove();
    main->record_file.truncateComments(0);  // they were the old game's
    main->forget_saved_game();
    play_hooks.game_replaced();
    // The board's selection and the move list referred to the old game.
    main->board_view.selected = false;
    main->refresh_game_view();
    main->redraw();
    say("");
    hide();
    return true;
}

void edit_board_dialog::reset() {
    position->setInitialPosition();
    set_side_to_move(0);
    say("");
    redraw();
}

void edit_board_dialog::clear() {
    unsigned char none[32];
    std::memset(none, kNoSquare, sizeof none);
    position->loadLocations(none);
    area.selected = 0;
    say("");
    redraw();
}
