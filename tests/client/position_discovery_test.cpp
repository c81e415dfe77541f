// Reading boards of positions not known beforehand from their own pictures:
// real xboard pictures of games under way, and boards drawn here.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/position_discovery.h"
#include "position/fen.h"
#include "tests/client/board_pictures.h"

namespace {

using boards::load;

// The position after moves (from, to) from the opening.
XQ after(std::initializer_list<std::pair<int, int>> moves) {
    XQ g;
    for (const auto& m : moves)
        EXPECT_TRUE(g.makeMove(static_cast<unsigned char>(m.first), static_cast<unsigned char>(m.second), 1));
    return g;
}

// The position of a FEN as xboard writes it (h for knights, e for elephants).
XQ fromXboardFen(std::string fen) {
    for (char& c : fen) c = c == 'h' ? 'n' : c == 'H' ? 'N' : c == 'e' ? 'b' : c == 'E' ? 'B' : c;
    XQ g;
    std::string error;
    EXPECT_TRUE(loadFen(g, fen, &error)) << fen << ": " << error;
    return g;
}

// What differs between the position read and `game`, point by point.
std::string misread(const client::PositionRead& r, const XQ& game) {
    std::string out;
    for (int sq = 0; sq < 90; ++sq)
        if (r.look[sq] != client::lookOf(game.board[sq]))
            out += std::to_string(sq) + ": " + client::lookName(r.look[sq]) + " for " +
                   client::lookName(client::lookOf(game.board[sq])) + "; ";
    return out;
}

TEST(Discovery, XboardGamesUnderWayAreReadFromTheirOwnPicture) {
    // Our game at the opening; xboard's board a few moves on, where pieces
    // stand on points other kinds stood on at the start.
    const XQ opening;
    const struct {
        const char* picture;
        client::BoardGrid grid;
        XQ shown;
    } cases[] = {
        // Red's cannons on black's knights' points.
        {"mid-cannons.png", boards::windowGrid(), after({{19, 82}, {56, 47}, {25, 88}})},
        // Red's knights where no piece stood.
        {"mid-knights.png", boards::windowGrid(), after({{1, 20}, {56, 47}, {7, 24}})},
        {"mid-cannon-c2.png", boards::windowGrid(), after({{19, 20}, {56, 47}, {25, 88}})},
        {"window.png", boards::windowGrid(), opening},
        // Black's cannon on red's knight's point, larger, with its arrow.
        {"big-p6.png", boards::bigGrid(), boards::gameAfter(6)},
        {"p6.png", boards::cropGrid(), boards::gameAfter(6)},
        // Games of maxqi against itself stopped eleven and sixteen moves in:
        // knights and cannons of both sides far from where they started, told
        // by how few moves bring them there and by one kind's outline being
        // alike on both sides.
        {"far-knights.png", boards::windowGrid(),
         fromXboardFen("r2akar2/9/1ch1e2c1/pC2p3p/2e2h3/6E2/P3P3P/2H1E1HC1/9/R2AKA2R b - - 0 11")},
        {"far-16.png", boards::windowGrid(),
         fromXboardFen("3aka2r/r8/3he2c1/p5p2/2ehpH2p/PcE3P2/4P3P/1C1HE2C1/4A4/R2AK3R w - - 0 16")},
        // Red and black discs alike but for their ink, the last move tinted.
        {"wood-p6.png", boards::woodGrid(), boards::gameAfter(6)},
    };
    for (const auto& c : cases) {
        const client::Discovery d = client::discoverPosition(load(c.picture), c.grid, {opening.board});
        EXPECT_EQ(d.kind, client::Discovery::Found) << c.picture << ": " << d.why;
        EXPECT_EQ(misread(d.read, c.shown), "") << c.picture;
        // The looks learned read the picture as found.
        EXPECT_EQ(misread(d.looks.read(load(c.picture), c.grid), c.shown), "") << c.picture;
    }
}

TEST(Discovery, KindsThatNothingTellsApartAreSaidNotGuessed) {
    // Red's rooks and cannons both left the points they started on for
    // points either kind reaches in two moves: which is which, no rule and
    // no nearness tells.  The other points are read.
    XQ moved;
    const std::pair<int, int> shifts[] = {{0, 38}, {8, 42}, {19, 48}, {25, 50}};  // a0 i0 b2 h2
    for (const auto& m : shifts) {
        moved.board[m.second] = moved.board[m.first];
        moved.board[m.first] = 0;
    }
    const XQ opening;
    const client::Discovery d =
        client::discoverPosition(boards::drawBoard(moved.board), boards::drawnGrid(), {opening.board});
    EXPECT_EQ(d.kind, client::Discovery::Undecided);
    EXPECT_EQ(d.why, "the red rook and red cannon cannot be told apart at c4 g4 d5 f5");
    for (int sq = 0; sq < 90; ++sq) {
        const bool doubtful = sq == 38 || sq == 42 || sq == 48 || sq == 50;
        EXPECT_EQ(d.read.unreadable[sq], doubtful) << sq;
        if (!doubtful) EXPECT_EQ(d.read.look[sq], client::lookOf(moved.board[sq])) << sq;
    }
    // With our game showing them, the nearest labelling is the one.
    const client::Discovery near = client::discoverPosition(boards::drawBoard(moved.board),
                                                            boards::drawnGrid(), {moved.board, opening.board});
    EXPECT_EQ(near.kind, client::Discovery::Found) << near.why;
    EXPECT_EQ(misread(near.read, moved), "");
}

TEST(Discovery, PointsSeenMovingAreLeftUnread) {
    const XQ p6 = boards::gameAfter(6), opening;
    client::SquareSet moving;
    moving[64] = moving[1] = true;  // black's cannon on its way to b0
    const client::Discovery d =
        client::discoverPosition(load("p6.png"), boards::cropGrid(), {opening.board}, moving);
    EXPECT_EQ(d.kind, client::Discovery::Undecided);
    EXPECT_EQ(d.read.unreadable, moving);
    EXPECT_EQ(d.why, "something moves on the board at b0 b7");
}

TEST(Discovery, APictureOfNoBoardIsSaidSo) {
    client::ClientCapture blank = load("p6.png");
    std::fill(blank.pixels.begin(), blank.pixels.end(), 90);
    const XQ opening;
    const client::Discovery d = client::discoverPosition(blank, boards::cropGrid(), {opening.board});
    EXPECT_EQ(d.kind, client::Discovery::Unread);
    EXPECT_TRUE(d.read.unreadable.all());
    EXPECT_NE(d.why.find("nothing on the picture reads as a board"), std::string::npos) << d.why;
}

}  // namespace
