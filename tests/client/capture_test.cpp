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
#include "client/client_settings.h"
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
    struct WindowEntry {
        std::string title;
        bool visible;
        WindowRect frame, client;
        std::uint32_t colour;
    };
    void set(std::initializer_list<WindowEntry> entries) {
        wins.clear();
        for (const WindowEntry& s : entries) {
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

// A window far larger than the screen, or partly off it: the picture is
// the part on the screen (a 32000 x 32000 window's whole client area was
// 4 GB of colours), with the offset of that part in the frame, so that a
// corner picked on it still lands where it was seen.
TEST_F(ScanTest, CapturesOnlyThePartOnTheScreen) {
    struct Case {
        const char* what;
        WindowRect frame, client;
        WindowRect asked;  // left, top, right, bottom
        int offsetX, offsetY;
    };
    const Case cases[] = {
        {"32000 x 32000", {0, 0, 32000, 32000}, {4, 20, 31996, 31996}, {4, 20, 1024, 768}, 4, 20},
        {"above and left of the screen",
         {-100, -50, 300, 250},
         {-96, -30, 296, 246},
         {0, 0, 296, 246},
         100,
         50},
        {"below and right of it",
         {900, 700, 1300, 1000},
         {904, 720, 1296, 996},
         {904, 720, 1024, 768},
         4,
         20},
        {"the largest X window, off the screen's corner",
         {-32768, -32768, 32767, 32767},
         {-32768, -32768, 32767, 32767},
         {0, 0, 1024, 768},
         32768,
         32768},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        desk.set({{"Kestrany", true, c.frame, c.client, 0x00332211}});
        desk.asked.clear();
        int count = 0;
        scan(nullptr, &count);
        EXPECT_EQ(count, 1);
        ASSERT_EQ(desk.asked.size(), 1u);
        EXPECT_EQ(desk.asked[0].left, c.asked.left);
        EXPECT_EQ(desk.asked[0].top, c.asked.top);
        EXPECT_EQ(desk.asked[0].right, c.asked.right);
        EXPECT_EQ(desk.asked[0].bottom, c.asked.bottom);
        const client::ClientCapture& pic = client::clientCapture();
        EXPECT_EQ(pic.width, c.asked.right - c.asked.left);
        EXPECT_EQ(pic.height, c.asked.bottom - c.asked.top);
        EXPECT_EQ(pic.pixels.size(), static_cast<std::size_t>(pic.width) * pic.height * 3);
        EXPECT_EQ(pic.offsetX, c.offsetX);
        EXPECT_EQ(pic.offsetY, c.offsetY);
        // The picture's top-left pixel is the screen point asked's top-left,
        // which lies at the offset in the frame.
        EXPECT_EQ(c.frame.left + pic.offsetX, c.asked.left);
        EXPECT_EQ(c.frame.top + pic.offsetY, c.asked.top);
    }
}

TEST_F(ScanTest, AWindowWhollyOffTheScreenLeavesThePicture) {
    desk.set({{"Kestrany", true, {0, 0, 20, 20}, {0, 0, 20, 20}, 0x00332211}});
    scan();
    const client::ClientCapture before = client::clientCapture();
    ASSERT_EQ(before.width, 20);
    for (const WindowRect r : {WindowRect{2000, 100, 2400, 500}, WindowRect{100, 800, 400, 900},
                               WindowRect{-500, 0, -10, 300}}) {
        desk.at(1).frame = desk.at(1).client = r;
        desk.asked.clear();
        int count = 0;
        scan(nullptr, &count);
        EXPECT_EQ(count, 0);
        EXPECT_TRUE(desk.asked.empty());
        EXPECT_EQ(client::clientCapture().width, before.width);
        EXPECT_EQ(client::clientCapture().pixels, before.pixels);
        EXPECT_EQ(client::clientCapture().offsetX, before.offsetX);
    }
}

// A title with a line end is listed, chosen, saved, loaded and matched in
// one form, so the window chosen is found again after a restart, and the
// corners saved beside it are the ones read back.
TEST_F(ScanTest, ATitleWithALineEndRoundTripsThroughClientSav) {
    TempWorkDir scratch{"title"};
    desk.set({
        {"Board", true, {0, 0, 40, 40}, {0, 0, 40, 40}, 0x00000011},
        {"Board\n1 2 3 4 1", true, {50, 50, 550, 570}, {50, 50, 550, 570}, 0x00000022},
    });
    const std::vector<std::string> listed = scan();
    ASSERT_EQ(listed, (std::vector<std::string>{"Board", "Board?1 2 3 4 1"}));
    client::ClientSettings& s = client::clientSettings();
    s.targetTitle = listed[1];  // as the list's callback takes it
    s.corner1X = 20, s.corner1Y = 40, s.corner2X = 420, s.corner2Y = 490, s.dragMode = 1;
    ASSERT_EQ(client::saveClientSettings(), 1);
    std::ifstream in("client.sav", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "Board?1 2 3 4 1\n20 40 420 490 1\n0 1 0\n");

    s = {};
    client::useWindow(0);
    std::FILE* quiet = std::fopen("/dev/null", "w");
    ASSERT_EQ(client::loadClientSettings(client::kClientSettingsFile, quiet), 1);
    std::fclose(quiet);
    EXPECT_EQ(s.targetTitle, "Board?1 2 3 4 1");
    EXPECT_EQ(s.corner1X, 20);
    EXPECT_EQ(s.corner2Y, 490);
    EXPECT_EQ(s.dragMode, 1);
    desk.captured.clear();
    int count = 0;
    scan(nullptr, &count);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(desk.captured, (std::vector<WindowId>{2}));
    // The window the moves are played on is the one of that title.
    EXPECT_EQ(client::findOutsideWindow(), 2u);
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
