// Reading moves from pictures of another program's board.  The pictures in
// tests/client/boards are xboard's board (30 px squares, red at the bottom)
// captured under Xvfb:
//   start   the opening position;
//   cannon  after red's cannon h2-e2 (squares 25 -> 22), both squares
//           framed as xboard marks the last move;
//   mid     black's knight h9-g7 (88 -> 69) half way through its animation;
//   reply   after that knight move, its two squares framed.
// (start is cannon with its two cells taken from a capture before the
// move, the only one without a help balloon over the board.)
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "client/board_reading.h"
#include "tests/client/board_pictures.h"
#include "position/pieces.h"
#include "position/xq.h"

namespace {

using client::SquareSet;

using boards::load;

// The grid of the pictures: a9 (row 9, column 0) at (15, 15), i0 at (255, 285).
client::BoardGrid grid() {
    client::ClientSettings s;
    s.corner1X = 15, s.corner1Y = 15, s.corner2X = 255, s.corner2Y = 285;
    return client::boardGrid(s, 1, 0, 0);
}

SquareSet squares(std::initializer_list<int> list) {
    SquareSet s;
    for (int sq : list) s[sq] = true;
    return s;
}

// A yellow bar 9 pixels wide, as a move arrow.
void arrow(client::ClientCapture& c, int from, int to) { boards::paintArrow(c, grid(), from, to, 4); }

struct Boards : ::testing::Test {
    client::ClientCapture start = load("start.png"), cannon = load("cannon.png"),
                          mid = load("mid.png"), reply = load("reply.png");
    XQ game;  // the opening position
};

TEST_F(Boards, TheGridLiesOnTheSquareCentres) {
    const client::BoardGrid g = grid();
    EXPECT_EQ(g.point[0].x, 15);
    EXPECT_EQ(g.point[0].y, 285);
    EXPECT_EQ(g.point[89].x, 255);
    EXPECT_EQ(g.point[89].y, 15);
    EXPECT_EQ(g.radius, 9);  // 30% of the 30 px pitch
}

TEST_F(Boards, PatchesChangeWhereAPieceCameOrWent) {
    const struct {
        const char* what;
        const client::ClientCapture *a, *b;
        SquareSet changed;
    } cases[] = {
        {"same picture", &start, &start, {}},
        // The frames round the last move's squares lie outside the patches.
        {"cannon h2-e2", &start, &cannon, squares({25, 22})},
        {"knight h9-g7", &cannon, &reply, squares({88, 69})},
        {"both moves", &start, &reply, squares({25, 22, 88, 69})},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(client::changedSquares(*c.a, *c.b, grid()), c.changed) << c.what;
    }
}

TEST_F(Boards, NoiseAndSmallShiftsOfColourAreNoChange) {
    client::ClientCapture noisy = start;
    for (std::size_t i = 0; i < noisy.pixels.size(); ++i) {
        const int shift = static_cast<int>(i * 7919 % 61) - 30;  // -30..30
        noisy.pixels[i] = static_cast<unsigned char>(std::clamp(noisy.pixels[i] + shift, 0, 255));
    }
    EXPECT_TRUE(client::changedSquares(start, noisy, grid()).none());
    // A few strongly changed pixels (a cursor, a dot) stay below a tenth.
    client::ClientCapture dotted = start;
    const client::PixelPoint p = grid().point[40];
    for (int dy = 0; dy < 5; ++dy)
        for (int dx = 0; dx < 6; ++dx) dotted.pixels[((p.y + dy) * dotted.width + p.x + dx) * 3] ^= 0xff;
    EXPECT_FALSE(client::patchDiffers(start, dotted, p, grid().radius));
    // Pictures of other sizes (a resized window) differ everywhere.
    client::ClientCapture smaller = start;
    smaller.height -= 1;
    smaller.pixels.resize(smaller.pixels.size() - smaller.width * 3);
    EXPECT_TRUE(client::changedSquares(start, smaller, grid()).all());
}

TEST_F(Boards, TheOneLegalMoveThatExplainsThePictureIsRead) {
    const SquareSet none;
    client::Reading r = client::readMove(game.board, client::changedSquares(start, cannon, grid()),
                                         none, game);
    EXPECT_EQ(r.kind, client::Reading::Moved);
    EXPECT_EQ(r.move, 25 * 256 + 22);
    EXPECT_EQ(game.historyLength, 0) << "the game must be left alone";

    // Black's reply, against the picture of red's move with its marks.
    const XQ atStart = game;
    ASSERT_TRUE(game.makeMove(25, 22, 1));
    r = client::readMove(atStart.board, client::changedSquares(start, reply, grid()),
                         client::moveMarks(25, 22), game);
    EXPECT_EQ(r.kind, client::Reading::Moved);
    EXPECT_EQ(r.move, 88 * 256 + 69);

    // The same picture before black has moved in our game is our own move
    // shown: nothing to read.
    r = client::readMove(atStart.board, client::changedSquares(start, cannon, grid()),
                         client::moveMarks(25, 22), game);
    EXPECT_EQ(r.kind, client::Reading::Unchanged);
}

TEST_F(Boards, AMoveArrowOverOtherSquaresIsNoMoveOfThem) {
    // An arrow drawn along the cannon's way changes the squares between.
    client::ClientCapture marked = cannon;
    arrow(marked, 25, 22);
    const SquareSet changed = client::changedSquares(start, marked, grid());
    EXPECT_EQ(changed, squares({25, 24, 23, 22}));
    const client::Reading r = client::readMove(game.board, changed, {}, game);
    EXPECT_EQ(r.kind, client::Reading::Moved);
    EXPECT_EQ(r.move, 25 * 256 + 22);

    // A mark away from any move's way is unexplained, not a move.
    client::ClientCapture stray = cannon;
    arrow(stray, 40, 42);
    const client::Reading s =
        client::readMove(game.board, client::changedSquares(start, stray, grid()), {}, game);
    EXPECT_EQ(s.kind, client::Reading::Unexplained);
}

TEST_F(Boards, APictureTakenMidAnimationIsNeverTakenForAMove) {
    XQ after = game;
    ASSERT_TRUE(after.makeMove(25, 22, 1));
    client::BoardWatcher w;
    w.anchor(cannon, after);
    using K = client::BoardWatcher::Outcome;
    // The animation frame differs from the picture before it, and the
    // settled board then needs a second picture to agree.
    const struct {
        const client::ClientCapture* picture;
        K::Kind kind;
        MoveCode move;
    } steps[] = {
        {&cannon, K::Shows, 0},   {&mid, K::Unsettled, 0},
        {&reply, K::Unsettled, 0}, {&reply, K::Moved, 88 * 256 + 69},
    };
    for (const auto& s : steps) {
        const K o = w.observe(*s.picture, grid(), after);
        EXPECT_EQ(o.kind, s.kind) << static_cast<const void*>(s.picture);
        EXPECT_EQ(o.move, s.move);
    }
    // Seen settled on its own, the half-drawn move explains nothing.
    const client::Reading r = client::readMove(
        after.board, client::changedSquares(cannon, mid, grid()), client::moveMarks(25, 22), after);
    EXPECT_NE(r.kind, client::Reading::Moved);
}

TEST_F(Boards, BeforeClickingTheBoardMustShowOurGame) {
    XQ g = game;
    ASSERT_TRUE(g.makeMove(25, 22, 1));
    client::BoardWatcher w;
    EXPECT_FALSE(w.shows(cannon, grid(), g)) << "no reference yet";
    w.anchor(cannon, g);
    ASSERT_TRUE(g.makeMove(88, 69, 1));
    w.anchor(reply, g);
    EXPECT_TRUE(w.shows(reply, grid(), g));
    // The board still shows the position before black's reply: its squares
    // are covered by the reply's marks, but look as they did before it.
    EXPECT_FALSE(w.shows(cannon, grid(), g));
    EXPECT_EQ(w.observe(cannon, grid(), g).kind, client::BoardWatcher::Outcome::Unsettled);
    EXPECT_EQ(w.observe(cannon, grid(), g).kind, client::BoardWatcher::Outcome::Unexplained);
    // Our game moved on by a move the board does not show.
    XQ on = g;
    ASSERT_TRUE(on.makeMove(1, 20, 1));
    EXPECT_FALSE(w.shows(reply, grid(), on));
    // A game that is no continuation of the reference (a new game).
    XQ other = game;
    ASSERT_TRUE(other.makeMove(19, 22, 1));
    ASSERT_TRUE(other.makeMove(88, 69, 1));
    EXPECT_FALSE(w.shows(reply, grid(), other));
    EXPECT_EQ(w.observe(reply, grid(), other).kind, client::BoardWatcher::Outcome::Unsettled);
    EXPECT_EQ(w.observe(reply, grid(), other).kind, client::BoardWatcher::Outcome::GameChanged);
}

// A plain board drawn from a game: every point a square patch of one
// colour per kind and side of piece (grey when empty), no marks at all.
// Its grid: a9 at (10, 10), 20 px between points.
client::BoardGrid plainGrid() {
    client::ClientSettings s;
    s.corner1X = 10, s.corner1Y = 10, s.corner2X = 170, s.corner2Y = 190;
    return client::boardGrid(s, 1, 0, 0);
}

client::ClientCapture plainPicture(const XQ& game, const SquareSet& marked = {}) {
    client::ClientCapture c;
    c.width = 180, c.height = 200;
    c.pixels.assign(static_cast<std::size_t>(c.width) * c.height * 3, 128);
    const client::BoardGrid g = plainGrid();
    for (int sq = 0; sq < 90; ++sq) {
        const PieceCode code = game.board[sq];
        if (!code && !marked[sq]) continue;
        const int kind = static_cast<int>(pieceKind(code));
        unsigned char rgb[3] = {static_cast<unsigned char>(code & 1 ? 0 : 255),
                                static_cast<unsigned char>((kind & 1) * 250),
                                static_cast<unsigned char>((kind >> 1) * 80)};
        if (marked[sq]) rgb[0] = 255, rgb[1] = 255, rgb[2] = 0;  // a yellow mark
        for (int y = g.point[sq].y - 8; y <= g.point[sq].y + 8; ++y)
            for (int x = g.point[sq].x - 8; x <= g.point[sq].x + 8; ++x)
                std::copy(rgb, rgb + 3, &c.pixels[(static_cast<std::size_t>(y) * c.width + x) * 3]);
    }
    return c;
}

TEST(PlainBoard, APieceThatMovesOnAtOnceIsReadWithTheMoveBeforeIt) {
    // Red's move shows on the board together with black's reply, and the
    // reply moves the piece black moved last: its departure lies where the
    // marks of its last move may be.  Neither the cannon sliding on to the
    // square red's pawn left, nor the horse going straight back, nor the
    // cannon leaving the square of its capture may pass for red's move
    // alone, nor for another move.
    const struct {
        int blackFrom, blackTo, red, againTo;
    } cases[] = {
        {70, 34, 35 * 256 + 44, 35},  // cannon h7-h3, pawn i3-i4, cannon h3-i3
        {88, 69, 1 * 256 + 20, 88},   // horse h9-g7, horse b0-c2, horse g7-h9
        {64, 1, 8 * 256 + 17, 10},    // cannon b7xb0, rook i0-i1, cannon b0-b1
        // cannon b7-d7, advisor d0-e1, cannon d7-c7; d7-d0 would explain
        // the picture too if c7 were taken for the mark of b7-d7 fading.
        {64, 66, 3 * 256 + 13, 65},
    };
    using K = client::BoardWatcher::Outcome;
    // Also once the board has drawn marks: red's first move with its way
    // marked, so that changes may be marks from then on.
    for (const bool marks : {false, true})
    for (const auto& c : cases) {
        XQ g;
        client::BoardWatcher w;
        w.anchor(plainPicture(g), g);
        ASSERT_TRUE(g.makeMove(25, 22, 1));
        const client::ClientCapture first = plainPicture(g, marks ? squares({23, 24}) : SquareSet());
        w.observe(first, plainGrid(), g);
        ASSERT_EQ(w.observe(first, plainGrid(), g).kind, K::Shows);
        w.anchor(first, g);
        ASSERT_TRUE(g.makeMove(static_cast<unsigned char>(c.blackFrom),
                               static_cast<unsigned char>(c.blackTo), 1));
        w.anchor(plainPicture(g), g);
        ASSERT_TRUE(g.makeMove(static_cast<unsigned char>(c.red >> 8),
                               static_cast<unsigned char>(c.red & 0xff), 1));
        XQ onScreen = g;
        ASSERT_TRUE(onScreen.makeMove(static_cast<unsigned char>(c.blackTo),
                                      static_cast<unsigned char>(c.againTo), 1));
        const client::ClientCapture both = plainPicture(onScreen);
        EXPECT_EQ(w.observe(both, plainGrid(), g).kind, K::Unsettled);
        const K o = w.observe(both, plainGrid(), g);
        EXPECT_EQ(o.kind, K::Moved) << c.blackTo << "-" << c.againTo << (marks ? " marks" : "");
        EXPECT_EQ(o.move, c.blackTo * 256 + c.againTo);
        EXPECT_FALSE(w.shows(both, plainGrid(), g)) << "not our game as it stands";
        // Red's move on its own is still what it is.
        const client::ClientCapture ours = plainPicture(g);
        w.observe(ours, plainGrid(), g);
        EXPECT_EQ(w.observe(ours, plainGrid(), g).kind, K::Shows);
    }
}

TEST(PlainBoard, ARecaptureSeenWithOurCaptureIsReadOnABoardWithoutMarks) {
    // Red's horse e6 takes the cannon on c5 and the pawn on c6 takes it
    // back before a picture shows the capture alone.  The pawn's square
    // lies in the box of the horse's move, which a board drawing marks
    // could have covered; this one has never drawn any.
    XQ g;
    const int horse = g.board[1], cannon = g.board[64];
    g.placePiece(horse, 58);
    g.placePiece(cannon, 47);
    client::BoardWatcher w;
    w.anchor(plainPicture(g), g);
    ASSERT_TRUE(g.makeMove(58, 47, 1));
    XQ onScreen = g;
    ASSERT_TRUE(onScreen.makeMove(56, 47, 1));
    using K = client::BoardWatcher::Outcome;
    const client::ClientCapture both = plainPicture(onScreen);
    EXPECT_EQ(w.observe(both, plainGrid(), g).kind, K::Unsettled);
    const K o = w.observe(both, plainGrid(), g);
    EXPECT_EQ(o.kind, K::Moved);
    EXPECT_EQ(o.move, 56 * 256 + 47);
}

TEST(PlainBoard, WhereAPieceWentIsToldByHowAnEmptyPointLooks) {
    // Red's horse leaves f5 for g7; the cannon on g5 then takes it or
    // slides to f5.  Both change the same three points: f5 looks empty
    // in one, as it looked before the horse came, and not in the other.
    for (const int to : {69, 50}) {
        XQ g;
        client::BoardWatcher w;
        w.anchor(plainPicture(g), g);
        w.observe(plainPicture(g), plainGrid(), g);  // f5 seen empty
        g.placePiece(g.board[1], 50);
        g.placePiece(g.board[64], 51);
        w.anchor(plainPicture(g), g);
        ASSERT_TRUE(g.makeMove(50, 69, 1));
        XQ onScreen = g;
        ASSERT_TRUE(onScreen.makeMove(51, static_cast<unsigned char>(to), 1));
        const client::ClientCapture both = plainPicture(onScreen);
        using K = client::BoardWatcher::Outcome;
        EXPECT_EQ(w.observe(both, plainGrid(), g).kind, K::Unsettled);
        const K o = w.observe(both, plainGrid(), g);
        EXPECT_EQ(o.kind, K::Moved) << to;
        EXPECT_EQ(o.move, 51 * 256 + to);
    }
}

TEST(PlainBoard, ABoardThatMarksTheWayOfAMoveStillShowsOurMove) {
    // Marks over the squares the cannon passed: only marks explain them.
    XQ g;
    client::BoardWatcher w;
    w.anchor(plainPicture(g), g);
    ASSERT_TRUE(g.makeMove(25, 22, 1));
    const client::ClientCapture marked = plainPicture(g, squares({23, 24}));
    using K = client::BoardWatcher::Outcome;
    EXPECT_EQ(w.observe(marked, plainGrid(), g).kind, K::Unsettled);
    EXPECT_EQ(w.observe(marked, plainGrid(), g).kind, K::Shows);
    // A mark on a square no move has passed explains nothing.
    const client::ClientCapture stray = plainPicture(g, squares({23, 24, 40}));
    w.observe(stray, plainGrid(), g);
    EXPECT_EQ(w.observe(stray, plainGrid(), g).kind, K::Unexplained);
}

TEST(BoardSquares, ContentAndMarks) {
    XQ a, b;
    ASSERT_TRUE(b.makeMove(25, 22, 1));
    EXPECT_EQ(client::differingSquares(a.board, b.board), squares({25, 22}));
    // Two pieces of one kind and side look alike: swapping them shows nothing.
    XQ c;
    std::swap(c.board[0], c.board[8]);
    EXPECT_TRUE(client::differingSquares(a.board, c.board).none());
    EXPECT_EQ(client::moveMarks(1, 20), squares({1, 2, 10, 11, 19, 20}));
    EXPECT_EQ(client::moveMarks(25, 22), squares({22, 23, 24, 25}));
    EXPECT_TRUE(client::moveMarks(255, 3).none());
}

}  // namespace
