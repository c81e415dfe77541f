// What the window asks of the layers above it: the engine's coordination and
// commands (play/), the outside client's setup (client/) and the position
// editor (editor/).  The window calls them only through these hooks, which
// the program's entry fills before it builds the window; so the window
// builds, links and is tested on its own.  Until they are filled the hooks
// do nothing, as a window without an engine would.
#pragma once

#include <functional>
#include <string>

class XQBoard;
class XQControl;

struct PlayHooks {
    // One coordination step on the board's game; run by the board after
    // every event other than a click (mouse release, drag, keys, ...).
    std::function<void(XQBoard* board)> think_step = [](XQBoard*) {};

    // True while the engine searches for its own move: the board then
    // refuses to select, and the heading and navigation buttons do nothing.
    std::function<bool()> engine_thinking_own_move = [] { return false; };

    // The "&Zorvak" menu: side 0 red, 1 black, -1 none, kBothSides.
    std::function<void(int side)> engine_side_command = [](int) {};
    // The side the engine plays (-1 none, kBothSides).
    std::function<int()> engine_side = [] { return -1; };
    // How a saved game names the engine on a side it plays: "Zorvak", or,
    // when it plays itself, each side by its choice ("Zorvak full 12").
    std::function<std::string(int side)> engine_player_name = [](int) {
        return std::string("Zorvak");
    };
    // The game was replaced (New, Open, the editor's position) or the
    // "BGthink" box changed: a search on the opponent's time stops at once.
    std::function<void()> game_replaced = [] {};
    std::function<void()> background_thinking_changed = [] {};
    // The "@square" button: stop the running search.
    std::function<void()> stop_engine_command = [] {};
    // "Hint": a short search whose move the board marks; "Take back": the
    // last moves off the game, any search stopped.
    std::function<void()> hint_command = [] {};
    // Analysis mode on or off; whether it is on.
    std::function<void(bool on)> analysis_command = [](bool) {};
    std::function<bool()> analysing = [] { return false; };
    std::function<void()> take_back_command = [] {};

    // The "CLI" and "Edit" buttons: the outside client's board setup and
    // the position editor.  The window refreshes its views of the game
    // afterwards.
    std::function<void(XQControl* window)> client_setup_command = [](XQControl*) {};
    std::function<void(XQControl* window)> edit_position_command = [](XQControl*) {};
};

// The hooks of the one main window.
extern PlayHooks play_hooks;
