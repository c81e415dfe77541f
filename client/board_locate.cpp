// Finding the board in a picture; see board_locate.h.
//
// A piece is drawn with far more edges than the board round it (lines,
// grain or an empty square), so the edge density of a patch round a point
// tells an occupied point from an empty one on any board.  The lattice
// sought is the one whose points, taken as the position's pattern of
// occupied and empty points, separate the two most clearly.
#include "client/board_locate.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace client {

namespace {

// The patch whose edge density is taken reaches this much of the pitch.
constexpr double kReach = 0.35;
// A separation below this (a t statistic) finds no board.
constexpr double kLeastScore = 6.0;
// Points closer than this are too small to tell pieces apart.
constexpr double kLeastPitch = 14;

// Summed edge strength: sum(x, y) is the total over the pixels above and
// left of (x, y).
class EdgeSums {
public:
    explicit EdgeSums(const ClientCapture& c) : w_(c.width), h_(c.height), sums_((w_ + 1) * (h_ + 1)) {
        const auto grey = [&](int x, int y) {
            const unsigned char* p = &c.pixels[(static_cast<std::size_t>(y) * w_ + x) * 3];
            return p[0] + p[1] + p[2];
        };
        for (int y = 0; y < h_; ++y) {
            std::int64_t row = 0;
            for (int x = 0; x < w_; ++x) {
                const int g = grey(x, y);
                const int e = (x + 1 < w_ ? std::abs(grey(x + 1, y) - g) : 0) +
                              (y + 1 < h_ ? std::abs(grey(x, y + 1) - g) : 0);
                row += e;
                at(x + 1, y + 1) = at(x + 1, y) + row;
            }
        }
    }
    // Mean edge strength in the box [x0, x1) x [y0, y1), clipped.
    double mean(int x0, int y0, int x1, int y1) const {
        x0 = std::max(x0, 0), y0 = std::max(y0, 0), x1 = std::min(x1, w_), y1 = std::min(y1, h_);
        if (x1 <= x0 || y1 <= y0) return 0;
        const std::int64_t s = get(x1, y1) - get(x0, y1) - get(x1, y0) + get(x0, y0);
        return static_cast<double>(s) / ((x1 - x0) * (y1 - y0));
    }
    int width() const { return w_; }
    int height() const { return h_; }

private:
    std::int64_t& at(int x, int y) { return sums_[static_cast<std::size_t>(y) * (w_ + 1) + x]; }
    std::int64_t get(int x, int y) const { return sums_[static_cast<std::size_t>(y) * (w_ + 1) + x]; }
    int w_, h_;
    std::vector<std::int64_t> sums_;
};

struct Lattice {
    double x0, y0, px, py;  // the top-left point and the pitch
    double score = -1e9;
};

// Column and row from the top of a square as the picture shows it.
void placeOf(int square, int flip, int& col, int& rowFromTop) {
    col = square % 9, rowFromTop = 9 - square / 9;
    if (!flip) col = 8 - col, rowFromTop = 9 - rowFromTop;
}

// How clearly the occupied points' edges stand out from the empty ones': a
// t statistic of the two groups' patch means.
double separation(const EdgeSums& e, const bool occupied[90], const int col[90], const int row[90],
                  const Lattice& l) {
    const double hx = l.px * kReach, hy = l.py * kReach;
    double sum[2] = {}, sq[2] = {};
    int n[2] = {};
    for (int s = 0; s < 90; ++s) {
        const double x = l.x0 + col[s] * l.px, y = l.y0 + row[s] * l.py;
        const double m = e.mean(static_cast<int>(x - hx), static_cast<int>(y - hy),
                                static_cast<int>(x + hx) + 1, static_cast<int>(y + hy) + 1);
        const int g = occupied[s];
        sum[g] += m, sq[g] += m * m, ++n[g];
    }
    if (!n[0] || !n[1]) return -1e9;
    const double m0 = sum[0] / n[0], m1 = sum[1] / n[1];
    const double v0 = std::max(0.0, sq[0] / n[0] - m0 * m0), v1 = std::max(0.0, sq[1] / n[1] - m1 * m1);
    return (m1 - m0) / std::sqrt(v0 / n[0] + v1 / n[1] + 1e-6 + 1e-4 * (m0 * m0 + m1 * m1));
}

// The board's lines (or the borders of its squares) run the whole length
// of the board: in the sums of the edges across them they stand out as
// sharp peaks, a pitch apart.  `profile` is that sum along one axis; the
// points lie on the lines (a board of crossings) or half way between them
// (a board of squares).  The two placings of `count` points near `origin`
// and `pitch` that best meet the lines, one for each way.
struct Placing {
    double origin, pitch;
};
void alignToLines(const std::vector<double>& profile, int count, double origin, double pitch, Placing out[2]) {
    const auto at = [&](double x) {
        const int i = static_cast<int>(std::lround(x));
        return i >= 0 && i < static_cast<int>(profile.size()) ? profile[i] : 0.0;
    };
    double best[2] = {-1, -1};
    for (double p = pitch * 0.95; p <= pitch * 1.05; p += 0.1) {
        for (double o = origin - pitch / 2; o <= origin + pitch / 2; o += 0.25) {
            // Lines through the points, or round the squares of the points.
            double through = 0, round = 0;
            for (int k = 0; k < count; ++k) through += at(o + k * p);
            for (int k = 0; k <= count; ++k) round += at(o + (k - 0.5) * p);
            const double score[2] = {through / count, round / (count + 1)};
            for (int way = 0; way < 2; ++way)
                if (score[way] > best[way]) best[way] = score[way], out[way] = {o, p};
        }
    }
}

// The sums of the edges across vertical lines (per column) and across
// horizontal ones (per row), taken only in narrow strips half way between
// the points of `l`: there the lines run clear of the pieces, whose
// strokes would pull the peaks off the lines.
void lineProfiles(const ClientCapture& c, const Lattice& l, std::vector<double>& columns,
                  std::vector<double>& rows) {
    columns.assign(c.width, 0);
    rows.assign(c.height, 0);
    const auto grey = [&](int x, int y) {
        const unsigned char* p = &c.pixels[(static_cast<std::size_t>(y) * c.width + x) * 3];
        return p[0] + p[1] + p[2];
    };
    const int x0 = std::max(0, static_cast<int>(l.x0 - l.px / 2));
    const int x1 = std::min(c.width - 1, static_cast<int>(l.x0 + 8.5 * l.px));
    const int y0 = std::max(0, static_cast<int>(l.y0 - l.py / 2));
    const int y1 = std::min(c.height - 1, static_cast<int>(l.y0 + 9.5 * l.py));
    const double hx = std::max(1.0, l.px * 0.06), hy = std::max(1.0, l.py * 0.06);
    for (int k = 0; k < 9; ++k) {  // strips between the rows, for the columns
        const double mid = l.y0 + (k + 0.5) * l.py;
        for (int y = std::max(y0, static_cast<int>(mid - hy)); y <= std::min(y1, static_cast<int>(mid + hy)); ++y)
            for (int x = x0; x < x1; ++x) columns[x] += std::abs(grey(x + 1, y) - grey(x, y));
    }
    for (int k = 0; k < 8; ++k) {  // strips between the columns, for the rows
        const double mid = l.x0 + (k + 0.5) * l.px;
        for (int x = std::max(x0, static_cast<int>(mid - hx)); x <= std::min(x1, static_cast<int>(mid + hx)); ++x)
            for (int y = y0; y < y1; ++y) rows[y] += std::abs(grey(x, y + 1) - grey(x, y));
    }
}

}  // namespace

BoardLocation locateBoard(const ClientCapture& picture, const PieceCode* board, int flip) {
    BoardLocation at;
    if (picture.width < 40 || picture.height < 40 ||
        picture.pixels.size() != static_cast<std::size_t>(picture.width) * picture.height * 3) {
        at.why = "the picture is too small for a board";
        return at;
    }
    bool occupied[90];
    int col[90], row[90];
    int pieces = 0;
    for (int s = 0; s < 90; ++s) {
        occupied[s] = board[s] != 0;
        pieces += occupied[s];
        placeOf(s, flip, col[s], row[s]);
    }
    if (pieces == 0) {
        at.why = "no piece to find the board by";
        return at;
    }
    const EdgeSums e(picture);
    const int w = picture.width, h = picture.height;

    // Coarse: square pitches a few percent apart, the origin in steps of a
    // third of a pitch; then each of the best few is refined.
    std::vector<Lattice> best;
    const auto keep = [&](const Lattice& l) {
        best.push_back(l);
        std::sort(best.begin(), best.end(), [](const Lattice& a, const Lattice& b) { return a.score > b.score; });
        if (best.size() > 6) best.pop_back();
    };
    const double most = std::min((w - 1) / 8.6, (h - 1) / 9.6);
    for (double p = kLeastPitch; p <= most; p *= 1.04) {
        const double step = std::max(1.0, p / 3);
        for (double y0 = p * 0.3; y0 + 9 * p < h - p * 0.3; y0 += step)
            for (double x0 = p * 0.3; x0 + 8 * p < w - p * 0.3; x0 += step) {
                Lattice l{x0, y0, p, p};
                l.score = separation(e, occupied, col, row, l);
                if (best.size() < 6 || l.score > best.back().score) keep(l);
            }
    }
    Lattice top{0, 0, 0, 0};
    for (Lattice l : best) {
        // Climb: the origin a pixel, each pitch a quarter pixel at a time.
        for (double stepOrigin = std::max(1.0, l.px / 8), stepPitch = 0.5; stepOrigin >= 0.5;
             stepOrigin /= 2, stepPitch /= 2) {
            for (bool better = true; better;) {
                better = false;
                // Square pitches: the edges of a piece are not spread
                // evenly up and down, and would pull the rows together.
                const double moves[6][4] = {{stepOrigin, 0, 0, 0},          {-stepOrigin, 0, 0, 0},
                                            {0, stepOrigin, 0, 0},          {0, -stepOrigin, 0, 0},
                                            {0, 0, stepPitch, stepPitch}, {0, 0, -stepPitch, -stepPitch}};
                for (const auto& m : moves) {
                    Lattice n{l.x0 + m[0], l.y0 + m[1], l.px + m[2], l.py + m[3]};
                    if (n.px < 8 || n.py < 8 || n.py > n.px * 1.3 || n.px > n.py * 1.3) continue;
                    n.score = separation(e, occupied, col, row, n);
                    if (n.score > l.score + 1e-9) l = n, better = true;
                }
            }
        }
        if (l.score > top.score) top = l;
    }
    // The edge densities place the lattice to a few pixels; the board's
    // lines place it exactly.
    std::vector<double> columns, rows;
    lineProfiles(picture, top, columns, rows);
    Placing xs[2], ys[2];
    alignToLines(columns, 9, top.x0, top.px, xs);
    alignToLines(rows, 10, top.y0, top.py, ys);
    // Of the placings, the one on which the pieces' looks are learned most
    // clearly: half a pitch off, every point shows parts of four squares.
    // A board looked for again mid-game may show a ply or two beyond the
    // position: when no placing learns it whole, the looks are learned
    // round the points that differ.
    double clearest = -1;
    for (int near = 0; near < 2 && clearest < 0; ++near)
        for (const Placing& x : xs)
            for (const Placing& y : ys) {
                BoardLocation trial;
                trial.topLeft = {static_cast<int>(std::lround(x.origin)), static_cast<int>(std::lround(y.origin))};
                trial.bottomRight = {static_cast<int>(std::lround(x.origin + 8 * x.pitch)),
                                     static_cast<int>(std::lround(y.origin + 9 * y.pitch))};
                PieceLooks looks;
                const BoardGrid grid = gridAt(trial, flip);
                if (!(near ? looks.learnNear(picture, grid, board) : looks.learn(picture, grid, board))) continue;
                if (looks.clarity() > clearest) {
                    clearest = looks.clarity();
                    top.x0 = x.origin, top.px = x.pitch, top.y0 = y.origin, top.py = y.pitch;
                }
            }
    if (clearest < 0) {
        at.why = "the board's pieces cannot be told apart where it seems to be";
        return at;
    }
    at.score = top.score;
    if (top.score < kLeastScore) {
        at.why = "no board showing that position was found in the picture";
        return at;
    }
    at.found = true;
    at.topLeft = {static_cast<int>(std::lround(top.x0)), static_cast<int>(std::lround(top.y0))};
    at.bottomRight = {static_cast<int>(std::lround(top.x0 + 8 * top.px)),
                      static_cast<int>(std::lround(top.y0 + 9 * top.py))};
    return at;
}

BoardGrid gridAt(const BoardLocation& at, int flip) {
    ClientSettings s;
    s.corner1X = at.topLeft.x, s.corner1Y = at.topLeft.y;
    s.corner2X = at.bottomRight.x, s.corner2Y = at.bottomRight.y;
    return boardGrid(s, flip, 0, 0);
}

BoardPlace checkBoardPlace(const ClientCapture& picture, const BoardGrid& grid, const PieceLooks& looks,
                           const PieceCode* board, int flip) {
    BoardPlace place;
    // Where nearly every point reads as the position says (two plies
    // change four points), the board is where it was.
    if (looks.learned()) {
        const PositionRead r = looks.read(picture, grid);
        int agree = 0;
        for (int sq = 0; sq < 90; ++sq) agree += !r.unreadable[sq] && r.look[sq] == lookOf(board[sq]);
        if (agree >= 80) return place;
    }
    place.where = locateBoard(picture, board, flip);
    if (!place.where.found) {
        place.kind = BoardPlace::Lost;
        return place;
    }
    // Found where the grid lies (the reading failed for another reason,
    // such as a window over it), or elsewhere.
    int left = grid.point[0].x, top = grid.point[0].y, right = left, bottom = top;
    for (const PixelPoint& p : grid.point) {
        left = std::min(left, p.x), right = std::max(right, p.x);
        top = std::min(top, p.y), bottom = std::max(bottom, p.y);
    }
    const int slack = std::max(2, (right - left) / 64);
    const bool same = std::abs(place.where.topLeft.x - left) <= slack &&
                      std::abs(place.where.topLeft.y - top) <= slack &&
                      std::abs(place.where.bottomRight.x - right) <= slack &&
                      std::abs(place.where.bottomRight.y - bottom) <= slack;
    place.kind = same ? BoardPlace::Same : BoardPlace::Moved;
    return place;
}

bool drawnAlike(const ClientCapture& a, const ClientCapture& b, const BoardGrid& grid) {
    if (a.width != b.width || a.height != b.height || a.pixels.size() != b.pixels.size()) return false;
    int left = a.width, top = a.height, right = 0, bottom = 0;
    for (const PixelPoint& p : grid.point) {
        left = std::min(left, p.x), right = std::max(right, p.x);
        top = std::min(top, p.y), bottom = std::max(bottom, p.y);
    }
    const int reach = (right - left) / 16;
    left = std::max(0, left - reach), top = std::max(0, top - reach);
    right = std::min(a.width - 1, right + reach), bottom = std::min(a.height - 1, bottom + reach);
    long differing = 0, area = 0;
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x, ++area) {
            const std::size_t i = (static_cast<std::size_t>(y) * a.width + x) * 3;
            const int d = std::abs(a.pixels[i] - b.pixels[i]) + std::abs(a.pixels[i + 1] - b.pixels[i + 1]) +
                          std::abs(a.pixels[i + 2] - b.pixels[i + 2]);
            differing += d > 48;
        }
    // A pointer over the board changes a few hundred pixels, a piece moved
    // some thousands.
    return differing * 100 <= area;
}

int learnKnownPosition(const ClientCapture& picture, const BoardGrid& grid,
                       const std::vector<const PieceCode*>& positions, PieceLooks& looks) {
    // Learned on the position shown, the looks tell every example from the
    // others' looks (a clarity of about 0.6 on the boards seen).  Taken for
    // a position a ply off, the picture mostly gives an empty point as an
    // example of a piece, which brings every empty point near another look
    // (a clarity near 0).
    constexpr double kLeastClarity = 0.3;
    const auto sameLooks = [](const PieceCode* a, const PieceCode* b) {
        for (int sq = 0; sq < 90; ++sq)
            if (lookOf(a[sq]) != lookOf(b[sq])) return false;
        return true;
    };
    struct Trial {
        std::size_t index;
        PieceLooks looks;
        std::size_t doubtful = 0;
    };
    std::vector<Trial> trials;
    double clearest = kLeastClarity;
    for (std::size_t i = 0; i < positions.size(); ++i) {
        bool seen = false;
        for (std::size_t j = 0; j < i && !seen; ++j) seen = sameLooks(positions[i], positions[j]);
        PieceLooks l;
        if (seen || !l.learn(picture, grid, positions[i]) || l.clarity() < clearest / 2) continue;
        clearest = std::max(clearest, l.clarity());
        trials.push_back({i, std::move(l)});
    }
    trials.erase(std::remove_if(trials.begin(), trials.end(),
                                [&](const Trial& t) { return t.looks.clarity() < clearest / 2; }),
                 trials.end());
    if (trials.empty()) return -1;
    // The same piece moved to another point it could take on: the two
    // pieces mistaken for each other hardly change the clarity, but their
    // points, and those of their looks, contradict each other.
    if (trials.size() > 1) {
        for (Trial& t : trials) {
            PieceLooks near;
            SquareSet doubtful;
            t.doubtful = near.learnNear(picture, grid, positions[t.index], &doubtful) ? doubtful.count() : 91;
        }
        std::sort(trials.begin(), trials.end(),
                  [](const Trial& a, const Trial& b) { return a.doubtful < b.doubtful; });
        if (trials[0].doubtful + 2 > trials[1].doubtful) return -1;
    }
    looks = std::move(trials[0].looks);
    return static_cast<int>(trials[0].index);
}

}  // namespace client
