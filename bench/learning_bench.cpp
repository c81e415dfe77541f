// Learning a PGN collection into a fresh learning base, as `zorvak-engine
// learn` does it (steps of 1,000 games, the base opened for each), for
// collections of 1,000 to 200,000 random games: the time should grow in
// step with the games.  Counters: positions stored, and per position the
// bytes and the read/write calls the process made (from /proc/self/io).
// Also the PGN reader on one game with many comments or variations.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "records/learning_base.h"
#include "records/pgn.h"
#include "records/pgn_learning.h"
#include "records/random_pgn.h"

namespace {

const std::string& collection(int games) {
    static std::map<int, std::string> made;
    std::string& text = made[games];
    if (text.empty()) text = randomPgnGames(games, static_cast<unsigned>(games));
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
    state.counters["positions_per_s"] = benchmark::Counter(
        static_cast<double>(positions), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_LearnGames)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(50000)
    ->Arg(200000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// Reads the one game of text again and again; wanted(game) tells whether
// it was read whole.
template <class Whole>
void readOneGame(benchmark::State& state, const std::string& text, Whole wanted) {
    for (auto _ : state) {
        PgnReader reader(text);
        PgnGame game;
        benchmark::DoNotOptimize(reader.next(game));
        if (!wanted(game)) state.SkipWithError("the game was not read whole");
    }
    state.SetBytesProcessed(static_cast<long long>(state.iterations()) *
                            static_cast<long long>(text.size()));
}

// One game whose every move is followed by a comment, and a run of
// comments after its last move.
void BM_PgnComments(benchmark::State& state) {
    std::string text = "[Event \"comments\"]\n\n1. h2e2 h9g7 ";
    for (long i = 0; i < state.range(0); ++i) text += "{note} ";
    text += "1-0\n";
    readOneGame(state, text, [](const PgnGame& g) {
        return g.comments.size() == 3 && g.game.historyLength == 2;
    });
}
BENCHMARK(BM_PgnComments)
    ->Arg(100000)
    ->Arg(200000)
    ->Arg(400000)
    ->Arg(800000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond);

// One game with many variations, each with a comment and a variation of
// its own inside: the other parts the reader passes over.
void BM_PgnVariations(benchmark::State& state) {
    std::string text = "[Event \"variations\"]\n\n1. h2e2 ";
    for (long i = 0; i < state.range(0); ++i) text += "(1. b0c2 {why} (1. h0g2)) ";
    text += "h9g7 1-0\n";
    readOneGame(state, text,
                [](const PgnGame& g) { return g.error.empty() && g.game.historyLength == 2; });
}
BENCHMARK(BM_PgnVariations)->Arg(100000)->Arg(400000)->Unit(benchmark::kMillisecond);

}  // namespace
