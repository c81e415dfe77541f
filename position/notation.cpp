// Chinese move notation and the three text forms of a move.
#include "position/xq.h"

const char* XQ::moveText(int) { return "ErrorPly"; }
int XQ::makeMoveText(const char*) { return 0; }
int XQ::selectPiece(int, char, char) const { return 0; }
int XQ::selectPawn(char) const { return 0; }
