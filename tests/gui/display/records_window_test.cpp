// The window's PGN, FEN and collection commands on its game, without
// dialogs: what is opened, refused, saved, pasted and learnt, and that a
// refusal leaves the shown game, its list and its record as they were.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "gui/message.h"
#include "gui/xq_control.h"
#include "position/fen.h"
#include "records/learning_base.h"
#include "tests/support/temp_work_dir.h"

namespace {

std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

class RecordsWindow : public testing::Test {
protected:
    void SetUp() override {
        w = std::make_unique<XQControl>();
        main_window = w.get();
        for (const char* m : {"B0-C2", "B9-C7"}) EXPECT_TRUE(w->game->makeMoveText(m));
        w->record_file.setComment("kept", 1);
        quiet([&] { w->refresh_game_view(); });
    }
    void TearDown() override {
        main_window = nullptr;
        w.reset();
    }
    template <typename F>
    void quiet(F f) {
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        f();
        testing::internal::GetCapturedStderr();
        testing::internal::GetCapturedStdout();
    }
    void put(const std::string& name, const std::string& text) {
        std::ofstream(dir + "/" + name, std::ios::binary) << text;
    }
    // The moves of the whole history, "B0-C2 B9-C7".
    std::string moves() const {
        std::string out;
        for (int i = 0; i < w->game->historyLength; ++i) {
            const MoveEntry e = w->game->history[i];
            if (!out.empty()) out += ' ';
            if (e.from > 89) {
                out += "--";
                continue;
            }
            out += static_cast<char>('A' + e.from % 9);
            out += static_cast<char>('0' + e.from / 9);
            out += '-';
            out += static_cast<char>('A' + e.to % 9);
            out += static_cast<char>('0' + e.to / 9);
        }
        return out;
    }

    TempWorkDir scratch{"gui-records"};
    const std::string dir = scratch.path();
    std::unique_ptr<XQControl> w;
};

TEST_F(RecordsWindow, OpensPgnByNameOrContentAndRefusesDamagedOnes) {
    put("two.pgn", "[White \"Li\"]\n1. h2e2 {centre} h9g7 1-0\n\n[White \"Wang\"]\n1. b0c2 *\n");
    put("two.txt", "[Event \"x\"]\n1. 炮二平五 马8进7 2. 傌二進三 0-1\n");
    put("game.icc", "GAME\nSTART{\n1. H2-E2\n}\n");
    put("icc.pgn", "GAME\nSTART{\n1. H2-E2\n}\n");
    put("bad.pgn", "[Event \"x\"]\n1. h2e2 h9g7 2. h2e2 b9c7 1-0\n");
    put("empty.pgn", "");
    ASSERT_EQ(::mkfifo((dir + "/fifo.pgn").c_str(), 0600), 0);
    ASSERT_EQ(::mkfifo((dir + "/fifo.txt").c_str(), 0600), 0);
    struct Case {
        const char* file;
        int opened;
        const char* moves;  // the game afterwards
        const char* says;   // part of why, or of the message pane
    } cases[] = {
        {"two.pgn", 1, "H2-E2 H9-G7", "Game 1 of 2 shown"},
        {"two.txt", 1, "H2-E2 H9-G7 H0-G2", "two.txt: read as PGN by its content"},
        {"game.icc", -1, "B0-C2 B9-C7", ""},
        {"icc.pgn", 0, "B0-C2 B9-C7", "the name ends in .pgn, but the file holds no PGN"},
        {"bad.pgn", 2, "H2-E2 H9-G7", "move 2 h2e2: is no legal move here"},
        {"empty.pgn", 0, "B0-C2 B9-C7", "the file holds no PGN"},
        {"missing.pgn", 0, "B0-C2 B9-C7", "No such file or directory"},
        {"fifo.pgn", 0, "B0-C2 B9-C7", "not a regular file"},  // never waits for a writer
        {"fifo.txt", -1, "B0-C2 B9-C7", ""},  // left to the game-record reader's refusal
    };
    for (const auto& c : cases) {
        SetUp();
        SCOPED_TRACE(c.file);
        std::string why;
        int opened = 0;
        quiet([&] { opened = w->open_pgn_file((dir + "/" + c.file).c_str(), why); });
        EXPECT_EQ(opened, c.opened);
        EXPECT_EQ(moves(), c.moves);
        EXPECT_EQ(w->move_list.size(), w->game->historyLength);
        const std::string said = why + w->message_pane.value();
        EXPECT_NE(said.find(c.says), std::string::npos) << said;
        if (c.opened == 1) {
            EXPECT_EQ(w->game->ply, 0) << "a game opens at its start";
            EXPECT_STREQ(w->record_file.pathText(), (dir + "/" + c.file).c_str());
        } else if (c.opened == 2) {
            // The part read is no copy of the file: it is not saved there.
            EXPECT_TRUE(w->unsaved());
            EXPECT_STRNE(w->record_file.pathText(), (dir + "/" + c.file).c_str());
        } else {
            EXPECT_STREQ(w->record_file.comment(1), "kept");
        }
    }
    SetUp();
    std::string why;
    quiet([&] { w->open_pgn_file((dir + "/two.pgn").c_str(), why); });
    EXPECT_STREQ(w->record_file.header(GameRecordFile::kRed), "Li");
    EXPECT_STREQ(w->record_file.comment(1), "centre");
    EXPECT_EQ(w->record_file.result & 15, GameRecordFile::kRedWon);
}

TEST_F(RecordsWindow, SavedPgnOpensAgainInBothForms) {
    for (PgnMoveForm form : {PgnMoveForm::kIccs, PgnMoveForm::kChinese}) {
        SetUp();
        const std::string path = dir + "/saved.pgn";
        ASSERT_EQ(w->save_pgn(path.c_str(), form), 1);
        const std::string text = slurp(path);
        EXPECT_NE(text.find(form == PgnMoveForm::kIccs ? "1. b0-c2 {kept} 1... b9-c7 *"
                                                       : "1. 傌八進七 {kept} 1... 馬2進3 *"),
                  std::string::npos)
            << text;
        quiet([&] { w->run_command(kCmdNew); });
        std::string why;
        int opened = 0;
        quiet([&] { opened = w->open_pgn_file(path.c_str(), why); });
        EXPECT_EQ(opened, 1) << why;
        EXPECT_EQ(moves(), "B0-C2 B9-C7");
        EXPECT_STREQ(w->record_file.comment(1), "kept");
    }
}

TEST_F(RecordsWindow, PastedFenSetsUpTheGameOrIsRefused) {
    struct Case {
        const char* text;
        const char* why;  // "" when it is taken
    } cases[] = {
        {"  3k5/9/9/9/9/9/9/9/4R4/4K4 b - - 0 1\n", ""},
        {kStartFen, ""},
        {"rnbakabnr/9 w", "no FEN position: the board needs 10 rows of 9 columns"},
        {"3k5/9/9/9/9/9/9/9/4R4/9 w - - 0 1", "a king is missing"},
        {"4k4/9/9/9/9/9/9/9/4R4/3K5 w - - 0 1", "the side to move could capture the other king"},
        {" \n", "the clipboard holds no text"},
    };
    for (const auto& c : cases) {
        SetUp();
        SCOPED_TRACE(c.text);
        std::string why;
        int taken = 0;
        quiet([&] { taken = w->paste_fen(c.text, why); });
        EXPECT_EQ(taken, *c.why ? 0 : 1);
        EXPECT_EQ(why, c.why);
        if (taken) {
            std::string fen = c.text;
            fen = fen.substr(fen.find_first_not_of(' '));
            fen = fen.substr(0, fen.find('\n'));
            EXPECT_EQ(toFen(*w->game), fen);
            EXPECT_STREQ(w->record_file.comment(1), "");
        } else {
            EXPECT_EQ(moves(), "B0-C2 B9-C7");
            EXPECT_STREQ(w->record_file.comment(1), "kept");
        }
    }
}

TEST_F(RecordsWindow, LearnsACollectionAndImportsABase) {
    std::string games;
    for (int i = 0; i < 6; ++i) games += "1. i0i1 h9g7 1-0\n";
    games += "1. h2e2 *\n";
    put("games.pgn", games);
    quiet([&] {
        w->learn_from_games((dir + "/games.pgn").c_str());
        while (w->learn_step()) {
        }
    });
    EXPECT_NE(std::string(w->message_pane.value())
                  .find("Learnt from games.pgn:\n 7 games, 6 learned\n 12 positions stored\n"
                        " 1 skipped\n  1 without a result\n"),
              std::string::npos)
        << w->message_pane.value();
    LearningBase base;
    ASSERT_EQ(base.open("open"), 1);
    XQ start;
    LearningStats s;
    EXPECT_EQ(base.lookup(start, s), 1);
    base.close();
    EXPECT_EQ(s.wins, 6);
    EXPECT_EQ(s.total, 6);

    // The base copied into another directory's base, then refused as its own.
    TempWorkDir other("gui-import", TempWorkDir::kStayHere);
    const std::string copied = other.path() + "/mine.data";
    std::ofstream(copied, std::ios::binary) << slurp(dir + "/open.data");
    std::remove((dir + "/open.data").c_str());
    std::remove((dir + "/open.hash").c_str());
    quiet([&] { w->import_learning_base(copied.c_str()); });
    EXPECT_NE(std::string(w->message_pane.value()).find("Imported mine.data"), std::string::npos);
    ASSERT_EQ(base.open("open"), 1);
    EXPECT_EQ(base.lookup(start, s), 0) << "six games are too few to be imported";
    base.close();
}

}  // namespace
