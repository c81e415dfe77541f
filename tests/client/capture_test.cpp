// The window scan, the picture conversion and the corner picking, over a
// fake window system.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "client/capture.h"
#include "client/outside_window.h"
#include "client/send_move.h"
#include "client/sim_area.h"
#include "client/window_system.h"
#include "tests/client/fake_desktop.h"
#include "tests/support/temp_work_dir.h"

namespace {

using client::WindowId;
using client::WindowRect;

// Windows as (title, visible, frame, client, colour).
struct Desktop : FakeDesktop {
    struct Spec {
        std::string title;
        bool visible;
        WindowRect frame, client;
        std::uint32_t colour;
    };
    void set(std::initializer_list<Spec> specs) {
        wins.clear();
        for (const Spec& s : specs) {
            const WindowId w = add(s.title, s.frame, s.visible);
            at(w).client = s.client;
            at(w).colour = s.colour;
        }
    }
};

struct ScanTest : ::testing::Test {
    Desktop desk;
    void SetUp() override {
        client::setWindowSystem(&desk);
        client::setScreenCapture(&desk);
        client::clientCapture() = {};
    }
    void TearDown() override {
        client::setWindowSystem(nullptr);
        client::setScreenCapture(nullptr);
        client::clientSettings() = {};
        client::clientCapture() = {};
        client::useWindow(0);
    }
    std::vector<std::string> scan(std::string* trace = nullptr, int* count = nullptr) {
        char* buf = nullptr;
        size_t size = 0;
        std::FILE* out = open_memstream(&buf, &size);
        std::vector<std::string> titles;
        const int n = client::scanWindows(titles, 0, out);
        std::fclose(out);
        if (trace) *trace = buf;
        if (count) *count = n;
        std::free(buf);
        return titles;
    }
};

TEST_F(ScanTest, ListsVisibleWindowsAndCapturesTheTarget) {
    desk.set({
        {"Editor", true, {0, 0, 300, 200}, {0, 0, 300, 200}, 0x00ffffff},
        {"Hidden", false, {0, 0, 10, 10}, {0, 0, 10, 10}, 0},
        {"", true, {5, 5, 20, 20}, {5, 5, 20, 20}, 0},
        {"Minimised", true, {-32000, -32000, -31840, -31970}, {-32000, -32000, -31840, -31970}, 0},
        {"Kestrany", true, {100, 50, 108, 76}, {104, 70, 107, 72}, 0x00332211},
    });
    std::string trace;
    int count = 0;
    EXPECT_EQ(scan(&trace, &count), (std::vector<std::string>{"Editor", "", "Kestrany"}));
    EXPECT_EQ(count, 1);
    EXPECT_EQ(trace, "8 26\n");  // the frame's size
    EXPECT_EQ(desk.raised, (std::vector<WindowId>{5, 5}));
    const client::ClientCapture& c = client::clientCapture();
    EXPECT_EQ(c.width, 3);
    EXPECT_EQ(c.height, 2);
    EXPECT_EQ(c.offsetX, 4);
    EXPECT_EQ(c.offsetY, 20);
    // 0x00BBGGRR becomes the bytes RR, GG, BB.
    const std::vector<unsigned char> want = {3,    2,    1,    0x11, 0x22, 0x33, 0x11, 0x22, 0x33,
                                             0x11, 0x22, 0x33, 0x11, 0x22, 0x33, 0x11, 0x22, 0x33};
    EXPECT_EQ(c.pixels, want);
}

TEST_F(ScanTest, SeveralTargetsLeaveTheLastPictureAFailedCopyKeepsTheOld) {
    desk.set({
        {"Kestrany", true, {0, 0, 2, 2}, {0, 0, 2, 2}, 0x000000aa},
        {"Kestrany", true, {10, 10, 14, 11}, {11, 10, 14, 11}, 0x00bb0000},
    });
    int count = 0;
    EXPECT_EQ(scan(nullptr, &count).size(), 2u);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(desk.captured, (std::vector<WindowId>{1, 2}));
    const std::vector<unsigned char> last = {3, 2, 1, 0, 0, 0xbb, 0, 0, 0xbb};
    EXPECT_EQ(client::clientCapture().pixels, last);
    EXPECT_EQ(client::clientCapture().offsetX, 1);

    // The target can no longer be copied, or is gone: the picture stays.
    desk.wins[0].copyable = desk.wins[1].copyable = false;
    scan(nullptr, &count);
    EXPECT_EQ(count, 0);
    desk.wins.clear();
    scan();
    EXPECT_EQ(client::clientCapture().pixels, last);
    EXPECT_EQ(client::clientCapture().width, 3);
    EXPECT_EQ(client::clientCapture().offsetX, 1);
}

TEST(StoreCapture, ShortOrMissingColoursGiveBlackNotGarbage) {
    client::storeCapture(2, 1, {0x00ffffff});
    EXPECT_EQ(client::clientCapture().pixels, (std::vector<unsigned char>{255, 255, 255, 0, 0, 0}));
    client::storeCapture(-4, 3, {});
    EXPECT_EQ(client::clientCapture().width, 0);
    EXPECT_TRUE(client::clientCapture().pixels.empty());
    client::clientCapture() = {};
}

// Corner picking writes "client.sav" in the working directory; each test
// runs in a fresh one.
struct CornerTest : ::testing::Test {
    TempWorkDir scratch{"corner"};
    void SetUp() override { client::nextCornerIsFirst() = 0; }
    void TearDown() override {
        client::clientSettings() = {};
        client::nextCornerIsFirst() = 0;
    }
    bool saved() const { return access("client.sav", F_OK) == 0; }
};

TEST_F(CornerTest, FirstPickIsCorner2SecondIsCorner1AndSaves) {
    client::clientSettings().dragMode = 1;
    const struct {
        int x, y, completed;
        const char* echo;
        bool saved;
    } steps[] = {
        {420, 490, 0, "0,0  420,490\n", false},
        {20, 40, 1, "20,40  420,490\n", true},
        {7, 8, 0, "20,40  7,8\n", false},
    };
    for (const auto& s : steps) {
        char* buf = nullptr;
        size_t size = 0;
        std::FILE* out = open_memstream(&buf, &size);
        EXPECT_EQ(client::pickCorner(s.x, s.y, out), s.completed) << s.x;
        std::fclose(out);
        EXPECT_EQ(std::string(buf), s.echo);
        std::free(buf);
        EXPECT_EQ(saved(), s.saved) << s.x;
        if (s.completed) {
            std::ifstream in("client.sav");
            std::stringstream text;
            text << in.rdbuf();
            EXPECT_EQ(text.str(), "Kestrany\n20 40 420 490 1\n0 1 0\n");
            std::remove("client.sav");
        }
    }
    EXPECT_EQ(client::nextCornerIsFirst(), 1);
}

}  // namespace
