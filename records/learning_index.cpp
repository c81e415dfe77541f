// Bulk uses of a learning base: the record file mapped privately (a change
// is made in the mapped copy and written back by flush), new records in a
// buffer behind it, the bucket table in memory, and the LearningIndex that
// finds a key's record without walking its chain.
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "records/learning_index.h"

#include "records/learning_check.h"
#include "records/little_endian.h"

namespace {

constexpr long kRecord = LearningBase::kRecordSize;

long alignedUp(long size) { return (size + kRecord - 1) / kRecord * kRecord; }

// Sorted, distinct offsets of units of `unit` bytes, merged into runs where
// the gap between two is at most `gap` bytes: writing the few unchanged
// bytes between costs less than another call.
template <class Write>
bool writeRuns(std::vector<std::int32_t>& offsets, long unit, long gap, Write write) {
    std::sort(offsets.begin(), offsets.end());
    offsets.erase(std::unique(offsets.begin(), offsets.end()), offsets.end());
    for (std::size_t i = 0; i < offsets.size();) {
        const long start = offsets[i];
        long end = start + unit;
        std::size_t j = i + 1;
        while (j < offsets.size() && offsets[j] <= end + gap) end = offsets[j++] + unit;
        if (!write(start, end - start)) return false;
        i = j;
    }
    return true;
}

}  // namespace

bool LearningBase::mapRecords() {
    const long size = dataSize();
    if (size < 0) {
        failWith(dataName + ": " + std::strerror(errno));
        return false;
    }
    mapSize_ = size;
    appendBase_ = alignedUp(size);
    map_ = nullptr;
    if (size == 0) return true;
    void* m = ::mmap(nullptr, static_cast<std::size_t>(size), PROT_READ | PROT_WRITE, MAP_PRIVATE,
                     dataFd, 0);
    if (m == MAP_FAILED) {
        failWith(dataName + ": cannot map it: " + std::strerror(errno));
        return false;
    }
    map_ = static_cast<unsigned char*>(m);
    return true;
}

void LearningBase::unmapRecords() {
    if (map_) ::munmap(map_, static_cast<std::size_t>(mapSize_));
    map_ = nullptr;
    mapSize_ = 0;
}

void LearningBase::endBulk() {
    lastFound_ = kNoLastFound;
    unmapRecords();
    appended_.clear();
    appended_.shrink_to_fit();
    buckets_.clear();
    buckets_.shrink_to_fit();
    dirtyRecords_.clear();
    dirtyBuckets_.clear();
    index_ = nullptr;
}

int LearningBase::attach(LearningIndex& index) {
    if (!usable() || !ensureExclusive()) return 0;
    endBulk();
    buckets_.assign(static_cast<std::size_t>(kBucketBytes), 0xFF);
    if (!readAt(hashFd, 0, buckets_.data(), buckets_.size())) {
        std::fprintf(stderr, "read error %d %d\n", 0, -1);
        failWith(hashName + ": read error");
        endBulk();
        return 0;
    }
    if (!mapRecords()) {
        endBulk();
        return 0;
    }
    index_ = &index;
    if (!index.sync(*this)) {
        endBulk();
        fail();
        return 0;
    }
    return 1;
}

unsigned char* LearningBase::recordAt(std::int32_t offset) {
    if (offset >= 0 && offset + kRecord <= mapSize_) return map_ + offset;
    const long appendedEnd = appendBase_ + static_cast<long>(appended_.size());
    if (offset >= appendBase_ && offset + kRecord <= appendedEnd)
        return appended_.data() + (offset - appendBase_);
    return nullptr;
}

std::int32_t LearningBase::findInIndex(const PositionKey& key) {
    bucket = bucketIndex(key);
    chainTail = index_->tail_[static_cast<std::size_t>(bucket)];
    walked = 0;
    // A count read, changed and written back searches its key twice.
    const bool again = lastFound_ != kNoLastFound && lastKey_ == key;
    const std::int32_t offset = again ? lastFound_ : index_->find(*this, key);
    lastKey_ = key;
    lastFound_ = offset;
    if (offset >= 0) {
        payloadLength = kPayloadSize;
        foundNext = getLe32(recordAt(offset) + 16);
    }
    return offset;
}

int LearningBase::writeBatched(std::int32_t offset, bool isNew, const unsigned char record[32]) {
    if (!isNew) {
        std::memcpy(recordAt(offset), record, kRecordSize);
        if (offset < mapSize_) dirtyRecords_.push_back(offset);
        return 1;
    }
    appended_.insert(appended_.end(), record, record + kRecordSize);
    if (chainTail == -1) {
        putLe32(buckets_.data() + 4L * bucket, offset);
        dirtyBuckets_.push_back(bucket);
    } else {
        putLe32(recordAt(chainTail) + 16, offset);
        if (chainTail < mapSize_) dirtyRecords_.push_back(chainTail);
    }
    index_->tail_[static_cast<std::size_t>(bucket)] = offset;
    index_->insert(*this, offset);
    lastFound_ = kNoLastFound;
    return 1;
}

int LearningBase::flush() {
    if (!index_) return usable() ? 1 : 0;
    bool ok = usable();
    // New records first: until the links below are written nothing leads
    // to them, so a failure here leaves the base as it was.
    if (ok && !appended_.empty()) {
        ok = writeAt(dataFd, appendBase_, appended_.data(), appended_.size());
        // The part that was written goes again, so the file is as it was.
        if (!ok && ::ftruncate(dataFd, mapSize_) != 0)
            std::fprintf(stderr, "%s: cannot cut back to %ld bytes: %s\n", dataName.c_str(),
                         mapSize_, std::strerror(errno));
    }
    if (ok)
        ok = writeRuns(dirtyRecords_, kRecord, 512, [this](long at, long n) {
            return writeAt(dataFd, at, map_ + at, static_cast<std::size_t>(n));
        });
    if (ok) {
        std::vector<std::int32_t> bytes;
        bytes.reserve(dirtyBuckets_.size());
        for (int b : dirtyBuckets_) bytes.push_back(4 * b);
        ok = writeRuns(bytes, 4, 256, [this](long at, long n) {
            return writeAt(hashFd, at, buckets_.data() + at, static_cast<std::size_t>(n));
        });
    }
    dirtyRecords_.clear();
    dirtyBuckets_.clear();
    LearningIndex& index = *index_;
    if (!ok) {
        // What the index knows is no longer what the files hold.
        index.valid_ = false;
        endBulk();
        fail();
        return 0;
    }
    // The next use goes on from here; records written since are in the
    // file, so the mapping is made again to take them in.
    unmapRecords();
    appended_.clear();
    if (!mapRecords()) {
        index.valid_ = false;
        endBulk();
        return 0;
    }
    index.indexedSize_ = mapSize_;
    return 1;
}

// A slot holds the record's number + 1 in its low half and the high half
// of the key's hash in its high half, so that a search passes the slots of
// other keys without reading their records.
std::uint64_t LearningIndex::hashOf(const unsigned char* key) {
    std::uint64_t a = 0, b = 0;
    std::memcpy(&a, key, 8);
    std::memcpy(&b, key + 8, 8);
    std::uint64_t h = (a ^ (b * 0x9E3779B97F4A7C15ULL)) * 0xFF51AFD7ED558CCDULL;
    return h ^ (h >> 29);
}

namespace {

constexpr std::uint64_t kTagMask = 0xFFFFFFFF00000000ULL;

std::int32_t offsetOf(std::uint64_t slot) {
    return static_cast<std::int32_t>(((slot & 0xFFFFFFFFULL) - 1) * kRecord);
}

}  // namespace

std::int32_t LearningIndex::find(LearningBase& base, const PositionKey& key) const {
    if (slots_.empty()) return -1;
    const std::size_t mask = slots_.size() - 1;
    const std::uint64_t h = hashOf(key.bytes);
    for (std::size_t i = h & mask; slots_[i] != 0; i = (i + 1) & mask) {
        if ((slots_[i] & kTagMask) != (h & kTagMask)) continue;
        const std::int32_t offset = offsetOf(slots_[i]);
        if (std::memcmp(base.recordAt(offset), key.bytes, 16) == 0) return offset;
    }
    return -1;
}

void LearningIndex::place(std::uint64_t h, std::uint64_t number) {
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = h & mask;
    while (slots_[i] != 0) i = (i + 1) & mask;
    slots_[i] = (h & kTagMask) | number;
}

void LearningIndex::insert(LearningBase& base, std::int32_t offset) {
    if ((count_ + 1) * 2 > slots_.size()) grow(base);
    place(hashOf(base.recordAt(offset)), static_cast<std::uint64_t>(offset / kRecord) + 1);
    ++count_;
}

void LearningIndex::grow(LearningBase& base) {
    std::vector<std::uint64_t> old;
    old.swap(slots_);
    slots_.assign(old.empty() ? 1024 : old.size() * 2, 0);
    for (std::uint64_t s : old)
        if (s != 0) place(hashOf(base.recordAt(offsetOf(s))), s & 0xFFFFFFFFULL);
}

bool LearningIndex::sync(LearningBase& base) {
    struct stat ds, hs;
    if (::fstat(base.dataFd, &ds) != 0 || ::fstat(base.hashFd, &hs) != 0) return rebuild(base);
    const bool same = valid_ && dataDev_ == ds.st_dev && dataIno_ == ds.st_ino &&
                      hashIno_ == hs.st_ino && base.mapSize_ >= indexedSize_;
    dataDev_ = ds.st_dev;
    dataIno_ = ds.st_ino;
    hashIno_ = hs.st_ino;
    if (same && base.mapSize_ == indexedSize_) return true;
    if (same && extend(base, indexedSize_)) return true;
    return rebuild(base);
}

// Chains only ever grow at their ends, so what other writers added since
// the last use lies behind the chain ends the index knows; a new record no
// chain leads to (a write cut short) stays out, as the walk of findRecord
// would leave it.
bool LearningIndex::extend(LearningBase& base, long from) {
    const long size = base.mapSize_;
    const long start = alignedUp(from);
    long budget = (size - start) / kRecord + 1;
    for (long at = start; at + kRecord <= size; at += kRecord) {
        PositionKey key;
        std::memcpy(key.bytes, base.map_ + at, 16);
        const int b = LearningBase::bucketIndex(key);
        std::int32_t& tail = tail_[static_cast<std::size_t>(b)];
        std::int32_t next =
            tail == -1 ? getLe32(base.buckets_.data() + 4L * b) : getLe32(base.map_ + tail + 16);
        while (next != -1) {
            if (next < start || next + kRecord > size || next % kRecord != 0 || --budget < 0)
                return false;  // the whole walk tells what is wrong
            PositionKey k;
            std::memcpy(k.bytes, base.map_ + next, 16);
            if (LearningBase::bucketIndex(k) == b && find(base, k) < 0) insert(base, next);
            tail = next;
            next = getLe32(base.map_ + next + 16);
        }
    }
    indexedSize_ = size;
    return true;
}

bool LearningIndex::rebuild(LearningBase& base) {
    valid_ = false;
    count_ = 0;
    std::size_t capacity = 1024;
    while (capacity < static_cast<std::size_t>(base.mapSize_ / kRecord) * 2 + 2) capacity *= 2;
    slots_.assign(capacity, 0);
    tail_.assign(LearningBase::kBucketCount, -1);
    ChainVisitor visitor;
    visitor.record = [&](int, std::int32_t offset, bool own) {
        PositionKey k;
        std::memcpy(k.bytes, base.map_ + offset, 16);
        if (own && find(base, k) < 0) insert(base, offset);
    };
    visitor.chainEnd = [&](int b, std::int32_t last) { tail_[static_cast<std::size_t>(b)] = last; };
    const BaseCheck check = walkChains(base.buckets_.data(), base.map_, base.mapSize_, &visitor);
    if (check.outOfBounds + check.misaligned + check.loops + check.crossLinks > 0) {
        std::fprintf(stderr, "%s: the learning base is damaged: %s\n", base.dataName.c_str(),
                     check.faults.empty() ? "" : check.faults.front().c_str());
        base.failWith(base.dataName + ": damaged (" +
                      (check.faults.empty() ? std::string("bad links") : check.faults.front()) +
                      "); zorvak-engine check-base tells all");
        return false;
    }
    indexedSize_ = base.mapSize_;
    valid_ = true;
    return true;
}
