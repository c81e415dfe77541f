// The window's engine choice: the classic style keeps the window's limits
// exactly, the full style is bounded by the time setting alone, and the
// search service is given the chosen searcher and level, which then plays.
#include "play/engine_choice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "engine/classic_searcher.h"
#include "engine/full_searcher.h"
#include "position/legal.h"

namespace {

SearchJob job(int depth, int seconds, bool ponder = false, bool hint = false, int puzzle = 0) {
    SearchJob j;
    j.engineSide = 0;
    j.depth = depth;
    j.timeLimit = seconds;
    j.ponder = ponder;
    j.hint = hint;
    j.puzzle = puzzle;
    return j;
}

void expectSameLimits(const SearchLimits& a, const SearchLimits& b) {
    EXPECT_EQ(a.depth, b.depth);
    EXPECT_EQ(a.leastDepth, b.leastDepth);
    EXPECT_EQ(a.nodes, b.nodes);
    EXPECT_EQ(a.softMs, b.softMs);
    EXPECT_EQ(a.hardMs, b.hardMs);
    EXPECT_EQ(a.puzzle, b.puzzle);
    EXPECT_EQ(a.ponder, b.ponder);
    EXPECT_EQ(a.infinite, b.infinite);
}

const SearchJob kJobs[] = {job(0, 5), job(8, 1), job(3, 0), job(6, 10, true),
                           job(6, 10, false, true), job(9, 2, false, false, 1)};

TEST(EngineChoice, ClassicKeepsTheWindowsLimits) {
    for (int level : {1, 20}) {
        for (const SearchJob& j : kJobs) {
            SCOPED_TRACE(testing::Message() << "depth " << j.depth << " time " << j.timeLimit);
            expectSameLimits(choiceSearchLimits(j, {"classic", level}), windowSearchLimits(j));
        }
    }
}

TEST(EngineChoice, FullIsBoundByTheTimeSetting) {
    struct Case {
        SearchJob job;
        std::int64_t soft, hard;
    } cases[] = {
        {job(0, 5), 5000, 10000},
        {job(12, 1), 1000, 2000},                // a deep depth setting binds nothing
        {job(6, 10, true), 10000, -1},           // a ponder gets its deadline at the hit
        {job(6, 3, false, true), 3000, -1},      // a hint, as the classic one
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "depth " << c.job.depth << " time " << c.job.timeLimit);
        const SearchLimits l = choiceSearchLimits(c.job, {"full", 12});
        EXPECT_EQ(l.depth, 0);
        EXPECT_EQ(l.leastDepth, 1);
        EXPECT_EQ(l.nodes, 0u);  // the level's budget is the searcher's own
        EXPECT_EQ(l.softMs, c.soft);
        EXPECT_EQ(l.hardMs, c.hard);
    }
}

TEST(EngineChoice, TheServiceGetsTheChosenSearcherAndLevel) {
    SearchService service(std::make_unique<ClassicSearcher>());
    EngineSettings inUse;

    useChosenSearcher(service, inUse, {"full", 3});
    auto* full = dynamic_cast<FullSearcher*>(&service.searcher());
    ASSERT_NE(full, nullptr);
    EXPECT_EQ(full->full().level(), 3);
    EXPECT_EQ(inUse, (EngineSettings{"full", 3}));

    // Another level keeps the searcher, and its table with it.
    useChosenSearcher(service, inUse, {"full", 17});
    EXPECT_EQ(&service.searcher(), full);
    EXPECT_EQ(full->full().level(), 17);

    // A style no searcher has changes nothing.
    useChosenSearcher(service, inUse, {"fast", 2});
    EXPECT_EQ(&service.searcher(), full);
    EXPECT_EQ(inUse, (EngineSettings{"full", 17}));

    useChosenSearcher(service, inUse, {"classic", 17});
    EXPECT_NE(dynamic_cast<ClassicSearcher*>(&service.searcher()), nullptr);
    EXPECT_EQ(inUse, (EngineSettings{"classic", 17}));
}

// A game between the styles swaps the two searchers: each comes back with
// its own table, none is made anew.
TEST(EngineChoice, TheSpareSearcherIsSwappedIn) {
    SearchService service(std::make_unique<ClassicSearcher>());
    Searcher* classic = &service.searcher();
    EngineSettings inUse;
    SpareSearcher spare;

    useChosenSearcher(service, inUse, {"full", 4}, &spare);
    Searcher* full = &service.searcher();
    ASSERT_NE(dynamic_cast<FullSearcher*>(full), nullptr);
    EXPECT_EQ(spare.searcher.get(), classic);
    EXPECT_EQ(spare.settings, (EngineSettings{"classic", 20}));

    useChosenSearcher(service, inUse, {"classic", 20}, &spare);
    EXPECT_EQ(&service.searcher(), classic);
    EXPECT_EQ(spare.searcher.get(), full);

    // Back to the full search at another level: the same one, at that level.
    useChosenSearcher(service, inUse, {"full", 9}, &spare);
    EXPECT_EQ(&service.searcher(), full);
    EXPECT_EQ(static_cast<FullSearcher*>(full)->full().level(), 9);
    EXPECT_EQ(inUse, (EngineSettings{"full", 9}));
    EXPECT_EQ(spare.searcher.get(), classic);
}

TEST(EngineChoice, TheFullSearchPlaysALegalMoveUnderTheWindowsLimits) {
    SearchService service(std::make_unique<ClassicSearcher>());
    EngineSettings inUse;
    useChosenSearcher(service, inUse, {"full", 1});
    XQ game;
    SearchOutcome got;
    int results = 0;
    SearchService::Callbacks callbacks;
    callbacks.onResult = [&](const SearchOutcome& o) { got = o, ++results; };
    service.start(game, choiceSearchLimits(job(8, 1), inUse), callbacks);
    service.wait();
    ASSERT_EQ(results, 1);
    MoveCode legal[kMaxLegalMoves];
    const int n = generateLegalMoves(game, legal);
    EXPECT_NE(std::find(legal, legal + n, got.move), legal + n);
    EXPECT_FALSE(got.book);
    EXPECT_GE(got.depth, 1);
}

}  // namespace
