// The level ladder: each level plays the next one up, in-process, from a few
// opening lines with colours alternating, and the Elo difference of every
// step is printed with its error, then the curve they add up to.
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/full_search.h"
#include "position/fen.h"
#include "position/game_end.h"
#include "tune.h"

namespace {

const char* const kOpenings[] = {"h2e2 h9g7", "b2e2 b9c7", "c3c4 g6g5", "h0g2 h9g7", "b0c2 c6c5",
                                 "g3g4 c6c5", "h2e2 b7e7", "b2d2 h9g7", "c0e2 h7e7", "h2f2 b9c7"};
constexpr int kOpeningCount = sizeof kOpenings / sizeof kOpenings[0];
constexpr int kMaxPlies = 300;

void playOpening(XQ& g, const char* line) {
    for (const char* p = line; p[0] && p[1] && p[2] && p[3]; p += p[4] ? 5 : 4) {
        const int from = (p[0] - 'a') + (p[1] - '0') * 9, to = (p[2] - 'a') + (p[3] - '0') * 9;
        g.makeMove(static_cast<unsigned char>(from), static_cast<unsigned char>(to), 1);
        if (!p[4]) break;
    }
}

// The top level has no budget of its own; in the ladder it gets this one.
std::uint64_t topLevelNodes = 0;

FullLimits limitsOf(const FullSearch& s) {
    FullLimits l;
    if (s.level() >= kFullTopLevel) l.nodes = topLevelNodes;
    return l;
}

// 1, 0.5 or 0 for red.
double playGame(FullSearch& red, FullSearch& black, int opening) {
    XQ g;
    loadFen(g, kStartFen);
    playOpening(g, kOpenings[opening % kOpeningCount]);
    red.clear();
    black.clear();
    for (int ply = g.ply; ply < kMaxPlies; ++ply) {
        const GameEnd end = judgeGameEnd(g);
        if (end.over())
            return end.winner == GameWinner::Red ? 1 : end.winner == GameWinner::Black ? 0 : 0.5;
        FullSearch& side = g.sideToMove() == 0 ? red : black;
        const FullResult r = side.search(g, limitsOf(side));
        if (r.move == 0) break;
        g.makeMove(moveFrom(r.move), moveTo(r.move), 1);
    }
    return 0.5;
}

double eloOf(double score) {
    score = std::min(std::max(score, 0.001), 0.999);
    return -400 * std::log10(1 / score - 1);
}

}  // namespace

int levelLadder(const std::vector<std::string>& args) {
    const std::vector<std::string> pos = positional(args);
    if (pos.size() != 1) {
        std::fprintf(stderr, "usage: zorvak-tune ladder GAMES [--from L] [--to L] [--workers W] [--top-nodes N]\n");
        return 2;
    }
    const int games = std::atoi(pos[0].c_str());
    const int from = std::atoi(option(args, "from", "1").c_str());
    const int to = std::atoi(option(args, "to", "19").c_str());
    const int workers = std::atoi(option(args, "workers", "4").c_str());
    topLevelNodes = std::strtoull(
        option(args, "top-nodes", std::to_string(4 * fullLevelNodes(kFullTopLevel - 1))).c_str(),
        nullptr, 10);
    double curve = 0;
    std::printf("level %d: Elo 0\n", from);
    for (int low = from; low < to; ++low) {
        std::atomic<int> next{0};
        std::mutex lock;
        double points = 0;  // for the lower level
        int wins = 0, draws = 0, losses = 0;
        std::vector<std::thread> threads;
        for (int w = 0; w < workers; ++w) {
            threads.emplace_back([&, w] {
                FullSearch a, b;
                a.setHashMegabytes(8);
                b.setHashMegabytes(8);
                a.setLevel(low);
                b.setLevel(low + 1);
                for (int k = next++; k < games; k = next++) {
                    a.seedLevelRandom(static_cast<std::uint64_t>(k) * 7919 + low);
                    b.seedLevelRandom(static_cast<std::uint64_t>(k) * 104729 + low);
                    // Each opening twice, the lower level red in the first.
                    const bool lowRed = k % 2 == 0;
                    const double red = lowRed ? playGame(a, b, k / 2) : playGame(b, a, k / 2);
                    const double mine = lowRed ? red : 1 - red;
                    std::lock_guard<std::mutex> hold(lock);
                    points += mine;
                    wins += mine == 1;
                    losses += mine == 0;
                    draws += mine == 0.5;
                }
                (void)w;
            });
        }
        for (std::thread& t : threads) t.join();
        const double score = points / games;
        // The error of the mean score over the games, carried to Elo.
        const double s = score;
        const double var = (wins * (1 - s) * (1 - s) + draws * (0.5 - s) * (0.5 - s) +
                            losses * s * s) / games;
        const double se = std::sqrt(var / games);
        const double step = -eloOf(score);
        const double err = (eloOf(s + 1.96 * se) - eloOf(s - 1.96 * se)) / 2;
        curve += step;
        std::printf("level %d: +%d =%d -%d against %d, step %+.0f ± %.0f, Elo %.0f\n", low + 1,
                    losses, draws, wins, low, step, err, curve);
        std::fflush(stdout);
    }
    return 0;
}
