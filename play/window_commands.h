// What the play folder offers the window program: the coordination step and
// the engine commands, which the program's entry puts into the window's
// hooks (gui/play_hooks.h), and the start-up steps it runs around the window.
#pragma once

#include <string>

class XQBoard;
class XQControl;

// One coordination step on the board's game.
void think_step(XQBoard* board);

// True while the engine searches for its own move.
bool engine_thinking_own_move();

// The "&Zorvak" menu: side 0 red, 1 black, -1 none, kBothSides.
void engine_side_command(int side);
// The "@square" button: stop the running search.
void stop_engine_command();
// "Hint" and "Take back".
void hint_command();
// Analysis mode on or off, and whether it is on.
void analysis_command(bool on);
bool analysing();
void take_back_command();
// The side the engine plays (-1 none, kBothSides).
int engine_side();
// The engine's name in a saved game on a side it plays: "Zorvak", or each
// side's choice ("Zorvak full 12") when it plays itself.
std::string engine_player_name(int side);
// New, Open or the editor replaced the game; "BGthink" changed.
void game_replaced_command();
void background_thinking_command();

// Start-up steps, in the order main runs them around the window:
// first of all, before any file or connection is opened, closed standard
// streams are reopened on /dev/null ...
void keep_standard_streams();
// ... watch standard input for the parent process (after show) ...
void start_parent_protocol(XQControl* window);
// ... create the engine and its search thread ...
void create_engine(XQControl* window);
// ... and, once the toolkit lock is taken, register the coordination timer.
void start_coordination_timer(XQControl* window);
