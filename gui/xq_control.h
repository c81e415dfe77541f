// XQControl: the main window.  It lays out the board widget, the move list,
// the statistics line, the message pane, the engine settings, the two
// side-controller lists, the heading and command buttons and the menu bar,
// and carries out the window's commands on the board's game.  The play folder
// reads its settings and calls refresh_game_view after the engine's moves.
#pragma once

#include <FL/Fl_Check_Button.H>
#include <FL/Fl_Choice.H>
#include <FL/Fl_Counter.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Hold_Browser.H>
#include <FL/Fl_Menu_Bar.H>
#include <FL/Fl_Select_Browser.H>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gui/file_chooser.h"
#include "gui/game_view.h"
#include "gui/message_pane.h"
#include "gui/status_line.h"
#include "gui/xq_board.h"
#include "position/game_end.h"
#include "records/game_record.h"
#include "records/pgn.h"

// Command numbers: the index of each button's label in the label table.
enum Command {
    kCmdGames = 0,
    kCmdRedWon,
    kCmdBlackWon,
    kCmdDrawn,  // heading row
    kCmdStart,
    kCmdBack,
    kCmdForward,
    kCmdEnd,
    kCmdFlip,  // navigation
    kCmdStop,
    kCmdGood,
    kCmdBad,
    kCmdEven,
    kCmdNew,
    kCmdClient,
    kCmdEdit,  // command row
    kCmdHint,
    kCmdTakeBack,  // beside the settings
    kCommandCount
};

// Button labels (Big5), indexed by command number, ended by a null.
extern const char* const kButtonLabels[kCommandCount + 1];
// What each button does, in a word or two, shown when the mouse rests on it.
extern const char* const kButtonTips[kCommandCount];

class Fl_Button;

class GameClockPanel;

class XQControl : public Fl_Double_Window {
public:
    XQControl();
    ~XQControl() override;

    // The window grows and shrinks (down to a 640 x 480 screen): the board
    // takes the room, scaled to fit, and the panel of lists and settings
    // stands beside it, or under it in a tall window (window_layout.h).
    void resize(int X, int Y, int W, int H) override;

    // Move-list update, statistics update, then redraw requests.
    void refresh_game_view();
    // The command of a button, found by its (Big5) label; unknown labels do
    // nothing.  Returns the command number, or -1.
    int handle_button(const char* label);
    // The same by number (what handle_button runs once it found the label).
    void run_command(int command);

    // Move list: brings it in step with the game (one new move: append and
    // print its coordinate line; otherwise rebuild when the length differs),
    // then highlights the line of the shown position's last move.
    void update_move_list();
    void rebuild_move_list();
    // Statistics line from the learning base "open".
    void update_stats_line();
    // Go to the ply of the selected move-list line.
    void goto_selected_ply();
    // "good", "bad", "even" on the move that led to the shown position.
    void give_verdict(Verdict verdict);
    // A side's controller, on the board and in its list (side 0 red, 1
    // black); a pick from a list sets the board's the same way.
    void set_controller(int side, SideController controller);

    // File menu.  With a null path they ask with the file chooser; a path
    // given skips the chooser (used by the menu after asking).
    void open_game(const char* path);
    // 1 saved, 0 not (cancelled or failed, and then said so).
    int save_game(const char* path);
    // Replaces the game (and the record's headers and comments) by the one
    // read from path; 1 done, 0 the file could not be read and nothing
    // changed.  note gets the reader's word on it: why it failed, or what
    // it left out.  No dialogs.
    int read_game_file(const char* path, std::string* note = nullptr);
    void about();
    // An alert box over the window, printf-style (UTF-8).
    void alert(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // Help/Keys: every shortcut of the window, in a message box.
    void show_keys();
    // File/Quit (Ctrl+Q): as the close box, asking about an unsaved game.
    void quit();
    // The pane emptied but for a "new game" line: New, an opened or pasted
    // game.
    void start_new_game_messages();
    // The engine took a side (-1 none): the board turns so that the
    // player's side is at the bottom.  The turn button turns it back.
    void face_engine(int side);
    // Into the message pane: the record's comment on the shown position
    // (the one after the move that led to it), if it has one.
    void tell_comment();
    // The status line's side part from the shown position: whose move it
    // is, or the result where the game has ended.
    void update_side_status();

    // PGN, FEN and collections (records_commands.cpp).  open_if_pgn reads a
    // file named .pgn or holding PGN and answers true (an alert tells why a
    // refused one was not opened); false for any other file, which is left
    // to the game-record reader.
    void add_records_menus();
    bool open_if_pgn(const char* path);
    // The same without dialogs: -1 no PGN file, 0 refused with why, 1 read,
    // 2 read up to a damaged move (why says which), not counted as saved.
    int open_pgn_file(const char* path, std::string& why);
    // The first game of a PGN text becomes the game; 0, with why, when the
    // text holds no game or its first game is damaged before its first move
    // (nothing changes).  A game damaged later is taken up to the damage,
    // and why says where it stopped.
    int read_pgn_text(const std::string& text, std::string& why);
    int save_pgn(const char* path, PgnMoveForm form);
    // The shown position as FEN on the clipboard; a pasted FEN (refused
    // with why, nothing changed) as the new game.
    void copy_fen();
    int paste_fen(const char* text, std::string& why);
    // Learns a PGN collection in steps run from the event loop; learn_step
    // does one step and answers 0 once the collection is done.
    void learn_from_games(const char* path);
    int learn_step();
    void import_learning_base(const char* path);

    // The end of the game as the rules judge it after its last move, brought
    // up to date with the game whenever it is asked for.
    const GameEnd& game_end();
    // Into the message pane: the result of an ended game, or "將軍" when the
    // side to move at the game's end stands in check.
    void tell_game_state();
    // The record's result, as a file just read gives it, stands for the game
    // as it was read (until its moves change).
    void keep_read_result();
    // The game has moves that no Save or Open has seen since its last move.
    bool unsaved() const;
    // Puts a question with up to three buttons (Big5 texts) and answers the
    // number of the button chosen, 0 also for Escape; a dialog box unless
    // replaced (tests answer without a dialog).
    std::function<int(const std::string& question, const char* b0, const char* b1,
                      const char* b2)>
        ask_user;
    void use_dialogs();  // ask_user with dialog boxes, as at construction
    // Asks before a game with unsaved moves is thrown away: Save (true once
    // saved), Don't save (true) or Cancel (false).  True at once when there
    // is nothing to lose.
    bool may_discard_game();
    // The name a Save writes to: the chooser's path with the extension of
    // its filter's format added when it has none (save_name_for), after
    // asking before another existing file is replaced; "" when the user
    // declined.
    std::string save_path_for(const ChosenFile& chosen);
    // The game as it stands is in the file path (written or read there).
    void note_saved(const char* path);
    // A new game replaced the shown one (New, the editor): it has not been
    // saved anywhere yet.
    void forget_saved_game();
    // The window's close box (and Escape, which does not close it).
    void close_window();
    // The engine's side changed (-1 none): the menu marks it and the lists
    // show "Zorvak" on that side (unless the parent process controls it).
    void show_engine_side(int side);
    // A pick in a side list (or the menu) by the user: "Zorvak" makes the
    // engine play that side, another pick on the engine's side stops it.
    void choose_controller(int side, SideController value);

    Fl_Menu_Bar menu_bar;
    Fl_Hold_Browser move_list;
    Fl_Select_Browser stats_line;
    XQ* game = nullptr;  // the board's game, not owned
    Fl_Choice* red_choice = nullptr;
    Fl_Choice* black_choice = nullptr;
    GameRecordFile record_file;
    XQBoard board_view;
    Fl_Counter depth_counter;
    Fl_Counter time_counter;
    Fl_Check_Button puzzle_button;
    Fl_Check_Button bgthink_button;
    MessagePane message_pane;
    // The engine's thinking: one line per finished iteration of its search.
    MessagePane engine_panel;
    StatusLine status_line;
    // The two clocks of a timed game (off until a time control is chosen).
    std::unique_ptr<GameClockPanel> clocks;

    // Settings as the engine reads them (truncated integers, 0/1).
    int depth_setting() const { return static_cast<int>(depth_counter.value()); }
    int time_setting() const { return static_cast<int>(time_counter.value()); }
    int puzzle_setting() const { return puzzle_button.value(); }
    int bgthink_setting() const { return bgthink_button.value(); }

private:
    // UTF-8 copies of the Big5 labels, alive as long as the widgets.
    std::string display_labels[kCommandCount];
    std::string parent_label;
    // The moves the list's lines were made from, to notice a history that
    // changed without changing its length.
    std::vector<MoveEntry> listed_moves;
    // Every child's place at the window's own size, for resize.
    struct Place {
        Fl_Widget* widget;
        int x, y, w, h;
    };
    std::vector<Place> own_places;
    void lay_out(int W, int H);
    bool laid_out(const Fl_Widget* w) const;  // placed by window_layout
    // The buttons by command number; the statistics line's column widths
    // (the browser keeps a pointer to them), zero-terminated.
    Fl_Button* buttons[kCommandCount] = {};
    int stats_columns[7] = {80, 80, 60, 60, 60, 10, 0};
    bool end_line_listed = false;  // the list's last line tells the result

    // What the end of the game was judged on (the game's moves, board and
    // ply), the judgement, and the last move already announced.
    std::string judged;
    GameEnd judged_end;
    std::string announced;
    void announce_game_end();
    // The moves the record's result belongs to (as read, or as judged).
    std::vector<MoveEntry> result_moves;
    // The moves of the last Save or Open, and the file it was.
    std::vector<MoveEntry> saved_moves;
    std::string saved_path;
    std::string side_labels[2];
};

// True for a file name ending in ".pgn", in any case.
bool is_pgn_name(const char* path);

// The window's font faces, chosen once before any window is shown.
void choose_window_fonts();

// The one main window, set by the program start; null before.
extern XQControl* main_window;
