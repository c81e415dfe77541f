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
#include <vector>

#include "position/xq.h"

struct PgnMoveChoice {
    Square from, to;
};

// Every legal move a token can name on g's current position, in the order
// of the pieces' codes; none, with why, when it names none.  g is left as
// it was.
std::vector<PgnMoveChoice> pgnMoveChoices(XQ& g, const std::string& token,
                                          std::string* why = nullptr);

// Finds the move a token names on g's current position.  On success sets
// from and to and returns true; otherwise returns false and says why.
// g is left as it was.
bool findPgnMove(XQ& g, const std::string& token, Square& from, Square& to,
                 std::string* why = nullptr);

// Plays the move tokens of one game in order.  A token that names more
// than one legal move (a file given where two pawns could go) is kept open:
// each choice is played on, and the moves after it decide, where only one
// choice keeps them all legal.  The game handed in always holds the first
// choice still open, so its ply numbers the moves.
class PgnMovePlayer {
public:
    // Plays token ("--" a pass) on g; false, with why, when no open choice
    // can play it (g then holds the moves before it).
    bool play(XQ& g, const std::string& token, std::string& why);
    // The game's moves have ended: false, with why, when a choice is still
    // open; g then holds the moves before the move that names two.
    bool finish(XQ& g, std::string& why);
    void reset();

private:
    std::vector<XQ> open_;  // the games of the choices still open
    XQ before_;             // the game before the move that names two
    std::string named_;     // that move, as "move 27... g4", and its choices
};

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
