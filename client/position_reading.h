// Reading what stands on each of the 90 points of the outside client's
// board, from a picture of it.
//
// Nothing is assumed about how that board is drawn.  PieceLooks learns it
// from a labelled picture: a picture of a position we know (the opening,
// or whatever our game shows), which gives an example of every kind of
// piece of each side there and of empty points.  From then on a picture is
// read point by point against those examples, with a confidence for each;
// a point that fits no example well enough (covered by another window, a
// piece mid-animation) is reported unreadable instead of being guessed.
//
// Use:
//   PieceLooks looks;
//   looks.learn(picture, grid, game.board, moveMarks(last.from, last.to));
//     (or looks.learnNear(...) when the board may show another position)
//   PositionRead r = readSettled(looks, capture1, capture2, grid);
//   if (r.complete()) ... r.look[sq] ...   (inferMoves, gameFromRead in
//                                           move_inference.h)
//
// Owned by the screen link; plain picture logic, no toolkit.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "client/board_reading.h"
#include "client/capture.h"
#include "position/xq.h"

namespace client {

// What a point shows: 0 empty, else 1 + kind * 2 + side (kind as
// pieceKind, side 0 red, 1 black); pieces of one kind and side look alike.
constexpr int kLooks = 15;
constexpr int kUnreadable = -1;
int lookOf(PieceCode code);
// "empty", "red rook", ... for messages.
const char* lookName(int look);

struct PositionRead {
    // Nothing read yet: every point unreadable.
    PositionRead();
    int look[90];          // a look, or kUnreadable
    float confidence[90];  // 0 (a guess) .. 1 (certain); 0 where unreadable
    SquareSet unreadable;
    bool complete() const { return unreadable.none(); }
    // Piece codes for the looks (each kind and side numbered as a game
    // numbers them); false when a point is unreadable or there are more
    // pieces of a kind than a game has.
    bool toBoard(PieceCode board[90]) const;
};

class PieceLooks {
public:
    // Learns how the pieces and empty points look from `picture`, which
    // shows `board` on `grid`.  Points in `skip` (the marks of the last
    // move, a highlight) give no example unless their look has no other.
    // Looks not on the board keep what an earlier picture taught.  False,
    // with the reason in *why, when the picture cannot be the board there
    // (off the picture, or points of different looks that look alike).
    bool learn(const ClientCapture& picture, const BoardGrid& grid, const PieceCode* board,
               const SquareSet& skip = {}, std::string* why = nullptr);
    // Learns from a picture that may show another position than `board`,
    // a few moves away (the outside board when following starts): the
    // points whose look the others contradict teach nothing and are put in
    // *doubtful.  False when more than `mostDoubtful` do.  The points in
    // `leaveOut` teach nothing from the start.
    bool learnNear(const ClientCapture& picture, const BoardGrid& grid, const PieceCode* board,
                   SquareSet* doubtful = nullptr, std::string* why = nullptr, int mostDoubtful = 30,
                   const SquareSet& leaveOut = {});
    // Adds examples of the looks `board` has at `points` of `picture`
    // (the board at rest, shown by the rest of it to be `board`), for
    // points that the looks learned no longer read.
    void learnPoints(const ClientCapture& picture, const BoardGrid& grid, const PieceCode* board,
                     const SquareSet& points);
    bool learned() const { return learned_; }
    // Which looks have examples.
    bool knows(int look) const;
    // How clearly the examples of the last learning told their looks
    // apart: the mean distance from each to the nearest of another look,
    // less that to the nearest of its own.  Higher is clearer.
    double clarity() const { return clarity_; }
    void clear();

    // Reads every point of `picture` on `grid`; nothing where the grid's
    // pitch is not the one learned on (the board was drawn at another
    // size).
    PositionRead read(const ClientCapture& picture, const BoardGrid& grid) const;

    // What a patch round a point looks like: its colours on a coarse
    // grid of cells (averages, so the size of the board does not matter),
    // and which cells differ from the board's empty colours (the piece's
    // own drawing, or a mark over the point).
    static constexpr int kCellsPerSide = 12;
    static constexpr int kCells = kCellsPerSide * kCellsPerSide;
    struct Patch {
        unsigned char colour[kCells][3];
        bool drawn[kCells];
    };
    struct Example {
        int look;
        int square;
        Patch patch;
    };
    const std::vector<Example>& examples() const { return examples_; }
    // How well `p` fits each look, 0 a perfect fit, 1 none at all: over
    // all its cells (`all`), and but for its worst cells (`fit`: a mark
    // over a piece or a point hides a few).
    void fits(const Patch& p, float all[kLooks], float fit[kLooks]) const;
    // The same for a patch as seen, or as it would be untinted (made in
    // `plain`) when that fits better; returns the one that fits.
    const Patch& fitsAsSeen(const Patch& seen, float all[kLooks], float fit[kLooks], Patch& plain) const;
    Patch patchAt(const ClientCapture& picture, const BoardGrid& grid, int square) const;
    // The patch as the point would show it without a tint over it (a
    // highlighted last move); as seen when it shows none.
    Patch plainPatchAt(const ClientCapture& picture, const BoardGrid& grid, int square) const;
    // How far two patches are apart as looks, 0 alike, 1 wholly different:
    // over all their cells, or (`overMarks`) but for the worst few.
    static float apart(const Patch& a, const Patch& b, bool overMarks = false);
    // Whether a patch shows a drawing (a piece) rather than bare board.
    static bool showsDrawing(const Patch& p);

private:
    // What learn and learnNear share: `next` learns from all points but
    // those in `exclude`; `contradicted` gets the points whose examples the
    // others speak against.  False, with *why, when nothing can be learned.
    bool learnInto(PieceLooks& next, const ClientCapture& picture, const BoardGrid& grid,
                   const PieceCode* board, const SquareSet& skip, const SquareSet& exclude,
                   SquareSet& contradicted, std::string* why) const;
    // The doubtful points of learnNear whose looks can still be told from
    // what they were said to be: examples are added for them.
    void lookAgain(const ClientCapture& picture, const BoardGrid& grid, const PieceCode* board,
                   const SquareSet& doubtful);
    bool isBoardColour(const unsigned char* rgb) const;
    // `p` as it would look without a tint over its point (a highlighted
    // last move); false when it shows none.
    bool untinted(const Patch& p, Patch& out) const;
    bool learned_ = false;
    double clarity_ = 0;
    // The pitch of the grid learned on.
    double pitchX_ = 0, pitchY_ = 0;
    bool samePitch(double px, double py) const;
    std::vector<Example> examples_;
    // The colours of empty points, 16 levels a channel (with their
    // neighbours, so that noise and small tints stay board colour).
    std::vector<bool> boardColours_ = std::vector<bool>(16 * 16 * 16);
    // Colours that only pieces show, and the board's commonest colours.
    std::vector<bool> pieceColours_ = std::vector<bool>(16 * 16 * 16);
    std::vector<std::array<unsigned char, 3>> boardTones_;
};

// Reads a settled board from two captures the caller took a moment apart:
// a point whose patch differs between the two is unreadable (something on
// it moves), the others are read from the second.
PositionRead readSettled(const PieceLooks& looks, const ClientCapture& first,
                         const ClientCapture& second, const BoardGrid& grid);

}  // namespace client
