// Move texts in, Chinese notation out.
#include <gtest/gtest.h>

#include <string>

#include "position/big5.h"
#include "position/fen.h"
#include "tests/support/encoding.h"

namespace {

TEST(Big5, LiteralsMatchIconv) {
    const char* red[7] = {"帥", "仕", "相", "傌", "車", "炮", "兵"};
    const char* black[7] = {"將", "士", "象", "馬", "車", "包", "卒"};
    for (int k = 0; k < 7; ++k) {
        EXPECT_EQ(utf8ToBig5(red[k]), big5::kRedPieceName[k]) << k;
        EXPECT_EQ(utf8ToBig5(black[k]), big5::kBlackPieceName[k]) << k;
    }
    EXPECT_EQ(utf8ToBig5("一二三四五六七八九"),
              std::string(big5::kRedNumeral[0]) + big5::kRedNumeral[1] + big5::kRedNumeral[2] +
                  big5::kRedNumeral[3] + big5::kRedNumeral[4] + big5::kRedNumeral[5] +
                  big5::kRedNumeral[6] + big5::kRedNumeral[7] + big5::kRedNumeral[8]);
    EXPECT_EQ(utf8ToBig5("放棄著手"), big5::kPass);
    EXPECT_EQ(utf8ToBig5("將士象車馬包卒帥仕相硨傌炮砲兵前後進退平一二三四五六七八九") +
                  "1 2 3 4 5 6 7 8 9  1 2 3 4 5 6 7 8 9",
              std::string(big5::kInputItems));
}

struct TextCase {
    const char* name;
    const char* fen;   // nullptr: the start position
    std::string text;  // UTF-8 texts are converted to Big5 first
    bool chinese;
    int made;
    int from, to;  // the move made, when made
};

class MoveTextInput : public testing::TestWithParam<TextCase> {};

TEST_P(MoveTextInput, MakesTheMeantMove) {
    const TextCase& c = GetParam();
    XQ g;
    if (c.fen) {
        ASSERT_TRUE(loadFen(g, c.fen));
    }
    const int plyBefore = g.ply;
    const std::string text = c.chinese ? utf8ToBig5(c.text) : c.text;
    ASSERT_EQ(c.made, g.makeMoveText(text.c_str()));
    if (c.made) {
        EXPECT_EQ(c.from, g.history[plyBefore].from);
        EXPECT_EQ(c.to, g.history[plyBefore].to);
    } else {
        EXPECT_EQ(plyBefore, g.ply);
    }
}

constexpr const char* kBlackToMove =
    "rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C4C2/9/RNBAKABNR b";
constexpr const char* kStackedRooks = "3k5/9/9/9/9/9/9/4R4/9/3KR4 w";
constexpr const char* kLoneRook = "4k4/9/9/9/9/9/R8/9/9/4K4 w";
constexpr const char* kStackedPawns = "3k5/9/4P4/9/4P4/9/9/9/9/3K5 w";

INSTANTIATE_TEST_SUITE_P(
    Forms, MoveTextInput,
    testing::Values(TextCase{"CoordinateUpper", nullptr, "A0-A1", false, 1, 0, 9},
                    TextCase{"CoordinateLower", nullptr, "a0-a1", false, 1, 0, 9},
                    TextCase{"CoordinateTrailing", nullptr, "A0-A1xyz", false, 1, 0, 9},
                    TextCase{"CoordinateColumnBeyondI", nullptr, "Z0-A1", false, 0, 0, 0},
                    TextCase{"CoordinateIllegal", nullptr, "A0-B1", false, 0, 0, 0},
                    TextCase{"LetterCannon", nullptr, "c2=5", false, 1, 25, 22},
                    TextCase{"LetterUpperCase", nullptr, "C2=5", false, 1, 25, 22},
                    TextCase{"LetterBadMark", nullptr, "c2.5", false, 0, 0, 0},
                    TextCase{"ChineseCannon", nullptr, "炮二平五", true, 1, 25, 22},
                    TextCase{"ChineseVariantCannon", nullptr, "砲二平五", true, 1, 25, 22},
                    TextCase{"BlackKnight", kBlackToMove, "N8+7", false, 1, 88, 69},
                    TextCase{"BlackKnightChinese", kBlackToMove, "馬 8進 7", true, 1, 88, 69},
                    TextCase{"BlackKnightDigitsFirst", kBlackToMove, "馬8 進7 ", true, 1, 88, 69},
                    TextCase{"PositionWordFirstRefused", nullptr, "+r+1", false, 0, 0, 0},
                    TextCase{"PositionWordFirstChineseRefused", nullptr, "前車進一", true, 0, 0, 0},
                    TextCase{"FrontRookOfSameRow", nullptr, "r++1", false, 1, 8, 17},
                    TextCase{"TooShort", nullptr, "k", false, 0, 0, 0},
                    TextCase{"UnknownItem", nullptr, "炮二平X ", true, 0, 0, 0},
                    TextCase{"KnightForward", nullptr, "n2+3", false, 1, 7, 24},
                    TextCase{"AdvisorUp", nullptr, "g4+5", false, 1, 5, 13},
                    TextCase{"ElephantUp", nullptr, "m3+5", false, 1, 6, 22},
                    TextCase{"KingUp", nullptr, "k5+1", false, 1, 4, 13},
                    TextCase{"PawnByFile", nullptr, "p5+1", false, 1, 31, 40},
                    TextCase{"PawnByPlace", nullptr, "pC+1", false, 1, 31, 40},
                    TextCase{"NoPawnsShareAColumn", nullptr, "p++1", false, 0, 0, 0},
                    TextCase{"RearRookOfColumn", kStackedRooks, "r-+1", false, 1, 4, 13},
                    TextCase{"FrontRookOfColumn", kStackedRooks, "r++1", false, 1, 22, 31},
                    TextCase{"FrontPawnOfColumn", kStackedPawns, "p++1", false, 1, 67, 76},
                    TextCase{"RearPawnOfColumn", kStackedPawns, "p-=4", false, 1, 49, 50},
                    TextCase{"StepsOffTheBoard", nullptr, "r9+9", false, 0, 0, 0},
                    // '/' is one below '0': as a count it would be a step backward.
                    TextCase{"NoDigitCountsNoSteps", kLoneRook, "r9+/", false, 0, 0, 0}),
    [](const testing::TestParamInfo<TextCase>& info) { return info.param.name; });

// Chinese notation of the last move, compared in UTF-8 for readability.
std::string lastText(XQ& g) { return big5ToUtf8(g.moveText(-1)); }

TEST(MoveText, ExamplesOfBothSides) {
    XQ g;
    ASSERT_TRUE(g.makeMoveText("H2-E2"));
    EXPECT_EQ("炮二平五", lastText(g));
    ASSERT_TRUE(g.makeMoveText("H9-G7"));
    EXPECT_EQ("馬 8進 7", lastText(g));
    ASSERT_TRUE(g.makeMoveText("E2-E6"));  // cannon takes the centre pawn
    EXPECT_EQ("炮五進四", lastText(g));
    ASSERT_TRUE(g.makeMoveText("B7-B0"));  // black cannon takes the knight
    EXPECT_EQ("包 2進 7", lastText(g));
}

TEST(MoveText, FrontAndRearRooksButNotKnights) {
    XQ g;
    ASSERT_TRUE(loadFen(g, "3k5/9/9/9/9/9/9/4R4/9/3KR4 w"));
    ASSERT_TRUE(g.makeMoveText("E2-E3"));
    EXPECT_EQ("前車進一", lastText(g));
    g.stepBack();
    ASSERT_TRUE(g.makeMoveText("E0-E1"));
    EXPECT_EQ("後車進一", lastText(g));

    ASSERT_TRUE(loadFen(g, "3k5/9/9/9/9/9/9/4N4/9/3KN4 w"));
    ASSERT_TRUE(g.makeMoveText("E2-F4"));
    EXPECT_EQ("傌五進四", lastText(g));
}

TEST(MoveText, PassAndMissingPliesKeepThePly) {
    XQ g;
    EXPECT_STREQ("ErrorPly", g.moveText(-1));
    ASSERT_TRUE(g.makeMoveText("H2-E2"));
    g.passMove();
    ASSERT_TRUE(g.makeMoveText("E2-E6"));
    EXPECT_STREQ(big5::kPass, g.moveText(1));
    EXPECT_EQ(3, g.ply);
    EXPECT_STREQ("ErrorPly", g.moveText(3));
    EXPECT_STREQ("ErrorPly", g.moveText(-2));
    EXPECT_EQ(3, g.ply);
    g.gotoPly(1);
    EXPECT_EQ(utf8ToBig5("炮五進四"), g.moveText(2));
    EXPECT_EQ(1, g.ply);
}

}  // namespace
