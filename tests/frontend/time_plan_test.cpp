// The budget of one move from a clock: the soft point and hard limit for a
// table of clocks, and the rules every plan keeps.
#include "frontend/time_plan.h"

#include <gtest/gtest.h>

namespace {

TEST(TimePlan, Table) {
    struct Case {
        const char* what;
        ClockState clock;
        std::int64_t soft, hard;
    };
    auto clock = [](std::int64_t left, std::int64_t inc, int togo) {
        ClockState c;
        c.timeLeftMs = left;
        c.incrementMs = inc;
        c.movesToGo = togo;
        return c;
    };
    auto fixed = [](std::int64_t ms) {
        ClockState c;
        c.moveTimeMs = ms;
        return c;
    };
    const Case cases[] = {
        {"no clock at all", ClockState{}, -1, -1},
        // A fixed time is used whole, less a tenth (at most 50 ms, and up
        // to 20 ms for short moves) for the way back.
        {"0.1 s a move", fixed(100), 80, 80},
        {"40 ms a move", fixed(40), 30, 30},
        {"1 s a move", fixed(1000), 950, 950},
        {"no time a move", fixed(0), 0, 0},
        // 10 s for the game: 9950 usable, a 31st of it the target, three
        // targets the limit.
        {"10 s game", clock(10000, 0, 0), 160, 960},
        {"10 s game, 1 s left", clock(1000, 0, 0), 15, 90},
        {"an empty clock", clock(0, 0, 0), 0, 0},
        // The increment mostly spent, never more than the clock holds.
        {"1 s + 0.1 s", clock(1000, 100, 0), 52, 315},
        {"inc beyond the clock", clock(100, 5000, 0), 31, 56},
        // The last move before a control may take most of the clock.
        {"one move to go", clock(10000, 0, 1), 2487, 8955},
        {"five moves to go", clock(6000, 0, 5), 495, 1983},
    };
    for (const Case& c : cases) {
        const TimePlan plan = planMove(c.clock);
        EXPECT_EQ(plan.softMs, c.soft) << c.what;
        EXPECT_EQ(plan.hardMs, c.hard) << c.what;
    }
}

// Whatever the clock, the hard limit leaves time on it and the soft point
// comes no later than the hard limit.
TEST(TimePlan, NeverTheWholeClock) {
    for (std::int64_t left : {0, 1, 5, 20, 100, 999, 10000, 300000, 7200000})
        for (std::int64_t inc : {0, 10, 100, 2000})
            for (int togo : {0, 1, 2, 40}) {
                ClockState c;
                c.timeLeftMs = left;
                c.incrementMs = inc;
                c.movesToGo = togo;
                const TimePlan plan = planMove(c);
                EXPECT_GE(plan.softMs, 0);
                EXPECT_LE(plan.softMs, plan.hardMs);
                EXPECT_LE(plan.hardMs, left - std::min<std::int64_t>(50, left / 10))
                    << left << " " << inc << " " << togo;
            }
}

}  // namespace
