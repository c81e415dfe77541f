// The learning database files, byte for byte, and how a base behaves when
// its files are damaged, cannot be opened or are used from two threads.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>

#include <atomic>
#include <limits>
#include <thread>

#include "records/big5_texts.h"
#include "records/learning_base.h"
#include "records_test_util.h"
#include "tests/support/learning_stats.h"

namespace {

using testing::internal::CaptureStderr;
using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStderr;
using testing::internal::GetCapturedStdout;

constexpr int kStartBucket = 4090;

::testing::AssertionResult sameStats(const LearningStats& a, const LearningStats& b) {
    if (a.wins == b.wins && a.losses == b.losses && a.draws == b.draws && a.total == b.total)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "got " << a.wins << "/" << a.losses << "/" << a.draws << "/" << a.total << ", want "
           << b.wins << "/" << b.losses << "/" << b.draws << "/" << b.total;
}

PositionKey startKey() {
    unsigned char list[32];
    int side;
    XQ().exportLocations(list, side);
    return positionKey(list, side);
}

// Another key in the bucket of the starting position.
PositionKey keyInStartBucket(int nth) {
    PositionKey k = startKey();
    for (std::uint32_t i = 1; i != 0; ++i) {
        for (int b = 0; b < 4; ++b) k.bytes[12 + b] = static_cast<unsigned char>(i >> (8 * b));
        if (k != startKey() && LearningBase::bucketIndex(k) == kStartBucket && nth-- == 0) return k;
    }
    ADD_FAILURE() << "no key in the bucket";
    return k;
}

std::int32_t intAt(const Bytes& b, std::size_t offset) {
    return static_cast<std::int32_t>(b[offset] | b[offset + 1] << 8 | b[offset + 2] << 16 |
                                     static_cast<std::uint32_t>(b[offset + 3]) << 24);
}

void putIntAt(Bytes& b, std::size_t offset, std::int32_t v) {
    for (int i = 0; i < 4; ++i)
        b[offset + i] = static_cast<unsigned char>(static_cast<std::uint32_t>(v) >> (8 * i));
}

class LearningBaseTest : public ScratchDir {
protected:
    std::string base() const { return at("open"); }
    Bytes hash() const { return readBytes(at("open.hash")); }
    Bytes data() const { return readBytes(at("open.data")); }

    void storeOnce(const XQ& g, const LearningStats& s) {
        LearningBase lb;
        ASSERT_EQ(lb.open(base().c_str()), 1);
        ASSERT_EQ(lb.store(g, s), 1);
        lb.close();
    }
    LearningStats lookupOnce(const XQ& g, int expectFound) {
        LearningBase lb;
        EXPECT_EQ(lb.open(base().c_str()), 1);
        LearningStats s = stats(7, 7, 7);
        EXPECT_EQ(lb.lookup(g, s), expectFound);
        return s;
    }
};

TEST_F(LearningBaseTest, OpenCreatesTheFilesOnce) {
    LearningBase lb;
    CaptureStderr();
    ASSERT_EQ(lb.open(base().c_str()), 1);
    EXPECT_EQ(GetCapturedStderr(), "creating hash file\n");
    LearningStats s = stats(5, 5, 5);
    EXPECT_EQ(lb.lookup(XQ(), s), 0);
    EXPECT_TRUE(sameStats(s, stats(0, 0, 0)));
    lb.close();

    EXPECT_EQ(hash(), Bytes(262144, 0xFF));
    EXPECT_TRUE(fileExists(at("open.data")));
    EXPECT_TRUE(data().empty());

    storeOnce(XQ(), stats(1, 2, 3));
    const Bytes h = hash(), d = data();
    CaptureStderr();
    ASSERT_EQ(lb.open(base().c_str()), 1);
    lb.close();
    EXPECT_EQ(GetCapturedStderr(), "");
    EXPECT_EQ(hash(), h);
    EXPECT_EQ(data(), d);
}

TEST_F(LearningBaseTest, GoodVerdictOnTheStartGivesTheseBytes) {
    storeOnce(XQ(), stats(0, 1000, -1));
    const Bytes expected = {0x9A, 0x71, 0x07, 0x71, 0x60, 0x05, 0xE3, 0xBC, 0x9A, 0x71, 0x07,
                            0x71, 0x60, 0x05, 0xE3, 0xBC, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00,
                            0x00, 0x00, 0xE8, 0x03, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF};
    EXPECT_EQ(data(), expected);
    Bytes wantHash(262144, 0xFF);
    putIntAt(wantHash, 4 * kStartBucket, 0);
    EXPECT_EQ(hash(), wantHash);
    // A hand-set record counts one game less than its two counters.
    EXPECT_TRUE(sameStats(lookupOnce(XQ(), 1), stats(0, 1000, -1)));
    EXPECT_EQ(lookupOnce(XQ(), 1).total, 999);

    // Storing again rewrites the record in place.
    storeOnce(XQ(), stats(4, 5, 6));
    EXPECT_EQ(data().size(), 32u);
    EXPECT_TRUE(sameStats(lookupOnce(XQ(), 1), stats(4, 5, 6)));
}

TEST_F(LearningBaseTest, KeysOfOneBucketFormAChainInOrderOfCreation) {
    storeOnce(XQ(), stats(1, 1, 1));
    const PositionKey second = keyInStartBucket(0), third = keyInStartBucket(1);
    const unsigned char payload2[12] = {2}, payload3[5] = {3, 0, 0, 0, 9};
    {
        LearningBase lb;
        ASSERT_EQ(lb.open(base().c_str()), 1);
        ASSERT_EQ(lb.writeRecord(second, payload2, 12), 1);
        ASSERT_EQ(lb.writeRecord(third, payload3, 5), 1);  // short payloads are padded with zeros
        CaptureStderr();
        EXPECT_EQ(lb.writeRecord(third, payload3, 13), 0);
        EXPECT_EQ(GetCapturedStderr(), "DL\n");
        EXPECT_EQ(lb.findRecord(startKey()), 0);
        EXPECT_EQ(lb.findRecord(second), 32);
        EXPECT_EQ(lb.findRecord(third), 64);
        unsigned char got[12];
        ASSERT_EQ(lb.readRecord(third, got), 1);
        EXPECT_EQ(Bytes(got, got + 12), Bytes({3, 0, 0, 0, 9, 0, 0, 0, 0, 0, 0, 0}));
    }
    const Bytes d = data();
    ASSERT_EQ(d.size(), 96u);
    EXPECT_EQ(intAt(hash(), 4 * kStartBucket), 0);
    EXPECT_EQ(intAt(d, 16), 32);
    EXPECT_EQ(intAt(d, 48), 64);
    EXPECT_EQ(intAt(d, 80), -1);
    EXPECT_EQ(Bytes(d.begin() + 32, d.begin() + 48), Bytes(second.bytes, second.bytes + 16));
}

// A record file whose last append was cut short ends in a stray part of a
// record: new records go to the next whole slots, said once per use.
TEST_F(LearningBaseTest, StrayTailGetsNewRecordsOnWholeSlots) {
    storeOnce(XQ(), stats(1, 1, 1));
    Bytes d = data();
    d.resize(40, 0xAA);
    writeBytes(at("open.data"), d);
    const PositionKey second = keyInStartBucket(0), third = keyInStartBucket(1);
    const unsigned char payload[12] = {5};
    LearningBase lb;
    ASSERT_EQ(lb.open(base().c_str()), 1);
    CaptureStderr();
    EXPECT_EQ(lb.writeRecord(second, payload, 12), 1);
    EXPECT_EQ(lb.writeRecord(third, payload, 12), 1);
    EXPECT_EQ(GetCapturedStderr(),
              at("open.data") + ": 8 stray bytes at its end; new records start at 64\n");
    EXPECT_EQ(lb.findRecord(second), 64);
    EXPECT_EQ(lb.findRecord(third), 96);
    LearningStats s;
    EXPECT_EQ(lb.lookup(XQ(), s), 1);
    lb.close();
    const Bytes after = data();
    ASSERT_EQ(after.size(), 128u);
    EXPECT_EQ(Bytes(after.begin() + 20, after.begin() + 40), Bytes(d.begin() + 20, d.end()))
        << "the stray bytes stay as they were";
    EXPECT_EQ(intAt(after, 16), 64);
    EXPECT_EQ(intAt(after, 80), 96);
}

TEST_F(LearningBaseTest, MirrorAndColourTwinFindOneRecord) {
    XQ left;
    ASSERT_EQ(left.makeMove(19, 22, XQ::kValidate), 1);
    storeOnce(left, stats(3, 4, 5));

    XQ right;
    ASSERT_EQ(right.makeMove(25, 22, XQ::kValidate), 1);
    EXPECT_TRUE(sameStats(lookupOnce(right, 1), stats(3, 4, 5)));

    unsigned char list[32], twin[32];
    int side;
    left.exportLocations(list, side);
    for (int k = 0; k < 32; ++k)
        twin[k ^ 1] = list[k] == 255 ? 255 : static_cast<unsigned char>(89 - list[k]);
    XQ reversed;
    reversed.loadLocations(twin);  // red to move: the other side
    EXPECT_TRUE(sameStats(lookupOnce(reversed, 1), stats(3, 4, 5)));
    EXPECT_EQ(data().size(), 32u);
}

TEST_F(LearningBaseTest, RecordResultCountsFromTheSideToMove) {
    struct Case {
        const char* what;
        int side, result;
        LearningStats before;  // draws -2: no record yet
        LearningStats after;
        const char* message;
    };
    const Case cases[] = {
        {"red to move, red won", 0, 0, stats(0, 0, -2), stats(1, 0, 0), ""},
        {"black to move, red won", 1, 0, stats(2, 3, 4), stats(2, 4, 4), ""},
        {"black to move, black won", 1, 1, stats(2, 3, 4), stats(3, 3, 4), ""},
        {"red to move, black won", 0, 1, stats(2, 3, 4), stats(2, 4, 4), ""},
        {"draw, red to move", 0, 2, stats(2, 3, 4), stats(2, 3, 5), ""},
        {"draw, black to move", 1, 2, stats(2, 3, 4), stats(2, 3, 5), ""},
        {"set by hand", 0, 0, stats(0, 1000, -1), stats(0, 1000, -1), ""},
        {"unknown result, new record", 0, 3, stats(0, 0, -2), stats(0, 0, 0), "ErrorResult:3\n"},
        {"unknown result flipped", 1, 5, stats(2, 3, 4), stats(2, 3, 4), "ErrorResult:-4\n"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string name = at("case" + std::to_string(n++));
        LearningBase lb;
        CaptureStderr();
        ASSERT_EQ(lb.open(name.c_str()), 1);
        GetCapturedStderr();
        unsigned char list[32];
        int unused;
        XQ().exportLocations(list, unused);
        const PositionKey key = positionKey(list, c.side);
        if (c.before.draws != -2) {
            unsigned char payload[12];
            std::memcpy(payload, &c.before.wins, 4);
            std::memcpy(payload + 4, &c.before.losses, 4);
            std::memcpy(payload + 8, &c.before.draws, 4);
            ASSERT_EQ(lb.writeRecord(key, payload, 12), 1);
        }
        XQ().exportLocations(list, unused);
        CaptureStderr();
        EXPECT_EQ(lb.recordResult(list, c.side, c.result), 1);
        EXPECT_EQ(GetCapturedStderr(), c.message);
        XQ g;
        if (c.side == 1) g.passMove();
        LearningStats s;
        EXPECT_EQ(lb.lookup(g, s), 1);
        EXPECT_TRUE(sameStats(s, c.after));
    }
}

TEST_F(LearningBaseTest, LearnGameCountsThePliesBelowTheLimit) {
    XQ g;
    const unsigned char moves[4][2] = {{19, 22}, {70, 67}, {1, 20}, {88, 69}};
    for (auto& m : moves) ASSERT_EQ(g.makeMove(m[0], m[1], XQ::kValidate), 1);
    g.gotoPly(1);
    XQ before = g;

    LearningBase lb;
    ASSERT_EQ(lb.open(base().c_str()), 1);
    EXPECT_EQ(lb.learnGame(g, 0, 0), 0);
    XQ empty;
    EXPECT_EQ(lb.learnGame(empty, 0, 10), 0);
    EXPECT_TRUE(data().empty());

    EXPECT_EQ(lb.learnGame(g, 0, 3), 1);
    EXPECT_EQ(g.ply, 1);
    EXPECT_EQ(std::memcmp(g.board, before.board, sizeof g.board), 0);
    EXPECT_EQ(g.historyLength, 4);
    lb.close();
    EXPECT_EQ(data().size(), 3u * 32);

    // Red won: red to move won from plies 0 and 2, black to move lost at ply 1.
    XQ walk;
    const LearningStats expected[3] = {stats(1, 0, 0), stats(0, 1, 0), stats(1, 0, 0)};
    for (int p = 0; p < 4; ++p) {
        SCOPED_TRACE(p);
        LearningStats s = lookupOnce(walk, p < 3 ? 1 : 0);
        if (p < 3) {
            EXPECT_TRUE(sameStats(s, expected[p]));
        }
        walk.makeMove(moves[p][0], moves[p][1], XQ::kValidate);
    }
}

TEST_F(LearningBaseTest, ImportCopiesOnlyWellFilledRecords) {
    // Source: the start with 3 games, the cannon opening with 7.
    const std::string source = at("src");
    XQ cannon;
    cannon.makeMove(19, 22, XQ::kValidate);
    {
        LearningBase lb;
        CaptureStderr();
        ASSERT_EQ(lb.open(source.c_str()), 1);
        GetCapturedStderr();
        ASSERT_EQ(lb.store(XQ(), stats(1, 1, 1)), 1);
        ASSERT_EQ(lb.store(cannon, stats(5, 2, 0)), 1);
    }
    LearningBase lb;
    CaptureStderr();
    ASSERT_EQ(lb.open(base().c_str()), 1);
    EXPECT_EQ(lb.importImage(at("missing.data").c_str()), 0);
    GetCapturedStderr();
    CaptureStdout();
    EXPECT_EQ(lb.importImage((source + ".data").c_str()), 1);
    char want[64];
    std::snprintf(want, sizeof want, big5::kTotalImages, 2);
    EXPECT_EQ(GetCapturedStdout(), std::string(want) + "1 5\n");
    LearningStats s;
    EXPECT_EQ(lb.lookup(XQ(), s), 0);
    EXPECT_EQ(lb.lookup(cannon, s), 1);
    EXPECT_TRUE(sameStats(s, stats(5, 2, 0)));
    lb.close();
    EXPECT_EQ(data().size(), 32u);
    EXPECT_EQ(intAt(data(), 16), -1);  // the source's own link is not copied
}

// Each case damages a base holding the start position's record and then
// uses it: the use fails with a message, and nothing is written.
TEST_F(LearningBaseTest, DamagedBaseFailsTheUseAndWritesNothing) {
    struct Case {
        const char* what;
        void (*damage)(Bytes& hash, Bytes& data);
        const char* message;
    };
    const Case cases[] = {
        {"bucket offset past the end",
         [](Bytes& h, Bytes&) { putIntAt(h, 4 * kStartBucket, 1000); }, "key offset 1000 32\n"},
        {"negative bucket offset", [](Bytes& h, Bytes&) { putIntAt(h, 4 * kStartBucket, -5); },
         "key offset -5 32\n"},
        {"record file cut inside the key", [](Bytes&, Bytes& d) { d.resize(24); },
         "key offset 0 24\n"},
        {"record file cut inside the payload", [](Bytes&, Bytes& d) { d.resize(30); },
         "read error 4090 0\n"},
        {"next field past the end",
         [](Bytes&, Bytes& d) {
             d[0] ^= 1;
             putIntAt(d, 16, 64);
         },
         "key offset 64 32\n"},
        {"chain that loops",
         [](Bytes&, Bytes& d) {
             d[0] ^= 1;
             putIntAt(d, 16, 0);
         },
         "chain loop 4090 0\n"},
        {"bucket into the middle of a record",
         [](Bytes& h, Bytes& d) {
             d.resize(64);
             putIntAt(h, 4 * kStartBucket, 8);
         },
         "my_offset error 8\n"},
        {"next field into the middle of a record",
         [](Bytes&, Bytes& d) {
             d[0] ^= 1;
             d.resize(96);
             putIntAt(d, 16, 40);
         },
         "my_offset error 40\n"},
    };
    XQ cannon;
    cannon.makeMove(19, 22, XQ::kValidate);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::remove(at("open.hash").c_str());
        std::remove(at("open.data").c_str());
        CaptureStderr();
        storeOnce(XQ(), stats(1, 2, 3));
        GetCapturedStderr();
        Bytes h = hash(), d = data();
        c.damage(h, d);
        writeBytes(at("open.hash"), h);
        writeBytes(at("open.data"), d);

        LearningBase lb;
        ASSERT_EQ(lb.open(base().c_str()), 1);
        LearningStats s = stats(9, 9, 9);
        CaptureStderr();
        EXPECT_EQ(lb.lookup(XQ(), s), 0);
        EXPECT_EQ(GetCapturedStderr(), c.message);
        EXPECT_TRUE(sameStats(s, stats(0, 0, 0)));
        EXPECT_FALSE(lb.usable());
        // The rest of this use touches nothing, even a sound chain.
        CaptureStderr();
        EXPECT_EQ(lb.store(XQ(), stats(1, 1, 1)), 0);
        EXPECT_EQ(lb.store(cannon, stats(1, 1, 1)), 0);
        EXPECT_EQ(lb.lookup(cannon, s), 0);
        unsigned char list[32];
        int side;
        XQ().exportLocations(list, side);
        EXPECT_EQ(lb.recordResult(list, side, 0), 0);
        XQ game = cannon;
        EXPECT_EQ(lb.learnGame(game, 0, 5), 0);
        EXPECT_EQ(GetCapturedStderr(), "");
        lb.close();
        EXPECT_EQ(hash(), h);
        EXPECT_EQ(data(), d);
    }
}

// The base in a 64 MB record file: bucket 4090 leads through `length`
// records whose next fields go on to the following record, the last one
// back to record `back`.
void writeLoopingBase(const std::string& base, int length, int back) {
    Bytes h(262144, 0xFF);
    putIntAt(h, 4 * kStartBucket, 0);
    writeBytes(base + ".hash", h);
    Bytes d(32 * static_cast<std::size_t>(length), 0);
    const PositionKey other = keyInStartBucket(0);
    for (int i = 0; i < length; ++i) {
        std::memcpy(&d[32 * i], other.bytes, 16);
        putIntAt(d, 32 * i + 16, 32 * (i + 1 < length ? i + 1 : back));
    }
    writeBytes(base + ".data", d);
    ASSERT_EQ(::truncate((base + ".data").c_str(), 64L << 20), 0);
}

// A loop is seen within a few times the chain's length, however large the
// file (a bound of file size / 32 links would walk two million).
TEST_F(LearningBaseTest, LoopingChainIsFoundInStepsOfItsLength) {
    const struct {
        int length, back;
    } cases[] = {{1, 0}, {2, 0}, {2, 1}, {7, 3}, {1000, 500}, {1000, 999}, {1000, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.length) + " back to " + std::to_string(c.back));
        writeLoopingBase(base(), c.length, c.back);
        LearningBase lb;
        ASSERT_EQ(lb.open(base().c_str()), 1);
        LearningStats s;
        CaptureStderr();
        EXPECT_EQ(lb.lookup(XQ(), s), 0);
        char want[64];
        const int stop = lb.linksWalked();
        EXPECT_LE(stop, 3 * c.length + 2);
        EXPECT_GE(stop, c.length);
        std::snprintf(want, sizeof want, "chain loop %d ", kStartBucket);
        const std::string said = GetCapturedStderr();
        EXPECT_EQ(said.rfind(want, 0), 0u) << said;
        EXPECT_FALSE(lb.usable());
    }
    // A sound chain of the same length is walked to its end.
    writeLoopingBase(base(), 1000, 0);
    Bytes d = readBytes(base() + ".data");
    putIntAt(d, 32 * 999 + 16, -1);
    d.resize(32 * 1000);
    writeBytes(base() + ".data", d);
    storeOnce(XQ(), stats(1, 2, 3));
    EXPECT_TRUE(sameStats(lookupOnce(XQ(), 1), stats(1, 2, 3)));
    EXPECT_EQ(data().size(), 32u * 1001);
}

// A bucket file cut short (a full disk while it was made) is completed with
// empty buckets and said so once; the buckets it kept still lead to their
// records, those it lost are empty and take new records again.
TEST_F(LearningBaseTest, ShortBucketFileIsCompleted) {
    XQ cannon;
    cannon.makeMove(19, 22, 1);  // bucket 1312, kept by the cut below
    CaptureStderr();
    storeOnce(XQ(), stats(1, 2, 3));
    storeOnce(cannon, stats(4, 5, 6));
    GetCapturedStderr();
    for (long cut : {184320L, 10001L}) {
        SCOPED_TRACE(cut);
        Bytes h = hash();
        h.resize(static_cast<std::size_t>(cut));
        writeBytes(at("open.hash"), h);
        const Bytes d = data();
        LearningBase lb;
        CaptureStderr();
        ASSERT_EQ(lb.open(base().c_str()), 1);
        EXPECT_EQ(GetCapturedStderr(),
                  at("open.hash") + ": " + std::to_string(cut) +
                      " of 262144 bytes; the missing buckets were made empty\n");
        lb.close();
        Bytes want = h;
        want.resize(static_cast<std::size_t>(cut / 4 * 4));
        want.resize(262144, 0xFF);
        EXPECT_EQ(hash(), want);
        EXPECT_EQ(data(), d);
        CaptureStderr();
        EXPECT_TRUE(sameStats(lookupOnce(cannon, 1), stats(4, 5, 6)));
        const bool startKept = 4 * kStartBucket + 4 <= cut;
        EXPECT_TRUE(
            sameStats(lookupOnce(XQ(), startKept), startKept ? stats(1, 2, 3) : stats(0, 0, 0)));
        storeOnce(XQ(), stats(7, 8, 9));
        EXPECT_EQ(GetCapturedStderr(), "") << "said once";
        EXPECT_TRUE(sameStats(lookupOnce(XQ(), 1), stats(7, 8, 9)));
    }
}

// The bucket file is made under another name and appears whole or not at
// all: a disk that fills meanwhile leaves no fragment to be taken for it.
TEST_F(LearningBaseTest, BucketFileAppearsWholeOrNotAtAll) {
    {
        struct rlimit old, small;
        ::getrlimit(RLIMIT_FSIZE, &old);
        small = old;
        small.rlim_cur = 184320;
        const sighandler_t oldHandler = ::signal(SIGXFSZ, SIG_IGN);
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
        LearningBase lb;
        CaptureStderr();
        const int opened = lb.open(base().c_str());
        lb.close();
        ::setrlimit(RLIMIT_FSIZE, &old);
        ::signal(SIGXFSZ, oldHandler);
        const std::string said = GetCapturedStderr();
        EXPECT_EQ(opened, 0);
        EXPECT_NE(said.find("creating hash file\n"), std::string::npos) << said;
        EXPECT_FALSE(fileExists(at("open.hash")));
        EXPECT_FALSE(fileExists(at("open.hash.part")));
    }
    LearningBase lb;
    CaptureStderr();
    ASSERT_EQ(lb.open(base().c_str()), 1);
    EXPECT_EQ(GetCapturedStderr(), "creating hash file\n");
    lb.close();
    EXPECT_EQ(hash(), Bytes(262144, 0xFF));
}

// Counters near the 32-bit limit are summed and raised in 64 bits and kept
// at the limit rather than wrapping round.
TEST_F(LearningBaseTest, CountersSaturateAtTheLimit) {
    const std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    const std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
    const struct {
        LearningStats stored;
        int result;
        LearningStats after;
    } cases[] = {
        {stats(kMax, 0, 0), 0, stats(kMax, 0, 0)},
        {stats(0, kMax, 0), 1, stats(0, kMax, 0)},
        {stats(kMax, kMax, kMax - 1), 2, stats(kMax, kMax, kMax)},
        {stats(kMin, kMin, 0), 2, stats(kMin, kMin, 1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.result);
        std::remove(at("open.data").c_str());
        std::remove(at("open.hash").c_str());
        CaptureStderr();
        storeOnce(XQ(), c.stored);
        GetCapturedStderr();
        EXPECT_TRUE(sameStats(lookupOnce(XQ(), 1), c.stored));
        LearningBase lb;
        ASSERT_EQ(lb.open(base().c_str()), 1);
        unsigned char list[32];
        int side;
        XQ().exportLocations(list, side);
        EXPECT_EQ(lb.recordResult(list, side, c.result), 1);
        lb.close();
        EXPECT_TRUE(sameStats(lookupOnce(XQ(), 1), c.after));
    }
    EXPECT_EQ(stats(kMax, kMax, kMax).total, kMax);
    EXPECT_EQ(stats(kMin, kMin, -1).total, kMin);
}

TEST_F(LearningBaseTest, BaseThatCannotBeOpenedIsNeverTouched) {
    const std::string names[] = {at("no/such/dir/open"), at("blocked")};
    ::mkdir(at("blocked.hash").c_str(), 0755);  // a directory where the file should be
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        LearningBase lb;
        CaptureStderr();
        EXPECT_EQ(lb.open(name.c_str()), 0);
        EXPECT_NE(GetCapturedStderr(), "");
        LearningStats s = stats(4, 4, 4);
        EXPECT_EQ(lb.lookup(XQ(), s), 0);
        EXPECT_TRUE(sameStats(s, stats(0, 0, 0)));
        EXPECT_EQ(lb.store(XQ(), stats(1, 1, 1)), 0);
        lb.close();
    }
    EXPECT_FALSE(fileExists(at("blocked.data")) && !readBytes(at("blocked.data")).empty());
    // The failed open must not keep the process-wide lock.
    std::thread other([this] { storeOnce(XQ(), stats(1, 0, 0)); });
    other.join();
    EXPECT_EQ(data().size(), 32u);
}

TEST_F(LearningBaseTest, LongPathIsKeptWhole) {
    const std::string longBase = longDirectory() + "/open";
    ASSERT_GT(longBase.size(), 300u);
    LearningBase lb;
    CaptureStderr();
    ASSERT_EQ(lb.open(longBase.c_str()), 1);
    GetCapturedStderr();
    ASSERT_EQ(lb.store(XQ(), stats(2, 0, 0)), 1);
    lb.close();
    EXPECT_EQ(readBytes(longBase + ".data").size(), 32u);
    EXPECT_EQ(readBytes(longBase + ".hash").size(), 262144u);
}

TEST_F(LearningBaseTest, OneBaseOpenAtATime) {
    {
        CaptureStderr();
        storeOnce(XQ(), stats(0, 1000, 0));
        GetCapturedStderr();
    }
    // While one use is open, another thread's open waits for its close.
    std::atomic<bool> closing{false}, sawOpenEarly{false};
    {
        LearningBase first;
        ASSERT_EQ(first.open(base().c_str()), 1);
        std::thread second([&] {
            LearningBase lb;
            lb.open(base().c_str());
            if (!closing.load()) sawOpenEarly = true;
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        closing = true;
        first.close();
        second.join();
    }
    EXPECT_FALSE(sawOpenEarly.load());

    // A writer rewrites wins + losses = 1000 in many uses; a reader never
    // sees another sum.
    std::atomic<int> badReads{0};
    std::thread writer([&] {
        for (int n = 0; n < 200; ++n) storeOnce(XQ(), stats(n, 1000 - n, 0));
    });
    for (int n = 0; n < 200; ++n) {
        LearningBase lb;
        lb.open(base().c_str());
        LearningStats s;
        if (lb.lookup(XQ(), s) != 1 || s.wins + s.losses != 1000) ++badReads;
    }
    writer.join();
    EXPECT_EQ(badReads.load(), 0);
}

}  // namespace
