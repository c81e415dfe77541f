// zorvak-move-times: how long the window's engine takes per move under its
// time setting.  The engine plays a game against itself from the start,
// each move searched by the search service under the window's limits (the
// depth setting, the time setting, the hard limit of twice the time setting
// once the least depth is done) and the style and level the window's menu
// may choose; every move's wall time is printed, then the worst.
// Usage: zorvak-move-times TIME [MOVES [DEPTH [STYLE [LEVEL]]]]
// (defaults 50, 8, classic, 20).
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "engine/classic_searcher.h"
#include "engine/full_search.h"
#include "engine/search_service.h"
#include "play/engine_choice.h"
#include "play/search_job.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: zorvak-move-times TIME [MOVES [DEPTH [STYLE [LEVEL]]]]\n");
        return 2;
    }
    SearchJob job;
    job.timeLimit = std::atoi(argv[1]);
    const int moves = argc > 2 ? std::atoi(argv[2]) : 50;
    job.depth = argc > 3 ? std::atoi(argv[3]) : 8;
    EngineSettings choice;
    if (argc > 4) choice.style = argv[4];
    if (argc > 5) choice.level = std::atoi(argv[5]);
    // No book and no message sink: the search alone.
    SearchService service(std::make_unique<ClassicSearcher>());
    EngineSettings inUse;
    useChosenSearcher(service, inUse, choice);
    if (inUse != choice || choice.level < kFullLowestLevel || choice.level > kFullTopLevel) {
        std::fprintf(stderr, "zorvak-move-times: no style \"%s\" with level %d\n",
                     choice.style.c_str(), choice.level);
        return 2;
    }
    using Clock = std::chrono::steady_clock;
    XQ game;
    long long worst = 0;
    for (int m = 0; m < moves; ++m) {
        SearchOutcome outcome;
        SearchService::Callbacks callbacks;
        callbacks.onResult = [&outcome](const SearchOutcome& o) { outcome = o; };
        const auto start = Clock::now();
        service.start(game, choiceSearchLimits(job, choice), callbacks);
        service.wait();
        const long long ms =
            std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
        if (ms > worst) worst = ms;
        std::printf("move %d: %lld ms, depth %d, %llu nodes\n", m + 1, ms, outcome.depth,
                    static_cast<unsigned long long>(outcome.nodes));
        std::fflush(stdout);
        if (outcome.move == 0 || !game.makeMove(moveFrom(outcome.move), moveTo(outcome.move), XQ::kValidate)) {
            std::printf("no move: the game has ended\n");
            break;
        }
    }
    std::printf("worst move time at time %d: %lld ms\n", job.timeLimit, worst);
    return 0;
}
