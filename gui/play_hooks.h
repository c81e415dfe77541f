// What the window asks of the play folder (engine thread, coordination and
// the parent protocol), and of the client and editor folders, which define
// these functions; the window only declares what it needs.
// Declared by the gui folder, defined by play/, client/ and editor/.
#pragma once

class XQBoard;
class XQControl;

// One coordination step on the board's game; run by the board after every
// event other than a click (mouse release, drag, keys, ...).
void think_step(XQBoard* board);

// True while the engine searches for its own move: the board then refuses
// to select, and the heading and navigation buttons do nothing.
bool engine_thinking_own_move();

// The "&Zorvak" menu: side 0 red, 1 black, -1 none.
void engine_side_command(int side);
// The "@square" button: stop the running search.
void stop_engine_command();

// Start-up steps, in the order main runs them around the window:
// watch standard input for the parent process (after show) ...
void start_parent_protocol(XQControl* window);
// ... create the engine and point its messages at show_message ...
void create_engine(XQControl* window);
// ... and, once the toolkit lock is taken, register the coordination timer.
void start_coordination_timer(XQControl* window);

// The "CLI" and "Edit" buttons: the outside client's board setup and the
// position editor (client/ and editor/ define them).  The window refreshes
// its views of the game afterwards.
void client_setup_command(XQControl* window);
void edit_position_command(XQControl* window);
