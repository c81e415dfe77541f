// The window's exchange with other programs and with game collections: PGN
// files in Open and Save, FEN on the clipboard (Edit menu, Ctrl+C and
// Ctrl+V), learning a PGN collection into the learning base and importing
// another base (File menu).  A refused file or text leaves the shown game,
// its list and its record as they were.
#include <FL/Fl.H>
#include <FL/Fl_Widget.H>
#include <FL/fl_ask.H>

#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <utility>

#include "gui/big5.h"
#include "gui/clipboard.h"
#include "gui/game_view.h"
#include "gui/gui_texts.h"
#include "gui/message.h"
#include "gui/play_hooks.h"
#include "gui/xq_control.h"
#include "position/fen.h"
#include "records/learning_base.h"
#include "records/pgn.h"
#include "records/pgn_learning.h"

namespace {

constexpr const char* kLearningBase = "open";
// Games per step of a learning run: a step holds the learning base (and so
// the engine's book) for a fraction of a second.
constexpr int kLearnStep = 500;

std::string base_name(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool ends_with(const std::string& s, const char* tail) {
    const std::size_t n = std::strlen(tail);
    if (s.size() < n) return false;
    for (std::size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(s[s.size() - n + i])) != tail[i]) return false;
    return true;
}

struct LearningRun {
    std::unique_ptr<PgnLearner> learner;
    std::string name;
    int shownAt = 0;
};
LearningRun learning;

void learn_tick(void* data) {
    auto* window = static_cast<XQControl*>(data);
    if (window->learn_step()) Fl::repeat_timeout(0.01, learn_tick, data);
}

void copy_cb(Fl_Widget*, void* data) { static_cast<XQControl*>(data)->copy_fen(); }
void paste_cb(Fl_Widget*, void* data) {
    std::string text, why;
    if (read_clipboard_text(text, kMaxClipboardText, why) &&
        static_cast<XQControl*>(data)->paste_fen(text.c_str(), why))
        return;
    std::fprintf(stderr, "Not pasted: %s\n", why.c_str());
    static_cast<XQControl*>(data)->alert("Not pasted: %s", why.c_str());
}
void save_chinese_cb(Fl_Widget*, void* data) {
    ChosenFile chosen;
    if (!choose_file("Save PGN with Chinese moves", ChooserPurpose::kSave, kPgnFilters, chosen))
        return;
    const char* path = chosen.path.c_str();
    std::printf("Save%s\n", path);
    std::fflush(stdout);
    static_cast<XQControl*>(data)->save_pgn(path, PgnMoveForm::kChinese);
}
void learn_cb(Fl_Widget*, void* data) {
    ChosenFile chosen;
    if (choose_file("Learn from games", ChooserPurpose::kOpen, kPgnFilters, chosen))
        static_cast<XQControl*>(data)->learn_from_games(chosen.path.c_str());
}
void import_cb(Fl_Widget*, void* data) {
    ChosenFile chosen;
    if (choose_file("Import learning base", ChooserPurpose::kOpen, kLearningBaseFilters, chosen))
        static_cast<XQControl*>(data)->import_learning_base(chosen.path.c_str());
}

}  // namespace

void XQControl::add_records_menus() {
    menu_bar.add("&File/Save PGN with Chinese moves\xe2\x80\xa6", 0, save_chinese_cb, this);
    menu_bar.add("&File/Learn from games\xe2\x80\xa6", 0, learn_cb, this);
    menu_bar.add("&File/Import learning base\xe2\x80\xa6", 0, import_cb, this);
    menu_bar.add("&Edit", 0, nullptr, nullptr, FL_SUBMENU);
    menu_bar.add("&Edit/&Copy FEN", FL_CTRL + 'c', copy_cb, this);
    menu_bar.add("&Edit/&Paste FEN", FL_CTRL + 'v', paste_cb, this);
}

bool is_pgn_name(const char* path) { return ends_with(path, ".pgn"); }

bool XQControl::open_if_pgn(const char* path) {
    std::string why;
    const int opened = open_pgn_file(path, why);
    if (opened < 0) return false;
    if (opened == 0) {
        alert("%s was not opened: %s.", base_name(path).c_str(), why.c_str());
    } else {
        // What was left out is said where the player looks: the pane and
        // the status line.
        if (opened == 2)
            show_message("%.40s read in part, up to %.80s\n", base_name(path).c_str(), why.c_str());
        refresh_game_view();
        redraw();
    }
    return true;
}

int XQControl::open_pgn_file(const char* path, std::string& why) {
    std::string text;
    const std::string unread = readPgnFile(path, text);
    const bool named = is_pgn_name(path);
    const bool content = unread.empty() && looksLikePgn(text);
    // Not PGN by name, and not readable as PGN: the game-record reader says
    // why it refuses the file.
    if (!named && !content) return -1;
    if (!unread.empty()) {
        why = unread;
        return 0;
    }
    if (!content) {
        why =
            "the name ends in .pgn, but the file holds no PGN (no tag pair or move number "
            "at its start)";
        return 0;
    }
    if (!read_pgn_text(text, why)) return 0;
    if (!named) show_message("%s: read as PGN by its content\n", base_name(path).c_str());
    if (!why.empty()) {
        // Part of the file's game: a Save must not put it in the file's
        // place unasked.
        forget_saved_game();
        return 2;
    }
    record_file.setPath(path);
    note_saved(path);
    return 1;
}

int XQControl::read_pgn_text(const std::string& text, std::string& why) {
    PgnReader reader(text);
    PgnGame pgn;
    if (!reader.next(pgn)) {
        why = "it holds no game";
        return 0;
    }
    // A damaged game opens with the moves before the damage, unless there
    // are none; why says where it stopped.
    if (!pgn.error.empty() && pgn.game.historyLength == 0) {
        why = pgn.error;
        return 0;
    }
    why = pgn.error;
    int count = 1;
    PgnGame rest;
    while (reader.next(rest)) ++count;
    game->copyFrom(pgn.game);
    recordFromPgn(pgn, record_file);
    // A result the file gives (a forfeit, an adjudication) is kept, not
    // judged anew from the moves.
    keep_read_result();
    rebuild_move_list();
    start_new_game_messages();
    if (count > 1) show_message("Game 1 of %d shown\n", count);
    return 1;
}

namespace {

// The tags and last comment a saved game carries for other programs: the
// engine's name for a side it plays where no name is set, the date of the
// save where none is set, and why the game ended.
void complete_for_saving(PgnGame& pgn, const GameEnd& ended, int engineSide) {
    for (int side = 0; side < 2; ++side) {
        const char* tag = side == 0 ? "White" : "Black";
        const std::string* name = pgn.tag(tag);
        if ((!name || name->empty() || *name == "?") && enginePlays(engineSide, side))
            pgn.setTag(tag, play_hooks.engine_player_name(side));
    }
    const std::string* date = pgn.tag("Date");
    if (!date || date->empty() || *date == "????.??.??") {
        char today[16];
        const std::time_t now = std::time(nullptr);
        std::strftime(today, sizeof today, "%Y.%m.%d", std::localtime(&now));
        pgn.setTag("Date", today);
    }
    if (ended.over()) {
        const std::size_t last = static_cast<std::size_t>(pgn.game.historyLength);
        if (pgn.comments.size() <= last) pgn.comments.resize(last + 1);
        std::string& c = pgn.comments[last];
        c += (c.empty() ? "" : " ") + big5_to_utf8(game_end_text(ended).c_str());
    }
}

}  // namespace

int XQControl::save_pgn(const char* path, PgnMoveForm form) {
    PgnGame pgn;
    pgnFromRecord(*game, record_file, pgn);
    complete_for_saving(pgn, game_end(), play_hooks.engine_side());
    const std::string why = writePgnFile(path, writePgn(pgn, form));
    if (!why.empty()) {
        alert("%s was not saved: %s.", path, why.c_str());
        return 0;
    }
    note_saved(path);
    show_message(gui_big5::kSavedFile, path);
    redraw();
    return 1;
}

void XQControl::copy_fen() {
    const std::string fen = toFen(*game);
    Fl::copy(fen.c_str(), static_cast<int>(fen.size()), 1);  // the clipboard
    Fl::copy(fen.c_str(), static_cast<int>(fen.size()), 0);  // and the selection
}

int XQControl::paste_fen(const char* text, std::string& why) {
    std::string fen = text;
    const std::size_t first = fen.find_first_not_of(" \t\r\n");
    const std::size_t last = fen.find_last_not_of(" \t\r\n");
    fen = first == std::string::npos ? "" : fen.substr(first, last - first + 1);
    if (fen.empty()) {
        why = "the clipboard holds no text";
        return 0;
    }
    auto scratch = std::make_unique<XQ>();
    if (!loadFen(*scratch, fen, &why)) {
        why = "no FEN position: " + why;
        return 0;
    }
    why = unplayablePosition(*scratch);
    if (!why.empty()) return 0;
    game->copyFrom(*scratch);
    start_new_game_messages();
    std::memset(record_file.headers, 0, sizeof record_file.headers);
    record_file.pgnTags.clear();
    record_file.truncateComments(0);
    record_file.result = GameRecordFile::kUndecided;
    refresh_game_view();
    redraw();
    return 1;
}

void XQControl::learn_from_games(const char* path) {
    if (learning.learner) {
        show_message("Still learning from %s.\n", learning.name.c_str());
        return;
    }
    std::string text;
    const std::string why = readPgnFile(path, text);
    if (!why.empty() || !looksLikePgn(text)) {
        alert("%s holds no PGN games to learn from%s%s.", base_name(path).c_str(),
                 why.empty() ? "" : ": ", why.c_str());
        return;
    }
    learning.learner = std::make_unique<PgnLearner>(std::move(text));
    learning.name = base_name(path);
    learning.shownAt = 0;
    show_message("Learning from %s\n", learning.name.c_str());
    Fl::add_timeout(0.0, learn_tick, this);
}

int XQControl::learn_step() {
    if (!learning.learner) return 0;
    LearningBase base;
    base.open(kLearningBase);  // one that cannot be opened fails the step's games
    const bool more = learning.learner->step(base, kLearnStep);
    base.close();
    const LearnProgress& p = learning.learner->progress();
    if (!more) {
        // The pane is narrow: one count a line.
        show_message("Learnt from %s:\n", learning.name.c_str());
        show_message(" %d games, %d learned\n", p.games, p.learned);
        show_message(" %ld positions stored\n", p.positions);
        show_message(" %d skipped\n", p.skipped());
        const std::pair<int, const char*> reasons[] = {{p.noResult, "without a result"},
                                                       {p.badMove, "with a bad move"},
                                                       {p.setUp, "from a set-up position"},
                                                       {p.noMoves, "without moves"}};
        for (const auto& r : reasons)
            if (r.first) show_message("  %d %s\n", r.first, r.second);
        if (p.failed) show_message(" %d not stored: %s\n", p.failed, p.failure.c_str());
        std::printf("learn: %s\n", p.line().c_str());
        std::fflush(stdout);
        learning.learner.reset();
        update_stats_line();
        stats_line.redraw();
        return 0;
    }
    if (p.games - learning.shownAt >= 2000) {
        learning.shownAt = p.games;
        show_message("%d games...\n", p.games);
    }
    return 1;
}

void XQControl::import_learning_base(const char* path) {
    const std::string own = std::string(kLearningBase) + ".data";
    if (base_name(path) == own) {
        char here[4096];
        const std::string dir = std::string(path).substr(0, std::string(path).rfind('/') + 1);
        if (dir.empty() || (getcwd(here, sizeof here) && dir == std::string(here) + "/")) {
            alert("%s is the learning base itself.", own.c_str());
            return;
        }
    }
    std::FILE* probe = std::fopen(path, "rb");
    if (!probe) {
        alert("%s cannot be read.", base_name(path).c_str());
        return;
    }
    std::fclose(probe);
    LearningBase base;
    const int ok = base.open(kLearningBase) && base.importImage(path) && base.failure().empty();
    base.close();
    std::fflush(stdout);
    show_message(ok ? "Imported %s\n" : "Import of %s failed\n", base_name(path).c_str());
    if (!base.failure().empty()) show_message(" %s\n", base.failure().c_str());
    update_stats_line();
    stats_line.redraw();
}
