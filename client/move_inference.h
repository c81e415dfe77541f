// Relating a position read from the outside client's board to our game:
// is it our game as it stands, one ply further, or two?
//
// A ply of the side read from the screen may be any legal move of that
// side; a ply of our side only the move we clicked (`ourMove`), so a
// prepared answer clicked at once and the reply after it read as two
// plies.  A sequence is accepted only when it is the one legal sequence
// that explains the position; anything else is reported with the points
// that differ, so that nothing is clicked on a board that disagrees.
//
// Use:
//   InferenceRequest q;  q.sideRead = 1;  q.ourMove = sent;
//   Inference i = inferMoves(game, positionRead, q);
//   switch (i.kind) { case Inference::OnePly: play i.moves[0]; ... }
//
// Owned by the screen link; plain logic, no toolkit.
#pragma once

#include <string>

#include "client/position_reading.h"
#include "position/xq.h"

namespace client {

struct InferenceRequest {
    int maxPlies = 2;  // 0, 1 or 2
    // The side whose moves are read from the screen (any legal move);
    // -1 for both.
    int sideRead = -1;
    // A move of the other side clicked on the board, which may show as
    // that side's ply; 0 when none.
    MoveCode ourMove = 0;
};

struct Inference {
    enum Kind {
        Equal,       // the board shows the game as it stands
        OnePly,      // moves[0] explains it
        TwoPlies,    // moves[0] then moves[1]
        // Several sequences explain it (`sequences`), which can only be
        // where points could not be read.
        Ambiguous,
        Illegal,     // pieces moved, but as no allowed legal sequence does
        Disagrees,   // the board shows another position
        // Points could not be read (`unreadable`).  When one sequence
        // alone fits the points read, `plies` and `moves` tell it, but it
        // is not to be taken before the whole board is read.
        Unreadable,
    } kind = Disagrees;
    MoveCode moves[2] = {0, 0};
    int plies = 0;
    int sequences = 0;       // how many sequences explained it (the game as it stands one)
    SquareSet differing;     // points whose look differs from the game's
    SquareSet unreadable;
    // One line for the user: what was seen and why it is not taken.
    std::string describe() const;
};

// `game` is at its end and is left as it was.
Inference inferMoves(const XQ& game, const PositionRead& read, const InferenceRequest& q);

// The position read as a game of its own, to take the outside board's
// position into ours: `sideToMove` 0 or 1, or -1 to tell it from the board
// (the side whose king is attacked is to move).  False, with the reason in
// *why, when a point is unread, whose move it is cannot be told, or no game
// reaches that board.
bool gameFromRead(const PositionRead& read, int sideToMove, XQ& game, std::string* why = nullptr);

}  // namespace client
