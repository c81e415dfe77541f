// Chinese move notation and the three text forms of a move (coordinate,
// letter and Chinese).  All texts are bytes; Chinese characters are Big5.
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "position/big5.h"
#include "position/coordinates.h"
#include "position/xq.h"

namespace {

bool onBoard(int row, int col) { return row >= 0 && row <= 9 && col >= 0 && col <= 8; }

// Numeral of a file or step count 1..9 for the mover.
const char* numeral(bool red, int value) {
    static const char* const kBlack[10] = {" 0", " 1", " 2", " 3", " 4",
                                           " 5", " 6", " 7", " 8", " 9"};
    if (value < 1 || value > 9) return "??";
    return red ? big5::kRedNumeral[value - 1] : kBlack[value];
}

int fileOfColumn(bool red, int col) { return red ? 9 - col : col + 1; }

// File column named by the digit d for the side to move; -1 for no digit.
int columnOfFile(int side, char d) {
    if (d < '1' || d > '9') return -1;
    return side == 0 ? 9 - (d - '0') : d - '1';
}

}  // namespace

const char* XQ::moveText(int n) {
    static char text[16];
    if (n == -1) n = ply - 1;
    if (n < 0 || n >= historyLength) {
        std::strcpy(text, "ErrorPly");
        return text;
    }
    const int saved = ply;
    gotoPly(n);
    const bool red = (n & 1) == 0;
    const MoveEntry e = history[n];
    if (e.from == kNoSquare && e.to == kNoSquare) {
        std::strcpy(text, big5::kPass);
    } else if (e.from > 89 || e.to > 89) {
        std::snprintf(text, sizeof text, "Error%x%x", e.from, e.to);
    } else {
        const int piece = board[e.from];
        const int kind = pieceKind(piece);
        const char* name = (piece & 1) ? big5::kBlackPieceName[kind] : big5::kRedPieceName[kind];
        const int fr = e.from / 9, fc = e.from % 9, tr = e.to / 9, tc = e.to % 9;
        char head[5];
        const int partner = piece ^ 2;
        if (piece >= 16 && piece <= 23 && location[partner] != kNoSquare &&
            location[partner] % 9 == fc) {
            const bool higher = e.from > location[partner];
            const char* word = (higher == red) ? big5::kFront : big5::kRear;
            std::snprintf(head, sizeof head, "%s%s", word, name);
        } else {
            std::snprintf(head, sizeof head, "%s%s", name, numeral(red, fileOfColumn(red, fc)));
        }
        const char* movement;
        if (fr == tr)
            movement = big5::kSideways;
        else
            movement = (red ? tr > fr : tr < fr) ? big5::kForward : big5::kBackward;
        const char* tail =
            fc == tc ? numeral(red, std::abs(tr - fr)) : numeral(red, fileOfColumn(red, tc));
        std::snprintf(text, 9, "%s%s%s", head, movement, tail);
    }
    gotoPly(saved);
    return text;
}

int XQ::selectPiece(int kind, char d, char m) const {
    const int side = ply & 1;
    const int a = 4 * kind + side, b = a + 2;
    const int la = location[a], lb = location[b];
    const int f = columnOfFile(side, d);
    if (f >= 0) {
        // A piece off the board stands in no column.
        if (la != kNoSquare && lb != kNoSquare && la % 9 == lb % 9) {
            const int rowA = la / 9, rowB = lb / 9;
            const bool towardLower = side == 0 ? m == '-' : m == '+';
            const bool aHigher = rowA > rowB;
            return towardLower == aHigher ? a : b;
        }
        return la != kNoSquare && la % 9 == f ? a : b;
    }
    // By position mark: with one of the pair off the board, the other is meant.
    if (la == kNoSquare) return b;
    if (lb == kNoSquare) return a;
    const int rowA = la / 9, rowB = lb / 9;
    const bool wantHigher = side == 0 ? d == '+' : d == '-';
    if (rowA == rowB) return wantHigher ? b : a;
    return (rowA > rowB) == wantHigher ? a : b;
}

int XQ::selectPawn(char d) const {
    const int side = ply & 1;
    const int first = 24 + side;
    const int f = columnOfFile(side, d);
    if (f >= 0) {
        for (int c = first; c <= 33; c += 2)
            if (location[c] != kNoSquare && location[c] % 9 == f) return c;
        return first;
    }
    if (d >= 'A' && d <= 'E') {
        int place = d - 'A';
        for (int col = 8; col >= 0; --col)
            for (int row = 9; row >= 0; --row) {
                const int c = board[row * 9 + col];
                if (c >= 24 && (c & 1) == side && place-- == 0) return c;
            }
        return first;
    }
    for (int p = first; p <= 33; p += 2) {
        if (location[p] == kNoSquare) continue;
        const int col = location[p] % 9;
        int found[3] = {p, 0, 0};
        int count = 1;
        for (int q = p + 2; q <= 33 && count < 3; q += 2)
            if (location[q] != kNoSquare && location[q] % 9 == col) found[count++] = q;
        if (count == 1) continue;
        const bool wantHigher = side == 0 ? d == '+' : d == '-';
        int best = found[0];
        for (int i = 1; i < count; ++i) {
            const bool higher = location[found[i]] > location[best];
            if (higher == wantHigher) best = found[i];
        }
        return best;
    }
    return 0;
}

int XQ::makeMoveText(const char* text) {
    const size_t len = std::strlen(text);
    const auto* u = reinterpret_cast<const unsigned char*>(text);
    // Coordinate form, such as H2-E2.
    Square from, to;
    switch (parseCoordinateMove(text, from, to)) {
        case CoordinateParse::kMove:
            return makeMoveAt(from / 9, from % 9, to / 9, to % 9, kValidate);
        case CoordinateParse::kOffBoard:
            return 0;
        case CoordinateParse::kNotCoordinates:
            break;
    }
    // Chinese form: four two-byte items, translated one by one into letters.
    if (len >= 8 && !std::isalnum(u[0])) {
        char letters[5] = {};
        for (int i = 0; i < 4; ++i) {
            int item = 0;
            while (item < big5::kInputItemCount &&
                   std::memcmp(text + 2 * i, big5::kInputItems + 2 * item, 2) != 0)
                ++item;
            if (item == big5::kInputItemCount) return 0;
            letters[i] = big5::kInputLetters[item];
        }
        return makeMoveText(letters);
    }
    // Letter form P D M N.
    if (len < 4) return 0;
    const int kind = kindOfMoveTextLetter(static_cast<char>(std::tolower(u[0])));
    if (kind < 0) return 0;
    const int side = ply & 1;
    const char d = text[1], m = text[2], n = text[3];
    int piece;
    if (kind == kKing)
        piece = 2 + side;
    else if (kind == kPawn)
        piece = selectPawn(d);
    else
        piece = selectPiece(kind, d, m);
    if (piece == 0 || location[piece] == kNoSquare) return 0;
    // A number that is no digit 1..9 counts no steps: '/' would be -1 and
    // turn a forward text into a step backward.
    if (n < '1' || n > '9') return 0;
    const int steps = n - '0';
    int s;
    if (m == '=')
        s = 0;
    else if (side == 0)
        s = m == '+' ? 1 : -1;
    else
        s = m == '-' ? 1 : -1;
    const int f = side == 0 ? 9 - steps : steps - 1;
    const int row = location[piece] / 9, col = location[piece] % 9;
    int toRow, toCol;
    switch (kind) {
        case kAdvisor:
            toRow = row + (s == 1 ? 1 : -1);
            toCol = f;
            break;
        case kElephant:
            toRow = row + (s == 1 ? 2 : -2);
            toCol = f;
            break;
        case kKnight: {
            const int k = std::abs(f - col) == 1 ? 2 : 1;
            toRow = row + (s == 1 ? k : -k);
            toCol = f;
            break;
        }
        default:
            if (s == 0) {
                toRow = row;
                toCol = f;
            } else {
                toRow = row + s * steps;
                toCol = col;
            }
    }
    if (!onBoard(toRow, toCol)) return 0;
    if (s != 0 && (kind == kKing || kind >= kRook))
        return makeMoveAt(row, col, toRow, toCol, kValidate);
    return makeMove(location[piece], static_cast<unsigned char>(toRow * 9 + toCol), kValidate);
}
