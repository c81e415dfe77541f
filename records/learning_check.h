// The damage check of a learning base: every chain of the bucket table is
// walked through the record file, and each link is checked for its bounds,
// its alignment, a loop or a link into another chain, and each record for
// the bucket its key belongs to; records no chain reaches are counted.  The
// same walk fills the in-memory index of a bulk use (learning_index.h).
// Owned by the records layer; the command line's check-base prints it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct BaseCheck {
    long records = 0;     // whole 32-byte slots in the record file
    long strayBytes = 0;  // bytes after the last whole slot
    long reachable = 0;   // records some chain leads to
    long chains = 0;      // buckets that are not empty
    long longestChain = 0;
    // Damage, by kind.
    long outOfBounds = 0;  // a link before the start or past the end
    long misaligned = 0;   // a link into the middle of a record
    long loops = 0;        // a chain that comes back to one of its records
    long crossLinks = 0;   // a chain that runs into another chain
    long wrongBucket = 0;  // a record on the chain of another bucket
    long unreachable = 0;  // a record no chain leads to
    long hashBytes = 0;    // size of the bucket file
    // The first faults, one line each ("bucket 4090: link to 1000 past the
    // end (32 bytes)").
    std::vector<std::string> faults;

    long damage() const {
        return outOfBounds + misaligned + loops + crossLinks + wrongBucket + unreachable +
               (hashBytes != 262144);
    }
    // "1200 records, 1200 reachable, 1100 chains, longest 3"
    std::string summary() const;
};

// Called for every record a chain reaches: its bucket, its offset, and
// whether its key belongs to that bucket; and at the end of every chain
// that is not empty, with its last record (tail).
struct ChainVisitor {
    std::function<void(int bucket, std::int32_t offset, bool ownBucket)> record;
    std::function<void(int bucket, std::int32_t tail)> chainEnd;
};

// Walks the chains of buckets (65,536 entries, as stored) through the
// record file data[0..size).  Memory: four bytes per record.
BaseCheck walkChains(const unsigned char* buckets, const unsigned char* data, long size,
                     const ChainVisitor* visitor = nullptr);

// Checks the base "<baseName>.hash" / "<baseName>.data" as it lies on the
// disk, taking the base's shared lock while it reads; why is set when the
// files cannot be read.
BaseCheck checkLearningBase(const std::string& baseName, std::string& why);
