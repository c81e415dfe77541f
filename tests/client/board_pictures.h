// Pictures of boards for the client's reading tests: the xboard captures of
// tests/client/boards (capture_xboard.sh there remakes them) and boards of
// another style that a test draws itself.
#pragma once

#include <FL/Fl_PNG_Image.H>
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>

#include "client/board_reading.h"
#include "client/capture.h"
#include "position/xq.h"

namespace boards {

inline client::ClientCapture load(const char* name) {
    const std::string path = std::string(ZORVAK_SOURCE_DIR) + "/tests/client/boards/" + name;
    Fl_PNG_Image png(path.c_str());
    client::ClientCapture c;
    if (png.w() <= 0 || png.d() < 3) {
        ADD_FAILURE() << "cannot read " << path;
        return c;
    }
    c.width = png.w();
    c.height = png.h();
    const unsigned char* data = reinterpret_cast<const unsigned char*>(png.data()[0]);
    const int rowBytes = png.ld() ? png.ld() : png.w() * png.d();
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x)
            for (int k = 0; k < 3; ++k) c.pixels.push_back(data[y * rowBytes + x * png.d() + k]);
    return c;
}

// The grid whose top-left point (a9 with red at the bottom) lies at
// (x, y), the points `pitch` apart.
inline client::BoardGrid gridAt(int x, int y, int pitch, int flip = 1) {
    client::ClientSettings s;
    s.corner1X = x, s.corner1Y = y, s.corner2X = x + 8 * pitch, s.corner2Y = y + 9 * pitch;
    return client::boardGrid(s, flip, 0, 0);
}

// The board crops (30-pixel squares), the window pictures and the larger
// xboard's window (45-pixel squares).
inline client::BoardGrid cropGrid() { return gridAt(15, 15, 30); }
inline client::BoardGrid windowGrid() { return gridAt(17, 91, 30); }
inline client::BoardGrid bigGrid() { return gridAt(24, 110, 45); }

// The game of the captures: h2-e2 h9-g7 h0-g2 i9-h9 i0-h0 b7xb0.
inline const std::pair<int, int> kGame[] = {{25, 22}, {88, 69}, {7, 24}, {89, 88}, {8, 7}, {64, 1}};

// The opening position after the first `plies` moves of kGame.
inline XQ gameAfter(int plies) {
    XQ g;
    for (int i = 0; i < plies; ++i) {
        EXPECT_TRUE(g.makeMove(static_cast<unsigned char>(kGame[i].first),
                               static_cast<unsigned char>(kGame[i].second), 1));
    }
    return g;
}

}  // namespace boards
