// Checks on a hand-made position; see setup_check.h.
#include "position/setup_check.h"

#include <cstring>

#include "position/legal.h"

namespace {

constexpr const char* kSideName[2] = {"red", "black"};
constexpr const char* kKindName[7] = {"king", "advisor", "elephant", "knight",
                                      "rook", "cannon",  "pawn"};
constexpr const char* kKindPlural[7] = {"kings", "advisors", "elephants", "knights",
                                        "rooks", "cannons",  "pawns"};

// First code of a kind; the codes of a kind step by 2 from here, red even.
constexpr int kFirstCode[7] = {2, 4, 8, 12, 16, 20, 24};

// Row counted from the side's own back rank, so both sides share one table.
int ownRow(int square, int side) { return side == 0 ? square / 9 : 9 - square / 9; }

bool onPoint(int square, int side, const int (*points)[2], int count) {
    const int r = ownRow(square, side), c = square % 9;
    for (int i = 0; i < count; ++i)
        if (points[i][0] == r && points[i][1] == c) return true;
    return false;
}

constexpr int kAdvisorPoints[5][2] = {{0, 3}, {0, 5}, {1, 4}, {2, 3}, {2, 5}};
constexpr int kElephantPoints[7][2] = {{0, 2}, {0, 6}, {2, 0}, {2, 4}, {2, 8}, {4, 2}, {4, 6}};

std::string pieceOn(int code, int square) {
    return std::string(kSideName[code & 1]) + " " + kKindName[pieceKind(code)] + " on " +
           squareName(square);
}

}  // namespace

std::string placeProblem(int code, int square) {
    const int side = code & 1;
    const int r = ownRow(square, side), c = square % 9;
    switch (pieceKind(code)) {
        case 0:
            if (r > 2 || c < 3 || c > 5) return pieceOn(code, square) + " is outside its palace";
            break;
        case 1:
            if (!onPoint(square, side, kAdvisorPoints, 5))
                return pieceOn(code, square) + " is off the five points of its palace";
            break;
        case 2:
            if (!onPoint(square, side, kElephantPoints, 7))
                return pieceOn(code, square) + " is off its seven points";
            break;
        case 6:
            if (r < 3) return pieceOn(code, square) + " is behind its start row";
            // Before the river a pawn only goes forward, so it keeps its file.
            if (r < 5 && c % 2 != 0)
                return pieceOn(code, square) + " has left its file before crossing the river";
            break;
        default:
            break;
    }
    return "";
}

std::string squareName(int square) {
    if (square < 0 || square >= 90) return "--";
    return std::string(1, static_cast<char>('a' + square % 9)) +
           static_cast<char>('0' + square / 9);
}

int freePieceCode(const XQ& g, int side, int kind) {
    if (side < 0 || side > 1 || kind < 0 || kind > 6) return 0;
    for (int k = 0; k < kPiecesOfKind[kind]; ++k) {
        const int code = kFirstCode[kind] + 2 * k + side;
        if (g.location[code] == kNoSquare) return code;
    }
    return 0;
}

std::string setupProblem(const PieceCode board[90], int sideToMove) {
    int count[2][7] = {};
    int king[2] = {-1, -1};
    for (int s = 0; s < 90; ++s) {
        const int code = board[s];
        if (code < 2 || code > 33) continue;
        ++count[code & 1][pieceKind(code)];
        if (pieceKind(code) == 0) king[code & 1] = s;
    }
    for (int side = 0; side < 2; ++side) {
        for (int kind = 0; kind < 7; ++kind) {
            if (count[side][kind] > kPiecesOfKind[kind])
                return std::string(kSideName[side]) + " has " + std::to_string(count[side][kind]) +
                       " " + kKindPlural[kind] + "; a side owns " +
                       std::to_string(kPiecesOfKind[kind]);
        }
    }
    for (int side = 0; side < 2; ++side)
        if (king[side] < 0) return std::string(kSideName[side]) + " has no king";
    for (int s = 0; s < 90; ++s) {
        if (board[s] < 2 || board[s] > 33) continue;
        std::string why = placeProblem(board[s], s);
        if (!why.empty()) return why;
    }
    if (king[0] % 9 == king[1] % 9) {
        bool open = true;
        for (int s = king[0] + 9; s < king[1]; s += 9)
            if (board[s]) open = false;
        if (open)
            return "the kings face each other on the open file " + squareName(king[0]).substr(0, 1);
    }
    // The capture test wants every piece under a code of its own; the counts
    // above leave enough codes for that.
    XQ g;
    unsigned char none[32];
    std::memset(none, kNoSquare, sizeof none);
    g.loadLocations(none);
    for (int s = 0; s < 90; ++s) {
        const int code = board[s];
        if (code < 2 || code > 33) continue;
        g.placePiece(freePieceCode(g, code & 1, pieceKind(code)), s);
    }
    const int side = sideToMove & 1;
    if (kingCapturable(g, side ^ 1))
        return std::string(kSideName[side]) + " is to move and could take the " +
               kSideName[side ^ 1] + " king";
    return "";
}
