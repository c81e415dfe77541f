// The damage check of a learning base on small fixtures with one kind of
// damage each, and a learning run that meets a damaged base: it says so
// once, stores nothing and counts its games as not stored; and how two
// processes share a base.
#include <gtest/gtest.h>

#include "../support/learning_stats.h"
#include "records/learning_check.h"
#include "records/pgn_learning.h"
#include "records_test_util.h"

#include <poll.h>

namespace {

void putIntAt(Bytes& b, std::size_t offset, std::int32_t v) {
    for (int i = 0; i < 4; ++i)
        b[offset + i] = static_cast<unsigned char>(static_cast<std::uint32_t>(v) >> (8 * i));
}

std::int32_t intAt(const Bytes& b, std::size_t offset) {
    return static_cast<std::int32_t>(b[offset] | b[offset + 1] << 8 | b[offset + 2] << 16 |
                                     static_cast<std::uint32_t>(b[offset + 3]) << 24);
}

class LearningCheckTest : public ScratchDir {
protected:
    // A sound base: the start, the cannon opening and two keys made to fall
    // into the start's bucket, so its chain is three records long.
    void makeBase() {
        LearningBase lb;
        ::testing::internal::CaptureStderr();
        ASSERT_EQ(lb.open(at("open").c_str()), 1);
        ::testing::internal::GetCapturedStderr();
        ASSERT_EQ(lb.store(XQ(), stats(1, 2, 3)), 1);
        XQ cannon;
        cannon.makeMove(19, 22, XQ::kValidate);
        ASSERT_EQ(lb.store(cannon, stats(4, 5, 6)), 1);
        const unsigned char payload[12] = {7};
        for (PositionKey k : sameBucketKeys()) ASSERT_EQ(lb.writeRecord(k, payload, 12), 1);
    }
    std::vector<PositionKey> sameBucketKeys() const {
        unsigned char list[32];
        int side;
        XQ().exportLocations(list, side);
        const PositionKey start = positionKey(list, side);
        std::vector<PositionKey> keys;
        PositionKey k = start;
        for (std::uint32_t i = 1; keys.size() < 2; ++i) {
            for (int b = 0; b < 4; ++b) k.bytes[12 + b] = static_cast<unsigned char>(i >> (8 * b));
            if (LearningBase::bucketIndex(k) == kStartBucket) keys.push_back(k);
        }
        return keys;
    }
    static constexpr int kStartBucket = 4090;
};

TEST_F(LearningCheckTest, FindsEachKindOfDamage) {
    // Records: 0 start, 32 cannon, 64 and 96 in the start's chain (0 -> 64
    // -> 96).
    struct Case {
        const char* what;
        void (*damage)(Bytes& hash, Bytes& data);
        long BaseCheck::*kind;
        const char* fault;
        long cutOff;  // records the broken link leaves unreachable
    };
    const Case cases[] = {
        {"link past the end", [](Bytes&, Bytes& d) { putIntAt(d, 64 + 16, 4096); },
         &BaseCheck::outOfBounds, "bucket 4090: link to 4096 outside the record file (128 bytes)",
         1},
        {"negative bucket entry", [](Bytes& h, Bytes&) { putIntAt(h, 4 * 4090, -64); },
         &BaseCheck::outOfBounds, "bucket 4090: link to -64 outside the record file (128 bytes)",
         3},
        {"link inside a record", [](Bytes&, Bytes& d) { putIntAt(d, 16, 72); },
         &BaseCheck::misaligned, "bucket 4090: link to 72, inside a record", 2},
        {"loop", [](Bytes&, Bytes& d) { putIntAt(d, 96 + 16, 64); }, &BaseCheck::loops,
         "bucket 4090: the chain loops back to 64", 0},
        {"cross link", [](Bytes&, Bytes& d) { putIntAt(d, 96 + 16, 32); }, &BaseCheck::crossLinks,
         "bucket 4090: the chain runs into the chain of bucket 1312 at 32", 0},
        {"record on another bucket's chain", [](Bytes&, Bytes& d) { d[96] ^= 1; },
         &BaseCheck::wrongBucket, nullptr, 0},
        {"unreachable record", [](Bytes&, Bytes& d) { putIntAt(d, 64 + 16, -1); },
         &BaseCheck::unreachable, "1 records no chain leads to, the first at 96", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::remove(at("open.hash").c_str());
        std::remove(at("open.data").c_str());
        makeBase();
        std::string why;
        const BaseCheck sound = checkLearningBase(at("open"), why);
        ASSERT_EQ(why, "");
        EXPECT_EQ(sound.damage(), 0);
        EXPECT_EQ(sound.records, 4);
        EXPECT_EQ(sound.reachable, 4);
        EXPECT_EQ(sound.chains, 2);
        EXPECT_EQ(sound.longestChain, 3);
        ASSERT_EQ(intAt(readBytes(at("open.data")), 16), 64);

        Bytes h = readBytes(at("open.hash")), d = readBytes(at("open.data"));
        c.damage(h, d);
        writeBytes(at("open.hash"), h);
        writeBytes(at("open.data"), d);
        const BaseCheck found = checkLearningBase(at("open"), why);
        EXPECT_EQ(found.*c.kind, 1);
        if (c.kind != &BaseCheck::unreachable) {
            EXPECT_EQ(found.unreachable, c.cutOff);
        }
        EXPECT_EQ(found.damage(), 1 + c.cutOff);
        ASSERT_FALSE(found.faults.empty());
        if (c.fault) {
            EXPECT_EQ(found.faults.front(), c.fault);
        }
        EXPECT_EQ(readBytes(at("open.data")), d) << "the check changes nothing";
    }
}

TEST_F(LearningCheckTest, ShortBucketFileAndMissingBase) {
    makeBase();
    Bytes h = readBytes(at("open.hash"));
    h.resize(1000);
    writeBytes(at("open.hash"), h);
    std::string why;
    const BaseCheck c = checkLearningBase(at("open"), why);
    EXPECT_EQ(c.hashBytes, 1000);
    EXPECT_EQ(c.damage(), 1 + 4) << "the file itself, and the four records it no longer reaches";
    EXPECT_EQ(c.faults.front(), at("open.hash") + ": 1000 bytes instead of 262144");

    checkLearningBase(at("none"), why);
    EXPECT_EQ(why, at("none.hash") + ": No such file or directory");
    EXPECT_FALSE(fileExists(at("none.data"))) << "the check creates nothing";
}

// A learning run on a base with a broken chain refuses to write into it,
// says so once, and counts every game as not stored.
TEST_F(LearningCheckTest, LearningMeetsADamagedBase) {
    makeBase();
    Bytes d = readBytes(at("open.data"));
    putIntAt(d, 96 + 16, 64);  // the start's chain loops
    writeBytes(at("open.data"), d);
    const Bytes h = readBytes(at("open.hash"));
    std::string text;
    for (int i = 0; i < 30; ++i)
        text += "[Round \"" + std::to_string(i) + "\"]\n1. h2e2 h9g7 1-0\n";
    PgnLearner learner(text);
    ::testing::internal::CaptureStderr();
    for (bool more = true; more;) {
        LearningBase lb;
        lb.open(at("open").c_str());
        more = learner.step(lb, 10);
    }
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(said, at("open.data") +
                        ": the learning base is damaged: bucket 4090: the chain "
                        "loops back to 64\n");
    const LearnProgress& p = learner.progress();
    EXPECT_EQ(p.learned, 0);
    EXPECT_EQ(p.failed, 30);
    EXPECT_EQ(p.failure, at("open.data") +
                             ": damaged (bucket 4090: the chain loops back to 64); zorvak-engine "
                             "check-base tells all");
    EXPECT_EQ(readBytes(at("open.data")), d);
    EXPECT_EQ(readBytes(at("open.hash")), h);
}

// Between processes: readers share the base, a writer waits until the
// last reader has closed it.  The other process is forked before this one
// opens anything and is told by pipes when to go on.
TEST_F(LearningCheckTest, ReadersShareWritersWaitForThem) {
    makeBase();
    int go[2], said[2];
    ASSERT_EQ(::pipe(go), 0);
    ASSERT_EQ(::pipe(said), 0);
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        char c;
        if (::read(go[0], &c, 1) != 1) ::_exit(2);
        {
            LearningBase reader;
            if (reader.open(at("open").c_str(), LearningBase::Access::kRead) != 1) ::_exit(3);
            LearningStats s;
            if (reader.lookup(XQ(), s) != 1 || s.wins != 1) ::_exit(4);
        }
        if (::write(said[1], "r", 1) != 1) ::_exit(5);
        LearningBase writer;
        if (writer.open(at("open").c_str()) != 1) ::_exit(6);
        if (::write(said[1], "w", 1) != 1) ::_exit(7);
        ::_exit(writer.store(XQ(), stats(9, 9, 9)) == 1 ? 0 : 8);
    }
    ASSERT_GT(child, 0);
    auto next = [&](int ms) {
        pollfd p{said[0], POLLIN, 0};
        char c = 0;
        if (::poll(&p, 1, ms) == 1 && ::read(said[0], &c, 1) == 1) return c;
        return '-';
    };
    {
        LearningBase reader;
        ASSERT_EQ(reader.open(at("open").c_str(), LearningBase::Access::kRead), 1);
        ASSERT_EQ(::write(go[1], "g", 1), 1);
        EXPECT_EQ(next(10000), 'r') << "the other reader was let in";
        EXPECT_EQ(next(300), '-') << "the writer waits while this reader has the base";
        LearningStats s;
        EXPECT_EQ(reader.lookup(XQ(), s), 1);
        EXPECT_EQ(s.wins, 1);
    }
    EXPECT_EQ(next(10000), 'w') << "the writer goes on once the reader has closed";
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    LearningBase lb;
    ASSERT_EQ(lb.open(at("open").c_str()), 1);
    LearningStats s;
    EXPECT_EQ(lb.lookup(XQ(), s), 1);
    EXPECT_EQ(s.wins, 9);
    for (int fd : {go[0], go[1], said[0], said[1]}) ::close(fd);
}

}  // namespace
