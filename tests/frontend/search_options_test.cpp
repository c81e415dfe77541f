// The search options as each dialect gives them: Style (the full-strength
// search after a handshake, the classic one before it or when chosen),
// Level (a node budget per move), Hash and Threads, and xboard's memory
// and cores.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/full_search.h"
#include "tests/support/engine_pipe.h"
#include "tests/support/temp_work_dir.h"

namespace {

class SearchOptions : public ::testing::Test {
protected:
    TempWorkDir scratch{"options", TempWorkDir::kStayHere};
    const std::string dir = scratch.path();

    // Sends the lines, then reads up to the line that starts with until;
    // the lines read, that one last.
    static std::vector<std::string> exchange(EnginePipe& engine, const std::vector<std::string>& lines,
                                             const std::string& until) {
        for (const std::string& l : lines) engine.send(l);
        std::vector<std::string> got;
        std::string line;
        while (engine.readLine(line)) {
            got.push_back(line);
            if (line.rfind(until, 0) == 0) return got;
        }
        ADD_FAILURE() << "no line starting '" << until << "'";
        return got;
    }
};

// The number after word in line; -1 when the word is not there.
long long numberAfter(const std::string& line, const std::string& word) {
    const std::size_t at = line.find(" " + word + " ");
    if (at == std::string::npos) return -1;
    return std::stoll(line.substr(at + word.size() + 2));
}

// The nodes of the last info line before the answer.
long long lastNodes(const std::vector<std::string>& lines) {
    long long nodes = -1;
    for (const std::string& l : lines)
        if (l.rfind("info depth ", 0) == 0) nodes = numberAfter(l, "nodes");
    return nodes;
}

// The same search in the plain commands and after each handshake with Style
// classic searches the same tree; the handshake's default searches another.
TEST_F(SearchOptions, StyleChoosesTheSearch) {
    struct Way {
        std::vector<std::string> setup;
        std::string go;
        std::string answer;
    };
    const std::vector<Way> classic = {
        {{}, "go depth 6", "bestmove"},
        {{"ucci", "setoption style classic"}, "go depth 6", "bestmove"},
        {{"uci", "setoption name Style value classic"}, "go depth 6", "bestmove"},
    };
    const std::vector<Way> full = {
        {{"setoption style full"}, "go depth 6", "bestmove"},
        {{"ucci"}, "go depth 6", "bestmove"},
        {{"uci"}, "go depth 6", "bestmove"},
    };
    std::vector<long long> nodes[2];
    for (int style = 0; style < 2; ++style) {
        for (const Way& w : style == 0 ? classic : full) {
            EnginePipe engine(dir);
            std::vector<std::string> lines = w.setup;
            lines.push_back("position startpos moves h2e2");
            lines.push_back(w.go);
            nodes[style].push_back(lastNodes(exchange(engine, lines, w.answer)));
            engine.send("quit");
            EXPECT_EQ(engine.wait(), 0);
        }
    }
    for (int style = 0; style < 2; ++style) {
        ASSERT_EQ(nodes[style].size(), 3u);
        EXPECT_GT(nodes[style][0], 0);
        EXPECT_EQ(nodes[style][0], nodes[style][1]) << "style " << style;
        EXPECT_EQ(nodes[style][0], nodes[style][2]) << "style " << style;
    }
    EXPECT_NE(nodes[0][0], nodes[1][0]);
}

// Level 1 answers a move given plenty of time within its node budget, in
// every dialect; the top level searches on.
TEST_F(SearchOptions, LevelSetsTheNodeBudget) {
    const long long budget = static_cast<long long>(fullLevelNodes(1));
    struct Way {
        std::vector<std::string> lines;
        std::string answer;
    };
    const std::vector<Way> ways = {
        {{"ucci", "setoption level 1", "position startpos", "go time 20000 movestogo 1"}, "bestmove"},
        {{"uci", "setoption name Level value 1", "position startpos", "go movetime 20000"}, "bestmove"},
        {{"xboard", "protover 2", "option Level=1", "new", "post", "st 20", "go"}, "move "},
    };
    for (const Way& w : ways) {
        EnginePipe engine(dir);
        const std::vector<std::string> got = exchange(engine, w.lines, w.answer);
        long long nodes = -1;
        for (const std::string& l : got) {
            if (l.rfind("info depth ", 0) == 0) nodes = numberAfter(l, "nodes");
            // xboard's thinking line: depth score centiseconds nodes line.
            if (!l.empty() && l[0] >= '0' && l[0] <= '9') {
                long long d, s, cs, n;
                if (std::sscanf(l.c_str(), "%lld %lld %lld %lld", &d, &s, &cs, &n) == 4) nodes = n;
            }
        }
        EXPECT_GT(nodes, 0) << w.lines[0];
        EXPECT_LE(nodes, budget) << w.lines[0];
        engine.send("quit");
        EXPECT_EQ(engine.wait(), 0);
    }
}

// Hash and Threads are taken in range and refused out of it; xboard's
// memory and cores set them too; a search with four threads answers.
TEST_F(SearchOptions, HashAndThreadsInEveryDialect) {
    {
        EnginePipe engine(dir);
        const std::vector<std::string> got = exchange(
            engine,
            {"uci", "setoption name Hash value 8", "setoption name Threads value 4",
             "setoption name Hash value 0", "setoption name Threads value 65", "isready"},
            "readyok");
        int refused = 0;
        for (const std::string& l : got) refused += l.rfind("info string usage: setoption", 0) == 0;
        EXPECT_EQ(refused, 2);
        const std::vector<std::string> answer =
            exchange(engine, {"position startpos", "go depth 8"}, "bestmove");
        EXPECT_GT(lastNodes(answer), 0);
        engine.send("quit");
        EXPECT_EQ(engine.wait(), 0);
    }
    {
        EnginePipe engine(dir);
        const std::vector<std::string> got =
            exchange(engine,
                     {"ucci", "setoption hash 8", "setoption threads 2", "setoption threads 0",
                      "isready"},
                     "readyok");
        int refused = 0;
        for (const std::string& l : got) refused += l.rfind("info string usage: setoption", 0) == 0;
        EXPECT_EQ(refused, 1);
        engine.send("quit");
        EXPECT_EQ(engine.wait(), 0);
    }
    {
        EnginePipe engine(dir);
        const std::vector<std::string> got = exchange(
            engine,
            {"xboard", "protover 2", "memory 32", "cores 3", "option Threads=0", "option Hash=8",
             "ping 7"},
            "pong 7");
        int refused = 0;
        for (const std::string& l : got) refused += l.rfind("Error (bad arguments)", 0) == 0;
        EXPECT_EQ(refused, 1);
        const std::vector<std::string> answer = exchange(engine, {"new", "st 1", "go"}, "move ");
        EXPECT_FALSE(answer.empty());
        engine.send("quit");
        EXPECT_EQ(engine.wait(), 0);
    }
}

}  // namespace
