// Playing the engine's moves on the outside client: another Xiangqi program's
// window, found by its title (outside_window.h), receives a press on the
// origin point and a release on the target point (drag mode) or a click on
// each.  All window-system work goes through client::windowSystem()
// (window_system.h).
#pragma once

#include <cstdio>
#include <string>

namespace client {

// Which window is the outside client and where its board lies: the two
// corner points are pixels from the top-left corner of that window's frame.
struct ClientSettings {
    std::string targetTitle = "Kestrany";
    int corner1X = 0, corner1Y = 0;
    int corner2X = 100, corner2Y = 100;
    int dragMode = 0;  // 1: one drag per move; 0: two clicks
    // Reading the outside board: whether it is on, whose moves are read
    // from it (0 red, 1 black), and whether it shows black at the bottom.
    int follow = 0;
    int readSide = 1;
    int turned = 0;
};

// The one instance of the process.
ClientSettings& clientSettings();

struct PixelPoint {
    int x, y;
};

// Where square (row * 9 + column) lies inside the outside window's frame.
// flip 1: red's back rank at the larger y, as on our own board; flip 0: the
// board turned by a half turn.
PixelPoint boardPointPixel(int square, int flip, const ClientSettings& s);

enum class SendResult;

// Plays the move on the outside client's window (findOutsideWindow), once it
// is in front and uncovered at both points, writing the trace lines to out.
// Called on the main thread with the GUI lock held.  Sent when the input
// was made; otherwise why nothing was clicked.
SendResult sendMove(int from, int to, int flip, std::FILE* out = stdout);

}  // namespace client
