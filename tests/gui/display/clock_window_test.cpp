// The window's clocks on its game, with a time the test sets: the first
// move starts them, the shown position pauses them, a take-back gives no
// time back, a new game fills them, a fallen flag ends the game on time.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>

#include "gui/clock_panel.h"
#include "gui/play_hooks.h"
#include "gui/xq_control.h"
#include "tests/support/full_game.h"
#include "tests/support/temp_work_dir.h"

namespace {

std::int64_t fake_now = 0;
std::int64_t fake_time() { return fake_now; }

class ClockWindow : public testing::Test {
protected:
    void SetUp() override {
        w = std::make_unique<XQControl>();
        main_window = w.get();
        // "Don't save" to the question before a game is thrown away.
        w->ask_user = [](const std::string&, const char*, const char*, const char*) { return 2; };
        fake_now = 1000;
        w->clocks->use_time_source(fake_time);
        TimeControl tc;
        tc.baseMs = 60000;
        tc.incrementMs = 2000;
        w->clocks->set_control(tc);
    }
    void TearDown() override {
        main_window = nullptr;
        w.reset();
    }
    void move_at(std::int64_t now, const char* move) {
        fake_now = now;
        ASSERT_TRUE(w->game->makeMoveText(move)) << move;
        w->refresh_game_view();
    }
    std::int64_t left(int side) const { return w->clocks->clock().leftMs(side, fake_now); }

    TempWorkDir scratch{"clock"};
    std::unique_ptr<XQControl> w;
};

TEST_F(ClockWindow, FirstMoveStartsThemAndEachMoveCharges) {
    EXPECT_EQ(w->clocks->clock().running(), -1);
    move_at(5000, "H2-E2");  // red's first move is not charged
    EXPECT_EQ(w->clocks->clock().running(), 1);
    EXPECT_STREQ(w->record_file.headers[GameRecordFile::kTime], "60+2");
    move_at(9000, "H9-G7");
    EXPECT_EQ(left(1), 58000);  // 4 s used, 2 s back
    EXPECT_EQ(w->clocks->clock().running(), 0);
    EXPECT_TRUE(w->clocks->box(0).visible());
}

// The move that fills the game stops the clocks: no move can follow, so no
// flag may fall.
TEST_F(ClockWindow, AFullGameStopsThem) {
    XQ& g = *w->game;
    ASSERT_TRUE(fillQuietGame(g));
    const MoveEntry before = g.history[XQ::kMaxPly - 2], last = g.history[XQ::kMaxPly - 1];
    g.stepBack();
    g.stepBack();
    g.historyLength = g.ply;
    w->refresh_game_view();
    // Ply 999 starts the clocks (the first move seen); black is to move.
    fake_now = 3000;
    ASSERT_TRUE(g.makeMove(before.from, before.to, XQ::kValidate));
    w->refresh_game_view();
    EXPECT_EQ(w->clocks->clock().running(), 1);
    fake_now = 4000;
    ASSERT_TRUE(g.makeMove(last.from, last.to, XQ::kValidate));
    w->refresh_game_view();
    EXPECT_EQ(w->clocks->clock().running(), -1);
    const std::int64_t kept = left(0);
    fake_now = 10000000;  // far past red's whole time
    w->clocks->tick(fake_now);
    EXPECT_EQ(left(0), kept);
    EXPECT_FALSE(w->game_end().over());
}

TEST_F(ClockWindow, AnEarlierPositionShownPausesThem) {
    move_at(0, "H2-E2");
    move_at(1000, "H9-G7");
    fake_now = 3000;
    w->game->gotoStart();
    w->refresh_game_view();
    EXPECT_EQ(w->clocks->clock().running(), -1);
    fake_now = 50000;
    EXPECT_EQ(left(0), 58000);
    w->game->gotoEnd();
    w->refresh_game_view();
    fake_now = 51000;
    EXPECT_EQ(left(0), 57000);
}

TEST_F(ClockWindow, TheEnginesClockRunsOnWhateverIsShown) {
    const auto engine_side = play_hooks.engine_side;
    play_hooks.engine_side = [] { return 1; };
    move_at(0, "H2-E2");  // the engine, black, is to move
    fake_now = 1000;
    w->game->gotoStart();
    w->refresh_game_view();
    EXPECT_EQ(w->clocks->clock().running(), 1);
    fake_now = 4000;
    EXPECT_EQ(left(1), 56000);  // running since the move at 0
    play_hooks.engine_side = engine_side;
}

TEST_F(ClockWindow, TakeBackGivesNoTimeBack) {
    move_at(0, "H2-E2");
    move_at(10000, "H9-G7");  // black: 60 - 10 + 2
    fake_now = 15000;
    w->game->stepBack();
    w->game->historyLength = w->game->ply;  // taken back for good
    w->refresh_game_view();
    EXPECT_EQ(w->clocks->clock().running(), 1);
    EXPECT_EQ(left(0), 55000);  // red's 5 s are not given back
    move_at(16000, "B9-C7");
    EXPECT_EQ(left(1), 53000);
}

TEST_F(ClockWindow, FlagEndsTheGameOnTimeUntilTheNextGame) {
    move_at(0, "H2-E2");
    w->clocks->tick(60000);  // black has run for a minute
    const GameEnd& end = w->game_end();
    EXPECT_EQ(end.winner, GameWinner::Red);
    EXPECT_EQ(end.reason, GameEndReason::TimeForfeit);
    EXPECT_EQ(w->record_file.result, GameRecordFile::kRedWon + 16 * GameRecordFile::kOnTime);
    // The board takes no black move now.
    const int length = w->game->historyLength;
    w->board_view.cursor_row = 9;
    w->board_view.cursor_col = 1;
    w->board_view.click_left();
    w->board_view.cursor_row = 7;
    w->board_view.cursor_col = 2;
    w->board_view.click_left();
    EXPECT_EQ(w->game->historyLength, length);
    EXPECT_EQ(w->clocks->side_clock(1).timeLeftMs, -1);  // nothing to plan by

    w->run_command(kCmdNew);
    EXPECT_FALSE(w->game_end().over());
    EXPECT_EQ(w->clocks->clock().fallen(), -1);
    EXPECT_EQ(left(1), 60000);
}

TEST_F(ClockWindow, SwitchedOffTheyHideAndTheirControlLeavesTheRecord) {
    move_at(0, "H2-E2");
    ASSERT_STREQ(w->record_file.headers[GameRecordFile::kTime], "60+2");
    w->clocks->set_control(TimeControl());
    EXPECT_STREQ(w->record_file.headers[GameRecordFile::kTime], "");
    EXPECT_FALSE(w->clocks->box(0).visible());
    EXPECT_EQ(w->clocks->side_clock(0).timeLeftMs, -1);
}

}  // namespace
