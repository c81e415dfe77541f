// Checks on a position set up by hand (the position editor, a pasted
// position): whether any game could have reached it, as far as the engine
// and the rules depend on it.  A board here is 90 piece codes of which only
// the side and the kind count, so one code may stand on several squares (a
// board gathered from elsewhere); the checks count kinds, not codes.
#pragma once

#include <string>

#include "position/xq.h"

// How many pieces of each kind (king .. pawn) a side owns.
inline constexpr int kPiecesOfKind[7] = {1, 2, 2, 2, 2, 2, 5};

// Why no game reaches this board with sideToMove (0 red, 1 black) to move,
// or "" when nothing is wrong.  The first problem found is named, in this
// order: too many pieces of a kind, a missing king, a king or advisor off
// its palace points, an elephant off its seven points, a pawn behind its
// start row or beside its files before the river, kings facing on an open
// file, the side to move able to take the other king.
std::string setupProblem(const PieceCode board[90], int sideToMove);

// Why a piece of that code's side and kind may not stand on `square` in
// any game (outside its palace, off its points, a pawn behind its start
// row or off its file before the river), or "".
std::string placeProblem(int code, int square);

// A piece code of that side and kind not on g's board, or 0 when all of
// them are.
int freePieceCode(const XQ& g, int side, int kind);

// A square in coordinate form, column letter and row digit ("e0").
std::string squareName(int square);
