// Finding the board in a picture; see board_locate.h.
#include "client/board_locate.h"

namespace client {

BoardLocation locateBoard(const ClientCapture&, const PieceCode*, int) {
    BoardLocation at;
    at.why = "not looked for";
    return at;
}

BoardGrid gridAt(const BoardLocation& at, int flip) {
    ClientSettings s;
    s.corner1X = at.topLeft.x, s.corner1Y = at.topLeft.y;
    s.corner2X = at.bottomRight.x, s.corner2Y = at.bottomRight.y;
    return boardGrid(s, flip, 0, 0);
}

BoardPlace checkBoardPlace(const ClientCapture&, const BoardGrid&, const PieceLooks&,
                           const PieceCode*, int) {
    BoardPlace p;
    p.kind = BoardPlace::Lost;
    return p;
}

}  // namespace client
