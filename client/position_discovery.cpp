// Reading a board of an unknown position from its own picture; see
// position_discovery.h.
#include "client/position_discovery.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "position/pieces.h"
#include "position/setup_check.h"

namespace client {

namespace {

using Patch = PieceLooks::Patch;

// Two points whose patches are close show the same look.  Pieces of a kind
// and side are drawn alike, so within a group they differ only by the grain
// under them; two kinds differ by their sign, which on boards whose pieces
// are alike discs but for a few strokes is not much more.  How close is
// alike depends on the board: a few times what most points differ from
// the point most like them, within these bounds.
constexpr float kAlikeLeast = 0.03f, kAlikeMost = 0.15f, kAlikeTimesUsual = 3;
// A lone point (a mark over it) joins the group it fits this well but for
// its worst cells, when that fits it at least twice as well as any other.
constexpr float kAlikeUnderMarks = 0.10f;
// How clearly the colours of a point must speak for one side (the mean log
// likelihood ratio per drawn cell) before it is taken for that side's.
constexpr double kSideEvidence = 0.5;
// The board's colours are learned from a near board's empty points: most
// of them stay empty however far the game went on.
constexpr int kDoubtfulForColours = 60;
// Groups of unknown side tried both ways, at most.
constexpr int kUnsidedMax = 4;
// A labelling is taken only when no other comes within this many moves of
// being as near: two labellings so close are both guesses.
constexpr double kClose = 1.5;
// Outlines of two groups differing in more than this share of their cells
// are of two kinds, each share more costing kOutlineWeight moves: on
// xboard's board a kind's red and black outlines differ in at most 5% of
// their cells, two kinds in 12% or more.
constexpr float kOutlineAlike = 0.05f;
constexpr double kOutlineWeight = 40;
// Labellings kept per side: the best are all that are ever combined.
constexpr std::size_t kKeptPerSide = 64;

struct Group {
    std::vector<int> squares;
    int side = -1;  // -1 when its colours do not tell
    int partner = -1;  // the group a lone point may belong to under a mark
};

int colourBinOf(const unsigned char* rgb) { return (rgb[0] >> 4) * 256 + (rgb[1] >> 4) * 16 + (rgb[2] >> 4); }

// Whose pieces each drawn point shows, from the colours of its drawn cells
// against those of the pieces of each side that `base` learned: 0, 1, or
// -1 when they do not tell.
std::array<int, 90> sidesOf(const std::vector<int>& points, const std::array<Patch, 90>& patch,
                            const PieceLooks& base) {
    std::vector<double> count[2] = {std::vector<double>(4096, 0.5), std::vector<double>(4096, 0.5)};
    double total[2] = {2048, 2048};
    for (const PieceLooks::Example& e : base.examples()) {
        if (!e.look) continue;
        const int side = (e.look - 1) % 2;
        for (int i = 0; i < PieceLooks::kCells; ++i) {
            if (!e.patch.drawn[i]) continue;
            count[side][colourBinOf(e.patch.colour[i])] += 1;
            total[side] += 1;
        }
    }
    std::array<int, 90> side;
    side.fill(-1);
    for (int sq : points) {
        double evidence = 0;
        int cells = 0;
        for (int i = 0; i < PieceLooks::kCells; ++i) {
            if (!patch[sq].drawn[i]) continue;
            const int bin = colourBinOf(patch[sq].colour[i]);
            evidence += std::log(count[0][bin] / total[0]) - std::log(count[1][bin] / total[1]);
            ++cells;
        }
        const double mean = cells ? evidence / cells : 0;
        side[sq] = mean > kSideEvidence ? 0 : mean < -kSideEvidence ? 1 : -1;
    }
    return side;
}

// The drawn points, in groups of alike looks (complete linkage: every two
// points of a group are alike), never two sides in one group.
std::vector<Group> groupsOf(const std::vector<int>& points, const std::array<Patch, 90>& patch,
                            const std::array<int, 90>& side) {
    std::vector<Group> groups;
    for (int sq : points) groups.push_back({{sq}, side[sq]});
    const auto linkage = [&](const Group& a, const Group& b, bool overMarks) {
        if (a.side >= 0 && b.side >= 0 && a.side != b.side) return 2.0f;
        float worst = 0;
        for (int x : a.squares)
            for (int y : b.squares) worst = std::max(worst, PieceLooks::apart(patch[x], patch[y], overMarks));
        return worst;
    };
    const auto merge = [&](std::size_t into, std::size_t from) {
        Group& g = groups[into];
        g.squares.insert(g.squares.end(), groups[from].squares.begin(), groups[from].squares.end());
        if (g.side < 0) g.side = groups[from].side;
        groups.erase(groups.begin() + static_cast<long>(from));
    };
    std::vector<float> nearest;
    for (int x : points) {
        float n = 2;
        for (int y : points)
            if (y != x && (side[x] < 0 || side[y] < 0 || side[x] == side[y]))
                n = std::min(n, PieceLooks::apart(patch[x], patch[y]));
        nearest.push_back(n);
    }
    float alike = kAlikeLeast;
    if (!nearest.empty()) {
        std::nth_element(nearest.begin(), nearest.begin() + nearest.size() / 2, nearest.end());
        alike = std::clamp(kAlikeTimesUsual * nearest[nearest.size() / 2], kAlikeLeast, kAlikeMost);
    }
    for (;;) {
        float best = alike;
        std::size_t bi = 0, bj = 0;
        for (std::size_t i = 0; i < groups.size(); ++i)
            for (std::size_t j = i + 1; j < groups.size(); ++j) {
                const float d = linkage(groups[i], groups[j], false);
                if (d < best) best = d, bi = i, bj = j;
            }
        if (best >= alike) break;
        merge(bi, bj);
    }
    // A lone point may be a piece of another group's look under a mark: it
    // may be labelled with that group, the one it clearly fits but for the
    // mark.  (It may as well be a look of its own that differs from the
    // other by a few strokes, which the labelling tells.)
    for (std::size_t i = 0; i < groups.size(); ++i) {
        if (groups[i].squares.size() != 1) continue;
        float nearest = 2, second = 2;
        std::size_t at = 0;
        for (std::size_t j = 0; j < groups.size(); ++j) {
            if (j == i) continue;
            const float d = linkage(groups[i], groups[j], true);
            if (d < nearest) second = nearest, nearest = d, at = j;
            else second = std::min(second, d);
        }
        if (nearest < kAlikeUnderMarks && nearest * 2 < second) groups[i].partner = static_cast<int>(at);
    }
    return groups;
}

int codeOf(int kind, int side) {
    static const int first[kPieceKindCount] = {2, 4, 8, 12, 16, 20, 24};
    return first[kind] + side;
}

// Whether a piece of `kind` and `side` goes from `from` to `to` in one
// move on an empty board (and stays where its kind may stand).
bool oneMove(int kind, int side, int from, int to) {
    const int dr = to / 9 - from / 9, dc = to % 9 - from % 9;
    const int ar = std::abs(dr), ac = std::abs(dc);
    if (from == to || !placeProblem(codeOf(kind, side), to).empty()) return false;
    switch (kind) {
        case 0: return ar + ac == 1;
        case 1: return ar == 1 && ac == 1;
        case 2: return ar == 2 && ac == 2 && (side == 0 ? to / 9 <= 4 : to / 9 >= 5);
        case 3: return (ar == 1 && ac == 2) || (ar == 2 && ac == 1);
        case 4:
        case 5: return ar == 0 || ac == 0;
        default: {
            const int forward = side == 0 ? dr : -dr;
            const bool crossed = side == 0 ? from / 9 >= 5 : from / 9 <= 4;
            return (forward == 1 && ac == 0) || (crossed && ar == 0 && ac == 1);
        }
    }
}

// How many moves a piece of `kind` and `side` needs from `from` to `to` on
// an empty board (kUnreachable when it never gets there).
constexpr int kUnreachable = 9;
int movesBetween(int kind, int side, int from, int to) {
    // Filled once for all: the fewest moves between every two points.
    static const auto table = [] {
        std::vector<std::array<std::array<unsigned char, 90>, 90>> t(2 * kPieceKindCount);
        for (int k = 0; k < kPieceKindCount; ++k)
            for (int sd = 0; sd < 2; ++sd)
                for (int start = 0; start < 90; ++start) {
                    auto& far = t[static_cast<std::size_t>(k * 2 + sd)][static_cast<std::size_t>(start)];
                    far.fill(kUnreachable);
                    far[static_cast<std::size_t>(start)] = 0;
                    std::vector<int> frontier{start};
                    for (int step = 1; step < kUnreachable && !frontier.empty(); ++step) {
                        std::vector<int> next;
                        for (int at : frontier)
                            for (int to = 0; to < 90; ++to)
                                if (far[static_cast<std::size_t>(to)] == kUnreachable && oneMove(k, sd, at, to)) {
                                    far[static_cast<std::size_t>(to)] = static_cast<unsigned char>(step);
                                    next.push_back(to);
                                }
                        frontier = std::move(next);
                    }
                }
        return t;
    }();
    return table[static_cast<std::size_t>(kind * 2 + side)][static_cast<std::size_t>(from)][static_cast<std::size_t>(to)];
}

// How far the pieces at `squares`, taken as all of one side's pieces of a
// kind, are from those of `board`: the fewest moves that bring the board's
// pieces there (each piece of the board gone counts one, a capture; each
// piece more than the board holds three).
int distanceFrom(const PieceCode* board, int kind, int side, const std::vector<int>& squares) {
    std::vector<int> had;
    for (int sq = 0; sq < 90; ++sq)
        if (board[sq] && pieceKind(board[sq]) == kind && (board[sq] & 1) == side) had.push_back(sq);
    std::vector<bool> used(had.size());
    int best = 1 << 20;
    const auto walk = [&](const auto& self, std::size_t i, int cost) -> void {
        if (cost >= best) return;
        if (i == squares.size()) {
            for (bool u : used) cost += u ? 0 : 1;
            best = std::min(best, cost);
            return;
        }
        bool any = false;
        for (std::size_t j = 0; j < had.size(); ++j) {
            if (used[j]) continue;
            any = true;
            used[j] = true;
            self(self, i + 1, cost + movesBetween(kind, side, had[j], squares[i]));
            used[j] = false;
        }
        if (!any) self(self, i + 1, cost + 3);
    };
    walk(walk, 0, 0);
    return best;
}

// How far two patches' colours are apart, cell by cell, whatever shows
// there (0 alike .. 1).
float colourApart(const Patch& a, const Patch& b) {
    float sum = 0;
    for (int i = 0; i < PieceLooks::kCells; ++i) {
        int d = 0;
        for (int k = 0; k < 3; ++k) d += std::abs(a.colour[i][k] - b.colour[i][k]);
        sum += std::min(1.0f, d / 240.0f);
    }
    return sum / PieceLooks::kCells;
}

// The points of `board` whose patches look otherwise than it says: the
// empty points of a board look alike, each like many others (a third of
// all), pieces only like the few of their kind.
SquareSet unlikeSaid(const ClientCapture& picture, const BoardGrid& grid, const PieceCode* board) {
    constexpr float kColoursAlike = 0.12f;
    constexpr int kManyAlike = 20, kFewAlike = 10;
    const PieceLooks none;
    std::array<Patch, 90> patch;
    for (int sq = 0; sq < 90; ++sq) patch[sq] = none.patchAt(picture, grid, sq);
    SquareSet unlike;
    for (int sq = 0; sq < 90; ++sq) {
        int alike = 0;
        for (int other = 0; other < 90; ++other)
            if (other != sq && colourApart(patch[sq], patch[other]) < kColoursAlike) ++alike;
        unlike[sq] = board[sq] ? alike >= kManyAlike : alike < kFewAlike;
    }
    return unlike;
}


// One side's groups labelled with kinds: each group one kind, each kind
// one group at most, the side's king among them.
struct Labelling {
    std::vector<int> kind;  // by group, of the side's groups
    double score = 0;
};

struct SideLabels {
    std::vector<std::size_t> groups;  // indices into the groups
    std::vector<Labelling> labellings;  // the best first
};

// Every labelling of one side's groups that a game allows group by group,
// scored by how many of their points the near boards show that way.
SideLabels labelSide(const std::vector<Group>& groups, std::vector<std::size_t> mine, int side,
                     const std::vector<const PieceCode*>& near) {
    // Lone points that may join another group come after it.
    std::stable_sort(mine.begin(), mine.end(),
                     [&](std::size_t a, std::size_t b) { return groups[a].partner < 0 && groups[b].partner >= 0; });
    SideLabels out;
    out.groups = mine;
    const std::size_t n = mine.size();
    // The position in `mine` of the group each may join, when it comes
    // before it.
    std::vector<int> joins(n, -1);
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = 0; j < i; ++j)
            if (groups[mine[i]].partner == static_cast<int>(mine[j])) joins[i] = static_cast<int>(j);
    // How far the pieces of a kind at `squares` are from the near boards
    // (the likeliest counting most).
    const auto cost = [&](int k, const std::vector<int>& squares) {
        double s = 0, weight = 1;
        for (std::size_t b = 0; b < near.size(); ++b, weight /= 2) s -= weight * distanceFrom(near[b], k, side, squares);
        return s;
    };
    std::vector<std::array<bool, kPieceKindCount>> allowed(n);
    for (std::size_t i = 0; i < n; ++i) {
        const Group& g = groups[mine[i]];
        for (int k = 0; k < kPieceKindCount; ++k) {
            bool ok = static_cast<int>(g.squares.size()) <= kPiecesOfKind[k];
            for (int sq : g.squares) ok = ok && placeProblem(codeOf(k, side), sq).empty();
            allowed[i][k] = ok;
        }
    }
    // More looks than kinds, and no lone point to join another.
    if (n > static_cast<std::size_t>(kPieceKindCount) + std::count_if(joins.begin(), joins.end(), [](int j) { return j >= 0; }))
        return out;
    std::vector<int> kind(n, -1);
    std::vector<int> of[kPieceKindCount];  // the squares given each kind
    const auto walk = [&](const auto& self, std::size_t i) -> void {
        if (i == n) {
            if (of[0].empty()) return;  // no king
            double s = 0;
            for (int k = 0; k < kPieceKindCount; ++k) s += cost(k, of[k]);
            out.labellings.push_back({kind, s});
            return;
        }
        const std::vector<int>& squares = groups[mine[i]].squares;
        for (int k = 0; k < kPieceKindCount; ++k) {
            const bool join = joins[i] >= 0 && kind[static_cast<std::size_t>(joins[i])] == k;
            if (!allowed[i][k] || (!of[k].empty() && !join)) continue;
            if (static_cast<int>(of[k].size() + squares.size()) > kPiecesOfKind[k]) continue;
            kind[i] = k;
            of[k].insert(of[k].end(), squares.begin(), squares.end());
            self(self, i + 1);
            of[k].resize(of[k].size() - squares.size());
        }
    };
    walk(walk, 0);
    std::stable_sort(out.labellings.begin(), out.labellings.end(),
                     [](const Labelling& a, const Labelling& b) { return a.score > b.score; });
    if (out.labellings.size() > kKeptPerSide) out.labellings.resize(kKeptPerSide);
    return out;
}

std::vector<int> unsettledList(const SquareSet& points) {
    std::vector<int> out;
    for (int sq = 0; sq < 90; ++sq)
        if (points[sq]) out.push_back(sq);
    return out;
}

std::string pointNames(const std::vector<int>& squares) {
    std::string out;
    for (int sq : squares) out += (out.empty() ? "" : " ") + squareName(sq);
    return out;
}

using Board = std::array<PieceCode, 90>;
struct Scored {
    double score;
    Board board;
};

// Which cells of a group's points show a drawing, on average: the outline
// of its pieces, whatever their colours.
using Silhouette = std::array<float, PieceLooks::kCells>;

std::vector<Silhouette> silhouettesOf(const std::vector<Group>& groups, const std::array<Patch, 90>& patch) {
    std::vector<Silhouette> out(groups.size());
    for (std::size_t g = 0; g < groups.size(); ++g) {
        out[g].fill(0);
        for (int sq : groups[g].squares)
            for (int i = 0; i < PieceLooks::kCells; ++i)
                out[g][static_cast<std::size_t>(i)] += patch[sq].drawn[i] ? 1.0f / groups[g].squares.size() : 0;
    }
    return out;
}

// How much less alike the two sides' pieces of each kind are in outline
// than pieces of a kind are: many boards draw a kind alike for both sides
// but for its colours, so a red and a black group of one outline are
// likely one kind.  (Boards of alike discs show no difference either way.)
double outlinePenalty(const std::vector<Group>& groups, const SideLabels sides[2], const Labelling* both[2],
                      const std::vector<Silhouette>& outline) {
    double penalty = 0;
    for (int k = 0; k < kPieceKindCount; ++k) {
        int at[2] = {-1, -1};
        for (int side = 0; side < 2; ++side)
            for (std::size_t i = 0; i < sides[side].groups.size(); ++i)
                if (both[side]->kind[i] == k && groups[sides[side].groups[i]].partner < 0 && at[side] < 0)
                    at[side] = static_cast<int>(sides[side].groups[i]);
        if (at[0] < 0 || at[1] < 0) continue;
        float apart = 0;
        for (int c = 0; c < PieceLooks::kCells; ++c)
            apart += std::abs(outline[static_cast<std::size_t>(at[0])][static_cast<std::size_t>(c)] -
                              outline[static_cast<std::size_t>(at[1])][static_cast<std::size_t>(c)]);
        penalty += kOutlineWeight * std::max(0.0f, apart / PieceLooks::kCells - kOutlineAlike);
    }
    return penalty;
}

// Adds to `close` the boards of the legal labellings of both sides that
// score within kClose of the best (`bestScore`, raised as better are met).
void closeBoards(const std::vector<Group>& groups, const SideLabels sides[2], const std::vector<Silhouette>& outline,
                 std::vector<Scored>& close, double& bestScore) {
    for (const Labelling& r : sides[0].labellings) {
        for (const Labelling& b : sides[1].labellings) {
            const Labelling* both[2] = {&r, &b};
            // The outlines only lower a score: the sum of the sides' bounds it.
            if (r.score + b.score < bestScore - kClose) break;  // sorted: none after is better
            const double s = r.score + b.score - outlinePenalty(groups, sides, both, outline);
            if (s < bestScore - kClose) continue;
            Scored c{s, {}};
            for (int side = 0; side < 2; ++side)
                for (std::size_t i = 0; i < sides[side].groups.size(); ++i)
                    for (int sq : groups[sides[side].groups[i]].squares)
                        c.board[sq] = static_cast<PieceCode>(codeOf(both[side]->kind[i], side));
            if (!setupProblem(c.board.data(), 0).empty() && !setupProblem(c.board.data(), 1).empty()) continue;
            bestScore = std::max(bestScore, s);
            close.push_back(c);
        }
    }
}

}  // namespace

Discovery discoverPosition(const ClientCapture& picture, const BoardGrid& grid,
                           const std::vector<const PieceCode*>& near, const SquareSet& unsettled) {
    Discovery d;
    // The board's colours (which cells show a drawing) from the near board
    // the picture fits best; its piece looks serve only to tell the sides'
    // colours.
    // Far into a game many points the near board calls empty hold pieces,
    // and their colours may pass for the board's, the pieces then for
    // empty points: the colours are learned also with the points that look
    // otherwise than said left out, and those that show more pieces kept.
    PieceLooks base;
    std::string why;
    int mostDrawn = -1;
    for (int attempt = 0; attempt < 2; ++attempt) {
        for (const PieceCode* board : near) {
            PieceLooks l;
            std::string reason;
            const SquareSet leaveOut = attempt ? unlikeSaid(picture, grid, board) : SquareSet();
            if (!l.learnNear(picture, grid, board, nullptr, &reason, kDoubtfulForColours, leaveOut)) {
                if (why.empty()) why = reason;
                continue;
            }
            int drawn = 0;
            for (int sq = 0; sq < 90; ++sq) drawn += PieceLooks::showsDrawing(l.plainPatchAt(picture, grid, sq));
            if (drawn > mostDrawn) mostDrawn = drawn, base = std::move(l);
            break;
        }
    }
    if (!base.learned()) {
        d.why = "nothing on the picture reads as a board (" + why + ")";
        return d;
    }
    std::array<Patch, 90> patch;
    std::vector<int> drawn;
    for (int sq = 0; sq < 90; ++sq) {
        if (unsettled[sq]) continue;
        patch[sq] = base.plainPatchAt(picture, grid, sq);
        if (PieceLooks::showsDrawing(patch[sq])) drawn.push_back(sq);
    }
    std::vector<Group> groups = groupsOf(drawn, patch, sidesOf(drawn, patch, base));
    const std::vector<Silhouette> outline = silhouettesOf(groups, patch);

    // Groups whose colours do not tell their side are tried on both.
    std::vector<std::size_t> unsided;
    for (std::size_t i = 0; i < groups.size(); ++i)
        if (groups[i].side < 0) unsided.push_back(i);
    if (unsided.size() > static_cast<std::size_t>(kUnsidedMax)) {
        d.why = "the colours of the pieces do not tell the sides apart";
        return d;
    }
    std::vector<Scored> close;
    double bestScore = -1e18;
    for (unsigned mask = 0; mask < (1u << unsided.size()); ++mask) {
        for (std::size_t u = 0; u < unsided.size(); ++u) groups[unsided[u]].side = (mask >> u) & 1;
        SideLabels sides[2];
        for (int side = 0; side < 2; ++side) {
            std::vector<std::size_t> mine;
            for (std::size_t i = 0; i < groups.size(); ++i)
                if (groups[i].side == side) mine.push_back(i);
            sides[side] = labelSide(groups, mine, side, near);
        }
        closeBoards(groups, sides, outline, close, bestScore);
    }
    std::vector<Board> boards;
    for (const Scored& c : close)
        if (c.score >= bestScore - kClose && std::find(boards.begin(), boards.end(), c.board) == boards.end())
            boards.push_back(c.board);
    if (boards.empty()) {
        d.why = "the pieces seen make no position a game allows";
        return d;
    }
    // Where the best labellings differ, the points are not told.
    PieceCode board[90];
    SquareSet untold = unsettled;
    std::vector<int> doubtful;
    for (int sq = 0; sq < 90; ++sq) {
        board[sq] = boards[0][static_cast<std::size_t>(sq)];
        for (const Board& b : boards)
            if (lookOf(b[static_cast<std::size_t>(sq)]) != lookOf(board[sq])) untold[sq] = true;
        if (untold[sq] && !unsettled[sq]) doubtful.push_back(sq);
    }
    if (!d.looks.learn(picture, grid, board, untold, &why)) {
        d.why = "its pieces cannot be learned from it (" + why + ")";
        return d;
    }
    for (int sq = 0; sq < 90; ++sq) {
        if (untold[sq]) continue;
        d.read.look[sq] = lookOf(board[sq]);
        d.read.confidence[sq] = 1;
        d.read.unreadable[sq] = false;
    }
    if (doubtful.empty() && unsettled.none()) {
        d.kind = Discovery::Found;
        return d;
    }
    d.kind = Discovery::Undecided;
    if (doubtful.empty()) {
        d.why = "something moves on the board at " + pointNames(unsettledList(unsettled));
        return d;
    }
    // Name the looks that could not be told apart.
    std::vector<int> looks;
    for (int sq : doubtful)
        for (const Board& b : boards) {
            const int look = lookOf(b[static_cast<std::size_t>(sq)]);
            if (std::find(looks.begin(), looks.end(), look) == looks.end()) looks.push_back(look);
        }
    std::sort(looks.begin(), looks.end());
    // Named when few, so that the reason fits one line of the message pane.
    std::string names = std::to_string(looks.size()) + " kinds of piece";
    if (looks.size() <= 3) {
        names = "the ";
        for (std::size_t i = 0; i < looks.size(); ++i)
            names += (i == 0 ? "" : i + 1 == looks.size() ? " and " : ", ") + std::string(lookName(looks[i]));
    }
    d.why = names + " cannot be told apart at " + pointNames(doubtful);
    return d;
}

}  // namespace client
