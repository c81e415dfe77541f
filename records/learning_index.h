// LearningIndex: what a bulk use of a learning base keeps in memory; see
// learning_base.h.  Owned by the caller that learns or imports (PgnLearner
// keeps one for its whole collection).
#pragma once

#include <cstdint>
#include <vector>

#include "records/learning_base.h"

// The keys of one base with their record offsets, and the last record of
// every chain: what a bulk use needs instead of walking the chains on the
// disk.  Kept by its owner across uses of the base; each attach() reads
// only the records other processes appended since the last use (or walks
// the whole base again when its files were replaced).
class LearningIndex {
public:
    LearningIndex() = default;
    std::size_t size() const { return count_; }

private:
    friend class LearningBase;
    bool sync(LearningBase& base);
    bool rebuild(LearningBase& base);
    bool extend(LearningBase& base, long from);
    std::int32_t find(LearningBase& base, const PositionKey& key) const;
    void insert(LearningBase& base, std::int32_t offset);
    void grow(LearningBase& base);
    void place(std::uint64_t hash, std::uint64_t number);
    static std::uint64_t hashOf(const unsigned char* key);

    bool valid_ = false;
    unsigned long dataDev_ = 0, dataIno_ = 0, hashIno_ = 0;
    long indexedSize_ = 0;
    std::vector<std::uint64_t> slots_;  // hash tag and record number + 1, 0 empty
    std::size_t count_ = 0;
    std::vector<std::int32_t> tail_;  // per bucket, -1 empty
};
