// The move texts of exchanged game files: what one token of a PGN move
// section means on a position, and the texts this program writes for a
// move.  Read are coordinates (h2e2, h2-e2, H2-E2), Chinese notation in Big5
// or UTF-8 (炮二平五, 馬8進7, 前車進一, 马8进7, with full-width digits), the
// letter forms c2=5 and C2.5 (+R+1 for the front rook), and the short
// algebraic moves xboard writes for Xiangqi (Hc2, Ege2, Cxc6, gf5, Rh0+;
// files a..i from red's left, ranks 0..9 from red's side).  A move is only
// taken when it is legal: right piece, right turn, own king not left to be
// captured, and the text naming exactly one move.
#pragma once

#include <string>

#include "position/xq.h"

// Finds the move a token names on g's current position.  On success sets
// from and to and returns true; otherwise returns false and says why.
// g is left as it was.
bool findPgnMove(XQ& g, const std::string& token, Square& from, Square& to,
                 std::string* why = nullptr);

// True when moving from..to is a legal move of the side to move of g.
bool isFullyLegal(XQ& g, int from, int to);

// "h2-e2" of a history entry; "--" for a pass.
std::string iccsMoveText(const MoveEntry& e);

// Chinese text (Big5, without the padding blanks of black's digits) of
// history entry n of g, such that findPgnMove reads back the same move:
// the notation of the move list, or, where that names more than one move
// (two knights or pawns in one column), the piece named by its place
// (前傌進三).  "--" for a pass.
std::string chineseMoveText(XQ& g, int n);
