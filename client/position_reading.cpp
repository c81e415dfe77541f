// Learning the looks of a board's pieces and reading positions; see
// position_reading.h.
#include "client/position_reading.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

#include "position/pieces.h"

namespace client {

namespace {

constexpr int kSide = PieceLooks::kCellsPerSide;
constexpr int kCells = PieceLooks::kCells;
// The patch reaches 42% of the pitch to each side: most of a piece drawn in
// a square or on a crossing, but not the frame a board draws round a square.
constexpr double kReach = 0.42;
// A cell's colour differs from another's by this much (sum of the three
// channels) before the two count as wholly different.
constexpr int kColourScale = 240;
// The worst cells of a comparison are left out: a move arrow, a dot or the
// pointer over a point covers a few of them.
constexpr int kIgnoredCells = kCells * 15 / 100;
// A point is read only when its best look fits this well and no other look
// comes this close to it.
constexpr float kFit = 0.30f;
constexpr float kMargin = 0.06f;

int colourBin(const unsigned char* rgb) { return (rgb[0] >> 4) * 256 + (rgb[1] >> 4) * 16 + (rgb[2] >> 4); }

// The pitch of the grid in x and y (its points' distance).
void pitch(const BoardGrid& g, double& px, double& py) {
    px = std::abs(g.point[8].x - g.point[0].x) / 8.0;
    py = std::abs(g.point[81].y - g.point[0].y) / 9.0;
}

float cellCost(const PieceLooks::Patch& a, const PieceLooks::Patch& b, int i) {
    if (!a.drawn[i] && !b.drawn[i]) return 0;  // both board: its grain may differ
    if (a.drawn[i] != b.drawn[i]) return 1;
    const int d = std::abs(a.colour[i][0] - b.colour[i][0]) + std::abs(a.colour[i][1] - b.colour[i][1]) +
                  std::abs(a.colour[i][2] - b.colour[i][2]);
    return std::min(1.0f, static_cast<float>(d) / kColourScale);
}

// How far two patches are apart: the mean cost of all cells (`all`), and
// of all but the worst (`fit`), each as a fraction.  The first tells looks
// apart, the second whether a patch shows a look at all under a mark.
struct Distance {
    float all, fit;
};

Distance distance(const PieceLooks::Patch& a, const PieceLooks::Patch& b) {
    // Costs counted in 33 steps: the worst cells are dropped from the top.
    int count[33] = {};
    float sum = 0;
    for (int i = 0; i < kCells; ++i) {
        const float c = cellCost(a, b, i);
        sum += c;
        ++count[static_cast<int>(c * 32 + 0.5f)];
    }
    int drop = kIgnoredCells;
    float kept = 0;
    for (int step = 32; step >= 0; --step) {
        const int n = count[step] - std::min(drop, count[step]);
        drop -= count[step] - n;
        kept += n * (step / 32.0f);
    }
    return {sum / kCells, kept / (kCells - kIgnoredCells)};
}

// The look that fits best, when it fits and no other comes close; else
// kUnreadable.
int clearLook(const float all[kLooks], const float fit[kLooks], float* confidence) {
    const int look = static_cast<int>(std::min_element(all, all + kLooks) - all);
    float second = 1;
    for (int k = 0; k < kLooks; ++k)
        if (k != look) second = std::min(second, all[k]);
    if (fit[look] > kFit || second - all[look] < kMargin) return kUnreadable;
    if (confidence) *confidence = std::min(1.0f, (second - all[look]) / (2 * kFit));
    return look;
}

}  // namespace

int lookOf(PieceCode code) { return code ? 1 + pieceKind(code) * 2 + (code & 1) : 0; }

const char* lookName(int look) {
    static const char* const names[kLooks] = {
        "empty",          "red king",   "black king",   "red advisor", "black advisor",
        "red elephant",   "black elephant", "red knight", "black knight", "red rook",
        "black rook",     "red cannon", "black cannon", "red pawn",    "black pawn"};
    return look >= 0 && look < kLooks ? names[look] : "unreadable";
}

PositionRead::PositionRead() {
    std::fill(look, look + 90, kUnreadable);
    std::fill(confidence, confidence + 90, 0.0f);
    unreadable.set();
}

bool PositionRead::toBoard(PieceCode board[90]) const {
    bool used[34] = {};
    for (int sq = 0; sq < 90; ++sq) {
        board[sq] = 0;
        if (look[sq] == kUnreadable) return false;
        if (look[sq] == 0) continue;
        const int kind = (look[sq] - 1) / 2, side = (look[sq] - 1) % 2;
        int code = 2;
        while (code < 34 && (used[code] || pieceKind(code) != kind || (code & 1) != side)) ++code;
        if (code == 34) return false;  // more of a kind than a game has
        used[code] = true;
        board[sq] = static_cast<PieceCode>(code);
    }
    return true;
}

bool PieceLooks::samePitch(double px, double py) const {
    return std::abs(px - pitchX_) <= pitchX_ * 0.05 && std::abs(py - pitchY_) <= pitchY_ * 0.05;
}

bool PieceLooks::isBoardColour(const unsigned char* rgb) const { return boardColours_[colourBin(rgb)]; }

PieceLooks::Patch PieceLooks::patchAt(const ClientCapture& picture, const BoardGrid& grid,
                                      int square) const {
    Patch p;
    double px, py;
    pitch(grid, px, py);
    const double hx = px * kReach, hy = py * kReach;
    const PixelPoint c = grid.point[square];
    for (int cy = 0; cy < kSide; ++cy) {
        const int y0 = static_cast<int>(std::lround(c.y - hy + 2 * hy * cy / kSide));
        const int y1 = std::max(y0 + 1, static_cast<int>(std::lround(c.y - hy + 2 * hy * (cy + 1) / kSide)));
        for (int cx = 0; cx < kSide; ++cx) {
            const int x0 = static_cast<int>(std::lround(c.x - hx + 2 * hx * cx / kSide));
            const int x1 = std::max(x0 + 1, static_cast<int>(std::lround(c.x - hx + 2 * hx * (cx + 1) / kSide)));
            int sum[3] = {}, n = 0;
            for (int y = std::max(y0, 0); y < std::min(y1, picture.height); ++y) {
                const unsigned char* row = &picture.pixels[static_cast<std::size_t>(y) * picture.width * 3];
                for (int x = std::max(x0, 0); x < std::min(x1, picture.width); ++x) {
                    for (int k = 0; k < 3; ++k) sum[k] += row[x * 3 + k];
                    ++n;
                }
            }
            const int i = cy * kSide + cx;
            for (int k = 0; k < 3; ++k) p.colour[i][k] = static_cast<unsigned char>(n ? sum[k] / n : 0);
            p.drawn[i] = !isBoardColour(p.colour[i]);
        }
    }
    return p;
}

void PieceLooks::clear() {
    examples_.clear();
    learned_ = false;
    clarity_ = 0;
    std::fill(boardColours_.begin(), boardColours_.end(), false);
    std::fill(pieceColours_.begin(), pieceColours_.end(), false);
    boardTones_.clear();
}

bool PieceLooks::untinted(const Patch& p, Patch& out) const {
    // The ring of cells along the patch's edge shows the board round the
    // point, where a piece leaves it free: tinted, most of it has one
    // colour that neither the board nor any piece shows.
    int count[16 * 16 * 16] = {};
    int sum[3] = {}, mode = -1, most = 0;
    for (int i = 0; i < kCells; ++i) {
        const int cx = i % kSide, cy = i / kSide;
        if (cx != 0 && cy != 0 && cx != kSide - 1 && cy != kSide - 1) continue;
        const int bin = colourBin(p.colour[i]);
        if (++count[bin] > most) most = count[bin], mode = bin;
    }
    if (most * 2 < 4 * (kSide - 1) || boardColours_[mode] || pieceColours_[mode] || boardTones_.empty())
        return false;
    int n = 0;
    for (int i = 0; i < kCells; ++i) {
        if (colourBin(p.colour[i]) != mode) continue;
        for (int k = 0; k < 3; ++k) sum[k] += p.colour[i][k];
        ++n;
    }
    int tint[3];
    for (int k = 0; k < 3; ++k) tint[k] = sum[k] / n;
    const auto far = [&](const std::array<unsigned char, 3>& tone) {
        return std::abs(tone[0] - tint[0]) + std::abs(tone[1] - tint[1]) + std::abs(tone[2] - tint[2]);
    };
    const auto tone = *std::min_element(boardTones_.begin(), boardTones_.end(),
                                        [&](const auto& a, const auto& b) { return far(a) < far(b); });
    if (far(tone) > kColourScale * 2 / 3) return false;  // another colour, not a tint
    out = p;
    for (int i = 0; i < kCells; ++i) {
        for (int k = 0; k < 3; ++k)
            out.colour[i][k] = static_cast<unsigned char>(std::clamp(p.colour[i][k] + tone[k] - tint[k], 0, 255));
        out.drawn[i] = !isBoardColour(out.colour[i]);
    }
    return true;
}

void PieceLooks::learnPoints(const ClientCapture& picture, const BoardGrid& grid, const PieceCode* board,
                             const SquareSet& points) {
    double px, py;
    pitch(grid, px, py);
    if (!learned_ || !samePitch(px, py)) return;
    for (int sq = 0; sq < 90; ++sq)
        if (points[sq]) examples_.push_back({lookOf(board[sq]), sq, patchAt(picture, grid, sq)});
}

bool PieceLooks::knows(int look) const {
    return std::any_of(examples_.begin(), examples_.end(), [&](const Example& e) { return e.look == look; });
}

bool PieceLooks::learn(const ClientCapture& picture, const BoardGrid& grid, const PieceCode* board,
                       const SquareSet& skip, std::string* why) {
    PieceLooks next;
    SquareSet contradicted;
    if (!learnInto(next, picture, grid, board, skip, {}, contradicted, why)) return false;
    if (contradicted.count() * 10 > next.examples_.size()) {
        if (why) *why = "pieces and empty points look alike there: is the board where its corners say?";
        return false;
    }
    *this = std::move(next);
    return true;
}

bool PieceLooks::learnNear(const ClientCapture& picture, const BoardGrid& grid, const PieceCode* board,
                           SquareSet* doubtful, std::string* why, int mostDoubtful,
                           const SquareSet& leaveOut) {
    // Each round leaves out the points whose examples the others
    // contradict, until none does.
    SquareSet left = leaveOut;
    PieceLooks next;
    for (int round = 0; round < 4; ++round) {
        SquareSet contradicted;
        if (!learnInto(next, picture, grid, board, {}, left, contradicted, why)) return false;
        if (contradicted.none()) break;
        left |= contradicted;
        if (static_cast<int>(left.count()) > mostDoubtful) {
            if (why) *why = "the picture is too far from the position to learn its pieces";
            return false;
        }
    }
    next.lookAgain(picture, grid, board, left);
    if (doubtful) *doubtful = left;
    *this = std::move(next);
    return true;
}

void PieceLooks::lookAgain(const ClientCapture& picture, const BoardGrid& grid, const PieceCode* board,
                           const SquareSet& doubtful) {
    // The doubtful points that look like none of the looks learned fall
    // into groups that look alike, one group a look.
    struct Group {
        std::vector<int> squares;
        std::vector<Patch> patches;
        bool drawn;
        int look = -1;
        int side = -1;  // whose pieces' colours it shows, when clear
    };
    std::vector<Group> groups;
    for (int sq = 0; sq < 90; ++sq) {
        if (!doubtful[sq]) continue;
        const Patch seen = patchAt(picture, grid, sq);
        float all[kLooks], fit[kLooks];
        Patch plain;
        const Patch& p = fitsAsSeen(seen, all, fit, plain);
        if (clearLook(all, fit, nullptr) != kUnreadable) continue;  // a look already learned
        auto g = std::find_if(groups.begin(), groups.end(),
                              [&](const Group& g) { return distance(g.patches[0], p).all < 2 * kMargin; });
        if (g == groups.end()) {
            groups.push_back({{}, {}, distance(p, Patch{}).all >= kFit});
            g = groups.end() - 1;
        }
        g->squares.push_back(sq);
        g->patches.push_back(p);
    }
    // A group may be any look one of its points was said to have (a piece
    // of the side its colours show where it shows one, empty where it
    // shows none) that has no examples yet.  A look that only one group may be, and a group that may be
    // only one look, are settled; the rest stays unknown.
    // The colours a side's pieces are drawn in tell whose a group's are.
    double sideColour[2][3] = {}, sideCells[2] = {};
    for (const Example& e : examples_) {
        if (!e.look) continue;
        const int side = (e.look - 1) % 2;
        for (int i = 0; i < kCells; ++i) {
            if (!e.patch.drawn[i]) continue;
            for (int k = 0; k < 3; ++k) sideColour[side][k] += e.patch.colour[i][k];
            ++sideCells[side];
        }
    }
    const auto sideOf = [&](const Group& g) {
        if (!sideCells[0] || !sideCells[1] || !g.drawn) return -1;
        double colour[3] = {}, cells = 0, far[2] = {};
        for (const Patch& p : g.patches)
            for (int i = 0; i < kCells; ++i)
                if (p.drawn[i]) {
                    for (int k = 0; k < 3; ++k) colour[k] += p.colour[i][k];
                    ++cells;
                }
        for (int side = 0; side < 2; ++side)
            for (int k = 0; k < 3; ++k)
                far[side] += std::abs(colour[k] / std::max(cells, 1.0) - sideColour[side][k] / sideCells[side]);
        return far[0] * 2 < far[1] ? 0 : far[1] * 2 < far[0] ? 1 : -1;
    };
    for (Group& g : groups) g.side = sideOf(g);
    const auto candidates = [&](const Group& g, std::vector<bool>& taken) {
        std::vector<int> out;
        for (int sq : g.squares) {
            const int look = lookOf(board[sq]);
            if ((look != 0) != g.drawn || taken[look] || std::find(out.begin(), out.end(), look) != out.end())
                continue;
            if (look && g.side >= 0 && (look - 1) % 2 != g.side) continue;
            out.push_back(look);
        }
        return out;
    };
    std::vector<bool> taken(kLooks);
    for (int look = 0; look < kLooks; ++look) taken[look] = knows(look);
    for (bool progress = true; progress;) {
        progress = false;
        for (Group& g : groups) {
            if (g.look >= 0) continue;
            const std::vector<int> c = candidates(g, taken);
            std::vector<int> settled;
            for (int look : c) {
                const auto groupsFor = std::count_if(groups.begin(), groups.end(), [&](const Group& o) {
                    if (o.look >= 0) return false;
                    const std::vector<int> oc = candidates(o, taken);
                    return std::find(oc.begin(), oc.end(), look) != oc.end();
                });
                if (groupsFor == 1) settled.push_back(look);
            }
            if (c.size() == 1) settled = c;
            if (settled.size() != 1) continue;  // nothing, or a choice
            const int only = settled[0];
            g.look = only;
            taken[only] = true;
            progress = true;
            for (std::size_t i = 0; i < g.squares.size(); ++i) examples_.push_back({only, g.squares[i], g.patches[i]});
        }
    }
}

bool PieceLooks::learnInto(PieceLooks& next, const ClientCapture& picture, const BoardGrid& grid,
                           const PieceCode* board, const SquareSet& skip, const SquareSet& exclude,
                           SquareSet& contradicted, std::string* why) const {
    const auto refuse = [&](const char* text) {
        if (why) *why = text;
        return false;
    };
    for (int sq = 0; sq < 90; ++sq) {
        const PixelPoint c = grid.point[sq];
        if (c.x < 0 || c.y < 0 || c.x >= picture.width || c.y >= picture.height)
            return refuse("the board's points lie outside the picture");
    }
    double px, py;
    pitch(grid, px, py);
    if (px < 4 || py < 4) return refuse("the board's points lie too close together");
    // Pieces drawn at another size are another board: nothing learned on
    // the old one still holds.
    next = *this;
    if (!next.samePitch(px, py)) next.clear();
    next.pitchX_ = px, next.pitchY_ = py;

    // The board's colours are those of its empty points, but for colours
    // that the pieces show far more often (a piece's face may be close to
    // the lightest grain of the wood).
    std::vector<int> onEmpty(boardColours_.size()), onPiece(boardColours_.size());
    // On how many pieces a colour was seen: a colour of the pieces is on
    // many, a tint under the last move's piece on one or two.
    std::vector<int> piecesWith(boardColours_.size()), seenAt(boardColours_.size(), -1);
    int emptyCells = 0, pieceCells = 0;
    for (int sq = 0; sq < 90; ++sq) {
        if (skip[sq] || exclude[sq]) continue;
        const Patch raw = patchAt(picture, grid, sq);
        for (const auto& rgb : raw.colour) {
            const int bin = colourBin(rgb);
            ++(board[sq] ? onPiece : onEmpty)[bin];
            if (board[sq] && seenAt[bin] != sq) ++piecesWith[bin], seenAt[bin] = sq;
        }
        (board[sq] ? pieceCells : emptyCells) += kCells;
    }
    if (!emptyCells) return refuse("no empty point to learn the board's colours from");
    for (std::size_t bin = 0; bin < onEmpty.size(); ++bin) {
        next.boardColours_[bin] =
            onEmpty[bin] > 0 && static_cast<double>(onEmpty[bin]) / emptyCells * 4 >=
                                    static_cast<double>(onPiece[bin]) / std::max(pieceCells, 1);
        next.pieceColours_[bin] = !next.boardColours_[bin] && piecesWith[bin] >= 3;
    }
    // The board's commonest colours, which a tinted point is brought back to.
    std::vector<int> bins(onEmpty.size());
    for (std::size_t bin = 0; bin < bins.size(); ++bin) bins[bin] = static_cast<int>(bin);
    std::sort(bins.begin(), bins.end(), [&](int a, int b) { return onEmpty[a] > onEmpty[b]; });
    next.boardTones_.clear();
    for (int i = 0; i < 8 && onEmpty[bins[i]] * 50 >= emptyCells; ++i) {
        next.boardTones_.push_back({static_cast<unsigned char>((bins[i] >> 8) * 16 + 8),
                                    static_cast<unsigned char>((bins[i] >> 4 & 15) * 16 + 8),
                                    static_cast<unsigned char>((bins[i] & 15) * 16 + 8)});
    }

    // The looks on this board replace what was learned of them; the others
    // are kept (their patches seen against the new colours).
    bool onBoard[kLooks] = {};
    for (int sq = 0; sq < 90; ++sq) onBoard[lookOf(board[sq])] = true;
    std::vector<Example> examples;
    for (const Example& e : next.examples_) {
        if (onBoard[e.look]) continue;
        Example kept = e;
        for (int i = 0; i < kCells; ++i) kept.patch.drawn[i] = !next.isBoardColour(kept.patch.colour[i]);
        examples.push_back(kept);
    }
    bool taken[kLooks] = {};
    for (int pass = 0; pass < 2; ++pass) {
        // The second pass takes marked points only for a look without others.
        for (int sq = 0; sq < 90; ++sq) {
            const int look = lookOf(board[sq]);
            if ((pass == 0) == static_cast<bool>(skip[sq]) || exclude[sq]) continue;
            if (pass == 1 && taken[look]) continue;
            examples.push_back({look, sq, next.patchAt(picture, grid, sq)});
        }
        for (const Example& e : examples) taken[e.look] = true;
    }
    next.examples_ = std::move(examples);

    // Each example must be told by the others for what it is: a grid off
    // the board, or a picture of another position, makes looks alike.
    int pieces = 0, compared = 0;
    double margins = 0;
    for (std::size_t i = 0; i < next.examples_.size(); ++i) {
        const Example& e = next.examples_[i];
        if (e.look) ++pieces;
        float own = 2, other = 2;
        for (std::size_t j = 0; j < next.examples_.size(); ++j) {
            if (j == i) continue;
            const float d = distance(e.patch, next.examples_[j].patch).all;
            float& slot = next.examples_[j].look == e.look ? own : other;
            slot = std::min(slot, d);
        }
        if (own < 2 && other < 2) margins += other - own, ++compared;
        // A piece is drawn and an empty point is not: where they look the
        // other way, the grid is off or the point holds something else.
        Patch plain;
        const bool drawn = showsDrawing(next.untinted(e.patch, plain) ? plain : e.patch);
        if ((own < 2 && other < own) || (e.look != 0) != drawn) contradicted[e.square] = true;
    }
    if (pieces == 0) return refuse("no piece to learn from");
    next.learned_ = true;
    next.clarity_ = compared ? margins / compared : 0;
    return true;
}

float PieceLooks::apart(const Patch& a, const Patch& b, bool overMarks) {
    const Distance d = distance(a, b);
    return overMarks ? d.fit : d.all;
}

bool PieceLooks::showsDrawing(const Patch& p) { return distance(p, Patch{}).all >= kFit; }

PieceLooks::Patch PieceLooks::plainPatchAt(const ClientCapture& picture, const BoardGrid& grid,
                                           int square) const {
    const Patch seen = patchAt(picture, grid, square);
    Patch plain;
    return untinted(seen, plain) ? plain : seen;
}

void PieceLooks::fits(const Patch& p, float all[kLooks], float fit[kLooks]) const {
    std::fill(all, all + kLooks, 1.0f);
    std::fill(fit, fit + kLooks, 1.0f);
    for (const Example& e : examples_) {
        const Distance d = distance(p, e.patch);
        all[e.look] = std::min(all[e.look], d.all);
        fit[e.look] = std::min(fit[e.look], d.fit);
    }
}

const PieceLooks::Patch& PieceLooks::fitsAsSeen(const Patch& seen, float all[kLooks], float fit[kLooks],
                                                 Patch& plain) const {
    fits(seen, all, fit);
    // A tinted point is read as the board would show it untinted, when
    // that fits better.
    if (!untinted(seen, plain)) return seen;
    float allPlain[kLooks], fitPlain[kLooks];
    fits(plain, allPlain, fitPlain);
    if (*std::min_element(allPlain, allPlain + kLooks) >= *std::min_element(all, all + kLooks)) return seen;
    std::copy(allPlain, allPlain + kLooks, all);
    std::copy(fitPlain, fitPlain + kLooks, fit);
    return plain;
}

PositionRead PieceLooks::read(const ClientCapture& picture, const BoardGrid& grid) const {
    PositionRead r;
    double px, py;
    pitch(grid, px, py);
    // A window may grow round its board; a board drawn larger or smaller
    // must be learned again.
    const bool usable = learned_ && samePitch(px, py) &&
                        picture.pixels.size() == static_cast<std::size_t>(picture.width) * picture.height * 3;
    for (int sq = 0; sq < 90; ++sq) {
        if (!usable) continue;
        float all[kLooks], fit[kLooks];
        Patch plain;
        const Patch seen = patchAt(picture, grid, sq);
        fitsAsSeen(seen, all, fit, plain);
        const int look = clearLook(all, fit, &r.confidence[sq]);
        if (look == kUnreadable) continue;
        r.look[sq] = look;
        r.unreadable[sq] = false;
    }
    return r;
}

PositionRead readSettled(const PieceLooks& looks, const ClientCapture& first, const ClientCapture& second,
                         const BoardGrid& grid) {
    PositionRead r = looks.read(second, grid);
    if (first.width != second.width || first.height != second.height ||
        first.pixels.size() != second.pixels.size()) {
        return PositionRead();
    }
    for (int sq = 0; sq < 90; ++sq) {
        if (r.unreadable[sq]) continue;
        // Something moves on the point: a piece on its way, a mark drawn.
        const PieceLooks::Patch a = looks.patchAt(first, grid, sq), b = looks.patchAt(second, grid, sq);
        int moved = 0;
        for (int i = 0; i < kCells; ++i) {
            const int d = std::abs(a.colour[i][0] - b.colour[i][0]) + std::abs(a.colour[i][1] - b.colour[i][1]) +
                          std::abs(a.colour[i][2] - b.colour[i][2]);
            if (d > kColourScale / 4) ++moved;
        }
        if (moved * 20 > kCells) {
            r.look[sq] = kUnreadable;
            r.confidence[sq] = 0;
            r.unreadable[sq] = true;
        }
    }
    return r;
}

}  // namespace client
