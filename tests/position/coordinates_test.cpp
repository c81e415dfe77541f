// Coordinate texts of squares and moves: the "H2-E2" form of the window and
// the records, the "h2e2" form of the engine protocols, and what each
// reader refuses.
#include "position/coordinates.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Coordinates, EverySquareRoundTripsInBothForms) {
    for (int from = 0; from < 90; ++from) {
        const int to = 89 - from;
        const std::string upper =
            coordinateText(static_cast<Square>(from), static_cast<Square>(to));
        Square f = kNoSquare, t = kNoSquare;
        ASSERT_EQ(CoordinateParse::kMove, parseCoordinateMove(upper.c_str(), f, t)) << upper;
        EXPECT_EQ(from, f) << upper;
        EXPECT_EQ(to, t) << upper;
        const MoveCode m = moveCode(from, to);
        EXPECT_EQ(m, parseIccs(iccsText(m))) << iccsText(m);
    }
}

TEST(Coordinates, TextsOfKnownMoves) {
    // h2 is row 2, column 7; e2 row 2, column 4.
    const Square h2 = squareOf(2, 7), e2 = squareOf(2, 4);
    EXPECT_EQ("H2-E2", coordinateText(h2, e2));
    EXPECT_EQ("h2e2", iccsText(moveCode(h2, e2)));
    EXPECT_EQ("A0-I9", coordinateText(0, 89));
    EXPECT_EQ("a0i9", iccsText(moveCode(0, 89)));
    const MoveEntry pass{kNoSquare, kNoSquare, 0};
    EXPECT_EQ("(pass)", coordinateText(pass));
    EXPECT_EQ("0000", iccsText(0));
    EXPECT_EQ("0000", iccsText(moveCode(kNoSquare, kNoSquare)));
    EXPECT_EQ("0000", iccsText(moveCode(4, 90)));
}

struct SquareCase {
    const char* text;
    LetterCase letters;
    int square;  // -1: refused
};

class SquareText : public ::testing::TestWithParam<SquareCase> {};

TEST_P(SquareText, ParsesOrRefuses) {
    const SquareCase& c = GetParam();
    Square s = 77;
    EXPECT_EQ(c.square >= 0, parseSquare(c.text, c.letters, s)) << c.text;
    EXPECT_EQ(c.square >= 0 ? c.square : 77, s) << c.text << ": a refusal leaves the square";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SquareText,
    ::testing::Values(
        SquareCase{"A0", LetterCase::kUpper, 0}, SquareCase{"I9", LetterCase::kUpper, 89},
        SquareCase{"e4", LetterCase::kLower, 40}, SquareCase{"E4", LetterCase::kEither, 40},
        SquareCase{"e4", LetterCase::kEither, 40},
        SquareCase{"a0", LetterCase::kUpper, -1},   // records write upper case
        SquareCase{"A0", LetterCase::kLower, -1},   // protocols lower case
        SquareCase{"J0", LetterCase::kEither, -1},  // no column past i
        SquareCase{"j0", LetterCase::kEither, -1},
        SquareCase{"A:", LetterCase::kEither, -1},  // no row past 9
        SquareCase{"A", LetterCase::kEither, -1}, SquareCase{"", LetterCase::kEither, -1}));

struct MoveTextCase {
    const char* text;
    CoordinateParse expected;
};

class CoordinateMoveText : public ::testing::TestWithParam<MoveTextCase> {};

TEST_P(CoordinateMoveText, IsRecognised) {
    Square from = 0, to = 0;
    EXPECT_EQ(GetParam().expected, parseCoordinateMove(GetParam().text, from, to))
        << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(Cases, CoordinateMoveText,
                         ::testing::Values(MoveTextCase{"H2-E2", CoordinateParse::kMove},
                                           MoveTextCase{"h2-e2", CoordinateParse::kMove},
                                           MoveTextCase{"H2-E2 trailing", CoordinateParse::kMove},
                                           MoveTextCase{"J2-E2", CoordinateParse::kOffBoard},
                                           MoveTextCase{"H2-Z2", CoordinateParse::kOffBoard},
                                           MoveTextCase{"H2E2", CoordinateParse::kNotCoordinates},
                                           MoveTextCase{"H2xE2", CoordinateParse::kNotCoordinates},
                                           MoveTextCase{"H2-E", CoordinateParse::kNotCoordinates},
                                           MoveTextCase{"c2=5", CoordinateParse::kNotCoordinates},
                                           MoveTextCase{"", CoordinateParse::kNotCoordinates}));

TEST(Coordinates, IccsReaderTakesOnlyFourLowerCaseCharacters) {
    for (const char* bad : {"", "h2e", "h2e2 ", "H2E2", "h2-e2", "j2e2", "h2e:", "0000"})
        EXPECT_EQ(0, parseIccs(bad)) << '"' << bad << '"';
}

}  // namespace
