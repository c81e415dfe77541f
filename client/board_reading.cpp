// Patch comparison and move reading; see board_reading.h.
#include "client/board_reading.h"

#include <algorithm>
#include <cstdlib>

#include "position/legal.h"

namespace client {

BoardGrid boardGrid(const ClientSettings& s, int flip, int offsetX, int offsetY) {
    BoardGrid g;
    for (int sq = 0; sq < 90; ++sq) {
        const PixelPoint p = boardPointPixel(sq, flip, s);
        g.point[sq] = {p.x - offsetX, p.y - offsetY};
    }
    const int dx = std::abs(s.corner2X - s.corner1X) / 8;
    const int dy = std::abs(s.corner2Y - s.corner1Y) / 9;
    g.radius = std::max(1, std::min(dx, dy) * 3 / 10);
    return g;
}

bool patchDiffers(const ClientCapture& a, const ClientCapture& b, PixelPoint centre, int radius) {
    const int x0 = std::max(centre.x - radius, 0), x1 = std::min(centre.x + radius, a.width - 1);
    const int y0 = std::max(centre.y - radius, 0), y1 = std::min(centre.y + radius, a.height - 1);
    if (x1 < x0 || y1 < y0) return false;  // off the picture: nothing to see
    int differing = 0;
    const int total = (x1 - x0 + 1) * (y1 - y0 + 1);
    for (int y = y0; y <= y1; ++y) {
        const std::size_t row = static_cast<std::size_t>(y) * a.width;
        for (int x = x0; x <= x1; ++x) {
            const unsigned char* p = &a.pixels[(row + x) * 3];
            const unsigned char* q = &b.pixels[(row + x) * 3];
            for (int c = 0; c < 3; ++c) {
                if (std::abs(p[c] - q[c]) > 48) {
                    ++differing;
                    break;
                }
            }
        }
    }
    return differing * 10 > total;
}

SquareSet changedSquares(const ClientCapture& a, const ClientCapture& b, const BoardGrid& g) {
    SquareSet changed;
    const std::size_t size = static_cast<std::size_t>(a.width) * a.height * 3;
    if (a.width != b.width || a.height != b.height || a.pixels.size() != size ||
        b.pixels.size() != size) {
        return changed.set();
    }
    for (int sq = 0; sq < 90; ++sq) changed[sq] = patchDiffers(a, b, g.point[sq], g.radius);
    return changed;
}

namespace {

// What a point shows: 0 empty, else kind and side (pieces of one kind and
// side look alike).
int look(PieceCode code) { return code ? 1 + pieceKind(code) * 2 + (code & 1) : 0; }

}  // namespace

SquareSet differingSquares(const PieceCode* a, const PieceCode* b) {
    SquareSet d;
    for (int sq = 0; sq < 90; ++sq) d[sq] = look(a[sq]) != look(b[sq]);
    return d;
}

SquareSet moveMarks(int from, int to) {
    SquareSet marks;
    if (from < 0 || from > 89 || to < 0 || to > 89) return marks;
    const int r0 = std::min(from / 9, to / 9), r1 = std::max(from / 9, to / 9);
    const int c0 = std::min(from % 9, to % 9), c1 = std::max(from % 9, to % 9);
    for (int r = r0; r <= r1; ++r)
        for (int c = c0; c <= c1; ++c) marks[r * 9 + c] = true;
    return marks;
}

Reading readMove(const PieceCode* referenceBoard, const SquareSet& changed, const SquareSet& noise,
                 XQ& game, const Plausible& plausible) {
    Reading r;
    if (explains(changed, differingSquares(referenceBoard, game.board), noise) &&
        (!plausible || plausible(game.board, SquareSet())))
        return r;
    // Trying the moves on a copy leaves the game's history (and its moves
    // to replay) as it was.
    XQ trial(game);
    MoveCode moves[kMaxLegalMoves];
    const int n = generateLegalMoves(trial, moves);
    int found = 0;
    for (int i = 0; i < n; ++i) {
        const int from = moves[i] >> 8, to = moves[i] & 0xff;
        if (!trial.makeMove(static_cast<unsigned char>(from), static_cast<unsigned char>(to), 0))
            continue;
        const SquareSet marks = moveMarks(from, to);
        const bool fits = explains(changed, differingSquares(referenceBoard, trial.board),
                                   noise | marks) &&
                          (!plausible || plausible(trial.board, marks));
        trial.stepBack();
        if (!fits) continue;
        if (found++ == 0) r.move = moves[i];
    }
    r.kind = found == 0 ? Reading::Unexplained : found == 1 ? Reading::Moved : Reading::Ambiguous;
    if (found != 1) r.move = 0;
    return r;
}

void BoardWatcher::reset() {
    anchored_ = false;
    hasPrevious_ = false;
    hasEarlier_ = false;
    marksSeen_ = false;
    emptyKnown_.reset();
}

void BoardWatcher::anchor(const ClientCapture& picture, const XQ& game) {
    // The old reference becomes the earlier one when the board has changed
    // since; a picture of a board at rest keeps the earlier one.
    const bool sameGame = anchored_ && continues(game);
    if (sameGame && differingSquares(referenceGame_.board, game.board).any()) {
        earlier_ = std::move(reference_);
        std::copy(referenceGame_.board, referenceGame_.board + 90, earlierBoard_);
        earlierNoise_ = referenceNoise_;
        hasEarlier_ = true;
    } else if (!sameGame) {
        hasEarlier_ = false;
    }
    reference_ = picture;
    previous_ = picture;
    hasPrevious_ = true;
    referenceGame_ = game;
    referenceGame_.gotoEnd();
    referenceNoise_.reset();
    if (game.historyLength > 0) {
        const MoveEntry& last = game.history[game.historyLength - 1];
        referenceNoise_ = moveMarks(last.from, last.to);
    }
    anchored_ = true;
    emptiesTaken_ = false;
}

void BoardWatcher::takeEmpties(const BoardGrid& grid) {
    if (emptiesTaken_) return;
    emptiesTaken_ = true;
    if (empties_.width != reference_.width || empties_.height != reference_.height) {
        empties_ = reference_;
        emptyKnown_.reset();
    }
    for (int sq = 0; sq < 90; ++sq) {
        if (referenceGame_.board[sq]) continue;
        const PixelPoint c = grid.point[sq];
        const int x0 = std::max(c.x - grid.radius, 0);
        const int x1 = std::min(c.x + grid.radius, reference_.width - 1);
        if (x1 < x0) continue;
        for (int y = std::max(c.y - grid.radius, 0);
             y <= std::min(c.y + grid.radius, reference_.height - 1); ++y) {
            const std::size_t at = (static_cast<std::size_t>(y) * reference_.width + x0) * 3;
            std::copy(reference_.pixels.begin() + at,
                      reference_.pixels.begin() + at + (x1 - x0 + 1) * 3,
                      empties_.pixels.begin() + at);
        }
        emptyKnown_[sq] = true;
    }
}

bool BoardWatcher::looksAsSaid(const ClientCapture& picture, const BoardGrid& grid,
                               const SquareSet& changed, const PieceCode* board) const {
    if (empties_.width != picture.width || empties_.height != picture.height) return true;
    for (int sq = 0; sq < 90; ++sq) {
        if (!changed[sq] || !emptyKnown_[sq]) continue;
        const bool looksEmpty = !patchDiffers(empties_, picture, grid.point[sq], grid.radius);
        if (looksEmpty != (board[sq] == 0)) return false;
    }
    return true;
}

bool BoardWatcher::continues(const XQ& game) const {
    const int n = referenceGame_.historyLength;
    if (game.historyLength < n) return false;
    for (int i = 0; i < n; ++i) {
        const MoveEntry &a = game.history[i], &b = referenceGame_.history[i];
        if (a.from != b.from || a.to != b.to) return false;
    }
    return true;
}

bool BoardWatcher::contradictsEarlier(const ClientCapture& picture, const BoardGrid& grid,
                                      const SquareSet& noise, const PieceCode* board) const {
    if (!hasEarlier_ || earlier_.width != picture.width || earlier_.height != picture.height)
        return false;
    const SquareSet other = differingSquares(earlierBoard_, board) & noise;
    for (int sq = 0; sq < 90; ++sq) {
        if (other[sq] && !patchDiffers(earlier_, picture, grid.point[sq], grid.radius)) return true;
    }
    return false;
}

SquareSet BoardWatcher::marksSince(const XQ& game) const {
    SquareSet marks;
    for (int i = referenceGame_.historyLength; i < game.historyLength; ++i)
        marks |= moveMarks(game.history[i].from, game.history[i].to);
    return marks;
}

SquareSet BoardWatcher::noiseFor(const XQ& game) const { return referenceNoise_ | marksSince(game); }

bool BoardWatcher::excusedByUnseenMark(const SquareSet& changed, const BoardGrid& grid,
                                       const SquareSet& newMarks, const PieceCode* board) const {
    if (!hasEarlier_ || earlier_.width != reference_.width || earlier_.height != reference_.height)
        return false;
    const SquareSet kept = ~differingSquares(referenceGame_.board, board);
    const SquareSet same = ~differingSquares(earlierBoard_, referenceGame_.board);
    const SquareSet doubtful = changed & kept & ~newMarks & same & ~earlierNoise_;
    for (int sq = 0; sq < 90; ++sq) {
        if (doubtful[sq] && !patchDiffers(earlier_, reference_, grid.point[sq], grid.radius))
            return true;
    }
    return false;
}

BoardWatcher::Outcome BoardWatcher::observe(const ClientCapture& picture, const BoardGrid& grid,
                                            XQ& game) {
    Outcome o;
    const bool settled = hasPrevious_ && changedSquares(previous_, picture, grid).none();
    previous_ = picture;
    hasPrevious_ = true;
    if (!settled) return o;
    if (!anchored_) {
        o.kind = Outcome::Settled;
        return o;
    }
    if (!continues(game)) {
        o.kind = Outcome::GameChanged;
        return o;
    }
    o.changed = changedSquares(reference_, picture, grid);
    const SquareSet noise = noiseFor(game);
    // The marks of the last move excuse changes on its squares, and so
    // would hide a piece that moves on from where it has just arrived: a
    // position is taken only when the earlier picture does not speak
    // against it.
    const SquareSet since = marksSince(game);
    const auto plausible = [&](const PieceCode* board, const SquareSet& marks) {
        return !contradictsEarlier(picture, grid, noise | marks, board) &&
               !excusedByUnseenMark(o.changed, grid, since | marks, board);
    };
    // A board that has shown no marks yet is read exactly: excusing
    // changes as marks would let a reply seen together with our move pass
    // for our move alone.
    Reading r;
    r.kind = Reading::Unexplained;
    // Read exactly, a point that changed must also look empty, as it
    // looked when it was, exactly when the position says it is.
    takeEmpties(grid);
    const auto asSaid = [&](const PieceCode* board, const SquareSet&) {
        return looksAsSaid(picture, grid, o.changed, board);
    };
    if (!marksSeen_) r = readMove(referenceGame_.board, o.changed, SquareSet(), game, asSaid);
    if (r.kind == Reading::Unexplained) {
        r = readMove(referenceGame_.board, o.changed, noise, game, plausible);
        if (r.kind == Reading::Unchanged || r.kind == Reading::Moved) marksSeen_ = true;
    }
    switch (r.kind) {
        case Reading::Unchanged:
            o.kind = Outcome::Shows;
            break;
        case Reading::Moved:
            o.kind = Outcome::Moved;
            o.move = r.move;
            break;
        case Reading::Ambiguous:
            o.kind = Outcome::Ambiguous;
            break;
        case Reading::Unexplained:
            o.kind = Outcome::Unexplained;
            break;
    }
    return o;
}

bool BoardWatcher::shows(const ClientCapture& picture, const BoardGrid& grid,
                         const XQ& game) const {
    if (!anchored_ || !continues(game)) return false;
    const SquareSet noise = noiseFor(game);
    const SquareSet changed = changedSquares(reference_, picture, grid);
    return explains(changed, differingSquares(referenceGame_.board, game.board), noise) &&
           !contradictsEarlier(picture, grid, noise, game.board) &&
           !excusedByUnseenMark(changed, grid, marksSince(game), game.board);
}

}  // namespace client
