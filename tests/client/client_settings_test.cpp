// "client.sav": what loading makes of good, damaged and missing files, and
// that saving writes what loading reads.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "client/client_settings.h"
#include "client/send_move.h"
#include "tests/support/temp_work_dir.h"

namespace {

void write(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

std::string read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The reading options default to those of a file without line 3: not
// following, black read, board not turned.
client::ClientSettings settings(std::string title, int x1, int y1, int x2, int y2, int drag,
                                int follow = 0, int side = 1, int turned = 0) {
    client::ClientSettings s;
    s.targetTitle = std::move(title);
    s.corner1X = x1, s.corner1Y = y1, s.corner2X = x2, s.corner2Y = y2, s.dragMode = drag;
    s.follow = follow, s.readSide = side, s.turned = turned;
    return s;
}

void expectSettings(const client::ClientSettings& want, const char* what) {
    const client::ClientSettings& s = client::clientSettings();
    EXPECT_EQ(s.targetTitle, want.targetTitle) << what;
    EXPECT_EQ(s.corner1X, want.corner1X) << what;
    EXPECT_EQ(s.corner1Y, want.corner1Y) << what;
    EXPECT_EQ(s.corner2X, want.corner2X) << what;
    EXPECT_EQ(s.corner2Y, want.corner2Y) << what;
    EXPECT_EQ(s.dragMode, want.dragMode) << what;
    EXPECT_EQ(s.follow, want.follow) << what;
    EXPECT_EQ(s.readSide, want.readSide) << what;
    EXPECT_EQ(s.turned, want.turned) << what;
}

struct SettingsTest : ::testing::Test {
    TempWorkDir dir{"client", TempWorkDir::kStayHere};
    void TearDown() override { client::clientSettings() = {}; }
    // Loads `path` with the echo lines captured.
    int load(const std::string& path, std::string* echo = nullptr) {
        char* buf = nullptr;
        size_t size = 0;
        std::FILE* out = open_memstream(&buf, &size);
        const int r = client::loadClientSettings(path.c_str(), out);
        std::fclose(out);
        if (echo) *echo = buf;
        std::free(buf);
        return r;
    }
};

TEST_F(SettingsTest, LoadingKeepsWhatTheFileDoesNotSay) {
    // Every case starts from the same settings, so a field the file does
    // not give must come out unchanged.
    // Following was on: a whole file without line 3 turns it off, a
    // damaged one keeps it.
    const client::ClientSettings before = settings("Before", 1, 2, 3, 4, 0, 1);
    const std::string longTitle(300, 'a');
    const struct {
        const char* what;
        std::string text;  // "" with exists false: no file at all
        bool exists;
        int result;
        client::ClientSettings after;
    } cases[] = {
        {"whole file", "Board win\n10 20 30 40 1\n", true, 1,
         settings("Board win", 10, 20, 30, 40, 1)},
        {"CR LF line ends", "Kestrany\r\n-5 6 7 8 0\r\n", true, 1,
         settings("Kestrany", -5, 6, 7, 8, 0)},
        {"no last line end", "T\n9 8 7 6 1", true, 1, settings("T", 9, 8, 7, 6, 1)},
        {"two numbers", "Two\n11 12\n", true, 0, settings("Two", 11, 12, 3, 4, 0, 1)},
        {"no number line", "Title only\n", true, 0, settings("Title only", 1, 2, 3, 4, 0, 1)},
        {"letters first", "X\nabc 1 2 3 4\n", true, 0, settings("X", 1, 2, 3, 4, 0, 1)},
        {"empty title line", "\n5 5 5 5 1\n", true, 1, settings("", 5, 5, 5, 5, 1)},
        {"empty file", "", true, 0, before},
        {"no file", "", false, 0, before},
        {"over-long title", longTitle + "\n50 60 70 80 1\n", true, 1,
         settings(std::string(255, 'a'), 50, 60, 70, 80, 1)},
        {"numbers beyond any screen", "Big\n2147483647 -2147483648 32768 -32768 7\n", true, 1,
         settings("Big", 32767, -32767, 32767, -32767, 7)},
        {"the largest corners kept", "Edge\n32767 -32767 0 -1 1\n", true, 1,
         settings("Edge", 32767, -32767, 0, -1, 1)},
        {"control bytes in the title", "Tab\there\x01\x7f\n1 1 1 1 0\n", true, 1,
         settings("Tab?here??", 1, 1, 1, 1, 0)},
        {"reading line", "R\n1 1 2 2 0\n1 0 1\n", true, 1, settings("R", 1, 1, 2, 2, 0, 1, 0, 1)},
        {"reading line, CR LF", "R\r\n1 1 2 2 0\r\n1 1 0\r\n", true, 1,
         settings("R", 1, 1, 2, 2, 0, 1, 1, 0)},
        {"reading flags beyond 1", "R\n1 1 2 2 0\n7 3 -1\n", true, 1,
         settings("R", 1, 1, 2, 2, 0, 1, 1, 1)},
        {"reading line cut short", "R\n1 1 2 2 0\n1 0\n", true, 0,
         settings("R", 1, 1, 2, 2, 0)},
        {"reading line of letters", "R\n1 1 2 2 0\nyes\n", true, 1,
         settings("R", 1, 1, 2, 2, 0)},
    };
    for (const auto& c : cases) {
        client::clientSettings() = before;
        const std::string path = dir.file(c.exists ? "client.sav" : "missing.sav");
        if (c.exists) write(path, c.text);
        EXPECT_EQ(load(path), c.result) << c.what;
        expectSettings(c.after, c.what);
    }
}

TEST_F(SettingsTest, LoadingEchoesTitleAndNumbersInForce) {
    // Whatever the file holds, the two echo lines show the values in force
    // afterwards; only a missing file says nothing on the console.
    const struct {
        const char* what;
        const char* text;  // nullptr: no file
        const char* echo;
    } cases[] = {
        {"whole file", "Kestrany\r\n1 2 3 4 1\n", "[Kestrany]\n1 2 3 4 1\n"},
        {"two numbers", "Two\n11 12\n", "[Two]\n11 12 3 4 0\n"},
        {"empty file", "", "[Before]\n1 2 3 4 0\n"},
        {"no file", nullptr, ""},
    };
    for (const auto& c : cases) {
        client::clientSettings() = settings("Before", 1, 2, 3, 4, 0);
        const std::string path = dir.file(c.text ? "client.sav" : "missing.sav");
        if (c.text) write(path, c.text);
        std::string echo;
        load(path, &echo);
        EXPECT_EQ(echo, c.echo) << c.what;
    }
}

TEST_F(SettingsTest, SavedFileHasTheThreeLinesAndLoadsBack) {
    const struct {
        client::ClientSettings s;
        const char* text;
    } cases[] = {
        {settings("An outside board", -3, 40, 420, 490, 1),
         "An outside board\n-3 40 420 490 1\n0 1 0\n"},
        {settings("xboard", 5, 6, 7, 8, 0, 1, 0, 1), "xboard\n5 6 7 8 0\n1 0 1\n"},
    };
    for (const auto& c : cases) {
        client::clientSettings() = c.s;
        const std::string path = dir.file("client.sav");
        ASSERT_EQ(client::saveClientSettings(path.c_str()), 1);
        EXPECT_EQ(read(path), c.text);
        client::clientSettings() = {};
        EXPECT_EQ(load(path), 1);
        expectSettings(c.s, c.text);
    }
}

// A window title may hold any byte.  Written as it is, a line end in it
// made the rest of the title the number line ("Board\n1 2 3 4 1" rewrote the
// corners on the next load).  Control bytes are written as '?', so the file
// keeps its two lines and the corners their values.
TEST_F(SettingsTest, TitlesWithControlBytesKeepTheFileToItsLines) {
    const struct {
        const char* what;
        std::string title, written;
    } cases[] = {
        {"line end and numbers", "Board\n1 2 3 4 1", "Board?1 2 3 4 1"},
        {"carriage return at the end", "Board\r", "Board?"},
        {"only line ends", "\n\n", "??"},
        {"tab, escape and delete", "a\tb\x1b[2J\x7f", "a?b?[2J?"},
        {"a NUL byte", std::string("a\0b", 3), "a?b"},
        {"bytes of UTF-8 text stay", "\xe6\xa3\x8b \xe7\x9b\xa4", "\xe6\xa3\x8b \xe7\x9b\xa4"},
        {"longer than 255 bytes", std::string(254, 'x') + "\n\n", std::string(254, 'x') + "?"},
    };
    const std::string path = dir.file("client.sav");
    for (const auto& c : cases) {
        client::clientSettings() = settings(c.title, 20, 40, 420, 490, 1);
        ASSERT_EQ(client::saveClientSettings(path.c_str()), 1) << c.what;
        EXPECT_EQ(read(path), c.written + "\n20 40 420 490 1\n0 1 0\n") << c.what;
        client::clientSettings() = {};
        EXPECT_EQ(load(path), 1) << c.what;
        expectSettings(settings(c.written, 20, 40, 420, 490, 1), c.what);
    }
}

// Corners read at the ends of the range still give points and mouse units
// that are sums and products of ints without overflow.
TEST_F(SettingsTest, ClampedCornersKeepThePixelArithmeticInRange) {
    const std::string path = dir.file("client.sav");
    write(path, "Big\n-2147483648 2147483647 2147483647 -2147483648 1\n");
    ASSERT_EQ(load(path), 1);
    const client::ClientSettings& s = client::clientSettings();
    for (int flip = 0; flip < 2; ++flip) {
        for (int sq = 0; sq < 90; ++sq) {
            const client::PixelPoint p = client::boardPointPixel(sq, flip, s);
            EXPECT_GE(p.x, -client::kMaxScreenCoordinate) << sq;
            EXPECT_LE(p.x, client::kMaxScreenCoordinate) << sq;
            EXPECT_GE(p.y, -client::kMaxScreenCoordinate) << sq;
            EXPECT_LE(p.y, client::kMaxScreenCoordinate) << sq;
        }
    }
    // The corners span the whole range: columns and rows fall on its ends.
    EXPECT_EQ(client::boardPointPixel(0, 1, s).x, -client::kMaxScreenCoordinate);
    EXPECT_EQ(client::boardPointPixel(8, 1, s).x, client::kMaxScreenCoordinate);
    EXPECT_EQ(client::boardPointPixel(0, 1, s).y, client::kMaxScreenCoordinate);
    EXPECT_EQ(client::boardPointPixel(81, 1, s).y, -client::kMaxScreenCoordinate);
}

TEST_F(SettingsTest, FailedWriteReportsZeroAndKeepsTheOldFile) {
    client::clientSettings() = settings("New", 5, 6, 7, 8, 1);
    const std::string dirInTheWay = dir.file("adir");
    ASSERT_EQ(mkdir(dirInTheWay.c_str(), 0755), 0);
    EXPECT_EQ(client::saveClientSettings(dirInTheWay.c_str()), 0);
    EXPECT_NE(access((dirInTheWay + ".new").c_str(), F_OK), 0) << "temporary file left behind";

    // A directory where the temporary copy would go: even a privileged
    // user cannot write there, and the old file must stay as it was.
    const std::string path = dir.file("client.sav");
    write(path, "Old\n1 2 3 4 0\n");
    ASSERT_EQ(mkdir((path + ".new").c_str(), 0755), 0);
    EXPECT_EQ(client::saveClientSettings(path.c_str()), 0);
    EXPECT_EQ(read(path), "Old\n1 2 3 4 0\n");
}

}  // namespace
