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

// The pieces that reading with a 490-byte fgets buffer would give.
std::vector<std::string> cut(const std::vector<std::string>& chunks, bool end) {
    ParentLineReader r;
    std::vector<std::string> out;
    char line[ParentLineReader::kLineBuffer];
    for (const std::string& c : chunks) {
        r.feed(c.data(), c.size());
        while (r.next(line, false)) out.push_back(line);
    }
    while (end && r.next(line, true)) out.push_back(line);
    return out;
}

TEST(ParentLineReader, CutsLikeFgets) {
    using V = std::vector<std::string>;
    const std::string a488(488, 'a'), b489(489, 'b');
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
        {"a longer line comes in pieces", {b489 + "\n"}, false, {b489, "\n"}},
        {"empty lines", {"\n\n"}, false, {"\n", "\n"}},
    };
    for (const auto& c : cases) EXPECT_EQ(cut(c.chunks, c.end), c.lines) << c.name;
}

}  // namespace
