// zorvak-engine's command-line jobs as a shell runs them: learn a PGN
// collection into the working directory's learning base, after which the
// engine plays the collection's opening from its book; import another base;
// and the refusals of bad arguments and files.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/temp_work_dir.h"

namespace {

struct JobRun {
    int status = -1;
    std::string out, err;
};

std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

void put(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

JobRun engine(const std::string& dir, const std::string& args, const std::string& input = "") {
    put(dir + "/in.txt", input);
    const std::string cmd = "cd '" + dir + "' && '" ZORVAK_BINARY_DIR "/zorvak-engine' " + args +
                            " < in.txt > out.txt 2> err.txt";
    const int rc = std::system(cmd.c_str());
    JobRun r;
    r.status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    r.out = slurp(dir + "/out.txt");
    r.err = slurp(dir + "/err.txt");
    return r;
}

// Eight games opening with the rook's step i0-i1 that red won, one drawn
// game of another opening, and one without a result.
std::string collection() {
    std::string text;
    for (int i = 0; i < 8; ++i)
        text += "[Round \"" + std::to_string(i) + "\"]\n1. i0i1 h9g7 2. i1d1 1-0\n\n";
    text += "[Round \"8\"]\n1. h2e2 h9g7 1/2-1/2\n\n[Round \"9\"]\n1. h2e2 *\n";
    return text;
}

TEST(LearnCommand, RefusesBadArgumentsAndFiles) {
    TempWorkDir dir("learn", TempWorkDir::kStayHere);
    put(dir.path() + "/notes.txt", "GAME\nSTART{\n}\n");
    put(dir.path() + "/games.pgn", collection());
    struct Case {
        const char* args;
        int status;
        const char* says;
    } cases[] = {
        {"learn", 2, "usage: zorvak-engine learn FILE.pgn [--plies N]"},
        {"learn missing.pgn", 1, "cannot read missing.pgn: No such file or directory"},
        {"learn notes.txt", 1, "notes.txt is no PGN file"},
        {"learn games.pgn --plies 0", 2, "--plies takes a number from 1 to 1000"},
        {"learn games.pgn --plies x", 2, "--plies takes a number"},
        {"learn games.pgn --depth 3", 2, "--plies takes a number"},
        {"teach games.pgn", 2, "usage:"},
        {"import missing.data", 1, "cannot read missing.data"},
    };
    for (const auto& c : cases) {
        const JobRun r = engine(dir.path(), c.args);
        EXPECT_EQ(r.status, c.status) << c.args;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << c.args << ": " << r.err;
        EXPECT_EQ(r.out, "") << c.args;
    }
    EXPECT_EQ(slurp(dir.path() + "/open.data"), "") << "no refused job touches the base";
}

TEST(LearnCommand, LearnsThenTheBookPlaysTheOpening) {
    TempWorkDir dir("learn", TempWorkDir::kStayHere);
    put(dir.path() + "/games.pgn", collection());
    // Without a book the engine has another first move.
    const std::string go = "position startpos\ngo depth 3\nquit\n";
    const JobRun before = engine(dir.path(), "", go);
    EXPECT_EQ(before.out.find("bestmove i0i1"), std::string::npos) << before.out;
    EXPECT_EQ(before.out.find("bestmove a0a1"), std::string::npos) << before.out;

    const JobRun learnt = engine(dir.path(), "learn games.pgn --plies 2");
    EXPECT_EQ(learnt.status, 0) << learnt.err;
    EXPECT_EQ(learnt.out,
              "learn: 10 games, 9 learned, 18 positions stored, 1 skipped (1 without a "
              "result)\n");
    EXPECT_EQ(slurp(dir.path() + "/open.data").size(), 32u * 3)
        << "one record each for the start and the positions after i0-i1 and after h2-e2; "
           "two plies learnt, so none after the replies";

    const JobRun after = engine(dir.path(), "", go);
    const bool book = after.out.find("bestmove i0i1") != std::string::npos ||
                      after.out.find("bestmove a0a1") != std::string::npos;
    EXPECT_TRUE(book) << after.out;

    // The well-tried records go into another directory's base.
    TempWorkDir other("learn", TempWorkDir::kStayHere);
    const JobRun imported = engine(other.path(), "import '" + dir.path() + "/open.data'");
    EXPECT_EQ(imported.status, 0) << imported.err;
    const JobRun played = engine(other.path(), "", go);
    EXPECT_TRUE(played.out.find("bestmove i0i1") != std::string::npos ||
                played.out.find("bestmove a0a1") != std::string::npos)
        << played.out;
}

}  // namespace
