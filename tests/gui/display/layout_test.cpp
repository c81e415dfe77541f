// The main window at other sizes: the board takes the room and scales,
// nothing overlaps or leaves the window, and the window's own size gives
// back exactly the constructor's layout.
#include <gtest/gtest.h>

#include <FL/Fl_Widget.H>

#include <memory>
#include <vector>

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
    const Rect board0{w->board_view.x(), w->board_view.y(), w->board_view.w(), w->board_view.h()};
    const struct {
        int W, H;
        int boardW, boardH;  // the board fits the room and keeps its shape
    } cases[] = {
        {800, 520, 400, 433},    // its own size
        {1200, 953, 800, 866},   // twice
        {1600, 953, 800, 866},   // wider than tall: the height decides
        {1000, 1420, 600, 650},  // taller than wide: the width decides
        {801, 521, 401, 434},    // one pixel more scales it by a little
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.W << " x " << c.H);
        w->resize(0, 0, c.W, c.H);
        EXPECT_EQ(w->board_view.w(), c.boardW);
        EXPECT_EQ(w->board_view.h(), c.boardH);
        EXPECT_EQ(w->board_view.x(), board0.x);
        EXPECT_EQ(w->board_view.y(), board0.y);
        const std::vector<Rect> now = rects(*w);
        for (size_t i = 0; i < now.size(); ++i) {
            const Rect& r = now[i];
            EXPECT_GE(r.x, 0) << "child " << i;
            EXPECT_GE(r.y, 0) << "child " << i;
            EXPECT_LE(r.x + r.w, c.W) << "child " << i;
            EXPECT_LE(r.y + r.h, c.H) << "child " << i;
            if (w->child(static_cast<int>(i)) == &w->board_view) continue;
            // The board stands clear of everything but the menu bar above it.
            const Rect b{w->board_view.x(), w->board_view.y(), w->board_view.w(),
                         w->board_view.h()};
            const bool before = own[i].y + own[i].h <= board0.y;
            if (!before) {
                EXPECT_FALSE(overlap(r, b)) << "child " << i << " over the board";
            }
        }
        // The cells follow the board: the last one ends inside it.
        EXPECT_LE(w->board_view.square_left(0, 8) + w->board_view.cell_w(),
                  w->board_view.x() + w->board_view.w());
        EXPECT_LE(w->board_view.square_top(0, 0) + w->board_view.cell_h(),
                  w->board_view.y() + w->board_view.h());
    }
    w->resize(0, 0, 800, 520);
    EXPECT_EQ(rects(*w), own) << "back at its own size, everything is where it started";
}

TEST_F(Layout, ClicksOnAScaledBoardPlayTheSquareUnderThem) {
    w->resize(0, 0, 1200, 953);
    XQBoard& b = w->board_view;
    for (int flip = 0; flip <= 1; ++flip) {
        b.flip = flip;
        for (int row = 0; row <= 9; ++row) {
            for (int col = 0; col <= 8; ++col) {
                const int cx = b.square_left(row, col) + b.cell_w() / 2;
                const int cy = b.square_top(row, col) + b.cell_h() / 2;
                const BoardPoint p = b.square_at(cx, cy);
                ASSERT_EQ(p.row, row) << col << " flip " << flip;
                ASSERT_EQ(p.col, col) << row << " flip " << flip;
            }
        }
    }
    b.flip = 1;
    // Twice the size: the 40-pixel cells are 80 pixels.
    EXPECT_EQ(b.cell_w(), 80);
    EXPECT_EQ(b.square_left(0, 0), 2 + 12);
    EXPECT_EQ(b.square_top(0, 0), 30 + 2 * (6 + 373));
}

}  // namespace
