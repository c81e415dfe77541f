// The transposition table of the full-strength search: a number of 64-byte
// buckets of four entries, sized in MiB, shared by all search threads without
// a lock.  Each entry keeps its key folded with its data, so that an entry
// torn by two threads writing at once reads as a miss rather than as a wrong
// result.  Allocated when its size is set, never while searching.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>

enum class Bound : std::uint8_t { None = 0, Upper = 1, Lower = 2, Exact = 3 };

struct TableHit {
    std::uint16_t move;
    std::int16_t score;  // as stored: mate scores relative to the stored node
    std::int16_t eval;
    std::int8_t depth;
    Bound bound;
};

class FullTable {
public:
    static constexpr int kDefaultMegabytes = 64;
    static constexpr int kMaxMegabytes = 4096;

    // The memory is had at the first resize (a search without one sizes the
    // table kDefaultMegabytes first), so that an unused table costs nothing.
    FullTable() = default;
    // Sizes the table (1..kMaxMegabytes, clamped) and empties it.  Returns
    // false and keeps the old table when the memory cannot be had.
    bool resize(int megabytes);
    int megabytes() const { return megabytes_; }  // 0 before the first resize
    void clear();
    // A new search: entries of older searches give way first.
    void newSearch() { generation_ = static_cast<std::uint8_t>((generation_ + 1) & 63); }

    bool probe(std::uint64_t key, TableHit& hit) const;
    void store(std::uint64_t key, int move, int score, int eval, int depth, Bound bound);
    void prefetch(std::uint64_t key) const { __builtin_prefetch(&buckets_[indexOf(key)]); }
    // Permille of the first thousand buckets' entries written in this search.
    int hashfull() const;

private:
    struct Entry {
        std::atomic<std::uint64_t> check;  // key ^ data
        std::atomic<std::uint64_t> data;
    };
    struct alignas(64) Bucket {
        Entry e[4];
    };
    std::size_t indexOf(std::uint64_t key) const {
        return static_cast<std::size_t>((static_cast<unsigned __int128>(key) * count_) >> 64);
    }

    std::unique_ptr<Bucket[]> buckets_;
    std::size_t count_ = 0;
    int megabytes_ = 0;
    std::uint8_t generation_ = 0;
};
