// Finding the outside client's board in a picture of its window, and
// noticing that it moved or was rescaled since the corners were set.
//
// The board is found by the pieces of a known position (the opening, or
// the one our game shows): the lattice of 9 x 10 points whose occupied
// points stand out from its empty ones, for boards whose pieces stand in
// squares as well as on line crossings.  The result is the two corner
// points, in picture pixels, that the setup proposes to the user.
//
// Use:
//   BoardLocation at = locateBoard(picture, game.board, flip);
//   if (at.found) propose at.topLeft / at.bottomRight;
//   ...
//   BoardPlace p = checkBoardPlace(picture, grid, looks, game.board, flip);
//   if (p.kind == BoardPlace::Moved) use p.where; if Lost, ask for corners.
//   int i = learnKnownPosition(picture, gridAt(p.where, flip), positions, looks);
//
// Owned by the screen link; plain picture logic, no toolkit.
#pragma once

#include <string>
#include <vector>

#include "client/board_reading.h"
#include "client/capture.h"
#include "client/position_reading.h"
#include "position/xq.h"

namespace client {

struct BoardLocation {
    bool found = false;
    // The centres of the top-left and bottom-right points, in picture
    // pixels (add the picture's offset for frame pixels).
    PixelPoint topLeft{0, 0}, bottomRight{0, 0};
    double score = 0;  // how clearly the pieces stand out; higher is surer
    std::string why;   // when not found
};

// Looks for `board` (90 piece codes; flip as boardPointPixel) in `picture`.
BoardLocation locateBoard(const ClientCapture& picture, const PieceCode* board, int flip);

// The grid for a location (radius as boardGrid makes it).
BoardGrid gridAt(const BoardLocation& at, int flip);

struct BoardPlace {
    enum Kind {
        Same,   // the board is where the grid says
        Moved,  // found elsewhere or at another size: `where`
        Lost,   // not found: the corners must be set again
    } kind = Same;
    BoardLocation where;
};

// Whether the board `looks` learned on `grid` is still there in `picture`,
// which shows `board` (or a position a ply or two from it).
BoardPlace checkBoardPlace(const ClientCapture& picture, const BoardGrid& grid,
                           const PieceLooks& looks, const PieceCode* board, int flip);

// Whether the board on `grid` is drawn alike in two pictures a moment
// apart (a pointer passing over it aside): looks are learned only from a
// board at rest, not one being drawn anew.
bool drawnAlike(const ClientCapture& a, const ClientCapture& b, const BoardGrid& grid);

// The looks learned again from `picture` of a board found again mid-game
// (after a zoom, say), which shows one of `positions`: our game as it
// stands, or a ply or two on when a reply came in the same picture.  Each
// is taken in turn for what the picture shows; a wrong one teaches looks
// that cannot tell its points apart (a piece taken for an empty point).
// Returns the index of the one learned, or -1 (looks untouched) when none
// stands out clearly from the others.
int learnKnownPosition(const ClientCapture& picture, const BoardGrid& grid,
                       const std::vector<const PieceCode*>& positions, PieceLooks& looks);

}  // namespace client
