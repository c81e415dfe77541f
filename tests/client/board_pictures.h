// Pictures of boards for the client's reading tests: the xboard captures of
// tests/client/boards (capture_xboard.sh there remakes them) and boards of
// another style that a test draws itself.
#pragma once

#include <FL/Fl_PNG_Image.H>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <utility>

#include "client/board_reading.h"
#include "client/capture.h"
#include "position/pieces.h"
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
// xboard's window (45-pixel squares) of capture_xboard.sh.
inline client::BoardGrid cropGrid() { return gridAt(15, 15, 30); }
inline client::BoardGrid windowGrid() { return gridAt(17, 91, 30); }
inline client::BoardGrid bigGrid() { return gridAt(24, 110, 45); }
// The wooden board of draw_wood_board.sh, pieces on line crossings.
inline client::BoardGrid woodGrid() { return gridAt(40, 80, 40); }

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

// Paints a yellow bar, as a move arrow, between two points' centres,
// 2 * half + 1 pixels wide.
inline void paintArrow(client::ClientCapture& c, const client::BoardGrid& g, int from, int to, int half) {
    const client::PixelPoint a = g.point[from], b = g.point[to];
    const int steps = std::max(std::abs(b.x - a.x), std::abs(b.y - a.y));
    for (int i = 0; i <= steps; ++i) {
        const int x = a.x + (b.x - a.x) * i / steps, y = a.y + (b.y - a.y) * i / steps;
        for (int dy = -half; dy <= half; ++dy)
            for (int dx = -half; dx <= half; ++dx) {
                unsigned char* p = &c.pixels[(static_cast<std::size_t>(y + dy) * c.width + x + dx) * 3];
                p[0] = 255, p[1] = 255, p[2] = 0;
            }
    }
}

// Paints the X pointer's arrow (black, white rim, 11 x 17 pixels) with
// its tip at (x, y).
inline void paintPointer(client::ClientCapture& c, int x, int y) {
    for (int dy = 0; dy < 17; ++dy)
        for (int dx = 0; dx <= std::min(dy, 10); ++dx) {
            if (dy > 12 && dx > 16 - dy) continue;
            const bool rim = dx == 0 || dx == std::min(dy, 10) || dy == 16;
            unsigned char* p = &c.pixels[(static_cast<std::size_t>(y + dy) * c.width + x + dx) * 3];
            p[0] = p[1] = p[2] = rim ? 255 : 0;
        }
}

// A board of another style than xboard's: points on the crossings of dark
// lines on a green board, round ivory pieces with a letter in their side's
// colour (red, or dark blue for black).  `tinted` points have their
// surroundings tinted yellow (a last move, as web boards show it), `dotted`
// ones a small dot over them (the targets of a selected piece).
constexpr int kDrawnPitch = 36, kDrawnMargin = 30;
inline client::BoardGrid drawnGrid() { return gridAt(kDrawnMargin, kDrawnMargin, kDrawnPitch); }

inline client::ClientCapture drawBoard(const PieceCode* board, std::initializer_list<int> tinted = {},
                                       std::initializer_list<int> dotted = {}) {
    client::ClientCapture c;
    c.width = 2 * kDrawnMargin + 8 * kDrawnPitch;
    c.height = 2 * kDrawnMargin + 9 * kDrawnPitch;
    c.pixels.assign(static_cast<std::size_t>(c.width) * c.height * 3, 0);
    const auto put = [&](int x, int y, int r, int g, int b, int alpha = 100) {
        if (x < 0 || y < 0 || x >= c.width || y >= c.height) return;
        unsigned char* p = &c.pixels[(static_cast<std::size_t>(y) * c.width + x) * 3];
        const int rgb[3] = {r, g, b};
        for (int k = 0; k < 3; ++k) p[k] = static_cast<unsigned char>((p[k] * (100 - alpha) + rgb[k] * alpha) / 100);
    };
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x) put(x, y, 190 + (x * 7 + y * 3) % 11, 222, 170);
    const client::BoardGrid g = drawnGrid();
    for (int sq : tinted)
        for (int dy = -kDrawnPitch / 2; dy < kDrawnPitch / 2; ++dy)
            for (int dx = -kDrawnPitch / 2; dx < kDrawnPitch / 2; ++dx)
                put(g.point[sq].x + dx, g.point[sq].y + dy, 255, 230, 0, 30);
    for (int row = 0; row < 10; ++row)
        for (int x = g.point[81].x; x <= g.point[89].x; ++x)
            for (int w = 0; w < 2; ++w) put(x, g.point[row * 9].y + w, 40, 70, 40);
    for (int col = 0; col < 9; ++col)
        for (int y = g.point[81 + col].y; y <= g.point[col].y; ++y)
            for (int w = 0; w < 2; ++w) put(g.point[col].x + w, y, 40, 70, 40);
    // A sign of 5 x 5 for each kind, a row a byte's low five bits.
    static const unsigned char glyphs[kPieceKindCount][5] = {
        {0x1f, 0x11, 0x11, 0x11, 0x1f}, {0x11, 0x0a, 0x04, 0x0a, 0x11}, {0x1f, 0x00, 0x1f, 0x00, 0x1f},
        {0x15, 0x15, 0x15, 0x15, 0x15}, {0x0e, 0x1f, 0x1f, 0x1f, 0x0e}, {0x04, 0x04, 0x1f, 0x04, 0x04},
        {0x00, 0x0e, 0x0a, 0x0e, 0x00}};
    for (int sq = 0; sq < 90; ++sq) {
        if (!board[sq]) continue;
        const int ink[2][3] = {{200, 30, 20}, {20, 30, 110}};
        const int* colour = ink[board[sq] & 1];
        const client::PixelPoint p = g.point[sq];
        for (int dy = -16; dy <= 16; ++dy)
            for (int dx = -16; dx <= 16; ++dx) {
                const int d2 = dx * dx + dy * dy;
                if (d2 > 16 * 16) continue;
                if (d2 > 13 * 13) put(p.x + dx, p.y + dy, colour[0], colour[1], colour[2]);
                else put(p.x + dx, p.y + dy, 240, 232, 205);
            }
        const unsigned char* glyph = glyphs[pieceKind(board[sq])];
        for (int gy = 0; gy < 15; ++gy)
            for (int gx = 0; gx < 15; ++gx)
                if (glyph[gy / 3] >> (4 - gx / 3) & 1)
                    put(p.x - 7 + gx, p.y - 7 + gy, colour[0], colour[1], colour[2]);
    }
    for (int sq : dotted)
        for (int dy = -4; dy <= 4; ++dy)
            for (int dx = -4; dx <= 4; ++dx)
                if (dx * dx + dy * dy <= 16) put(g.point[sq].x + dx, g.point[sq].y + dy, 30, 160, 60);
    return c;
}

}  // namespace boards
