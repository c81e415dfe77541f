// The main window's views of the game and the commands that replace it:
// move list, coordinate lines, statistics line, verdicts, Open and Save.
#include <FL/Fl_File_Chooser.H>
#include <FL/fl_ask.H>

#include <cstdio>
#include <cstring>
#include <memory>

#include "gui/big5.h"
#include "gui/gui_texts.h"
#include "gui/message.h"
#include "gui/xq_control.h"
#include "records/learning_base.h"

namespace {

constexpr const char* kLearningBase = "open";

bool same_move(const MoveEntry& a, const MoveEntry& b) {
    return a.from == b.from && a.to == b.to && a.captured == b.captured;
}

// An alert from a Big5 pattern holding one %s for the path, followed by the
// reason the reader or writer gave (kept out of the pattern: it is text).
void show_alert(const char* pattern, const char* path, const std::string& reason) {
    const int n = std::snprintf(nullptr, 0, pattern, path);
    std::string text(n > 0 ? static_cast<std::size_t>(n) : 0, '\0');
    std::snprintf(text.data(), text.size() + 1, pattern, path);
    text += reason;
    fl_alert("%s", big5_to_utf8(text.c_str()).c_str());
}

}  // namespace

void XQControl::rebuild_move_list() {
    move_list.clear();
    listed_moves.clear();
    for (int i = 0; i < game->historyLength; ++i) {
        move_list.add(big5_to_utf8(move_list_line(*game, i).c_str()).c_str());
        listed_moves.push_back(game->history[i]);
    }
}

void XQControl::update_move_list() {
    int n = move_list.size();
    int length = game->historyLength;
    bool prefix_kept = true;
    for (int i = 0; prefix_kept && i < n && i < length; ++i) {
        prefix_kept = same_move(listed_moves[i], game->history[i]);
    }
    if (length == n + 1 && prefix_kept) {
        move_list.add(big5_to_utf8(move_list_line(*game, n).c_str()).c_str());
        listed_moves.push_back(game->history[n]);
        // The parent process learns the moves made on the board from this;
        // a pass (a set-up start with black to move) has no squares to name.
        if (game->ply > 0 && game->history[game->ply - 1].from != kNoSquare) {
            std::fputs(coordinate_line(game->history[game->ply - 1]).c_str(), stdout);
            std::fflush(stdout);
        }
    } else if (length != n || !prefix_kept) {
        // A move replaced at an earlier position keeps the length the same;
        // the list must still show the new history.
        rebuild_move_list();
    }
    int c = game->ply;
    if (c > 0 && c <= move_list.size()) {
        move_list.select(c);
        move_list.make_visible(c);
    }
}

void XQControl::goto_selected_ply() {
    game->gotoPly(move_list.value());
    refresh_game_view();
    board_view.redraw();
}

void XQControl::update_stats_line() {
    stats_line.clear();
    LearningStats stats;
    LearningBase base;
    base.open(kLearningBase);
    base.lookup(*game, stats);
    base.close();
    std::string text = stats_line_text(stats, (game->ply & 1) == 0);
    if (!text.empty()) stats_line.add(text.c_str());
}

void XQControl::give_verdict(Verdict verdict) {
    LearningStats stats;
    LearningBase base;
    base.open(kLearningBase);
    base.lookup(*game, stats);
    base.store(*game, apply_verdict(stats, verdict));
    base.close();
}

void XQControl::open_game(const char* path) {
    if (!path) {
        std::string title = big5_to_utf8(gui_big5::kOpenTitle);
        path = fl_file_chooser(title.c_str(), "*.{icc,pgn}", nullptr, 0);
        if (!path) return;
    }
    std::printf("Load%s\n", path);
    std::fflush(stdout);
    if (open_if_pgn(path)) return;
    std::string note;
    if (!read_game_file(path, &note)) {
        show_alert(gui_big5::kOpenFailed, path, note);
        return;
    }
    // A game cut at the history's end is shown, and the window says so.
    if (!note.empty()) show_message("%s\n", note.c_str());
    refresh_game_view();
    redraw();
}

int XQControl::read_game_file(const char* path, std::string* note) {
    // Read into a scratch game and record: a file that fails to read must
    // leave the shown game, its list and its record as they were.
    auto scratch = std::make_unique<GameRecordFile>();
    auto loaded = std::make_unique<XQ>();
    scratch->setPath(path);
    const int read = scratch->readGame(*loaded, 0);
    if (note) *note = scratch->note();
    if (read == 0) return 0;
    game->copyFrom(*loaded);
    record_file.setPath(path);
    std::memcpy(record_file.headers, scratch->headers, sizeof record_file.headers);
    record_file.commentCount = scratch->commentCount;
    for (int i = 0; i < GameRecordFile::kMaxComments; ++i) {
        record_file.comments[i].swap(scratch->comments[i]);
    }
    record_file.result = scratch->result;
    rebuild_move_list();
    return 1;
}

void XQControl::save_game(const char* path) {
    if (!path) {
        std::string title = big5_to_utf8(gui_big5::kSaveTitle);
        path = fl_file_chooser(title.c_str(), "*.{icc,pgn}", nullptr, 0);
        if (!path) return;
    }
    std::printf("Save%s\n", path);
    std::fflush(stdout);
    if (is_pgn_name(path)) {
        save_pgn(path, PgnMoveForm::kIccs);
        return;
    }
    record_file.setPath(path);
    if (record_file.writeGame(*game, 0)) {
        redraw();
    } else {
        // The old file is kept as it was; the alert says why.
        show_alert(gui_big5::kSaveFailed, path, "\n" + record_file.note());
    }
}
