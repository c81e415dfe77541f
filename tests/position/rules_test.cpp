// Movement rules on hand-set positions, one row per case.
#include <gtest/gtest.h>

#include "position/fen.h"

namespace {

struct RuleCase {
    const char* name;
    const char* fen;
    int fr, fc, tr, tc;
    int legal;
};

class MovementRule : public testing::TestWithParam<RuleCase> {};

TEST_P(MovementRule, Decides) {
    const RuleCase& c = GetParam();
    XQ g;
    ASSERT_TRUE(loadFen(g, c.fen));
    EXPECT_EQ(c.legal, g.isLegalMove(c.fr, c.fc, c.tr, c.tc));
}

constexpr const char* kStart = kStartFen;

INSTANTIATE_TEST_SUITE_P(
    Rules, MovementRule,
    testing::Values(
        RuleCase{"OffBoardDestination", kStart, 0, 0, 10, 0, 0},
        RuleCase{"OffBoardColumn", kStart, 0, 8, 0, 9, 0},
        RuleCase{"NegativeSource", kStart, -1, 0, 0, 0, 0},
        RuleCase{"OntoOwnPiece", kStart, 0, 0, 0, 1, 0},
        RuleCase{"FromEmptySquare", kStart, 4, 4, 5, 4, 0},
        RuleCase{"OntoItself", kStart, 0, 0, 0, 0, 0},
        RuleCase{"KnightLegFree", kStart, 0, 1, 2, 2, 1},
        RuleCase{"KnightLegBlocked", "4k4/9/9/9/9/9/9/9/1P7/1N2K4 w", 0, 1, 2, 2, 0},
        RuleCase{"KnightSideLegBlocked", kStart, 0, 1, 1, 3, 0},
        RuleCase{"ElephantHome", kStart, 0, 2, 2, 4, 1},
        RuleCase{"ElephantAcrossRiver", "4k4/9/9/9/9/9/2B6/9/9/4K4 w", 3, 2, 5, 4, 0},
        RuleCase{"BlackElephantAcrossRiver", "4k4/9/9/2b6/9/9/9/9/9/4K4 b", 6, 2, 4, 0, 0},
        RuleCase{"ElephantEyeBlocked", "4k4/9/9/9/9/9/9/9/3P5/2B1K4 w", 0, 2, 2, 4, 0},
        RuleCase{"CannonTwoScreens", "4k4/4c4/9/9/9/4p4/4P4/9/4C4/4K4 w", 1, 4, 8, 4, 0},
        RuleCase{"CannonOneScreen", "4k4/4c4/9/9/9/9/4P4/9/4C4/4K4 w", 1, 4, 8, 4, 1},
        RuleCase{"CannonNoScreenNoCapture", "4k4/4c4/9/9/9/9/9/9/4C4/4K4 w", 1, 4, 8, 4, 0},
        RuleCase{"CannonQuietMove", "4k4/4c4/9/9/9/9/9/9/4C4/4K4 w", 1, 4, 7, 4, 1},
        RuleCase{"RedPawnRow4Sideways", "4k4/9/9/9/9/4P4/9/9/9/4K4 w", 4, 4, 4, 5, 0},
        RuleCase{"RedPawnRow5Sideways", "4k4/9/9/9/4P4/9/9/9/9/4K4 w", 5, 4, 5, 5, 1},
        RuleCase{"RedPawnBackward", "4k4/9/9/9/4P4/9/9/9/9/4K4 w", 5, 4, 4, 4, 0},
        RuleCase{"BlackPawnForward", kStart, 6, 0, 5, 0, 1},
        RuleCase{"BlackPawnHomeSideways", kStart, 6, 0, 6, 1, 0},
        RuleCase{"FacingKingsOpenFile", "4k4/9/9/9/9/9/9/9/9/4K4 w", 0, 4, 9, 4, 1},
        RuleCase{"FacingKingsBlocked", "4k4/9/9/9/4p4/9/9/9/9/4K4 w", 0, 4, 9, 4, 0},
        RuleCase{"FacingKingsAlongRow", "9/9/9/9/9/9/9/9/9/3K1k3 w", 0, 3, 0, 5, 1},
        RuleCase{"KingLeavesPalace", "4k4/9/9/9/9/9/9/9/9/3K5 w", 0, 3, 0, 2, 0},
        RuleCase{"KingStepInPalace", "4k4/9/9/9/9/9/9/9/9/3K5 w", 0, 3, 1, 3, 1},
        RuleCase{"KingDiagonal", "4k4/9/9/9/9/9/9/9/9/3K5 w", 0, 3, 1, 4, 0},
        RuleCase{"MoveExposingKingIsStillLegalHere", "4k4/4r4/9/9/9/9/9/9/4R4/4K4 w", 1, 4, 1, 0,
                 1},
        RuleCase{"AdvisorOutsidePalaceBack", "4k4/9/9/9/9/9/9/9/2A6/4K4 w", 1, 2, 0, 3, 1},
        RuleCase{"AdvisorOutsidePalaceAway", "4k4/9/9/9/9/9/9/9/2A6/4K4 w", 1, 2, 2, 1, 0}),
    [](const testing::TestParamInfo<RuleCase>& info) { return info.param.name; });

TEST(CountBetween, CountsStrictlyBetweenAndCaps) {
    XQ g;  // start position
    EXPECT_EQ(-1, g.countBetween(0, 0, 1, 1, 1));
    EXPECT_EQ(0, g.countBetween(0, 0, 2, 0, 1));
    EXPECT_EQ(1, g.countBetween(0, 0, 6, 0, 1));  // the pawn on row 3
    EXPECT_EQ(2, g.countBetween(0, 0, 9, 0, 1));  // pawns on rows 3 and 6 (capped)
    EXPECT_EQ(2, g.countBetween(0, 8, 0, 0, 1));  // along a row, either direction
    EXPECT_EQ(6, g.countBetween(0, 0, 0, 8, 5));  // stops once past the cap
    EXPECT_EQ(7, g.countBetween(0, 0, 0, 8, 10));
}

}  // namespace
