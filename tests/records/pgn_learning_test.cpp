// Learning a small collection: which games are counted, which are skipped
// and why, and the counters each position is left with for several ply
// limits.
#include <gtest/gtest.h>

#include "../support/learning_stats.h"
#include "records/pgn_learning.h"
#include "records_test_util.h"

namespace {

const char* const kCollection =
    "[Event \"A\"]\n1. h2e2 h9g7 1-0\n"
    "[Event \"B\"]\n1. b0c2 b9c7 0-1\n"
    "[Event \"C\"]\n1. h2e2 *\n"
    "[Event \"D\"]\n1. h2e2 h2e2 1-0\n"
    "[Event \"E\"]\n[FEN \"3k5/9/9/9/9/9/9/9/4R4/4K4 w - - 0 1\"]\n1. e1f1 1-0\n"
    "[Event \"F\"]\n1-0\n"
    "[Event \"G\"]\n1. h2e2 h9g7 2. h0g2 1/2-1/2\n";

bool same(const LearningStats& a, const LearningStats& b) {
    return a.wins == b.wins && a.losses == b.losses && a.draws == b.draws && a.total == b.total;
}

class PgnLearningTest : public ScratchDir {
protected:
    LearningStats lookup(const char* moves) {
        XQ g;
        for (const char* m = moves; *m; m += 6) EXPECT_EQ(g.makeMoveText(m), 1) << m;
        LearningBase base;
        EXPECT_EQ(base.open(at("open").c_str()), 1);
        LearningStats s;
        base.lookup(g, s);
        base.close();
        return s;
    }
};

TEST_F(PgnLearningTest, CountsEachPositionUpToThePlyLimit) {
    struct Case {
        int plies;
        long positions;
        LearningStats start, afterCannon, afterKnight;
    } cases[] = {
        // Start: A red won, B black won, G drawn.  After H2-E2 black is to
        // move: lost A, drew G.  After H9-G7 red is to move again.
        {1, 3, stats(1, 1, 1), stats(0, 0, 0), stats(0, 0, 0)},
        {2, 6, stats(1, 1, 1), stats(0, 1, 1), stats(0, 0, 0)},
        {40, 7, stats(1, 1, 1), stats(0, 1, 1), stats(0, 0, 1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.plies);
        std::remove(at("open.hash").c_str());
        std::remove(at("open.data").c_str());
        PgnLearner learner(kCollection, c.plies);
        LearningBase base;
        int steps = 0;
        bool more = true;
        while (more) {
            ASSERT_EQ(base.open(at("open").c_str()), 1);
            testing::internal::CaptureStderr();
            more = learner.step(base, 2);
            testing::internal::GetCapturedStderr();
            base.close();
            ++steps;
        }
        EXPECT_EQ(steps, 4);  // 7 games in steps of 2, the last one finds the end
        const LearnProgress& p = learner.progress();
        EXPECT_EQ(p.games, 7);
        EXPECT_EQ(p.learned, 3);
        EXPECT_EQ(p.positions, c.positions);
        EXPECT_EQ(p.noResult, 1);
        EXPECT_EQ(p.badMove, 1);
        EXPECT_EQ(p.setUp, 1);
        EXPECT_EQ(p.noMoves, 1);
        EXPECT_EQ(p.line(), std::to_string(7) + " games, 3 learned, " +
                                std::to_string(c.positions) +
                                " positions stored, 4 skipped (1 without a result, 1 with a bad "
                                "move, 1 from a set-up position, 1 without moves)");
        EXPECT_EQ(learner.firstFault(), "line 7: move 1... h2e2: is no legal move here");
        EXPECT_TRUE(same(lookup(""), c.start));
        EXPECT_TRUE(same(lookup("H2-E2 "), c.afterCannon));
        EXPECT_TRUE(same(lookup("H2-E2 H9-G7 "), c.afterKnight));
    }
}

TEST_F(PgnLearningTest, AHandSetVerdictStays) {
    {
        LearningBase base;
        ASSERT_EQ(base.open(at("open").c_str()), 1);
        ASSERT_EQ(base.store(XQ(), stats(0, 1000, -1)), 1);
        PgnLearner learner(kCollection);
        while (learner.step(base, 100)) {
        }
        base.close();
    }
    EXPECT_TRUE(same(lookup(""), stats(0, 1000, -1)));
    EXPECT_TRUE(same(lookup("H2-E2 "), stats(0, 1, 1)));
}

}  // namespace
