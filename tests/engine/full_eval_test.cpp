// The full-strength evaluation: the same value for a position and its colour
// mirror, the terms the tuning tool reads adding up to the value, material
// counting.
#include "engine/full_eval.h"

#include <gtest/gtest.h>

#include <string>

#include "position/fen.h"

namespace {

const char* const kPositions[] = {
    "rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAKABNR w",
    "3akab2/1c3r3/4b1n2/p2Cp4/2P3p1p/PR1N1n3/4c1P1P/2C6/8N/2BAKAB2 b",
    "1n1aknb2/4a4/4b3c/p7p/4p4/2R6/P7P/4C1C2/N3Ar3/2BAK1B2 w",
    "3ak4/4a4/6n2/4p2r1/p5b1p/4R4/P7P/B3C4/4A4/4KAB2 w",
    "3k5/9/9/9/2n6/9/4P4/9/4A4/3AK4 b",
};

// The position with the colours exchanged: ranks reversed, case swapped,
// the other side to move.
std::string mirrored(const std::string& fen) {
    const std::size_t space = fen.find(' ');
    std::string board = fen.substr(0, space), out;
    std::size_t start = 0;
    std::string rows[10];
    for (int r = 0; r < 10; ++r) {
        const std::size_t end = board.find('/', start);
        rows[r] = board.substr(start, end == std::string::npos ? std::string::npos : end - start);
        start = end + 1;
    }
    for (int r = 9; r >= 0; --r) {
        std::string row = rows[r];
        for (char& c : row) c = std::isupper(static_cast<unsigned char>(c)) ? std::tolower(c) : std::toupper(c);
        out += row + (r ? "/" : "");
    }
    return out + (fen[space + 1] == 'w' ? " b" : " w");
}

XQAI* engineAt(const std::string& fen) {
    XQAI* e = new XQAI;
    EXPECT_TRUE(loadFen(*e, fen)) << fen;
    e->rebuildOccupied();
    return e;
}

TEST(FullEval, ColourMirrorHasTheSameValue) {
    for (const char* fen : kPositions) {
        XQAI* a = engineAt(fen);
        XQAI* b = engineAt(mirrored(fen));
        EXPECT_EQ(fullEvaluate(*a), fullEvaluate(*b)) << fen;
        delete a;
        delete b;
    }
}

TEST(FullEval, FeaturesAddUpToTheValue) {
    const PhasedValue* w = weightArray(kFullWeights);
    for (const char* fen : kPositions) {
        XQAI* e = engineAt(fen);
        EvalFeature f[kMaxEvalFeatures];
        int phase = -1;
        const int n = fullEvalFeatures(*e, f, phase);
        int pieces = 0;
        for (int code = 2; code <= 33; ++code) pieces += e->location[code] != kNoSquare;
        ASSERT_GE(n, 2 * pieces) << fen;  // at least a value and a place per piece
        ASSERT_LT(n, kMaxEvalFeatures) << fen;
        ASSERT_GE(phase, 0);
        ASSERT_LE(phase, kFullPhaseMax);
        long mg = 0, eg = 0;
        for (int i = 0; i < n; ++i) {
            ASSERT_GE(f[i].weight, 0);
            ASSERT_LT(f[i].weight, kFullWeightCount);
            mg += static_cast<long>(w[f[i].weight].mg) * f[i].count;
            eg += static_cast<long>(w[f[i].weight].eg) * f[i].count;
        }
        const int red = static_cast<int>((mg * phase + eg * (kFullPhaseMax - phase)) / kFullPhaseMax);
        EXPECT_EQ(e->sideToMove() ? -red : red, fullEvaluate(*e)) << fen;
        delete e;
    }
}

// A rook more is worth about a rook, whoever is to move.
TEST(FullEval, ExtraRookCountsForItsSide) {
    XQAI* even = engineAt("3ak4/4a4/9/9/9/9/9/9/4A4/3AK4 w");
    XQAI* rook = engineAt("3ak4/4a4/9/9/9/9/9/9/4A4/R2AK4 w");
    const int gain = fullEvaluate(*rook) - fullEvaluate(*even);
    EXPECT_GT(gain, kFullWeights.piece[4].eg / 2);
    EXPECT_LT(gain, kFullWeights.piece[4].eg * 2);
    delete even;
    delete rook;
}

}  // namespace
