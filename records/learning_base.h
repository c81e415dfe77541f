// LearningBase: the learning database of positions with their win, loss and
// draw counts, seen from the side to move, kept in two files "<base>.hash"
// (65,536 bucket offsets) and "<base>.data" (32-byte records chained per
// bucket).  The program uses the base name "open".  A base is opened for one
// use and closed right after.
//
// Sharing: a use holds an advisory lock (flock) on the record file from
// open() to close(), shared for a reading use and exclusive for a writing
// one, so any number of processes (windows, learn, import) can use one
// directory; within a process open() on another thread waits for the
// close() of the base open there.  Do not take other locks (the GUI lock)
// while a base is open.
//
// Bulk use: a LearningIndex attached to an open base keeps the keys and the
// chain ends in memory across uses, and batches the writes until flush() or
// close(); the bytes on the disk are the same as those of single stores.
//
// A damaged or unopenable base reports on standard error and then answers
// "no record" and writes nothing for the rest of that use; a failed write
// does the same, and failure() tells the system's reason.  What can be
// mended is mended: a bucket file cut short is completed with empty buckets,
// a record file with a stray tail gets its new records on whole slots.
#pragma once

#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "engine/book.h"
#include "position/xq.h"
#include "records/position_key.h"

// The base name of the program's learning base.
inline constexpr const char* kLearningBaseName = "open";

// The counters of a record are the ones the engine's book reads: wins,
// losses, draws (-1: a verdict set by hand) and their total, which is never
// stored.
using LearningStats = BookStats;

// Counters are summed and raised in 64 bits and kept at the 32-bit limits.
inline std::int32_t saturatedCount(std::int64_t v) {
    if (v > std::numeric_limits<std::int32_t>::max())
        return std::numeric_limits<std::int32_t>::max();
    if (v < std::numeric_limits<std::int32_t>::min())
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(v);
}

class LearningIndex;

class LearningBase {
public:
    static constexpr int kBucketCount = 65536;
    static constexpr int kRecordSize = 32;
    static constexpr int kPayloadSize = 12;
    static constexpr long kBucketBytes = kBucketCount * 4L;

    // A reading use shares the base with other readers; a writing one has
    // it alone.  A reading use that writes all the same waits for the base
    // to itself first.
    enum class Access { kRead, kWrite };

    LearningBase() = default;
    ~LearningBase() { close(); }
    LearningBase(const LearningBase&) = delete;
    LearningBase& operator=(const LearningBase&) = delete;

    // Opens (creating when missing) "<baseName>.hash" and "<baseName>.data".
    // 1 when the base can be used; 0 when it cannot (it is then neither read
    // nor written until the next open).  Always pair with close().
    int open(const char* baseName, Access access = Access::kWrite);
    // Writes what is batched (see flush) and closes the files.
    void close();
    bool usable() const { return dataFd >= 0 && !damaged; }
    // Why this use stopped ("open.data: No space left on device"), or ""
    // while nothing failed.
    const std::string& failure() const { return failure_; }

    // Makes the rest of this use a bulk use through index (see the top of
    // this file).  0 when the base is not usable or the walk over its
    // chains finds damage, which is then reported once.
    int attach(LearningIndex& index);
    // Writes the records batched by a bulk use: new records first, then
    // the changed ones and the links, so that a write cut short leaves no
    // link to a missing record.  1 when every byte was written.
    int flush();

    // Counters of the current position of xq; 1 when a record exists, else 0
    // with all four counters 0.
    int lookup(const XQ& xq, LearningStats& stats);
    // Writes wins, losses, draws as the record of xq's current position.
    int store(const XQ& xq, const LearningStats& stats);

    // Adds one game result (0 red won, 1 black won, 2 draw) to the counters
    // of a position; a record set by hand stays as it is.  The list is
    // rearranged (see positionKey).
    int recordResult(unsigned char list[32], int sideToMove, int result);
    // recordResult for the positions at plies 0 .. min(historyLength,
    // plyLimit) - 1 of game; the game ends at the ply it stood at.
    int learnGame(XQ& game, int result, int plyLimit);
    // Copies the records of another record file whose counters add up to
    // more than 6 into this base.
    int importImage(const char* path);

    // Low-level record access.  findRecord answers the record's offset or -1
    // and leaves the lookup state that writeRecord relies on.
    static int bucketIndex(const PositionKey& key);
    std::int32_t findRecord(const PositionKey& key);
    int readRecord(const PositionKey& key, unsigned char payload[kPayloadSize]);
    int writeRecord(const PositionKey& key, const unsigned char* payload, int length);
    // Links followed by the last findRecord (a looping chain is given up
    // after a few times its length).
    long linksWalked() const { return walked; }

private:
    friend class LearningIndex;

    bool readAt(int fd, long offset, void* data, std::size_t size);
    bool writeAt(int fd, long offset, const void* data, std::size_t size);
    bool ensureExclusive();
    long dataSize();
    long appendOffset();
    bool completeBucketFile(const std::string& name);
    void fail() { damaged = true; }
    void failWith(const std::string& why);

    // Bulk use.
    std::int32_t findInIndex(const PositionKey& key);
    unsigned char* recordAt(std::int32_t offset);
    int writeBatched(std::int32_t offset, bool isNew, const unsigned char record[32]);
    bool mapRecords();
    void unmapRecords();
    void endBulk();

    int hashFd = -1;
    int dataFd = -1;
    int lockFd_ = -1;  // the record file's lock, while this use holds it
    bool exclusive = false;
    bool holdsMutex = false;
    bool damaged = false;
    bool strayTailReported = false;
    std::string dataName, hashName;
    std::string failure_;

    LearningIndex* index_ = nullptr;
    unsigned char* map_ = nullptr;
    long mapSize_ = 0;
    long appendBase_ = 0;
    std::vector<unsigned char> appended_;
    std::vector<unsigned char> buckets_;
    std::vector<std::int32_t> dirtyRecords_;
    std::vector<int> dirtyBuckets_;
    // The last key a bulk use searched for and what it found (-1: none).
    static constexpr std::int32_t kNoLastFound = -2;
    PositionKey lastKey_{};
    std::int32_t lastFound_ = kNoLastFound;

    // Lookup state left by the last findRecord.
    int bucket = 0;
    std::int32_t chainTail = -1;
    std::int32_t foundNext = -1;
    int payloadLength = 0;
    long walked = 0;
};
