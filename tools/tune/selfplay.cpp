// Self-play for the fit: the full search against itself at a node budget,
// the first moves chosen with a lower level's noise so that the games
// differ, each game judged by the rules of the window (position/game_end.h).
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/full_search.h"
#include "engine/xqai.h"
#include "position/fen.h"
#include "position/game_end.h"
#include "position/legal.h"
#include "tune.h"

namespace {

constexpr int kOpeningPlies = 10;
constexpr int kMaxPlies = 300;
// A score this far for one side over this many plies decides the game.
constexpr int kAdjudicateScore = 1500;
constexpr int kAdjudicatePlies = 8;

struct Game {
    std::vector<std::string> positions;
    double redResult = 0.5;
};

Game playOne(FullSearch& opening, FullSearch& search, std::uint64_t nodes) {
    Game game;
    XQ g;
    loadFen(g, kStartFen);
    opening.clear();
    search.clear();
    int decided = 0, decidedSide = 0;
    for (int ply = 0; ply < kMaxPlies; ++ply) {
        const GameEnd end = judgeGameEnd(g);
        if (end.over()) {
            game.redResult = end.winner == GameWinner::Red ? 1 : end.winner == GameWinner::Black ? 0 : 0.5;
            return game;
        }
        FullLimits limits;
        limits.nodes = nodes;
        const FullResult r = ply < kOpeningPlies ? opening.search(g, FullLimits{})
                                                 : search.search(g, limits);
        if (r.move == 0) break;
        const int side = g.sideToMove();
        const bool capture = g.board[moveTo(r.move)] != 0;
        if (ply >= kOpeningPlies && !capture && !kingCapturable(g, side) &&
            std::abs(r.report.score) < kAdjudicateScore)
            game.positions.push_back(toFen(g));
        const int redScore = side == 0 ? r.report.score : -r.report.score;
        if (std::abs(redScore) >= kAdjudicateScore && ply >= kOpeningPlies) {
            const int s = redScore > 0 ? 0 : 1;
            decided = s == decidedSide ? decided + 1 : 1;
            decidedSide = s;
            if (decided >= kAdjudicatePlies) {
                game.redResult = s == 0 ? 1 : 0;
                return game;
            }
        } else {
            decided = 0;
        }
        g.makeMove(moveFrom(r.move), moveTo(r.move), 1);
    }
    return game;
}

}  // namespace

int selfPlay(const std::vector<std::string>& args) {
    const std::vector<std::string> pos = positional(args);
    if (pos.size() != 2) {
        std::fprintf(stderr, "usage: zorvak-tune play GAMES OUT [--nodes N] [--workers W] [--seed S]\n");
        return 2;
    }
    const int games = std::atoi(pos[0].c_str());
    FILE* out = std::fopen(pos[1].c_str(), "w");
    if (out == nullptr) {
        std::perror(pos[1].c_str());
        return 1;
    }
    const std::uint64_t nodes = std::strtoull(option(args, "nodes", "20000").c_str(), nullptr, 10);
    const int workers = std::atoi(option(args, "workers", "4").c_str());
    const std::uint64_t seed = std::strtoull(option(args, "seed", "1").c_str(), nullptr, 10);
    std::atomic<int> next{0};
    std::mutex lock;
    int done = 0, redWins = 0, blackWins = 0;
    std::vector<std::thread> threads;
    for (int w = 0; w < workers; ++w) {
        threads.emplace_back([&, w] {
            FullSearch opening, search;
            opening.setHashMegabytes(4);
            search.setHashMegabytes(16);
            opening.setLevel(10);
            for (int k = next++; k < games; k = next++) {
                opening.seedLevelRandom(seed * 1000003 + static_cast<std::uint64_t>(k));
                const Game game = playOne(opening, search, nodes);
                std::lock_guard<std::mutex> hold(lock);
                for (const std::string& fen : game.positions)
                    std::fprintf(out, "%s;%g\n", fen.c_str(), game.redResult);
                ++done;
                redWins += game.redResult == 1;
                blackWins += game.redResult == 0;
                if (done % 50 == 0)
                    std::fprintf(stderr, "%d games: red %d, black %d, drawn %d\n", done, redWins,
                                 blackWins, done - redWins - blackWins);
            }
            (void)w;
        });
    }
    for (std::thread& t : threads) t.join();
    std::fclose(out);
    std::fprintf(stderr, "%d games: red %d, black %d, drawn %d\n", done, redWins, blackWins,
                 done - redWins - blackWins);
    return 0;
}
