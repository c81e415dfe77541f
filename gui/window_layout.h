// Where the main window puts its parts at a given size: the board as large
// as the window allows (keeping its shape), beside it a panel of the move
// list, messages and settings -- or, in a window taller than wide, that
// panel under the board -- the command row under the board and the status
// line at the bottom.  Pure arithmetic, so it is tested without a display;
// XQControl applies it in its constructor and at every resize.
#pragma once

struct Box {
    int x, y, w, h;
};

// The window's size at start, where the board is drawn at its pictures' own
// size, and the least size: one that still fits a 640 x 480 screen with a
// window frame around it.
constexpr int kOwnWindowWidth = 800;
constexpr int kOwnWindowHeight = 550;
constexpr int kLeastWindowWidth = 630;
constexpr int kLeastWindowHeight = 440;

// The command row: twelve buttons of this size, side by side.
constexpr int kCommandButtons = 12;
constexpr int kCommandButtonW = 40;
constexpr int kCommandButtonH = 33;
// The move list is wide enough for its widest line, the result of a game
// ("黑勝 (將死)") with the scrollbar beside it.
constexpr int kMoveListWidth = 150;

struct WindowLayout {
    bool panel_below = false;  // the panel stands under the board
    double board_scale = 1;
    Box menu, board, status;
    Box commands[kCommandButtons];
    Box move_list, message_pane, engine_panel;
    // The learning counters: headings over the columns of the line.
    Box headings[4];
    Box stats;
    int stats_columns[7] = {};  // zero-terminated, as the browser takes them
    Box depth, time, red_choice, black_choice, red_clock, black_clock, puzzle, bgthink, hint,
        take_back;
    // The block of the settings (headings to the hint button), for anything
    // else placed among them.
    Box settings;
};

// The layout at W x H; sizes below the least one are laid out as the least.
WindowLayout window_layout(int W, int H);
