// Position, history and board edits of XQ.
#include <gtest/gtest.h>

#include <cstring>

#include "position/xq.h"

namespace {

constexpr unsigned char kInitialList[32] = {4,  85, 3,  84, 5,  86, 2,  83, 6,  87, 1,
                                            82, 7,  88, 0,  81, 8,  89, 19, 64, 25, 70,
                                            31, 58, 29, 56, 33, 60, 27, 54, 35, 62};

bool sameGame(const XQ& a, const XQ& b) {
    return a.ply == b.ply && a.historyLength == b.historyLength &&
           std::memcmp(a.board, b.board, 90) == 0 && std::memcmp(a.location, b.location, 34) == 0 &&
           std::memcmp(a.history, b.history, sizeof(MoveEntry) * a.historyLength) == 0;
}

TEST(XQ, InitialLocations) {
    XQ g;
    unsigned char list[32];
    int side = -1;
    g.exportLocations(list, side);
    EXPECT_EQ(0, std::memcmp(list, kInitialList, 32));
    EXPECT_EQ(0, side);
    EXPECT_EQ(255, g.location[0]);
    EXPECT_EQ(255, g.location[1]);
}

TEST(XQ, RefusedMovesChangeNothing) {
    struct {
        int from, to;
    } refused[] = {
        {81, 72},  // black moves first
        {40, 49},  // empty square
        {0, 1},    // onto an own piece
        {0, 90},   // off the board
        {0, 20},   // not a rook move
    };
    for (auto r : refused) {
        XQ g, before;
        EXPECT_EQ(0, g.makeMove(static_cast<unsigned char>(r.from),
                                static_cast<unsigned char>(r.to), XQ::kValidate));
        EXPECT_TRUE(sameGame(g, before)) << r.from << "->" << r.to;
    }
}

TEST(XQ, CaptureIsTakenBackAndReplayed) {
    XQ g;
    ASSERT_EQ(1, g.makeMove(19, 82, XQ::kValidate));  // cannon over the screen takes the knight
    EXPECT_EQ(13, g.history[0].captured);
    EXPECT_EQ(255, g.location[13]);
    ASSERT_EQ(1, g.stepBack());
    EXPECT_EQ(13, g.board[82]);
    EXPECT_EQ(82, g.location[13]);
    EXPECT_EQ(20, g.board[19]);
    ASSERT_EQ(1, g.stepForward());
    EXPECT_EQ(255, g.location[13]);
    EXPECT_EQ(82, g.location[20]);
    EXPECT_EQ(0, g.stepForward());
}

TEST(XQ, NewMoveCutsTheReplayableTail) {
    XQ g;
    ASSERT_TRUE(g.makeMove(25, 22, XQ::kValidate));
    ASSERT_TRUE(g.makeMove(88, 69, XQ::kValidate));
    ASSERT_TRUE(g.makeMove(7, 24, XQ::kValidate));
    g.stepBack();
    g.stepBack();
    EXPECT_EQ(3, g.historyLength);
    ASSERT_TRUE(g.makeMove(82, 65, XQ::kValidate));  // black's other knight instead
    EXPECT_EQ(2, g.historyLength);
    EXPECT_EQ(0, g.stepForward());
}

TEST(XQ, PassChangesOnlyThePly) {
    XQ g, start;
    ASSERT_EQ(1, g.passMove());
    EXPECT_EQ(255, g.history[0].from);
    EXPECT_EQ(255, g.history[0].to);
    EXPECT_EQ(0, g.history[0].captured);
    EXPECT_EQ(1, g.sideToMove());
    EXPECT_EQ(0, std::memcmp(g.board, start.board, 90));
    g.stepBack();
    EXPECT_EQ(0, g.ply);
    EXPECT_EQ(0, std::memcmp(g.location, start.location, 34));
    g.stepForward();
    EXPECT_EQ(1, g.ply);
    EXPECT_EQ(0, std::memcmp(g.board, start.board, 90));
}

TEST(XQ, StepsAndGotoStayInTheHistory) {
    XQ g;
    EXPECT_EQ(0, g.stepBack());
    ASSERT_TRUE(g.makeMove(25, 22, XQ::kValidate));
    ASSERT_TRUE(g.makeMove(88, 69, XQ::kValidate));
    EXPECT_EQ(1, g.gotoPly(7));
    EXPECT_EQ(2, g.ply);
    EXPECT_EQ(1, g.gotoPly(1));
    EXPECT_EQ(1, g.ply);
    EXPECT_EQ(22, g.board[22]);
    EXPECT_EQ(15, g.board[88]);
    g.gotoStart();
    EXPECT_EQ(0, g.ply);
    g.gotoEnd();
    EXPECT_EQ(2, g.ply);
}

TEST(XQ, HistoryIsBoundedAtTheLongestGame) {
    XQ g;
    // Rooks shuffle back and forth: 1000 legal moves.
    const unsigned char shuffle[4][2] = {{0, 9}, {81, 72}, {9, 0}, {72, 81}};
    for (int i = 0; i < XQ::kMaxPly; ++i)
        ASSERT_EQ(1, g.makeMove(shuffle[i % 4][0], shuffle[i % 4][1], XQ::kValidate)) << i;
    EXPECT_EQ(XQ::kMaxPly, g.ply);
    const MoveEntry beyond = g.history[XQ::kMaxPly];
    EXPECT_EQ(0, g.makeMove(0, 9, XQ::kValidate));
    EXPECT_EQ(0, g.makeMove(0, 9, 0));
    EXPECT_EQ(0, g.passMove());
    EXPECT_EQ(XQ::kMaxPly, g.historyLength);
    EXPECT_EQ(0, std::memcmp(&beyond, &g.history[XQ::kMaxPly], sizeof beyond));
    XQ copy(g);
    EXPECT_TRUE(sameGame(copy, g));
}

TEST(XQ, BoardEdits) {
    XQ g;
    g.placePiece(20, 0);  // cannon onto the rook's square
    EXPECT_EQ(255, g.location[16]);
    EXPECT_EQ(0, g.board[19]);
    EXPECT_EQ(20, g.board[0]);
    g.placePieceAt(16, 4, 4);
    EXPECT_EQ(40, g.location[16]);
    g.movePiece(40, 40);  // equal squares: off the board
    EXPECT_EQ(255, g.location[16]);
    EXPECT_EQ(0, g.board[40]);
    g.movePiece(40, 4);  // empty source just empties the target
    EXPECT_EQ(0, g.board[4]);
    EXPECT_EQ(255, g.location[2]);
    g.movePiece(0, 1);  // onto a piece: it goes off the board
    EXPECT_EQ(20, g.board[1]);
    EXPECT_EQ(255, g.location[12]);
    g.removePieceAt(0, 1);
    EXPECT_EQ(255, g.location[20]);
    g.removePiece(3);
    EXPECT_EQ(0, g.board[85]);
    for (int c = 2; c < 34; ++c) {
        if (g.location[c] != 255) {
            EXPECT_EQ(c, g.board[g.location[c]]) << c;
        }
    }
}

TEST(XQ, LoadLocationsEmptiesTheHistory) {
    XQ g;
    ASSERT_TRUE(g.makeMove(25, 22, XQ::kValidate));
    unsigned char list[32];
    std::memcpy(list, kInitialList, 32);
    list[22] = 255;  // pawn 24 off the board
    g.loadLocations(list);
    EXPECT_EQ(0, g.ply);
    EXPECT_EQ(0, g.historyLength);
    EXPECT_EQ(255, g.location[24]);
    EXPECT_EQ(0, g.board[31]);
    EXPECT_EQ(20, g.board[19]);
    EXPECT_EQ(255, g.location[0]);
    EXPECT_EQ(255, g.location[1]);
}

TEST(XQ, MoveAtGoesThroughTheVirtualSlot) {
    struct Counting : XQ {
        int calls = 0;
        int makeMove(unsigned char from, unsigned char to, int check) override {
            ++calls;
            return XQ::makeMove(from, to, check);
        }
    } g;
    EXPECT_EQ(1, g.makeMoveAt(0, 1, 2, 2, XQ::kValidate));
    EXPECT_EQ(1, g.makeMoveText("H9-G7"));
    EXPECT_EQ(2, g.calls);
}

}  // namespace
