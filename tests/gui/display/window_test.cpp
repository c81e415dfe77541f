// The main window's commands on its game, without a display: the window is
// built but never shown, and the learning files go to a scratch directory.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>

#include <FL/Fl.H>
#include <FL/Fl_Choice.H>

#include "gui/big5.h"
#include "gui/gui_texts.h"
#include "gui/message.h"
#include "gui/xq_control.h"
#include "records/learning_base.h"
#include "tests/support/full_game.h"
#include "tests/support/temp_work_dir.h"

namespace {

class Window : public testing::Test {
protected:
    void SetUp() override {
        w = std::make_unique<XQControl>();
        main_window = w.get();
        // Questions are answered here, and counted, instead of a dialog.
        w->ask_user = [this](const std::string&, const char*, const char*, const char*) {
            ++asked;
            return answer;
        };
    }
    void TearDown() override {
        main_window = nullptr;
        w.reset();
    }

    // Plays coordinate moves on the game and refreshes once, as the board's
    // callback does; answers what the refresh wrote to standard output.
    std::string play(std::initializer_list<const char*> moves) {
        for (const char* m : moves) EXPECT_TRUE(w->game->makeMoveText(m)) << m;
        testing::internal::CaptureStdout();
        w->refresh_game_view();
        return testing::internal::GetCapturedStdout();
    }
    std::string line(int n) { return w->move_list.text(n) ? w->move_list.text(n) : ""; }
    void click(int row, int col) {
        w->board_view.cursor_row = row;
        w->board_view.cursor_col = col;
        testing::internal::CaptureStdout();
        w->board_view.click_left();
        clicked_output += testing::internal::GetCapturedStdout();
    }

    TempWorkDir scratch{"gui"};
    const std::string dir = scratch.path();
    std::unique_ptr<XQControl> w;
    std::string clicked_output;
    int asked = 0;
    int answer = 2;  // "Don't save"
};

TEST_F(Window, StartsEmptyWithDefaultSettings) {
    EXPECT_EQ(w->move_list.size(), 0);
    EXPECT_EQ(w->stats_line.size(), 0);
    EXPECT_STREQ(w->message_pane.value(), "");
    EXPECT_EQ(w->red_choice->value(), choiceOfController(SideController::GUI));
    EXPECT_EQ(w->black_choice->value(), choiceOfController(SideController::GUI));
    EXPECT_EQ(w->depth_setting(), 8);
    EXPECT_EQ(w->time_setting(), 3);
    EXPECT_EQ(w->puzzle_setting(), 0);
    EXPECT_EQ(w->bgthink_setting(), 1);
    EXPECT_EQ(w->game, w->board_view.game);
    EXPECT_EQ(w->board_view.flip, 1);
    EXPECT_EQ(access("open.hash", F_OK), 0);
    EXPECT_EQ(access("open.data", F_OK), 0);
}

TEST_F(Window, OneNewMoveAddsALineAndPrintsItsCoordinates) {
    EXPECT_EQ(play({"H2-E2"}), "H2-E2\n");
    ASSERT_EQ(w->move_list.size(), 1);
    EXPECT_EQ(line(1), big5_to_utf8("@C1@.  1 \xac\xb6\xa4\x47\xa5\xad\xa4\xad"));  // 炮二平五
    EXPECT_EQ(w->move_list.value(), 1);
    // Two moves since the last refresh: rebuilt, and nothing printed.
    EXPECT_EQ(play({"H9-G7", "H0-G2"}), "");
    EXPECT_EQ(w->move_list.size(), 3);
    EXPECT_EQ(w->move_list.value(), 3);
    // Nothing new: nothing printed, nothing changed.
    EXPECT_EQ(play({}), "");
    EXPECT_EQ(w->move_list.size(), 3);
}

TEST_F(Window, AMoveReplacedAtTheSameLengthShowsInTheList) {
    play({"H2-E2", "H9-G7"});
    w->handle_button("@<");
    std::string before = line(2);
    play({"B9-C7"});  // black's other knight instead: still two moves
    ASSERT_EQ(w->move_list.size(), 2);
    EXPECT_NE(line(2), before);
    EXPECT_EQ(line(2), big5_to_utf8(move_list_line(*w->game, 1).c_str()));
}

TEST_F(Window, NavigationMovesTheHighlight) {
    play({"H2-E2", "H9-G7", "H0-G2"});
    const struct {
        const char* label;
        int ply;
        int highlighted;
    } steps[] = {
        {"@<", 2, 2},
        {"@<", 1, 1},
        {"@|<", 0, 1},  // at the start there is no line to highlight
        {"@>", 1, 1},
        {"@>|", 3, 3},
        {"@>", 3, 3},  // at the end: nothing
        {"@2<->", 3, 3},
        {"Games", 3, 3},
        {"no such button", 3, 3},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.label);
        w->handle_button(s.label);
        EXPECT_EQ(w->game->ply, s.ply);
        EXPECT_EQ(w->move_list.value(), s.highlighted);
        EXPECT_EQ(w->move_list.size(), 3);
    }
    EXPECT_EQ(w->board_view.flip, 0);
    EXPECT_EQ(w->handle_button("no such button"), -1);
    w->handle_button("@2<->");
    EXPECT_EQ(w->board_view.flip, 1);
}

TEST_F(Window, ClickingALineGoesToItsPly) {
    play({"H2-E2", "H9-G7", "H0-G2", "I9-H9"});
    w->move_list.select(3);
    w->goto_selected_ply();
    EXPECT_EQ(w->game->ply, 3);
    EXPECT_EQ(w->move_list.value(), 3);
    // Unsaved moves: New asks, and Cancel keeps the game.
    answer = 0;
    w->handle_button("New");
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(w->game->historyLength, 4);
    EXPECT_EQ(w->move_list.size(), 4);
    answer = 2;
    w->handle_button("New");
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(w->move_list.size(), 0);
    EXPECT_EQ(w->game->historyLength, 0);
}

TEST_F(Window, ClicksSelectAndMove) {
    click(2, 7);  // red cannon
    EXPECT_TRUE(w->board_view.selected);
    click(5, 5);  // a square the cannon cannot reach
    EXPECT_FALSE(w->board_view.selected);
    EXPECT_EQ(w->game->historyLength, 0);
    click(7, 1);  // a black piece with nothing selected: red is to move
    EXPECT_FALSE(w->board_view.selected);
    click(2, 7);
    click(2, 1);  // the other red cannon: the selection moves to it
    EXPECT_EQ(w->board_view.sel_col, 1);
    click(2, 7);
    click(2, 4);
    EXPECT_EQ(w->game->historyLength, 1);
    EXPECT_EQ(clicked_output, "H2-E2\n");
    EXPECT_EQ(w->move_list.size(), 1);
}

TEST_F(Window, AgainstAnotherControllerMovesGoInAtTheEnd) {
    play({"H2-E2", "H9-G7"});
    w->handle_button("@<");
    w->handle_button("@<");
    w->board_view.controller[1] = SideController::Engine;
    click(0, 1);  // would select red's knight, but the game jumps to its end
    EXPECT_FALSE(w->board_view.selected);
    EXPECT_EQ(w->game->ply, 2);
    EXPECT_EQ(w->move_list.value(), 2);
    w->board_view.controller[0] = SideController::Parent;  // red to move belongs to the parent
    click(0, 1);
    EXPECT_FALSE(w->board_view.selected);
}

TEST_F(Window, FailedOpenKeepsTheGameAndTheList) {
    play({"H2-E2", "H9-G7"});
    XQ before(*w->game);
    std::string firstLine = line(1);
    { std::ofstream("bad.icc") << "no record here\n"; }
    // Neither a FIFO nor a device may hold the window: a read that blocked
    // or spun would end this test by the alarm.
    ASSERT_EQ(mkfifo("fifo.icc", 0644), 0);
    ASSERT_EQ(symlink("/dev/zero", "zero.icc"), 0);
    { std::ofstream("huge.icc") << "GAME\nSTART{\n1. B0-C2 B9-C7\n}\n"; }
    ASSERT_EQ(truncate("huge.icc", (1 << 20) + 1), 0);
    const struct {
        const char* path;
        const char* note;
    } cases[] = {
        {"bad.icc", ""},
        {"no-such-file.icc", "No such file or directory"},
        {"fifo.icc", "not a regular file"},
        {"zero.icc", "not a regular file"},
        {"huge.icc", "larger than 1 MB"},
    };
    alarm(60);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        testing::internal::CaptureStderr();
        std::string note = "?";
        EXPECT_EQ(w->read_game_file(c.path, &note), 0);
        EXPECT_EQ(note, c.note);
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(w->game->historyLength, 2);
        EXPECT_EQ(w->game->ply, 2);
        for (int s = 0; s < 90; ++s) ASSERT_EQ(w->game->board[s], before.board[s]) << s;
        EXPECT_EQ(w->move_list.size(), 2);
        EXPECT_EQ(line(1), firstLine);
        EXPECT_EQ(play({}), "");
    }
    alarm(0);
}

TEST_F(Window, LongRecordOpensUpToTheLimitAndSaysSo) {
    std::ofstream out("long.icc");
    out << "GAME\nSTART{\n";
    const char* cycle[4] = {"B0-C2", "B9-C7", "C2-B0", "C7-B9"};
    for (int p = 0; p < XQ::kMaxPly + 50; p += 2)
        out << p / 2 + 1 << ". " << cycle[p % 4] << " " << cycle[(p + 1) % 4] << "\n";
    out << "}\n";
    out.close();
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    w->open_game("long.icc");
    testing::internal::GetCapturedStderr();
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(w->game->historyLength, XQ::kMaxPly);
    // The knights' round trips repeat the start: a draw, told after the
    // note and in a line after the moves.
    EXPECT_EQ(w->move_list.size(), XQ::kMaxPly + 1);
    // The pane starts afresh for the opened game.
    EXPECT_EQ(std::string(w->message_pane.value()),
              "新局 new game\nonly the first 1000 plies were read\n和棋 (三次重複 threefold "
              "repetition)\n");
    // The list's line is the brief one, the reason in Chinese only.
    EXPECT_EQ(line(XQ::kMaxPly + 1), "@b@.  和棋 (三次重複)");
}

// A person's move at the end of a full game is refused and said so; the
// game keeps every move.
TEST_F(Window, MoveAtTheEndOfAFullGameIsRefusedAndSaid) {
    ASSERT_TRUE(fillQuietGame(*w->game));
    play({});
    const XQ before(*w->game);
    clear_messages();
    // Red is to move at ply 1000: the first red piece with a free square to
    // go to.
    int from = -1, to = -1;
    for (int s = 0; s < 90 && from < 0; ++s) {
        if (w->game->board[s] == 0 || (w->game->board[s] & 1) != 0) continue;
        bool targets[90];
        legalTargets(*w->game, s, targets);
        for (int t = 0; t < 90; ++t)
            if (targets[t] && w->game->board[t] == 0) {
                from = s, to = t;
                break;
            }
    }
    ASSERT_GE(from, 0);
    click(from / 9, from % 9);
    click(to / 9, to % 9);
    EXPECT_STREQ(w->message_pane.value(),
                 "棋局已滿: the game is full (1000 plies); save it, or start a new game\n");
    EXPECT_EQ(w->game->historyLength, XQ::kMaxPly);
    EXPECT_EQ(0, std::memcmp(w->game->board, before.board, sizeof before.board));
    EXPECT_EQ(0, std::memcmp(w->game->history, before.history, XQ::kMaxPly * sizeof(MoveEntry)));
    EXPECT_NE(std::string(gui_big5::kGameFull).find(std::to_string(XQ::kMaxPly)), std::string::npos);
}

// Saves cut off by a kill leave "<name>.part" files; the next start clears
// those of the working directory and nothing else.
TEST_F(Window, StartClearsLeftoversOfKilledSaves) {
    for (const char* name : {"temp.icc.part", "game.icc.part", "open.hash.part", "notes.part"})
        std::ofstream(name) << "cut";
    auto second = std::make_unique<XQControl>();
    main_window = w.get();
    for (const char* name : {"temp.icc.part", "game.icc.part", "open.hash.part"})
        EXPECT_NE(access(name, F_OK), 0) << name;
    EXPECT_EQ(access("notes.part", F_OK), 0);
}

TEST_F(Window, SavedGameOpensAgain) {
    play({"H2-E2", "H9-G7", "H0-G2"});
    XQ played(*w->game);
    testing::internal::CaptureStdout();
    w->save_game((dir + "/g.icc").c_str());
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Save" + dir + "/g.icc\n");
    w->handle_button("New");
    EXPECT_EQ(asked, 0) << "a saved game needs no question";
    ASSERT_EQ(w->read_game_file("g.icc"), 1);
    EXPECT_EQ(w->game->historyLength, 3);
    EXPECT_EQ(w->move_list.size(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(w->game->history[i].from, played.history[i].from);
        EXPECT_EQ(w->game->history[i].to, played.history[i].to);
    }
    w->game->gotoEnd();
    for (int s = 0; s < 90; ++s) EXPECT_EQ(w->game->board[s], played.board[s]) << s;
}

// The comments belong to the game they were made on: after New, a save of
// the next game carries none of them, while the players' names stay.
TEST_F(Window, NewGameDropsTheOldGamesComments) {
    play({"H2-E2", "H9-G7"});
    w->record_file.setComment("old note", 1);
    std::strcpy(w->record_file.headers[GameRecordFile::kRed], "Wang");
    w->handle_button("New");
    play({"B0-C2"});
    EXPECT_STREQ(w->record_file.comment(1), "");
    EXPECT_STREQ(w->record_file.headers[GameRecordFile::kRed], "Wang");
}

TEST_F(Window, VerdictsAreStoredAndShown) {
    play({"H2-E2"});  // black to move: "good" raises black's losses
    const struct {
        const char* label;
        int wins, losses;
        const char* shown;
    } steps[] = {
        {"good", 0, 1000, "\t1000\t100.0%\t0.0%\t0.0%\t  "},
        {"good", 0, 2000, "\t2000\t100.0%\t0.0%\t0.0%\t  "},
        {"bad", 1000, 0, "\t1000\t0.0%\t100.0%\t0.0%\t  "},
        {"even", 0, 0, "\t0\t0.0%\t0.0%\t0.0%\t  "},
        {"even", 1, 1, "\t2\t50.0%\t50.0%\t0.0%\t  "},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.label);
        w->handle_button(s.label);
        LearningBase base;
        LearningStats stats;
        base.open("open");
        EXPECT_EQ(base.lookup(*w->game, stats), 1);
        base.close();
        EXPECT_EQ(stats.wins, s.wins);
        EXPECT_EQ(stats.losses, s.losses);
        EXPECT_EQ(stats.draws, -1);
        ASSERT_EQ(w->stats_line.size(), 1);
        EXPECT_STREQ(w->stats_line.text(1), s.shown);
    }
    w->handle_button("@<");  // the start position has no record
    EXPECT_EQ(w->stats_line.size(), 0);
}

// A pick from a choice list as the toolkit delivers it: the value changes,
// then the list's callback runs.
void pick(Fl_Choice& choice, int value) {
    choice.value(value);
    choice.do_callback();
}

// A mouse push on the board as the toolkit delivers it.
int push(XQBoard& board, int x, int y, int button) {
    Fl::e_x = x;
    Fl::e_y = y;
    Fl::e_keysym = FL_Button + button;
    return board.handle(FL_PUSH);
}

TEST_F(Window, MousePushesOnTheBoard) {
    XQBoard& b = w->board_view;
    // H2's centre: the board sits at (2, 30), its picture under the 15-pixel
    // band of the file numbers, cells 42 x 41.5 after 6 pixels.
    EXPECT_EQ(push(b, 322, 361, 3), 1);  // right button: only the frame moves
    EXPECT_EQ(b.cursor_row, 2);
    EXPECT_EQ(b.cursor_col, 7);
    EXPECT_FALSE(b.selected);
    EXPECT_EQ(push(b, 10, 477, 1), 1);  // bottom-left corner: red's rook A0
    EXPECT_EQ(b.cursor_row, 0);
    EXPECT_EQ(b.cursor_col, 0);
    EXPECT_TRUE(b.selected);
    // The controllers come from the two lists, picked as a person picks.
    pick(*w->red_choice, choiceOfController(SideController::Parent));
    push(b, 322, 361, 1);
    EXPECT_EQ(b.controller[0], SideController::Parent);
    EXPECT_EQ(b.sel_col, 0);  // red belongs to the parent: no new selection
    pick(*w->red_choice, choiceOfController(SideController::GUI));
    push(b, 322, 361, 1);
    push(b, 196, 361, 1);
    EXPECT_EQ(w->game->historyLength, 1);
    EXPECT_EQ(w->game->history[0].to, squareOf(2, 4));
    EXPECT_EQ(b.handle(FL_RELEASE), 0);
}

TEST_F(Window, ControllersStayInStepWithTheLists) {
    XQBoard& b = w->board_view;
    Fl_Choice* lists[2] = {w->red_choice, w->black_choice};
    for (int side = 0; side < 2; ++side) {
        SCOPED_TRACE(side);
        for (SideController value :
             {SideController::Engine, SideController::Parent, SideController::GUI}) {
            pick(*lists[side], choiceOfController(value));
            EXPECT_EQ(b.controller[side], value);
            EXPECT_EQ(b.controller[side ^ 1], SideController::GUI);
        }
        // What the parent protocol sets shows in the list.
        w->set_controller(side, SideController::Parent);
        EXPECT_EQ(b.controller[side], SideController::Parent);
        EXPECT_EQ(lists[side]->value(), choiceOfController(SideController::Parent));
        EXPECT_EQ(lists[side ^ 1]->value(), choiceOfController(SideController::GUI));
        w->set_controller(side, SideController::GUI);
    }
}

TEST_F(Window, MessagesShowConvertedAndCut) {
    show_message("%s %d\n", "\xac\xf5\xb3\xd3", 7);  // 紅勝
    EXPECT_STREQ(w->message_pane.value(), "紅勝 7\n");
    clear_messages();
    EXPECT_STREQ(w->message_pane.value(), "");
    std::string longText(300, 'x');
    EXPECT_EQ(show_message("%s", longText.c_str()), 1);
    EXPECT_EQ(std::string(w->message_pane.value()), std::string(127, 'x'));
}

}  // namespace
