// Learning a PGN collection into a fresh learning base, as `zorvak-engine
// learn` does it (steps of 1,000 games, the base opened for each), for
// collections of 1,000 to 200,000 random games: the time should grow in
// step with the games.  Counters: positions stored, and per position the
// bytes and the read/write calls the process made (from /proc/self/io).
// Also the PGN reader on one game with many comments.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>

#include "position/legal.h"
#include "records/learning_base.h"
#include "records/pgn.h"
#include "records/pgn_learning.h"

namespace {

// Games of 60 random legal plies (fewer when a side has no move), each
// with a random result, written as ICCS moves.
const std::string& collection(int games) {
    static std::map<int, std::string> made;
    std::string& text = made[games];
    if (!text.empty()) return text;
    std::mt19937 rng(static_cast<unsigned>(games));
    static const char* const kResults[] = {"1-0", "0-1", "1/2-1/2"};
    for (int n = 0; n < games; ++n) {
        const char* result = kResults[rng() % 3];
        text += "[Round \"" + std::to_string(n) + "\"]\n[Result \"" + result + "\"]\n\n";
        XQ g;
        for (int p = 0; p < 60; ++p) {
            MoveCode moves[kMaxLegalMoves];
            const int count = generateLegalMoves(g, moves);
            if (count == 0) break;
            const MoveCode m = moves[rng() % static_cast<unsigned>(count)];
            const int from = moveFrom(m), to = moveTo(m);
            if (p % 2 == 0) text += std::to_string(p / 2 + 1) + ". ";
            text += static_cast<char>('a' + from % 9);
            text += static_cast<char>('0' + from / 9);
            text += static_cast<char>('a' + to % 9);
            text += static_cast<char>('0' + to / 9);
            text += ' ';
            g.makeMove(static_cast<Square>(from), static_cast<Square>(to), XQ::kValidate);
        }
        text += std::string(result) + "\n\n";
    }
    return text;
}

// rchar, wchar, syscr, syscw of this process.
struct Io {
    long long readBytes = 0, writtenBytes = 0, reads = 0, writes = 0;
};
Io ioNow() {
    Io io;
    std::ifstream in("/proc/self/io");
    std::string key;
    long long value;
    while (in >> key >> value) {
        if (key == "rchar:") io.readBytes = value;
        if (key == "wchar:") io.writtenBytes = value;
        if (key == "syscr:") io.reads = value;
        if (key == "syscw:") io.writes = value;
    }
    return io;
}

std::string freshDirectory() {
    char pattern[] = "/tmp/zorvak-learn-XXXXXX";
    if (!::mkdtemp(pattern)) std::abort();
    return pattern;
}

void BM_LearnGames(benchmark::State& state) {
    const std::string& text = collection(static_cast<int>(state.range(0)));
    long positions = 0;
    Io used;
    for (auto _ : state) {
        state.PauseTiming();
        const std::string dir = freshDirectory();
        const std::string base = dir + "/open";
        state.ResumeTiming();
        const Io before = ioNow();
        PgnLearner learner(text);
        for (bool more = true; more;) {
            LearningBase lb;
            lb.open(base.c_str());
            more = learner.step(lb, 1000);
        }
        const Io after = ioNow();
        state.PauseTiming();
        if (learner.progress().failed || learner.progress().learned != state.range(0))
            state.SkipWithError(learner.progress().line().c_str());
        positions = learner.progress().positions;
        used.writtenBytes = after.writtenBytes - before.writtenBytes;
        used.reads = after.reads - before.reads;
        used.writes = after.writes - before.writes;
        std::system(("rm -rf '" + dir + "'").c_str());
        state.ResumeTiming();
    }
    state.counters["positions"] = static_cast<double>(positions);
    state.counters["bytes_written"] = static_cast<double>(used.writtenBytes);
    state.counters["calls_per_position"] =
        static_cast<double>(used.reads + used.writes) / static_cast<double>(positions);
    state.counters["positions_per_s"] =
        benchmark::Counter(static_cast<double>(positions), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_LearnGames)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(50000)
    ->Arg(200000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// One game whose every move is followed by a comment, and a run of
// comments after its last move.
void BM_PgnComments(benchmark::State& state) {
    const long comments = state.range(0);
    std::string text = "[Event \"comments\"]\n\n1. h2e2 h9g7 ";
    text.reserve(static_cast<std::size_t>(comments) * 10 + 64);
    for (long i = 0; i < comments; ++i) text += "{note} ";
    text += "1-0\n";
    for (auto _ : state) {
        PgnReader reader(text);
        PgnGame game;
        benchmark::DoNotOptimize(reader.next(game));
        if (game.comments.size() != 3 || game.game.historyLength != 2)
            state.SkipWithError("the game was not read whole");
    }
    state.SetBytesProcessed(static_cast<long long>(state.iterations()) *
                            static_cast<long long>(text.size()));
}
BENCHMARK(BM_PgnComments)
    ->Arg(100000)
    ->Arg(200000)
    ->Arg(400000)
    ->Arg(800000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond);

}  // namespace
