// zorvak-engine's command-line jobs as a shell runs them: learn a PGN
// collection into the working directory's learning base, after which the
// engine plays the collection's opening from its book; import another base;
// the bench; and the refusals of bad arguments and files.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <fstream>
#include <map>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <thread>

#include "position/legal.h"
#include "records/learning_base.h"
#include "records/pgn_learning.h"
#include "records/random_pgn.h"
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

// Every record of a base, key to counters; a sound base holds each key once.
std::map<std::string, std::string> recordsOf(const std::string& dir) {
    const std::string data = slurp(dir + "/open.data");
    std::map<std::string, std::string> out;
    for (std::size_t at = 0; at + 32 <= data.size(); at += 32)
        EXPECT_TRUE(out.emplace(data.substr(at, 16), data.substr(at + 20, 12)).second)
            << "a key stored twice, at " << at;
    EXPECT_EQ(data.size() % 32, 0u);
    return out;
}

// The same collections learnt one after another by the library.
void learnInTurn(const std::string& dir, const std::vector<std::string>& texts) {
    for (const std::string& text : texts) {
        PgnLearner learner(text);
        for (bool more = true; more;) {
            LearningBase base;
            ASSERT_EQ(base.open((dir + "/open").c_str()), 1);
            more = learner.step(base, 1000);
        }
        ASSERT_EQ(learner.progress().failed, 0) << learner.progress().line();
    }
}

// Positions deep in random games of their own: no learnt game meets them.
const std::vector<XQ>& verdictPositions() {
    static std::vector<XQ> positions;
    if (!positions.empty()) return positions;
    std::mt19937 rng(999);
    while (positions.size() < 1500) {
        XQ g;
        for (int ply = 0; ply < 40; ++ply) {
            MoveCode moves[kMaxLegalMoves];
            const int n = generateLegalMoves(g, moves);
            if (n == 0) break;
            const MoveCode m = moves[rng() % static_cast<unsigned>(n)];
            g.makeMove(moveFrom(m), moveTo(m), 0);
            if (ply >= 25) positions.push_back(g);
        }
    }
    return positions;
}

void storeVerdicts(const std::string& dir) {
    int n = 0;
    for (const XQ& g : verdictPositions()) {
        LearningBase base;
        ASSERT_EQ(base.open((dir + "/open").c_str()), 1);
        LearningStats s;
        s.wins = n++;
        s.losses = 1000;
        s.draws = -1;
        ASSERT_EQ(base.store(g, s), 1);
    }
}

// Two and three learns started together on one directory (steps of 1,000
// games, so they take turns many times), with single verdicts given
// meanwhile, store every game and every verdict: the base holds what
// learning the collections one after another gives, and the damage check
// finds every chain sound.
TEST(LearnCommand, ConcurrentLearnsLoseNothing) {
    std::vector<std::string> collections;
    for (unsigned seed : {100u, 101u, 102u}) collections.push_back(randomPgnGames(1100, seed, 40));
    for (int writers : {2, 3}) {
        SCOPED_TRACE(std::to_string(writers) + " writers");
        TempWorkDir dir("learn", TempWorkDir::kStayHere);
        std::vector<std::string> texts;
        std::string all;
        for (int w = 0; w < writers; ++w) {
            texts.push_back(collections[static_cast<std::size_t>(w)]);
            put(dir.path() + "/g" + std::to_string(w) + ".pgn", texts.back());
            all += "'" ZORVAK_BINARY_DIR "/zorvak-engine' learn g" + std::to_string(w) +
                   ".pgn > out" + std::to_string(w) + ".txt 2>&1 & ";
        }
        const std::string cmd = "cd '" + dir.path() + "' && { " + all + "wait; }";
        // Meanwhile verdicts are given as the window gives them, one use
        // each, on positions no learnt game reaches.
        std::thread verdicts([&] { storeVerdicts(dir.path()); });
        ASSERT_EQ(std::system(cmd.c_str()), 0);
        verdicts.join();
        for (int w = 0; w < writers; ++w) {
            const std::string out = slurp(dir.path() + "/out" + std::to_string(w) + ".txt");
            EXPECT_NE(out.find("learn: 1100 games, 1100 learned, "), std::string::npos) << out;
            EXPECT_EQ(out.find("not stored"), std::string::npos) << out;
        }
        const JobRun check = engine(dir.path(), "check-base");
        EXPECT_EQ(check.status, 0) << check.out << check.err;
        EXPECT_NE(check.out.find("check-base: sound\n"), std::string::npos) << check.out;

        TempWorkDir inTurn("learn", TempWorkDir::kStayHere);
        ::testing::internal::CaptureStderr();
        learnInTurn(inTurn.path(), texts);
        storeVerdicts(inTurn.path());
        ::testing::internal::GetCapturedStderr();
        const auto shared = recordsOf(dir.path()), alone = recordsOf(inTurn.path());
        EXPECT_GT(alone.size(), 20000u);
        EXPECT_EQ(shared.size(), alone.size());
        EXPECT_TRUE(shared == alone) << "the counters differ";
    }
}

// Under a file-size limit the learn stops storing when a write fails: it
// says why, counts the games it could not store and exits 1; the base
// keeps exactly the steps that were written, and every chain is sound.
TEST(LearnCommand, FileSizeLimitIsReportedAndTheBaseStaysWhole) {
    TempWorkDir dir("learn", TempWorkDir::kStayHere);
    const std::string text = randomPgnGames(2100, 7, 40);
    put(dir.path() + "/games.pgn", text);
    // 2 MB: the bucket file and the first step's records fit, the second's
    // do not.
    const std::string cmd = "cd '" + dir.path() +
                            "' && prlimit --fsize=2097152 '" ZORVAK_BINARY_DIR
                            "/zorvak-engine' learn games.pgn > out.txt 2> err.txt";
    const int rc = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(rc)) << "ended by a signal";
    EXPECT_EQ(WEXITSTATUS(rc), 1);
    const std::string out = slurp(dir.path() + "/out.txt"), err = slurp(dir.path() + "/err.txt");
    EXPECT_NE(out.find("learn: 2100 games, 1000 learned, "), std::string::npos) << out;
    EXPECT_NE(out.find("; 1100 not stored: open.data: File too large\n"), std::string::npos) << out;
    EXPECT_NE(err.find("open.data: write error at "), std::string::npos) << err;
    EXPECT_NE(err.find("zorvak-engine: 1100 games not stored: open.data: File too large\n"),
              std::string::npos)
        << err;

    const JobRun check = engine(dir.path(), "check-base");
    EXPECT_EQ(check.status, 0) << check.out;
    TempWorkDir firstStep("learn", TempWorkDir::kStayHere);
    std::size_t cut = 0;
    for (int n = 0; n < 1000; ++n) cut = text.find("[Round", cut + 1);
    ::testing::internal::CaptureStderr();
    learnInTurn(firstStep.path(), {text.substr(0, cut)});
    ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(recordsOf(dir.path()) == recordsOf(firstStep.path()))
        << "the base holds the first step's games, no more and no less";

    // An import that cannot grow its base either: exit 1 and the reason;
    // the base keeps its one record.
    TempWorkDir small("learn", TempWorkDir::kStayHere);
    put(small.path() + "/one.pgn", "1. b0c2 1-0\n");
    ASSERT_EQ(engine(small.path(), "learn one.pgn --plies 1").status, 0);
    const std::string before = slurp(small.path() + "/open.data");
    ASSERT_EQ(before.size(), 32u);
    // The limit holds for every file the job writes: its words go through a
    // pipe.
    const std::string importCmd =
        "cd '" + small.path() +
        "' && { prlimit --fsize=32 '" ZORVAK_BINARY_DIR "/zorvak-engine' import '" +
        firstStep.path() + "/open.data' 2>&1 >/dev/null; echo $? > rc.txt; } | cat > err.txt";
    ASSERT_EQ(std::system(importCmd.c_str()), 0);
    EXPECT_EQ(slurp(small.path() + "/rc.txt"), "1\n");
    const std::string said = slurp(small.path() + "/err.txt");
    EXPECT_NE(said.find("was not imported: open.data: File too large"), std::string::npos) << said;
    EXPECT_TRUE(slurp(small.path() + "/open.data") == before);
    EXPECT_EQ(engine(small.path(), "check-base").status, 0);
}

// check-base on a sound base, a base with a broken link and no base.
TEST(LearnCommand, CheckBaseSaysWhatItFound) {
    TempWorkDir dir("learn", TempWorkDir::kStayHere);
    put(dir.path() + "/games.pgn", collection());
    ASSERT_EQ(engine(dir.path(), "learn games.pgn --plies 2").status, 0);
    JobRun r = engine(dir.path(), "check-base .");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out,
              "check-base: 3 records, 3 reachable, 3 chains, longest 1\ncheck-base: sound\n");

    // The first record's next field now leads past the end.
    std::string data = slurp(dir.path() + "/open.data");
    data[16] = static_cast<char>(0x80);  // 128
    data[17] = data[18] = data[19] = 0;
    put(dir.path() + "/open.data", data);
    r = engine(dir.path(), "check-base");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find(" outside the record file (96 bytes)\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("check-base: damaged: 1 links outside the record file\n"),
              std::string::npos)
        << r.out;

    TempWorkDir empty("learn", TempWorkDir::kStayHere);
    r = engine(empty.path(), "check-base");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("cannot check the learning base in .: ./open.hash: No such file"),
              std::string::npos)
        << r.err;
    EXPECT_EQ(slurp(empty.path() + "/open.data"), "") << "nothing is created";
}

// The bench named on the command line prints what the same words on
// standard input print, apart from the times, and ends with status 0; words
// that name no bench are refused with the usage.
TEST(LearnCommand, BenchRunsFromTheCommandLineAsFromInput) {
    TempWorkDir dir("bench", TempWorkDir::kStayHere);
    // The lines without their clock readings.
    auto untimed = [](const std::string& out) {
        static const std::regex kTimes(" time [0-9]+ nps [0-9]+|^Time \\(ms\\).*|^Nodes/second.*");
        std::istringstream lines(out);
        std::string line, kept;
        while (std::getline(lines, line)) kept += std::regex_replace(line, kTimes, "") + "\n";
        return kept;
    };
    for (const char* words : {"bench 2", "bench full 3"}) {
        SCOPED_TRACE(words);
        const JobRun argued = engine(dir.path(), words);
        const JobRun typed = engine(dir.path(), "", std::string(words) + "\n");
        EXPECT_EQ(argued.status, 0);
        EXPECT_EQ(argued.err, "");
        EXPECT_NE(argued.out.find("Total nodes: "), std::string::npos) << argued.out;
        EXPECT_EQ(untimed(argued.out), untimed(typed.out));
    }
    for (const char* words : {"bench x", "bench 1 2", "bench full 0", "bench full 3 4"}) {
        SCOPED_TRACE(words);
        const JobRun refused = engine(dir.path(), words);
        EXPECT_EQ(refused.status, 2);
        EXPECT_EQ(refused.out, "");
        EXPECT_NE(refused.err.find("usage: zorvak-engine bench [DEPTH] or bench full [DEPTH]"),
                  std::string::npos)
            << refused.err;
    }
}

}  // namespace
