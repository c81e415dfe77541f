// The texts the main window shows for a game, apart from any widget: the
// move-list lines, the coordinate line printed for each new move, the
// statistics line of the learning base, and what the verdict buttons do to
// a position's counters.  Texts are Big5, as the rest of the program keeps
// them; the window converts them when it shows them.
#pragma once

#include <string>

#include "position/game_end.h"
#include "position/xq.h"
#include "records/learning_base.h"

// Move-list line of ply i: a colour code (red for red's moves, blue for
// black's), the move number and the Chinese move text.
std::string move_list_line(XQ& game, int ply);

// "H2-E2\n": from and to squares as column letter and row digit.
std::string coordinate_line(const MoveEntry& move);

// The statistics line for the counters of a position ("" without a record).
// Counters set by hand (draws == -1) are shown without that mark in the
// count and the percentages; what is stored is not touched.
std::string stats_line_text(const LearningStats& stats, bool redToMove);

// The counters after a verdict: 0 "good", 1 "bad", 2 "even" on the move that
// led to the position, seen from the side to move there.
enum Verdict { kVerdictGood = 0, kVerdictBad = 1, kVerdictEven = 2 };
LearningStats apply_verdict(LearningStats stats, Verdict verdict);

// How an ended game is told: "紅勝", "黑勝" or "和棋" with the reason, as in
// the message pane and the status line ("" while it goes on); brief, with
// the reason in Chinese only, for the last line of the narrow move list.
std::string game_end_text(const GameEnd& end, bool brief = false);

// The record's result code for the end of a game: the outcome, and the
// reason "(Checkmate)" when the loser had no move or lost the king.
int game_end_result(const GameEnd& end);

// The name Save writes to: path as given, with ".icc" added when its last
// part has no extension.
std::string with_record_extension(const std::string& path);
