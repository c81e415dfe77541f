// Move-list lines, coordinate lines, the statistics line and the verdicts,
// and the Big5 texts of the window.
#include "gui/game_view.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "gui/big5.h"
#include "gui/gui_texts.h"
#include "records/game_record.h"
#include "tests/support/encoding.h"
#include "tests/support/learning_stats.h"

namespace {

constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

TEST(Big5Texts, TableMatchesIconv) {
    const std::pair<const char*, const char*> cases[] = {
        {gui_big5::kRedWon, "紅勝"},
        {gui_big5::kBlackWon, "黑勝"},
        {gui_big5::kDrawn, "和棋"},
        {gui_big5::kParent, "父程序"},
        {gui_big5::kVersionCode, "版本代號"},
        {gui_big5::kRed, "紅"},
        {gui_big5::kBlack, "黑"},
        {gui_big5::kSaveTitle, "儲存棋局 Save game"},
        {gui_big5::kOpenTitle, "開啟棋局 Open game"},
        {gui_big5::kCheck, "將軍 check\n"},
        {gui_big5::kGameFull, "棋局已滿: the game is full (1000 plies); save it, or start a new game\n"},
        {gui_big5::kLeavesCheck, "不可送將: the move leaves your king in check\n"},
        {gui_big5::kKingsFacing, "將帥不可對面: the kings may not face each other\n"},
        {gui_big5::kByCheckmate, "將死 checkmate"},
        {gui_big5::kByStalemate, "困斃 stalemate"},
        {gui_big5::kByKingCaptured, "將帥被吃 king captured"},
        {gui_big5::kByRepetition, "三次重複 threefold repetition"},
        {gui_big5::kByPerpetualCheck, "長將判負 perpetual check loses"},
        {gui_big5::kNotSaved, "棋局尚未儲存 The game is not saved."},
        {gui_big5::kSaveButton, "儲存 &Save"},
        {gui_big5::kDontSaveButton, "不儲存 &Don't save"},
        {gui_big5::kCancelButton, "取消 Cancel"},
        {gui_big5::kReplaceQuestion, "%s 已存在, 要取代嗎? It exists: replace it?"},
        {gui_big5::kReplaceButton, "取代 &Replace"},
        {gui_big5::kReplaceTitle, "取代檔案 Replace file"},
        {gui_big5::kOpenFailed, "無法Load檔案 %s!!\n"},
        {gui_big5::kSaveFailed, "Save檔案%s時發生Error"},
    };
    for (const auto& [big5, utf8] : cases) {
        EXPECT_EQ(std::string(big5), utf8ToBig5(utf8)) << utf8;
        EXPECT_EQ(big5_to_utf8(big5), utf8);
    }
}

TEST(Big5Texts, DamagedBytesShowAsQuestionMarks) {
    // A lead byte with nothing after it, and one with an invalid trail byte,
    // must not stop the rest of the text from showing.
    EXPECT_EQ(big5_to_utf8("ab\xac"), "ab?");
    EXPECT_EQ(big5_to_utf8("\xff\xffok\xac\xf5"), "??ok紅");
}

TEST(MoveList, LinesCarryColourNumberAndText) {
    XQ game;
    ASSERT_TRUE(game.makeMoveText("H2-E2"));
    ASSERT_TRUE(game.makeMoveText("H9-G7"));
    ASSERT_TRUE(game.makeMoveText("H0-G2"));
    EXPECT_EQ(big5_to_utf8(move_list_line(game, 0).c_str()), "@C1@.  1 炮二平五");
    EXPECT_EQ(big5_to_utf8(move_list_line(game, 1).c_str()), "@C4@.  1 馬 8進 7");
    EXPECT_EQ(big5_to_utf8(move_list_line(game, 2).c_str()), "@C1@.  2 傌二進三");
}

TEST(MoveList, CoordinateLines) {
    const struct {
        MoveEntry move;
        const char* line;
    } cases[] = {
        {{squareOf(2, 7), squareOf(2, 4), 0}, "H2-E2\n"},
        {{squareOf(0, 1), squareOf(2, 2), 0}, "B0-C2\n"},
        {{squareOf(9, 8), squareOf(0, 0), 0}, "I9-A0\n"},
    };
    for (const auto& c : cases) EXPECT_EQ(coordinate_line(c.move), c.line);
}

TEST(StatsLine, Text) {
    const struct {
        const char* what;
        LearningStats s;
        bool redToMove;
        const char* line;
    } cases[] = {
        {"no record", stats(0, 0, 0), true, ""},
        {"red to move", stats(3, 1, 0), true, "\t4\t75.0%\t25.0%\t0.0%\t  "},
        {"black to move", stats(3, 1, 0), false, "\t4\t25.0%\t75.0%\t0.0%\t  "},
        {"draws", stats(1, 1, 2), true, "\t4\t25.0%\t25.0%\t50.0%\t  "},
        {"count capped", stats(1500, 500, 0), true, "\t1000\t75.0%\t25.0%\t0.0%\t  "},
        {"hand-set good", stats(0, 1000, -1), true, "\t1000\t0.0%\t100.0%\t0.0%\t  "},
        {"hand-set, not capped", stats(0, 2000, -1), false, "\t2000\t100.0%\t0.0%\t0.0%\t  "},
        {"hand-set even", stats(1, 1, -1), true, "\t2\t50.0%\t50.0%\t0.0%\t  "},
        {"hand-set nothing", stats(0, 0, -1), true, "\t0\t0.0%\t0.0%\t0.0%\t  "},
        // Counters at the 32-bit limit: summed in 64 bits, the count kept at the limit.
        {"hand-set at the limit", stats(kMax, kMax, -1), true,
         "\t2147483647\t50.0%\t50.0%\t0.0%\t  "},
        {"hand-set good at the limit", stats(0, kMax, -1), true,
         "\t2147483647\t0.0%\t100.0%\t0.0%\t  "},
        {"played games at the limit", stats(kMax, kMax, kMax), false,
         "\t1000\t33.3%\t33.3%\t33.3%\t  "},
    };
    for (const auto& c : cases) EXPECT_EQ(stats_line_text(c.s, c.redToMove), c.line) << c.what;
}

TEST(Verdicts, SequencesOfButtons) {
    const struct {
        const char* what;
        LearningStats start;
        Verdict presses[3];
        int count;
        int wins, losses;
    } cases[] = {
        {"good on no record", stats(0, 0, 0), {kVerdictGood}, 1, 0, 1000},
        {"good twice", stats(0, 0, 0), {kVerdictGood, kVerdictGood}, 2, 0, 2000},
        {"good, good, bad", stats(0, 0, 0), {kVerdictGood, kVerdictGood, kVerdictBad}, 3, 1000, 0},
        {"bad on no record", stats(0, 0, 0), {kVerdictBad}, 1, 1000, 0},
        {"bad after good", stats(0, 0, 0), {kVerdictGood, kVerdictBad}, 2, 1000, 0},
        {"even on no record", stats(0, 0, 0), {kVerdictEven}, 1, 1, 1},
        {"even twice", stats(0, 0, 0), {kVerdictEven, kVerdictEven}, 2, 2, 2},
        {"even after good", stats(0, 0, 0), {kVerdictGood, kVerdictEven}, 2, 0, 0},
        {"good forgets played games", stats(7, 3, 2), {kVerdictGood}, 1, 0, 1000},
        {"good on hand-set wins", stats(5, 0, -1), {kVerdictGood}, 1, 0, 1000},
        // Counters near the 32-bit limit stop at it rather than wrap round.
        {"good at the limit", stats(0, kMax, -1), {kVerdictGood}, 1, 0, kMax},
        {"good just below it", stats(0, kMax - 999, -1), {kVerdictGood}, 1, 0, kMax},
        {"bad at the limit", stats(kMax - 5, 0, -1), {kVerdictBad}, 1, kMax, 0},
        {"even at the limit", stats(kMax, kMax, -1), {kVerdictEven}, 1, kMax, kMax},
    };
    for (const auto& c : cases) {
        LearningStats s = c.start;
        for (int i = 0; i < c.count; ++i) s = apply_verdict(s, c.presses[i]);
        EXPECT_EQ(s.wins, c.wins) << c.what;
        EXPECT_EQ(s.losses, c.losses) << c.what;
        EXPECT_EQ(s.draws, -1) << c.what;
        EXPECT_EQ(s.total, saturatedCount(std::int64_t{s.wins} + s.losses - 1)) << c.what;
    }
}

}  // namespace

namespace {

// What the window says and what the record keeps for each end of a game.
TEST(GameEndTexts, ShownAndRecorded) {
    using R = GameRecordFile;
    struct Case {
        GameEnd end;
        const char* text;
        const char* brief;  // the move list's line
        int result;
    };
    const Case cases[] = {
        {{GameWinner::Nobody, GameEndReason::Going}, "", "", R::kUndecided + 16 * R::kNoReason},
        {{GameWinner::Red, GameEndReason::Checkmate}, "紅勝 (將死 checkmate)", "紅勝 (將死)",
         R::kRedWon + 16 * R::kCheckmate},
        {{GameWinner::Black, GameEndReason::Checkmate}, "黑勝 (將死 checkmate)", "黑勝 (將死)",
         R::kBlackWon + 16 * R::kCheckmate},
        {{GameWinner::Black, GameEndReason::Stalemate}, "黑勝 (困斃 stalemate)", "黑勝 (困斃)",
         R::kBlackWon + 16 * R::kCheckmate},
        {{GameWinner::Red, GameEndReason::KingCaptured}, "紅勝 (將帥被吃 king captured)",
         "紅勝 (將帥被吃)", R::kRedWon + 16 * R::kCheckmate},
        {{GameWinner::Draw, GameEndReason::Repetition}, "和棋 (三次重複 threefold repetition)",
         "和棋 (三次重複)", R::kDraw + 16 * R::kNoReason},
        {{GameWinner::Red, GameEndReason::PerpetualCheck}, "紅勝 (長將判負 perpetual check loses)",
         "紅勝 (長將判負)", R::kRedWon + 16 * R::kNoReason},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(big5ToUtf8(game_end_text(c.end)), c.text);
        EXPECT_EQ(big5ToUtf8(game_end_text(c.end, true)), c.brief);
        EXPECT_EQ(game_end_result(c.end), c.result);
    }
}

}  // namespace
