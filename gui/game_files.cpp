// The main window's views of the game and the commands that replace it:
// move list, coordinate lines, statistics line, verdicts, Open and Save.
#include <FL/fl_ask.H>

#include <cstdio>
#include <cstring>
#include <memory>

#include "gui/big5.h"
#include "gui/clock_panel.h"
#include "gui/gui_texts.h"
#include "gui/message.h"
#include "gui/play_hooks.h"
#include "gui/question_dialog.h"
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
    tell_user(NoteKind::kAlert, "Zorvak", big5_to_utf8(text.c_str()), main_window);
}

std::vector<MoveEntry> moves_of(const XQ& game) {
    return std::vector<MoveEntry>(game.history, game.history + game.historyLength);
}

bool same_moves(const std::vector<MoveEntry>& a, const XQ& game) {
    if (static_cast<int>(a.size()) != game.historyLength) return false;
    for (int i = 0; i < game.historyLength; ++i)
        if (!same_move(a[static_cast<std::size_t>(i)], game.history[i])) return false;
    return true;
}

}  // namespace

void XQControl::rebuild_move_list() {
    move_list.clear();
    end_line_listed = false;
    listed_moves.clear();
    for (int i = 0; i < game->historyLength; ++i) {
        move_list.add(big5_to_utf8(move_list_line(*game, i).c_str()).c_str());
        listed_moves.push_back(game->history[i]);
    }
}

void XQControl::update_move_list() {
    // The result line goes after the moves, once they are in step.
    if (end_line_listed) {
        move_list.remove(move_list.size());
        end_line_listed = false;
    }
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
    const GameEnd& ended = game_end();
    if (ended.over()) {
        move_list.add(("@b@.  " + big5_to_utf8(game_end_text(ended, true).c_str())).c_str());
        end_line_listed = true;
    }
    int c = game->ply;
    if (c > 0 && c <= move_list.size()) {
        move_list.select(c);
        move_list.make_visible(c);
    }
}

const GameEnd& XQControl::game_end() {
    std::string now(reinterpret_cast<const char*>(game->board), sizeof game->board);
    now += std::to_string(game->ply) + "/" + std::to_string(game->historyLength) + ":";
    // A flag that falls ends the game without a move.
    now += clocks ? std::to_string(clocks->clock().fallen()) + ":" : "";
    now.append(reinterpret_cast<const char*>(game->history),
               sizeof(MoveEntry) * static_cast<std::size_t>(game->historyLength));
    if (now == judged) return judged_end;
    judged = now;
    judged_end = judgeGameEnd(*game);
    if (!judged_end.over() && clocks) judged_end = clocks->time_loss(*game);
    // A result read from a file stands while the game is the one read.
    if (judged_end.over() || !same_moves(result_moves, *game)) {
        record_file.result = game_end_result(judged_end);
        result_moves = moves_of(*game);
    }
    return judged_end;
}

void XQControl::tell_game_state() {
    const GameEnd& ended = game_end();
    if (ended.over()) {
        show_message("%s\n", game_end_text(ended).c_str());
        return;
    }
    XQ last(*game);
    last.gotoEnd();
    if (checkedKingSquare(last, last.ply & 1) != kNoSquare) show_message("%s", gui_big5::kCheck);
}

void XQControl::announce_game_end() {
    // Once for each new last move, not again when the game is only stepped
    // through.
    std::string key = std::to_string(game->historyLength);
    if (game->historyLength > 0) {
        const MoveEntry& m = game->history[game->historyLength - 1];
        key += "/" + std::to_string(m.from) + "-" + std::to_string(m.to);
    }
    if (key == announced) return;
    announced = key;
    if (game->historyLength > 0) tell_game_state();
}

void XQControl::goto_selected_ply() {
    game->gotoPly(move_list.value());
    refresh_game_view();
    tell_comment();
    board_view.redraw();
}

void XQControl::update_stats_line() {
    stats_line.clear();
    LearningStats stats;
    LearningBase base;
    base.open(kLearningBase, LearningBase::Access::kRead);
    base.lookup(*game, stats);
    base.close();
    // A damaged or unusable base is said once in the pane, not at every
    // move (and not before the pane can be seen).
    static std::string told;
    if (visible() && !base.failure().empty() && base.failure() != told) {
        told = base.failure();
        show_message("Learning base: %s\n", told.c_str());
    }
    std::string text = stats_line_text(stats, (game->ply & 1) == 0);
    if (!text.empty()) stats_line.add(text.c_str());
}

void XQControl::give_verdict(Verdict verdict) {
    LearningStats stats;
    LearningBase base;
    base.open(kLearningBase);
    base.lookup(*game, stats);
    const bool stored = base.store(*game, apply_verdict(stats, verdict)) == 1;
    base.close();
    if (!stored) alert("The verdict was not stored: %s.", base.failure().c_str());
}

void XQControl::open_game(const char* path) {
    if (!path) {
        if (!may_discard_game()) return;
        ChosenFile chosen;
        if (!choose_file(big5_to_utf8(gui_big5::kOpenTitle), ChooserPurpose::kOpen, kGameFilters,
                         chosen))
            return;
        open_game(chosen.path.c_str());
        return;
    }
    std::printf("Load%s\n", path);
    std::fflush(stdout);
    const std::vector<MoveEntry> before = moves_of(*game);
    if (open_if_pgn(path)) {
        if (!same_moves(before, *game)) play_hooks.game_replaced();
        return;
    }
    std::string note;
    if (!read_game_file(path, &note)) {
        show_alert(gui_big5::kOpenFailed, path,
                   "\n" + (note.empty() ? std::string("not a game record: no START line") : note));
        return;
    }
    // A game cut at the history's end is shown, and the window says so.
    if (!note.empty()) show_message("%s\n", note.c_str());
    play_hooks.game_replaced();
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
    start_new_game_messages();
    record_file.setPath(path);
    std::memcpy(record_file.headers, scratch->headers, sizeof record_file.headers);
    record_file.pgnTags = scratch->pgnTags;
    record_file.commentCount = scratch->commentCount;
    for (int i = 0; i < GameRecordFile::kMaxComments; ++i) {
        record_file.comments[i].swap(scratch->comments[i]);
    }
    record_file.result = scratch->result;
    keep_read_result();
    note_saved(path);
    rebuild_move_list();
    return 1;
}

int XQControl::save_game(const char* path) {
    std::string target;
    if (!path) {
        ChosenFile chosen;
        if (!choose_file(big5_to_utf8(gui_big5::kSaveTitle), ChooserPurpose::kSave, kGameFilters,
                         chosen))
            return 0;
        target = save_path_for(chosen);
        if (target.empty()) return 0;
        path = target.c_str();
    }
    std::printf("Save%s\n", path);
    std::fflush(stdout);
    if (is_pgn_name(path)) {
        return save_pgn(path, PgnMoveForm::kIccs);
    }
    record_file.setPath(path);
    game_end();  // the record's result as the game stands
    if (!record_file.writeGame(*game, 0)) {
        // The old file is kept as it was; the alert says why.
        show_alert(gui_big5::kSaveFailed, path, "\n" + record_file.note());
        return 0;
    }
    note_saved(path);
    show_message(gui_big5::kSavedFile, path);
    redraw();
    return 1;
}

void XQControl::keep_read_result() { result_moves = moves_of(*game); }

void XQControl::note_saved(const char* path) {
    saved_moves = moves_of(*game);
    saved_path = path;
}

bool XQControl::unsaved() const {
    return game->historyLength > 0 && !same_moves(saved_moves, *game);
}
