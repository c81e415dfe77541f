// The main window's layout at the sizes a person gives it: everything inside
// the window and clear of everything else (labels included), the board as
// large as the room allows with its shape kept, the panel beside the board
// or, in a tall window, under it.
#include "gui/window_layout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "gui/board_geometry.h"

namespace {

bool overlap(const Box& a, const Box& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// Every part with the room its label takes: the counters' labels under
// them, the side lists' labels left of them.
std::vector<std::pair<std::string, Box>> parts(const WindowLayout& l) {
    std::vector<std::pair<std::string, Box>> p = {
        {"menu", l.menu},
        {"board", l.board},
        {"status", l.status},
        {"move list", l.move_list},
        {"message pane", l.message_pane},
        {"engine panel", l.engine_panel},
        {"stats", l.stats},
        {"depth", {l.depth.x, l.depth.y, l.depth.w, l.depth.h + 16}},
        {"time", {l.time.x, l.time.y, l.time.w, l.time.h + 16}},
        {"red", {l.red_choice.x - 20, l.red_choice.y, l.red_choice.w + 20, l.red_choice.h}},
        {"black", {l.black_choice.x - 20, l.black_choice.y, l.black_choice.w + 20, l.black_choice.h}},
        {"puzzle", l.puzzle},
        {"bgthink", l.bgthink},
        {"hint", l.hint},
        {"take back", l.take_back},
    };
    for (int i = 0; i < 4; ++i) p.push_back({"heading " + std::to_string(i), l.headings[i]});
    for (int i = 0; i < kCommandButtons; ++i)
        p.push_back({"command " + std::to_string(i), l.commands[i]});
    return p;
}

TEST(WindowLayout, EverythingFitsAndStandsClear) {
    const std::pair<int, int> sizes[] = {{kLeastWindowWidth, kLeastWindowHeight},
                                         {kOwnWindowWidth, kOwnWindowHeight},
                                         {1024, 700},
                                         {640, 1000},
                                         {700, 1000},
                                         {1900, 1000},
                                         {1000, 1900},
                                         {631, 2000}};
    for (const auto& [W, H] : sizes) {
        SCOPED_TRACE(testing::Message() << W << " x " << H);
        const WindowLayout l = window_layout(W, H);
        const auto p = parts(l);
        for (std::size_t i = 0; i < p.size(); ++i) {
            const Box& b = p[i].second;
            EXPECT_GT(b.w, 0) << p[i].first;
            EXPECT_GT(b.h, 0) << p[i].first;
            EXPECT_TRUE(b.x >= 0 && b.y >= 0 && b.x + b.w <= W && b.y + b.h <= H) << p[i].first;
            for (std::size_t j = 0; j < i; ++j)
                EXPECT_FALSE(overlap(b, p[j].second)) << p[i].first << " and " << p[j].first;
        }
        // The headings stand over columns 1 to 4 of the counters' line.
        int left = l.stats.x + l.stats_columns[0];
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(l.headings[i].x, left);
            EXPECT_EQ(l.headings[i].w, l.stats_columns[i + 1]);
            left += l.stats_columns[i + 1];
        }
        EXPECT_LE(left + l.stats_columns[5], l.stats.x + l.stats.w);
        // The board widget is the picture at the layout's scale and the two
        // number bands: the picture keeps its shape.
        EXPECT_EQ(l.board.w, widget_width(l.board_scale));
        EXPECT_EQ(l.board.h, widget_height(l.board_scale));
        EXPECT_NEAR(widget_frame(l.board.x, l.board.y, l.board.w, l.board.h).scale,
                    l.board_scale, 0.005);
    }
}

TEST(WindowLayout, BoardGrowsAndShrinksBothWays) {
    // At its own size the pictures are drawn as they are.
    EXPECT_DOUBLE_EQ(window_layout(kOwnWindowWidth, kOwnWindowHeight).board_scale, 1.0);
    const struct {
        int W, H;
        bool below;
        double least, most;  // the board's scale
    } cases[] = {
        {kLeastWindowWidth, kLeastWindowHeight, false, 0.7, 0.8},  // smaller than its own
        {1200, 983, false, 1.99, 2.01},                            // twice: the height decides
        {700, 1000, true, 1.5, 1.6},    // tall: the panel goes under the board
        {700, 1100, true, 1.74, 1.74},  // taller: the width decides
        {800, 800, false, 1.2, 1.3},
        {2000, 300, false, 0.7, 0.8},  // too low: laid out as the least height
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.W << " x " << c.H);
        const WindowLayout l = window_layout(c.W, c.H);
        EXPECT_EQ(l.panel_below, c.below);
        EXPECT_GE(l.board_scale, c.least);
        EXPECT_LE(l.board_scale, c.most);
    }
    // A taller window never gives a smaller board, nor does a wider one.
    double last = 0;
    for (int H = kLeastWindowHeight; H <= 1400; H += 30) {
        const double s = window_layout(700, H).board_scale;
        EXPECT_GE(s, last) << H;
        last = s;
    }
    last = 0;
    for (int W = kLeastWindowWidth; W <= 1600; W += 30) {
        const double s = window_layout(W, 700).board_scale;
        EXPECT_GE(s, last) << W;
        last = s;
    }
}

}  // namespace
