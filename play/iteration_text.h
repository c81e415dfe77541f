// The message pane's text of one finished search iteration, and whether the
// game shown still holds the position the search began from.  Both run on the
// main thread: the move texts come from XQ::moveText, whose one buffer the
// move list shares, and the search thread hands over moves only.
#pragma once

#include <cstddef>

#include "play/search_job.h"
#include "position/xq.h"

// Writes the line for `line` into out (Big5, cut to size, ended by "\n" when
// it fits): depth, score, seconds, nodes, nodes per second, then the
// expected moves in Chinese
// notation as played out from root (black's without the padding blanks), as
// many as fit whole.  root is the
// position the search began from; a move root cannot make ends the moves.
// While pondering (ponder true) root's last move is the guessed reply: it
// comes first, in brackets.
void format_iteration_line(const XQ& root, const IterationLine& line, char* out, std::size_t size,
                           bool ponder = false);

// The moves to a mate that a search score from a root at game ply rootPly
// tells: positive when the side to move mates, negative when it is mated,
// 0 for no mate.
int mate_moves(int score, int rootPly);
// A search score for the side to move: pawns ("+0.35", "-1.20", "0.00"), or
// a mate in so many moves ("殺 3 mate in 3", "被殺 2 mated in 2"), in Big5.
void score_text(int score, int rootPly, char* out, std::size_t size);

// The search began from root, which game shared up to game ply `gamePly`
// (a ponder's root has the guessed reply on top).  True while game still
// begins like that: the same start position and the same first gamePly moves,
// all still in its history; false after "New", another game opened or set up,
// or those moves taken back.
bool game_holds_root(const XQ& game, const XQ& root, int gamePly);
