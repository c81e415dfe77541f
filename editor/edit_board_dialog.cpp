// The position editor's window; see edit_board_dialog.h.
#include "editor/edit_board_dialog.h"

#include <cstdio>

#include "gui/xq_board.h"
#include "gui/xq_control.h"

namespace editor {

namespace {

edit_board_dialog* dialog = nullptr;
XQControl* target = nullptr;  // the main window that opened the editor last

void update_cb(Fl_Widget*, void*) { dialog->update(target); }
void reset_cb(Fl_Widget*, void*) { dialog->reset(); }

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
    dialog->show();
    dialog->area.selected = 0;
    dialog->area.redraw();
    std::printf("exit edit");
    std::fflush(stdout);
}

}  // namespace editor

edit_board_dialog::edit_board_dialog(int w, int h)
    : Fl_Window(w, h, "client board setup"),
      area(200, 0, 600, 600),
      update_button(1, 3, 80, 20, "update"),
      reset_button(1, 30, 80, 20, "reset"),
      position(new XQ()) {
    end();
    area.position = position;
    update_button.callback(editor::update_cb);
    reset_button.callback(editor::reset_cb);
}

edit_board_dialog::~edit_board_dialog() {
    // The members die with this object; keep the group from deleting them.
    for (Fl_Widget* w : std::initializer_list<Fl_Widget*>{&area, &update_button, &reset_button}) {
        remove(w);
    }
    delete position;
}

void edit_board_dialog::update(XQControl* main) {
    std::printf("update\n");
    std::fflush(stdout);
    if (main && main->game) {
        main->game->copyFrom(*position);
        // The board's selection and the move list referred to the old game.
        main->board_view.selected = false;
        main->refresh_game_view();
        main->redraw();
    }
    hide();
}

void edit_board_dialog::reset() {
    position->setInitialPosition();
    redraw();
}
