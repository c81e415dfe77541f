// The engine's tree search: a root search over a prepared move list, a
// negamax alpha-beta search with null windows, check extension, null move,
// frontier futility, internal iterative deepening and repetition rules, and a
// capture-only quiescence search.  Owned by the engine engineer; the driver
// (engine/driver.h) fills rootMoves and calls startRootSearch per iteration.
// All scores are from the side to move's point of view.
#pragma once

#include <cstdint>

#include "engine/movegen.h"
#include "engine/ttable.h"
#include "engine/xqai.h"

struct RootMove {
    MoveCode move;
    int lastScore;    // score of the last search of this move
    int raisedScore;  // that score if it raised alpha, else -20000
};

// The root list, filled by the driver before the first root search of a move
// decision (every generated move fits).
extern RootMove rootMoves[kMaxMoves];
extern int rootMoveCount;

// Per-ply check memo: 0 unknown, 1 in check, -1 not; cleared per root search.
extern int checkMemo[kPlyCapacity];
extern int sidePieceCount[2];  // pieces per side at the root, kings included
extern int rootWindow;         // beta - alpha of the root call
extern int rootSide;           // side to move at the root

// Number of searchNode and quiesce calls.  Plain counter; whoever wants a
// count for one search resets it first.
extern std::uint64_t searchNodeCount;

int startRootSearch(XQAI& e, int depth, int alpha, int beta);
int searchRoot(XQAI& e, int depth, int alpha, int beta);  // fail-hard
int searchNode(XQAI& e, int depth, int alpha, int beta);  // fail-soft
int quiesce(XQAI& e, int qdepth, int alpha, int beta);

// 1 when the side to move n plies back (0..3) was in check; memoised.
int isInCheck(XQAI& e, int n);
// True when the side to move can capture the enemy king now.
bool canCaptureKing(const XQAI& e);
// Moves entry i of rootMoves forward past the entries it now beats.
void promoteRootMove(int i);
