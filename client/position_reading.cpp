// Learning the looks of a board's pieces and reading positions; see
// position_reading.h.
#include "client/position_reading.h"

#include "position/pieces.h"

namespace client {

int lookOf(PieceCode code) { return code ? 1 + pieceKind(code) * 2 + (code & 1) : 0; }

const char* lookName(int look) {
    static const char* const names[kLooks] = {
        "empty",        "red king",  "black king",   "red advisor", "black advisor",
        "red elephant", "black elephant", "red knight", "black knight", "red rook",
        "black rook",   "red cannon", "black cannon", "red pawn",   "black pawn"};
    return look >= 0 && look < kLooks ? names[look] : "unreadable";
}

// Not yet read: every point is unreadable.
bool PositionRead::toBoard(PieceCode*) const { return false; }
bool PieceLooks::learn(const ClientCapture&, const BoardGrid&, const PieceCode*, const SquareSet&,
                       std::string* why) {
    if (why) *why = "not learned";
    return false;
}
bool PieceLooks::knows(int) const { return false; }
void PieceLooks::clear() { examples_.clear(), learned_ = false; }
PositionRead PieceLooks::read(const ClientCapture&, const BoardGrid&) const {
    PositionRead r;
    for (int sq = 0; sq < 90; ++sq) r.look[sq] = kUnreadable, r.confidence[sq] = 0;
    r.unreadable.set();
    return r;
}
PositionRead readSettled(const PieceLooks& looks, const ClientCapture&, const ClientCapture& second,
                         const BoardGrid& grid) {
    return looks.read(second, grid);
}

}  // namespace client
