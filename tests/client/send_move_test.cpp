// The move clicks on the outside client, over a fake window system.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "client/send_move.h"
#include "client/window_system.h"

namespace {

using client::WindowId;
using client::WindowRect;

struct Event {
    int flags, x, y;
    bool operator==(const Event& o) const { return flags == o.flags && x == o.x && y == o.y; }
};

struct FakeWindows : client::WindowSystem {
    struct Win {
        std::string title;
        WindowRect frame;
    };
    std::vector<Win> wins;
    std::vector<Event> events;
    std::vector<WindowId> raised;

    std::vector<WindowId> topLevelWindows() override {
        std::vector<WindowId> ids;
        for (size_t i = 0; i < wins.size(); ++i) ids.push_back(i);
        return ids;
    }
    bool isVisible(WindowId) override { return true; }
    std::string title(WindowId w) override { return wins[w].title; }
    WindowRect frameRect(WindowId w) override { return wins[w].frame; }
    WindowRect clientRect(WindowId w) override { return wins[w].frame; }
    void bringToFront(WindowId w) override { raised.push_back(w); }
    void screenSize(int& w, int& h) override { w = 1024, h = 768; }
    void mouseEvent(int f, int x, int y) override { events.push_back({f, x, y}); }
};

// Installs a backend for one test and puts the defaults back afterwards.
struct Installed {
    explicit Installed(client::WindowSystem* ws) { client::setWindowSystem(ws); }
    ~Installed() {
        client::setWindowSystem(nullptr);
        client::clientSettings() = {};
    }
};

std::string send(int from, int to, int flip, int* result = nullptr) {
    char* buf = nullptr;
    size_t size = 0;
    std::FILE* out = open_memstream(&buf, &size);
    const int r = client::sendMove(from, to, flip, out);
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
    int r = -1;
    EXPECT_EQ(send(1, 20, 1, &r), "send move 1\nexit send move");
    EXPECT_EQ(r, 0);
    FakeWindows ws;
    ws.wins = {{"Other", {}}, {"Kestrany x", {}}};
    Installed use(&ws);
    EXPECT_EQ(send(1, 20, 0, &r), "send move 0\nexit send move");
    EXPECT_EQ(r, 0);
    EXPECT_TRUE(ws.events.empty());
    EXPECT_TRUE(ws.raised.empty());
}

TEST(SendMove, DragAndClickModesOnTheFirstWindowOnly) {
    FakeWindows ws;
    ws.wins = {{"Other", {0, 0, 50, 50}},
               {"Kestrany", {100, 50, 600, 600}},
               {"Kestrany", {300, 300, 800, 800}}};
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
        int r = 0;
        const std::string trace = send(1, 20, 1, &r);
        EXPECT_EQ(r, 1);
        EXPECT_EQ(ws.events, c.events) << "drag " << c.drag;
        EXPECT_EQ(ws.raised, std::vector<WindowId>{1});
        EXPECT_EQ(trace,
                  "send move 1\n1 0 2 2 isflip=1\n1 0 2 2\n70 490 120 390\nb1 100 50\na1\na2\n"
                  "exit send move");
    }
}

TEST(SendMove, TurnedBoardMirrorsTheSquares) {
    FakeWindows ws;
    ws.wins = {{"Kestrany", {0, 0, 500, 500}}};
    Installed use(&ws);
    client::ClientSettings& s = client::clientSettings();
    s.corner1X = 20, s.corner1Y = 40, s.corner2X = 420, s.corner2Y = 490;
    const std::string trace = send(1, 20, 0);
    EXPECT_NE(trace.find("1 0 2 2 isflip=0\n7 9 6 7\n370 40 320 140\n"), std::string::npos)
        << trace;
}

}  // namespace
