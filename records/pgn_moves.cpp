// Reading move tokens: each form is turned into what it asks for (a
// destination, a piece kind and the squares it may come from, or the parts
// of a Chinese notation) and matched against the legal moves of the pieces
// it can mean; a text that fits none or more than one move is refused.
#include "records/pgn_moves.h"

#include <cctype>
#include <cstring>
#include <vector>

#include "position/big5.h"
#include "position/coordinates.h"
#include "position/legal.h"
#include "records/text_encoding.h"

namespace {

constexpr const char* kMiddle = "\xa4\xa4";  // 中

bool setWhy(std::string* why, const std::string& text) {
    if (why) *why = text;
    return false;
}

// Pieces of one kind of a side, as codes (for kind 0 the king alone).
std::vector<int> piecesOfKind(const XQ& g, int side, int kind) {
    std::vector<int> out;
    const int first = kind == 0 ? 2 : kind == 6 ? 24 : 4 * kind;
    const int last = kind == 0 ? 2 : kind == 6 ? 32 : 4 * kind + 2;
    for (int c = first + side; c <= last + side; c += 2)
        if (g.location[c] != kNoSquare) out.push_back(c);
    return out;
}

// A move as a notation describes it, from the mover's side: the piece
// kind, which of them (a file 1..9, or a place among the pieces of that
// kind in its column: 'f' front, 'm' middle, 'r' rear), the direction
// ('+' forward, '-' backward, '=' sideways) and the number.
struct Description {
    int kind = -1;
    char which = 0;
    int file = 0;
    char direction = 0;
    int number = 0;
};

int fileOf(int side, int col) { return side == 0 ? 9 - col : col + 1; }

// Place of the piece on from among its like pieces in that column, counted
// from the front (0), and how many there are.
void placeInColumn(const XQ& g, int side, int kind, int from, int& place, int& count) {
    place = 0;
    count = 0;
    for (int c : piecesOfKind(g, side, kind)) {
        const int s = g.location[c];
        if (s % 9 != from % 9) continue;
        ++count;
        // The front one stands nearer the other side.
        const bool ahead = side == 0 ? s / 9 > from / 9 : s / 9 < from / 9;
        if (ahead) ++place;
    }
}

bool fits(const XQ& g, const Description& d, int from, int to) {
    const int side = g.ply & 1;
    const int piece = g.board[from];
    if (piece == 0 || (piece & 1) != side || pieceKind(piece) != d.kind) return false;
    const int fr = from / 9, fc = from % 9, tr = to / 9, tc = to % 9;
    const char direction = fr == tr ? '=' : ((side == 0) == (tr > fr) ? '+' : '-');
    if (direction != d.direction) return false;
    const int number = fc == tc ? (fr > tr ? fr - tr : tr - fr) : fileOf(side, tc);
    if (number != d.number) return false;
    if (d.which == 0) return fileOf(side, fc) == d.file;
    int place = 0, count = 0;
    placeInColumn(g, side, d.kind, from, place, count);
    if (count < 2) return false;
    switch (d.which) {
        case 'f':
            return place == 0;
        case 'r':
            return place == count - 1;
        case 'm':
            return count == 3 && place == 1;
        default:
            return false;
    }
}

using Choices = std::vector<PgnMoveChoice>;

// Every legal move that fits.
void matchDescription(XQ& g, const Description& d, Choices& out) {
    for (int c : piecesOfKind(g, g.ply & 1, d.kind)) {
        const int s = g.location[c];
        for (int t = 0; t < 90; ++t)
            if (fits(g, d, s, t) && isFullyLegal(g, s, t))
                out.push_back({static_cast<Square>(s), static_cast<Square>(t)});
    }
}

// The choices found, or, when none fits, false and why.
bool found(const Choices& c, const char* form, std::string* why) {
    if (!c.empty()) return true;
    return setWhy(why, std::string("no ") + form + " move fits this position");
}

// Kind index of a piece letter: the letters of the letter form (k g m n r c
// p) and those of the English notations (a advisor, e or b elephant, h
// knight), either case.
int kindOfLetter(char c) {
    switch (std::tolower(static_cast<unsigned char>(c))) {
        case 'k':
            return 0;
        case 'a':
        case 'g':
            return 1;
        case 'e':
        case 'b':
        case 'm':
            return 2;
        case 'h':
        case 'n':
            return 3;
        case 'r':
            return 4;
        case 'c':
            return 5;
        case 'p':
            return 6;
        default:
            return -1;
    }
}

// One two-byte Big5 item of a Chinese move.
enum class Item { kPiece, kFront, kRear, kMiddle, kForward, kBackward, kSideways, kNumber, kNone };

Item classify(const char* item, int& value) {
    for (int i = 0; i < 15; ++i)  // the piece names of the input table
        if (std::memcmp(item, big5::kInputItems + 2 * i, 2) == 0) {
            value = kindOfLetter(big5::kInputLetters[i]);
            return Item::kPiece;
        }
    if (std::memcmp(item, big5::kFront, 2) == 0) return Item::kFront;
    if (std::memcmp(item, big5::kRear, 2) == 0) return Item::kRear;
    if (std::memcmp(item, kMiddle, 2) == 0) return Item::kMiddle;
    if (std::memcmp(item, big5::kForward, 2) == 0) return Item::kForward;
    if (std::memcmp(item, big5::kBackward, 2) == 0) return Item::kBackward;
    if (std::memcmp(item, big5::kSideways, 2) == 0) return Item::kSideways;
    for (int v = 1; v <= 9; ++v)
        if (std::memcmp(item, big5::kRedNumeral[v - 1], 2) == 0) {
            value = v;
            return Item::kNumber;
        }
    if (item[0] == ' ' && item[1] >= '1' && item[1] <= '9') {
        value = item[1] - '0';
        return Item::kNumber;
    }
    return Item::kNone;
}

bool readChinese(XQ& g, const std::string& token, Choices& out, std::string* why) {
    const std::string text = moveTextToBig5(token);
    if (text.size() < 8 || static_cast<unsigned char>(text[0]) < 0x80)
        return setWhy(why, "is no Chinese move of four characters");
    Item kinds[4];
    int values[4] = {};
    for (int i = 0; i < 4; ++i) kinds[i] = classify(text.data() + 2 * i, values[i]);
    Description d;
    auto place = [](Item item) {
        return item == Item::kFront    ? 'f'
               : item == Item::kRear   ? 'r'
               : item == Item::kMiddle ? 'm'
                                       : 0;
    };
    if (kinds[0] == Item::kPiece && kinds[1] == Item::kNumber) {
        d.kind = values[0];
        d.file = values[1];
    } else if (place(kinds[0]) && kinds[1] == Item::kPiece) {
        d.which = place(kinds[0]);
        d.kind = values[1];
    } else if (kinds[0] == Item::kPiece && place(kinds[1])) {
        d.which = place(kinds[1]);
        d.kind = values[0];
    } else {
        return setWhy(why, "is no Chinese move: piece and file, or place and piece, come first");
    }
    d.direction = kinds[2] == Item::kForward    ? '+'
                  : kinds[2] == Item::kBackward ? '-'
                  : kinds[2] == Item::kSideways ? '='
                                                : 0;
    if (!d.direction || kinds[3] != Item::kNumber)
        return setWhy(why, "is no Chinese move: a direction and a number end it");
    d.number = values[3];
    matchDescription(g, d, out);
    return found(out, "Chinese", why);
}

// Letter forms of four characters: P D M N (c2=5, C2.5, H8+7) or D P M N
// (+R+1).  False when the token is of another form.
bool letterDescription(const std::string& t, Description& d) {
    if (t.size() != 4 || !std::strchr("+-=.", t[2]) || t[3] < '1' || t[3] > '9') return false;
    int pieceAt = 0;
    if (std::strchr("+-", t[0]) && kindOfLetter(t[1]) >= 0)
        pieceAt = 1;
    else if (kindOfLetter(t[0]) < 0)
        return false;
    d.kind = kindOfLetter(t[pieceAt]);
    const char mark = t[1 - pieceAt];
    if (mark >= '1' && mark <= '9')
        d.file = mark - '0';
    else if (mark == '+' || mark == '-')
        d.which = mark == '+' ? 'f' : 'r';
    else
        return false;
    d.direction = t[2] == '.' ? '=' : t[2];
    d.number = t[3] - '0';
    return true;
}

bool isFile(char c) { return c >= 'a' && c <= 'i'; }
bool isRank(char c) { return c >= '0' && c <= '9'; }

// Coordinates: two squares, with or without '-' between, either case.
bool coordinates(const std::string& t, Square& from, Square& to) {
    if (t.size() == 5 ? t[2] != '-' : t.size() != 4) return false;
    return parseSquare(t.c_str(), LetterCase::kEither, from) &&
           parseSquare(t.c_str() + t.size() - 2, LetterCase::kEither, to);
}

// Short algebraic: [piece letter] [from file] [from rank] [x] file rank.
// Pawns have no letter.
bool readAlgebraic(XQ& g, std::string t, Choices& out, std::string* why) {
    int kind = 6;
    if (!t.empty() && std::isupper(static_cast<unsigned char>(t[0]))) {
        kind = kindOfLetter(t[0]);
        if (kind < 0 || t[0] == 'G' || t[0] == 'M')
            return setWhy(why, "is no move text this program knows");
        t.erase(0, 1);
    }
    std::string s;
    for (char c : t)
        if (c != 'x' && c != ':') s.push_back(c);
    if (s.size() < 2 || s.size() > 4 || !isFile(s[s.size() - 2]) || !isRank(s.back()))
        return setWhy(why, "is no move text this program knows");
    const int target = squareOf(s.back() - '0', s[s.size() - 2] - 'a');
    int fileWanted = -1, rankWanted = -1;
    for (std::size_t i = 0; i + 2 < s.size(); ++i) {
        if (isFile(s[i]) && fileWanted < 0)
            fileWanted = s[i] - 'a';
        else if (isRank(s[i]) && rankWanted < 0)
            rankWanted = s[i] - '0';
        else
            return setWhy(why, "is no move text this program knows");
    }
    for (int c : piecesOfKind(g, g.ply & 1, kind)) {
        const int s0 = g.location[c];
        if ((fileWanted >= 0 && s0 % 9 != fileWanted) || (rankWanted >= 0 && s0 / 9 != rankWanted))
            continue;
        if (isFullyLegal(g, s0, target))
            out.push_back({static_cast<Square>(s0), static_cast<Square>(target)});
    }
    return found(out, "such", why);
}

}  // namespace

bool isFullyLegal(XQ& g, int from, int to) {
    if (from < 0 || from > 89 || to < 0 || to > 89) return false;
    const int side = g.ply & 1;
    const int piece = g.board[from];
    if (piece == 0 || (piece & 1) != side) return false;
    if (!g.isLegalMove(from / 9, from % 9, to / 9, to % 9)) return false;
    // Trying the move overwrites the replayable entry at ply; put it back.
    const MoveEntry saved = g.history[g.ply];
    const int savedLength = g.historyLength;
    if (!g.makeMove(static_cast<unsigned char>(from), static_cast<unsigned char>(to), 0))
        return false;
    const bool exposed = kingCapturable(g, side);
    g.stepBack();
    g.history[g.ply] = saved;
    g.historyLength = savedLength;
    return !exposed;
}

std::vector<PgnMoveChoice> pgnMoveChoices(XQ& g, const std::string& token, std::string* why) {
    Choices out;
    if (token.empty()) {
        setWhy(why, "is empty");
        return out;
    }
    if (static_cast<unsigned char>(token[0]) >= 0x80) {
        readChinese(g, token, out, why);
        return out;
    }
    // Check and comment marks at the end say nothing about the move.
    std::string t = token;
    while (!t.empty() && std::strchr("+#!?", t.back())) t.pop_back();
    Description d;
    Square from = 0, to = 0;
    if (letterDescription(token, d) || letterDescription(t, d)) {
        matchDescription(g, d, out);
        found(out, "such", why);
    } else if (coordinates(t, from, to)) {
        // "A0e1" reads as squares a0 and e1 too; where that is no move, it is
        // xboard's advisor from rank 0 to e1 (the rank names the piece when
        // two of a kind share a file).
        if (isFullyLegal(g, from, to))
            out.push_back({from, to});
        else if (!std::isupper(static_cast<unsigned char>(t[0])) ||
                 !readAlgebraic(g, t, out, nullptr))
            setWhy(why, "is no legal move here");
    } else {
        readAlgebraic(g, t, out, why);
    }
    return out;
}

bool findPgnMove(XQ& g, const std::string& token, Square& from, Square& to, std::string* why) {
    const Choices c = pgnMoveChoices(g, token, why);
    if (c.size() == 1) {
        from = c[0].from;
        to = c[0].to;
        return true;
    }
    if (c.size() > 1) setWhy(why, "names more than one move");
    return false;
}

std::string iccsMoveText(const MoveEntry& e) {
    if (e.from > 89 || e.to > 89) return "--";
    // Lower case: xboard takes an upper-case letter for a piece.
    std::string s = coordinateText(e);
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string chineseMoveText(XQ& g, int n) {
    if (n < 0 || n >= g.historyLength) return "";
    const MoveEntry e = g.history[n];
    if (e.from > 89 || e.to > 89) return "--";
    std::string text;
    for (const char* p = g.moveText(n); *p; ++p)
        if (*p != ' ') text.push_back(*p);
    const int kept = g.ply;
    g.gotoPly(n);
    Square from = 0, to = 0;
    std::string why;
    if (!findPgnMove(g, text, from, to, &why) || from != e.from || to != e.to) {
        // Name the piece by its place in the column instead.
        const int side = n & 1;
        const int piece = g.board[e.from];
        int place = 0, count = 0;
        placeInColumn(g, side, pieceKind(piece), e.from, place, count);
        const char* mark = place == 0 ? big5::kFront : place == count - 1 ? big5::kRear : kMiddle;
        // The head is the name and the file: two bytes of red's numeral,
        // one of black's digit.
        const std::string placed =
            std::string(mark) + text.substr(0, 2) + text.substr(side == 0 ? 4 : 3);
        if (findPgnMove(g, placed, from, to) && from == e.from && to == e.to) text = placed;
    }
    g.gotoPly(kept);
    return text;
}

namespace {

bool playOn(XQ& g, const PgnMoveChoice& c) { return g.makeMove(c.from, c.to, 0) != 0; }

std::string moveLabel(const XQ& g, const std::string& token) {
    return "move " + std::to_string(g.ply / 2 + 1) + ((g.ply & 1) ? "... " : " ") + token;
}

}  // namespace

void PgnMovePlayer::reset() { open_.clear(); }

bool PgnMovePlayer::play(XQ& g, const std::string& token, std::string& why) {
    if (token == "--") {
        for (XQ& o : open_) o.passMove();
        g.passMove();
        return true;
    }
    if (open_.empty()) {
        const std::vector<PgnMoveChoice> choices = pgnMoveChoices(g, token, &why);
        if (choices.empty()) return false;
        if (choices.size() == 1) return playOn(g, choices[0]);
        before_ = g;
        named_ = moveLabel(g, token) + " fits " + std::to_string(choices.size()) + " moves (";
        for (std::size_t i = 0; i < choices.size(); ++i) {
            open_.push_back(g);
            playOn(open_.back(), choices[i]);
            named_ += (i ? ", " : "") + iccsMoveText(open_.back().history[g.ply]);
        }
        named_ += ")";
        g = open_[0];
        return true;
    }
    // Each open choice plays the token as it reads there; a choice in which
    // it is no move, or names two, is closed.
    std::vector<XQ> still;
    std::string firstWhy;
    for (XQ& o : open_) {
        Square from = 0, to = 0;
        std::string w;
        if (findPgnMove(o, token, from, to, &w)) {
            o.makeMove(from, to, 0);
            still.push_back(o);
        } else if (firstWhy.empty()) {
            firstWhy = w;
        }
    }
    if (still.empty()) {
        // The game is read up to the move that named two, not further down
        // one of its choices.
        why = firstWhy + " in every choice of " + named_;
        g = before_;
        open_.clear();
        return false;
    }
    open_.swap(still);
    g = open_[0];
    if (open_.size() == 1) open_.clear();
    return true;
}

bool PgnMovePlayer::finish(XQ& g, std::string& why) {
    if (open_.empty()) return true;
    open_.clear();
    why = named_ + " and the moves after it do not tell which; the moves before it are read";
    g = before_;
    return false;
}
