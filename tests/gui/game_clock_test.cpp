// The clock model: ticking, increments, periods, the flag and the pause;
// the PGN form of a time control.
#include <gtest/gtest.h>

#include "gui/game_clock.h"

namespace {

TimeControl control(std::int64_t baseMs, std::int64_t incrementMs = 0, int periodMoves = 0) {
    TimeControl tc;
    tc.baseMs = baseMs;
    tc.incrementMs = incrementMs;
    tc.periodMoves = periodMoves;
    return tc;
}

TEST(GameClock, OnlyTheRunningClockTicks) {
    GameClock c;
    c.reset(control(60000));
    EXPECT_EQ(c.running(), -1);
    EXPECT_EQ(c.leftMs(0, 5000), 60000);
    c.start(0, 1000);
    EXPECT_EQ(c.leftMs(0, 4500), 56500);
    EXPECT_EQ(c.leftMs(1, 4500), 60000);
    c.moveMade(0, 5000);  // red used 4 s; black's clock runs from now
    EXPECT_EQ(c.running(), 1);
    EXPECT_EQ(c.leftMs(0, 9000), 56000);
    EXPECT_EQ(c.leftMs(1, 9000), 56000);
}

TEST(GameClock, IncrementAfterEachMove) {
    GameClock c;
    c.reset(control(18000, 1000));
    c.start(0, 0);
    c.moveMade(0, 3000);
    EXPECT_EQ(c.leftMs(0, 3000), 16000);
    c.moveMade(1, 3500);
    EXPECT_EQ(c.leftMs(1, 3500), 18500);  // a quick move gains time
    EXPECT_EQ(c.running(), 0);
}

TEST(GameClock, PeriodRollsOverAfterItsMoves) {
    GameClock c;
    c.reset(control(10000, 0, 2));  // 2 moves in 10 s, then 10 s more
    std::int64_t now = 0;
    c.start(0, now);
    EXPECT_EQ(c.movesToGo(0), 2);
    c.moveMade(0, now += 3000);
    EXPECT_EQ(c.movesToGo(0), 1);
    EXPECT_EQ(c.leftMs(0, now), 7000);
    c.moveMade(1, now += 1000);
    c.moveMade(0, now += 4000);  // the period's second move: 3 s left, plus 10
    EXPECT_EQ(c.leftMs(0, now), 13000);
    EXPECT_EQ(c.movesToGo(0), 2);
    EXPECT_EQ(c.movesToGo(1), 1);
}

TEST(GameClock, FlagFallsWhenTheRunningClockIsOut) {
    GameClock c;
    c.reset(control(2000, 1000));
    c.start(1, 0);
    EXPECT_EQ(c.checkFlag(1999), -1);
    EXPECT_EQ(c.checkFlag(2000), 1);
    EXPECT_EQ(c.running(), -1);
    // Nothing moves a fallen flag: no move, no start, no increment.
    c.moveMade(1, 2100);
    c.start(0, 2100);
    EXPECT_EQ(c.running(), -1);
    EXPECT_EQ(c.leftMs(1, 9000), 0);
    EXPECT_EQ(c.fallen(), 1);
}

TEST(GameClock, MoveAfterTheTimeRanOutLoses) {
    // No look at the flag between: the move comes too late all the same.
    GameClock c;
    c.reset(control(2000, 5000));
    c.start(0, 0);
    c.moveMade(0, 2500);
    EXPECT_EQ(c.fallen(), 0);
    EXPECT_EQ(c.running(), -1);
}

TEST(GameClock, StoppedClockIsPaused) {
    GameClock c;
    c.reset(control(30000));
    c.start(0, 0);
    c.stop(4000);
    EXPECT_EQ(c.leftMs(0, 100000), 26000);
    EXPECT_EQ(c.checkFlag(100000), -1);
    c.start(0, 100000);
    EXPECT_EQ(c.leftMs(0, 101000), 25000);
}

TEST(GameClock, ResetFillsBothClocksAgain) {
    GameClock c;
    c.reset(control(1000));
    c.start(0, 0);
    c.checkFlag(5000);
    ASSERT_EQ(c.fallen(), 0);
    c.reset(control(1000));
    EXPECT_EQ(c.fallen(), -1);
    EXPECT_EQ(c.leftMs(0, 0), 1000);
}

TEST(GameClock, ClockOffNeverRuns) {
    GameClock c;
    c.reset(TimeControl());
    c.start(0, 0);
    EXPECT_EQ(c.running(), -1);
    EXPECT_EQ(c.checkFlag(100000), -1);
}

TEST(TimeControlText, RoundTrip) {
    const struct {
        const char* text;
        TimeControl tc;
    } rows[] = {
        {"300+5", control(300000, 5000)},   {"40/1800", control(1800000, 0, 40)},
        {"18+1", control(18000, 1000)},     {"600", control(600000)},
        {"18.5+0.25", control(18500, 250)},
    };
    for (const auto& r : rows) {
        TimeControl read;
        ASSERT_TRUE(parseTimeControl(r.text, read)) << r.text;
        EXPECT_TRUE(read == r.tc) << r.text;
        EXPECT_EQ(timeControlText(read), r.text);
    }
    EXPECT_EQ(timeControlText(TimeControl()), "");
}

TEST(TimeControlText, RefusesWhatIsNoSingleControl) {
    for (const char* bad : {"", "-", "?", "0", "40/", "/300", "0/300", "40/300+5", "300+",
                            "40/9000:300", "5 min", "1.2.3", "+5", "99999999999"}) {
        TimeControl tc = control(1234);
        EXPECT_FALSE(parseTimeControl(bad, tc)) << bad;
        EXPECT_EQ(tc.baseMs, 1234) << bad;
    }
}

TEST(TimeControlText, Described) {
    EXPECT_EQ(describeTimeControl(control(300000, 5000)), "5 min + 5 s");
    EXPECT_EQ(describeTimeControl(control(1800000, 0, 40)), "40 moves in 30 min");
    EXPECT_EQ(describeTimeControl(control(18000, 1000)), "18 s + 1 s");
    EXPECT_EQ(describeTimeControl(TimeControl()), "no clock");
}

TEST(ClockText, Forms) {
    EXPECT_EQ(clockText(299000), "4:59");
    EXPECT_EQ(clockText(7349), "0:07.3");
    EXPECT_EQ(clockText(3723000), "1:02:03");
    EXPECT_EQ(clockText(-500), "0:00.0");
}

}  // namespace
