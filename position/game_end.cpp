// The rules of the game over whole moves and games; see game_end.h.
#include "position/game_end.h"

#include <array>
#include <cstring>
#include <vector>

#include "position/legal.h"

namespace {

bool kingsFace(const XQ& g) {
    const int red = g.location[2], black = g.location[3];
    if (red == kNoSquare || black == kNoSquare || red % 9 != black % 9) return false;
    return g.countBetween(red / 9, red % 9, black / 9, black % 9, 0) == 0;
}

// Trying a move overwrites the replayable history entry at ply; the try must
// leave the game exactly as it was.
class TryMove {
public:
    TryMove(XQ& g, int from, int to)
        : g_(g), saved_(g.history[g.ply]), length_(g.historyLength) {
        made_ = g.makeMove(static_cast<unsigned char>(from), static_cast<unsigned char>(to), 0);
    }
    ~TryMove() {
        if (made_) g_.stepBack();
        g_.history[g_.ply] = saved_;
        g_.historyLength = length_;
    }
    TryMove(const TryMove&) = delete;
    TryMove& operator=(const TryMove&) = delete;

private:
    XQ& g_;
    MoveEntry saved_;
    int length_;
    int made_ = 0;
};

// A position as the rules compare positions: which kind and side stands on
// each square (two rooks of one side are alike), and who is to move.
using PositionImage = std::array<unsigned char, 91>;

PositionImage imageOf(const XQ& g) {
    PositionImage image{};
    for (int s = 0; s < 90; ++s) {
        const int code = g.board[s];
        image[s] = code ? static_cast<unsigned char>(1 + pieceKind(code) * 2 + (code & 1)) : 0;
    }
    image[90] = static_cast<unsigned char>(g.ply & 1);
    return image;
}

GameWinner winnerOf(int side) { return side == 0 ? GameWinner::Red : GameWinner::Black; }

// The third time the game's last position stands on the board, judged by who
// kept giving check since its first time.
GameEnd judgeRepetition(const XQ& game) {
    XQ g(game);
    g.gotoStart();
    const int length = g.historyLength;
    std::vector<PositionImage> images;
    std::vector<bool> checked;  // the side to move stands in check
    images.reserve(static_cast<std::size_t>(length) + 1);
    for (int p = 0;; ++p) {
        images.push_back(imageOf(g));
        checked.push_back(kingCapturable(g, p & 1));
        if (p == length || !g.stepForward()) break;
    }
    const int last = static_cast<int>(images.size()) - 1;
    int seen = 0, first = last;
    for (int p = last; p >= 0; p -= 2) {
        if (images[static_cast<std::size_t>(p)] == images[static_cast<std::size_t>(last)]) {
            ++seen;
            first = p;
        }
    }
    if (seen < 3) return {};
    // The moves of the cycle are those of plies first .. last - 1; the move of
    // ply p gave check when the side to move at p + 1 stands in check.
    bool checks[2] = {true, true};
    for (int p = first; p < last; ++p)
        if (!checked[static_cast<std::size_t>(p) + 1]) checks[p & 1] = false;
    if (checks[0] != checks[1]) return {winnerOf(checks[0] ? 1 : 0), GameEndReason::PerpetualCheck};
    return {GameWinner::Draw, GameEndReason::Repetition};
}

}  // namespace

MoveRefusal refuseMove(XQ& g, int from, int to) {
    if (from < 0 || from > 89 || to < 0 || to > 89) return MoveRefusal::NotAMove;
    const int piece = g.board[from];
    if (piece == 0 || (piece & 1) != (g.ply & 1)) return MoveRefusal::NotAMove;
    if (!g.isLegalMove(from / 9, from % 9, to / 9, to % 9)) return MoveRefusal::NotAMove;
    // Taking the king ends the game, whatever it leaves behind.
    if (pieceKind(g.board[to]) == 0 && g.board[to] != 0) return MoveRefusal::Allowed;
    const int side = piece & 1;
    TryMove tried(g, from, to);
    if (!kingCapturable(g, side)) return MoveRefusal::Allowed;
    return kingsFace(g) ? MoveRefusal::KingsFacing : MoveRefusal::LeavesCheck;
}

int legalTargets(XQ& g, int from, bool targets[90]) {
    int count = 0;
    for (int to = 0; to < 90; ++to) {
        targets[to] = refuseMove(g, from, to) == MoveRefusal::Allowed;
        count += targets[to];
    }
    return count;
}

int checkedKingSquare(const XQ& g, int side) {
    const int king = g.location[2 + side];
    return king != kNoSquare && kingCapturable(g, side) ? king : kNoSquare;
}

GameEnd judgeGameEnd(const XQ& game) {
    XQ g(game);
    g.gotoEnd();
    // A king taken by the last move ends the game; a position set up
    // without a king is the editor's affair, not an end.
    if (g.historyLength > 0) {
        const int taken = g.history[g.historyLength - 1].captured;
        if (taken == 2) return {GameWinner::Black, GameEndReason::KingCaptured};
        if (taken == 3) return {GameWinner::Red, GameEndReason::KingCaptured};
    }
    if (g.location[2] == kNoSquare || g.location[3] == kNoSquare) return {};
    const int side = g.ply & 1;
    // A king left to be taken (a parent may play so) is taken next: not over.
    if (kingCapturable(g, side ^ 1)) return judgeRepetition(g);
    // The moves are tried on the position alone: a full history takes no
    // more moves, yet the position has them.
    XQ position;
    position.loadLocations(g.location + 2);
    if (side) position.passMove();
    MoveCode moves[kMaxLegalMoves];
    if (generateLegalMoves(position, moves) == 0) {
        const GameEndReason why =
            kingCapturable(g, side) ? GameEndReason::Checkmate : GameEndReason::Stalemate;
        return {winnerOf(side ^ 1), why};
    }
    return judgeRepetition(g);
}
