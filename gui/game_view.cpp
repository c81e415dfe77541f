// Move-list, coordinate and statistics texts; see game_view.h.
#include "gui/game_view.h"

#include <cstdint>
#include <cstdio>

#include "position/coordinates.h"
#include "gui/gui_texts.h"
#include "records/game_record.h"

std::string move_list_line(XQ& game, int ply) {
    char line[96];
    // "@." ends the browser's format codes, so the move text is literal.
    std::snprintf(line, sizeof line, "@C%d@.%3d %s", (ply & 1) ? 4 : 1, (ply + 2) / 2,
                  game.moveText(ply));
    return line;
}

std::string coordinate_line(const MoveEntry& move) { return coordinateText(move) + "\n"; }

std::string stats_line_text(const LearningStats& stats, bool redToMove) {
    if (stats.total == 0) return "";
    // Counters near the 32-bit limit are summed in 64 bits; what is shown
    // as the count stops at the limit.
    const bool handSet = stats.draws == -1;
    const std::int64_t count = static_cast<std::int64_t>(stats.wins) + stats.losses +
                               (handSet ? 0 : stats.draws);  // the -1 is a mark, not a game
    const double draws = handSet ? 0 : stats.draws;
    const double denominator = count != 0 ? static_cast<double>(count) : 1;  // 0/0 shows zeros
    const double red = redToMove ? stats.wins : stats.losses;
    const double black = redToMove ? stats.losses : stats.wins;
    const std::int32_t shown = (count > 999 && !handSet) ? 1000 : saturatedCount(count);
    char line[128];
    std::snprintf(line, sizeof line, "\t%d\t%2.1f%%\t%2.1f%%\t%2.1f%%\t  ", shown,
                  red * 100 / denominator, black * 100 / denominator, draws * 100 / denominator);
    return line;
}

LearningStats apply_verdict(LearningStats s, Verdict verdict) {
    if (s.draws != -1) s.wins = s.losses = 0;
    s.draws = -1;
    switch (verdict) {
        case kVerdictGood:
            s.losses = s.wins != 0 ? 1000 : saturatedCount(std::int64_t{s.losses} + 1000);
            s.wins = 0;
            break;
        case kVerdictBad:
            s.wins = s.losses != 0 ? 1000 : saturatedCount(std::int64_t{s.wins} + 1000);
            s.losses = 0;
            break;
        case kVerdictEven:
            if (s.wins == s.losses) {
                s.wins = s.losses = saturatedCount(std::int64_t{s.wins} + 1);
            } else {
                s.wins = s.losses = 0;
            }
            break;
    }
    s.total = saturatedCount(std::int64_t{s.wins} + s.losses + s.draws);
    return s;
}

std::string game_end_text(const GameEnd& end, bool brief) {
    const char* who = "";
    switch (end.winner) {
        case GameWinner::Nobody:
            return "";
        case GameWinner::Red:
            who = gui_big5::kRedWon;
            break;
        case GameWinner::Black:
            who = gui_big5::kBlackWon;
            break;
        case GameWinner::Draw:
            who = gui_big5::kDrawn;
            break;
    }
    const char* why = "";
    switch (end.reason) {
        case GameEndReason::Going:
            break;
        case GameEndReason::Checkmate:
            why = gui_big5::kByCheckmate;
            break;
        case GameEndReason::Stalemate:
            why = gui_big5::kByStalemate;
            break;
        case GameEndReason::KingCaptured:
            why = gui_big5::kByKingCaptured;
            break;
        case GameEndReason::Repetition:
            why = gui_big5::kByRepetition;
            break;
        case GameEndReason::PerpetualCheck:
            why = gui_big5::kByPerpetualCheck;
            break;
        case GameEndReason::TimeForfeit:
            why = gui_big5::kByTime;
            break;
    }
    std::string reason = why;
    // The Chinese words come first, the English after a space.
    if (brief) reason = reason.substr(0, reason.find(' '));
    return std::string(who) + " (" + reason + ")";
}

int game_end_result(const GameEnd& end) {
    using R = GameRecordFile;
    switch (end.winner) {
        case GameWinner::Nobody:
            return R::kUndecided + 16 * R::kNoReason;
        case GameWinner::Draw:
            return R::kDraw + 16 * R::kNoReason;
        case GameWinner::Red:
        case GameWinner::Black:
            break;
    }
    const int outcome = end.winner == GameWinner::Red ? R::kRedWon : R::kBlackWon;
    if (end.reason == GameEndReason::TimeForfeit) return outcome + 16 * R::kOnTime;
    const bool noMove = end.reason != GameEndReason::PerpetualCheck;
    return outcome + 16 * (noMove ? R::kCheckmate : R::kNoReason);
}

std::string with_record_extension(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    const std::size_t name = slash == std::string::npos ? 0 : slash + 1;
    if (name >= path.size()) return path;  // a directory: nothing to name
    return path.find('.', name) == std::string::npos ? path + ".icc" : path;
}
