// Small helpers shared by the engine tests: an engine set up from a FEN text
// and move codes written as squares.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "engine/driver.h"
#include "engine/search.h"
#include "position/fen.h"

constexpr MoveCode mv(int from, int to) { return moveCode(from, to); }

// The engine in the position of fen, its incremental state rebuilt the way
// the driver does before a search (ply-0 score and key are 0, a black-to-move
// text leaves one pass at ply 0).
inline void loadEngine(XQAI& e, const char* fen) {
    ASSERT_TRUE(loadFen(e, fen)) << fen;
    e.rebuildOccupied();
}

// The root list as the driver fills it: every generated move that passes the
// blocking test, in bucket order.
inline void fillRootMoves(const XQAI& e) {
    MoveBuckets b;
    generateMoves(e, b);
    engineState.rootMoveCount = 0;
    for (int k = 0; k < kBucketCount; ++k)
        for (int j = 0; j < b.count[k]; ++j) {
            const MoveCode m = b.moves[k][j];
            if (e.board[moveFrom(m)] <= 15 && !canMove(e, moveFrom(m), moveTo(m))) continue;
            engineState.rootMoves[engineState.rootMoveCount++] = RootMove{m, 0, 0};
        }
}

// The search state of a fresh move decision at the engine's position: empty
// tables, and the root settings of a full-window root search over no moves.
inline void startDecision(XQAI& e) {
    e.rebuildOccupied();
    e.nullMovePly = 0;
    clearTables();
    e.stopFlag = 0;
    const int saved = engineState.rootMoveCount;
    engineState.rootMoveCount = 0;
    startRootSearch(e, 3, -kInfinity, kInfinity);
    engineState.rootMoveCount = saved;
}

// The position part of an engine, to show that an operation leaves it as it
// found it (history length aside: take-backs keep the moves recorded).
struct Snapshot {
    PieceCode board[90];
    unsigned char location[34];
    SquareSet occupied;
    int ply;

    explicit Snapshot(const XQAI& e) : occupied(e.occupied), ply(e.ply) {
        std::memcpy(board, e.board, sizeof board);
        std::memcpy(location, e.location, sizeof location);
    }
    void expectSame(const XQAI& e) const {
        EXPECT_EQ(0, std::memcmp(board, e.board, sizeof board));
        EXPECT_EQ(0, std::memcmp(location, e.location, sizeof location));
        EXPECT_EQ(occupied, e.occupied);
        EXPECT_EQ(ply, e.ply);
    }
};
