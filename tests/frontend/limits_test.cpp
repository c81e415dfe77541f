// zorvak-engine's limits in each dialect, its xboard commands during a
// search, its bounded input and its working directory, driven line by line
// as another program drives it.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "position/coordinates.h"
#include "position/fen.h"
#include "position/legal.h"
#include "tests/support/engine_pipe.h"
#include "tests/support/temp_work_dir.h"

namespace {

bool startsWith(const std::string& s, const std::string& prefix) {
    return s.compare(0, prefix.size(), prefix) == 0;
}

// The field after name in a line of words.
long long field(const std::string& line, const std::string& name) {
    std::smatch m;
    if (!std::regex_search(line, m, std::regex(" " + name + " (-?\\d+)"))) return -1;
    return std::stoll(m[1]);
}

class Engine {
public:
    explicit Engine(const std::string& dir) : pipe_(dir) {}
    void send(const std::string& line) { pipe_.send(line); }
    // Lines up to and including the first that matches end.
    std::vector<std::string> until(const std::string& end) {
        std::vector<std::string> lines;
        std::string l;
        while (pipe_.readLine(l)) {
            lines.push_back(l);
            if (std::regex_match(l, std::regex(end))) return lines;
        }
        ADD_FAILURE() << "no line like " << end;
        return lines;
    }
    EnginePipe& pipe() { return pipe_; }

private:
    EnginePipe pipe_;
};

// A move of the start position.
bool legalAtStart(const std::string& iccs) {
    XQ g;
    MoveCode moves[kMaxLegalMoves];
    const int n = generateLegalMoves(g, moves);
    for (int i = 0; i < n; ++i)
        if (iccsText(moves[i]) == iccs) return true;
    return false;
}

std::string lastMoveWord(const std::vector<std::string>& lines) {
    const std::string& last = lines.back();
    const std::size_t space = last.find(' ');
    const std::string rest = last.substr(space + 1);
    return rest.substr(0, rest.find(' '));
}

class Limits : public ::testing::Test {
protected:
    TempWorkDir scratch{"limits", TempWorkDir::kStayHere};
};

struct LimitCase {
    const char* dialect;     // the handshake
    const char* go;          // the search command(s), ';' between lines
    int depth;               // the depth of the last iteration told; 0 not looked at
    long long maxNodes;      // no iteration told ends past this; 0 not looked at
    const char* plan;        // a time plan the engine must tell; "" none
};

// Each search ends with a legal move, at the depth asked for, within its
// nodes, with its time planned; each iteration is told once.
TEST_F(Limits, EachDialectKeepsItsLimits) {
    const LimitCase cases[] = {
        {"uci", "go depth 1", 1, 0, ""},
        {"uci", "go depth 2", 2, 0, ""},
        {"uci", "go depth 3", 3, 0, ""},
        {"uci", "go depth 4", 4, 0, ""},
        {"uci", "go nodes 30000", 0, 30000 + 4096, ""},
        {"uci", "go movetime 300", 0, 0, "soft 250 ms, hard 250 ms"},
        {"uci", "go infinite;stop", 0, 0, ""},
        {"uci", "stop;go depth 3", 3, 0, ""},
        {"ucci", "go depth 1", 1, 0, ""},
        {"ucci", "go depth 2", 2, 0, ""},
        {"ucci", "go depth 3", 3, 0, ""},
        {"ucci", "go depth 4", 4, 0, ""},
        {"ucci", "go nodes 30000", 0, 30000 + 4096, ""},
        {"ucci", "setoption usemillisec true;go time 3000 movestogo 1", 0, 0, "soft \\d+ ms, hard \\d+ ms"},
        {"ucci", "go infinite;stop", 0, 0, ""},
        {"ucci", "stop;go depth 3", 3, 0, ""},
        {"xboard", "sd 1;go", 1, 0, ""},
        {"xboard", "sd 2;go", 2, 0, ""},
        {"xboard", "sd 3;go", 3, 0, ""},
        {"xboard", "sd 4;go", 4, 0, ""},
        {"xboard", "go depth 3", 3, 0, ""},
        {"xboard", "st 0.3;go", 0, 0, "soft 250 ms, hard 250 ms"},
        {"xboard", "st 60;go;?", 0, 0, ""},
        {"xboard", "?;sd 3;go", 3, 0, ""},
    };
    for (const LimitCase& c : cases) {
        SCOPED_TRACE(std::string(c.dialect) + ": " + c.go);
        Engine e(scratch.path());
        const bool xboard = std::string(c.dialect) == "xboard";
        e.send(c.dialect);
        if (xboard) {
            e.send("protover 2");
            e.send("new");
            e.send("post");
            e.send("force");
        } else {
            e.send("position startpos");
        }
        std::string go = c.go;
        for (std::size_t at; (at = go.find(';')) != std::string::npos; go.erase(0, at + 1))
            e.send(go.substr(0, at));
        e.send(go);
        const std::vector<std::string> lines =
            e.until(xboard ? "move [a-i][0-9][a-i][0-9]" : "bestmove .*");
        ASSERT_FALSE(lines.empty());
        EXPECT_TRUE(legalAtStart(lastMoveWord(lines))) << lines.back();
        const std::regex thinking(xboard ? "(\\d+) -?\\d+ \\d+ (\\d+) .*" : "info depth (\\d+) .*");
        int last = 0;
        std::set<std::string> told;
        bool planned = false;
        for (const std::string& l : lines) {
            std::smatch m;
            if (std::regex_match(l, m, thinking)) {
                EXPECT_TRUE(told.insert(l.substr(0, l.find(" time"))).second) << "told twice: " << l;
                last = std::stoi(m[1]);
                const long long nodes = xboard ? std::stoll(m[2]) : field(l, "nodes");
                if (c.maxNodes) EXPECT_LE(nodes, c.maxNodes) << l;
            }
            if (*c.plan && std::regex_search(l, std::regex(std::string("time plan: ") + c.plan)))
                planned = true;
        }
        if (c.depth) EXPECT_EQ(last, c.depth);
        if (*c.plan) EXPECT_TRUE(planned);
        e.send("quit");
        EXPECT_EQ(e.pipe().wait(), 0);
    }
}

// While the engine thinks about its move with a long time, each command is
// answered at once as xboard expects.
TEST_F(Limits, XboardCommandsDuringASearch) {
    struct Case {
        std::vector<std::string> during;  // sent while the search runs
        std::vector<std::string> replies; // patterns, in order, up to "pong 7"
        bool moves;                       // a move comes before the pong
    };
    const Case cases[] = {
        {{"?"}, {"move [a-i][0-9][a-i][0-9]"}, true},
        {{}, {}, false},                      // ping alone: pong during the search
        {{"force"}, {}, false},               // the search ends without a move
        {{"new"}, {}, false},
        {{"hint"}, {}, false},
        {{"quit"}, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.during.empty() ? std::string("ping") : c.during[0]);
        Engine e(scratch.path());
        for (const char* l : {"xboard", "protover 2", "new", "st 60", "go"}) e.send(l);
        e.until("feature ping.*");
        for (const std::string& l : c.during) e.send(l);
        if (!c.during.empty() && c.during[0] == "quit") {
            EXPECT_EQ(e.pipe().wait(), 0) << "quit during a search ends the program";
            continue;
        }
        e.send("ping 7");
        const std::vector<std::string> lines = e.until("pong 7");
        std::size_t next = 0;
        bool moved = false;
        for (const std::string& l : lines) {
            if (next < c.replies.size() && std::regex_match(l, std::regex(c.replies[next]))) ++next;
            moved = moved || startsWith(l, "move ");
        }
        EXPECT_EQ(next, c.replies.size());
        EXPECT_EQ(moved, c.moves);
        if (c.during.empty()) {
            // The search runs on: its move comes after "?".
            e.send("?");
            e.until("move [a-i][0-9][a-i][0-9]");
        }
        e.send("ping 8");
        const std::vector<std::string> after = e.until("pong 8");
        if (!c.during.empty() && (c.during[0] == "force" || c.during[0] == "new"))
            for (const std::string& l : after) EXPECT_FALSE(startsWith(l, "move ")) << l;
        e.send("quit");
        EXPECT_EQ(e.pipe().wait(), 0);
    }
}

// The largest resident size of the programs this test has waited for, in KiB.
long maxChildKiB() {
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return usage.ru_maxrss;
}

// Runs the engine on input (a file in dir) and answers its output lines.
std::vector<std::string> runOn(const std::string& dir, const std::string& input) {
    {
        std::ofstream in(dir + "/in.txt", std::ios::binary);
        in << input;
    }
    const std::string cmd = "cd '" + dir + "' && '" ZORVAK_BINARY_DIR
                            "/zorvak-engine' < in.txt > out.txt 2> err.txt";
    EXPECT_EQ(std::system(cmd.c_str()), 0);
    std::ifstream out(dir + "/out.txt", std::ios::binary);
    std::vector<std::string> lines;
    for (std::string l; std::getline(out, l);) lines.push_back(l);
    return lines;
}

// A line of 10 MB, with its line end and without, is refused with one
// error; the next command is answered; the memory stays as it was.
TEST_F(Limits, AnOverLongLineIsRefusedWhole) {
    const std::string huge(10 << 20, 'x');
    const std::vector<std::string> base = runOn(scratch.path(), "uci\nisready\n");
    ASSERT_EQ(base.back(), "readyok");
    const long baseKiB = maxChildKiB();
    struct Case {
        std::string input;
        std::vector<std::string> tail;  // the last lines
    };
    const Case cases[] = {
        {"uci\ngo " + huge + "\nisready\n", {"readyok"}},
        {"uci\nisready\n" + huge, {"readyok"}},
    };
    for (const Case& c : cases) {
        const std::vector<std::string> lines = runOn(scratch.path(), c.input);
        int errors = 0;
        for (const std::string& l : lines) errors += startsWith(l, "info string line too long");
        EXPECT_EQ(errors, 1);
        ASSERT_FALSE(lines.empty());
        for (const std::string& l : lines) EXPECT_LT(l.size(), 300u) << "the line is not echoed whole";
        if (c.tail[0] == "readyok") {
            // The command after the long line is answered.
            EXPECT_TRUE(std::find(lines.begin(), lines.end(), "readyok") != lines.end());
        }
    }
    EXPECT_LT(maxChildKiB() - baseKiB, 4096) << "memory grew with the line";
}

// Searches in every dialect leave the empty working directory empty: no
// learning base, no log.
TEST_F(Limits, NoFileIsWrittenUnasked) {
    const std::string dir = scratch.path();
    runOn(dir,
          "uci\nposition startpos\ngo depth 5\nisready\nquit\n");
    runOn(dir, "ucci\nposition startpos moves h2e2\ngo depth 4\nisready\nquit\n");
    runOn(dir, "xboard\nprotover 2\nnew\nsd 4\ngo\nping 1\nquit\n");
    runOn(dir, "position startpos\ngo depth 5\n");
    std::set<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        files.insert(entry.path().filename().string());
    EXPECT_EQ(files, (std::set<std::string>{"in.txt", "out.txt", "err.txt"}));
    std::ifstream err(dir + "/err.txt");
    std::string text((std::istreambuf_iterator<char>(err)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "") << "nothing is said on standard error either";
}

}  // namespace
