// The parent-protocol interpreter over a game and two controllers, and the
// cutting of raw input into command lines.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "play/protocol.h"
#include "position/xq.h"

namespace {

constexpr SideController G = SideController::GUI, P = SideController::Parent,
                         E = SideController::Engine;

struct FakeView : ParentView {
    XQ xq;
    SideController ctl[2] = {G, G};
    int redraws = 0;
    int exitStatus = -1;

    XQ& game() override { return xq; }
    SideController controller(int side) const override { return ctl[side]; }
    void setController(int side, SideController value) override { ctl[side] = value; }
    void redraw() override { ++redraws; }
    void endProgram(int status) override { exitStatus = status; }
    bool lostOnTime() override { return timeLost; }
    bool timeLost = false;
};

// Runs one line for the side to move; returns the reply (or "<exit>") and
// leaves the echo in *echo.
std::string run(FakeView& v, const char* line, std::string* echo = nullptr) {
    char* buf = nullptr;
    size_t size = 0;
    std::FILE* out = open_memstream(&buf, &size);
    const char* reply = ExecCmd(line, v.xq.ply & 1, v, out);
    std::fclose(out);
    if (echo) *echo = buf;
    std::free(buf);
    return reply ? reply : "<exit>";
}

struct Case {
    const char* name;
    SideController red, black;       // controllers before
    std::vector<const char*> moves;  // played before the command
    const char* line;
    const char* reply;
    SideController redAfter, blackAfter;
    int plyAfter;    // -1: unchanged
    bool redrawn;    // the window was asked to redraw
    int exitStatus;  // -1: the program goes on
};

const Case kCases[] = {
    {"line end only is too short", G, G, {}, "\n", "!Er Command too short", G, G, -1, false, -1},
    {"empty text is too short", G, G, {}, "", "!Er Command too short", G, G, -1, false, -1},
    {"one character passes the length check",
     G,
     G,
     {},
     "x\n",
     "Error Move x\n\n",
     G,
     G,
     -1,
     false,
     -1},
    {"coordinate move", G, G, {}, "H2-E2\n", "OK moved", G, G, 1, true, -1},
    {"illegal move keeps the line end",
     G,
     G,
     {},
     "H2-E9\n",
     "Error Move H2-E9\n\n",
     G,
     G,
     -1,
     false,
     -1},
    {"chinese move in utf-8", G, G, {}, "炮二平五\n", "OK moved", G, G, 1, true, -1},
    {"simplified, no padding blank", G, G, {"H2-E2"}, "马8进7\n", "OK moved", G, G, 2, true, -1},
    {"big5 without the padding blank",
     G,
     G,
     {"H2-E2"},
     "\xa5\x5d"
     "8"
     "\xa5\xad"
     "5\n",  // 包8平5
     "OK moved",
     G,
     G,
     2,
     true,
     -1},
    {"refused utf-8 move is echoed as sent",
     G,
     G,
     {},
     "炮二進九\n",
     "Error Move 炮二進九\n\n",
     G,
     G,
     -1,
     false,
     -1},
    {"move for a side the engine plays", G, E, {"H2-E2"}, "H7-E7\n", "OK moved", G, E, 2, true, -1},
    {"control needs the parent",
     G,
     G,
     {},
     "!0ctl\n",
     "!Er You are not my parent.",
     G,
     G,
     -1,
     false,
     -1},
    {"black's parent refused while red moves",
     G,
     P,
     {},
     "!0ctl\n",
     "!Er You are not my parent.",
     G,
     P,
     -1,
     false,
     -1},
    {"parent takes black too",
     P,
     G,
     {},
     "!1ctl\n",
     "!OK Now you control black",
     P,
     P,
     -1,
     false,
     -1},
    {"text after ctl is ignored",
     P,
     G,
     {},
     "!0ctl and more\n",
     "!OK Now you control red",
     P,
     G,
     -1,
     false,
     -1},
    {"ctl for no side",
     P,
     G,
     {},
     "!2ctl\n",
     "!Er I don'r know who you want to control",
     P,
     G,
     -1,
     false,
     -1},
    {"rtn red", P, P, {}, "!0rtn\n", "!OK Now I control red", G, P, -1, false, -1},
    {"rtn black", P, P, {}, "!1rtn\n", "!OK now I control black", P, G, -1, false, -1},
    {"rtn for no side", P, G, {}, "!2rtn\n", "!Er I don'r know  which side", P, G, -1, false, -1},
    {"restart goes to the start", P, G, {"H2-E2", "H7-E7"}, "!restart\n", "!OK", P, G, 0, true, -1},
    {"unknown control command",
     P,
     G,
     {},
     "!dance\n",
     "!Er Sorry, I don't know how to do this",
     P,
     G,
     -1,
     false,
     -1},
    {"exit from the parent", P, G, {}, "!exit now\n", "<exit>", P, G, -1, false, 1},
    {"exit while another side moves",
     G,
     P,
     {},
     "!exit\n",
     "!Er You are not my parent.",
     G,
     P,
     -1,
     false,
     -1},
    {"undo by the side to move", G, G, {"H2-E2", "H7-E7"}, "0undo\n", "!OK", G, G, 1, true, -1},
    {"undo at the start", G, G, {}, "0undo\n", "!OK", G, G, -1, true, -1},
    {"own digit without undo",
     G,
     G,
     {},
     "0xyz\n",
     "!Er I don't know how to do this",
     G,
     G,
     -1,
     false,
     -1},
    {"other side's digit is a move text",
     G,
     G,
     {"H2-E2", "H7-E7"},
     "1undo\n",
     "Error Move 1undo\n\n",
     G,
     G,
     -1,
     false,
     -1},
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class ProtocolCase : public testing::TestWithParam<Case> {};

TEST_P(ProtocolCase, RepliesAndEffects) {
    const Case& c = GetParam();
    FakeView v;
    for (const char* m : c.moves) ASSERT_TRUE(v.xq.makeMoveText(m)) << m;
    v.ctl[0] = c.red;
    v.ctl[1] = c.black;
    const int plyBefore = v.xq.ply;
    EXPECT_EQ(run(v, c.line), c.reply);
    EXPECT_EQ(v.ctl[0], c.redAfter);
    EXPECT_EQ(v.ctl[1], c.blackAfter);
    EXPECT_EQ(v.xq.ply, c.plyAfter < 0 ? plyBefore : c.plyAfter);
    EXPECT_EQ(v.redraws > 0, c.redrawn);
    EXPECT_EQ(v.exitStatus, c.exitStatus);
}

INSTANTIATE_TEST_SUITE_P(Lines, ProtocolCase, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& info) {
                             std::string n = info.param.name;
                             for (char& ch : n)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return n;
                         });

TEST(Protocol, EchoSpansTwoLinesAndNamesTheSide) {
    FakeView v;
    std::string echo;
    run(v, "H2-E2\n", &echo);
    EXPECT_EQ(echo, "ExecCmd H2-E2\n 0\n");
    run(v, "H7-E7\n", &echo);
    EXPECT_EQ(echo, "ExecCmd H7-E7\n 1\n");
}

TEST(Protocol, NoMoveAfterTheClockRanOut) {
    FakeView v;
    EXPECT_EQ(run(v, "H2-E2\n"), "OK moved");
    v.timeLost = true;
    EXPECT_EQ(run(v, "H9-G7\n"), "Error Move H9-G7\n\n");
    EXPECT_EQ(v.xq.historyLength, 1);
    EXPECT_EQ(v.redraws, 1);
}

TEST(Protocol, RestartKeepsTheHistoryForReplay) {
    FakeView v;
    v.ctl[0] = P;
    ASSERT_TRUE(v.xq.makeMoveText("H2-E2"));
    ASSERT_TRUE(v.xq.makeMoveText("H7-E7"));
    EXPECT_EQ(run(v, "!restart\n"), "!OK");
    EXPECT_EQ(v.xq.historyLength, 2);
    EXPECT_TRUE(v.xq.stepForward());
}

TEST(Protocol, LongMoveReplyIsCut) {
    FakeView v;
    const std::string line(600, 'z');
    const std::string reply = run(v, line.c_str());
    EXPECT_EQ(reply.size(), 489u);
    EXPECT_EQ(reply.compare(0, 11, "Error Move "), 0);
}

// The lines the reader gives for the chunks read; a refused line shows as
// its fault and its echo text.
std::vector<std::string> cut(const std::vector<std::string>& chunks, bool end) {
    ParentLineReader r;
    std::vector<std::string> out;
    ParentLine line;
    auto take = [&] {
        switch (line.fault) {
            case LineFault::None:
                out.push_back(line.text);
                break;
            case LineFault::TooLong:
                out.push_back(std::string("[too long] ") + line.text);
                break;
            case LineFault::NulByte:
                out.push_back(std::string("[NUL] ") + line.text);
                break;
        }
    };
    for (const std::string& c : chunks) {
        r.feed(c.data(), c.size());
        while (r.next(line, false)) take();
    }
    while (end && r.next(line, true)) take();
    return out;
}

std::vector<std::string> in_reads(const std::string& text, std::size_t size) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < text.size(); i += size) out.push_back(text.substr(i, size));
    return out;
}

TEST(ParentLineReader, CutsLinesAndRefusesThoseThatDoNotFit) {
    using V = std::vector<std::string>;
    using std::string;
    const string a488(488, 'a'), b489(489, 'b'), c1000(1000, 'c');
    const string shown = string(480, 'b') + "...\n";
    const string nul("H2-E2\0xyz\n", 10);
    const struct {
        const char* name;
        V chunks;
        bool end;
        V lines;
    } cases[] = {
        {"two lines in one read", {"H2-E2\n0undo\n"}, false, {"H2-E2\n", "0undo\n"}},
        {"line split over reads", {"H2-", "E2\n"}, false, {"H2-E2\n"}},
        {"unfinished line waits", {"H2-E2"}, false, {}},
        {"unfinished line at the end", {"H2-E2"}, true, {"H2-E2"}},
        {"nothing at the end", {}, true, {}},
        {"489 characters with the line end fit", {a488 + "\n"}, false, {a488 + "\n"}},
        {"one more is refused whole", {b489 + "\n"}, false, {"[too long] " + shown}},
        {"a long line is answered at its end", {b489, "bbbb"}, false, {}},
        {"... or at the end of the input", {b489, "bbbb"}, true, {"[too long] " + shown}},
        {"489 characters at the end of the input", {b489}, true, {"[too long] " + shown}},
        {"the line after a long one",
         {b489, "bb\nH2-", "E2\n"},
         false,
         {"[too long] " + shown, "H2-E2\n"}},
        {"a move behind the buffer's length is not run",
         in_reads(string(489, 'z') + "H2-E2\n!exit\n", 100),
         false,
         {"[too long] " + string(480, 'z') + "...\n", "!exit\n"}},
        {"a NUL byte", {nul}, false, {"[NUL] H2-E2...\n"}},
        {"a NUL byte at the start", {string("\0\n", 2)}, false, {"[NUL] ...\n"}},
        {"a NUL byte in a last line", {string("H2\0", 3)}, true, {"[NUL] H2...\n"}},
        {"a NUL byte in a long line", {string("x\0", 2) + c1000 + "\n"}, false,
         {"[too long] x...\n"}},
        {"empty lines", {"\n\n"}, false, {"\n", "\n"}},
    };
    for (const auto& c : cases) EXPECT_EQ(cut(c.chunks, c.end), c.lines) << c.name;
}

// What a parent reads back for what it sends, through the reader and the
// interpreter as the window's input callback runs them.
struct Session {
    FakeView view;
    ParentLineReader reader;
    std::string out;  // echoes and replies

    void send(const std::string& bytes, bool end = false) {
        char* buf = nullptr;
        size_t size = 0;
        std::FILE* f = open_memstream(&buf, &size);
        for (const std::string& chunk : in_reads(bytes, 4096)) {
            reader.feed(chunk.data(), chunk.size());
            ParentLine line;
            while (reader.next(line, false)) run(f, line);
        }
        ParentLine line;
        while (end && reader.next(line, true)) run(f, line);
        std::fclose(f);
        out += buf;
        std::free(buf);
    }

private:
    void run(std::FILE* f, const ParentLine& line) {
        const char* reply = RunParentLine(line, view.xq.ply & 1, view, f);
        std::fprintf(f, "%s\n", reply ? reply : "<exit>");
    }
};

// A megabyte line made of commands, as fgets pieces would have run them, and
// lines with a NUL byte after a move: each gets one echo, its side and one
// error reply, and nothing of it is carried out.
TEST(ParentLineReader, RefusedLinesAreAnsweredOnceAndNotRun) {
    std::string commands;
    while (commands.size() < (1u << 20)) commands += "H2-E2 !0ctl !exit 0undo ";
    const std::string start = commands.substr(0, 480);
    const struct {
        const char* name;
        std::string sent;
        bool end;
        std::string answer;
    } cases[] = {
        {"a megabyte of commands on one line", commands + "\n", false,
         "ExecCmd " + start + "...\n 0\nError Line too long\n"},
        {"... that the input ends in", commands, true,
         "ExecCmd " + start + "...\n 0\nError Line too long\n"},
        {"a move and a NUL byte", std::string("H2-E2\0\n", 7), false,
         "ExecCmd H2-E2...\n 0\nError Line holds a NUL byte\n"},
        {"a control command and a NUL byte", std::string("!exit\0 now\n", 11), false,
         "ExecCmd !exit...\n 0\nError Line holds a NUL byte\n"},
        {"a last line without its end", "H2-E9", true,
         "ExecCmd H2-E9\n 0\nError Move H2-E9\n\n"},
    };
    for (const auto& c : cases) {
        Session s;
        s.view.ctl[0] = P;
        s.send(c.sent, c.end);
        EXPECT_EQ(s.out, c.answer) << c.name;
        EXPECT_EQ(s.view.xq.historyLength, 0) << c.name;
        EXPECT_EQ(s.view.ctl[1], G) << c.name;
        EXPECT_EQ(s.view.exitStatus, -1) << c.name;
        EXPECT_EQ(s.view.redraws, 0) << c.name;
    }
}

// After a refused line the next one is a command again.
TEST(ParentLineReader, GoesOnAfterARefusedLine) {
    Session s;
    s.send(std::string(5000, 'x') + "\nH2-E2\n" + std::string("a\0\n", 3) + "H7-E7\n");
    EXPECT_EQ(s.out, "ExecCmd " + std::string(480, 'x') +
                         "...\n 0\nError Line too long\n"
                         "ExecCmd H2-E2\n 0\nOK moved\n"
                         "ExecCmd a...\n 1\nError Line holds a NUL byte\n"
                         "ExecCmd H7-E7\n 1\nOK moved\n");
    EXPECT_EQ(s.view.xq.historyLength, 2);
}

}  // namespace
