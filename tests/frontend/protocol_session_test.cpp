// zorvak-engine in each of its dialects, driven as another program drives it:
// each table row sends its lines, then a round trip (isready, or ping in
// xboard) and reads until the expected replies, in their order, and the
// round trip's answer have come.  Thinking lines may come in between; any
// other line fails the row.  The search runs on its own thread, so the round
// trip's answer may come before a search's last lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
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

const char kMove[] = "[a-i][0-9][a-i][0-9]";

struct Row {
    std::vector<std::string> lines;
    std::vector<std::string> replies;  // patterns of whole lines, in order
    std::string others = "";           // pattern of further lines allowed here
};

class Dialect : public ::testing::Test {
protected:
    // Plays the rows; thinking matches the dialect's thinking lines.
    void play(const std::vector<Row>& rows, const std::string& thinking, bool xboardSync) {
        EnginePipe engine(dir);
        int round = 0;
        for (const Row& row : rows) {
            for (const std::string& l : row.lines) engine.send(l);
            ++round;
            const std::string sync = xboardSync ? "pong " + std::to_string(round) : "readyok";
            engine.send(xboardSync ? "ping " + std::to_string(round) : "isready");
            std::size_t next = 0;
            bool synced = false;
            const std::string where = "row starting '" + row.lines.front() + "'";
            while (next < row.replies.size() || !synced) {
                std::string line;
                ASSERT_TRUE(engine.readLine(line))
                    << where << ": waiting for "
                    << (next < row.replies.size() ? row.replies[next] : sync);
                lastLines.push_back(line);
                if (next < row.replies.size() && std::regex_match(line, std::regex(row.replies[next]))) {
                    ++next;
                } else if (line == sync && !synced) {
                    synced = true;
                } else {
                    const bool allowed = std::regex_match(line, std::regex(thinking)) ||
                                         (!row.others.empty() &&
                                          std::regex_match(line, std::regex(row.others)));
                    ASSERT_TRUE(allowed) << where << ": unexpected line '" << line << "'";
                }
            }
        }
        engine.send("quit");
        std::string line;
        while (engine.readLine(line)) tail.push_back(line);
        status = engine.wait();
    }

    TempWorkDir scratch{"dialect", TempWorkDir::kStayHere};
    const std::string dir = scratch.path();
    std::vector<std::string> lastLines;  // every line read, in order
    std::vector<std::string> tail;       // lines after quit
    int status = -2;
};

// A line of moves after "pv" (or, in xboard, after the node count).
std::string moves() { return "( " + std::string(kMove) + ")+"; }
std::string legalPv() { return " pv" + moves(); }

// Every move of the position but keep, as banmoves words.
std::string allMovesBut(const std::string& fen, const std::string& keep) {
    XQ g;
    EXPECT_TRUE(loadFen(g, fen));
    MoveCode moves[kMaxLegalMoves];
    const int n = generateLegalMoves(g, moves);
    std::string out;
    for (int i = 0; i < n; ++i) {
        const int from = moves[i] >> 8, to = moves[i] & 255;
        std::string m = {static_cast<char>('a' + from % 9), static_cast<char>('0' + from / 9),
                         static_cast<char>('a' + to % 9), static_cast<char>('0' + to / 9)};
        if (m != keep) out += " " + m;
    }
    return out;
}

// The budget a timed search announces.
const std::string kPlan = "info string time plan: soft \\d+ ms, hard \\d+ ms";

const char kMated[] = "3k5/R8/9/9/9/9/9/9/9/3RK4 b - - 0 1";      // black is mated
const char kStalemated[] = "3k5/R8/9/9/9/9/9/9/9/4K4 b - - 0 1";  // black has no move
const char kAfterCannon[] =
    "rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C2C4/9/RNBAKABNR b - - 0 1";

TEST_F(Dialect, Ucci) {
    const std::string info = "info depth \\d+ score -?\\d+ nodes \\d+ time \\d+ nps \\d+";
    const std::string best = "bestmove " + std::string(kMove) + "( ponder " + kMove + ")?";
    const std::string ignored = "info string go: ignored ";
    const std::vector<Row> rows = {
        {{"ucci"},
         {"id name Zorvak", "id author the Zorvak developers",
          "option usemillisec type check default false", "option ponder type check default false",
          "option puzzle type check default false", "option usebook type check default true",
          "option bookfolder type string default .",
          "option moveoverhead type spin min 0 max 5000 default 50", "option newgame type button",
          "ucciok"}},
        {{"setoption usebook false", "setoption newgame", "position startpos moves h2e2"}, {}},
        {{"go depth 5"}, {info + legalPv(), best}},
        // Words it cannot use: one clear line each, and every go still
        // ends in a bestmove; the position stays.
        {{"go depth 0", "stop"}, {ignored + "depth", ignored + "0", best}},
        {{"go time x", "stop"}, {ignored + "time", ignored + "x", best}},
        {{"go nodes 0 depth 3"}, {ignored + "nodes", ignored + "0", info + legalPv(), best}},
        {{"go draw depth 3"}, {"info string go: the draw offer is declined", info + legalPv(), best}},
        {{"go depth 2 fast"}, {ignored + "fast", info + legalPv(), best}},
        {{"banmoves z9z9"}, {"info string illegal move z9z9"}},
        {{"banmoves h2e2"}, {"info string illegal move h2e2"}},  // red's move, black to move
        {{"setoption hashsize 16"}, {"info string usage: setoption puzzle.*"}},
        {{"setoption usemillisec maybe"}, {"info string usage: setoption puzzle.*"}},
        {{"position fen rnbakabnr/9 w"}, {"info string bad fen: .*"}},
        {{"position startpos moves a0a5"}, {"info string illegal move a0a5"}},
        {{"foo bar"}, {"info string unknown command foo bar"}},
        {{"d"}, {"FEN: " + std::string(kAfterCannon)}, ".*"},
        // No time left: it says so and still moves at once.
        // A refused position is not searched: a good one comes first.
        {{"position startpos moves h2e2", "go time 0"}, {"info string no time left on the clock: moving at once", info + legalPv(), best}},
        {{"setoption usemillisec true", "go time 300 increment 0"}, {info + legalPv(), best}},
        {{"go nodes 20000"}, {info + legalPv(), best}},
        // Searches that wait for the word that ends them.
        {{"go infinite"}, {}},
        {{"stop"}, {best}},
        {{"go ponder time 3000"}, {}},
        {{"ponderhit"}, {best}},
        {{"go ponder time 3000"}, {}},
        {{"stop"}, {best}},
        // With all moves but one banned, that one is played.
        {{"position startpos", "banmoves" + allMovesBut(kStartFen, "c3c4"), "go depth 4"},
         {info + " pv c3c4.*", "bestmove c3c4.*"}},
        // A new position lifts the bans.
        {{"position startpos", "go depth 4"}, {info + legalPv(), "bestmove (?!c3c4)" + std::string(kMove) + ".*"}},
        {{"position fen " + std::string(kMated), "go depth 3"}, {"nobestmove"}},
        // The plain commands work here too.
        {{"position startpos", "perft 1"}, {"Nodes searched: 44"}, kMove + std::string(": 1")},
    };
    play(rows, info + "( pv.*)?|" + kPlan, false);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(tail, (std::vector<std::string>{"bye"}));
}

TEST_F(Dialect, Uci) {
    const std::string info = "info depth \\d+ score (cp|mate) -?\\d+ nodes \\d+ time \\d+ nps \\d+";
    const std::string best = "bestmove " + std::string(kMove) + "( ponder " + kMove + ")?";
    const std::string ignored = "info string go: ignored ";
    const std::vector<Row> rows = {
        {{"uci"},
         {"id name Zorvak", "id author the Zorvak developers",
          "option name Ponder type check default false",
          "option name OwnBook type check default true",
          "option name Book Folder type string default .",
          "option name Move Overhead type spin default 50 min 0 max 5000",
          "option name Puzzle type check default false", "uciok"}},
        {{"setoption name OwnBook value false", "setoption name UCI_Variant value xiangqi",
          "ucinewgame", "position startpos moves h2e2"},
         {}},
        {{"go depth 5"}, {info + legalPv(), best}},
        {{"go wtime 10000 btime 10000 winc 100 binc 100"}, {info + legalPv(), best}},
        {{"go movetime 200"}, {info + legalPv(), best}},
        {{"go btime 500 wtime 0 movestogo 3"}, {info + legalPv(), best}},
        // Black is to move: red's empty clock is not black's.
        {{"go wtime 5000 btime 0"},
         {"info string no time left on the clock: moving at once", info + legalPv(), best}},
        {{"go wtime -15 btime -20"},
         {"info string no time left on the clock: moving at once", info + legalPv(), best}},
        {{"go wtime 5000"},
         {"info string go gives no time for the side to move: planned on the other clock", info + legalPv(), best}},
        // Words it cannot use are told and left out; every go is answered.
        {{"go depth", "stop"}, {ignored + "depth", best}},
        {{"go depth 99 movetime 100"}, {ignored + "depth", ignored + "99", info + legalPv(), best}},
        {{"go movetime x depth 2"}, {ignored + "movetime", ignored + "x", info + legalPv(), best}},
        {{"go fast depth 2"}, {ignored + "fast", info + legalPv(), best}},
        {{"go searchmoves a6a5 c6c5 movetime 300"}, {info + " pv (a6a5|c6c5).*", "bestmove (a6a5|c6c5).*"}},
        {{"go mate 2"}, {info + legalPv(), best}},
        {{"go wtime 2000 btime 2000 movestogo 0"}, {info + legalPv(), best}},
        {{"setoption name Hash value 16"}, {"info string usage: setoption name .*"}},
        {{"setoption Ponder true"}, {"info string usage: setoption name .*"}},
        {{"position fen 9/9/9"}, {"info string bad fen: .*"}},
        {{"position startpos moves a0a9"}, {"info string illegal move a0a9"}},
        {{"xboard"}, {"info string unknown command xboard"}},
        {{"d"}, {"FEN: " + std::string(kAfterCannon)}, ".*"},
        {{"go nodes 20000"}, {"info string no position to search: the last one was refused", "bestmove \\(none\\)"}},
        {{"position startpos moves h2e2", "go nodes 20000"}, {info + legalPv(), best}},
        {{"go infinite"}, {}},
        {{"stop"}, {best}},
        {{"go"}, {}},  // nothing to end it: until stop
        {{"stop"}, {best}},
        {{"go ponder wtime 6000 btime 6000"}, {}},
        {{"ponderhit"}, {best}},
        {{"position fen " + std::string(kMated), "go depth 3"}, {"bestmove \\(none\\)"}},
    };
    play(rows, info + "( pv.*)?|" + kPlan, false);
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(tail.empty()) << tail.front();
}

TEST_F(Dialect, Xboard) {
    const std::string thinking = "\\d+ -?\\d+ \\d+ \\d+" + moves();
    const std::string move = "move " + std::string(kMove);
    const std::vector<Row> rows = {
        {{"xboard", "protover 2"},
         {"feature option=\"Book -check 1\"", "feature option=\"Book Folder -path .\"",
          "feature option=\"Move Overhead -spin 50 0 5000\"", "feature ping=1 setboard=1 usermove=1 time=1 sigint=0 sigterm=0 analyze=1 colors=0 "
          "myname=\"Zorvak\" variants=\"xiangqi\" done=1"}},
        {{"accepted ping", "option Book=0", "new", "variant xiangqi", "random", "level 40 5 0", "post", "easy",
          "force", "usermove h2e2"},
         {}},
        // Bad lines: one clear line each, and the game stays.
        {{"usermove h2e2"}, {"Illegal move: h2e2"}},
        {{"usermove b0c2"}, {"Illegal move: b0c2"}},  // black is to move
        {{"usermove e9e7"}, {"Illegal move: e9e7"}},  // no king moves so
        {{"usermove z0z0"}, {"Illegal move: z0z0"}},
        {{"foo"}, {"Error \\(unknown command\\): foo"}},
        {{"variant chess"}, {"Error \\(unsupported variant\\): variant chess"}},

        {{"level 40 x 0"}, {"Error \\(bad arguments\\): level 40 x 0"}},
        {{"sd 0"}, {"Error \\(bad arguments\\): sd 0"}},
        {{"time soon"}, {"Error \\(bad arguments\\): time soon"}},
        {{"usermove"}, {"Error \\(bad arguments\\): usermove"}},
        {{"option Hash=16"}, {"Error \\(bad arguments\\): option Hash=16"}},
        {{"d"}, {"FEN: " + std::string(kAfterCannon)}, ".*"},
        // The engine plays black at once; then red's reply and its answer.
        {{"time 1000", "otim 1000", "go"}, {move}},
        {{"usermove h0g2"}, {move}},
        {{"force", "undo", "undo", "undo", "undo"}, {}},
        {{"undo"}, {"Error \\(no move to take back\\): undo"}},
        // A fixed time per move, "?" plays at once, and pondering on.
        {{"st 60", "hard", "go"}, {}},
        {{"?"}, {move}},
        {{"st 0.5", "usermove a6a5"}, {move}},
        {{"ping 99"}, {"pong 99"}},  // answered while pondering
        // No time left: the engine says so and moves at once.
        {{"force", "setboard " + std::string(kStartFen), "level 0 0:10 0", "time 0", "go"},
         {"# no time left on the clock: moving at once", move}},
        // A mated or stalemated side's engine claims the game.
        {{"setboard " + std::string(kMated), "go"}, {"1-0 \\{Black is checkmated\\}"}},
        {{"new", "setboard " + std::string(kStalemated), "go"}, {"1-0 \\{Black is stalemated\\}"}},
        // After a result the engine makes no move.
        {{"new", "result 1-0 {adjourned}", "usermove h2e2"}, {}},
        // Analysis shows every iteration and a status line on ".".
        {{"new", "analyze"}, {thinking}},
        {{"."}, {"stat01: \\d+ \\d+ \\d+ 0 44"}},
        {{"usermove h2e2"}, {thinking}},
        {{"exit", "sd 4", "st 30", "easy", "go"}, {move}},
        // A search to a depth runs as any other and is answered as a move.
        {{"new", "go depth 4"}, {move}},
        {{"hint"}, {"Hint: " + std::string(kMove)}},
        // Nothing is searched on a refused position, nor on the one before.
        {{"force", "setboard rnbakabnr/9 w"}, {"tellusererror Illegal position: .*"}},
        {{"force", "setboard 4k4/9/9/9/9/9/9/9/9/4K4 w", "go"},
         {"tellusererror Illegal position: .*",
          "Error \\(no position: the last setboard was refused\\): go"}},
    };
    play(rows, thinking + "|# time plan: .*", true);
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(tail.empty()) << tail.front();
}

// The book is consulted as the plain go does, and each dialect's option
// switches it off.  A hand-set winning record makes the book play h2e2 (or
// its mirror image b2e2, which shares the record).
TEST_F(Dialect, BookOptionSwitchesTheBookOff) {
    {
        XQ after;
        ASSERT_TRUE(after.makeMove(squareOf(2, 7), squareOf(2, 4), 1));
        ASSERT_TRUE(markLostByHand(dir + "/open", after));
    }
    const std::string bookInfo = "info string book move";
    const std::string searched = "info depth 6 score -?\\d+ nodes \\d+ .*";
    const std::vector<Row> ucci = {
        {{"ucci"}, {"ucciok"}, ".*"},
        {{"position startpos", "go depth 6"}, {bookInfo, "bestmove (h2e2|b2e2)"}},
        {{"setoption usebook false", "go depth 6"}, {searched, "bestmove .*"}},
        {{"setoption usebook true", "go depth 6"}, {bookInfo, "bestmove (h2e2|b2e2)"}},
    };
    play(ucci, "info depth [3-6] .*", false);
    const std::vector<Row> uci = {
        {{"uci"}, {"uciok"}, ".*"},
        {{"position startpos", "go depth 6"}, {bookInfo, "bestmove (h2e2|b2e2)"}},
        {{"setoption name OwnBook value false", "go depth 6"},
         {"info depth 6 score cp .*", "bestmove .*"}},
    };
    play(uci, "info depth [3-6] .*", false);
    const std::vector<Row> xboard = {
        {{"xboard", "protover 2"}, {"feature ping=.*"}, "feature .*"},
        {{"new", "force", "st 10", "go"}, {"move (h2e2|b2e2)"}},
        // The search's choice here is not the book's.
        {{"new", "force", "option Book=0", "st 0.3", "go"}, {"move (?!h2e2|b2e2)[a-i][0-9][a-i][0-9]"}},
    };
    play(xboard, "# time plan: .*", true);
}

// xboard with pondering: the reply the engine expects, when played, is
// answered by the search that ran on it, with a legal move.
TEST_F(Dialect, XboardPonderHit) {
    EnginePipe engine(dir);
    for (const char* l : {"xboard", "protover 2", "new", "level 0 0:30 0", "post", "hard", "force",
                          "usermove h2e2", "time 3000", "otim 3000", "go"})
        engine.send(l);
    std::string line, lastThinking, first;
    while (engine.readLine(line) && line.rfind("move ", 0) != 0)
        if (!line.empty() && line[0] >= '0' && line[0] <= '9') lastThinking = line;
    ASSERT_EQ(line.rfind("move ", 0), 0u) << line;
    first = line.substr(5);
    std::istringstream words(lastThinking);
    std::vector<std::string> w;
    for (std::string x; words >> x;) w.push_back(x);
    ASSERT_GE(w.size(), 6u) << "the line names the expected reply: " << lastThinking;
    ASSERT_EQ(w[4], first);
    const std::string guess = w[5];
    XQ game;
    for (const std::string& m : {std::string("h2e2"), first, guess})
        ASSERT_TRUE(game.makeMove(static_cast<unsigned char>((m[1] - '0') * 9 + m[0] - 'a'),
                                  static_cast<unsigned char>((m[3] - '0') * 9 + m[2] - 'a'), 1))
            << m;
    usleep(300000);  // time to ponder
    engine.send("time 2900");
    engine.send("otim 2800");
    engine.send("usermove " + guess);
    while (engine.readLine(line) && line.rfind("move ", 0) != 0)
        EXPECT_TRUE(std::regex_match(line, std::regex("\\d+ .*|# time plan: .*"))) << line;
    ASSERT_EQ(line.rfind("move ", 0), 0u) << line;
    MoveCode legal[kMaxLegalMoves];
    const int n = generateLegalMoves(game, legal);
    const std::string answer = line.substr(5);
    const MoveCode m = static_cast<MoveCode>(((answer[1] - '0') * 9 + answer[0] - 'a') * 256 +
                                             (answer[3] - '0') * 9 + answer[2] - 'a');
    EXPECT_NE(std::find(legal, legal + n, m), legal + n) << answer;
    engine.send("ping 5");
    while (engine.readLine(line) && line != "pong 5") {
    }
    EXPECT_EQ(line, "pong 5");
}

// The same search makes the same tree whichever way it is asked for and
// whether its iterations are shown or not.
TEST_F(Dialect, ShownIterationsChangeNoSearch) {
    const std::string position = "position startpos moves b2e2 h9g7";
    std::vector<std::string> finals;
    for (const std::string& handshake : {std::string(), std::string("ucci"), std::string("uci")}) {
        EnginePipe engine(dir);
        if (!handshake.empty()) engine.send(handshake);
        engine.send(position);
        engine.send("go depth 7");
        std::string line;
        std::vector<std::string> lines;
        while (engine.readLine(line)) {
            lines.push_back(line);
            if (line.rfind("bestmove", 0) == 0) break;
        }
        engine.send("quit");
        ASSERT_GE(lines.size(), 2u);
        // The closing info line, just before bestmove; its nodes field.
        const std::string info = lines[lines.size() - 2];
        const std::size_t at = info.find(" nodes ");
        ASSERT_NE(at, std::string::npos) << info;
        finals.push_back(info.substr(at, info.find(" time ") - at));
        EXPECT_EQ(engine.wait(), 0);
    }
    EXPECT_EQ(finals[0], finals[1]);
    EXPECT_EQ(finals[0], finals[2]);
}

}  // namespace
