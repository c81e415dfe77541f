// The chain walk of the damage check; see learning_check.h.
#include "records/learning_check.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "records/learning_base.h"
#include "records/little_endian.h"

namespace {

constexpr std::size_t kFaultLines = 10;

void note(BaseCheck& c, const std::string& line) {
    if (c.faults.size() < kFaultLines) c.faults.push_back(line);
}

std::string at(int bucket) { return "bucket " + std::to_string(bucket) + ": "; }

}  // namespace

std::string BaseCheck::summary() const {
    std::string s = std::to_string(records) + " records, " + std::to_string(reachable) +
                    " reachable, " + std::to_string(chains) + " chains, longest " +
                    std::to_string(longestChain);
    if (strayBytes) s += ", " + std::to_string(strayBytes) + " stray bytes at the end";
    return s;
}

BaseCheck walkChains(const unsigned char* buckets, const unsigned char* data, long size,
                     const ChainVisitor* visitor) {
    BaseCheck c;
    c.hashBytes = LearningBase::kBucketBytes;
    c.records = size / LearningBase::kRecordSize;
    c.strayBytes = size % LearningBase::kRecordSize;
    // The chain (bucket + 1) each record was met on: a record met twice is
    // a loop when met on the same chain, a cross link otherwise.
    std::vector<std::int32_t> owner(static_cast<std::size_t>(c.records), 0);
    for (int b = 0; b < LearningBase::kBucketCount; ++b) {
        std::int32_t offset = getLe32(buckets + 4 * b);
        std::int32_t last = -1;
        long length = 0;
        while (offset != -1) {
            if (offset < 0 || offset > size - LearningBase::kRecordSize) {
                ++c.outOfBounds;
                note(c, at(b) + "link to " + std::to_string(offset) + " outside the record file (" +
                            std::to_string(size) + " bytes)");
                break;
            }
            if (offset % LearningBase::kRecordSize != 0) {
                ++c.misaligned;
                note(c, at(b) + "link to " + std::to_string(offset) + ", inside a record");
                break;
            }
            std::int32_t& seen =
                owner[static_cast<std::size_t>(offset / LearningBase::kRecordSize)];
            if (seen == b + 1) {
                ++c.loops;
                note(c, at(b) + "the chain loops back to " + std::to_string(offset));
                break;
            }
            if (seen != 0) {
                ++c.crossLinks;
                note(c, at(b) + "the chain runs into the chain of bucket " +
                            std::to_string(seen - 1) + " at " + std::to_string(offset));
                break;
            }
            seen = b + 1;
            ++c.reachable;
            ++length;
            const unsigned char* record = data + offset;
            PositionKey key;
            std::memcpy(key.bytes, record, 16);
            const bool own = LearningBase::bucketIndex(key) == b;
            if (!own) {
                if (c.wrongBucket == 0)
                    note(c, at(b) + "the record at " + std::to_string(offset) +
                                " belongs to bucket " +
                                std::to_string(LearningBase::bucketIndex(key)));
                ++c.wrongBucket;
            }
            if (visitor && visitor->record) visitor->record(b, offset, own);
            last = offset;
            offset = getLe32(record + 16);
        }
        if (length == 0) continue;
        ++c.chains;
        if (length > c.longestChain) c.longestChain = length;
        if (visitor && visitor->chainEnd) visitor->chainEnd(b, last);
    }
    c.unreachable = c.records - c.reachable;
    if (c.unreachable > 0) {
        std::size_t first = 0;
        while (owner[first] != 0) ++first;
        note(c, std::to_string(c.unreachable) + " records no chain leads to, the first at " +
                    std::to_string(first * LearningBase::kRecordSize));
    }
    return c;
}

BaseCheck checkLearningBase(const std::string& baseName, std::string& why) {
    BaseCheck c;
    const std::string hashName = baseName + ".hash", dataName = baseName + ".data";
    const int hashFd = ::open(hashName.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (hashFd < 0) {
        why = hashName + ": " + std::strerror(errno);
        return c;
    }
    const int dataFd = ::open(dataName.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (dataFd < 0) {
        why = dataName + ": " + std::strerror(errno);
        ::close(hashFd);
        return c;
    }
    // Writers wait while the files are read, so the walk sees one state.
    while (::flock(dataFd, LOCK_SH) != 0 && errno == EINTR) {
    }
    struct stat hs, ds;
    std::vector<unsigned char> buckets(LearningBase::kBucketBytes, 0xFF);
    void* map = MAP_FAILED;
    if (::fstat(hashFd, &hs) != 0 || ::fstat(dataFd, &ds) != 0 || !S_ISREG(hs.st_mode) ||
        !S_ISREG(ds.st_mode)) {
        why = "the learning files are no regular files";
    } else {
        const long hashBytes = static_cast<long>(hs.st_size);
        const long want =
            hashBytes < LearningBase::kBucketBytes ? hashBytes : LearningBase::kBucketBytes;
        const long size = static_cast<long>(ds.st_size);
        if (::pread(hashFd, buckets.data(), static_cast<std::size_t>(want), 0) != want) {
            why = hashName + ": cannot be read";
        } else if (size > 0 && (map = ::mmap(nullptr, static_cast<std::size_t>(size), PROT_READ,
                                             MAP_SHARED, dataFd, 0)) == MAP_FAILED) {
            why = dataName + ": " + std::strerror(errno);
        } else {
            c = walkChains(buckets.data(), size > 0 ? static_cast<unsigned char*>(map) : nullptr,
                           size);
            c.hashBytes = hashBytes;
            if (hashBytes != LearningBase::kBucketBytes)
                c.faults.insert(c.faults.begin(), hashName + ": " + std::to_string(hashBytes) +
                                                      " bytes instead of 262144");
        }
    }
    if (map != MAP_FAILED) ::munmap(map, static_cast<std::size_t>(ds.st_size));
    ::close(dataFd);
    ::close(hashFd);
    return c;
}
