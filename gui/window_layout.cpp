// The main window's layout; see window_layout.h.
#include "gui/window_layout.h"

#include <algorithm>
#include <cmath>

#include "gui/board_geometry.h"

namespace {

constexpr int kMenuH = 30;
constexpr int kStatusH = 20;
constexpr int kGap = 2;      // between the board, the command row and the status line
constexpr int kPanelGap = 8;  // between the board and the panel
// Everything above and below the board picture: menu, number bands,
// command row, status line and the gaps.
constexpr int kChromeH = kMenuH + 2 * kNumberBand + kGap + kCommandButtonH + kGap + kStatusH;
// The settings block: its least width and its height.
constexpr int kSettingsW = 270;
constexpr int kSettingsH = 205;
// The least width of the panel beside the board.
constexpr int kPanelBesideW = 290;

// The settings block at (x, y), w wide.
void place_settings(WindowLayout& l, int x, int y, int w) {
    l.settings = {x, y, w, kSettingsH};
    // Columns: room left of the counts, the count, red's, black's and the
    // draws' shares, a margin.  The headings stand over columns 1 to 4.
    const int first = std::max(0, w - 300);
    const int widths[6] = {first, 80, 60, 60, 60, 10};
    std::copy(widths, widths + 6, l.stats_columns);
    l.stats_columns[6] = 0;
    int left = x + first;
    for (int i = 0; i < 4; ++i) {
        l.headings[i] = {left, y, widths[i + 1], 25};
        left += widths[i + 1];
    }
    l.stats = {x, y + 25, w, 20};
    l.depth = {x + 40, y + 55, 60, 20};  // their labels go under them
    l.time = {x + 140, y + 55, 60, 20};
    l.red_choice = {x + 25, y + 99, 85, 20};  // labelled on the left
    l.black_choice = {x + 135, y + 99, 85, 20};
    // A row under the side lists is kept for their clocks (shown only while
    // a time control is set), so turning them on moves nothing.
    l.red_clock = {x + 25, y + 122, 85, 24};
    l.black_clock = {x + 135, y + 122, 85, 24};
    l.puzzle = {x + 40, y + 152, 70, 20};
    l.bgthink = {x + 140, y + 152, 80, 20};
    l.hint = {x + 40, y + 180, 60, 25};
    l.take_back = {x + 120, y + 180, 80, 25};
}

// The move list at the left of the box, the message pane over the engine
// panel at its right.
void place_lists(WindowLayout& l, const Box& b) {
    l.move_list = {b.x, b.y, kMoveListWidth, b.h};
    const int x = b.x + kMoveListWidth + 5, w = std::max(40, b.w - kMoveListWidth - 5);
    const int pane_h = (b.h - 5) * 48 / 100;
    l.message_pane = {x, b.y, w, pane_h};
    l.engine_panel = {x, b.y + pane_h + 5, w, b.h - 5 - pane_h};
}

double beside_scale(int W, int H) {
    return std::min(static_cast<double>(W - kGap - kPanelGap - kPanelBesideW - kPanelGap) /
                        kBoardWidth,
                    static_cast<double>(H - kChromeH) / kBoardHeight);
}

double below_scale(int W, int H) {
    return std::min(static_cast<double>(W - 2 * kGap) / kBoardWidth,
                    static_cast<double>(H - kChromeH - kPanelGap - kSettingsH - 4) /
                        kBoardHeight);
}

}  // namespace

WindowLayout window_layout(int W, int H) {
    W = std::max(W, kLeastWindowWidth);
    H = std::max(H, kLeastWindowHeight);
    WindowLayout l;
    const double beside = beside_scale(W, H), below = below_scale(W, H);
    l.panel_below = below > beside;
    l.board_scale = l.panel_below ? below : beside;
    const int bw = widget_width(l.board_scale), bh = widget_height(l.board_scale);
    const int bx = l.panel_below ? (W - bw) / 2 : kGap;
    l.board = {bx, kMenuH, bw, bh};
    l.menu = {0, 0, l.panel_below ? W : bx + bw, kMenuH};
    l.status = {0, H - kStatusH, W, kStatusH};
    // The command row under the board, centred on it when it is wide enough.
    const int row_w = kCommandButtons * kCommandButtonW;
    const int row_x = bw >= row_w ? bx + (bw - row_w) / 2 : std::max(kGap, std::min(bx, W - row_w - kGap));
    const int row_y = kMenuH + bh + kGap;
    for (int i = 0; i < kCommandButtons; ++i)
        l.commands[i] = {row_x + i * kCommandButtonW, row_y, kCommandButtonW, kCommandButtonH};
    if (l.panel_below) {
        // Under the command row: the lists at the left, the settings at the
        // right, both as tall as the room left above the status line.
        const int top = row_y + kCommandButtonH + kPanelGap;
        const int h = std::max(kSettingsH, l.status.y - 4 - top);
        const int settings_w = 300;
        const int settings_x = W - kGap - settings_w;
        place_settings(l, settings_x, top, settings_w);
        place_lists(l, {kGap, top, settings_x - kPanelGap - kGap, h});
    } else {
        // Beside the board, from near the top down to above the command
        // row: the lists take what the settings leave.
        const int x = bx + bw + kPanelGap, top = 10;
        const int w = W - x - kPanelGap;
        const int bottom = row_y - 5;
        place_settings(l, x, bottom - kSettingsH, w);
        place_lists(l, {x, top, w, bottom - kSettingsH - 10 - top});
    }
    return l;
}
