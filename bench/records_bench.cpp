// Learning base speed: lookup and store on bases of 100,000 and 1,000,000
// records.  The bulk of each base is written straight into the file format
// (random keys, chained per bucket in order of creation) so that setting up
// a million records takes a moment; the positions that are looked up are
// then stored through LearningBase like any other.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "position/legal.h"
#include "records/learning_base.h"

namespace {

void putInt(unsigned char* p, std::int32_t v) {
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<unsigned char>(static_cast<std::uint32_t>(v) >> (8 * i));
}

std::vector<XQ> positionsOfRandomGames(int count, unsigned seed) {
    std::vector<XQ> out;
    std::mt19937 rng(seed);
    while (static_cast<int>(out.size()) < count) {
        XQ g;
        for (int p = 0; p < 80 && static_cast<int>(out.size()) < count; ++p) {
            MoveCode moves[kMaxLegalMoves];
            const int n = generateLegalMoves(g, moves);
            if (n == 0) break;
            const MoveCode m = moves[rng() % static_cast<unsigned>(n)];
            g.makeMove(moveFrom(m), moveTo(m), XQ::kValidate);
            out.push_back(g);
        }
    }
    return out;
}

struct BenchBase {
    std::string name;         // base name, files name.hash and name.data
    std::vector<XQ> stored;   // positions with a record
    std::vector<XQ> missing;  // positions without one
};

std::string scratchDirectory() {
    static std::string dir;
    if (dir.empty()) {
        char pattern[] = "/tmp/zorvak-bench-XXXXXX";
        if (!::mkdtemp(pattern)) std::abort();
        dir = pattern;
        std::atexit([] { std::system(("rm -rf '" + dir + "'").c_str()); });
    }
    return dir;
}

const BenchBase& baseOf(int records) {
    static std::map<int, BenchBase> bases;
    auto found = bases.find(records);
    if (found != bases.end()) return found->second;

    BenchBase& b = bases[records];
    b.name = scratchDirectory() + "/open" + std::to_string(records);
    b.stored = positionsOfRandomGames(1000, 1);
    b.missing = positionsOfRandomGames(1000, 2);
    const int bulk = records - static_cast<int>(b.stored.size());

    std::vector<std::int32_t> head(LearningBase::kBucketCount, -1),
        tail(LearningBase::kBucketCount, -1);
    std::vector<unsigned char> data(static_cast<std::size_t>(bulk) * LearningBase::kRecordSize);
    std::mt19937_64 rng(42);
    for (int i = 0; i < bulk; ++i) {
        unsigned char* r = &data[static_cast<std::size_t>(i) * LearningBase::kRecordSize];
        PositionKey key;
        for (int j = 0; j < 16; j += 8) {
            const std::uint64_t v = rng();
            for (int k = 0; k < 8; ++k) key.bytes[j + k] = static_cast<unsigned char>(v >> (8 * k));
        }
        std::memcpy(r, key.bytes, 16);
        putInt(r + 16, -1);
        putInt(r + 20, i % 7);
        putInt(r + 24, i % 5);
        putInt(r + 28, i % 3);
        const int h = LearningBase::bucketIndex(key);
        const std::int32_t offset = i * LearningBase::kRecordSize;
        if (tail[h] < 0)
            head[h] = offset;
        else
            putInt(&data[static_cast<std::size_t>(tail[h]) + 16], offset);
        tail[h] = offset;
    }
    std::vector<unsigned char> hash(4 * LearningBase::kBucketCount);
    for (int h = 0; h < LearningBase::kBucketCount; ++h) putInt(&hash[4 * h], head[h]);
    for (const auto& [suffix, bytes] :
         {std::make_pair(".hash", &hash), std::make_pair(".data", &data)}) {
        std::FILE* f = std::fopen((b.name + suffix).c_str(), "wb");
        if (!f || std::fwrite(bytes->data(), 1, bytes->size(), f) != bytes->size()) std::abort();
        std::fclose(f);
    }

    LearningBase lb;
    if (!lb.open(b.name.c_str())) std::abort();
    LearningStats s;
    s.wins = 3;
    for (const XQ& g : b.stored) lb.store(g, s);
    return b;
}

void BM_LookupFound(benchmark::State& state) {
    const BenchBase& b = baseOf(static_cast<int>(state.range(0)));
    LearningBase lb;
    lb.open(b.name.c_str());
    std::size_t i = 0, found = 0;
    for (auto _ : state) {
        LearningStats s;
        found += static_cast<std::size_t>(lb.lookup(b.stored[i++ % b.stored.size()], s));
    }
    if (static_cast<benchmark::IterationCount>(found) != state.iterations())
        state.SkipWithError("a stored position was not found");
}

void BM_LookupMissing(benchmark::State& state) {
    const BenchBase& b = baseOf(static_cast<int>(state.range(0)));
    LearningBase lb;
    lb.open(b.name.c_str());
    std::size_t i = 0;
    for (auto _ : state) {
        LearningStats s;
        benchmark::DoNotOptimize(lb.lookup(b.missing[i++ % b.missing.size()], s));
    }
}

// Rewrites existing records in place; the base does not grow.
void BM_StoreExisting(benchmark::State& state) {
    const BenchBase& b = baseOf(static_cast<int>(state.range(0)));
    LearningBase lb;
    lb.open(b.name.c_str());
    std::size_t i = 0;
    LearningStats s;
    for (auto _ : state) {
        s.wins = static_cast<std::int32_t>(i);
        benchmark::DoNotOptimize(lb.store(b.stored[i++ % b.stored.size()], s));
    }
}

// Appends a record for a key not yet in the base and links it to its chain
// (runs last: it grows the base by its iteration count).
void BM_StoreNew(benchmark::State& state) {
    const BenchBase& b = baseOf(static_cast<int>(state.range(0)));
    LearningBase lb;
    lb.open(b.name.c_str());
    std::mt19937_64 rng(static_cast<std::uint64_t>(state.range(0)) + 7);
    const unsigned char payload[LearningBase::kPayloadSize] = {1};
    for (auto _ : state) {
        PositionKey key;
        const std::uint64_t a = rng(), c = rng();
        std::memcpy(key.bytes, &a, 8);
        std::memcpy(key.bytes + 8, &c, 8);
        benchmark::DoNotOptimize(lb.writeRecord(key, payload, LearningBase::kPayloadSize));
    }
}

// One use as the statistics line makes it: open, lookup, close.
void BM_OpenLookupClose(benchmark::State& state) {
    const BenchBase& b = baseOf(static_cast<int>(state.range(0)));
    std::size_t i = 0;
    for (auto _ : state) {
        LearningBase lb;
        lb.open(b.name.c_str());
        LearningStats s;
        benchmark::DoNotOptimize(lb.lookup(b.stored[i++ % b.stored.size()], s));
        lb.close();
    }
}

// A damaged base of 64 MB whose start-position bucket leads into a chain of
// state.range(0) records that loops back to its first: one use that meets
// the loop, as the statistics line would.
void BM_OpenLookupLoopClose(benchmark::State& state) {
    const int length = static_cast<int>(state.range(0));
    const std::string name = scratchDirectory() + "/loop" + std::to_string(length);
    std::vector<unsigned char> hash(LearningBase::kBucketCount * 4, 0xFF), data(32 * length, 0);
    const XQ start;
    unsigned char list[32];
    int side = 0;
    start.exportLocations(list, side);
    putInt(&hash[4 * LearningBase::bucketIndex(positionKey(list, side))], 0);
    for (int i = 0; i < length; ++i) putInt(&data[32 * i + 16], 32 * ((i + 1) % length));
    data[0] = 1;  // no record holds the start position's key
    for (const auto& [suffix, bytes] : {std::pair{".hash", &hash}, std::pair{".data", &data}}) {
        std::FILE* f = std::fopen((name + suffix).c_str(), "wb");
        std::fwrite(bytes->data(), 1, bytes->size(), f);
        std::fclose(f);
    }
    if (::truncate((name + ".data").c_str(), 64L << 20) != 0) std::abort();
    // Each use reports the loop; the report is not what is measured.
    std::fflush(stderr);
    const int savedStderr = ::dup(2), quiet = ::open("/dev/null", O_WRONLY);
    ::dup2(quiet, 2);
    for (auto _ : state) {
        LearningBase lb;
        lb.open(name.c_str());
        LearningStats s;
        benchmark::DoNotOptimize(lb.lookup(start, s));
        lb.close();
    }
    ::dup2(savedStderr, 2);
    ::close(savedStderr);
    ::close(quiet);
}

}  // namespace

BENCHMARK(BM_OpenLookupLoopClose)->Arg(1)->Arg(1000);
BENCHMARK(BM_LookupFound)->Arg(100000)->Arg(1000000);
BENCHMARK(BM_LookupMissing)->Arg(100000)->Arg(1000000);
BENCHMARK(BM_StoreExisting)->Arg(100000)->Arg(1000000);
BENCHMARK(BM_OpenLookupClose)->Arg(100000)->Arg(1000000);
BENCHMARK(BM_StoreNew)->Arg(100000)->Arg(1000000);
