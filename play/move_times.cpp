// zorvak-move-times: how long the window's engine takes per move under its
// time setting.  The engine plays a game against itself from the start,
// each move searched by the search service under the window's limits (the
// depth setting, the time setting, the hard limit of twice the time setting
// once the least depth is done); every move's wall time is printed, then
// the worst.  Usage: zorvak-move-times TIME [MOVES [DEPTH]]  (defaults 50, 8).
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "engine/classic_searcher.h"
#include "engine/search_service.h"
#include "play/search_job.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: zorvak-move-times TIME [MOVES [DEPTH]]\n");
        return 2;
    }
    SearchJob job;
    job.timeLimit = std::atoi(argv[1]);
    const int moves = argc > 2 ? std::atoi(argv[2]) : 50;
    job.depth = argc > 3 ? std::atoi(argv[3]) : 8;
    // No book and no message sink: the search alone.
    SearchService service(std::make_unique<ClassicSearcher>());
    using Clock = std::chrono::steady_clock;
    XQ game;
    long long worst = 0;
    for (int m = 0; m < moves; ++m) {
        SearchOutcome outcome;
        SearchService::Callbacks callbacks;
        callbacks.onResult = [&outcome](const SearchOutcome& o) { outcome = o; };
        const auto start = Clock::now();
        service.start(game, windowSearchLimits(job), callbacks);
        service.wait();
        const long long ms =
            std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
        if (ms > worst) worst = ms;
        std::printf("move %d: %lld ms, depth %d\n", m + 1, ms, outcome.depth);
        std::fflush(stdout);
        if (outcome.move == 0 || !game.makeMove(moveFrom(outcome.move), moveTo(outcome.move), XQ::kValidate)) {
            std::printf("no move: the game has ended\n");
            break;
        }
    }
    std::printf("worst move time at time %d: %lld ms\n", job.timeLimit, worst);
    return 0;
}
