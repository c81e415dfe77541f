// FEN text <-> XQ.  Piece codes are handed out so that the start position
// gets exactly the codes of the initial position: the two pieces of a pair by
// column from the left, pawns in the column order 4, 2, 6, 0, 8 and then the
// rest, ties by row from the own back rank.
#include "position/fen.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <vector>

namespace {

constexpr int kKindCount[kPieceKindCount] = {1, 2, 2, 2, 2, 2, 5};

int pawnColumnRank(int col) {
    static constexpr int kRank[9] = {3, 5, 1, 6, 0, 7, 2, 8, 4};
    return kRank[col];
}

bool fail(std::string* error, const std::string& why) {
    if (error) *error = why;
    return false;
}

}  // namespace

bool loadFen(XQ& g, const std::string& fen, std::string* error) {
    // squares[side][kind] collects the squares of each kind, then codes follow.
    std::vector<int> squares[2][kPieceKindCount];
    size_t i = 0;
    int row = 9, col = 0;
    for (; i < fen.size() && fen[i] != ' '; ++i) {
        const char c = fen[i];
        if (c == '/') {
            if (col != 9)
                return fail(error,
                            "row " + std::to_string(9 - row + 1) + " does not have 9 columns");
            if (--row < 0) return fail(error, "more than 10 rows");
            col = 0;
        } else if (c >= '1' && c <= '9') {
            col += c - '0';
            if (col > 9)
                return fail(error,
                            "row " + std::to_string(9 - row + 1) + " has more than 9 columns");
        } else {
            const int kind = kindOfFenLetter(c);
            if (kind < 0) return fail(error, std::string("unknown piece letter '") + c + "'");
            if (col > 8)
                return fail(error,
                            "row " + std::to_string(9 - row + 1) + " has more than 9 columns");
            const int side = std::isupper(static_cast<unsigned char>(c)) ? 0 : 1;
            auto& list = squares[side][kind];
            if (static_cast<int>(list.size()) == kKindCount[kind])
                return fail(error, std::string("too many pieces '") + c + "'");
            list.push_back(row * 9 + col);
            ++col;
        }
    }
    if (row != 0 || col != 9) return fail(error, "the board needs 10 rows of 9 columns");
    while (i < fen.size() && fen[i] == ' ') ++i;
    int side = 0;
    if (i < fen.size()) {
        const char s = static_cast<char>(std::tolower(static_cast<unsigned char>(fen[i])));
        if (s == 'b')
            side = 1;
        else if (s != 'w' && s != 'r')
            return fail(error, std::string("unknown side to move '") + fen[i] + "'");
        if (i + 1 < fen.size() && fen[i + 1] != ' ')
            return fail(error, "the side to move is one letter: w or b");
    }

    unsigned char list[32];
    std::memset(list, kNoSquare, sizeof list);
    for (int s = 0; s < 2; ++s) {
        // Row counted from the side's own back rank.
        auto ownRow = [s](int sq) { return s == 0 ? sq / 9 : 9 - sq / 9; };
        for (int kind = 0; kind < kPieceKindCount; ++kind) {
            auto& sq = squares[s][kind];
            std::sort(sq.begin(), sq.end(), [&](int a, int b) {
                const int ca = a % 9, cb = b % 9;
                const int ra = kind == kPawn ? pawnColumnRank(ca) : ca;
                const int rb = kind == kPawn ? pawnColumnRank(cb) : cb;
                if (ra != rb) return ra < rb;
                return ownRow(a) < ownRow(b);
            });
            const int firstCode = kind == kKing ? 2 : kind == kPawn ? 24 : 4 * kind;
            for (size_t k = 0; k < sq.size(); ++k)
                list[firstCode + s + 2 * static_cast<int>(k) - 2] =
                    static_cast<unsigned char>(sq[k]);
        }
    }
    g.loadLocations(list);
    if (side == 1) g.passMove();
    return true;
}

std::string toFen(const XQ& g) {
    std::string out;
    for (int row = 9; row >= 0; --row) {
        int empty = 0;
        for (int col = 0; col < 9; ++col) {
            const int c = g.board[row * 9 + col];
            if (c == 0) {
                ++empty;
                continue;
            }
            if (empty) out += static_cast<char>('0' + empty);
            empty = 0;
            out += fenLetterOf(c);
        }
        if (empty) out += static_cast<char>('0' + empty);
        if (row) out += '/';
    }
    out += (g.ply & 1) ? " b - - 0 " : " w - - 0 ";
    out += std::to_string(g.ply / 2 + 1);  // the move number: one per red move
    return out;
}
