// The main window's clocks; see clock_panel.h.
#include "gui/clock_panel.h"

#include <FL/Fl.H>

#include <chrono>
#include <cstdio>
#include <cstring>

#include "gui/big5.h"
#include "gui/clock_texts.h"
#include "gui/form_dialog.h"
#include "gui/gui_texts.h"
#include "gui/message.h"
#include "gui/play_hooks.h"
#include "gui/side_controller.h"
#include "gui/xq_control.h"

namespace {

// How often the running clock is looked at and shown: tenths show under
// ten seconds, and a flag falls within this of the clock running out.
constexpr double kTickSeconds = 0.1;

// Under each side's controller list, as wide as it.
constexpr int kClockGap = 3;
constexpr int kClockH = 24;

const Fl_Color kRunningColour = fl_rgb_color(255, 244, 190);

void time_control_cb(Fl_Widget*, void* data) {
    time_control_command(*static_cast<XQControl*>(data));
}

// The length of the moves two histories share from their start.
std::size_t common_moves(const std::vector<MoveEntry>& seen, const XQ& game) {
    std::size_t k = 0;
    while (k < seen.size() && static_cast<int>(k) < game.historyLength &&
           seen[k].from == game.history[k].from && seen[k].to == game.history[k].to)
        ++k;
    return k;
}

bool same_moves(const std::vector<MoveEntry>& seen, const XQ& game) {
    return static_cast<int>(seen.size()) == game.historyLength &&
           common_moves(seen, game) == seen.size();
}

}  // namespace

GameClockPanel::GameClockPanel(XQControl& window) : window_(window) {
    window_.begin();
    for (int side = 0; side < 2; ++side) {
        side_names_[side] = big5_to_utf8(side == 0 ? gui_big5::kRed : gui_big5::kBlack);
        const Fl_Widget* list = side == 0 ? window_.red_choice : window_.black_choice;
        Fl_Box* b = new Fl_Box(list->x(), list->y() + list->h() + kClockGap, list->w(), kClockH);
        b->box(FL_DOWN_BOX);
        b->labelfont(FL_HELVETICA_BOLD);
        b->tooltip(side == 0 ? "Red's time left" : "Black's time left");
        b->hide();
        boxes_[side] = b;
    }
    window_.end();
    window_.menu_bar.add("&Zorvak/Time &control\xe2\x80\xa6", 0, time_control_cb, &window_);
    clock_.reset(TimeControl());
}

GameClockPanel::~GameClockPanel() { Fl::remove_timeout(timer, this); }

std::int64_t GameClockPanel::now_ms() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void GameClockPanel::set_control(const TimeControl& tc) {
    // Clocks switched off: a game played on from here is not timed, so the
    // control they wrote into the record goes.
    char* header = window_.record_file.headers[GameRecordFile::kTime];
    if (!tc.on() && !written_time_.empty() && written_time_ == header) header[0] = '\0';
    written_time_.clear();
    clock_.reset(tc);
    new_game();
    Fl::remove_timeout(timer, this);
    if (on()) {
        Fl::add_timeout(kTickSeconds, timer, this);
        show_message("Clocks: %s\n", describeTimeControl(tc).c_str());
    } else {
        show_message("Clocks off\n");
    }
    show();
}

void GameClockPanel::new_game() {
    if (!window_.game) return;  // the window is still being built
    clock_.reset(clock_.control());
    started_ = false;
    flagged_ = false;
    flag_moves_.clear();
    const XQ& game = *window_.game;
    seen_.assign(game.history, game.history + game.historyLength);
    show();
}

void GameClockPanel::sync() {
    if (!on() || !window_.game) return;
    const XQ& game = *window_.game;
    const std::int64_t now = time_source_();
    const std::size_t kept = common_moves(seen_, game);
    const int length = game.historyLength;
    if (static_cast<int>(kept) + 1 == length) {
        // One move after the moves kept (a move at the end, or one after a
        // take-back): its side is charged for it.
        const int mover = static_cast<int>(kept) & 1;
        if (!started_) {
            started_ = true;
            // The record tells which control the game was played under.
            const std::string text = timeControlText(clock_.control());
            char* header = window_.record_file.headers[GameRecordFile::kTime];
            std::strncpy(header, text.c_str(), GameRecordFile::kHeaderSize - 1);
            written_time_ = text;
        } else if (kept == seen_.size()) {
            clock_.moveMade(mover, now);
        }
    }
    seen_.assign(game.history, game.history + length);
    if (clock_.fallen() >= 0 && !flagged_) {
        flag_fell();  // the move came after the time ran out
        return;
    }
    // Only the side to move at the game's end has a clock running, and only
    // while the game goes on and that end is shown, or the engine is that
    // side (it thinks at the end whatever the board shows).  A full game
    // takes no move, so no one's time runs out in it.
    const bool at_end = game.ply == length;
    const bool engine_to_move = enginePlays(play_hooks.engine_side(), length & 1);
    if (started_ && (at_end || engine_to_move) && !window_.game_end().over() &&
        length < XQ::kMaxPly)
        clock_.start(length & 1, now);
    else
        clock_.stop(now);
    show();
}

void GameClockPanel::tick(std::int64_t nowMs) {
    if (!on()) return;
    const int fallen = clock_.checkFlag(nowMs);
    if (fallen >= 0 && !flagged_) {
        flag_fell();
        return;
    }
    show();
}

void GameClockPanel::timer(void* self) {
    GameClockPanel* panel = static_cast<GameClockPanel*>(self);
    panel->tick(panel->time_source_());
    if (panel->on()) Fl::repeat_timeout(kTickSeconds, timer, self);
}

void GameClockPanel::flag_fell() {
    flagged_ = true;
    flag_moves_ = seen_;
    show();
    // The game has ended: the lists, the status line, the record's result;
    // then the engine stops whatever it does in this game.
    window_.refresh_game_view();
    window_.tell_game_state();
    play_hooks.think_step(&window_.board_view);
    window_.redraw();
}

GameEnd GameClockPanel::time_loss(const XQ& game) const {
    GameEnd end;
    if (!flagged_ || !same_moves(flag_moves_, game)) return end;
    end.winner = clock_.fallen() == 0 ? GameWinner::Black : GameWinner::Red;
    end.reason = GameEndReason::TimeForfeit;
    return end;
}

GameClockPanel::SideClock GameClockPanel::side_clock(int side) const {
    SideClock c;
    if (!on() || clock_.fallen() >= 0 || side < 0 || side > 1) return c;
    c.timeLeftMs = std::max<std::int64_t>(0, clock_.leftMs(side, time_source_()));
    c.incrementMs = clock_.control().incrementMs;
    c.movesToGo = clock_.movesToGo(side);
    return c;
}

void GameClockPanel::show() {
    const std::int64_t now = time_source_();
    for (int side = 0; side < 2; ++side) {
        Fl_Box& b = *boxes_[side];
        if (!on()) {
            if (b.visible()) b.hide();
            continue;
        }
        if (!b.visible()) b.show();
        std::string text = side_names_[side] + " " + clockText(clock_.leftMs(side, now));
        if (clock_.fallen() == side) text += " !";
        const Fl_Color colour = clock_.running() == side ? kRunningColour : FL_BACKGROUND_COLOR;
        const Fl_Color ink = clock_.fallen() == side ? FL_RED : FL_FOREGROUND_COLOR;
        if (text == labels_[side] && b.color() == colour && b.labelcolor() == ink) continue;
        labels_[side] = text;
        b.label(labels_[side].c_str());
        b.color(colour);
        b.labelcolor(ink);
        b.redraw();
    }
}

bool ask_time_control(TimeControl& tc) {
    const auto seconds = [](std::int64_t ms) {
        std::string t = timeControlText(TimeControl{ms, 0, 0});
        return t;
    };
    std::vector<FormField> fields(3);
    fields[0].label = big5_to_utf8(clock_big5::kMinutesField);
    fields[0].tip = "Each side's minutes for the game, or for each period of moves; 0: no clock";
    fields[1].label = big5_to_utf8(clock_big5::kIncrementField);
    fields[1].tip = "Seconds added to a side's clock after each of its moves";
    fields[2].label = big5_to_utf8(clock_big5::kMovesField);
    fields[2].tip = "Moves to make in the minutes, after which they come again; 0: the whole game";
    for (FormField& f : fields) f.numeric = true;
    if (tc.on()) {
        // Whole minutes show as such; otherwise the seconds' fraction of one.
        char minutes[32];
        std::snprintf(minutes, sizeof minutes, "%g", static_cast<double>(tc.baseMs) / 60000.0);
        fields[0].value = minutes;
        fields[1].value = tc.incrementMs > 0 ? seconds(tc.incrementMs) : "0";
        fields[2].value = std::to_string(tc.periodMoves);
    } else {
        fields[0].value = "0";
        fields[1].value = "0";
        fields[2].value = "0";
    }
    TimeControl chosen = tc;
    const bool taken =
        ask_form(big5_to_utf8(clock_big5::kTimeControlTitle), fields,
                 [&chosen](const std::vector<FormField>& f) {
                     std::string why;
                     if (!timeControlFromFields(f[0].value, f[1].value, f[2].value, chosen, why))
                         return why;
                     return std::string();
                 });
    if (taken) tc = chosen;
    return taken;
}

void time_control_command(XQControl& window) {
    if (!window.clocks) return;
    TimeControl tc = window.clocks->control();
    // With the clocks off the dialog offers the control the game's record
    // names (an opened PGN's TimeControl), to play on under it.
    if (!tc.on()) parseTimeControl(window.record_file.header(GameRecordFile::kTime), tc);
    if (ask_time_control(tc)) window.clocks->set_control(tc);
    window.refresh_game_view();
}
