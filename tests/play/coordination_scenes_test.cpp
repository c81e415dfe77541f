// The coordination's single scenes: pondering and its hits, timed play from
// the engine's clock, a full game, the engine playing both sides, analysis
// and the iterations the pane shows.
#include <gtest/gtest.h>

#include <string>

#include "tests/play/coordination_fixture.h"

namespace {

// The seconds of the result line run from the ponder hit, not from the start
// of the ponder.
TEST(Coordination, ResultLineCountsFromThePonderHit) {
    Coordination c;
    c.think_state = Pondering;
    c.engine_side = 1;
    c.guess_reply = A;
    c.think_start = kNow - 50;
    RecordingView v(kBusy);
    v.toMove = 1;
    v.shownMove_ = A;
    think_step(c, v);
    ASSERT_EQ(c.think_state, Thinking);
    SearchResult r = result_of(Event::Moved);
    r.finished = kNow + 3;
    v.log.clear();
    search_finished(c, v, r);
    ASSERT_FALSE(v.log.empty());
    EXPECT_EQ(v.log[0], RESULT_LINE("  3"));
}

// A ponder remembers the position it started from; the guess is a hit there
// and only there.
TEST(Coordination, PonderHitNeedsThePositionThePonderStartedFrom) {
    for (bool samePosition : {true, false}) {
        SCOPED_TRACE(samePosition ? "same position" : "guess played at the start");
        Coordination c;
        c.think_state = Idle;
        c.engine_side = 1;
        c.guess_reply = A;
        RecordingView v(0);
        v.toMove = 0;
        v.before = {C};
        v.shownMove_ = D;  // C, D played: red to move, the ponder assumes A
        think_step(c, v);
        ASSERT_EQ(c.think_state, Pondering);
        EXPECT_EQ(c.ponder_base, (std::vector<MoveCode>{C, D}));
        // Stepped back to the start and A played there, or A after C, D.
        RecordingView after(kBusy);
        after.toMove = 1;
        after.before = samePosition ? std::vector<MoveCode>{C, D} : std::vector<MoveCode>{};
        after.shownMove_ = A;
        think_step(c, after);
        ASSERT_FALSE(after.log.empty());
        EXPECT_EQ(after.log.front(), samePosition ? "clear" : "stop");
        EXPECT_EQ(c.think_state, samePosition ? Thinking : Pondering);
    }
}

TEST(Coordination, HardLimitIsTwiceTheTimeAfterTheLeastDepth) {
    struct Case {
        long long elapsedMs;
        int time, depth, root;
        bool stop;
    };
    const Case cases[] = {
        {1999, 1, 8, 9, false}, {2000, 1, 8, 9, true},   {2000, 1, 8, 8, false},
        {0, 0, 8, 9, true},     {0, 0, 5, 5, false},     {0, 0, 5, 6, true},
        {5999, 3, 8, 12, false}, {6000, 3, 8, 12, true}, {19999, 10, 8, 9, false},
        {20000, 10, 8, 9, true}, {900000, 10, 15, 15, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.elapsedMs) + " ms, time " + std::to_string(k.time) +
                     ", depth " + std::to_string(k.depth) + ", root " + std::to_string(k.root));
        EXPECT_EQ(hard_limit_reached(k.elapsedMs, k.time, k.depth, k.root), k.stop);
    }
}

// In a timed game the engine's own search is planned from its clock: the
// job carries the clock, the limits are the plan's whatever the depth, and
// the time check stops the search at the plan's hard limit.
TEST(Coordination, TimedGamePlansFromTheEngineClock) {
    ClockState clock;
    clock.timeLeftMs = 18000;
    clock.incrementMs = 1000;
    const TimePlan plan = planMove(clock);
    ASSERT_GT(plan.hardMs, 0);
    for (bool timed : {true, false}) {
        SCOPED_TRACE(timed ? "timed" : "untimed");
        Coordination c;
        c.engine_side = 1;
        RecordingView v(0);
        v.toMove = 1;
        if (timed) v.clock = clock;
        think_step(c, v);
        ASSERT_EQ(c.think_state, Thinking);
        // The words say what bounds the search: the clock's plan, or the depth.
        char said[96];
        std::snprintf(said, sizeof said,
                      "msg zorvak start thinking for at most %d.%d s (0:18 on its clock)\\n",
                      static_cast<int>(plan.hardMs / 1000), static_cast<int>(plan.hardMs % 1000 / 100));
        EXPECT_EQ(logged(v, timed ? said : "msg zorvak start thinking with depth=8\\n"), 1);
        const SearchLimits limits = windowSearchLimits(v.lastJob);
        EXPECT_EQ(limits.leastDepth, timed ? 1 : 8);
        EXPECT_EQ(limits.hardMs, timed ? plan.hardMs : 20000);
        EXPECT_EQ(limits.softMs, timed ? plan.softMs : 10000);
        EXPECT_EQ(c.clock_hard_ms, timed ? plan.hardMs : -1);
    }
    // The plan's hard limit stops the search at a root depth of 1, where the
    // depth setting would let it go on.
    for (long long elapsed : {plan.hardMs - 1, plan.hardMs}) {
        Coordination c;
        c.engine_side = 1;
        c.think_state = Thinking;
        c.clock_hard_ms = plan.hardMs;
        c.think_start_ms = kNow * 1000LL - elapsed;
        RecordingView v(kSearching);
        time_check(c, v);
        EXPECT_EQ(v.log, elapsed >= plan.hardMs ? std::vector<std::string>{"stop"}
                                                : std::vector<std::string>{});
    }
}

TEST(Coordination, TimedPonderHitTakesThePlanFromNow) {
    Coordination c;
    c.think_state = Pondering;
    c.engine_side = 1;
    c.guess_reply = A;
    RecordingView v(kBusy);
    v.toMove = 1;
    v.shownMove_ = A;
    v.clock.timeLeftMs = 60000;
    const TimePlan plan = planMove(v.clock);
    think_step(c, v);
    ASSERT_EQ(c.think_state, Thinking);
    EXPECT_EQ(logged(v, "msg zorvak start thinking for at most "), 1);
    EXPECT_EQ(logged(v, "msg zorvak start thinking with depth"), 0);
    EXPECT_NE(std::find(v.log.begin(), v.log.end(), "soft " + std::to_string(plan.softMs)), v.log.end());
    for (const std::string& line : v.log) EXPECT_EQ(line.rfind("deadline", 0), std::string::npos) << line;
    EXPECT_EQ(c.clock_hard_ms, plan.hardMs);
}

// A full game is said once, not at every step; a new game clears that.
TEST(Coordination, FullGameIsSaidOnceAndTheSideKept) {
    Coordination c;
    c.engine_side = 1;
    RecordingView v(kFull);
    v.toMove = 1;
    for (int step = 0; step < 3; ++step) think_step(c, v);
    EXPECT_EQ(logged(v, "msg "), 1);
    EXPECT_EQ(logged(v, "start"), 0);
    // The person asks for a hint at the full game's end.
    v.toMove = 0;
    v.before.assign(XQ::kMaxPly, A);
    hint_command(c, v);
    EXPECT_EQ(logged(v, "start"), 0) << "a hint at the full game's end";
    EXPECT_EQ(logged(v, GAME_FULL), 2);
    // The engine given a side again: told again.
    engine_side_command(c, v, 0);
    think_step(c, v);
    EXPECT_EQ(logged(v, GAME_FULL), 3);
    EXPECT_EQ(logged(v, "start"), 0);
    engine_side_command(c, v, 1);
    v.moves = 0;  // New
    v.before.clear();
    v.toMove = 1;
    think_step(c, v);
    EXPECT_EQ(logged(v, "start own side 1"), 1);
    EXPECT_EQ(c.engine_side, 1);
}

// The pane shows the iterations of the engine's search for its move and of a
// ponder, not of a hint, nor of a search taken back.

// The engine playing itself: each side's search in turn, each move played,
// never a ponder.  A side given back to the mouse while the engine searches
// for it: that search's move is dropped and the game stays; the engine plays
// the other side on, pondering again as it does against a person.
TEST(Coordination, BothSidesPlayInTurnUntilOneIsGivenBack) {
    Coordination c;
    RecordingView v(0);
    engine_side_command(c, v, kBothSides);
    think_step(c, v);
    for (int move = 0; move < 4; ++move) {
        ASSERT_EQ(c.think_state, Thinking) << move;
        v.handOver();
        search_finished(c, v, result_of(Event::Moved));
    }
    EXPECT_EQ(logged(v, "start own side 0"), 3);
    EXPECT_EQ(logged(v, "start own side 1"), 2);
    EXPECT_EQ(logged(v, "play C"), 4);
    EXPECT_EQ(logged(v, "start ponder"), 0);
    EXPECT_EQ(logged(v, "beep"), 0) << "nobody is at the window to reply";
    ASSERT_EQ(v.toMove, 0);

    // Red is searched now; red goes back to the mouse.
    engine_side_command(c, v, 1);
    EXPECT_EQ(logged(v, "stop"), 1);
    EXPECT_FALSE(shows_iterations(c)) << "the dropped search's lines are not shown";
    v.handOver();
    search_finished(c, v, result_of(Event::Moved));
    EXPECT_EQ(logged(v, "play C"), 4) << "the given-up side's move was played";
    EXPECT_EQ(v.toMove, 0);
    EXPECT_EQ(logged(v, "start ponder D side 1"), 1);
    EXPECT_EQ(c.think_state, Pondering);
}

TEST(Coordination, AnalysisFollowsTheShownPositionAndPlaysNothing) {
    RecordingView v(0);
    Coordination c;
    analysis_command(c, v, true);
    EXPECT_EQ(logged(v, "start analysis side 0"), 1);
    EXPECT_TRUE(c.analysis_running);
    EXPECT_TRUE(shows_iterations(c));
    // The same position shown: the search goes on.
    think_step(c, v);
    EXPECT_EQ(logged(v, "stop"), 0);
    EXPECT_EQ(logged(v, "start"), 1);
    // Another position: stopped, and started there once it has ended;
    // nothing of it is played.
    v.shownMove_ = A;
    v.shownSide_ = 1;
    think_step(c, v);
    EXPECT_EQ(logged(v, "stop"), 1);
    EXPECT_EQ(logged(v, "start"), 1) << "one search at a time";
    SearchResult r;
    r.searched = true;
    r.move = C;
    v.handOver();
    search_finished(c, v, r);
    EXPECT_EQ(logged(v, "start analysis side 1"), 1);
    EXPECT_EQ(logged(v, "play"), 0);
    EXPECT_EQ(logged(v, "save"), 0);
    // An analysis that ends by itself (a mate found) is not begun again on
    // the same position.
    v.handOver();
    search_finished(c, v, r);
    EXPECT_FALSE(c.analysis_running);
    think_step(c, v);
    EXPECT_EQ(logged(v, "start"), 2);
    // A side given to the engine ends it; its own search then starts (red
    // is to move at the game's end).
    engine_side_command(c, v, 0);
    think_step(c, v);
    EXPECT_FALSE(c.analysing);
    EXPECT_EQ(logged(v, "start own side 0"), 1);
    EXPECT_EQ(logged(v, "start analysis"), 2);
}

TEST(Coordination, ShowsTheIterationsOfSearchesForAMove) {
    const struct {
        int state;
        bool hinting, drop;
        bool shows;
    } cases[] = {
        {Thinking, false, false, true},  {Pondering, false, false, true},
        {Idle, false, false, false},     {Waiting, false, false, false},
        {Waiting, true, false, false},   {Idle, true, false, false},
        {Thinking, false, true, false},  {Pondering, false, true, false},
        {Pondering, true, false, false},
    };
    for (const auto& k : cases) {
        Coordination c;
        c.think_state = k.state;
        c.hinting = k.hinting;
        c.drop_result = k.drop;
        EXPECT_EQ(shows_iterations(c), k.shows)
            << state_name(k.state) << " hinting " << k.hinting << " drop " << k.drop;
    }
}

}  // namespace
