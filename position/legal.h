// Full legality on top of the movement rules: the moves of the side to move
// that do not leave its own king capturable (facing kings included), and a
// perft count over them.  Used to check the engine's generators.
#pragma once

#include <cstdint>

#include "position/xq.h"

// No Xiangqi position has more pseudo-legal moves than this.
constexpr int kMaxLegalMoves = 256;

// True when a piece of the other side could capture side's king now.
bool kingCapturable(const XQ& g, int side);

// Fills moves (move codes) and returns their count, in from/to order.
int generateLegalMoves(XQ& g, MoveCode moves[kMaxLegalMoves]);

// Number of legal move sequences of the given depth from the position.
std::uint64_t perft(XQ& g, int depth);
