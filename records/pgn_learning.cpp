// PgnLearner: reads a game, sorts out the ones that teach nothing sound,
// and counts the rest with LearningBase::learnGame.
#include "records/pgn_learning.h"

#include <utility>

std::string LearnProgress::line() const {
    std::string text = std::to_string(games) + " games, " + std::to_string(learned) + " learned, " +
                       std::to_string(positions) + " positions stored, " +
                       std::to_string(skipped()) + " skipped";
    std::string why;
    auto reason = [&why](int count, const char* what) {
        if (count == 0) return;
        why += (why.empty() ? "" : ", ") + std::to_string(count) + " " + what;
    };
    reason(noResult, "without a result");
    reason(badMove, "with a bad move");
    reason(setUp, "from a set-up position");
    reason(noMoves, "without moves");
    if (!why.empty()) text += " (" + why + ")";
    if (failed) text += "; " + std::to_string(failed) + " not stored: " + failure;
    return text;
}

PgnLearner::PgnLearner(std::string text, int plies) : reader_(std::move(text)), plies_(plies) {}

void PgnLearner::failed(int games, const std::string& why) {
    progress_.failed += games;
    if (progress_.failure.empty())
        progress_.failure = why.empty() ? "the learning base cannot be written" : why;
}

bool PgnLearner::step(LearningBase& base, int maxGames) {
    const bool storing = progress_.failure.empty() && base.attach(index_);
    if (!storing) failed(0, base.failure());
    int learned = 0;
    long positions = 0;
    for (int n = 0; n < maxGames && !done_; ++n) {
        if (!reader_.next(game_)) {
            done_ = true;
            break;
        }
        ++progress_.games;
        XQ& g = game_.game;
        // A damaged game is not learnt in part: its result belongs to moves
        // that could not be read.
        if (!game_.error.empty()) {
            ++progress_.badMove;
            if (firstFault_.empty())
                firstFault_ = "line " + std::to_string(game_.line) + ": " + game_.error;
        } else if (game_.outcome == GameRecordFile::kUndecided) {
            ++progress_.noResult;
        } else if (game_.fromSetUpPosition()) {
            // The book is for openings; a set-up start also begins with a
            // pass, which would count the start for the wrong side.
            ++progress_.setUp;
        } else if (g.historyLength == 0 || plies_ <= 0) {
            ++progress_.noMoves;
        } else if (!storing || !progress_.failure.empty()) {
            failed(1, "");
        } else if (base.learnGame(g, game_.outcome, plies_)) {
            ++learned;
            positions += g.historyLength < plies_ ? g.historyLength : plies_;
        } else {
            failed(1, base.failure());
        }
    }
    // The step's games are stored once their batch is written.
    if (storing && !base.flush()) {
        failed(learned, base.failure());
        learned = 0;
        positions = 0;
    }
    progress_.learned += learned;
    progress_.positions += positions;
    return !done_;
}
