// Program entry of the window program: connects the window's hooks to the
// play, client and editor folders, builds the main window and runs the
// toolkit's event loop, with the play folder's start-up steps in between.
#include <FL/Fl.H>
#include <FL/Fl_PNG_Image.H>
#include <FL/Fl_Shared_Image.H>
#include <FL/Fl_Window.H>
#include <FL/fl_ask.H>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/options.h"
#include "client/client_board_dialog.h"
#include "client/client_settings.h"
#include "client/follow.h"
#include "client/x11_window_system.h"
#include "editor/edit_board_dialog.h"
#include "gui/message.h"
#include "gui/play_hooks.h"
#include "gui/xq_control.h"
#include "play/engine_menu.h"
#include "play/window_commands.h"

namespace {

// The outside client's words reach the pane once one has been set up (its
// settings file was there, or the setup dialog was opened); before that no
// one asked for one, and a missing window is no news.
bool outside_client_set_up = false;

std::string executable_dir() {
    char path[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return "";
    std::string p(path, n);
    std::size_t slash = p.rfind('/');
    return slash == std::string::npos ? "" : p.substr(0, slash);
}

// Every window of the program carries the class and the icon of its menu
// entry, so that the desktop shows them as Zorvak's: the icon installed
// beside the pictures' folder, or the source tree's.
void dress_windows() {
    Fl_Window::default_xclass("zorvak");
    for (const char* name : {"share/icons/hicolor/48x48/apps/zorvak.png", "package/icons/zorvak-48.png"}) {
        const std::string path = XQBoard::find_picture(name);
        if (path.empty()) continue;
        Fl_PNG_Image icon(path.c_str());
        if (icon.w() <= 0) continue;
        Fl_Window::default_icon(&icon);  // copied
        return;
    }
}

void connect_hooks() {
    play_hooks.think_step = think_step;
    play_hooks.engine_thinking_own_move = engine_thinking_own_move;
    play_hooks.engine_side_command = engine_side_command;
    play_hooks.stop_engine_command = stop_engine_command;
    play_hooks.hint_command = hint_command;
    play_hooks.analysis_command = analysis_command;
    play_hooks.analysing = analysing;
    play_hooks.take_back_command = take_back_command;
    play_hooks.engine_side = engine_side;
    play_hooks.engine_player_name = engine_player_name;
    play_hooks.game_replaced = game_replaced_command;
    play_hooks.background_thinking_changed = background_thinking_command;
    play_hooks.client_setup_command = [](XQControl*) {
        outside_client_set_up = true;
        client::openClientSetup();
    };
    play_hooks.edit_position_command = editor::openEditor;
    editor::mayReplaceGame = [](XQControl& window) { return window.may_discard_game(); };
}

// The screen link: settings from client.sav, and the moves read from the
// outside board entered as the mouse would enter them.
void start_screen_link(XQControl* window) {
    outside_client_set_up = access(client::kClientSettingsFile, F_OK) == 0;
    client::loadClientSettings();
    client::FollowHooks hooks;
    XQBoard* board = &window->board_view;
    hooks.game = board->game;
    hooks.canRead = [window](int side) {
        Fl_Choice* choice = side == 0 ? window->red_choice : window->black_choice;
        return (!choice || choice->value() == static_cast<int>(SideController::GUI)) && !play_hooks.engine_thinking_own_move();
    };
    hooks.enterMove = [board](int from, int to) {
        XQ& g = *board->game;
        g.gotoEnd();
        if (!g.makeMove(static_cast<unsigned char>(from), static_cast<unsigned char>(to), 1))
            return false;
        board->selected = false;
        board->do_callback();
        board->redraw();
        play_hooks.think_step(board);
        return true;
    };
    hooks.say = [](const char* text) {
        if (outside_client_set_up) show_message("%s", text);
    };
    hooks.takePosition = client::takePositionInto(window);
    client::startScreenLink(std::move(hooks));
}

}  // namespace

int main(int argc, char** argv) {
    keep_standard_streams();
    StartOptions options;
    const int status = apply_start_options(argc, argv, options);
    if (status >= 0) return status;
    if (!std::getenv("DISPLAY") || !*std::getenv("DISPLAY")) {
        std::fprintf(stderr,
                     "zorvak: no display (DISPLAY is not set).  Run it on a desktop, or "
                     "under a virtual display: xvfb-run build/zorvak\n");
        return 1;
    }
    XQBoard::executable_dir = executable_dir();
    fl_register_images();
    choose_window_fonts();
    dress_windows();
    connect_hooks();

    XQControl* window = new XQControl();
    main_window = window;
    window->show(1, argv);                 // only the program name: options are not read
    client::installDesktopWindowSystem();  // the outside client's windows and mouse
    start_parent_protocol(window);
    create_engine(window);
    start_engine_choice(window->menu_bar);
    Fl::lock();  // the main thread holds it except while the loop waits
    start_coordination_timer(window);
    start_screen_link(window);
    // "zorvak game.pgn": the game named opens at once, as by File/Open.
    if (!options.game_file.empty()) window->open_game(options.game_file.c_str());
    return Fl::run();
}
