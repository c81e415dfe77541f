// The engine's tree search: a root search over a prepared move list, a
// negamax alpha-beta search with null windows, check extension, null move,
// frontier futility, internal iterative deepening and repetition rules, and a
// capture-only quiescence search.  The driver (engine/driver.h) fills the
// root list of engineState and calls startRootSearch per iteration.
// All scores are from the side to move's point of view.
#pragma once

#include <cstdint>

#include "engine/movegen.h"
#include "engine/state.h"
#include "engine/ttable.h"
#include "engine/xqai.h"

int startRootSearch(XQAI& e, int depth, int alpha, int beta);
int searchRoot(XQAI& e, int depth, int alpha, int beta);  // fail-hard
int searchNode(XQAI& e, int depth, int alpha, int beta);  // fail-soft
int quiesce(XQAI& e, int qdepth, int alpha, int beta);

// 1 when the side to move n plies back (0..3) was in check; memoised.
int isInCheck(XQAI& e, int n);
// True when the side to move can capture the enemy king now.
bool canCaptureKing(const XQAI& e);
// True when a knight, rook, cannon or pawn of attacker could take a piece on
// square (kings, advisors and elephants are not asked).
bool squareAttackedBy(const XQAI& e, int square, int attacker);
// Moves entry i of the root list forward past the entries it now beats.
void promoteRootMove(int i);
