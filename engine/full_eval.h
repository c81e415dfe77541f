// The evaluation of the full-strength search: material and placement blended
// between middle game and endgame by the material left, mobility of rooks,
// knights and cannons, king safety (palace defenders against the attackers
// left, rooks and cannons aimed along the king's lines, attackers by the
// palace) and the advisor and elephant pairs.  Computed from the board at each
// call; the numbers are those of engine/full_weights.h.  The value is linear
// in the weights for a given phase, which the tuning tool relies on: it
// reads the terms of a position as features.
#pragma once

#include "engine/full_weights.h"
#include "engine/xqai.h"

// Every static value stays inside this bound, far from the mate scores.
constexpr int kFullEvalBound = 7000;
// The phase runs from 0 (no rook, knight or cannon left) to this.
constexpr int kFullPhaseMax = 32;

// The value of e's position for the side to move, tempo included.
int fullEvaluate(const XQAI& e, const FullWeights& w = kFullWeights);

// One term of the value from red's point of view: the weight (an index into
// weightArray) and how often it counts, negative for black's.
struct EvalFeature {
    int weight;
    int count;
};
constexpr int kMaxEvalFeatures = 160;
// The terms of e's position into out; returns their number and sets phase.
// Blending each weight's two parts by phase and adding up gives the value
// fullEvaluate gives (before its bound, from red's point of view).
int fullEvalFeatures(const XQAI& e, EvalFeature* out, int& phase);

// The value of a piece of type t for exchanges (SEE, move ordering, pruning
// margins): the middle-game piece value.
inline int fullPieceValue(int type) { return kFullWeights.piece[type].mg; }
