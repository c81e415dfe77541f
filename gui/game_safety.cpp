// The main window's guards against lost work: the question before a game
// with unsaved moves is thrown away, the name and overwrite question of
// Save, the close box, and the side lists kept in step with the engine.
#include <FL/Fl.H>
#include <FL/fl_ask.H>
#include <sys/stat.h>

#include <algorithm>
#include <string>

#include "gui/big5.h"
#include "gui/clock_panel.h"
#include "gui/file_chooser.h"
#include "gui/game_view.h"
#include "gui/gui_texts.h"
#include "gui/play_hooks.h"
#include "gui/question_dialog.h"
#include "gui/xq_control.h"

namespace {

// The question dialog with Big5 texts, titled by what it asks about; the
// answer is the button's number.  Enter and Escape are b0.
int ask_in_dialog(const std::string& question, const char* b0, const char* b1, const char* b2) {
    const std::string q = big5_to_utf8(question.c_str());
    const std::string title = big5_to_utf8(b2 ? gui_big5::kNotSaved : gui_big5::kReplaceTitle);
    const std::string t0 = big5_to_utf8(b0), t1 = big5_to_utf8(b1);
    const std::string t2 = b2 ? big5_to_utf8(b2) : std::string();
    return ask_question(title, q, t0.c_str(), t1.c_str(), b2 ? t2.c_str() : nullptr, main_window);
}

bool exists(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

}  // namespace

void XQControl::use_dialogs() { ask_user = ask_in_dialog; }

bool XQControl::may_discard_game() {
    if (!unsaved()) return true;
    switch (ask_user(gui_big5::kNotSaved, gui_big5::kCancelButton, gui_big5::kSaveButton,
                gui_big5::kDontSaveButton)) {
        case 1:
            return save_game(nullptr) == 1;
        case 2:
            return true;
        default:
            return false;  // Cancel, or the dialog closed
    }
}

void XQControl::forget_saved_game() {
    saved_moves.clear();
    saved_path.clear();
    if (clocks) clocks->new_game();  // a new game: the clocks are full again
}

std::string XQControl::save_path_for(const ChosenFile& chosen) {
    const std::string path = save_name_for(chosen);
    if (path != saved_path && exists(path)) {
        const int n = std::snprintf(nullptr, 0, gui_big5::kReplaceQuestion, path.c_str());
        std::string question(n > 0 ? static_cast<std::size_t>(n) : 0, '\0');
        std::snprintf(question.data(), question.size() + 1, gui_big5::kReplaceQuestion,
                      path.c_str());
        if (ask_user(question, gui_big5::kCancelButton, gui_big5::kReplaceButton, nullptr) != 1)
            return "";
    }
    return path;
}

void XQControl::close_window() {
    // Escape reaches a window as a close request; it must not end a game.
    if (Fl::event() == FL_SHORTCUT && Fl::event_key() == FL_Escape) return;
    if (!may_discard_game()) return;
    // The program ends with its main window, dialogs included.
    while (Fl_Window* w = Fl::first_window()) w->hide();
}

namespace {

void mark_engine_menu(Fl_Menu_Bar& menu, int side) {
    static const char* const kItems[kBothSides + 2] = {
        "&Zorvak/&No Zorvak", "&Zorvak/&Red Zorvak", "&Zorvak/&Black Zorvak",
        "&Zorvak/Bo&th Zorvak"};
    const Fl_Menu_Item* item = menu.find_item(kItems[side + 1]);
    if (item) const_cast<Fl_Menu_Item*>(item)->setonly();
    menu.redraw();
}

}  // namespace

void XQControl::show_engine_side(int side) {
    mark_engine_menu(menu_bar, side);
    if (const Fl_Menu_Item* item = menu_bar.find_item("&Zorvak/&Analyse")) {
        Fl_Menu_Item* analyse = const_cast<Fl_Menu_Item*>(item);
        if (play_hooks.analysing())
            analyse->set();
        else
            analyse->clear();
    }
    for (int s = 0; s < 2; ++s) {
        // A side the parent process controls stays the parent's: it may
        // still send its commands while the engine thinks there.
        if (enginePlays(side, s) && board_view.controller[s] != SideController::Parent)
            set_controller(s, SideController::Engine);
        else if (board_view.controller[s] == SideController::Engine)
            set_controller(s, SideController::GUI);
    }
}

void XQControl::choose_controller(int side, SideController value) {
    const int engine = play_hooks.engine_side();
    if (value == SideController::Engine) {
        // "Zorvak" on the other side as well: the engine plays itself.
        const int wanted = enginePlays(engine, 1 - side) ? kBothSides : side;
        if (engine != wanted) play_hooks.engine_side_command(wanted);
        show_engine_side(wanted);
        face_engine(play_hooks.engine_side());
        return;
    }
    if (enginePlays(engine, side)) {
        // The engine keeps the other side, if it played both.
        const int kept = engine == kBothSides ? 1 - side : -1;
        play_hooks.engine_side_command(kept);
        mark_engine_menu(menu_bar, kept);
    }
    set_controller(side, value);
}
