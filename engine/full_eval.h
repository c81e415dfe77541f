// The evaluation of the full-strength search: material and placement blended
// between middle game and endgame by the material left, mobility of rooks,
// knights and cannons, king safety (palace defenders against the attackers
// left, rooks and cannons aimed along the king's lines, attackers by the
// palace) and the advisor and elephant pairs.  Computed from the board at each
// call; the numbers are those of engine/full_weights.h.
#pragma once

#include "engine/full_weights.h"
#include "engine/xqai.h"

// Every static value stays inside this bound, far from the mate scores.
constexpr int kFullEvalBound = 7000;

// The value of e's position for the side to move, tempo included.
int fullEvaluate(const XQAI& e, const FullWeights& w = kFullWeights);

// The value from red's point of view split into its middle-game and endgame
// parts and the phase (0 bare endgame .. kFullPhaseMax all pieces), as the
// tuning tool fits them.
constexpr int kFullPhaseMax = 32;
struct EvalParts {
    int mg;
    int eg;
    int phase;
};
EvalParts fullEvalParts(const XQAI& e, const FullWeights& w = kFullWeights);

// The value of a piece of type t for exchanges (SEE, move ordering, pruning
// margins): the middle-game piece value.
int fullPieceValue(int type);
