// Game records: the text layout as written, the reader on sound and broken
// files, the binary move lists, and comments and headers.
#include <gtest/gtest.h>

#include <random>
#include <sstream>

#include "records/big5_texts.h"
#include "records/game_record.h"
#include "records_test_util.h"

namespace {

using testing::internal::CaptureStderr;
using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStderr;
using testing::internal::GetCapturedStdout;

std::string replaceAll(std::string text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// A literal with its NUL bytes.
template <std::size_t N>
std::string bin(const char (&text)[N]) {
    return std::string(text, N - 1);
}

bool sameHistory(const XQ& a, const XQ& b) {
    if (a.historyLength != b.historyLength) return false;
    for (int i = 0; i < a.historyLength; ++i)
        if (a.history[i].from != b.history[i].from || a.history[i].to != b.history[i].to)
            return false;
    return true;
}

XQ randomGame(int plies, unsigned seed) {
    XQ g;
    std::mt19937 rng(seed);
    for (int p = 0; p < plies && playRandomMove(g, rng); ++p) {
    }
    return g;
}

class GameRecordTest : public ScratchDir {
protected:
    // Reads a binary list or collection entry; stdout goes to out.
    int readBinary(GameRecordFile& record, XQ& g, std::string& out) {
        CaptureStdout();
        CaptureStderr();
        const int r = record.readGame(g, 0);
        GetCapturedStderr();
        out = GetCapturedStdout();
        return r;
    }

    // Reads text written to a file of the scratch directory.
    int readFrom(const std::string& text, GameRecordFile& record, XQ& g,
                 std::string* errors = nullptr, const std::string& name = "game.icc") {
        writeText(at(name), text);
        record.setPath(at(name).c_str());
        CaptureStderr();
        const int r = record.readGame(g, 0);
        const std::string e = GetCapturedStderr();
        if (errors) *errors = replaceAll(e, at(name), "P");
        return r;
    }
};

TEST_F(GameRecordTest, WritesTheLayout) {
    XQ g;
    ASSERT_EQ(g.makeMove(1, 20, XQ::kValidate), 1);   // B0-C2
    ASSERT_EQ(g.makeMove(82, 65, XQ::kValidate), 1);  // B9-C7
    ASSERT_EQ(g.makeMove(25, 22, XQ::kValidate), 1);  // H2-E2
    g.gotoPly(1);                                     // entries past the ply are written too
    GameRecordFile record;
    std::strcpy(record.headers[GameRecordFile::kRed], "Li Si");
    std::strcpy(record.headers[GameRecordFile::kDate], "2026");
    record.result = GameRecordFile::kRedWon + 16 * GameRecordFile::kResign;
    record.setComment("opening\r\n", 0);
    record.setComment("a\nb", 1);
    record.setComment("end", 3);
    record.setPath(at("out.icc").c_str());
    ASSERT_EQ(record.writeGame(g, 0), 1);
    EXPECT_EQ(readText(at("out.icc")),
              "GAME\n"
              "DATE 2026\n"
              "RED Li Si\n"
              "Result 1-0(Resign)\n"
              "START{\n"
              "# opening\n"
              "1. B0-C2 ... \n"
              "# a\n"
              "# b\n"
              "1.  ... B9-C7\n"
              "2. H2-E2\n"
              "# end\n"
              "}\n");
    EXPECT_EQ(record.file, nullptr);

    GameRecordFile fresh;
    fresh.setPath(at("new.icc").c_str());
    ASSERT_EQ(fresh.writeGame(XQ(), 0), 1);
    EXPECT_EQ(readText(at("new.icc")), "GAME\nResult 0-0\nSTART{\n}\n");

    GameRecordFile nowhere(at("no/such/dir/x.icc").c_str());
    EXPECT_EQ(nowhere.writeGame(g, 0), 0);
    nowhere.selectCollectionEntry(0);
    EXPECT_EQ(nowhere.writeGame(g, 0), 0);
    EXPECT_FALSE(fileExists("collect.1"));
}

TEST_F(GameRecordTest, RoundTripKeepsMovesHeadersAndOutcome) {
    for (int plies : {0, 1, 40, 41}) {
        SCOPED_TRACE(plies);
        const XQ game = randomGame(plies, 7u + static_cast<unsigned>(plies));
        GameRecordFile record;
        const char* values[] = {"",      "",     "",    "10:00", "2026-12-22", "  Red player ",
                                "Black", "Here", "init"};
        for (int i = 3; i < GameRecordFile::kHeaderCount; ++i)
            std::strcpy(record.headers[i], values[i]);
        record.result = GameRecordFile::kBlackWon + 16 * GameRecordFile::kCheckmate;
        record.setComment("first", 0);
        record.setComment("last\n", game.historyLength);
        record.setPath(at("rt.icc").c_str());
        ASSERT_EQ(record.writeGame(game, 0), 1);

        // The move texts are the coordinate form the rest of the program reads.
        std::istringstream words(readText(at("rt.icc")));
        XQ replay;
        for (std::string w; words >> w;) {
            if (w.size() != 5 || w[2] != '-') continue;
            EXPECT_EQ(replay.makeMoveText(w.c_str()), 1) << w;
        }
        EXPECT_TRUE(sameHistory(replay, game));

        GameRecordFile back(at("rt.icc").c_str());
        XQ g;
        g.makeMove(19, 22, XQ::kValidate);  // reading starts a new game
        CaptureStderr();
        EXPECT_EQ(back.readGame(g, 0), 2);
        EXPECT_EQ(GetCapturedStderr(), "");
        EXPECT_TRUE(sameHistory(g, game));
        EXPECT_EQ(g.ply, game.historyLength);
        EXPECT_STREQ(back.header(GameRecordFile::kRed), "Red player");
        for (int i = 3; i < GameRecordFile::kHeaderCount; ++i) {
            if (i == GameRecordFile::kRed) continue;
            EXPECT_STREQ(back.header(i), values[i]) << i;
        }
        // The reason is glued to the score and reads back as none.
        EXPECT_EQ(back.result, GameRecordFile::kBlackWon + 16 * GameRecordFile::kNoReason);
        if (game.historyLength > 0) {
            EXPECT_STREQ(back.comment(0), " first\n");
        }
        EXPECT_STREQ(back.comment(game.historyLength), " last\n");
    }
}

TEST_F(GameRecordTest, ReadsMoveSections) {
    struct Case {
        const char* what;
        std::string text;
        int result, ply, length;
        std::string errors;  // P stands for the path
    };
    const std::string head = "GAME\nSTART{\n";
    const Case cases[] = {
        {"two knights", head + "1. B0-C2 B9-C7\n}\n", 2, 2, 2, ""},
        {"odd number of entries", head + "1. B0-C2 B9-C7\n2. H2-E2\n}\n", 2, 3, 3, ""},
        {"brace glued to the last move", head + "1. B0-C2 B9-C7}\n", 1, 0, 2, ""},
        {"no START line", "GAME\nRED x\n1. B0-C2\n", 0, 0, 0, "P:unknow Command 1.\n"},
        {"empty lines", "\nGAME\n\nSTART{\n\n1. B0-C2\n\n}\n", 2, 1, 1, ""},
        {"undo as third token", head + "1. B0-C2 B9-C7\n2. H2-E2 undo\n3. H2-E2 H9-G7\n}\n", 2, 4,
         4, ""},
        {"undo as second token", head + "1. B0-C2 B9-C7\n2. UNDO\n2. B9-A7\n}\n", 2, 2, 2, ""},
        {"undo moves the numbers on", head + "1. B0-C2 undo\n1. H2-E2\n}\n", 2, 1, 1,
         "P:ErrorPly0:1."},
        {"wrong move number", head + "3. B0-C2\n}\n", 2, 1, 1, "P:ErrorPly0:3."},
        {"refused move", head + "1. B0-B5 B9-C7\n}\n", 2, 0, 0, "P:0:Move Err\nP:0:Move Err\n"},
        // K/ is row -1, column 10: folded into a square it would be B0.
        {"squares off the board", head + "1. K/-C2 J0-A1\n}\n", 2, 0, 0,
         "P:0:Move Err\nP:0:Move Err\n"},
        {"two lines joined", head + "1. B0-C2 1. ... B9-C7\n}\n", 2, 2, 2, "P:same lin hack!!\n"},
        {"joined at the wrong number", head + "1. B0-C2 3. B9-C7\n}\n", 2, 2, 2,
         "P:same lin hack!!\nP:ErrorPly1:3."},
        {"tokens after the reply", head + "1. B0-C2 B9-C7 2. H2-E2\n}\n", 2, 2, 2, ""},
        {"GAME inside the moves", head + "1. B0-C2 B9-C7\nGAME\n2. H2-E2\n", 2, 0, 0,
         "P:GAME hack!!\n"},
        {"unknown keyword", "GAME\nFOO bar\nSTART{\n}\n", 2, 0, 0, "P:unknow Command FOO\n"},
        {"brace as second token", head + "1. B0-C2 }\n2. H2-E2\n", 2, 1, 1, ""},
        {"tab after the number", head + "1.\tB0-C2 B9-C7\n}\n", 2, 2, 2, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameRecordFile record;
        XQ g;
        std::string errors;
        EXPECT_EQ(readFrom(c.text, record, g, &errors), c.result);
        EXPECT_EQ(g.ply, c.ply);
        EXPECT_EQ(g.historyLength, c.length);
        EXPECT_EQ(errors, c.errors);
        EXPECT_EQ(record.file != nullptr, c.result == 2);
    }
}

TEST_F(GameRecordTest, ReadsResultLines) {
    struct Case {
        const char* line;
        int outcome, reason;
    };
    using R = GameRecordFile;
    const Case cases[] = {
        {"RESULT 1-0(Resign)", R::kRedWon, R::kNoReason},
        {"RESULT 1-0 (Resign)", R::kRedWon, R::kResign},
        {"Result 0-1 (Checkmate)", R::kBlackWon, R::kCheckmate},
        {"result 0-1 Resign on time", R::kBlackWon, R::kOnTime},
        {"RESULT 0.5-0.5", R::kDraw, R::kNoReason},
        {"RESULT 0-0 (Forfeit on time)", R::kUndecided, R::kOnTime},
        {"RESULT", R::kUndecided, R::kNoReason},
        {"RESULT abc (Resign)", R::kUndecided, R::kResign},
        {"RESULT 1", R::kUndecided, R::kNoReason},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        GameRecordFile record;
        XQ g;
        EXPECT_EQ(readFrom(std::string("GAME\n") + c.line + "\nSTART{\n}\n", record, g), 2);
        EXPECT_EQ(record.result, c.outcome + 16 * c.reason);
    }
}

// The result line written for each outcome and reason, and what it reads
// back as: a decided game keeps its outcome, an undecided one has no reason.
TEST_F(GameRecordTest, WritesResultLines) {
    using R = GameRecordFile;
    struct Case {
        int result;
        const char* line;
        int outcomeRead;
    };
    const Case cases[] = {
        {R::kRedWon + 16 * R::kCheckmate, "Result 1-0(Checkmate)", R::kRedWon},
        {R::kBlackWon + 16 * R::kCheckmate, "Result 0-1(Checkmate)", R::kBlackWon},
        {R::kBlackWon + 16 * R::kResign, "Result 0-1(Resign)", R::kBlackWon},
        {R::kDraw + 16 * R::kNoReason, "Result 0.5-0.5", R::kDraw},
        {R::kUndecided, "Result 0-0", R::kUndecided},
        {R::kUndecided + 16 * R::kCheckmate, "Result 0-0", R::kUndecided},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        GameRecordFile record(at("result.icc").c_str());
        record.result = c.result;
        XQ g;
        ASSERT_EQ(record.writeGame(g, 0), 1);
        EXPECT_EQ(readText(at("result.icc")), std::string("GAME\n") + c.line + "\nSTART{\n}\n");
        GameRecordFile back(at("result.icc").c_str());
        XQ h;
        EXPECT_EQ(back.readGame(h, 0), 2);  // ended by "}"
        EXPECT_EQ(back.result & 15, c.outcomeRead);
    }
}

TEST_F(GameRecordTest, HeadersAndCommentsAddUpOverReads) {
    GameRecordFile record;
    XQ g;
    const std::string longValue(400, 'v');
    EXPECT_EQ(readFrom("GAME\nRED   Li Si  \nBLACK\nDATE " + longValue +
                           "\nplace{Taipei\nRESULT 1-0 (Resign)\n"
                           "START{\n# one\n1. B0-C2\n}\n",
                       record, g),
              2);
    EXPECT_STREQ(record.headerByKey("red"), "Li Si");
    EXPECT_STREQ(record.headerByKey(big5::kLabelRed), "Li Si");
    EXPECT_STREQ(record.header(GameRecordFile::kBlack), "");
    EXPECT_EQ(std::string(record.header(GameRecordFile::kDate)), longValue.substr(0, 255));
    EXPECT_STREQ(record.headerByKey(big5::kLabelPlace), "Taipei");
    EXPECT_STREQ(record.headerByKey("nothing"), "");
    EXPECT_STREQ(record.header(9), "");
    EXPECT_STREQ(record.header(-1), "");

    // The second file names only BLACK and has no result line.
    EXPECT_EQ(readFrom("GAME\nBLACK Wang\nSTART{\n# two\n1. H2-E2\n}\n", record, g), 2);
    EXPECT_STREQ(record.header(GameRecordFile::kRed), "Li Si");
    EXPECT_STREQ(record.header(GameRecordFile::kBlack), "Wang");
    EXPECT_EQ(record.result, GameRecordFile::kRedWon + 16 * GameRecordFile::kResign);
    EXPECT_STREQ(record.comment(0), " one\n two\n");
}

TEST_F(GameRecordTest, CommentSlots) {
    GameRecordFile record;
    record.appendComment("x", 3);
    EXPECT_EQ(record.commentCount, 4);
    EXPECT_STREQ(record.comment(0), "");
    record.appendComment("y", 3);
    record.appendComment("", 3);
    record.appendComment(nullptr, 3);
    EXPECT_STREQ(record.comment(3), "xy");
    record.setComment("", 3);  // an empty text keeps the comment
    EXPECT_STREQ(record.comment(3), "xy");
    record.setComment("z", 3);
    EXPECT_STREQ(record.comment(3), "z");
    record.setComment("far", 5000);
    EXPECT_EQ(record.commentCount, GameRecordFile::kMaxComments);
    EXPECT_STREQ(record.comment(GameRecordFile::kMaxComments - 1), "far");
    EXPECT_STREQ(record.comment(GameRecordFile::kMaxComments), "");
    record.truncateComments(3);
    EXPECT_EQ(record.commentCount, 3);
    EXPECT_STREQ(record.comment(3), "");
    record.truncateComments(2000);
    EXPECT_STREQ(record.comment(GameRecordFile::kMaxComments - 1), "");
}

TEST_F(GameRecordTest, GarbageNeverBreaksTheReader) {
    std::string text = "GAME\n" + std::string(3000, 'K') + "\n";
    text += bin("\x01\xff\x80\x7f") + " RED\n" + bin("RED a\0b c\n");
    text += "START{\n" + std::string(5000, '9') + "\n";
    text += bin("1. \xff\xfe\xfd\xfc\xfb \x80\x81\x82\x83\x84\n");
    text += "# " + std::string(2000, '#') + "\n";
    text += "1. B0-C2 " + std::string(1500, 'A') + "\n";
    for (int i = 0; i < 20; ++i) text += std::to_string(i) + ". A0-A1 A9-A8 undo undo 99. 0 0\n";
    text += bin("\0\0\0}\n");
    GameRecordFile record;
    XQ g;
    std::string errors;
    const int r = readFrom(text, record, g, &errors);
    EXPECT_EQ(r, 1);
    EXPECT_NE(errors.find("unknow Command"), std::string::npos);
    EXPECT_NE(errors.find("Move Err"), std::string::npos);
    EXPECT_STREQ(record.header(GameRecordFile::kRed), "a");
}

TEST_F(GameRecordTest, PassIsWrittenAsATextTheReaderRefuses) {
    XQ g;
    g.makeMove(1, 20, XQ::kValidate);
    g.passMove();
    ASSERT_EQ(g.makeMove(25, 22, XQ::kValidate), 1);
    GameRecordFile record(at("pass.icc").c_str());
    ASSERT_EQ(record.writeGame(g, 0), 1);
    const std::string text = readText(at("pass.icc"));
    EXPECT_NE(text.find("1. B0-C2 (pass)\n"), std::string::npos) << text;
    XQ back;
    std::string errors;
    EXPECT_EQ(readFrom(text, record, back, &errors), 2);
    EXPECT_EQ(back.historyLength, 1);
    // The moves after the refused pass no longer fit either.
    EXPECT_EQ(errors, "P:1:Move Err\nP:ErrorPly1:2.P:1:Move Err\n");
}

TEST_F(GameRecordTest, EditedStartIsReadFromTheInitialPosition) {
    XQ edited;
    unsigned char list[32];
    std::memset(list, 255, sizeof list);
    list[0] = 4;   // red king
    list[1] = 85;  // black king
    list[14] = 9;  // red rook on A1
    edited.loadLocations(list);
    ASSERT_EQ(edited.makeMove(9, 18, XQ::kValidate), 1);
    GameRecordFile record(at("edit.icc").c_str());
    ASSERT_EQ(record.writeGame(edited, 0), 1);
    XQ back;
    std::string errors;
    EXPECT_EQ(readFrom(readText(at("edit.icc")), record, back, &errors), 2);
    EXPECT_EQ(errors, "P:0:Move Err\n");
    EXPECT_EQ(std::memcmp(back.board, XQ().board, sizeof back.board), 0);
}

TEST_F(GameRecordTest, LongPathIsKeptWhole) {
    const std::string path = longDirectory() + "/game.icc";
    ASSERT_GT(path.size(), 300u);
    const XQ game = randomGame(10, 3);
    GameRecordFile record(path.c_str());
    ASSERT_EQ(record.writeGame(game, 0), 1);
    ASSERT_TRUE(fileExists(path));
    GameRecordFile back;
    back.setPath(path.c_str());
    XQ g;
    EXPECT_EQ(back.readGame(g, 0), 2);
    EXPECT_TRUE(sameHistory(g, game));
    back.setPath(at("missing.icc").c_str());
    EXPECT_EQ(back.readGame(g, 0), 0);
}

// ".easy": one ignored byte, a 16-bit count, then (to, from) byte pairs.
TEST_F(GameRecordTest, EasyMoveLists) {
    struct Case {
        const char* what;
        Bytes bytes;
        int result, length;
        std::string out;
    };
    const Case cases[] = {
        {"two moves", {9, 2, 0, 20, 1, 65, 82}, 1, 2, "n=2\n114 0,1 2,2\n5241 9,1 7,2\n"},
        {"cut after one move",
         {9, 3, 0, 20, 1, 65, 82, 22},
         0,
         2,
         "n=3\n114 0,1 2,2\n5241 9,1 7,2\n"},
        {"cut in the header", {9, 3}, 0, 0, ""},
        {"refused move is skipped",
         {0, 2, 0, 22, 1, 22, 25},
         1,
         1,
         "n=2\n116 0,1 2,4\n1916 2,7 2,4\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeBytes(at("g.easy"), c.bytes);
        GameRecordFile record(at("g.easy").c_str());
        XQ g;
        std::string out;
        EXPECT_EQ(readBinary(record, g, out), c.result);
        EXPECT_EQ(out, c.out);
        EXPECT_EQ(g.historyLength, c.length);
    }
    // Text in a file named like a move list is read as bytes all the same.
    writeText(at("t.easy"), "GA");
    GameRecordFile record(at("t.easy").c_str());
    XQ g;
    CaptureStdout();
    EXPECT_EQ(record.readGame(g, 0), 0);
    EXPECT_EQ(GetCapturedStdout(), "");
    writeText(at("t.easy"), bin("G\2\0\x14\x01\x41\x52"));
    CaptureStdout();
    EXPECT_EQ(record.readGame(g, 0), 1);
    EXPECT_EQ(GetCapturedStdout().substr(0, 4), "n=2\n");
}

// "collect.1": a count, the entry offsets, then per entry a letter, a
// count and the moves.
TEST_F(GameRecordTest, CollectionEntries) {
    const Bytes file = {3, 0, 0,  0, 16, 0,  0,   0, 23, 0,  0, 0,   28, 0, 0,  0, 'B',
                        2, 0, 20, 1, 65, 82, 'X', 1, 0,  20, 1, 'T', 5,  0, 20, 1};
    char cwd[4096];
    ASSERT_NE(::getcwd(cwd, sizeof cwd), nullptr);
    ASSERT_EQ(::chdir(dir.c_str()), 0);
    writeBytes("collect.1", file);
    struct Case {
        int entry, result, length, outcome;
        std::string out;
    };
    const Case cases[] = {
        {0, 1, 2, 17, ""}, {1, 0, 0, 3, std::string(big5::kRecordError) + "\n"},
        {2, 0, 1, 18, ""},  // five moves announced, one there
        {3, 0, 0, 3, ""},  {-1, 0, 0, 3, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        GameRecordFile record;
        record.selectCollectionEntry(c.entry);
        XQ g;
        std::string out;
        EXPECT_EQ(readBinary(record, g, out), c.result);
        EXPECT_EQ(out, c.out);
        EXPECT_EQ(g.historyLength, c.length);
        EXPECT_EQ(record.result, c.outcome);
    }
    ASSERT_EQ(::chdir(cwd), 0);
}

TEST_F(GameRecordTest, ContinueReadsTheNextGameOfAFile) {
    writeText(at("two.icc"), "GAME\nSTART{\n1. B0-C2\n}\nGAME\nSTART{\n1. H2-E2 H9-G7\n}\n");
    GameRecordFile record(at("two.icc").c_str());
    XQ g;
    EXPECT_EQ(record.readGame(g, 0), 2);
    EXPECT_EQ(g.ply, 1);
    EXPECT_EQ(record.readGame(g, 1), 2);
    EXPECT_EQ(g.ply, 2);
    EXPECT_EQ(g.history[0].from, 25);
    EXPECT_EQ(record.readGame(g, 1), 0);
    EXPECT_EQ(record.file, nullptr);
}

}  // namespace
