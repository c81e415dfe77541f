// Learning a game collection: every game of a PGN text, with its result, is
// counted into a learning base position by position up to a ply limit, so
// the engine's book then plays the collection's openings.  The work comes
// in steps of a few games, so a window can keep drawing and show progress
// between them, and so the base is held open only for a short while.
#pragma once

#include <string>

#include "records/learning_index.h"
#include "records/pgn.h"

struct LearnProgress {
    int games = 0;    // games read so far
    int learned = 0;  // of them, counted into the base
    long positions = 0;
    // Games skipped, by reason.
    int noResult = 0;
    int badMove = 0;
    int setUp = 0;
    int noMoves = 0;
    // Games that could not be stored (a write failed, the base is damaged
    // or cannot be opened), with the first reason.
    int failed = 0;
    std::string failure;

    int skipped() const { return noResult + badMove + setUp + noMoves; }
    // "1200 games, 1180 learned, 47200 positions stored, 20 skipped (12
    // without a result, 8 with a bad move)", and when games failed
    // "; 300 not stored: open.data: No space left on device".
    std::string line() const;
};

class PgnLearner {
public:
    static constexpr int kDefaultPlies = 40;

    PgnLearner(std::string text, int plies = kDefaultPlies);

    // Learns up to maxGames more games into base (opened for writing), in
    // one batch written at the end of the step; false when the collection is
    // done.  Once storing has failed, the games that follow are only read
    // and counted as not stored.
    bool step(LearningBase& base, int maxGames);
    const LearnProgress& progress() const { return progress_; }
    // The first bad move met, as the reader told it, with the game's line.
    const std::string& firstFault() const { return firstFault_; }

private:
    void failed(int games, const std::string& why);

    PgnReader reader_;
    LearningIndex index_;
    PgnGame game_;
    int plies_;
    LearnProgress progress_;
    std::string firstFault_;
    bool done_ = false;
};
