// Position, history and board edits of XQ, and the movement rules.
#include "position/xq.h"

#include <cstdlib>
#include <cstring>

namespace {

// Initial position: code of each square, rows 0..9, columns 0..8.
constexpr unsigned char kInitialBoard[90] = {
    16, 12, 8,  4, 2,  6, 10, 14, 18,  //
    0,  0,  0,  0, 0,  0, 0,  0,  0,   //
    0,  20, 0,  0, 0,  0, 0,  22, 0,   //
    30, 0,  26, 0, 24, 0, 28, 0,  32,  //
    0,  0,  0,  0, 0,  0, 0,  0,  0,   //
    0,  0,  0,  0, 0,  0, 0,  0,  0,   //
    31, 0,  27, 0, 25, 0, 29, 0,  33,  //
    0,  21, 0,  0, 0,  0, 0,  23, 0,   //
    0,  0,  0,  0, 0,  0, 0,  0,  0,   //
    17, 13, 9,  5, 3,  7, 11, 15, 19,
};

bool inPalace(int side, int row, int col) {
    if (col < 3 || col > 5) return false;
    return side == 0 ? row <= 2 : row >= 7;
}

}  // namespace

XQ::XQ() { setInitialPosition(); }

XQ::XQ(const XQ& other) { copyFrom(other); }

XQ& XQ::copyFrom(const XQ& other) {
    if (this == &other) return *this;
    ply = other.ply;
    historyLength = other.historyLength;
    std::memcpy(history, other.history, sizeof(MoveEntry) * static_cast<size_t>(historyLength));
    std::memcpy(board, other.board, sizeof board);
    std::memcpy(location, other.location, sizeof location);
    return *this;
}

void XQ::setInitialPosition() {
    std::memcpy(board, kInitialBoard, sizeof board);
    std::memset(location, kNoSquare, sizeof location);
    for (int s = 0; s < 90; ++s)
        if (board[s]) location[board[s]] = static_cast<unsigned char>(s);
    ply = 0;
    historyLength = 0;
}

int XQ::makeMove(unsigned char from, unsigned char to, int check) {
    if (ply >= kMaxPly) return 0;
    if (check) {
        if (from > 89 || to > 89) return 0;
        if (board[from] == 0 || (board[from] & 1) != (ply & 1)) return 0;
        if (!isLegalMove(from / 9, from % 9, to / 9, to % 9)) return 0;
    }
    const PieceCode piece = board[from];
    const PieceCode target = board[to];
    history[ply] = MoveEntry{from, to, target};
    if (target) location[target] = kNoSquare;
    board[to] = piece;
    board[from] = 0;
    location[piece] = to;
    historyLength = ++ply;
    return 1;
}

int XQ::makeMoveAt(int fromRow, int fromCol, int toRow, int toCol, int check) {
    const unsigned char from = static_cast<unsigned char>(fromRow * 9 + fromCol);
    const unsigned char to = static_cast<unsigned char>(toRow * 9 + toCol);
    return makeMove(from, to, check);
}

int XQ::passMove() {
    if (ply >= kMaxPly) return 0;
    history[ply] = MoveEntry{kNoSquare, kNoSquare, 0};
    historyLength = ++ply;
    return 1;
}

int XQ::stepBack() {
    if (ply == 0) return 0;
    const MoveEntry e = history[--ply];
    if (e.to == kNoSquare) return 1;
    const PieceCode piece = board[e.to];
    board[e.from] = piece;
    location[piece] = e.from;
    board[e.to] = e.captured;
    if (e.captured) location[e.captured] = e.to;
    return 1;
}

int XQ::stepForward() {
    if (ply >= historyLength) return 0;
    const MoveEntry e = history[ply];
    if (e.from != kNoSquare) {
        const PieceCode piece = board[e.from];
        if (board[e.to]) location[board[e.to]] = kNoSquare;
        location[piece] = e.to;
        board[e.to] = piece;
        board[e.from] = 0;
    }
    ++ply;
    return 1;
}

void XQ::gotoStart() {
    while (stepBack()) {
    }
}

void XQ::gotoEnd() {
    while (stepForward()) {
    }
}

int XQ::gotoPly(int n) {
    gotoStart();
    for (int i = 0; i < n && stepForward(); ++i) {
    }
    return 1;
}

void XQ::placePiece(int code, int square) {
    if (code < 2 || code > 33) return;
    if (location[code] != kNoSquare) {
        board[location[code]] = 0;
        location[code] = kNoSquare;
    }
    if (square >= 0 && square < 90) {
        if (board[square]) location[board[square]] = kNoSquare;
        board[square] = static_cast<PieceCode>(code);
        location[code] = static_cast<unsigned char>(square);
    }
}

void XQ::removePiece(int code) {
    if (code < 2 || code > 33 || location[code] == kNoSquare) return;
    board[location[code]] = 0;
    location[code] = kNoSquare;
}

void XQ::removePieceOn(int square) {
    if (square < 0 || square >= 90) return;
    if (board[square]) location[board[square]] = kNoSquare;
    board[square] = 0;
}

void XQ::movePiece(int a, int b) {
    if (a < 0 || a >= 90 || b < 0 || b >= 90) return;
    const PieceCode piece = board[a];
    removePieceOn(b);
    if (piece && a != b) placePiece(piece, b);
}

void XQ::loadLocations(const unsigned char list[32]) {
    for (int k = 0; k < 32; ++k) placePiece(k + 2, list[k]);
    location[0] = location[1] = kNoSquare;
    ply = 0;
    historyLength = 0;
}

void XQ::exportLocations(unsigned char list[32], int& side) const {
    std::memcpy(list, location + 2, 32);
    side = ply & 1;
}

int XQ::countBetween(int r0, int c0, int r1, int c1, int cap) const {
    int count = 0;
    if (r0 == r1) {
        const int lo = c0 < c1 ? c0 : c1, hi = c0 < c1 ? c1 : c0;
        for (int c = lo + 1; c < hi; ++c)
            if (board[r0 * 9 + c] && ++count > cap) break;
        return count;
    }
    if (c0 == c1) {
        const int lo = r0 < r1 ? r0 : r1, hi = r0 < r1 ? r1 : r0;
        for (int r = lo + 1; r < hi; ++r)
            if (board[r * 9 + c0] && ++count > cap) break;
        return count;
    }
    return -1;
}

int XQ::isLegalMove(int fr, int fc, int tr, int tc) const {
    if (fr < 0 || fr > 9 || fc < 0 || fc > 8 || tr < 0 || tr > 9 || tc < 0 || tc > 8) return 0;
    const int piece = board[fr * 9 + fc];
    if (piece == 0) return 0;
    const int target = board[tr * 9 + tc];
    const int side = piece & 1;
    if (target && (target & 1) == side) return 0;
    const int dr = tr - fr, dc = tc - fc;
    if (dr == 0 && dc == 0) return 0;
    const int adr = std::abs(dr), adc = std::abs(dc);
    switch (piece / 2) {
        case 1:  // king
            if (target / 2 == 1) return countBetween(fr, fc, tr, tc, 1) == 0;
            return adr + adc == 1 && inPalace(side, tr, tc);
        case 2:
        case 3:  // advisor
            return adr == 1 && adc == 1 && inPalace(side, tr, tc);
        case 4:
        case 5:  // elephant
            if (adr != 2 || adc != 2) return 0;
            if (side == 0 ? tr > 4 : tr < 5) return 0;
            return board[(fr + dr / 2) * 9 + fc + dc / 2] == 0;
        case 6:
        case 7:  // knight: the leg is next to the knight along its two-step leg
            if (adr + adc != 3 || dr == 0 || dc == 0) return 0;
            return board[(fr + dr / 2) * 9 + fc + dc / 2] == 0;
        case 8:
        case 9:  // rook
            return countBetween(fr, fc, tr, tc, 1) == 0;
        case 10:
        case 11:  // cannon
            return countBetween(fr, fc, tr, tc, 1) == (target ? 1 : 0);
        case 12:
        case 13:
        case 14:
        case 15:
        case 16: {  // pawn
            if (adr + adc != 1) return 0;
            if (dr != 0) return dr == (side == 0 ? 1 : -1);
            return side == 0 ? fr >= 5 : fr <= 4;
        }
        default:
            return 0;
    }
}
