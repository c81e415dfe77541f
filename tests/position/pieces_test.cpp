// Piece kinds of the codes and the three letter alphabets.
#include "position/pieces.h"

#include <gtest/gtest.h>

namespace {

TEST(Pieces, KindsOfTheCodes) {
    const PieceKind byPair[6] = {kKing, kAdvisor, kElephant, kKnight, kRook, kCannon};
    EXPECT_EQ(kKing, pieceKind(2));
    EXPECT_EQ(kKing, pieceKind(3));
    for (int code = 4; code < 24; ++code) EXPECT_EQ(byPair[code / 4], pieceKind(code)) << code;
    for (int code = 24; code <= 33; ++code) EXPECT_EQ(kPawn, pieceKind(code)) << code;
}

TEST(Pieces, EveryLetterNamesItsKind) {
    for (int kind = 0; kind < kPieceKindCount; ++kind) {
        EXPECT_EQ(kind, kindOfMoveTextLetter(kMoveTextLetters[kind]));
        EXPECT_EQ(kind, kindOfFenLetter(kFenLetters[kind]));
        EXPECT_EQ(kind, kindOfFenLetter(static_cast<char>(kFenLetters[kind] - 'a' + 'A')));
    }
    EXPECT_EQ(kElephant, kindOfFenLetter('E'));
    EXPECT_EQ(kKnight, kindOfFenLetter('h'));
    for (char bad : {'x', '`', '\0', 'G'}) EXPECT_EQ(-1, kindOfFenLetter(bad)) << bad;
    // Move texts take their letters in lower case only, and 'a' is no kind there.
    for (char bad : {'K', 'a', 'b', '\0'}) EXPECT_EQ(-1, kindOfMoveTextLetter(bad)) << bad;
}

TEST(Pieces, FenLettersOfCodes) {
    EXPECT_EQ('K', fenLetterOf(2));
    EXPECT_EQ('k', fenLetterOf(3));
    EXPECT_EQ('B', fenLetterOf(8));
    EXPECT_EQ('n', fenLetterOf(13));
    EXPECT_EQ('C', fenLetterOf(20));
    EXPECT_EQ('p', fenLetterOf(33));
}

}  // namespace
