// Reading positions from pictures of a board: xboard's (tests/client/boards)
// and a board of another style drawn here.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "client/position_reading.h"
#include "position/pieces.h"
#include "tests/client/board_pictures.h"

namespace {

using boards::load;
using client::PositionRead;
using client::SquareSet;

// The points where `r` differs from `game`, with what it read there.
std::string misread(const PositionRead& r, const XQ& game) {
    std::string out;
    for (int sq = 0; sq < 90; ++sq) {
        if (r.look[sq] == client::lookOf(game.board[sq])) continue;
        out += std::to_string(sq) + ": " + client::lookName(r.look[sq]) + " for " +
               client::lookName(client::lookOf(game.board[sq])) + "; ";
    }
    return out;
}

SquareSet unreadable(const PositionRead& r) { return r.unreadable; }

TEST(XboardPictures, EveryPositionOfTheGameIsReadAfterLearningTheStart) {
    client::PieceLooks looks;
    std::string why;
    ASSERT_TRUE(looks.learn(load("start.png"), boards::cropGrid(), XQ().board, {}, &why)) << why;
    const struct {
        const char* picture;
        int plies;
    } cases[] = {
        {"start.png", 0},   {"cannon.png", 1},  // the last move's squares framed
        {"reply.png", 2},   {"p4.png", 4},
        {"p6.png", 6},  // a capture: black's cannon on red's knight
    };
    for (const auto& c : cases) {
        const PositionRead r = looks.read(load(c.picture), boards::cropGrid());
        EXPECT_EQ(misread(r, boards::gameAfter(c.plies)), "") << c.picture;
        for (int sq = 0; sq < 90; ++sq) EXPECT_GT(r.confidence[sq], 0.2f) << c.picture << " " << sq;
    }
}

TEST(XboardPictures, LooksLearnedMidGameReadTheGameOn) {
    // p4 shows h0-g2 framed: its points teach nothing unless needed.
    client::PieceLooks looks;
    ASSERT_TRUE(looks.learn(load("p4.png"), boards::cropGrid(), boards::gameAfter(4).board,
                            client::moveMarks(89, 88)));
    EXPECT_EQ(misread(looks.read(load("p6.png"), boards::cropGrid()), boards::gameAfter(6)), "");
    EXPECT_EQ(misread(looks.read(load("start.png"), boards::cropGrid()), XQ()), "");
}

TEST(XboardPictures, ABoardSomeMovesOnIsLearnedAndReadAsItIs) {
    // Following starts with our game at the opening and xboard six plies
    // on: the points that moved contradict the rest and teach nothing at
    // first.  Of the looks they leave in doubt, those that can be told
    // from what the points were said to be are learned; the others stay
    // unknown, their points unread.
    const XQ p6 = boards::gameAfter(6);
    const SquareSet moved = client::differingSquares(XQ().board, p6.board);
    const struct {
        const char* picture;
        client::BoardGrid grid;
    } cases[] = {{"p6.png", boards::cropGrid()}, {"big-p6.png", boards::bigGrid()}};
    for (const auto& c : cases) {
        client::PieceLooks looks;
        SquareSet doubtful;
        std::string why;
        ASSERT_TRUE(looks.learnNear(load(c.picture), c.grid, XQ().board, &doubtful, &why)) << c.picture << why;
        EXPECT_TRUE((moved & ~doubtful).none()) << c.picture << " " << doubtful;
        EXPECT_LE(doubtful.count(), 2 * moved.count()) << c.picture;
        PositionRead r = looks.read(load(c.picture), c.grid);
        EXPECT_LE(r.unreadable.count(), 3u) << c.picture;
        // Black's cannon took red's knight: the two looks are in doubt
        // (each pair has a point said to be the other), but a read point is
        // read right.
        for (int sq = 0; sq < 90; ++sq)
            if (r.unreadable[sq]) r.look[sq] = client::lookOf(p6.board[sq]);
        EXPECT_EQ(misread(r, p6), "") << c.picture;
    }
    // A picture of something else is no board a few moves on.
    client::PieceLooks looks;
    client::ClientCapture blank = load("p6.png");
    std::fill(blank.pixels.begin(), blank.pixels.end(), 90);
    EXPECT_FALSE(looks.learnNear(blank, boards::cropGrid(), XQ().board));
}

TEST(XboardPictures, APieceMidAnimationIsUnreadableNotGuessed) {
    client::PieceLooks looks;
    ASSERT_TRUE(looks.learn(load("start.png"), boards::cropGrid(), XQ().board));
    // mid: black's knight on its way from h9 (88) to g7 (69), near g7; the
    // capture a moment later shows it arrived.
    const PositionRead r = client::readSettled(looks, load("mid.png"), load("reply.png"), boards::cropGrid());
    EXPECT_TRUE(r.unreadable[69]);
    EXPECT_EQ(r.look[88], 0);
    const XQ after = boards::gameAfter(2);
    for (int sq = 0; sq < 90; ++sq) {
        if (r.unreadable[sq]) {
            EXPECT_TRUE(client::moveMarks(88, 69)[sq] || client::moveMarks(69, 69 - 9)[sq]) << sq;
        } else {
            EXPECT_EQ(r.look[sq], client::lookOf(after.board[sq])) << sq;
        }
    }
    // Two captures that agree read the whole board.
    const PositionRead settled =
        client::readSettled(looks, load("reply.png"), load("reply.png"), boards::cropGrid());
    EXPECT_TRUE(settled.complete());
    EXPECT_EQ(misread(settled, boards::gameAfter(2)), "");
}

TEST(XboardPictures, PointsUnderAnotherWindowAreUnreadable) {
    client::PieceLooks looks;
    ASSERT_TRUE(looks.learn(load("start.png"), boards::cropGrid(), XQ().board));
    const PositionRead r = looks.read(load("covered.png"), boards::cropGrid());
    // The window spans x 100..180, y 120..200 of the crop (with its frame):
    // columns 3 to 5, rows 6 to 3 lie wholly or mostly under it.
    const XQ p6 = boards::gameAfter(6);
    for (int sq = 0; sq < 90; ++sq) {
        const client::PixelPoint c = boards::cropGrid().point[sq];
        const bool under = c.x >= 100 && c.x <= 185 && c.y >= 115 && c.y <= 205;
        if (under) {
            EXPECT_TRUE(r.unreadable[sq]) << sq << " read as " << client::lookName(r.look[sq]);
        } else {
            EXPECT_EQ(r.look[sq], client::lookOf(p6.board[sq])) << sq;
        }
    }
}

TEST(XboardPictures, AMoveArrowOverPiecesAndPointsOfALargerBoard) {
    // xboard with 49-pixel pieces draws the last move (b7xb0) as an arrow
    // across the b file, over red's cannon on b2.
    client::PieceLooks looks;
    ASSERT_TRUE(looks.learn(load("big-start.png"), boards::bigGrid(), XQ().board));
    const PositionRead r = looks.read(load("big-p6.png"), boards::bigGrid());
    EXPECT_EQ(misread(r, boards::gameAfter(6)), "");
    // A picture of another size is another board: nothing is read on it.
    EXPECT_TRUE(unreadable(looks.read(load("p6.png"), boards::cropGrid())).all());
}

TEST(XboardPictures, MarksAndThePointerOverPointsAreNoChange) {
    client::PieceLooks looks;
    ASSERT_TRUE(looks.learn(load("start.png"), boards::cropGrid(), XQ().board));
    const XQ p6 = boards::gameAfter(6);
    // xboard's arrow at this size is some 4 pixels wide: over b7 to b0,
    // across red's cannon on b2 and onto black's cannon on b0.
    client::ClientCapture arrow = load("p6.png");
    boards::paintArrow(arrow, boards::cropGrid(), 64, 1, 2);
    EXPECT_EQ(misread(looks.read(arrow, boards::cropGrid()), p6), "");
    // The pointer where the last click left it: on a piece, on an empty
    // point.
    for (int sq : {1, 64, 40}) {
        client::ClientCapture pointed = load("p6.png");
        const client::PixelPoint c = boards::cropGrid().point[sq];
        boards::paintPointer(pointed, c.x, c.y);
        EXPECT_EQ(misread(looks.read(pointed, boards::cropGrid()), p6), "") << sq;
    }
}

TEST(XboardPictures, AGridOffTheBoardIsRefused) {
    client::PieceLooks looks;
    std::string why;
    EXPECT_FALSE(looks.learn(load("start.png"), boards::gridAt(30, 30, 30), XQ().board, {}, &why));
    EXPECT_NE(why, "");
    EXPECT_FALSE(looks.learned());
    // A picture that shows another position than the one said.
    EXPECT_FALSE(looks.learn(load("start.png"), boards::cropGrid(), boards::gameAfter(6).board, {}, &why));
    EXPECT_FALSE(looks.learn(load("start.png"), boards::gridAt(15, 15, 40), XQ().board, {}, &why));
    EXPECT_EQ(why, "the board's points lie outside the picture");
}

TEST(DrawnBoard, AnotherStyleIsLearnedAndReadThroughTintsAndDots) {
    client::PieceLooks looks;
    std::string why;
    ASSERT_TRUE(looks.learn(boards::drawBoard(XQ().board), boards::drawnGrid(), XQ().board, {}, &why)) << why;
    const XQ p4 = boards::gameAfter(4), p6 = boards::gameAfter(6);
    const struct {
        const char* what;
        client::ClientCapture picture;
        const XQ& game;
    } cases[] = {
        {"plain", boards::drawBoard(p4.board), p4},
        // The last move's points tinted, under the piece and where it left.
        {"tinted", boards::drawBoard(p6.board, {64, 1}), p6},
        // Dots on empty points and on a piece it could take.
        {"dotted", boards::drawBoard(p6.board, {}, {10, 19 + 9, 0, 2, 46}), p6},
    };
    for (const auto& c : cases) {
        const PositionRead r = looks.read(c.picture, boards::drawnGrid());
        EXPECT_EQ(misread(r, c.game), "") << c.what;
    }
    // Seen turned (black at the bottom), the same picture is another board.
    const PositionRead turned = looks.read(boards::drawBoard(p4.board), boards::gridAt(
        boards::kDrawnMargin, boards::kDrawnMargin, boards::kDrawnPitch, 0));
    EXPECT_NE(misread(turned, p4), "");
}

TEST(WoodBoard, ChineseNamesOnDiscsAreTold) {
    // Red and black discs alike but for their ink; the last move's points
    // tinted, one of them under black's cannon.
    const XQ p6 = boards::gameAfter(6);
    client::PieceLooks looks;
    std::string why;
    ASSERT_TRUE(looks.learn(load("wood-start.png"), boards::woodGrid(), XQ().board, {}, &why)) << why;
    EXPECT_EQ(misread(looks.read(load("wood-p6.png"), boards::woodGrid()), p6), "");
    // Started mid-game: learned from the board six plies on.
    client::PieceLooks near;
    SquareSet doubtful;
    ASSERT_TRUE(near.learnNear(load("wood-p6.png"), boards::woodGrid(), XQ().board, &doubtful, &why)) << why;
    PositionRead r = near.read(load("wood-p6.png"), boards::woodGrid());
    EXPECT_LE(r.unreadable.count(), 3u);
    for (int sq = 0; sq < 90; ++sq)
        if (r.unreadable[sq]) r.look[sq] = client::lookOf(p6.board[sq]);
    EXPECT_EQ(misread(r, p6), "");
}

TEST(PositionRead, LooksBecomePieceCodesAsAGameNumbersThem) {
    client::PieceLooks looks;
    ASSERT_TRUE(looks.learn(load("start.png"), boards::cropGrid(), XQ().board));
    PositionRead r = looks.read(load("p6.png"), boards::cropGrid());
    PieceCode board[90];
    ASSERT_TRUE(r.toBoard(board));
    const XQ p6 = boards::gameAfter(6);
    for (int sq = 0; sq < 90; ++sq) EXPECT_EQ(client::lookOf(board[sq]), client::lookOf(p6.board[sq])) << sq;
    EXPECT_EQ(board[4], 2);  // red's king
    r.look[40] = client::lookOf(2);  // a second red king
    EXPECT_FALSE(r.toBoard(board));
    r.look[40] = client::kUnreadable;
    EXPECT_FALSE(r.toBoard(board));
}

}  // namespace
