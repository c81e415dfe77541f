// The budget of one move from a clock: the soft point and hard limit for a
// table of clocks, and the rules every plan keeps.
#include "engine/time_plan.h"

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
        // A fixed time is used whole, less the 50 ms overhead.
        {"0.1 s a move", fixed(100), 50, 50},
        {"40 ms a move", fixed(40), 1, 1},
        {"1 s a move", fixed(1000), 950, 950},
        {"no time a move", fixed(0), 0, 0},
        // 10 s for the game: 500 ms kept back, a 31st of the rest the
        // target, three targets less the overhead the limit.
        {"10 s game", clock(10000, 0, 0), 153, 868},
        {"10 s game, 1 s left", clock(1000, 0, 0), 12, 22},
        // Nearly out: at once.
        {"0.2 s left", clock(200, 0, 0), 0, 1},
        {"an empty clock", clock(0, 0, 0), 0, 1},
        // The increment mostly spent, never more than the clock holds.
        {"1 s + 0.1 s", clock(1000, 100, 0), 49, 237},
        {"inc beyond the clock", clock(300, 5000, 0), 87, 109},
        // The last move before a control may take most of the clock.
        {"one move to go", clock(10000, 0, 1), 2487, 8905},
        {"five moves to go", clock(6000, 0, 5), 479, 1866},
    };
    for (const Case& c : cases) {
        const TimePlan plan = planMove(c.clock, 50);
        EXPECT_EQ(plan.softMs, c.soft) << c.what;
        EXPECT_EQ(plan.hardMs, c.hard) << c.what;
    }
}

// Whatever the clock, the hard limit leaves the overhead on it (or answers
// at once), and the soft point comes no later than the hard limit.
TEST(TimePlan, NeverTheWholeClock) {
    for (std::int64_t left : {0, 1, 5, 20, 100, 999, 10000, 300000, 7200000})
        for (std::int64_t inc : {0, 10, 100, 2000})
            for (int togo : {0, 1, 2, 40}) {
                ClockState c;
                c.timeLeftMs = left;
                c.incrementMs = inc;
                c.movesToGo = togo;
                const TimePlan plan = planMove(c, 50);
                EXPECT_GE(plan.softMs, 0);
                EXPECT_LE(plan.softMs, plan.hardMs);
                EXPECT_GE(plan.hardMs, 1);
                EXPECT_TRUE(plan.hardMs == 1 || plan.hardMs + 50 <= left)
                    << left << " " << inc << " " << togo;
            }
}

}  // namespace
