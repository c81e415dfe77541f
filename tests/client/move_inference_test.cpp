// Relating positions read from the outside board to the game.
#include <gtest/gtest.h>

#include "client/move_inference.h"
#include "position/coordinates.h"
#include "tests/client/board_pictures.h"

namespace {

using client::Inference;
using client::InferenceRequest;
using client::PositionRead;

constexpr MoveCode move(int from, int to) { return static_cast<MoveCode>(from * 256 + to); }

// What a board of `game` reads as, all points read.
PositionRead readOf(const XQ& game) {
    PositionRead r;
    for (int sq = 0; sq < 90; ++sq) r.look[sq] = client::lookOf(game.board[sq]), r.confidence[sq] = 1;
    r.unreadable.reset();
    return r;
}

PositionRead without(PositionRead r, std::initializer_list<int> hidden) {
    for (int sq : hidden) r.look[sq] = client::kUnreadable, r.unreadable[sq] = true;
    return r;
}

InferenceRequest request(int sideRead, MoveCode ourMove = 0, int maxPlies = 2) {
    InferenceRequest q;
    q.sideRead = sideRead, q.ourMove = ourMove, q.maxPlies = maxPlies;
    return q;
}

XQ relocated(XQ g, int from, int to) {
    g.movePiece(from, to);
    return g;
}

TEST(MoveInference, SequencesOfTheGameAndWhatIsNot) {
    const XQ start = boards::gameAfter(0), one = boards::gameAfter(1), two = boards::gameAfter(2),
             four = boards::gameAfter(4);
    XQ noPawn = start;
    noPawn.removePieceOn(27);
    const MoveCode cannon = move(25, 22), knight = move(88, 69), prepared = move(7, 24);
    const struct {
        const char* what;
        const XQ& game;
        PositionRead read;
        InferenceRequest q;
        Inference::Kind kind;
        MoveCode first, second;
    } cases[] = {
        {"as it stands", start, readOf(start), request(1, cannon), Inference::Equal, 0, 0},
        {"our move came through", start, readOf(one), request(1, cannon), Inference::OnePly, cannon, 0},
        {"the reply", one, readOf(two), request(1), Inference::OnePly, knight, 0},
        {"our move and the reply", start, readOf(two), request(1, cannon), Inference::TwoPlies, cannon, knight},
        {"a prepared answer and the next reply", two, readOf(four), request(1, prepared),
         Inference::TwoPlies, prepared, move(89, 88)},
        {"both sides read", two, readOf(four), request(-1), Inference::TwoPlies, prepared, move(89, 88)},
        // Red's move is not read when red is ours and nothing was clicked.
        {"a move of our side not clicked", start, readOf(one), request(1), Inference::Illegal, 0, 0},
        {"another move than ours clicked", start, readOf(one), request(1, move(19, 22)), Inference::Illegal, 0, 0},
        {"two plies where one is allowed", start, readOf(two), request(1, cannon, 1), Inference::Illegal, 0, 0},
        {"more than two plies are not looked for", two, readOf(boards::gameAfter(5)), request(-1, 0, 3),
         Inference::Disagrees, 0, 0},
        {"a rook through its own pawn", start, readOf(relocated(start, 0, 45)), request(-1),
         Inference::Illegal, 0, 0},
        {"a piece gone", start, readOf(noPawn), request(-1), Inference::Disagrees, 0, 0},
        // With both of its points unread, the knight may have moved or not.
        {"points unread", one, without(readOf(one), {88, 69}), request(1), Inference::Ambiguous, 0, 0},
        {"unread, one fits", start, without(readOf(two), {40}), request(1, cannon), Inference::Unreadable,
         cannon, knight},
    };
    for (const auto& c : cases) {
        const Inference i = client::inferMoves(c.game, c.read, c.q);
        EXPECT_EQ(i.kind, c.kind) << c.what << ": " << i.describe();
        EXPECT_EQ(i.moves[0], c.first) << c.what;
        EXPECT_EQ(i.moves[1], c.second) << c.what;
    }
}

TEST(MoveInference, WhatIsSaidNamesThePoints) {
    const XQ start;
    XQ noPawn = start;
    noPawn.removePieceOn(27);
    Inference i = client::inferMoves(start, readOf(noPawn), request(-1));
    EXPECT_EQ(i.differing.count(), 1u);
    EXPECT_EQ(i.describe(), "the board shows another position (points a3 differ)");
    i = client::inferMoves(start, without(readOf(start), {0, 89}), request(-1));
    EXPECT_EQ(i.kind, Inference::Unreadable);
    EXPECT_EQ(i.plies, 0);
    EXPECT_EQ(i.describe(), "the board cannot be read at a0 i9");
    i = client::inferMoves(start, readOf(boards::gameAfter(2)), request(1, move(25, 22)));
    EXPECT_EQ(i.describe(), "the board shows the moves H2-E2 and H9-G7");
    // Many points: the first six are named, the rest counted.
    XQ emptied = start;
    for (int sq : {27, 29, 31, 33, 35, 19, 25, 0, 8}) emptied.removePieceOn(sq);
    i = client::inferMoves(start, readOf(emptied), request(-1));
    ASSERT_EQ(i.differing.count(), 9u);
    EXPECT_EQ(i.describe(),
              "the board shows another position (points a0 i0 b2 h2 a3 c3 and 3 more differ)");
    emptied.removePieceOn(54);  // black's pawn on a6 too
    EXPECT_EQ(client::inferMoves(start, readOf(emptied), request(-1)).describe(),
              "the board shows another position (points a0 i0 b2 h2 a3 c3 and 4 more differ)");
}

TEST(MoveInference, TheGameIsLeftAsItWas) {
    XQ game = boards::gameAfter(2);
    game.gotoPly(1);  // looked at one move back: the read is of its end
    const Inference i = client::inferMoves(game, readOf(boards::gameAfter(4)), request(1, move(7, 24)));
    EXPECT_EQ(i.kind, Inference::TwoPlies);
    EXPECT_EQ(game.ply, 1);
    EXPECT_EQ(game.historyLength, 2);
}

TEST(MoveInference, FromXboardsPictures) {
    // Learned on the opening; red's cannon clicked, black's knight replied
    // before a picture settled: both in one picture.
    client::PieceLooks looks;
    ASSERT_TRUE(looks.learn(boards::load("start.png"), boards::cropGrid(), XQ().board));
    const auto read = [&](const char* name) {
        return client::readSettled(looks, boards::load(name), boards::load(name), boards::cropGrid());
    };
    Inference i = client::inferMoves(XQ(), read("reply.png"), request(1, move(25, 22)));
    EXPECT_EQ(i.kind, Inference::TwoPlies) << i.describe();
    // p4 to p6: red's rook, then black's cannon takes red's knight.
    i = client::inferMoves(boards::gameAfter(4), read("p6.png"), request(1, move(8, 7)));
    EXPECT_EQ(i.kind, Inference::TwoPlies) << i.describe();
    EXPECT_EQ(i.moves[1], move(64, 1));
    // Mid-animation the knight's point is unread, and nothing is taken.
    i = client::inferMoves(boards::gameAfter(1),
                           client::readSettled(looks, boards::load("mid.png"), boards::load("reply.png"),
                                               boards::cropGrid()),
                           request(1));
    EXPECT_NE(i.kind, Inference::OnePly) << i.describe();
}

}  // namespace

namespace {

TEST(GameFromRead, TheOutsidePositionBecomesAGame) {
    const XQ p6 = boards::gameAfter(6);
    XQ taken;
    std::string why;
    ASSERT_TRUE(client::gameFromRead(readOf(p6), 0, taken, &why)) << why;
    for (int sq = 0; sq < 90; ++sq) EXPECT_EQ(client::lookOf(taken.board[sq]), client::lookOf(p6.board[sq]));
    EXPECT_EQ(taken.sideToMove(), 0);
    ASSERT_TRUE(client::gameFromRead(readOf(p6), 1, taken));
    EXPECT_EQ(taken.sideToMove(), 1);
    // Unless one king stands attacked, the side to move must be said.
    EXPECT_FALSE(client::gameFromRead(readOf(p6), -1, taken, &why));
    EXPECT_EQ(why, "whose move it is cannot be told from the board");
    XQ check;  // red's cannon on e2 checks over black's pawn e6 once e3 is free
    ASSERT_TRUE(check.makeMove(25, 22, XQ::kValidate));
    check.removePieceOn(31);
    ASSERT_TRUE(client::gameFromRead(readOf(check), -1, taken, &why)) << why;
    EXPECT_EQ(taken.sideToMove(), 1);
    // Nothing is taken from a board read in part, or no game reaches.
    EXPECT_FALSE(client::gameFromRead(without(readOf(p6), {4}), 0, taken, &why));
    EXPECT_EQ(why, "the board cannot be read at e0");
    PositionRead kingless = readOf(p6);
    kingless.look[4] = 0;
    EXPECT_FALSE(client::gameFromRead(kingless, 0, taken, &why));
    EXPECT_NE(why, "");
}

}  // namespace
