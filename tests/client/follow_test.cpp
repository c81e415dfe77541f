// The follow loop against a board program of the test's own: a window on a
// fake desktop whose pictures are drawn from that program's position, and
// which plays the moves clicked on it.  Its replies come at once, in the
// same picture as the move they answer.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "client/follow.h"
#include "client/outside_window.h"
#include "client/position_reading.h"
#include "client/send_move.h"
#include "client/x11_window_system.h"
#include "position/fen.h"
#include "tests/client/board_pictures.h"
#include "tests/client/fake_desktop.h"

namespace {

// The other program: its position, drawn on request, and the clicks it
// takes as moves.  `replies` are answered at once, one per move taken.
// Its board may be zoomed (drawn `zoom` times as large, its top-left
// corner moved by `shift` pixels), as a browser zooms a page.
struct BoardProgram : FakeDesktop {
    XQ game;
    std::vector<MoveCode> replies;
    bool takesClicks = true;
    int pressed = -1;
    std::vector<MoveCode> taken;
    client::SquareSet marked;
    // When set, the picture this board shows whatever its game.
    client::ClientCapture picture;
    double zoom = 1;
    int shift = 0;

    BoardProgram() {
        add("Board", {0, 0, 480, 520});
        game.setInitialPosition();
    }
    bool captureClient(client::WindowId, const client::WindowRect& r,
                       std::vector<std::uint32_t>& colours) override {
        XQ shown(game);
        shown.gotoEnd();
        client::ClientCapture c = picture.width ? picture : boards::drawBoard(shown.board);
        // A mark this board draws over a point (a magenta square).
        for (int sq = 0; sq < 90; ++sq) {
            if (!marked[sq]) continue;
            const client::PixelPoint at = boards::drawnGrid().point[sq];
            for (int y = at.y - 12; y <= at.y + 12; ++y)
                for (int x = at.x - 12; x <= at.x + 12; ++x) {
                    if (x < 0 || y < 0 || x >= c.width || y >= c.height) continue;
                    unsigned char* p = &c.pixels[(static_cast<size_t>(y) * c.width + x) * 3];
                    p[0] = 220, p[1] = 0, p[2] = 220;
                }
        }
        const int w = r.right - r.left, h = r.bottom - r.top;
        colours.assign(static_cast<size_t>(w) * h, 0x505050);
        // Each pixel is the board's drawing at its place, blended from the
        // four pixels round it, as a browser scales.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const double sx = (x - shift) / zoom, sy = (y - shift) / zoom;
                const int x0 = static_cast<int>(sx), y0 = static_cast<int>(sy);
                if (sx < 0 || sy < 0 || x0 + 1 >= c.width || y0 + 1 >= c.height) continue;
                const double fx = sx - x0, fy = sy - y0;
                std::uint32_t rgb = 0;
                for (int k = 0; k < 3; ++k) {
                    const auto at = [&](int px, int py) {
                        return c.pixels[(static_cast<size_t>(py) * c.width + px) * 3 + k];
                    };
                    const double v = (at(x0, y0) * (1 - fx) + at(x0 + 1, y0) * fx) * (1 - fy) +
                                     (at(x0, y0 + 1) * (1 - fx) + at(x0 + 1, y0 + 1) * fx) * fy;
                    rgb |= static_cast<std::uint32_t>(v + 0.5) << (8 * k);
                }
                colours[static_cast<size_t>(y) * w + x] = rgb;
            }
        return true;
    }
    void mouseEvent(int flags, int x, int y) override {
        FakeDesktop::mouseEvent(flags, x, y);
        if (!(flags & client::kMouseLeftDown) || !takesClicks) return;
        const double px = (client::absoluteToPixel(x, 1024) - shift) / zoom;
        const double py = (client::absoluteToPixel(y, 768) - shift) / zoom;
        const client::BoardGrid g = boards::drawnGrid();
        int square = -1;
        for (int sq = 0; sq < 90; ++sq)
            if (std::abs(g.point[sq].x - px) <= 4 && std::abs(g.point[sq].y - py) <= 4) square = sq;
        if (pressed < 0) {
            pressed = square;
            return;
        }
        const int from = pressed;
        pressed = -1;
        if (!game.makeMove(static_cast<unsigned char>(from), static_cast<unsigned char>(square), 1))
            return;
        taken.push_back(moveCode(from, square));
        if (!replies.empty()) {
            const MoveCode r = replies.front();
            replies.erase(replies.begin());
            EXPECT_TRUE(game.makeMove(moveFrom(r), moveTo(r), 1)) << "a reply the test chose badly";
        }
    }
};

MoveCode move(const char* text) {
    return moveCode(squareOf(text[1] - '0', text[0] - 'A'), squareOf(text[4] - '0', text[3] - 'A'));
}

struct Follow : ::testing::Test {
    BoardProgram board;
    XQ ours;
    std::vector<std::string> said;
    // The engine's answers to the moves read, clicked at once (a prepared
    // answer), one per move read.
    std::vector<MoveCode> answers;
    int offered = -2;
    std::vector<int> takenSide;

    void SetUp() override {
        client::setWindowSystem(&board);
        client::setScreenCapture(&board);
        client::ClientSettings& s = client::clientSettings();
        s = {};
        s.targetTitle = "Board";
        s.corner1X = boards::kDrawnMargin, s.corner1Y = boards::kDrawnMargin;
        s.corner2X = boards::kDrawnMargin + 8 * boards::kDrawnPitch;
        s.corner2Y = boards::kDrawnMargin + 9 * boards::kDrawnPitch;
        s.readSide = 1;
        ours.setInitialPosition();
        client::FollowHooks h;
        h.game = &ours;
        h.canRead = [](int) { return true; };
        h.enterMove = [this](int from, int to) {
            if (!ours.makeMove(static_cast<unsigned char>(from), static_cast<unsigned char>(to), 1))
                return false;
            if (!answers.empty()) {
                const MoveCode a = answers.front();
                answers.erase(answers.begin());
                EXPECT_TRUE(ours.makeMove(moveFrom(a), moveTo(a), 1));
                client::playOnOutsideClient(ours, a);
            }
            return true;
        };
        h.say = [this](const char* text) { said.push_back(text); };
        h.askTakePosition = [this](const char*, int likely) {
            offered = likely;
            return likely;
        };
        h.takePosition = [this](const PieceCode* b, int side) {
            takenSide.push_back(side);
            unsigned char list[32];
            for (unsigned char& l : list) l = kNoSquare;
            for (int sq = 0; sq < 90; ++sq)
                if (b[sq]) list[b[sq] - 2] = static_cast<unsigned char>(sq);
            ours.loadLocations(list);
            if (side == 1) ours.passMove();
            return true;
        };
        client::startScreenLink(std::move(h));
        client::setFollowing(true);
    }
    void TearDown() override {
        client::setFollowing(false);
        client::setWindowSystem(nullptr);
        client::setScreenCapture(nullptr);
        client::clientSettings() = {};
        client::useWindow(0);
    }
    // Enough watch steps for a picture to be read twice.
    void watch() {
        for (int i = 0; i < 4; ++i) client::watchStep();
    }
    // Our engine's move, made on our game and clicked.
    int play(MoveCode m) {
        EXPECT_TRUE(ours.makeMove(moveFrom(m), moveTo(m), 1));
        return client::playOnOutsideClient(ours, m);
    }
    std::string moves() const {
        std::string text;
        for (int i = 0; i < ours.historyLength; ++i) {
            const MoveEntry& e = ours.history[i];
            text += std::string(text.empty() ? "" : " ") + static_cast<char>('A' + e.from % 9) +
                    std::to_string(e.from / 9) + "-" + static_cast<char>('A' + e.to % 9) +
                    std::to_string(e.to / 9);
        }
        return text;
    }
    // The corners in use are those of the board drawn `zoom` times as
    // large from `shift`.
    void expectCornersAt(double zoom, int shift) const {
        const client::ClientSettings& s = client::clientSettings();
        const client::BoardGrid g = boards::drawnGrid();
        EXPECT_NEAR(s.corner1X, shift + g.point[81].x * zoom, 2);
        EXPECT_NEAR(s.corner1Y, shift + g.point[81].y * zoom, 2);
        EXPECT_NEAR(s.corner2X, shift + g.point[8].x * zoom, 2);
        EXPECT_NEAR(s.corner2Y, shift + g.point[8].y * zoom, 2);
    }
    std::string allSaid() const {
        std::string text;
        for (const std::string& s : said) text += s;
        return text;
    }
};

// The reply comes at once: the first picture after our click already shows
// both moves, which are read as our move and the reply.
TEST_F(Follow, AReplyInTheSamePictureAsOurMoveIsRead) {
    watch();
    board.replies = {move("H9-G7")};
    ASSERT_EQ(play(move("H2-E2")), 1);
    EXPECT_EQ(board.taken, std::vector<MoveCode>{move("H2-E2")});
    watch();
    EXPECT_EQ(moves(), "H2-E2 H9-G7") << allSaid();
}

// A prepared answer is clicked the moment the reply is read, and its own
// reply comes at once again: every picture is two plies on.
TEST_F(Follow, PreparedAnswersAndInstantRepliesFollowEachOther) {
    watch();
    board.replies = {move("H9-G7"), move("I9-H9"), move("B9-C7")};
    answers = {move("H0-G2"), move("I0-H0")};
    ASSERT_EQ(play(move("H2-E2")), 1);
    for (int i = 0; i < 4; ++i) watch();
    EXPECT_EQ(moves(), "H2-E2 H9-G7 H0-G2 I9-H9 I0-H0 B9-C7") << allSaid();
    EXPECT_EQ(board.taken.size(), 3u);
}

// The board does not show our game (a piece gone): our move is not
// clicked, and it is clicked once the board agrees again.
TEST_F(Follow, NothingIsClickedOnABoardThatDisagrees) {
    watch();
    XQ saved(board.game);
    board.game.removePieceOn(squareOf(3, 0));  // red's pawn on A3
    EXPECT_EQ(play(move("H2-E2")), 0);
    EXPECT_TRUE(board.events.empty());
    EXPECT_NE(allSaid().find("H2-E2 is clicked once it shows our game"), std::string::npos)
        << allSaid();
    board.game = saved;
    watch();
    EXPECT_EQ(board.taken, std::vector<MoveCode>{move("H2-E2")});
}

// A board far from ours: the points are named up to a few and counted
// beyond, and every message fits the pane whole.
TEST_F(Follow, ABoardFarFromOursIsSaidInMessagesThatFit) {
    watch();
    for (int sq : {0, 8, 19, 25, 27, 29, 31, 33, 35, 54}) board.game.removePieceOn(sq);
    EXPECT_EQ(play(move("H2-E2")), 0);
    EXPECT_TRUE(board.events.empty());
    EXPECT_NE(allSaid().find("a0 i0 b2 h2 a3 c3 and 4 more"), std::string::npos) << allSaid();
    for (const std::string& s : said) {
        EXPECT_LE(s.size(), 127u) << s;
        EXPECT_EQ(s.back(), '\n') << s;
    }
}

// Follow turned on while the board shows a game four plies on: said, and
// its position offered with the side to move the board suggests (none is
// in check: the side not read, red), then taken.
TEST_F(Follow, ABoardShowingAnotherPositionIsOfferedIntoOurGame) {
    for (const char* m : {"H2-E2", "H9-G7", "H0-G2", "I9-H9"})
        ASSERT_TRUE(board.game.makeMove(moveFrom(move(m)), moveTo(move(m)), 1));
    client::setFollowing(true);
    watch();
    EXPECT_NE(allSaid().find("shows another position"), std::string::npos) << allSaid();
    EXPECT_EQ(offered, 0);
    ASSERT_EQ(takenSide, std::vector<int>{0});
    XQ atEnd(board.game);
    atEnd.gotoEnd();
    for (int sq = 0; sq < 90; ++sq)
        EXPECT_EQ(client::lookOf(ours.board[sq]), client::lookOf(atEnd.board[sq])) << sq;
    // From there on the game goes on as usual.
    board.replies = {move("B9-C7")};
    ASSERT_EQ(play(move("B0-C2")), 1);
    watch();
    EXPECT_EQ(moves(), "B0-C2 B9-C7") << allSaid();
}

// Follow turned on while the board shows red's rooks and cannons on points
// either reaches alike: which is which is said, and no position is offered.
TEST_F(Follow, KindsThatCannotBeToldAreSaidAndNothingIsOffered) {
    const std::pair<const char*, const char*> shifts[] = {{"A0", "C4"}, {"I0", "G4"}, {"B2", "D5"}, {"H2", "F5"}};
    for (const auto& m : shifts) {
        const int from = squareOf(m.first[1] - '0', m.first[0] - 'A'), to = squareOf(m.second[1] - '0', m.second[0] - 'A');
        board.game.board[to] = board.game.board[from];
        board.game.board[from] = 0;
    }
    client::setFollowing(true);
    for (int i = 0; i < 3; ++i) watch();
    EXPECT_NE(allSaid().find("the red rook and red cannon cannot be told apart at c4 g4 d5 f5"), std::string::npos)
        << allSaid();
    EXPECT_NE(allSaid().find("set its position up in our game (Edit), then press Follow again"), std::string::npos);
    EXPECT_EQ(offered, -2);
    EXPECT_TRUE(takenSide.empty());
    EXPECT_EQ(allSaid().find("is now our game"), std::string::npos) << allSaid();
}

// The looks of black's one rook were learned with a mark over it; once the
// mark is gone its point reads as no look, while the rest of the board shows
// black's reply: the rook's look is learned again from the board at rest and
// the reply is taken, long before the board would be given up as unreadable.
TEST_F(Follow, APointLearnedUnderAMarkIsReadAgainOnceTheMarkIsGone) {
    for (XQ* g : {&ours, &board.game}) {
        g->removePieceOn(squareOf(9, 8));  // black's rook on i9
        ASSERT_TRUE(g->makeMove(moveFrom(move("H2-E2")), moveTo(move("H2-E2")), 1));
    }
    board.marked[squareOf(9, 0)] = true;
    client::setFollowing(true);
    watch();
    ASSERT_EQ(allSaid(), "");
    board.marked.reset();
    ASSERT_TRUE(board.game.makeMove(moveFrom(move("H9-G7")), moveTo(move("H9-G7")), 1));
    watch();
    watch();
    EXPECT_EQ(moves(), "H2-E2 H9-G7") << allSaid();
}

// Follow turned on with our game at the opening while real xboard boards
// show games under way: each is offered as it stands.
XQ played(std::initializer_list<const char*> moves) {
    XQ g;
    for (const char* m : moves) EXPECT_TRUE(g.makeMove(moveFrom(move(m)), moveTo(move(m)), 1)) << m;
    return g;
}

TEST_F(Follow, XboardBoardsUnderWayAreOfferedAsTheyStand) {
    XQ far;
    ASSERT_TRUE(loadFen(far, "r2akar2/9/1cn1b2c1/pC2p3p/2b2n3/6B2/P3P3P/2N1B1NC1/9/R2AKA2R b - - 0 11"));
    const struct {
        const char* picture;
        XQ shown;
    } cases[] = {
        {"mid-cannons.png", played({"B2-B9", "C6-C5", "H2-H9"})},
        {"mid-knights.png", played({"B0-C2", "C6-C5", "H0-G2"})},
        {"mid-cannon-c2.png", played({"B2-C2", "C6-C5", "H2-H9"})},
        {"far-knights.png", far},
    };
    client::ClientSettings& s = client::clientSettings();
    s.corner1X = 17, s.corner1Y = 91, s.corner2X = 257, s.corner2Y = 361;
    for (const auto& c : cases) {
        // The window's picture in the top-left corner of the board's window.
        const client::ClientCapture shot = boards::load(c.picture);
        board.picture.width = 348, board.picture.height = 384;
        board.picture.pixels.assign(348 * 384 * 3, 200);
        for (int y = 0; y < shot.height; ++y)
            std::copy_n(&shot.pixels[static_cast<size_t>(y) * shot.width * 3], shot.width * 3,
                        &board.picture.pixels[static_cast<size_t>(y) * 348 * 3]);
        ours.setInitialPosition();
        takenSide.clear();
        said.clear();
        client::setFollowing(true);
        watch();
        EXPECT_EQ(takenSide.size(), 1u) << c.picture << ": " << allSaid();
        XQ shown(c.shown);
        shown.gotoEnd();
        for (int sq = 0; sq < 90; ++sq)
            EXPECT_EQ(client::lookOf(ours.board[sq]), client::lookOf(shown.board[sq])) << c.picture << " " << sq;
    }
}

// The board zoomed in while our engine thinks: found again before our move
// is clicked, which goes to the points where they are now drawn.  Then
// zoomed out as the reply to our next move comes: the picture shows our
// move and the reply at the new size, and both are taken once the board
// is found again.
TEST_F(Follow, AZoomedBoardIsFoundAgainAndPlayGoesOn) {
    watch();
    board.replies = {move("H9-G7"), move("I9-H9")};
    ASSERT_EQ(play(move("H2-E2")), 1);
    watch();
    ASSERT_EQ(moves(), "H2-E2 H9-G7") << allSaid();
    board.zoom = 1.25, board.shift = 12;
    ASSERT_EQ(play(move("H0-G2")), 1) << allSaid();
    EXPECT_EQ(board.taken, (std::vector<MoveCode>{move("H2-E2"), move("H0-G2")}));
    expectCornersAt(1.25, 12);
    watch();
    EXPECT_EQ(moves(), "H2-E2 H9-G7 H0-G2 I9-H9") << allSaid();

    board.replies = {move("B9-C7")};
    ASSERT_EQ(play(move("I0-H0")), 1);
    board.zoom = 0.8, board.shift = 4;
    // The board is looked for elsewhere once it has read as no position of
    // ours for a second.
    for (int i = 0; i < 40 && ours.historyLength < 6; ++i) {
        client::watchStep();
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_EQ(moves(), "H2-E2 H9-G7 H0-G2 I9-H9 I0-H0 B9-C7") << allSaid();
    EXPECT_EQ(board.taken.size(), 3u);
    expectCornersAt(0.8, 4);
    EXPECT_EQ(allSaid().find("nothing is clicked"), std::string::npos) << allSaid();
}

}  // namespace
