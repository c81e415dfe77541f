// The main window at other sizes: the board takes the room and scales up
// and down, nothing overlaps or leaves the window, and the window's own
// size gives back exactly the constructor's layout.
#include <gtest/gtest.h>

#include <FL/Fl.H>
#include <FL/Fl_Widget.H>
#include <FL/fl_draw.H>

#include <algorithm>
#include <memory>
#include <vector>

#include "gui/big5.h"
#include "gui/game_view.h"
#include "gui/window_layout.h"
#include "gui/xq_control.h"
#include "tests/support/temp_work_dir.h"

namespace {

struct Rect {
    int x, y, w, h;
    bool operator==(const Rect& o) const { return x == o.x && y == o.y && w == o.w && h == o.h; }
};

std::vector<Rect> rects(const XQControl& w) {
    std::vector<Rect> out;
    for (int i = 0; i < w.children(); ++i) {
        const Fl_Widget* c = w.child(i);
        out.push_back({c->x(), c->y(), c->w(), c->h()});
    }
    return out;
}

bool overlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

class Layout : public testing::Test {
protected:
    TempWorkDir scratch{"layout"};
    std::unique_ptr<XQControl> w = std::make_unique<XQControl>();
};

TEST_F(Layout, BoardScalesAndTheRestMakesRoom) {
    const std::vector<Rect> own = rects(*w);
    const struct {
        int W, H;
        int boardW, boardH;  // the board widget: picture and number bands
        bool below;          // the panel under the board
    } cases[] = {
        {800, 550, 400, 463, false},    // its own size: the pictures' own
        {630, 440, 298, 353, false},    // the least, for a 640 x 480 screen
        {500, 300, 298, 353, false},    // smaller still is laid out as the least
        {1200, 983, 800, 896, false},   // twice
        {1600, 983, 800, 896, false},   // wider than tall: the height decides
        {700, 1100, 696, 783, true},    // taller than wide: the panel goes under
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.W << " x " << c.H);
        w->resize(0, 0, c.W, c.H);
        const Rect b{w->board_view.x(), w->board_view.y(), w->board_view.w(), w->board_view.h()};
        EXPECT_EQ(b.w, c.boardW);
        EXPECT_EQ(b.h, c.boardH);
        EXPECT_EQ(window_layout(c.W, c.H).panel_below, c.below);
        const int W = std::max(c.W, kLeastWindowWidth), H = std::max(c.H, kLeastWindowHeight);
        const std::vector<Rect> now = rects(*w);
        for (size_t i = 0; i < now.size(); ++i) {
            const Rect& r = now[i];
            EXPECT_GE(r.x, 0) << "child " << i;
            EXPECT_GE(r.y, 0) << "child " << i;
            EXPECT_LE(r.x + r.w, W) << "child " << i;
            EXPECT_LE(r.y + r.h, H) << "child " << i;
            // Every control can be reached: no child covers another.
            for (size_t j = 0; j < i; ++j)
                EXPECT_FALSE(overlap(r, now[j])) << "children " << j << " and " << i;
        }
        // The cells follow the board: the last one ends inside it, and the
        // file numbers' bands above and below the picture stay clear.
        XQBoard& v = w->board_view;
        EXPECT_LE(v.square_left(0, 8) + v.cell_w(), b.x + b.w);
        EXPECT_GE(v.square_top(9, 0), b.y + kNumberBand);
        EXPECT_LE(v.square_top(0, 0) + v.cell_h(), b.y + b.h - kNumberBand);
    }
    w->resize(0, 0, kOwnWindowWidth, kOwnWindowHeight);
    EXPECT_EQ(rects(*w), own) << "back at its own size, everything is where it started";
}

TEST_F(Layout, ClicksOnAScaledBoardPlayTheSquareUnderThem) {
    XQBoard& b = w->board_view;
    for (const auto& size : {std::pair<int, int>{630, 440}, {1200, 983}}) {
        w->resize(0, 0, size.first, size.second);
        for (int flip = 0; flip <= 1; ++flip) {
            b.flip = flip;
            for (int row = 0; row <= 9; ++row) {
                for (int col = 0; col <= 8; ++col) {
                    const int cx = b.square_left(row, col) + b.cell_w() / 2;
                    const int cy = b.square_top(row, col) + b.cell_h() / 2;
                    const BoardPoint p = b.square_at(cx, cy);
                    ASSERT_EQ(p.row, row) << col << " flip " << flip << " " << size.first;
                    ASSERT_EQ(p.col, col) << row << " flip " << flip << " " << size.first;
                }
            }
        }
    }
    b.flip = 1;
    // Twice the size: the 40-pixel cells are 80 pixels, under the band of
    // the file numbers.
    EXPECT_EQ(b.cell_w(), 80);
    EXPECT_EQ(b.square_left(0, 0), 2 + 12);
    EXPECT_EQ(b.square_top(0, 0), 30 + kNumberBand + 2 * (6 + 373));
}

// The result line of the move list shows whole beside the scrollbar, at
// the least window size too, whatever the result.
TEST_F(Layout, MoveListShowsEveryResultWhole) {
    choose_window_fonts();
    w->resize(0, 0, kLeastWindowWidth, kLeastWindowHeight);
    const int room = w->move_list.w() - Fl::scrollbar_size() - 2 * Fl::box_dw(w->move_list.box()) - 4;
    const GameEnd ends[] = {{GameWinner::Red, GameEndReason::Checkmate},
                            {GameWinner::Black, GameEndReason::Checkmate},
                            {GameWinner::Black, GameEndReason::Stalemate},
                            {GameWinner::Red, GameEndReason::KingCaptured},
                            {GameWinner::Draw, GameEndReason::Repetition},
                            {GameWinner::Red, GameEndReason::PerpetualCheck}};
    fl_font(w->move_list.textfont() | FL_BOLD, w->move_list.textsize());
    for (const GameEnd& end : ends) {
        const std::string line = "  " + big5_to_utf8(game_end_text(end, true).c_str());
        EXPECT_LE(fl_width(line.c_str()), room) << line;
        // The measure is of the Chinese face, whose characters are wide.
        EXPECT_GE(fl_width(line.c_str()), 5 * w->move_list.textsize()) << line;
    }
}

// The window's face draws Latin letters from outlines at their own widths
// (the Ming face's small bitmaps give every letter one width, and words
// gaps: "Hel p") and holds the Chinese characters too.
TEST(WindowFonts, ProportionalLatinAndChineseInOneFace) {
    choose_window_fonts();
    for (Fl_Font face : {FL_HELVETICA, FL_HELVETICA_BOLD}) {
        for (int size : {12, 14}) {
            fl_font(face, size);
            EXPECT_LT(fl_width("llllllll"), 0.5 * fl_width("mmmmmmmm")) << face << " " << size;
            // Red's numeral one, a whole em, not a missing glyph's box.
            EXPECT_GE(fl_width("\xe4\xb8\x80\xe4\xb8\x80"), 1.8 * size) << face << " " << size;
        }
    }
}

}  // namespace
