// zorvak-engine as a parent program uses it: lines on its standard input,
// replies read back from its standard output.  Every command is followed by
// "isready", so the replies of each command are the lines before its
// "readyok".
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "position/fen.h"
#include "position/legal.h"
#include "records/learning_base.h"
#include "tests/support/engine_pipe.h"
#include "tests/support/learning_stats.h"
#include "tests/support/temp_work_dir.h"

namespace {

struct Session {
    std::vector<std::vector<std::string>> replies;  // per command
    std::vector<std::string> tail;                  // lines after the last readyok
    int status = -1;
};

class EngineProcess : public ::testing::Test {
protected:
    // Runs the program on the given lines (each followed by "isready" unless
    // raw) in the scratch directory.
    Session run(const std::vector<std::string>& commands, bool raw = false) {
        {
            std::ofstream in(dir + "/in.txt", std::ios::binary);
            for (const std::string& c : commands) {
                in << c << '\n';
                if (!raw) in << "isready\n";
            }
        }
        const std::string cmd = "cd '" + dir +
                                "' && '" ZORVAK_BINARY_DIR
                                "/zorvak-engine' < in.txt > out.txt 2> err.txt";
        Session s;
        const int rc = std::system(cmd.c_str());
        s.status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
        std::ifstream out(dir + "/out.txt", std::ios::binary);
        std::string line;
        std::vector<std::string> block;
        while (std::getline(out, line)) {
            if (line == "readyok") {
                s.replies.push_back(block);
                block.clear();
            } else {
                block.push_back(line);
            }
        }
        s.tail = block;
        return s;
    }

    TempWorkDir scratch{"frontend", TempWorkDir::kStayHere};
    const std::string dir = scratch.path();
};

std::vector<std::string> words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> out;
    std::string w;
    while (in >> w) out.push_back(w);
    return out;
}

bool startsWith(const std::string& s, const std::string& prefix) {
    return s.compare(0, prefix.size(), prefix) == 0;
}

// Makes an ICCS move on g with the rules' check; false when it is refused.
bool play(XQ& g, const std::string& iccs) {
    if (iccs.size() != 4) return false;
    const int from = (iccs[1] - '0') * 9 + (iccs[0] - 'a');
    const int to = (iccs[3] - '0') * 9 + (iccs[2] - 'a');
    return g.makeMove(static_cast<unsigned char>(from), static_cast<unsigned char>(to),
                      XQ::kValidate) != 0;
}

// The field after name in an info line.
std::string field(const std::vector<std::string>& info, const std::string& name) {
    for (std::size_t i = 0; i + 1 < info.size(); ++i)
        if (info[i] == name) return info[i + 1];
    return "";
}

std::string fenAfter(const std::vector<std::string>& moves) {
    XQ g;
    for (const std::string& m : moves) EXPECT_TRUE(play(g, m)) << m;
    return toFen(g);
}

TEST_F(EngineProcess, HandshakeAndQuit) {
    const Session s = run({"ucci", "isready", "quit", "ucci"}, true);
    EXPECT_EQ(s.status, 0);
    ASSERT_EQ(s.replies.size(), 1u);
    EXPECT_EQ(s.replies[0],
              (std::vector<std::string>{"id name Zorvak", "id author the Zorvak developers",
                                        "option usemillisec type check default false",
                                        "option ponder type check default false",
                                        "option puzzle type check default false",
                                        "option usebook type check default true",
                                        "option bookfolder type string default .",
                                        "option moveoverhead type spin min 0 max 5000 default 50",
                                        "option newgame type button", "ucciok"}));
    EXPECT_EQ(s.tail, (std::vector<std::string>{"bye"})) << "nothing is read after quit";
}

TEST_F(EngineProcess, EndOfInputEndsTheProgram) {
    const Session s = run({"isready"}, true);
    EXPECT_EQ(s.status, 0);
    EXPECT_EQ(s.replies.size(), 1u);
}

// Each line is refused with one "info string" line, and the position stays.
TEST_F(EngineProcess, BadLinesAreAnsweredAndChangeNothing) {
    struct Bad {
        std::string line;
        std::string says;  // part of the one reply
    };
    const std::vector<Bad> bad = {
        {"foo", "unknown command foo"},
        {"ucci now", "unknown command"},
        {"d d", "unknown command"},
        {std::string("\x01\x02\xff\x80 binary \x7f"), "unknown command ???? binary ?"},
        {std::string(5000, 'x'), "unknown command xxx"},
        {"go", "go depth N"},
        {"go depth", "go depth N"},
        {"go depth x", "go depth N"},
        {"go depth 0", "go depth N"},
        {"go depth 999999999999", "go depth N"},
        {"go movetime 100", "go depth N"},
        {"perft", "perft N"},
        {"perft 0", "perft N"},
        {"perft -1", "perft N"},
        {"bench x", "bench [DEPTH]"},
        {"bench 1 2", "bench [DEPTH]"},
        {"setoption puzzle maybe", "setoption puzzle"},
        {"setoption hash 16", "setoption puzzle"},
        {"position", "position startpos|fen"},
        {"position startpos junk", "position startpos|fen"},
        {"position fen", "bad fen"},
        {"position fen rnbakabnr/9 w", "bad fen"},
        {"position fen rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAKABNRR w", "bad fen"},
        {"position startpos moves a0a5", "illegal move a0a5"},       // the pawn blocks the rook
        {"position startpos moves h2e2 h2e2", "illegal move h2e2"},  // the square is empty now
        {"position startpos moves h2e2 b0c2", "illegal move b0c2"},  // black is to move
        {"position startpos moves H2E2", "illegal move H2E2"},
        {"position startpos moves h2e", "illegal move h2e"},
        {"position startpos moves j0j1", "illegal move j0j1"},
        {"position startpos moves b2e2 moves", "illegal move moves"},
    };
    std::vector<std::string> commands = {"position startpos moves b2e2 h9g7"};
    for (const Bad& b : bad) commands.push_back(b.line);
    commands.push_back("");
    commands.push_back("d");
    const Session s = run(commands);
    EXPECT_EQ(s.status, 0);
    ASSERT_EQ(s.replies.size(), commands.size());
    EXPECT_TRUE(s.replies[0].empty());
    for (std::size_t i = 0; i < bad.size(); ++i) {
        const std::vector<std::string>& r = s.replies[i + 1];
        ASSERT_EQ(r.size(), 1u) << bad[i].line.substr(0, 40);
        EXPECT_TRUE(startsWith(r[0], "info string ")) << r[0];
        EXPECT_NE(r[0].find(bad[i].says), std::string::npos) << r[0];
        EXPECT_LT(r[0].size(), 200u) << "a long line is not echoed whole";
    }
    EXPECT_TRUE(s.replies[bad.size() + 1].empty()) << "an empty line gets no reply";
    const std::vector<std::string>& d = s.replies.back();
    const std::string fen = "FEN: " + fenAfter({"b2e2", "h9g7"});
    EXPECT_NE(std::find(d.begin(), d.end(), fen), d.end())
        << "the refused commands left the position";
}

TEST_F(EngineProcess, DisplayShowsPositionKeyAndValue) {
    struct Case {
        std::string position;
        std::string fen;  // empty: the FEN given
        std::string side;
        std::string key;
        std::string value;
    };
    const std::string blackToMove = "3ak4/4a4/9/9/9/9/4P4/9/4C4/5K3 b - - 0 1";
    const std::vector<Case> cases = {
        {"position startpos", kStartFen, "red", "9a7107716005e3bc9a7107716005e3bc bucket 4090",
         "0"},
        // The cannon's step to the middle is worth 10; black is to move.
        {"position startpos moves b2e2", fenAfter({"b2e2"}), "black",
         "9a7107716005e3bc9d7107716005e3bc bucket 1312", "-10"},
        // The mirror image files under the same key.
        {"position startpos moves h2e2", fenAfter({"h2e2"}), "black",
         "9a7107716005e3bc9d7107716005e3bc bucket 1312", "-10"},
        {"position fen " + blackToMove, blackToMove, "black", "", "0"},
        {"position fen " + blackToMove + " moves e8f9", "", "red", "", ""},
    };
    std::vector<std::string> commands;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        commands.push_back(cases[i].position);
        commands.push_back("d");
    }
    const Session s = run(commands);
    ASSERT_EQ(s.replies.size(), commands.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        const std::vector<std::string>& d = s.replies[2 * i + 1];
        ASSERT_EQ(d.size(), 17u) << c.position;
        EXPECT_EQ(d[0], "  +-------------------+");
        EXPECT_EQ(d[1].substr(0, 3), "9 |");
        EXPECT_EQ(d[12], "    a b c d e f g h i");
        if (!c.fen.empty()) {
            EXPECT_EQ(d[13], "FEN: " + c.fen);
        }
        EXPECT_EQ(d[14], "Side to move: " + c.side) << c.position;
        const std::vector<std::string> key = words(d[15]);
        ASSERT_EQ(key.size(), 4u) << d[15];
        EXPECT_EQ(key[0], "Key:");
        EXPECT_EQ(key[1].find_first_not_of("0123456789abcdef"), std::string::npos);
        EXPECT_EQ(key[1].size(), 32u);
        EXPECT_EQ(key[2], "bucket");
        EXPECT_LT(std::stoi(key[3]), 65536);
        if (!c.key.empty()) {
            EXPECT_EQ(d[15], "Key: " + c.key);
        }
        if (!c.value.empty()) {
            EXPECT_EQ(d[16], "Static value: " + c.value) << c.position;
        }
    }
    // The board rows show the pieces: red upper case on row 0.
    EXPECT_EQ(s.replies[1][10], "0 | R N B A K A B N R |");
    EXPECT_EQ(s.replies[1][3], "7 | . c . . . . . c . |");
}

TEST_F(EngineProcess, GoDepthSixPlaysALegalMoveAndItsLine) {
    const std::vector<std::string> moves = {"h2e2", "h9g7"};
    const Session s = run({"position startpos moves h2e2 h9g7", "go depth 6", "d"});
    ASSERT_EQ(s.replies.size(), 3u);
    const std::vector<std::string>& r = s.replies[1];
    ASSERT_EQ(r.size(), 2u);
    const std::vector<std::string> info = words(r[0]);
    ASSERT_GE(info.size(), 13u) << r[0];
    EXPECT_EQ(info[0], "info");
    EXPECT_EQ(field(info, "depth"), "6");
    EXPECT_GT(std::stoll(field(info, "nodes")), 0);
    EXPECT_GE(std::stoll(field(info, "time")), 0);
    const int score = std::stoi(field(info, "score"));
    EXPECT_GT(score, -1000);
    EXPECT_LT(score, 1000);
    const auto pv = std::find(info.begin(), info.end(), "pv");
    ASSERT_NE(pv, info.end());
    const std::vector<std::string> line(pv + 1, info.end());
    ASSERT_FALSE(line.empty());
    EXPECT_LE(line.size(), 8u);

    XQ g;
    for (const std::string& m : moves) ASSERT_TRUE(play(g, m));
    for (const std::string& m : line) EXPECT_TRUE(play(g, m)) << "pv move " << m;
    const std::string best =
        line.size() > 1 ? "bestmove " + line[0] + " ponder " + line[1] : "bestmove " + line[0];
    EXPECT_EQ(r[1], best);
    // go searches; it does not change the position the commands set up.
    const std::string fen = "FEN: " + fenAfter(moves);
    EXPECT_NE(std::find(s.replies[2].begin(), s.replies[2].end(), fen), s.replies[2].end());
}

TEST_F(EngineProcess, NoLegalMoveGivesNoBestMove) {
    // Black is mated: the rook holds the file, the other rook the rank.
    const Session s = run({"position fen 3k5/R8/9/9/9/9/9/9/9/3RK4 b - - 0 1", "go depth 3"});
    ASSERT_EQ(s.replies.size(), 2u);
    ASSERT_FALSE(s.replies[1].empty());
    EXPECT_TRUE(startsWith(s.replies[1][0], "info depth ")) << s.replies[1][0];
    EXPECT_EQ(s.replies[1].back(), "nobestmove");
}

TEST_F(EngineProcess, PuzzleModeReachesTheSearch) {
    // Puzzle mode scores every black position without check as lost for red
    // to look for, so without a mate by checks the search ends at once.
    const Session s = run({"position startpos", "setoption puzzle true", "go depth 6",
                           "setoption puzzle false", "go depth 6"});
    ASSERT_EQ(s.replies.size(), 5u);
    EXPECT_TRUE(s.replies[1].empty());
    ASSERT_EQ(s.replies[2].size(), 2u);
    const std::vector<std::string> puzzle = words(s.replies[2][0]);
    EXPECT_EQ(field(puzzle, "depth"), "5");
    EXPECT_LE(std::stoi(field(puzzle, "score")), -8000);
    ASSERT_EQ(s.replies[4].size(), 2u);
    const std::vector<std::string> normal = words(s.replies[4][0]);
    EXPECT_EQ(field(normal, "depth"), "6");
    EXPECT_GT(std::stoi(field(normal, "score")), -1000);
}

TEST_F(EngineProcess, PerftListsEveryLegalMove) {
    const std::string fen =
        "3ak1br1/4a4/1cn1b4/p1N1p3p/6pn1/2P6/P3P1C1P/4C1Nc1/3R5/2BAKAB2 w - - 0 1";
    const Session s = run({"perft 3", "position fen " + fen, "perft 2"});
    ASSERT_EQ(s.replies.size(), 3u);
    struct Expect {
        const std::vector<std::string>* lines;
        std::string fen;
        int depth;
        std::uint64_t total;
    };
    XQ g;
    ASSERT_TRUE(loadFen(g, fen));
    const std::vector<Expect> expects = {{&s.replies[0], kStartFen, 3, 79666},
                                         {&s.replies[2], fen, 2, perft(g, 2)}};
    for (const Expect& e : expects) {
        XQ root;
        ASSERT_TRUE(loadFen(root, e.fen));
        MoveCode legal[kMaxLegalMoves];
        const int n = generateLegalMoves(root, legal);
        ASSERT_EQ(e.lines->size(), static_cast<std::size_t>(n) + 1);
        EXPECT_EQ(e.lines->back(), "Nodes searched: " + std::to_string(e.total));
        std::uint64_t sum = 0;
        std::set<std::string> seen;
        for (int i = 0; i < n; ++i) {
            const std::string& l = (*e.lines)[i];
            const std::size_t colon = l.find(": ");
            ASSERT_EQ(colon, 4u) << l;
            const std::string move = l.substr(0, 4);
            EXPECT_TRUE(seen.insert(move).second) << "listed twice: " << move;
            XQ after = root;
            ASSERT_TRUE(play(after, move)) << move;
            EXPECT_EQ(std::stoull(l.substr(6)), perft(after, e.depth - 1)) << move;
            sum += std::stoull(l.substr(6));
        }
        EXPECT_EQ(sum, e.total);
    }
}

// bench: every position searched, a fixed summary last, and the same count
// whatever the session did before, as in a freshly started program.
TEST_F(EngineProcess, BenchSignatureIsStable) {
    const Session fresh = run({"bench 1"});
    EXPECT_FALSE(std::filesystem::exists(dir + "/open.hash")) << "the bench reads no book";
    const Session s = run({"bench 1", "position startpos moves h2e2", "setoption puzzle true",
                           "go depth 5", "bench 1", "d"});
    ASSERT_EQ(s.replies.size(), 6u);
    ASSERT_EQ(fresh.replies.size(), 1u);
    std::vector<std::string> totals;
    for (const std::vector<std::string>* r : {&s.replies[0], &s.replies[4], &fresh.replies[0]}) {
        ASSERT_GE(r->size(), 3u);
        int positions = 0, answers = 0;
        for (const std::string& l : *r) {
            positions += startsWith(l, "info string bench position ");
            answers += startsWith(l, "bestmove ") || l == "nobestmove";
            EXPECT_EQ(l.find("illegal"), std::string::npos) << l;
            EXPECT_EQ(l.find("bad fen"), std::string::npos) << l;
        }
        EXPECT_GE(positions, 12);
        EXPECT_EQ(answers, positions);
        const std::size_t n = r->size();
        EXPECT_TRUE(startsWith((*r)[n - 3], "Total nodes: "));
        EXPECT_TRUE(startsWith((*r)[n - 2], "Time (ms): "));
        EXPECT_TRUE(startsWith((*r)[n - 1], "Nodes/second: "));
        totals.push_back((*r)[n - 3]);
    }
    EXPECT_EQ(totals[0], totals[1]);
    EXPECT_EQ(totals[0], totals[2]);
    EXPECT_NE(totals[0], "Total nodes: 0");
    // The bench leaves the session's position alone.
    const std::string fen = "FEN: " + fenAfter({"h2e2"});
    EXPECT_NE(std::find(s.replies[5].begin(), s.replies[5].end(), fen), s.replies[5].end());
}

// The node counts of "bench 7" and "bench 8" are the engine's signature: a
// change that means to search the same tree must leave them as they are, and
// one that changes the tree changes these numbers (and the README) on purpose.
TEST_F(EngineProcess, BenchSevenAndEightSearchTheKnownTree) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "bench 8 takes minutes under a sanitizer; the plain build checks it";
#endif
    const std::pair<const char*, const char*> pins[] = {{"bench 7", "Total nodes: 16227426"},
                                                        {"bench 8", "Total nodes: 47613642"}};
    const Session s = run({pins[0].first, pins[1].first});
    ASSERT_EQ(s.replies.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        const std::vector<std::string>& r = s.replies[i];
        ASSERT_GE(r.size(), 3u);
        EXPECT_EQ(r[r.size() - 3], pins[i].second) << pins[i].first;
    }
}

// A hand-set winning record makes the book play at once.  The mirror image
// of the move shares its record, so either may come.
TEST_F(EngineProcess, BookMoveIsPlayedWithoutSearch) {
    {
        XQ after;
        ASSERT_TRUE(play(after, "h2e2"));
        ASSERT_TRUE(markLostByHand(dir + "/open", after));
    }
    // A search first, so that an expected line exists from before.
    const Session s = run({"position fen 3k5/9/9/9/2n6/9/4P4/9/4A4/3AK4 b - - 0 1", "go depth 5",
                           "position startpos", "go depth 6"});
    ASSERT_EQ(s.replies.size(), 4u);
    ASSERT_EQ(s.replies[1].size(), 2u);
    EXPECT_NE(s.replies[1][1].find(" ponder "), std::string::npos);
    // Said to be the book's, with no score of a search, and no expected line.
    ASSERT_EQ(s.replies[3].size(), 2u);
    EXPECT_EQ(s.replies[3][0], "info string book move");
    EXPECT_TRUE(s.replies[3][1] == "bestmove h2e2" || s.replies[3][1] == "bestmove b2e2")
        << s.replies[3][1];
}

// Games longer than the window's history are played on: the engine keeps
// the last hundred plies of such a game and answers every position.
TEST_F(EngineProcess, GamesOfAnyLength) {
    std::string shuffle;
    for (int i = 0; i < 250; ++i) shuffle += " b0c2 b9c7 c2b0 c7b9";
    const Session s = run({"position startpos moves" + shuffle, "go depth 5", "perft 2",
                           "position startpos moves" + shuffle + shuffle + " h2e2", "go depth 5", "d"});
    ASSERT_EQ(s.replies.size(), 6u);
    EXPECT_TRUE(s.replies[0].empty());
    ASSERT_EQ(s.replies[1].size(), 2u);
    EXPECT_TRUE(startsWith(s.replies[1][0], "info depth 5 ")) << s.replies[1][0];
    EXPECT_TRUE(startsWith(s.replies[1][1], "bestmove ")) << s.replies[1][1];
    EXPECT_EQ(s.replies[2].back(), "Nodes searched: 1920");
    EXPECT_TRUE(s.replies[3].empty()) << "2001 plies are taken";
    ASSERT_EQ(s.replies[4].size(), 2u);
    EXPECT_TRUE(startsWith(s.replies[4][1], "bestmove ")) << s.replies[4][1];
    // The start position with the cannon's move, black to move.
    const std::string fen = "FEN: " + fenAfter({"h2e2"});
    const std::string board = fen.substr(0, fen.find(' ', 5));
    bool found = false;
    for (const std::string& l : s.replies[5]) found = found || startsWith(l, board + " b");
    EXPECT_TRUE(found) << board;
}

// The program as a parent process drives it: one line out, read the answer,
// decide the next line.
class Conversation {
public:
    explicit Conversation(const std::string& dir) : pipe_(dir) {}
    bool ready() const { return pipe_.started(); }
    void send(const std::string& line) { pipe_.send(line); }
    // Lines up to and including the first that starts with one of the ends.
    std::vector<std::string> readUntil(const std::vector<std::string>& ends) {
        std::vector<std::string> lines;
        std::string l;
        while (pipe_.readLine(l)) {
            lines.push_back(l);
            for (const std::string& e : ends)
                if (startsWith(l, e)) return lines;
        }
        return lines;
    }

private:
    EnginePipe pipe_;
};

// A game of the engine against itself: every move it names is legal, and it
// names none only when there is none.
TEST_F(EngineProcess, SelfPlayGivesOnlyLegalMoves) {
    Conversation engine(dir);
    ASSERT_TRUE(engine.ready());
    XQ game;
    std::string moves;
    bool ended = false;
    for (int ply = 0; ply < 60 && !ended; ++ply) {
        engine.send("position startpos" + (moves.empty() ? std::string() : " moves" + moves));
        engine.send("go depth 1");
        const std::vector<std::string> answer = engine.readUntil({"bestmove", "nobestmove"});
        ASSERT_FALSE(answer.empty());
        MoveCode legal[kMaxLegalMoves];
        const int n = generateLegalMoves(game, legal);
        const std::vector<std::string> last = words(answer.back());
        if (last[0] == "nobestmove") {
            EXPECT_EQ(n, 0) << "after" << moves;
            ended = true;
            break;
        }
        ASSERT_GE(last.size(), 2u);
        XQ check = game;
        ASSERT_TRUE(play(check, last[1])) << last[1] << " after" << moves;
        EXPECT_FALSE(kingCapturable(check, game.ply & 1)) << last[1] << " after" << moves;
        if (last.size() == 4) {
            EXPECT_TRUE(play(check, last[3])) << "ponder " << last[3];
            EXPECT_FALSE(kingCapturable(check, 1 - (game.ply & 1))) << "ponder " << last[3];
        }
        ASSERT_TRUE(play(game, last[1]));
        moves += " " + last[1];
    }
    engine.send("quit");
    EXPECT_EQ(engine.readUntil({"bye"}).back(), "bye");
}

// Positions no game reaches are refused as the position editor refuses
// them, and nothing is searched until a good one comes.
TEST_F(EngineProcess, ImpossiblePositionsAreRefused) {
    const std::vector<std::string> fens = {
        "9/9/9/9/9/9/9/9/9/9 w - - 0 1",      // no pieces
        "4k4/9/9/9/9/9/9/9/9/4K4 w - - 0 1",  // kings facing, red to take
        "3k5/9/9/9/9/9/9/9/9/4R4 b - - 0 1",  // no red king
        "4k4/9/9/9/9/9/9/9/9/3RK4 w - - 0 1", // red to move takes black's king
        "3k5/9/9/9/9/9/9/9/9/P2K5 w - - 0 1", // a pawn on its own back rank
        "3k5/9/9/9/2B6/9/9/9/9/3K5 w - - 0 1",// an elephant across the river
        "3k5/9/9/9/9/9/9/9/9/A2K5 w - - 0 1", // an advisor outside the palace
        "3k5/9/9/9/9/9/9/9/9/K8 w - - 0 1",   // a king outside the palace
    };
    std::vector<std::string> commands;
    for (const std::string& f : fens) {
        commands.push_back("position fen " + f);
        commands.push_back("go depth 4");
    }
    commands.push_back("quit");
    const Session s = run(commands);
    EXPECT_EQ(s.status, 0);
    ASSERT_EQ(s.replies.size(), commands.size() - 1);
    EXPECT_EQ(s.tail, (std::vector<std::string>{"bye"}));
    for (std::size_t i = 0; i < fens.size(); ++i) {
        ASSERT_EQ(s.replies[2 * i].size(), 1u) << fens[i];
        EXPECT_TRUE(startsWith(s.replies[2 * i][0], "info string bad fen: ")) << s.replies[2 * i][0];
        EXPECT_EQ(s.replies[2 * i + 1],
                  (std::vector<std::string>{"info string no position to search: the last one was refused",
                                            "nobestmove"}))
            << fens[i];
    }
}

}  // namespace
