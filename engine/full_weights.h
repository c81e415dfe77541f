// The numbers of the full-strength evaluation: piece values and placement
// tables for the middle game and the endgame, and the weights of the terms
// beyond them (mobility, king safety, pairs).  They are plain data, kept in
// full_weights.cpp, which tools/tune rewrites after a fit; the evaluation
// (engine/full_eval.h) only reads them.
#pragma once

#include <cstdint>

// A value in the middle game and in the endgame; the evaluation blends the
// two by the material left on the board.
struct PhasedValue {
    int mg;
    int eg;
};

struct FullWeights {
    PhasedValue piece[7];               // by PieceType; the king's is 0
    std::int16_t placeMg[7][90];        // by PieceType, square seen from red
    std::int16_t placeEg[7][90];
    PhasedValue rookMobility;           // per square a rook can reach
    PhasedValue knightMobility;         // per unblocked knight move
    PhasedValue cannonMobility;         // per empty square on a cannon's rays
    PhasedValue advisorPair;            // both advisors kept
    PhasedValue elephantPair;           // both elephants kept
    PhasedValue missingDefender;        // per advisor or elephant lost, times
                                        // the enemy attackers (below)
    PhasedValue rookOnKingFile;         // enemy rook, nothing of ours between
    PhasedValue cannonScreen;           // enemy cannon aiming at the king past one screen
    PhasedValue hollowCannon;           // enemy cannon on the king's file, no screen at all
    PhasedValue attackerNearKing;       // enemy knight or crossed pawn by the palace
    int tempo;                          // for the side to move
};

extern const FullWeights kFullWeights;
