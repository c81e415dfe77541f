// The main window: construction, layout and command dispatch.  The move
// list, the game files and the statistics live in game_files.cpp.
#include "gui/xq_control.h"

#include <FL/Fl.H>
#include <FL/Fl_Button.H>
#include <FL/fl_ask.H>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cmath>
#include <cstring>

#include "gui/big5.h"
#include "gui/clock_panel.h"
#include "gui/game_info_dialog.h"
#include "gui/gui_texts.h"
#include "gui/message.h"
#include "gui/play_hooks.h"
#include "gui/question_dialog.h"
#include "gui/window_layout.h"
#include "records/safe_file.h"

XQControl* main_window = nullptr;

// The toolkit draws with one font face per text; the face must hold the
// Chinese characters as well as the Latin ones, and be drawn from its
// outlines: the Ming face's small sizes are bitmaps whose Latin letters
// stand apart ("Hel p").  The sans face has proportional Latin letters;
// the Ming one is taken where it is missing.
void choose_window_fonts() {
    Fl::set_font(FL_HELVETICA, " WenQuanYi Micro Hei,AR PL UMing TW");
    Fl::set_font(FL_HELVETICA_BOLD, "BWenQuanYi Micro Hei,AR PL UMing TW");
}
PlayHooks play_hooks;

const char* const kButtonLabels[kCommandCount + 1] = {"Games",
                                                      gui_big5::kRedWon,
                                                      gui_big5::kBlackWon,
                                                      gui_big5::kDrawn,
                                                      "@|<",
                                                      "@<",
                                                      "@>",
                                                      "@>|",
                                                      "@2<->",
                                                      "@square",
                                                      "good",
                                                      "bad",
                                                      "even",
                                                      "New",
                                                      "CLI",
                                                      "Edit",
                                                      "Hint",
                                                      "Take back",
                                                      nullptr};

const char* const kButtonTips[kCommandCount] = {
    "Games of the shown position in the learning base",
    "Red's wins",
    "Black's wins",
    "Draws",
    "To the start of the game",
    "One move back",
    "One move forward",
    "To the end of the game",
    "Turn the board round",
    "Stop the engine: it plays the best move found so far",
    "Mark the last move good (the book prefers it)",
    "Mark the last move bad (the book avoids it)",
    "Mark the last move even",
    "A new game",
    "Set up the outside client's board",
    "Set up a position in the position editor",
    "Hint (H): a short search marks a move for the side to move",
    "Take back (Ctrl+Z): the engine's last move and yours before it",
};


namespace {

XQControl* window_of(void* data) { return static_cast<XQControl*>(data); }

void button_cb(Fl_Widget* w, void* data) {
    // The label shown is the UTF-8 copy; the command table holds Big5.
    window_of(w->parent())->handle_button(kButtonLabels[reinterpret_cast<fl_intptr_t>(data)]);
}
void board_cb(Fl_Widget*, void* data) { window_of(data)->refresh_game_view(); }
void move_list_cb(Fl_Widget*, void* data) { window_of(data)->goto_selected_ply(); }
void open_cb(Fl_Widget*, void* data) { window_of(data)->open_game(nullptr); }
void save_cb(Fl_Widget*, void* data) { window_of(data)->save_game(nullptr); }
// The menu's engine side, shown at once in the menu and the lists.
void set_engine_side(XQControl* w, int side) {
    play_hooks.engine_side_command(side);
    w->show_engine_side(play_hooks.engine_side());
    w->face_engine(play_hooks.engine_side());
}
void red_engine_cb(Fl_Widget*, void* data) { set_engine_side(window_of(data), 0); }
void black_engine_cb(Fl_Widget*, void* data) { set_engine_side(window_of(data), 1); }
void both_engine_cb(Fl_Widget*, void* data) { set_engine_side(window_of(data), kBothSides); }
void no_engine_cb(Fl_Widget*, void* data) { set_engine_side(window_of(data), -1); }
// The board plays by its own copy of the controllers, so a pick reaches it
// at once; data is the side.
void choice_cb(Fl_Widget* w, void* data) {
    const int side = static_cast<int>(reinterpret_cast<fl_intptr_t>(data));
    window_of(w->parent())->choose_controller(
        side, controllerOfChoice(static_cast<Fl_Choice*>(w)->value()));
}
void close_cb(Fl_Widget* w, void*) { static_cast<XQControl*>(w)->close_window(); }
void bgthink_cb(Fl_Widget*, void*) { play_hooks.background_thinking_changed(); }
void about_cb(Fl_Widget*, void* data) { window_of(data)->about(); }
void keys_cb(Fl_Widget*, void* data) { window_of(data)->show_keys(); }
// The toggle's mark is the mode: on, the engine analyses the shown position.
void analyse_cb(Fl_Widget* w, void*) {
    const Fl_Menu_Item* item = static_cast<Fl_Menu_Bar*>(w)->mvalue();
    play_hooks.analysis_command(item && item->value());
}
void quit_cb(Fl_Widget*, void* data) { window_of(data)->quit(); }

}  // namespace

XQControl::XQControl()
    : Fl_Double_Window(kOwnWindowWidth, kOwnWindowHeight, "Tavrin"),
      menu_bar(0, 0, 400, 30),
      move_list(410, 10, 120, 200),
      stats_line(410, 250, 380, 20),
      board_view(2, 30, 400, 433),
      depth_counter(450, 280, 60, 20, "depth"),
      time_counter(550, 280, 60, 20, "time"),
      puzzle_button(450, 380, 60, 20, "Puzzle"),
      bgthink_button(550, 380, 60, 20, "BGthink"),
      message_pane(530, 10, 250, 95),
      engine_panel(530, 110, 250, 100, false),
      status_line(0, 500, kOwnWindowWidth, 20) {
    // Every place given here is only a start: lay_out puts each widget
    // where the window's size has room for it.
    move_list.format_char('@');
    move_list.column_char('\0');
    stats_line.column_widths(stats_columns);
    time_counter.label("time (s)");
    move_list.tooltip("The moves of the game: click one to show the position after it");
    stats_line.tooltip("The learning base on the shown position: games, red's wins, black's wins, draws");
    message_pane.tooltip("Messages of the game and the engine (scroll with the wheel)");
    engine_panel.tooltip("Zorvak's thinking, one line per depth: score in pawns, seconds, nodes, "
                         "nodes per second and the moves it expects");
    status_line.tooltip("Whose move it is, what Zorvak does, and the last word of the game");
    board_view.tooltip("Click a piece, then where it goes");
    depth_counter.tooltip("The least depth of Zorvak's search, in plies");
    time_counter.tooltip("Zorvak's time per move, in seconds (it may take twice that to reach the depth)");
    puzzle_button.tooltip("Puzzle: search for a mate, trying every check");
    bgthink_button.tooltip("BGthink: Zorvak thinks on your time about the reply it expects");

    for (int i = kCmdGames; i <= kCmdTakeBack; ++i) {
        // Chinese labels are shown in UTF-8; the rest are the same bytes.
        display_labels[i] = big5_to_utf8(kButtonLabels[i]);
        Fl_Button* b = new Fl_Button(410, 225, 40, 25);
        b->label(display_labels[i].c_str());
        b->box(FL_UP_BOX);
        if (i >= kCmdStart && i <= kCmdEdit)
            b->labeltype(FL_NORMAL_LABEL);  // so "@..." labels draw as symbols
        b->callback(button_cb, reinterpret_cast<void*>(static_cast<fl_intptr_t>(i)));
        b->tooltip(kButtonTips[i]);
        buttons[i] = b;
    }
    buttons[kCmdHint]->shortcut('h');
    buttons[kCmdTakeBack]->shortcut(FL_CTRL + 'z');

    menu_bar.add("&File", FL_ALT + 'f', nullptr, nullptr, FL_SUBMENU);
    menu_bar.add("&File/&Open", FL_ALT + 'o', open_cb, this);
    menu_bar.add("&File/&Save", FL_ALT + 's', save_cb, this);
    add_records_menus();
    menu_bar.add("&File/&Quit", FL_CTRL + 'q', quit_cb, this, FL_MENU_DIVIDER);
    menu_bar.add("&Zorvak", FL_ALT + 'z', nullptr, nullptr, FL_SUBMENU);
    // Radio items: the mark shows the side the engine plays.
    menu_bar.add("&Zorvak/&Red Zorvak", FL_ALT + 'r', red_engine_cb, this, FL_MENU_RADIO);
    menu_bar.add("&Zorvak/&Black Zorvak", FL_ALT + 'b', black_engine_cb, this, FL_MENU_RADIO);
    menu_bar.add("&Zorvak/Bo&th Zorvak", FL_ALT + 't', both_engine_cb, this, FL_MENU_RADIO);
    menu_bar.add("&Zorvak/&No Zorvak", FL_ALT + 'n', no_engine_cb, this,
                 FL_MENU_RADIO | FL_MENU_VALUE | FL_MENU_DIVIDER);
    menu_bar.add("&Zorvak/&Analyse", 'a', analyse_cb, this, FL_MENU_TOGGLE);
    menu_bar.add("&Help", FL_ALT + 'h', nullptr, nullptr, FL_SUBMENU);
    menu_bar.add("&Help/&Keys", FL_F + 1, keys_cb, this);
    menu_bar.add("&Help/&About", 0, about_cb, this);

    board_view.callback(board_cb, this);
    move_list.callback(move_list_cb, this);

    parent_label = big5_to_utf8(gui_big5::kParent);
    // Wide enough for "父程序" and "Zorvak" whole, each labelled by its side.
    for (int side = 0; side < 2; ++side) {
        side_labels[side] = big5_to_utf8(side == 0 ? gui_big5::kRed : gui_big5::kBlack);
        Fl_Choice* choice = new Fl_Choice(side == 0 ? 435 : 545, 330, 85, 20);
        choice->label(side_labels[side].c_str());
        choice->add("GUI");
        choice->add(parent_label.c_str());
        choice->add("Zorvak");
        choice->value(choiceOfController(SideController::GUI));
        choice->callback(choice_cb, reinterpret_cast<void*>(static_cast<fl_intptr_t>(side)));
        choice->tooltip(side == 0 ? "Who moves for red: you (GUI), the parent process or Zorvak"
                                  : "Who moves for black: you (GUI), the parent process or Zorvak");
        (side == 0 ? red_choice : black_choice) = choice;
    }
    end();

    for (Fl_Counter* c : {&depth_counter, &time_counter}) {
        c->type(FL_SIMPLE_COUNTER);
        c->step(1);
        c->precision(0);
    }
    depth_counter.range(5, 15);
    depth_counter.value(8);
    time_counter.range(0, 60);
    time_counter.value(3);
    puzzle_button.value(0);
    bgthink_button.value(1);
    bgthink_button.callback(bgthink_cb, this);
    callback(close_cb);
    clocks = std::make_unique<GameClockPanel>(*this);
    add_game_info_menu(*this);

    for (int i = 0; i < children(); ++i) {
        Fl_Widget* c = child(i);
        own_places.push_back({c, c->x(), c->y(), c->w(), c->h()});
    }
    size_range(kLeastWindowWidth, kLeastWindowHeight);
    lay_out(w(), h());

    game = board_view.game;
    use_dialogs();
    // Saves cut off by a kill leave their temporary files; the game files
    // and the learning base live in the working directory.
    safe_file::removeStaleParts(".");
    refresh_game_view();
}

void XQControl::resize(int X, int Y, int W, int H) {
    // No resizable child is set, so the group leaves the children alone and
    // lay_out places them.
    Fl_Double_Window::resize(X, Y, W, H);
    lay_out(W, H);
}

void XQControl::lay_out(int W, int H) {
    const WindowLayout l = window_layout(W, H);
    const auto place = [](Fl_Widget* w, const Box& b) { w->resize(b.x, b.y, b.w, b.h); };
    place(&menu_bar, l.menu);
    place(&board_view, l.board);
    place(&status_line, l.status);
    place(&move_list, l.move_list);
    place(&message_pane, l.message_pane);
    place(&engine_panel, l.engine_panel);
    place(&stats_line, l.stats);
    std::copy(l.stats_columns, l.stats_columns + 7, stats_columns);
    for (int i = 0; i < 4; ++i) place(buttons[kCmdGames + i], l.headings[i]);
    for (int i = 0; i < kCommandButtons; ++i) place(buttons[kCmdStart + i], l.commands[i]);
    place(buttons[kCmdHint], l.hint);
    place(buttons[kCmdTakeBack], l.take_back);
    place(&depth_counter, l.depth);
    place(&time_counter, l.time);
    place(red_choice, l.red_choice);
    place(black_choice, l.black_choice);
    place(&puzzle_button, l.puzzle);
    place(&bgthink_button, l.bgthink);
    if (clocks) {
        place(&clocks->box(0), l.red_clock);
        place(&clocks->box(1), l.black_clock);
    }
    // Anything else built with the window keeps its place relative to the
    // settings when it was put in the panel, and stays put otherwise.
    const WindowLayout own = window_layout(kOwnWindowWidth, kOwnWindowHeight);
    for (const Place& p : own_places) {
        Fl_Widget* c = p.widget;
        if (laid_out(c)) continue;
        const bool in_panel = p.x >= own.move_list.x;
        const int dx = in_panel ? l.settings.x - own.settings.x : 0;
        const int dy = in_panel ? l.settings.y - own.settings.y : 0;
        c->resize(std::clamp(p.x + dx, 0, std::max(0, W - p.w)),
                  std::clamp(p.y + dy, 0, std::max(0, H - p.h)), p.w, p.h);
    }
    redraw();
}

bool XQControl::laid_out(const Fl_Widget* w) const {
    for (const Fl_Button* b : buttons)
        if (b == w) return true;
    for (const Fl_Widget* m : std::initializer_list<const Fl_Widget*>{
             &menu_bar, &move_list, &stats_line, &board_view, &depth_counter, &time_counter,
             &puzzle_button, &bgthink_button, &message_pane, &engine_panel, &status_line,
             red_choice, black_choice})
        if (m == w) return true;
    if (clocks && (w == &clocks->box(0) || w == &clocks->box(1))) return true;
    return false;
}

XQControl::~XQControl() {
    // The member widgets die with this object; keep the group from
    // deleting them a second time.
    for (Fl_Widget* w : std::initializer_list<Fl_Widget*>{
             &menu_bar, &move_list, &stats_line, &board_view, &depth_counter, &time_counter,
             &puzzle_button, &bgthink_button, &message_pane, &engine_panel, &status_line}) {
        remove(w);
    }
    if (main_window == this) main_window = nullptr;
}

void XQControl::refresh_game_view() {
    if (clocks) clocks->sync();
    update_move_list();
    announce_game_end();
    update_side_status();
    update_stats_line();
    stats_line.redraw();
    message_pane.redraw();
    move_list.redraw();
}

int XQControl::handle_button(const char* label) {
    int command = -1;
    for (int i = 0; kButtonLabels[i]; ++i) {
        if (std::strcmp(label, kButtonLabels[i]) == 0) {
            command = i;
            break;
        }
    }
    if (command < 0) return -1;
    // While the engine searches for its own move the game must stay where
    // it is: no navigation.
    if (command <= kCmdEnd && play_hooks.engine_thinking_own_move()) return command;
    run_command(command);
    return command;
}

void XQControl::run_command(int command) {
    switch (command) {
        case kCmdStart:
            game->gotoStart();
            break;
        case kCmdBack:
            game->stepBack();
            break;
        case kCmdForward:
            game->stepForward();
            break;
        case kCmdEnd:
            game->gotoEnd();
            break;
        case kCmdFlip:
            board_view.flip ^= 1;
            redraw();
            return;
        case kCmdStop:
            play_hooks.stop_engine_command();
            return;
        case kCmdGood:
            give_verdict(kVerdictGood);
            break;
        case kCmdBad:
            give_verdict(kVerdictBad);
            break;
        case kCmdEven:
            give_verdict(kVerdictEven);
            break;
        case kCmdNew:
            if (!may_discard_game()) return;
            game->setInitialPosition();
            record_file.truncateComments(0);  // they were the old game's
            forget_saved_game();
            board_view.selected = false;
            start_new_game_messages();
            play_hooks.game_replaced();
            break;
        case kCmdClient:
            play_hooks.client_setup_command(this);
            break;
        case kCmdEdit:
            play_hooks.edit_position_command(this);
            break;
        case kCmdHint:
            play_hooks.hint_command();
            return;
        case kCmdTakeBack:
            play_hooks.take_back_command();
            break;
        default:
            return;  // heading buttons
    }
    refresh_game_view();
    if (command >= kCmdStart && command <= kCmdEnd) tell_comment();
    redraw();
}

void XQControl::face_engine(int side) {
    // Playing itself (or nothing) the engine leaves the board as it is.
    if (side != 0 && side != 1) return;
    // The player's own side at the bottom: red's when the engine plays black.
    const int flip = side == 1 ? 1 : 0;
    if (board_view.flip == flip) return;
    board_view.flip = flip;
    redraw();
}

void XQControl::tell_comment() {
    // The whole comment, however long: it goes past show_message's limit.
    const char* comment = record_file.comment(game->ply);
    if (!*comment) return;
    message_pane.add(big5_to_utf8(comment) + "\n");
}

void XQControl::set_controller(int side, SideController controller) {
    board_view.controller[side] = controller;
    (side == 0 ? red_choice : black_choice)->value(choiceOfController(controller));
}

void XQControl::about() {
    std::string text = std::string("Zorvak\n") + gui_big5::kVersionCode + " Tavrin  Dec 22 2002";
    tell_user(NoteKind::kInformation, "Zorvak", big5_to_utf8(text.c_str()), this);
}

void XQControl::alert(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list again;
    va_copy(again, args);
    const int n = std::vsnprintf(nullptr, 0, format, args);
    va_end(args);
    std::string text(n > 0 ? static_cast<std::size_t>(n) : 0, '\0');
    std::vsnprintf(text.data(), text.size() + 1, format, again);
    va_end(again);
    tell_user(NoteKind::kAlert, "Zorvak", text, this);
}

void XQControl::show_keys() {
    static const char kKeys[] =
        "Alt+O  Open a game (.icc, .pgn)\n"
        "Alt+S  Save the game\n"
        "Ctrl+Q  Quit\n"
        "Ctrl+C  Copy the shown position as FEN\n"
        "Ctrl+V  Paste a FEN as a new game\n"
        "Alt+R / Alt+B / Alt+T / Alt+N  Zorvak plays red / black / both sides / no side\n"
        "H  Hint: a move for the side to move\n"
        "A  Analysis on/off: Zorvak studies the position shown, playing nothing\n"
        "Ctrl+Z  Take back the last moves\n"
        "F1  These keys\n"
        "Alt+F, Alt+Z, Alt+H  The File, Zorvak and Help menus\n"
        "Mouse: click a piece, then where it goes; right click marks a square;\n"
        "the wheel scrolls the move list and the messages.";
    const std::string title = big5_to_utf8(gui_big5::kKeysTitle);
    tell_user(NoteKind::kInformation, title, kKeys, this);
}

void XQControl::quit() { close_window(); }

void XQControl::start_new_game_messages() {
    message_pane.value("");
    engine_panel.value("");
    show_message("%s", gui_big5::kNewGameLine);
    if (clocks) clocks->new_game();
}

void XQControl::update_side_status() {
    const GameEnd& ended = game_end();
    if (ended.over() && game->ply == game->historyLength) {
        status_line.set_side(game_end_text(ended));
        return;
    }
    status_line.set_side((game->ply & 1) == 0 ? gui_big5::kRedToMove : gui_big5::kBlackToMove);
}
