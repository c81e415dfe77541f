// PGN: reading every move form other programs write, comments, variations,
// results, set-up starts and damaged files; writing and reading back in
// both move forms; the conversion to and from the window's game record.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "../support/encoding.h"
#include "position/fen.h"
#include "records/message_text.h"
#include "records/pgn.h"
#include "records/pgn_moves.h"
#include "records_test_util.h"

namespace {

// The moves of g's whole history as "h2-e2" texts joined by blanks.
std::string movesOf(const XQ& g) {
    std::string out;
    for (int i = 0; i < g.historyLength; ++i) out += (i ? " " : "") + iccsMoveText(g.history[i]);
    return out;
}

PgnGame readOne(const std::string& text) {
    PgnReader reader(text);
    PgnGame game;
    EXPECT_TRUE(reader.next(game)) << text;
    return game;
}

// FEN of the position a game starts from, after a leading pass.
std::string startFen(XQ g) {
    g.gotoStart();
    if (g.historyLength > 0 && g.history[0].from == kNoSquare) g.stepForward();
    return toFen(g);
}

XQ randomGame(int plies, unsigned seed) {
    XQ g;
    std::mt19937 rng(seed);
    for (int p = 0; p < plies && playRandomMove(g, rng); ++p) {
    }
    return g;
}

struct ReadCase {
    const char* name;
    const char* fen;  // nullptr: the initial position
    const char* moves;
    const char* expected;  // the moves read
    const char* error;     // a part of the error, or "" when none
};

// Each form on its own, and mixed with numbers, comments and marks.
const ReadCase kReadCases[] = {
    {"iccs", nullptr, "1. h2e2 h9g7 2. H0-G2 i9-h9", "h2-e2 h9-g7 h0-g2 i9-h9", ""},
    {"glued numbers and marks", nullptr, "1.h2e2 h9g7 2.b2b9+ $1 a9a8!?", "h2-e2 h9-g7 b2-b9 a9-a8",
     ""},
    {"chinese traditional", nullptr, "1. 炮二平五 馬8進7 2. 傌二進三 車9平8",
     "h2-e2 h9-g7 h0-g2 i9-h9", ""},
    {"chinese simplified", nullptr, "1. 炮二平五 马8进7 2. 马二进三 车9平8",
     "h2-e2 h9-g7 h0-g2 i9-h9", ""},
    {"chinese full-width digits and variants", nullptr, "1. 砲二平五 包８平５ 2. 俥一進一",
     "h2-e2 h7-e7 i0-i1", ""},
    {"letter forms", nullptr, "1. C2.5 H8+7 2. h2+3 r9=8", "h2-e2 h9-g7 h0-g2 i9-h9", ""},
    {"xboard", nullptr, "1. Hc2 {+0.05/8} Cbc7 {+0.56/7 0.2} 2. Rb0 c5 3. Hg2 Cxc3 4. g4 Ci7",
     "b0-c2 b7-c7 a0-b0 c6-c5 h0-g2 c7-c3 g3-g4 h7-i7", ""},
    {"xboard disambiguation", nullptr, "1. Ege2 Ece7 2. Afe1 Afe8", "g0-e2 c9-e7 f0-e1 f9-e8", ""},
    {"algebraic pawn with its letter", nullptr, "1. Pc4 Pg5", "c3-c4 g6-g5", ""},
    {"xboard ambiguous", nullptr, "1. Ae1", "",
     "move 1 Ae1 fits 2 moves (d0-e1, f0-e1) and the moves after it do not tell which"},
    {"xboard rank names the advisor", "5k3/9/9/9/9/9/9/3A5/9/3AK4 w - - 0 1", "1. A0e1 Kf8 2. Af2",
     "d0-e1 f9-f8 e1-f2", ""},
    {"xboard rank, the other advisor", "5k3/9/9/9/9/9/9/3A5/9/3AK4 w - - 0 1", "1. A2e1", "d2-e1",
     ""},
    {"two pawns: a later move decides", "5k3/9/9/9/5P1P1/9/9/9/9/3K5 w - - 0 1",
     "1. g5 Kf8 2. h6", "f5-g5 f9-f8 h5-h6", ""},
    {"two pawns: the other choice", "5k3/9/9/9/5P1P1/9/9/9/9/3K5 w - - 0 1",
     "1. g5 Kf8 2. f6 {c} Kf9 3. f7 1-0", "h5-g5 f9-f8 f5-f6 f8-f9 f6-f7", ""},
    {"two pawns: nothing decides", "5k3/9/9/9/5P1P1/9/9/9/9/3K5 w - - 0 1", "1. Kd1 Kf8 2. g5 Kf9",
     "d0-d1 f9-f8",
     "move 2 g5 fits 2 moves (f5-g5, h5-g5) and the moves after it do not tell which; the moves "
     "before it are read"},
    {"two pawns: no choice plays on", "5k3/9/9/9/5P1P1/9/9/9/9/3K5 w - - 0 1",
     "1. g5 Kf8 2. e6", "",
     "move 2 e6: no such move fits this position in every choice of move 1 g5"},
    {"variations skipped", nullptr, "1. h2e2 (1. b0c2 (1. a3a4) h9g7) h9g7 (1... b9c7 {x (y}) 1-0",
     "h2-e2 h9-g7", ""},
    {"black to move from a set-up", "4k4/9/9/9/9/9/9/9/4R4/3K5 b - - 0 1", "1... e9f9 2. e1f1",
     "-- e9-f9 e1-f1", ""},
    {"illegal: own king left capturable", "4k4/9/9/9/9/9/9/9/4A4/3K1r3 w - - 0 1", "1. e1d2", "",
     "move 1 e1d2: is no legal move here"},
    {"bad move stops at its number", nullptr, "1. h2e2 h9g7 2. h2e2 b9c7", "h2-e2 h9-g7",
     "move 2 h2e2"},
    {"bad black move", nullptr, "1. h2e2 马8进8", "h2-e2", "move 1... 马8进8: no Chinese move"},
    {"unknown text", nullptr, "1. h2e2 hello", "h2-e2", "move 1... hello: is no move text"},
    {"comment never closed", nullptr, "1. h2e2 {what a move\n h9g7", "h2-e2", "never closed"},
    {"variation never closed", nullptr, "1. h2e2 (1. b0c2 h9g7", "h2-e2", "never closed"},
    {"stray brace", nullptr, "1. h2e2 } h9g7", "h2-e2", "closes nothing"},
};

void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

class PgnRead : public testing::TestWithParam<ReadCase> {};

TEST_P(PgnRead, ReadsTheMoves) {
    const ReadCase& c = GetParam();
    std::string text = "[Event \"t\"]\n";
    if (c.fen) text += std::string("[SetUp \"1\"]\n[FEN \"") + c.fen + "\"]\n";
    text += std::string("\n") + c.moves + "\n";
    const PgnGame game = readOne(text);
    EXPECT_EQ(movesOf(game.game), c.expected);
    if (*c.error)
        EXPECT_NE(game.error.find(c.error), std::string::npos) << game.error;
    else
        EXPECT_EQ(game.error, "");
}

INSTANTIATE_TEST_SUITE_P(Forms, PgnRead, testing::ValuesIn(kReadCases),
                         [](const testing::TestParamInfo<ReadCase>& info) {
                             std::string n = info.param.name;
                             for (char& ch : n)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return n;
                         });

// Pieces named by their place in a column: 前/中/後 and the letter form.
TEST(PgnMoves, PlaceInTheColumn) {
    struct Case {
        const char* fen;
        const char* text;
        const char* move;  // "" when refused
    } cases[] = {
        {"3k5/9/9/9/9/R8/9/R8/9/4K4 w - - 0 1", "前車進一", "a4-a5"},
        {"3k5/9/9/9/9/R8/9/R8/9/4K4 w - - 0 1", "後車平二", "a2-h2"},
        {"3k5/9/9/9/9/R8/9/R8/9/4K4 w - - 0 1", "+R+1", "a4-a5"},
        {"3k5/9/9/9/9/R8/9/R8/9/4K4 w - - 0 1", "車九進一", ""},  // which rook?
        {"3k5/9/9/9/9/9/9/4N4/9/4NK3 w - - 0 1", "前傌進四", "e2-f4"},
        {"3k5/9/9/9/9/9/9/4N4/9/4NK3 w - - 0 1", "后马进四", "e0-f2"},
        {"3k5/9/9/4P4/4P4/4P4/9/9/9/5K3 w - - 0 1", "中兵平四", "e5-f5"},
        {"3k5/9/9/4P4/4P4/4P4/9/9/9/5K3 w - - 0 1", "前兵進一", "e6-e7"},
        {"3k5/9/9/4P4/4P4/4P4/9/9/9/5K3 w - - 0 1", "兵五平六", ""},  // three of them
        {"5k3/4p4/4p4/9/9/9/9/9/9/3K5 b - - 0 1", "前卒進1", "e7-e6"},
        {"5k3/4p4/4p4/9/9/9/9/9/9/3K5 b - - 0 1", "後卒進1", ""},  // its own pawn
    };
    for (const auto& c : cases) {
        XQ g;
        ASSERT_TRUE(loadFen(g, c.fen)) << c.fen;
        Square from = 0, to = 0;
        std::string why;
        const bool found = findPgnMove(g, c.text, from, to, &why);
        EXPECT_EQ(found ? iccsMoveText(MoveEntry{from, to, 0}) : "", c.move)
            << c.text << " " << why;
    }
}

// The Chinese writer names a piece by its place where the move list's text
// fits two moves, so what it writes always reads back as the move made.
TEST(PgnMoves, ChineseTextNamesOneMove) {
    XQ g;
    ASSERT_TRUE(loadFen(g, "3k5/9/9/9/9/9/9/4N4/9/4NK3 w - - 0 1"));
    ASSERT_EQ(g.makeMove(squareOf(2, 4), squareOf(4, 5), 1), 1);
    EXPECT_EQ(big5ToUtf8(chineseMoveText(g, 0)), "前傌進四");
    int fallbacks = 0;
    for (unsigned seed = 1; seed <= 60; ++seed) {
        XQ r = randomGame(160, seed);
        for (int i = 0; i < r.historyLength; ++i) {
            const std::string text = chineseMoveText(r, i);
            std::string plain;
            for (const char* p = r.moveText(i); *p; ++p)
                if (*p != ' ') plain += *p;
            fallbacks += text != plain;
            XQ at(r);
            at.gotoPly(i);
            Square from = 0, to = 0;
            std::string why;
            ASSERT_TRUE(findPgnMove(at, text, from, to, &why))
                << "seed " << seed << " ply " << i << " " << big5ToUtf8(text) << ": " << why;
            EXPECT_EQ(from, r.history[i].from);
            EXPECT_EQ(to, r.history[i].to);
        }
    }
    EXPECT_GT(fallbacks, 0) << "no random game had two like pieces in one column";
}

TEST(PgnRoundTrip, BothFormsKeepMovesCommentsTagsAndResult) {
    std::vector<PgnGame> games;
    for (unsigned seed = 1; seed <= 40; ++seed) {
        PgnGame p;
        p.game = randomGame(10 + 7 * static_cast<int>(seed), seed);
        p.outcome = static_cast<int>(seed % 4);
        p.setTag("White", "Red player " + std::to_string(seed));
        p.setTag("Round", std::to_string(seed));
        p.comments.resize(static_cast<std::size_t>(p.game.historyLength) + 1);
        p.comments[seed % (p.comments.size())] = "a comment with \"quotes\" and 中文";
        p.comments.back() = "the end";
        games.push_back(p);
    }
    PgnGame setUp;  // black to move, then comments before and after the pass
    ASSERT_TRUE(loadFen(setUp.game, "4k4/9/9/9/9/9/9/9/4R4/3K5 b - - 0 1"));
    ASSERT_EQ(setUp.game.makeMove(squareOf(9, 4), squareOf(9, 5), 1), 1);
    setUp.comments = {"", "black starts"};
    games.push_back(setUp);

    for (PgnMoveForm form : {PgnMoveForm::kIccs, PgnMoveForm::kChinese}) {
        std::string collection;
        for (const PgnGame& g : games) collection += writePgn(g, form) + "\n";
        EXPECT_EQ(countPgnGames(collection), static_cast<int>(games.size()));
        PgnReader reader(collection);
        for (const PgnGame& want : games) {
            PgnGame got;
            ASSERT_TRUE(reader.next(got));
            EXPECT_EQ(got.error, "");
            EXPECT_EQ(movesOf(got.game), movesOf(want.game));
            EXPECT_EQ(startFen(got.game), startFen(want.game));
            EXPECT_EQ(got.outcome, want.outcome);
            for (const char* tag : {"White", "Round"}) {
                const std::string* w = want.tag(tag);
                const std::string* r = got.tag(tag);
                EXPECT_EQ(r ? *r : "-", w ? *w : "?");
            }
            std::vector<std::string> wanted = want.comments, read = got.comments;
            wanted.resize(static_cast<std::size_t>(want.game.historyLength) + 1);
            read.resize(wanted.size());
            EXPECT_EQ(read, wanted);
        }
        PgnGame none;
        EXPECT_FALSE(reader.next(none));
    }
}

TEST(PgnWrite, Layout) {
    PgnGame p;
    ASSERT_EQ(p.game.makeMoveText("H2-E2"), 1);
    ASSERT_EQ(p.game.makeMoveText("H9-G7"), 1);
    ASSERT_EQ(p.game.makeMoveText("H0-G2"), 1);
    p.comments = {"", "", "centre first"};
    p.outcome = GameRecordFile::kDraw;
    p.setTag("Event", "Club");
    p.setTag("Opening", "x");
    EXPECT_EQ(writePgn(p, PgnMoveForm::kIccs),
              "[Event \"Club\"]\n[Site \"?\"]\n[Date \"????.??.??\"]\n[Round \"?\"]\n"
              "[White \"?\"]\n[Black \"?\"]\n[Result \"1/2-1/2\"]\n[Variant \"xiangqi\"]\n"
              "[Game \"Chinese Chess\"]\n[Format \"ICCS\"]\n[Opening \"x\"]\n\n"
              "1. h2-e2 h9-g7 {centre first} 2. h0-g2 1/2-1/2\n");
    const std::string chinese = writePgn(p, PgnMoveForm::kChinese);
    EXPECT_NE(chinese.find("1. 炮二平五 馬8進7 {centre first} 2. 傌二進三 1/2-1/2\n"),
              std::string::npos)
        << chinese;
    EXPECT_EQ(chinese.find("Format"), std::string::npos);
}

TEST(PgnRead, ResultsFromTheMovesOrTheTag) {
    struct Case {
        const char* text;
        int outcome;
    } cases[] = {
        {"1. h2e2 1-0", GameRecordFile::kRedWon},
        {"1. h2e2 0-1", GameRecordFile::kBlackWon},
        {"1. h2e2 1/2-1/2", GameRecordFile::kDraw},
        {"1. h2e2 *", GameRecordFile::kUndecided},
        {"[Result \"0-1\"]\n1. h2e2", GameRecordFile::kBlackWon},
        {"[Result \"0-1\"]\n1. h2e2 1-0", GameRecordFile::kRedWon},
        {"1. h2e2", GameRecordFile::kUndecided},
    };
    for (const auto& c : cases) EXPECT_EQ(readOne(c.text).outcome, c.outcome) << c.text;
}

// Games follow one another with or without a result between them; a damaged
// game does not spoil the next, and the count includes it.
TEST(PgnRead, ManyGamesAndADamagedOne) {
    const std::string text =
        "\xef\xbb\xbf[Event \"one\"]\n\n1. h2e2 h9g7 1-0\n\n"
        "[Event \"two\"]\n[Bad tag\n1. h2e2 {open\n"
        "[Event \"three\"]\n1. b0c2\n"
        "[Event \"four\"]\n[FEN \"9/9/9/9/9/9/9/9/9/4K4 w - - 0 1\"]\n1. e0e1 0-1\n";
    PgnReader reader(text);
    PgnGame g;
    std::vector<std::string> seen;
    while (reader.next(g))
        seen.push_back(*g.tag("Event") + "|" + movesOf(g.game) + "|" + g.error + "|" +
                       std::to_string(g.line));
    EXPECT_EQ(seen, (std::vector<std::string>{
                        "one|h2-e2 h9-g7||1",
                        "two||line 6: the tag [Bad tag is not of the form [Name \"value\"]|5",
                        "three|b0-c2||8",
                        "four||the FEN tag: a king is missing|10",
                    }));
    EXPECT_EQ(countPgnGames(text), 4);
    EXPECT_EQ(countPgnGames("  \n% nothing\n"), 0);
}

TEST(PgnRead, LooksLikePgn) {
    struct Case {
        const char* text;
        bool pgn;
    } cases[] = {
        {"[Event \"x\"]", true},
        {"\xef\xbb\xbf\n[Site \"x\"]", true},
        {"% x\n1. h2e2", true},
        {"GAME\nSTART{\n", false},
        {"", false},
        {"12 h2e2", false},
    };
    for (const auto& c : cases) EXPECT_EQ(looksLikePgn(c.text), c.pgn) << c.text;
}

// The window's record keeps Big5; PGN keeps UTF-8.
TEST(PgnRecord, HeadersCommentsAndResultCrossTheBorder) {
    XQ g;
    ASSERT_EQ(g.makeMoveText("H2-E2"), 1);
    ASSERT_EQ(g.makeMoveText("H9-G7"), 1);
    GameRecordFile record;
    const std::string red = utf8ToBig5("紅方 王");
    std::strcpy(record.headers[GameRecordFile::kRed], red.c_str());
    std::strcpy(record.headers[GameRecordFile::kPlace], "Taipei");
    record.setComment(utf8ToBig5(" 中炮\n").c_str(), 1);
    record.setComment(" end\n", 2);
    record.result = GameRecordFile::kBlackWon + 16 * GameRecordFile::kResign;

    PgnGame p;
    pgnFromRecord(g, record, p);
    const std::string text = writePgn(p, PgnMoveForm::kChinese);
    EXPECT_NE(text.find("[White \"紅方 王\"]"), std::string::npos) << text;
    EXPECT_NE(text.find("[Site \"Taipei\"]"), std::string::npos) << text;
    EXPECT_NE(text.find("炮二平五 {中炮} 1... 馬8進7 {end} 0-1"), std::string::npos) << text;

    GameRecordFile back;
    recordFromPgn(readOne(text), back);
    EXPECT_EQ(std::string(back.headers[GameRecordFile::kRed]), red);
    EXPECT_EQ(std::string(back.headers[GameRecordFile::kPlace]), "Taipei");
    EXPECT_EQ(std::string(back.headers[GameRecordFile::kDate]), "");
    EXPECT_EQ(back.comment(1), utf8ToBig5("中炮"));
    EXPECT_EQ(std::string(back.comment(2)), "end");
    EXPECT_EQ(back.result & 15, GameRecordFile::kBlackWon);
}

// The game's information goes out as tags and comes back into the record:
// the roster's Event and Round and other tags the record has no header for
// with their Big5 values, the names, date, site and time control as headers.
TEST(PgnRecord, GameInfoAndTimeControlRoundTrip) {
    XQ g;
    ASSERT_EQ(g.makeMoveText("H2-E2"), 1);
    GameRecordFile record;
    const std::string black = utf8ToBig5("黑方 李");
    std::strcpy(record.headers[GameRecordFile::kBlack], black.c_str());
    std::strcpy(record.headers[GameRecordFile::kDate], "2027.01.02");
    std::strcpy(record.headers[GameRecordFile::kTime], "300+5");
    record.setPgnTag("Event", utf8ToBig5("全國賽"));
    record.setPgnTag("Round", "3");
    record.setPgnTag("Round", "4");  // replaced, not added
    record.setPgnTag("Annotator", "");

    PgnGame p;
    pgnFromRecord(g, record, p);
    const std::string text = writePgn(p, PgnMoveForm::kIccs);
    for (const char* tag : {"[Event \"全國賽\"]", "[Round \"4\"]", "[Black \"黑方 李\"]",
                            "[Date \"2027.01.02\"]", "[TimeControl \"300+5\"]"})
        EXPECT_NE(text.find(tag), std::string::npos) << tag << "\n" << text;
    EXPECT_EQ(text.find("Annotator"), std::string::npos) << text;
    EXPECT_EQ(text.find("[Round \"3\"]"), std::string::npos) << text;

    GameRecordFile back;
    back.setPgnTag("Opening", "left from an earlier game");
    recordFromPgn(readOne(text + "\n[Event \"next\"]\n1. h2e2 *\n"), back);
    EXPECT_EQ(back.pgnTag("event"), utf8ToBig5("全國賽"));
    EXPECT_EQ(back.pgnTag("Round"), "4");
    EXPECT_EQ(back.pgnTag("Opening"), "");
    // Tags the writer makes itself or the headers hold are not kept twice.
    for (const char* made : {"Variant", "Game", "Format", "Result", "White", "TimeControl"})
        EXPECT_EQ(back.pgnTag(made), "") << made;
    EXPECT_EQ(back.pgnTags.size(), 2u);
    EXPECT_EQ(std::string(back.headers[GameRecordFile::kBlack]), black);
    EXPECT_EQ(std::string(back.headers[GameRecordFile::kTime]), "300+5");
    EXPECT_EQ(std::string(back.headers[GameRecordFile::kDate]), "2027.01.02");
}

// A huge bad move or tag line is quoted cut short, so the message that
// names it stays one readable line.
TEST(PgnRead, HugeBadInputIsQuotedCutShort) {
    const std::string move(1 << 20, 'x'), tag = "[Event " + std::string(1 << 20, 'y') + "]";
    const struct {
        std::string text, says;
    } cases[] = {
        {"1. " + move + " 1-0\n", "move 1 " + std::string(kMaxQuoted, 'x') + "\xe2\x80\xa6: "},
        {tag + "\n1. h2e2 1-0\n",
         "line 1: the tag [Event " + std::string(kMaxQuoted - 7, 'y') + "\xe2\x80\xa6 is not"},
    };
    for (const auto& c : cases) {
        PgnReader reader(c.text);
        PgnGame game;
        ASSERT_TRUE(reader.next(game));
        EXPECT_EQ(game.error.rfind(c.says, 0), 0u) << game.error.substr(0, 200);
        EXPECT_LT(game.error.size(), 160u);
    }
}

TEST(MessageText, CutsAtACharacterWithAnEllipsis) {
    EXPECT_EQ(cutForMessage("short"), "short");
    EXPECT_EQ(cutForMessage(std::string(40, 'a')), std::string(40, 'a'));
    EXPECT_EQ(cutForMessage(std::string(41, 'a')), std::string(40, 'a') + "\xe2\x80\xa6");
    // Three-byte characters: the cut at byte 4 falls inside the second one.
    const std::string river = "\xe6\xb2\xb3\xe6\xb2\xb3\xe6\xb2\xb3";
    EXPECT_EQ(cutForMessage(river, 4), "\xe6\xb2\xb3\xe2\x80\xa6");
    EXPECT_EQ(cutForMessage(river, 6), "\xe6\xb2\xb3\xe6\xb2\xb3\xe2\x80\xa6");
}

}  // namespace

namespace {

// A game as xboard itself wrote it (two engines played on from a set-up
// opening): its "g6" fits two pawns (g5 and f6), "A0e1" names the advisor
// by its rank, and the FEN has no castling field.  It opens whole: the f
// pawn's "fe6" shows that g6 came from g5.
TEST(PgnRead, TheGameXboardWroteOpensWhole) {
    std::string text;
    ASSERT_EQ(readPgnFile(ZORVAK_SOURCE_DIR "/tests/gui/games/xboard_ambiguous.pgn", text), "");
    PgnGame g = readOne(text);
    EXPECT_EQ(g.error, "");
    EXPECT_EQ(movesOf(g.game), "g5-g6 f9-f8 d0-e1 f8-f9 f6-e6");
    EXPECT_EQ(g.outcome, GameRecordFile::kRedWon);
    g.game.gotoEnd();
    EXPECT_EQ(toFen(g.game).substr(0, toFen(g.game).find(' ')), "5k3/9/9/4P1P2/9/9/9/3A5/4A4/4K4");
    ASSERT_EQ(g.comments.size(), 6u);
    EXPECT_NE(g.comments[5].find("+7.91/10"), std::string::npos) << g.comments[5];
}

}  // namespace
