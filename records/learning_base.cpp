// The learning database files: bucket table, record chains, the lock that
// lets processes share them, and the bulk operations over them.  Single
// uses read and write at explicit offsets (pread, pwrite); bulk uses go
// through learning_index.cpp.
#include "records/learning_base.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>
#include <vector>

#include "records/big5_texts.h"
#include "records/learning_index.h"
#include "records/little_endian.h"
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

void statsToPayload(const LearningStats& s, unsigned char payload[LearningBase::kPayloadSize]) {
    putLe32(payload, s.wins);
    putLe32(payload + 4, s.losses);
    putLe32(payload + 8, s.draws);
}

LearningStats payloadToStats(const unsigned char payload[LearningBase::kPayloadSize]) {
    LearningStats s;
    s.wins = getLe32(payload);
    s.losses = getLe32(payload + 4);
    s.draws = getLe32(payload + 8);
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

constexpr long kBucketBytes = LearningBase::kBucketBytes;

// The advisory lock of a base, one per record file (device and inode) and
// process: flock() locks belong to an open file, so nested uses of one base
// on one thread share the first one's instead of waiting for themselves.
// Only touched with baseMutex() held.
struct HeldLock {
    dev_t dev;
    ino_t ino;
    int fd;
    int depth;
    bool exclusive;
};
std::vector<HeldLock>& heldLocks() {
    static std::vector<HeldLock> locks;
    return locks;
}

bool lockFd(int fd, bool exclusive) {
    while (::flock(fd, exclusive ? LOCK_EX : LOCK_SH) != 0)
        if (errno != EINTR) return false;
    return true;
}

HeldLock* heldLockOf(int fd) {
    struct stat st;
    if (::fstat(fd, &st) != 0) return nullptr;
    for (HeldLock& l : heldLocks())
        if (l.dev == st.st_dev && l.ino == st.st_ino) return &l;
    return nullptr;
}

// Takes (or joins) the lock of the record file at name; the fd it answers
// stays open as long as the lock is held.
int acquireLock(const std::string& name, bool exclusive, std::string& why) {
    const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        why = std::strerror(errno);
        return -1;
    }
    if (HeldLock* held = heldLockOf(fd)) {
        ::close(fd);
        if (exclusive && !held->exclusive) {
            if (!lockFd(held->fd, true)) {
                why = std::strerror(errno);
                return -1;
            }
            held->exclusive = true;
        }
        ++held->depth;
        return held->fd;
    }
    struct stat st;
    if (::fstat(fd, &st) != 0 || !lockFd(fd, exclusive)) {
        why = std::strerror(errno);
        ::close(fd);
        return -1;
    }
    heldLocks().push_back(HeldLock{st.st_dev, st.st_ino, fd, 1, exclusive});
    return fd;
}

void releaseLock(int fd) {
    auto& locks = heldLocks();
    for (std::size_t i = 0; i < locks.size(); ++i) {
        if (locks[i].fd != fd) continue;
        if (--locks[i].depth == 0) {
            ::close(fd);  // the lock goes with it
            locks.erase(locks.begin() + static_cast<long>(i));
        }
        return;
    }
}

bool upgradeLock(int fd) {
    for (HeldLock& l : heldLocks()) {
        if (l.fd != fd) continue;
        if (!l.exclusive && !lockFd(fd, true)) return false;
        l.exclusive = true;
        return true;
    }
    return false;
}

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

int LearningBase::open(const char* baseName, Access access) {
    // A file-size limit then fails a write with EFBIG, which is reported,
    // instead of ending the program (a window with its game) unannounced.
    static const bool ignoringFileSizeSignal = ::signal(SIGXFSZ, SIG_IGN) != SIG_ERR;
    (void)ignoringFileSizeSignal;
    close();
    baseMutex().lock();
    holdsMutex = true;
    damaged = false;
    strayTailReported = false;
    failure_.clear();
    const std::string base = baseName ? baseName : "";
    hashName = base + ".hash";
    dataName = base + ".data";

    // The record file is never replaced, so it carries the lock; a bucket
    // file that is missing or short is made whole under the exclusive lock.
    struct stat st;
    const bool hashWhole =
        ::stat(hashName.c_str(), &st) == 0 && (!S_ISREG(st.st_mode) || st.st_size >= kBucketBytes);
    exclusive = access == Access::kWrite || !hashWhole;
    std::string why;
    bool ok = createIfMissing(dataName);
    if (!ok) why = std::strerror(errno);
    if (ok) lockFd_ = acquireLock(dataName, exclusive, why);
    ok = ok && lockFd_ >= 0 && completeBucketFile(hashName);
    if (ok) hashFd = ::open(hashName.c_str(), O_RDWR | O_CLOEXEC | O_NOCTTY);
    if (hashFd >= 0) dataFd = ::open(dataName.c_str(), O_RDWR | O_CLOEXEC | O_NOCTTY);
    if (ok && dataFd < 0) why = std::strerror(errno);
    if (!ok || hashFd < 0 || dataFd < 0) {
        std::fprintf(stderr, "cannot open learning files %s %s%s%s\n", hashName.c_str(),
                     dataName.c_str(), why.empty() ? "" : ": ", why.c_str());
        failure_ = "cannot open " + dataName + (why.empty() ? "" : ": " + why);
        close();
        damaged = true;
        return 0;
    }
    return 1;
}

void LearningBase::close() {
    if (index_) flush();
    endBulk();
    if (dataFd >= 0) ::close(dataFd);
    if (hashFd >= 0) ::close(hashFd);
    dataFd = hashFd = -1;
    if (lockFd_ >= 0) releaseLock(lockFd_);
    lockFd_ = -1;
    if (holdsMutex) {
        holdsMutex = false;
        baseMutex().unlock();
    }
}

void LearningBase::failWith(const std::string& why) {
    if (failure_.empty()) failure_ = why;
    fail();
}

bool LearningBase::readAt(int fd, long offset, void* data, std::size_t size) {
    auto* p = static_cast<unsigned char*>(data);
    while (size > 0) {
        const ssize_t n = ::pread(fd, p, size, offset);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        offset += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

bool LearningBase::writeAt(int fd, long offset, const void* data, std::size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    const long start = offset;
    errno = 0;
    while (size > 0) {
        const ssize_t n = ::pwrite(fd, p, size, offset);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            const int error = n < 0 ? errno : ENOSPC;
            const std::string& name = fd == hashFd ? hashName : dataName;
            std::fprintf(stderr, "%s: write error at %ld: %s\n", name.c_str(), start,
                         std::strerror(error));
            failWith(name + ": " + std::strerror(error));
            return false;
        }
        p += n;
        offset += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// A reading use that comes to write waits for the base to itself; what it
// read before may have changed meanwhile, so writers search again after.
bool LearningBase::ensureExclusive() {
    if (exclusive) return true;
    if (!upgradeLock(lockFd_)) {
        failWith(dataName + ": cannot lock it: " + std::strerror(errno));
        return false;
    }
    exclusive = true;
    return true;
}

long LearningBase::dataSize() {
    struct stat st;
    if (::fstat(dataFd, &st) != 0) return -1;
    return static_cast<long>(st.st_size);
}

// A record file whose last append was cut short ends in a part of a record
// that nothing links to; new records start on the next whole slot.
long LearningBase::appendOffset() {
    const long size = index_ ? mapSize_ : dataSize();
    if (size < 0) return -1;
    const long stray = size % kRecordSize;
    const long at = stray == 0 ? size : size - stray + kRecordSize;
    if (stray != 0 && !strayTailReported)
        std::fprintf(stderr, "%s: %ld stray bytes at its end; new records start at %ld\n",
                     dataName.c_str(), stray, at);
    strayTailReported = true;
    return index_ ? at + static_cast<long>(appended_.size()) : at;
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
    if (index_) return findInIndex(key);
    long size = dataSize();
    bucket = bucketIndex(key);
    unsigned char entry[4];
    if (size < 0 || !readAt(hashFd, 4L * bucket, entry, 4)) {
        std::fprintf(stderr, "read error %d %d\n", bucket, -1);
        failWith(hashName + ": read error");
        return -1;
    }
    std::int32_t offset = getLe32(entry);
    chainTail = offset;
    walked = 0;
    // Brent's cycle check: the walk compares each link with a mark that
    // moves ahead at every power of two, so a loop is seen within a few
    // times the chain's length, with no memory of the records visited.
    std::int32_t mark = offset;
    long power = 1, sinceMark = 0;
    while (offset != -1) {
        // A record another writer appended after the size was taken is
        // read, not taken for damage.
        if (offset >= 0 && offset > size - 28) size = dataSize();
        if (offset < 0 || offset > size - 28) {
            std::fprintf(stderr, "key offset %d %d\n", offset, static_cast<int>(size));
            failWith(dataName + ": damaged (a link past its end)");
            return -1;
        }
        // A link into the middle of a record: writing there would cut into
        // its neighbours.
        if (offset % kRecordSize != 0) {
            std::fprintf(stderr, "my_offset error %d\n", offset);
            failWith(dataName + ": damaged (a link into the middle of a record)");
            return -1;
        }
        unsigned char head[20];
        if (!readAt(dataFd, offset, head, sizeof head)) {
            std::fprintf(stderr, "read error %d %d\n", bucket, offset);
            failWith(dataName + ": read error");
            return -1;
        }
        if (std::memcmp(head, key.bytes, 16) == 0) {
            payloadLength = kPayloadSize;
            foundNext = getLe32(head + 16);
            return offset;
        }
        chainTail = offset;
        offset = getLe32(head + 16);
        ++walked;
        if (offset == mark) {
            std::fprintf(stderr, "chain loop %d %d\n", bucket, offset);
            failWith(dataName + ": damaged (a chain that loops)");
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
    if (index_) {
        std::memcpy(payload, recordAt(offset) + 20, kPayloadSize);
        return 1;
    }
    // A record cut short at the end of the file is as damaged as a bad link.
    if (!readAt(dataFd, offset + 20L, payload, static_cast<std::size_t>(payloadLength))) {
        std::fprintf(stderr, "read error %d %d\n", bucket, offset);
        failWith(dataName + ": read error");
        return 0;
    }
    return 1;
}

int LearningBase::writeRecord(const PositionKey& key, const unsigned char* payload, int length) {
    if (length < 0 || length > kPayloadSize) {
        std::fprintf(stderr, "DL\n");
        return 0;
    }
    if (usable() && !ensureExclusive()) return 0;
    std::int32_t offset = findRecord(key);
    if (!usable()) return 0;
    const bool isNew = offset < 0;
    // findRecord has checked every offset of the chain, so the record and
    // the link to a new one both lie on whole slots.
    if (isNew) {
        const long at = appendOffset();
        if (at < 0 || at > INT32_MAX - kRecordSize) {
            std::fprintf(stderr, "key offset %ld %ld\n", at, at);
            failWith(dataName + ": the record file is full (2 GB)");
            return 0;
        }
        offset = static_cast<std::int32_t>(at);
    }

    unsigned char record[kRecordSize] = {};
    std::memcpy(record, key.bytes, 16);
    putLe32(record + 16, foundNext);
    std::memcpy(record + 20, payload, static_cast<std::size_t>(length));
    if (index_) return writeBatched(offset, isNew, record);
    // The record goes down before the link to it, so a write cut short
    // leaves an unlinked record rather than a link past the end.
    if (!writeAt(dataFd, offset, record, sizeof record)) return 0;
    if (isNew) {
        unsigned char link[4];
        putLe32(link, offset);
        const bool linked = chainTail == -1 ? writeAt(hashFd, 4L * bucket, link, 4)
                                            : writeAt(dataFd, chainTail + 16L, link, 4);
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
    // One batch for the whole file, written at the end.
    LearningIndex index;
    const bool bulk = index_ == nullptr;
    int ok = !bulk || attach(index);
    unsigned char record[kRecordSize];
    for (long i = 0; ok && i < count && std::fread(record, sizeof record, 1, f) == 1; ++i) {
        const std::int64_t games = static_cast<std::int64_t>(getLe32(record + 20)) +
                                   getLe32(record + 24) + getLe32(record + 28);
        if (games <= 6) continue;
        std::printf("%d %d\n", static_cast<int>(i), getLe32(record + 20));
        PositionKey key;
        std::memcpy(key.bytes, record, 16);
        ok = writeRecord(key, record + 20, kPayloadSize);
    }
    std::fclose(f);
    if (bulk && index_) {
        ok = flush() && ok;
        endBulk();
    }
    return ok;
}
