// The rules of the game on top of the movement rules, as the window applies
// them to a whole game: whether a move may be played (the mover's king must
// not be left attacked, the kings must not face each other on an open file),
// the squares a piece may go to, and whether the game has ended and how.
//
// The repetition rule is the one the engine's search scores repetitions by:
// a position that comes back with the same side to move is a draw, unless
// one side gave check with every one of its moves in the cycle, which loses
// (checks by both sides at every move are a draw again).  The window calls
// the game ended at the third time the position stands on the board.
#pragma once

#include "position/xq.h"

// Why a move that the movement rules allow is still refused.
enum class MoveRefusal {
    Allowed,       // the move may be played
    NotAMove,      // not the side to move's piece, or not how it moves
    LeavesCheck,   // the mover's own king could be captured afterwards
    KingsFacing,   // ... by the other king, along a file left open
};

// Judges the move from, to at g's shown position (g is left as it was).
MoveRefusal refuseMove(XQ& g, int from, int to);

// Marks in targets (by Square) where the piece on from may legally go at g's
// shown position; returns how many.  Nothing is marked for an empty square or
// a piece of the side not to move.
int legalTargets(XQ& g, int from, bool targets[90]);

// The king of side that stands attacked in g's shown position, or kNoSquare.
int checkedKingSquare(const XQ& g, int side);

enum class GameWinner { Nobody, Red, Black, Draw };
enum class GameEndReason {
    Going,           // the game goes on
    Checkmate,       // the side to move has no legal move and is in check
    Stalemate,       // ... and is not in check; it loses all the same
    KingCaptured,    // the last move took a king
    Repetition,      // the third time the same position, no perpetual check
    PerpetualCheck,  // ... and the loser gave check with every move of it
    // The loser's clock ran out: the window's clocks say so, the moves
    // never do (judgeGameEnd does not answer it).
    TimeForfeit,
};

struct GameEnd {
    GameWinner winner = GameWinner::Nobody;
    GameEndReason reason = GameEndReason::Going;
    bool over() const { return winner != GameWinner::Nobody; }
    bool operator==(const GameEnd& o) const { return winner == o.winner && reason == o.reason; }
    bool operator!=(const GameEnd& o) const { return !(*this == o); }
};

// Whether the game has ended after its last move (whatever ply g shows; g is
// left as it was).
GameEnd judgeGameEnd(const XQ& g);
