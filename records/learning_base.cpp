// The learning database files: bucket table, record chains, and the bulk
// operations over them.  Every read and write seeks first, so one stream
// can switch between reading and writing.
#include "records/learning_base.h"

#include <sys/stat.h>
#include <unistd.h>

#include <mutex>

#include "records/big5_texts.h"
#include "records/safe_file.h"

namespace {

// Held from a successful open() to close(), by one LearningBase at a time.
// Recursive so that one thread opening a second base does not hang itself.
std::recursive_mutex& baseMutex() {
    static std::recursive_mutex m;
    return m;
}

constexpr std::uint32_t kMultiplier[16] = {2213717, 4424134, 1417452, 6754133, 8977143, 5589417,
                                           4793167, 7771436, 4914274, 6256747, 7097111, 6541323,
                                           8484561, 8390239, 1744147, 1261732};

void putInt(unsigned char* p, std::int32_t v) {
    const std::uint32_t u = static_cast<std::uint32_t>(v);
    for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(u >> (8 * i));
}

std::int32_t getInt(const unsigned char* p) {
    std::uint32_t u = 0;
    for (int i = 0; i < 4; ++i) u |= static_cast<std::uint32_t>(p[i]) << (8 * i);
    return static_cast<std::int32_t>(u);
}

void statsToPayload(const LearningStats& s, unsigned char payload[LearningBase::kPayloadSize]) {
    putInt(payload, s.wins);
    putInt(payload + 4, s.losses);
    putInt(payload + 8, s.draws);
}

LearningStats payloadToStats(const unsigned char payload[LearningBase::kPayloadSize]) {
    LearningStats s;
    s.wins = getInt(payload);
    s.losses = getInt(payload + 4);
    s.draws = getInt(payload + 8);
    s.total = saturatedCount(static_cast<std::int64_t>(s.wins) + s.losses + s.draws);
    return s;
}

PositionKey keyOf(const XQ& xq) {
    unsigned char list[32];
    int side = 0;
    xq.exportLocations(list, side);
    return positionKey(list, side);
}

bool createIfMissing(const std::string& name) {
    std::FILE* f = std::fopen(name.c_str(), "a+");
    if (!f) return false;
    std::fclose(f);
    return true;
}

// Reads are a few bytes at scattered offsets, each after a seek, so a stream
// buffer would only refill 4 KiB per read; and a record then goes out whole
// in one write.
std::FILE* unbuffered(std::FILE* f) {
    if (f) std::setvbuf(f, nullptr, _IONBF, 0);
    return f;
}

constexpr long kBucketBytes = LearningBase::kBucketCount * 4L;

// Empty buckets (-1) for the byte range [from, kBucketBytes) of f.
bool writeEmptyBuckets(std::FILE* f, long from) {
    unsigned char empty[4 * 1024];
    std::memset(empty, 0xFF, sizeof empty);
    if (std::fseek(f, from, SEEK_SET) != 0) return false;
    for (long left = kBucketBytes - from; left > 0;) {
        const std::size_t n = static_cast<std::size_t>(left < 4096 ? left : 4096);
        if (std::fwrite(empty, 1, n, f) != n) return false;
        left -= static_cast<long>(n);
    }
    return true;
}

}  // namespace

// A missing table is made whole before it appears under its name; one that
// a full disk or a kill cut short gets its missing buckets as empty ones
// (the links that were cut are lost either way).
bool LearningBase::completeBucketFile(const std::string& name) {
    struct stat st;
    if (::stat(name.c_str(), &st) != 0 || (S_ISREG(st.st_mode) && st.st_size == 0)) {
        std::fprintf(stderr, "creating hash file\n");
        const std::string why =
            safe_file::replaceFile(name, [](std::FILE* f) { return writeEmptyBuckets(f, 0); });
        if (!why.empty()) std::fprintf(stderr, "%s: %s\n", name.c_str(), why.c_str());
        return why.empty();
    }
    if (!S_ISREG(st.st_mode) || st.st_size >= kBucketBytes) return true;
    std::FILE* f = std::fopen(name.c_str(), "rb+");
    if (!f) return true;  // the open that follows reports it
    const long whole = static_cast<long>(st.st_size) / 4 * 4;
    std::fprintf(stderr, "%s: %ld of %ld bytes; the missing buckets were made empty\n",
                 name.c_str(), static_cast<long>(st.st_size), kBucketBytes);
    bool ok = ::ftruncate(::fileno(f), whole) == 0 && writeEmptyBuckets(f, whole);
    ok = ok && std::fflush(f) == 0 && ::fsync(::fileno(f)) == 0;
    ok = std::fclose(f) == 0 && ok;
    if (!ok) std::fprintf(stderr, "%s: cannot complete it\n", name.c_str());
    return ok;
}

int LearningBase::open(const char* baseName) {
    close();
    baseMutex().lock();
    holdsLock = true;
    damaged = false;
    strayTailReported = false;
    const std::string base = baseName ? baseName : "";
    const std::string hashName = base + ".hash";
    dataName = base + ".data";

    const bool ok = completeBucketFile(hashName) && createIfMissing(dataName);
    if (ok) hashFile = unbuffered(std::fopen(hashName.c_str(), "rb+"));
    if (hashFile) dataFile = unbuffered(std::fopen(dataName.c_str(), "rb+"));
    if (!ok || !hashFile || !dataFile) {
        std::fprintf(stderr, "cannot open learning files %s %s\n", hashName.c_str(),
                     dataName.c_str());
        close();
        return 0;
    }
    return 1;
}

void LearningBase::close() {
    if (dataFile) std::fclose(dataFile);
    if (hashFile) std::fclose(hashFile);
    dataFile = hashFile = nullptr;
    if (holdsLock) {
        holdsLock = false;
        baseMutex().unlock();
    }
}

bool LearningBase::readAt(std::FILE* f, long offset, void* data, std::size_t size) {
    return std::fseek(f, offset, SEEK_SET) == 0 && std::fread(data, 1, size, f) == size;
}

bool LearningBase::writeAt(std::FILE* f, long offset, const void* data, std::size_t size) {
    if (std::fseek(f, offset, SEEK_SET) == 0 && std::fwrite(data, 1, size, f) == size) return true;
    std::fprintf(stderr, "write error %ld\n", offset);
    fail();
    return false;
}

long LearningBase::dataSize() {
    if (std::fseek(dataFile, 0, SEEK_END) != 0) return -1;
    return std::ftell(dataFile);
}

// A record file whose last append was cut short ends in a part of a record
// that nothing links to; new records start on the next whole slot.
long LearningBase::appendOffset() {
    const long size = dataSize();
    if (size < 0) return -1;
    const long stray = size % kRecordSize;
    if (stray == 0) return size;
    const long at = size - stray + kRecordSize;
    if (!strayTailReported)
        std::fprintf(stderr, "%s: %ld stray bytes at its end; new records start at %ld\n",
                     dataName.c_str(), stray, at);
    strayTailReported = true;
    return at;
}

int LearningBase::bucketIndex(const PositionKey& key) {
    std::uint32_t sum = 0;
    for (int i = 0; i < 16; ++i) sum += key.bytes[i] * kMultiplier[i];
    return static_cast<int>(sum % kBucketCount);
}

std::int32_t LearningBase::findRecord(const PositionKey& key) {
    foundNext = -1;
    chainTail = -1;
    if (!usable()) return -1;
    const long size = dataSize();
    bucket = bucketIndex(key);
    unsigned char entry[4];
    if (size < 0 || !readAt(hashFile, 4L * bucket, entry, 4)) {
        std::fprintf(stderr, "read error %d %d\n", bucket, -1);
        fail();
        return -1;
    }
    std::int32_t offset = getInt(entry);
    chainTail = offset;
    walked = 0;
    // Brent's cycle check: the walk compares each link with a mark that
    // moves ahead at every power of two, so a loop is seen within a few
    // times the chain's length, with no memory of the records visited.
    std::int32_t mark = offset;
    long power = 1, sinceMark = 0;
    while (offset != -1) {
        if (offset < 0 || offset > size - 28) {
            std::fprintf(stderr, "key offset %d %d\n", offset, static_cast<int>(size));
            fail();
            return -1;
        }
        // A link into the middle of a record: writing there would cut into
        // its neighbours.
        if (offset % kRecordSize != 0) {
            std::fprintf(stderr, "my_offset error %d\n", offset);
            fail();
            return -1;
        }
        unsigned char head[20];
        if (!readAt(dataFile, offset, head, sizeof head)) {
            std::fprintf(stderr, "read error %d %d\n", bucket, offset);
            fail();
            return -1;
        }
        if (std::memcmp(head, key.bytes, 16) == 0) {
            payloadLength = kPayloadSize;
            foundNext = getInt(head + 16);
            return offset;
        }
        chainTail = offset;
        offset = getInt(head + 16);
        ++walked;
        if (offset == mark) {
            std::fprintf(stderr, "chain loop %d %d\n", bucket, offset);
            fail();
            return -1;
        }
        if (++sinceMark == power) {
            mark = offset;
            power *= 2;
            sinceMark = 0;
        }
    }
    foundNext = -1;
    return -1;
}

int LearningBase::readRecord(const PositionKey& key, unsigned char payload[kPayloadSize]) {
    const std::int32_t offset = findRecord(key);
    if (offset < 0) return 0;
    // A record cut short at the end of the file is as damaged as a bad link.
    if (!readAt(dataFile, offset + 20L, payload, static_cast<std::size_t>(payloadLength))) {
        std::fprintf(stderr, "read error %d %d\n", bucket, offset);
        fail();
        return 0;
    }
    return 1;
}

int LearningBase::writeRecord(const PositionKey& key, const unsigned char* payload, int length) {
    if (length < 0 || length > kPayloadSize) {
        std::fprintf(stderr, "DL\n");
        return 0;
    }
    std::int32_t offset = findRecord(key);
    if (!usable()) return 0;
    const bool isNew = offset < 0;
    // findRecord has checked every offset of the chain, so the record and
    // the link to a new one both lie on whole slots.
    if (isNew) {
        const long at = appendOffset();
        if (at < 0 || at > INT32_MAX - kRecordSize) {
            std::fprintf(stderr, "key offset %ld %ld\n", at, at);
            fail();
            return 0;
        }
        offset = static_cast<std::int32_t>(at);
    }

    unsigned char record[kRecordSize] = {};
    std::memcpy(record, key.bytes, 16);
    putInt(record + 16, foundNext);
    std::memcpy(record + 20, payload, static_cast<std::size_t>(length));
    // The record goes down before the link to it, so a write cut short
    // leaves an unlinked record rather than a link past the end.
    if (!writeAt(dataFile, offset, record, sizeof record)) return 0;
    if (isNew) {
        unsigned char link[4];
        putInt(link, offset);
        const bool linked = chainTail == -1 ? writeAt(hashFile, 4L * bucket, link, 4)
                                            : writeAt(dataFile, chainTail + 16L, link, 4);
        if (!linked) return 0;
    }
    return 1;
}

int LearningBase::lookup(const XQ& xq, LearningStats& stats) {
    stats = LearningStats();
    unsigned char payload[kPayloadSize];
    if (!readRecord(keyOf(xq), payload)) return 0;
    stats = payloadToStats(payload);
    return 1;
}

int LearningBase::store(const XQ& xq, const LearningStats& stats) {
    unsigned char payload[kPayloadSize];
    statsToPayload(stats, payload);
    return writeRecord(keyOf(xq), payload, kPayloadSize);
}

int LearningBase::recordResult(unsigned char list[32], int sideToMove, int result) {
    const PositionKey key = positionKey(list, sideToMove);
    unsigned char payload[kPayloadSize] = {};
    readRecord(key, payload);
    if (!usable()) return 0;
    LearningStats s = payloadToStats(payload);
    if (sideToMove == 1 && result != 2) result = 1 - result;
    if (result < 0 || result > 2) {
        std::fprintf(stderr, "ErrorResult:%d\n", result);
    } else if (s.draws >= 0) {
        std::int32_t* counter[3] = {&s.wins, &s.losses, &s.draws};
        *counter[result] = saturatedCount(static_cast<std::int64_t>(*counter[result]) + 1);
    }
    statsToPayload(s, payload);
    return writeRecord(key, payload, kPayloadSize);
}

int LearningBase::learnGame(XQ& game, int result, int plyLimit) {
    const int count = game.historyLength < plyLimit ? game.historyLength : plyLimit;
    if (count <= 0 || !usable()) return 0;
    const int keptPly = game.ply;
    game.gotoStart();
    int ok = 1;
    do {
        unsigned char list[32];
        int side = 0;
        game.exportLocations(list, side);
        ok = recordResult(list, side, result);
    } while (ok && game.stepForward() && game.ply < count);
    game.gotoPly(keptPly);
    return ok;
}

int LearningBase::importImage(const char* path) {
    if (!usable()) return 0;
    std::string why = "no file name";
    std::FILE* f = path ? safe_file::openRegularFile(path, 0, why) : nullptr;
    if (!f) {
        std::fprintf(stderr, "cannot open %s: %s\n", path ? path : "", why.c_str());
        return 0;
    }
    std::fseek(f, 0, SEEK_END);
    const long count = std::ftell(f) / kRecordSize;
    std::printf(big5::kTotalImages, static_cast<int>(count));
    std::fseek(f, 0, SEEK_SET);
    int ok = 1;
    unsigned char record[kRecordSize];
    for (long i = 0; ok && i < count && std::fread(record, sizeof record, 1, f) == 1; ++i) {
        const std::int64_t games = static_cast<std::int64_t>(getInt(record + 20)) +
                                   getInt(record + 24) + getInt(record + 28);
        if (games <= 6) continue;
        std::printf("%d %d\n", static_cast<int>(i), getInt(record + 20));
        PositionKey key;
        std::memcpy(key.bytes, record, 16);
        ok = writeRecord(key, record + 20, kPayloadSize);
    }
    std::fclose(f);
    return ok;
}
