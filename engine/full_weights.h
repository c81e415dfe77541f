// The numbers of the full-strength evaluation: piece values, placement tables
// and the weights of the terms beyond them (mobility, king safety, pairs),
// each a middle-game and an endgame value.  They are plain data, kept in
// full_weights.cpp, which the tuning tool (tools/tune) rewrites after a fit;
// the evaluation (engine/full_eval.h) only reads them.
#pragma once

// A value in the middle game and in the endgame; the evaluation blends the
// two by the material left on the board.
struct PhasedValue {
    int mg;
    int eg;
};

// Every member is a PhasedValue, so that the weights can be walked as one
// array of kFullWeightCount values (the tuning tool fits them so).
struct FullWeights {
    PhasedValue piece[7];        // by PieceType; the king's is 0
    PhasedValue place[7][90];    // by PieceType, square seen from red
    PhasedValue rookMobility;    // per square a rook can reach
    PhasedValue knightMobility;  // per unblocked knight move
    PhasedValue cannonMobility;  // per empty square on a cannon's lines
    PhasedValue advisorPair;     // both advisors kept
    PhasedValue elephantPair;    // both elephants kept
    PhasedValue missingDefender; // per advisor or elephant lost, times the enemy attackers
    PhasedValue rookOnKingFile;  // an enemy rook on the king's file
    PhasedValue cannonScreen;    // an enemy cannon aiming at the king past two pieces
    PhasedValue hollowCannon;    // an enemy cannon on the king's line, nothing between
    PhasedValue attackerNearKing;  // an enemy knight or crossed pawn by the palace
    PhasedValue tempo;           // for the side to move
    PhasedValue attackPairs;     // per pair of pieces at the enemy king (by the palace or aimed at it)
};

constexpr int kFullWeightCount = static_cast<int>(sizeof(FullWeights) / sizeof(PhasedValue));
constexpr int kFullScalarWeights = kFullWeightCount - 7 - 7 * 90;

inline PhasedValue* weightArray(FullWeights& w) { return reinterpret_cast<PhasedValue*>(&w); }
inline const PhasedValue* weightArray(const FullWeights& w) {
    return reinterpret_cast<const PhasedValue*>(&w);
}

extern const FullWeights kFullWeights;
