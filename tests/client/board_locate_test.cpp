// Finding the outside board in a picture of its window.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "client/board_locate.h"
#include "client/move_inference.h"
#include "position/legal.h"
#include "tests/client/board_pictures.h"

namespace {

using boards::load;

// "C9" -> its square.
int square(const char* at) { return (at[1] - '0') * 9 + (at[0] - 'A'); }

// The game, and the game after each legal move of the side to move.
std::vector<XQ> withEachReply(XQ game) {
    std::vector<XQ> positions{game};
    MoveCode moves[kMaxLegalMoves];
    const int n = generateLegalMoves(game, moves);
    for (int i = 0; i < n; ++i) {
        positions.push_back(game);
        EXPECT_TRUE(positions.back().makeMove(moveFrom(moves[i]), moveTo(moves[i]), 1));
    }
    return positions;
}

TEST(BoardLocate, ATurnedBoardIsFoundTurned) {
    // Black at the bottom: the picture shows p6 by a half turn.
    const XQ p6 = boards::gameAfter(6);
    PieceCode turned[90];
    for (int sq = 0; sq < 90; ++sq) turned[89 - sq] = p6.board[sq];
    const client::BoardLocation at = client::locateBoard(boards::drawBoard(turned), p6.board, 0);
    ASSERT_TRUE(at.found) << at.why;
    EXPECT_NEAR(at.topLeft.x, 30, 2);
    EXPECT_NEAR(at.topLeft.y, 30, 2);
    EXPECT_NEAR(at.bottomRight.x, 318, 2);
    // Taken the wrong way round, the pieces do not fit where they stand.
    client::PieceLooks looks;
    EXPECT_TRUE(looks.learn(boards::drawBoard(turned), client::gridAt(at, 0), p6.board));
    EXPECT_FALSE(looks.learn(boards::drawBoard(turned), client::gridAt(at, 1), p6.board));
}

TEST(BoardLocate, TheBoardIsFoundByThePositionItShows) {
    const XQ start, p6 = boards::gameAfter(6);
    const struct {
        const char* what;
        client::ClientCapture picture;
        const XQ& game;
        client::PixelPoint topLeft, bottomRight;
    } cases[] = {
        {"xboard's window", load("window.png"), start, {17, 91}, {257, 361}},
        {"a larger xboard", load("big-start.png"), start, {24, 110}, {384, 515}},
        {"a larger xboard mid-game, its arrow on", load("big-p6.png"), p6, {24, 110}, {384, 515}},
        {"pieces on crossings", boards::drawBoard(start.board), start, {30, 30}, {318, 354}},
        {"crossings mid-game", boards::drawBoard(p6.board, {64, 1}), p6, {30, 30}, {318, 354}},
        {"a wooden board under a header", load("wood-start.png"), start, {40, 80}, {360, 440}},
        {"the wooden board mid-game", load("wood-p6.png"), p6, {40, 80}, {360, 440}},
    };
    for (const auto& c : cases) {
        const client::BoardLocation at = client::locateBoard(c.picture, c.game.board, 1);
        ASSERT_TRUE(at.found) << c.what << ": " << at.why;
        EXPECT_LE(std::abs(at.topLeft.x - c.topLeft.x), 2) << c.what << " x " << at.topLeft.x;
        EXPECT_LE(std::abs(at.topLeft.y - c.topLeft.y), 2) << c.what << " y " << at.topLeft.y;
        EXPECT_LE(std::abs(at.bottomRight.x - c.bottomRight.x), 2) << c.what << " x " << at.bottomRight.x;
        EXPECT_LE(std::abs(at.bottomRight.y - c.bottomRight.y), 2) << c.what << " y " << at.bottomRight.y;
    }
}

}  // namespace

namespace {

// `c` on a larger grey picture, its top-left corner at (dx, dy).
client::ClientCapture placed(const client::ClientCapture& c, int dx, int dy) {
    client::ClientCapture out;
    out.width = c.width + dx + 20, out.height = c.height + dy + 20;
    out.pixels.assign(static_cast<std::size_t>(out.width) * out.height * 3, 200);
    for (int y = 0; y < c.height; ++y)
        std::copy_n(&c.pixels[static_cast<std::size_t>(y) * c.width * 3], c.width * 3,
                    &out.pixels[(static_cast<std::size_t>(y + dy) * out.width + dx) * 3]);
    return out;
}

TEST(BoardPlace, AMovedOrRescaledBoardIsFoundAgain) {
    client::PieceLooks looks;
    const client::ClientCapture window = load("window.png");
    ASSERT_TRUE(looks.learn(window, boards::windowGrid(), XQ().board));
    const XQ start, p6 = boards::gameAfter(6);

    client::BoardPlace p = client::checkBoardPlace(window, boards::windowGrid(), looks, start.board, 1);
    EXPECT_EQ(p.kind, client::BoardPlace::Same);
    // The board two plies on is still the board there.
    p = client::checkBoardPlace(window, boards::windowGrid(), looks, boards::gameAfter(2).board, 1);
    EXPECT_EQ(p.kind, client::BoardPlace::Same);

    // The window grown round its board.
    const client::ClientCapture grown = placed(window, 0, 0);
    p = client::checkBoardPlace(grown, boards::windowGrid(), looks, start.board, 1);
    EXPECT_EQ(p.kind, client::BoardPlace::Same);
    EXPECT_TRUE(looks.read(grown, boards::windowGrid()).complete());

    // Scrolled: the same board 40 pixels right and 25 down.
    p = client::checkBoardPlace(placed(window, 40, 25), boards::windowGrid(), looks, start.board, 1);
    ASSERT_EQ(p.kind, client::BoardPlace::Moved) << p.where.why;
    EXPECT_NEAR(p.where.topLeft.x, 57, 2);
    EXPECT_NEAR(p.where.topLeft.y, 116, 2);
    EXPECT_NEAR(p.where.bottomRight.x, 297, 2);

    // xboard resized: larger pieces mid-game.
    p = client::checkBoardPlace(load("big-p6.png"), boards::windowGrid(), looks, p6.board, 1);
    ASSERT_EQ(p.kind, client::BoardPlace::Moved) << p.where.why;
    EXPECT_NEAR(p.where.topLeft.x, 24, 2);
    EXPECT_NEAR(p.where.bottomRight.y, 515, 2);
}

TEST(BoardPlace, WithoutABoardTheCornersMustBeSetAgain) {
    client::PieceLooks looks;
    ASSERT_TRUE(looks.learn(load("window.png"), boards::windowGrid(), XQ().board));
    client::ClientCapture blank = load("window.png");
    std::fill(blank.pixels.begin(), blank.pixels.end(), 128);
    client::BoardPlace p = client::checkBoardPlace(blank, boards::windowGrid(), looks, XQ().board, 1);
    EXPECT_EQ(p.kind, client::BoardPlace::Lost);
    EXPECT_FALSE(p.where.found);
    EXPECT_NE(p.where.why, "");
    // The window's menus and buttons alone are no board either.
    client::ClientCapture top = load("window.png");
    top.height = 80;
    top.pixels.resize(static_cast<std::size_t>(top.width) * top.height * 3);
    EXPECT_FALSE(client::locateBoard(top, XQ().board, 1).found);
}

TEST(BoardPlace, ACoveredBoardIsStillWhereItWas) {
    client::PieceLooks looks;
    ASSERT_TRUE(looks.learn(load("start.png"), boards::cropGrid(), XQ().board));
    const client::BoardPlace p =
        client::checkBoardPlace(load("covered.png"), boards::cropGrid(), looks, boards::gameAfter(6).board, 1);
    EXPECT_EQ(p.kind, client::BoardPlace::Same) << p.where.why;
}

}  // namespace

namespace {

// A board page in a browser (web_board/ drawing the opening), zoomed out
// to 90 and 80 percent: the board drawn smaller at another place in the
// window is found again, also mid-game by the position before the page's
// reply (a ply behind the picture).
TEST(BoardPlace, AZoomedPageIsFoundAgain) {
    client::PieceLooks looks;
    const client::BoardGrid grid = boards::gridAt(48, 208, 56);
    ASSERT_TRUE(looks.learn(load("page-start.png"), grid, XQ().board));
    EXPECT_EQ(client::checkBoardPlace(load("page-start.png"), grid, looks, XQ().board, 1).kind,
              client::BoardPlace::Same);
    // At 90 percent the points lie at (43.2, 187.2) to (446.4, 640.8).
    client::BoardPlace p = client::checkBoardPlace(load("page-zoomed-out.png"), grid, looks, XQ().board, 1);
    ASSERT_EQ(p.kind, client::BoardPlace::Moved) << p.where.why;
    EXPECT_NEAR(p.where.topLeft.x, 43, 1);
    EXPECT_NEAR(p.where.topLeft.y, 187, 1);
    EXPECT_NEAR(p.where.bottomRight.x, 446, 1);
    EXPECT_NEAR(p.where.bottomRight.y, 641, 1);
    p = client::checkBoardPlace(load("page-zoomed-80.png"), grid, looks, XQ().board, 1);
    ASSERT_EQ(p.kind, client::BoardPlace::Moved) << p.where.why;
    EXPECT_NEAR(p.where.topLeft.y, 166, 3);
    EXPECT_NEAR(p.where.bottomRight.y, 570, 3);

    // Nine plies on (the page has answered the ninth), learned at 100
    // percent on the position before the zoom.
    XQ game;
    for (const char* m : {"B0C2", "H9G7", "A0A1", "C6C5", "H0G2", "G6G5", "A1D1", "D9E8", "I0I1"}) {
        ASSERT_TRUE(game.makeMove(static_cast<unsigned char>(square(m)), static_cast<unsigned char>(square(m + 2)), 1));
    }
    const client::ClientCapture mid = load("page-zoomed-mid.png");
    p = client::checkBoardPlace(mid, grid, looks, game.board, 1);
    ASSERT_EQ(p.kind, client::BoardPlace::Moved) << p.where.why;
    EXPECT_NEAR(p.where.topLeft.y, 187, 3);
    EXPECT_NEAR(p.where.bottomRight.x, 446, 3);

    // Found again, its looks are learned from the game: the position before
    // the reply or any reply of black's; the one the picture shows (C9-E7)
    // is told from the others, and read back whole as that reply.
    const std::vector<XQ> positions = withEachReply(game);
    std::vector<const PieceCode*> boards;
    for (const XQ& g : positions) boards.push_back(g.board);
    const client::BoardGrid found = client::gridAt(p.where, 1);
    client::PieceLooks again;
    const int shown = client::learnKnownPosition(mid, found, boards, again);
    ASSERT_GT(shown, 0);
    const XQ& replied = positions[static_cast<std::size_t>(shown)];
    EXPECT_EQ(moveCode(replied.history[replied.historyLength - 1]), moveCode(square("C9"), square("E7")));
    client::InferenceRequest q;
    q.sideRead = 1;
    q.maxPlies = 1;
    const client::Inference read = client::inferMoves(game, again.read(mid, found), q);
    EXPECT_EQ(read.kind, client::Inference::OnePly) << read.describe();
    EXPECT_EQ(read.moves[0], moveCode(square("C9"), square("E7")));
    // Taken to show only the game before the reply, or only the wrong
    // replies, the picture stands out for none: nothing is learned.
    client::PieceLooks none;
    boards.erase(boards.begin() + shown);
    EXPECT_EQ(client::learnKnownPosition(mid, found, boards, none), -1);
    EXPECT_FALSE(none.learned());
}

// The board page zoomed in to 110 percent while the page answered our
// B1-B3 (chromium's zoom bubble still over the header): found by our
// game's position, its looks are learned from the reply in the picture,
// black's cannon taking on g3.  The same cannon taking on c0 or a3 hardly
// changes how clearly the pieces are told apart; only the contradictions
// between the pieces mistaken for each other tell it.
TEST(BoardPlace, AZoomedPagesReplyIsToldFromTheSamePiecesOtherCaptures) {
    XQ game;
    for (const char* m : {"B0C2", "H9G7", "A0A1", "B7C7", "H0G2", "C7C3", "G0E2", "G6G5", "F0E1", "B9C7",
                          "B2B7", "G9E7", "I0F0", "F9E8", "A1B1", "H7H5", "B1B3"})
        ASSERT_TRUE(game.makeMove(static_cast<unsigned char>(square(m)), static_cast<unsigned char>(square(m + 2)), 1));
    const client::ClientCapture picture = load("page-zoomed-in-reply.png");
    const client::BoardLocation at = client::locateBoard(picture, game.board, 1);
    ASSERT_TRUE(at.found) << at.why;
    EXPECT_NEAR(at.topLeft.x, 52, 2);
    EXPECT_NEAR(at.topLeft.y, 97, 2);
    EXPECT_NEAR(at.bottomRight.x, 545, 2);
    EXPECT_NEAR(at.bottomRight.y, 651, 2);
    const std::vector<XQ> positions = withEachReply(game);
    std::vector<const PieceCode*> boards;
    for (const XQ& g : positions) boards.push_back(g.board);
    client::PieceLooks looks;
    const int shown = client::learnKnownPosition(picture, client::gridAt(at, 1), boards, looks);
    ASSERT_GT(shown, 0);
    const XQ& replied = positions[static_cast<std::size_t>(shown)];
    EXPECT_EQ(moveCode(replied.history[replied.historyLength - 1]), moveCode(square("C3"), square("G3")));
}

// A board is at rest when two pictures show it alike: the pointer over it
// is no change, a piece moved or a board drawn blurred is.
TEST(BoardPlace, ABoardAtRestIsDrawnAlike) {
    const XQ start, p4 = boards::gameAfter(4);
    const client::ClientCapture board = boards::drawBoard(start.board);
    client::ClientCapture pointed = board;
    boards::paintPointer(pointed, 100, 100);
    EXPECT_TRUE(client::drawnAlike(board, pointed, boards::drawnGrid()));
    EXPECT_FALSE(client::drawnAlike(board, boards::drawBoard(p4.board), boards::drawnGrid()));
    client::ClientCapture blurred = board;
    for (int y = 1; y + 1 < board.height; ++y)
        for (int x = 1; x + 1 < board.width; ++x)
            for (int k = 0; k < 3; ++k) {
                int sum = 0;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                        sum += board.pixels[(static_cast<std::size_t>(y + dy) * board.width + x + dx) * 3 + k];
                blurred.pixels[(static_cast<std::size_t>(y) * board.width + x) * 3 + k] =
                    static_cast<unsigned char>(sum / 9);
            }
    EXPECT_FALSE(client::drawnAlike(board, blurred, boards::drawnGrid()));
}

}  // namespace
