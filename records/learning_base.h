// LearningBase: the learning database of positions with their win, loss and
// draw counts, seen from the side to move, kept in two files "<base>.hash"
// (65,536 bucket offsets) and "<base>.data" (32-byte records chained per
// bucket).  The program uses the base name "open".  A base is opened for one
// use and closed right after; while a LearningBase is open, open() on any
// other thread waits for its close(), so readers never meet half-written
// records.  Do not take other locks (the GUI lock) while a base is open.
// A damaged or unopenable base reports on standard error and then answers
// "no record" and writes nothing for the rest of that use.  What can be
// mended is mended: a bucket file cut short is completed with empty buckets,
// a record file with a stray tail gets its new records on whole slots.
#pragma once

#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>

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

class LearningBase {
public:
    static constexpr int kBucketCount = 65536;
    static constexpr int kRecordSize = 32;
    static constexpr int kPayloadSize = 12;

    LearningBase() = default;
    ~LearningBase() { close(); }
    LearningBase(const LearningBase&) = delete;
    LearningBase& operator=(const LearningBase&) = delete;

    // Opens (creating when missing) "<baseName>.hash" and "<baseName>.data".
    // 1 when the base can be used; 0 when it cannot (it is then neither read
    // nor written until the next open).  Always pair with close().
    int open(const char* baseName);
    void close();
    bool usable() const { return dataFile != nullptr && !damaged; }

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
    bool readAt(std::FILE* f, long offset, void* data, std::size_t size);
    bool writeAt(std::FILE* f, long offset, const void* data, std::size_t size);
    long dataSize();
    long appendOffset();
    bool completeBucketFile(const std::string& name);
    void fail() { damaged = true; }

    std::FILE* hashFile = nullptr;
    std::FILE* dataFile = nullptr;
    bool holdsLock = false;
    bool damaged = false;
    bool strayTailReported = false;
    std::string dataName;

    // Lookup state left by the last findRecord.
    int bucket = 0;
    std::int32_t chainTail = -1;
    std::int32_t foundNext = -1;
    int payloadLength = 0;
    long walked = 0;
};
