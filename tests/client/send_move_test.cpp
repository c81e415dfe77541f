// The move clicks on the outside client, over a fake window system.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "client/send_move.h"
#include "client/outside_window.h"
#include "client/window_system.h"
#include "tests/client/fake_desktop.h"

namespace {

using client::WindowId;
using client::WindowRect;

using Event = FakeEvent;
using client::SendResult;

struct FakeWindows : FakeDesktop {
    struct WindowEntry {
        std::string title;
        WindowRect frame;
    };
    void set(std::initializer_list<WindowEntry> entries) {
        wins.clear();
        for (const WindowEntry& s : entries) add(s.title, s.frame);
    }
};

// Installs a backend for one test and puts the defaults back afterwards.
struct Installed {
    explicit Installed(client::WindowSystem* ws) { client::setWindowSystem(ws); }
    ~Installed() {
        client::setWindowSystem(nullptr);
        client::clientSettings() = {};
        client::useWindow(0);
    }
};

std::string send(int from, int to, int flip, SendResult* result = nullptr) {
    char* buf = nullptr;
    size_t size = 0;
    std::FILE* out = open_memstream(&buf, &size);
    const SendResult r = client::sendMove(from, to, flip, out);
    std::fclose(out);
    std::string text = buf;
    std::free(buf);
    if (result) *result = r;
    return text;
}

TEST(BoardPointPixel, CornersInEitherOrderAndBothTurns) {
    const struct {
        int square, flip, x, y;
    } cases[] = {
        {4, 1, 220, 490}, {85, 1, 220, 40}, {0, 1, 20, 490},  {4, 0, 220, 40},
        {0, 0, 420, 40},  {89, 1, 420, 40}, {89, 0, 20, 490},
    };
    client::ClientSettings a, b;
    a.corner1X = 20, a.corner1Y = 40, a.corner2X = 420, a.corner2Y = 490;
    b.corner1X = 420, b.corner1Y = 490, b.corner2X = 20, b.corner2Y = 40;
    for (const auto& c : cases) {
        for (const auto* s : {&a, &b}) {
            const client::PixelPoint p = client::boardPointPixel(c.square, c.flip, *s);
            EXPECT_EQ(p.x, c.x) << c.square << " flip " << c.flip;
            EXPECT_EQ(p.y, c.y) << c.square << " flip " << c.flip;
        }
    }
}

TEST(SendMove, WithoutTheWindowOnlyTheFrameLines) {
    SendResult r = SendResult::Sent;
    EXPECT_EQ(send(1, 20, 1, &r), "send move 1\nexit send move");
    EXPECT_EQ(r, SendResult::NoWindow);
    FakeWindows ws;
    ws.set({{"Other", {0, 0, 500, 500}}, {"Kestrany x", {0, 0, 500, 500}}});
    Installed use(&ws);
    EXPECT_EQ(send(1, 20, 0, &r), "send move 0\nexit send move");
    EXPECT_EQ(r, SendResult::NoWindow);
    EXPECT_TRUE(ws.events.empty());
    EXPECT_TRUE(ws.raised.empty());
}

TEST(SendMove, DragAndClickModesOnTheFirstWindowOnly) {
    FakeWindows ws;
    ws.set({{"Other", {0, 0, 50, 50}},
            {"Kestrany", {100, 50, 600, 600}},
            {"Kestrany", {300, 300, 800, 800}}});
    Installed use(&ws);
    client::ClientSettings& s = client::clientSettings();
    s.corner1X = 20, s.corner1Y = 40, s.corner2X = 420, s.corner2Y = 490;
    // Square 1 (row 0, column 1) lies at (70, 490) of the frame, square 20
    // (row 2, column 2) at (120, 390); the frame starts at (100, 50).
    const int fx = (100 + 70) * 65536 / 1024, fy = (50 + 490) * 65536 / 768;
    const int tx = (100 + 120) * 65536 / 1024, ty = (50 + 390) * 65536 / 768;
    const int down = 0x8003, upAt = 0x8005, up = 4;
    const struct {
        int drag;
        std::vector<Event> events;
    } cases[] = {
        {1, {{down, fx, fy}, {upAt, tx, ty}}},
        {0, {{down, fx, fy}, {up, 0, 0}, {down, tx, ty}, {up, 0, 0}}},
    };
    for (const auto& c : cases) {
        s.dragMode = c.drag;
        ws.events.clear();
        ws.raised.clear();
        ws.paused = 0;
        SendResult r = SendResult::NoWindow;
        const std::string trace = send(1, 20, 1, &r);
        EXPECT_EQ(r, SendResult::Sent);
        EXPECT_EQ(ws.events, c.events) << "drag " << c.drag;
        EXPECT_EQ(ws.raised, std::vector<WindowId>{2});
        // Every press and release is followed by a pause of its own.
        EXPECT_EQ(ws.paused, 60 * static_cast<int>(c.events.size())) << "drag " << c.drag;
        EXPECT_EQ(trace,
                  "send move 1\n1 0 2 2 isflip=1\n1 0 2 2\n70 490 120 390\nb1 100 50\na1\na2\n"
                  "exit send move");
    }
}

TEST(SendMove, TurnedBoardMirrorsTheSquares) {
    FakeWindows ws;
    ws.set({{"Kestrany", {0, 0, 500, 500}}});
    Installed use(&ws);
    client::ClientSettings& s = client::clientSettings();
    s.corner1X = 20, s.corner1Y = 40, s.corner2X = 420, s.corner2Y = 490;
    const std::string trace = send(1, 20, 0);
    EXPECT_NE(trace.find("1 0 2 2 isflip=0\n7 9 6 7\n370 40 320 140\n"), std::string::npos)
        << trace;
}

// Which window gets the move: the first viewable one with the title whose
// client area holds the corners, kept while it exists.
TEST(SendMove, TheWindowFoundIsKeptUntilItIsGone) {
    FakeWindows ws;
    ws.set({{"Kestrany", {10, 10, 20, 20}},     // 0: too small for the corners
            {"Kestrany", {0, 0, 500, 500}},     // 1: hidden
            {"Kestrany", {0, 0, 0, 0}},         // 2: no size
            {"Kestrany", {50, 50, 550, 550}},   // 3: the board
            {"Kestrany", {60, 60, 560, 560}}});  // 4: another, below it
    ws.wins[1].visible = false;
    Installed use(&ws);
    client::ClientSettings& s = client::clientSettings();
    s.corner1X = 20, s.corner1Y = 40, s.corner2X = 420, s.corner2Y = 490;
    SendResult r = SendResult::NoWindow;
    send(1, 20, 1, &r);
    EXPECT_EQ(r, SendResult::Sent);
    EXPECT_EQ(client::windowInUse(), 4u);
    EXPECT_EQ(ws.raised, std::vector<WindowId>{4});

    // Retitled, moved or minimised, it stays the window in use.
    ws.wins[3].title = "Kestrany: engine thinks";
    ws.wins[3].minimised = true;
    ws.wins[3].frame = ws.wins[3].client = {100, 80, 600, 580};
    ws.events.clear();
    send(1, 20, 1, &r);
    EXPECT_EQ(r, SendResult::Sent);
    EXPECT_FALSE(ws.wins[3].minimised) << "not restored";
    ASSERT_EQ(ws.events.size(), 4u);
    EXPECT_EQ(ws.events[0].x, (100 + 70) * 65536 / 1024) << "the window's new place";

    // Gone: another window with the title is another board until it is
    // seen to show our game; nothing is clicked on it before.
    ws.wins[3].gone = true;
    ws.events.clear();
    send(1, 20, 1, &r);
    EXPECT_EQ(r, SendResult::WindowGone);
    EXPECT_TRUE(ws.events.empty());
    EXPECT_EQ(client::windowInUse(), 0u);
    std::vector<WindowId> checked;
    client::setReplacementCheck([&](WindowId w) {
        checked.push_back(w);
        return false;
    });
    send(1, 20, 1, &r);
    EXPECT_EQ(r, SendResult::WindowGone);
    EXPECT_EQ(checked, std::vector<WindowId>{5});
    EXPECT_TRUE(ws.events.empty());
    client::setReplacementCheck([](WindowId w) { return w == 5; });
    send(1, 20, 1, &r);
    EXPECT_EQ(r, SendResult::Sent);
    EXPECT_EQ(client::windowInUse(), 5u);
    EXPECT_EQ(ws.events.size(), 4u);
    client::setReplacementCheck({});
}

TEST(SendMove, NothingIsClickedOnACoveredOrHiddenBoard) {
    const struct {
        const char* what;
        bool minimised, coverOnTop;
        SendResult result;
    } cases[] = {
        {"covered", false, true, SendResult::Covered},
        {"stays minimised", true, false, SendResult::NotViewable},
    };
    for (const auto& c : cases) {
        FakeWindows ws;
        ws.set({{"Kestrany", {0, 0, 500, 500}}, {"Dialog", {100, 100, 300, 600}}});
        ws.wins[0].stuck = true;  // the window manager keeps it where it is
        ws.wins[0].minimised = c.minimised;
        ws.stack = {c.coverOnTop ? 2u : 1u};
        Installed use(&ws);
        client::ClientSettings& s = client::clientSettings();
        s.corner1X = 20, s.corner1Y = 40, s.corner2X = 420, s.corner2Y = 490;
        // A minimised window can only be the one in use: a search by title
        // takes viewable windows alone.
        client::useWindow(c.minimised ? 1 : 0);
        SendResult r = SendResult::Sent;
        const std::string trace = send(4, 85, 1, &r);
        EXPECT_EQ(r, c.result) << c.what;
        EXPECT_TRUE(ws.events.empty()) << c.what;
        EXPECT_EQ(trace.find("a1"), std::string::npos) << c.what;
        // It was asked to come to the front, and waited for about 2 s.
        EXPECT_FALSE(ws.raised.empty()) << c.what;
        EXPECT_GE(ws.paused, 2000) << c.what;
        EXPECT_LE(ws.paused, 2100) << c.what;
    }
}

TEST(SendMove, ACoverThatMovesAwayIsWaitedFor) {
    FakeWindows ws;
    ws.set({{"Kestrany", {0, 0, 500, 500}}, {"Dialog", {100, 100, 300, 600}}});
    ws.stack = {2};
    Installed use(&ws);
    client::ClientSettings& s = client::clientSettings();
    s.corner1X = 20, s.corner1Y = 40, s.corner2X = 420, s.corner2Y = 490;
    SendResult r = SendResult::NoWindow;
    send(4, 85, 1, &r);
    EXPECT_EQ(r, SendResult::Sent);
    EXPECT_EQ(ws.events.size(), 4u);
}

// A window over the middle of the board, clear of its corners and of
// every point, still hides part of it: the board is not free until it goes.
TEST(OutsideWindow, ACoverOverAnyPartOfTheBoardIsSeen) {
    FakeWindows ws;
    ws.set({{"Kestrany", {0, 0, 520, 550}}, {"Small", {0, 0, 1, 1}}});
    ws.stack = {2};
    Installed use(&ws);
    client::ClientSettings& s = client::clientSettings();
    s.corner1X = 60, s.corner1Y = 40, s.corner2X = 460, s.corner2Y = 490;
    const auto area = client::boardArea(s);
    // Columns lie 50 px apart from x 60, rows 50 px apart from y 40.
    const struct {
        WindowRect cover;
        bool uncovered;
    } cases[] = {
        {{270, 250, 300, 280}, false},  // between four points in the middle
        {{0, 0, 30, 500}, true},        // beside the board's left edge
        {{0, 0, 40, 500}, false},       // over the pieces of column 0
        {{300, 500, 400, 550}, false},  // under the last row, over its pieces
        {{300, 520, 400, 550}, true},   // below them
    };
    for (const auto& c : cases) {
        ws.wins[1].frame = ws.wins[1].client = c.cover;
        EXPECT_EQ(client::isUncovered(1, area), c.uncovered)
            << c.cover.left << "," << c.cover.top << " " << c.cover.right << "," << c.cover.bottom;
    }
    ws.wins[1].gone = true;
    EXPECT_TRUE(client::isUncovered(1, area));
}

TEST(OutsideWindow, CornersMustLieInTheClientArea) {
    FakeWindows ws;
    ws.set({{"Kestrany", {100, 100, 600, 650}}});
    ws.wins[0].client = {105, 130, 595, 645};  // 5 px border, 30 px title bar
    client::ClientSettings s;
    const struct {
        int x1, y1, x2, y2;
        bool holds;
    } cases[] = {
        {5, 30, 494, 544, true},  {4, 30, 494, 544, false}, {5, 29, 494, 544, false},
        {5, 30, 495, 544, false}, {5, 30, 494, 545, false}, {494, 544, 5, 30, true},
    };
    for (const auto& c : cases) {
        s.corner1X = c.x1, s.corner1Y = c.y1, s.corner2X = c.x2, s.corner2Y = c.y2;
        EXPECT_EQ(client::holdsCorners(ws, 1, s), c.holds) << c.x1 << "," << c.y1 << " " << c.x2
                                                           << "," << c.y2;
    }
}

}  // namespace
