// The full-strength search's transposition table; see full_table.h.
#include "engine/full_table.h"

#include <algorithm>
#include <new>

namespace {

// data: move 16 | score 16 | eval 16 | depth 8 | bound 2 + generation 6.
std::uint64_t pack(int move, int score, int eval, int depth, Bound bound, int generation) {
    return static_cast<std::uint64_t>(move & 0xffff) |
           (static_cast<std::uint64_t>(static_cast<std::uint16_t>(score)) << 16) |
           (static_cast<std::uint64_t>(static_cast<std::uint16_t>(eval)) << 32) |
           (static_cast<std::uint64_t>(static_cast<std::uint8_t>(depth)) << 48) |
           (static_cast<std::uint64_t>(static_cast<int>(bound) | (generation << 2)) << 56);
}

int depthOf(std::uint64_t data) { return static_cast<std::int8_t>(data >> 48); }
int generationOf(std::uint64_t data) { return static_cast<int>(data >> 58); }
Bound boundOf(std::uint64_t data) { return static_cast<Bound>((data >> 56) & 3); }

}  // namespace

bool FullTable::resize(int megabytes) {
    megabytes = std::clamp(megabytes, 1, kMaxMegabytes);
    const std::size_t count = static_cast<std::size_t>(megabytes) * 1024 * 1024 / sizeof(Bucket);
    Bucket* fresh = new (std::nothrow) Bucket[count];
    if (fresh == nullptr) return false;
    buckets_.reset(fresh);
    count_ = count;
    megabytes_ = megabytes;
    clear();
    return true;
}

void FullTable::clear() {
    for (std::size_t i = 0; i < count_; ++i)
        for (Entry& entry : buckets_[i].e) {
            entry.check.store(0, std::memory_order_relaxed);
            entry.data.store(0, std::memory_order_relaxed);
        }
    generation_ = 0;
}

bool FullTable::probe(std::uint64_t key, TableHit& hit) const {
    const Bucket& b = buckets_[indexOf(key)];
    for (const Entry& entry : b.e) {
        const std::uint64_t data = entry.data.load(std::memory_order_relaxed);
        if ((entry.check.load(std::memory_order_relaxed) ^ data) != key || boundOf(data) == Bound::None) continue;
        hit.move = static_cast<std::uint16_t>(data);
        hit.score = static_cast<std::int16_t>(data >> 16);
        hit.eval = static_cast<std::int16_t>(data >> 32);
        hit.depth = static_cast<std::int8_t>(depthOf(data));
        hit.bound = boundOf(data);
        return true;
    }
    return false;
}

void FullTable::store(std::uint64_t key, int move, int score, int eval, int depth, Bound bound) {
    Bucket& b = buckets_[indexOf(key)];
    // The entry of this position, else the one worth least: old and shallow.
    Entry* target = &b.e[0];
    int worst = 1 << 30;
    for (Entry& entry : b.e) {
        const std::uint64_t data = entry.data.load(std::memory_order_relaxed);
        if ((entry.check.load(std::memory_order_relaxed) ^ data) == key) {
            target = &entry;
            // Keep the move of a deeper result when this one has none.
            if (move == 0) move = static_cast<std::uint16_t>(data);
            if (bound != Bound::Exact && depth + 2 < depthOf(data) &&
                generationOf(data) == generation_)
                return;
            break;
        }
        const int age = (generation_ - generationOf(data)) & 63;
        const int worth = boundOf(data) == Bound::None ? -1000 : depthOf(data) - 4 * age;
        if (worth < worst) {
            worst = worth;
            target = &entry;
        }
    }
    const std::uint64_t data = pack(move, score, eval, depth, bound, generation_);
    target->data.store(data, std::memory_order_relaxed);
    target->check.store(key ^ data, std::memory_order_relaxed);
}

int FullTable::hashfull() const {
    int used = 0;
    const std::size_t n = std::min<std::size_t>(250, count_);
    for (std::size_t i = 0; i < n; ++i)
        for (const Entry& entry : buckets_[i].e)
        {
            const std::uint64_t data = entry.data.load(std::memory_order_relaxed);
            if (boundOf(data) != Bound::None && generationOf(data) == generation_) ++used;
        }
    return n ? static_cast<int>(used * 1000 / (n * 4)) : 0;
}
