// zorvak-move-times: how long the window's engine takes per move under its
// time setting.  The engine plays a game against itself from the start,
// each move searched on a thread of its own while this thread applies the
// window's hard limit (twice the time setting once the least depth is done)
// as the window's timer does; every move's wall time is printed, then the
// worst.  Usage: zorvak-move-times TIME [MOVES [DEPTH]]  (defaults 50, 8).
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "engine/driver.h"
#include "engine/xqai.h"
#include "play/coordination.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: zorvak-move-times TIME [MOVES [DEPTH]]\n");
        return 2;
    }
    const int time = std::atoi(argv[1]);
    const int moves = argc > 2 ? std::atoi(argv[2]) : 50;
    const int depth = argc > 3 ? std::atoi(argv[3]) : 8;
    // engineState has no book and no message sink: the search alone.
    static XQAI e;
    using Clock = std::chrono::steady_clock;
    long long worst = 0;
    for (int m = 0; m < moves; ++m) {
        const int plyBefore = e.ply;
        std::atomic<bool> done{false};
        e.stopFlag = 1;
        const auto start = Clock::now();
        std::thread search([&] {
            think(e, depth, time);
            done = true;
        });
        while (!done) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            const long long ms =
                std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
            if (e.stopFlag == 0 && hard_limit_reached(ms, time, depth, e.rootDepth)) e.stopFlag = 1;
        }
        search.join();
        const long long ms =
            std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
        if (ms > worst) worst = ms;
        std::printf("move %d: %lld ms, depth %d\n", m + 1, ms, static_cast<int>(e.rootDepth));
        std::fflush(stdout);
        if (e.ply == plyBefore) {
            std::printf("no move: the game has ended\n");
            break;
        }
    }
    std::printf("worst move time at time %d: %lld ms\n", time, worst);
    return 0;
}
