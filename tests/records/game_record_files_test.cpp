// Game records against their file system: a save that fails or is killed
// keeps the old file, leftovers of killed saves are cleared, the reader
// refuses what is no regular file or too large without blocking, and a
// game longer than the history is read up to its end.
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/resource.h>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>

#include "records/game_record.h"
#include "records/safe_file.h"
#include "records_test_util.h"

namespace {

using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

// Knights out and back: legal for ever, so any length can be played.
const char* const kCycle[4] = {"B0-C2", "B9-C7", "C2-B0", "C7-B9"};

XQ knightShuffle(int plies) {
    XQ g;
    for (int p = 0; p < plies; ++p) EXPECT_EQ(g.makeMoveText(kCycle[p % 4]), 1) << p;
    return g;
}

std::string shuffleRecord(int plies) {
    std::string text = "GAME\nSTART{\n";
    for (int p = 0; p < plies; p += 2) {
        text += std::to_string(p / 2 + 1) + ". " + kCycle[p % 4];
        if (p + 1 < plies) text += std::string(" ") + kCycle[(p + 1) % 4];
        text += "\n";
    }
    return text + "}\n";
}

std::vector<std::string> namesIn(const std::string& dir) {
    std::vector<std::string> names;
    if (DIR* d = ::opendir(dir.c_str())) {
        while (const dirent* e = ::readdir(d))
            if (e->d_name[0] != '.' || std::strlen(e->d_name) > 2) names.push_back(e->d_name);
        ::closedir(d);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Writes beyond limit bytes fail (EFBIG) while it lives, as on a full disk.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t limit) {
        oldHandler = ::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &old);
        rlimit now = old;
        now.rlim_cur = limit;
        EXPECT_EQ(::setrlimit(RLIMIT_FSIZE, &now), 0);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &old);
        ::signal(SIGXFSZ, oldHandler);
    }

private:
    rlimit old{};
    sighandler_t oldHandler;
};

class GameFilesTest : public ScratchDir {};

// Each case makes the save fail in its own way: the old file stays byte for
// byte, the record says why, and no temporary file is left.
TEST_F(GameFilesTest, FailedSaveKeepsTheOldFile) {
    const XQ longGame = knightShuffle(200);
    struct Case {
        const char* what;
        std::string target;
        std::function<void()> before;
        rlim_t limit;  // 0: none
    } cases[] = {
        {"disk full in the middle", at("g.icc"),
         [this] {
             GameRecordFile old(at("g.icc").c_str());
             ASSERT_EQ(old.writeGame(knightShuffle(3), 0), 1);
         },
         512},
        {"target is a directory", at("d.icc"), [this] { ::mkdir(at("d.icc").c_str(), 0755); }, 0},
        {"no such directory", at("none/g.icc"), [] {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.before();
        const Bytes before = readBytes(c.target);
        const std::vector<std::string> namesBefore = namesIn(dir);
        GameRecordFile record(c.target.c_str());
        int written;
        {
            std::unique_ptr<FileSizeLimit> limit;
            if (c.limit) limit = std::make_unique<FileSizeLimit>(c.limit);
            written = record.writeGame(longGame, 0);
        }
        EXPECT_EQ(written, 0);
        EXPECT_NE(record.note(), "");
        EXPECT_EQ(readBytes(c.target), before);
        EXPECT_EQ(namesIn(dir), namesBefore);
    }
    EXPECT_GT(readBytes(at("g.icc")).size(), 0u);
    // With room again the same save goes through whole.
    GameRecordFile record(at("g.icc").c_str());
    ASSERT_EQ(record.writeGame(longGame, 0), 1);
    XQ back;
    CaptureStderr();
    EXPECT_EQ(record.readGame(back, 0), 2);
    GetCapturedStderr();
    EXPECT_EQ(back.historyLength, 200);
    EXPECT_EQ(namesIn(dir), std::vector<std::string>({"d.icc", "g.icc"}));
}

TEST_F(GameFilesTest, SaveThroughALinkKeepsTheLinkAndTheMode) {
    GameRecordFile record(at("real.icc").c_str());
    ASSERT_EQ(record.writeGame(knightShuffle(2), 0), 1);
    ASSERT_EQ(::chmod(at("real.icc").c_str(), 0640), 0);
    ASSERT_EQ(::symlink("real.icc", at("link.icc").c_str()), 0);
    record.setPath(at("link.icc").c_str());
    ASSERT_EQ(record.writeGame(knightShuffle(4), 0), 1);
    struct stat st;
    ASSERT_EQ(::lstat(at("link.icc").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    ASSERT_EQ(::stat(at("real.icc").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_NE(readText(at("real.icc")).find("2. C2-B0 C7-B9"), std::string::npos);
}

// A writer killed while it writes leaves the old file and a ".part" that
// the next start removes; a ".part" whose writer is alive stays.
TEST_F(GameFilesTest, KilledSaveKeepsTheOldFileAndItsLeftoverIsCleared) {
    const std::string target = at("g.icc");
    writeText(target, "the old game\n");
    const pid_t writer = ::fork();
    if (writer == 0) {
        safe_file::replaceFile(target, [](std::FILE* f) {
            std::fputs("GAME\nhalf of a new", f);
            std::fflush(f);
            ::pause();
            return true;
        });
        ::_exit(0);
    }
    ASSERT_GT(writer, 0);
    for (int i = 0; i < 500 && readBytes(target + ".part").empty(); ++i) ::usleep(10000);
    ASSERT_FALSE(readBytes(target + ".part").empty());
    EXPECT_EQ(safe_file::removeStaleParts(dir), 0) << "its writer is alive";
    EXPECT_TRUE(fileExists(target + ".part"));
    ::kill(writer, SIGKILL);
    ::waitpid(writer, nullptr, 0);

    EXPECT_EQ(readText(target), "the old game\n");
    writeText(at("notes.part"), "not ours");
    writeText(at("open.hash.part"), "cut");
    EXPECT_EQ(safe_file::removeStaleParts(dir), 2);
    EXPECT_EQ(namesIn(dir), std::vector<std::string>({"g.icc", "notes.part"}));

    // A leftover in the way of the next save does not stop it.
    writeText(target + ".part", "stale");
    GameRecordFile record(target.c_str());
    EXPECT_EQ(record.writeGame(knightShuffle(2), 0), 1);
    EXPECT_EQ(namesIn(dir), std::vector<std::string>({"g.icc", "notes.part"}));
}

TEST_F(GameFilesTest, ReaderRefusesWhatIsNoRegularFileWithoutBlocking) {
    ASSERT_EQ(::mkfifo(at("fifo.icc").c_str(), 0644), 0);
    ASSERT_EQ(::symlink("/dev/zero", at("zero.icc").c_str()), 0);
    ASSERT_EQ(::mkdir(at("dir.icc").c_str(), 0755), 0);
    for (const char* name : {"big.icc", "big.easy"}) {
        writeText(at(name), shuffleRecord(4));
        ASSERT_EQ(::truncate(at(name).c_str(), GameRecordFile::kMaxRecordBytes + 1), 0);
    }
    writeText(at("max.icc"), shuffleRecord(4));
    ASSERT_EQ(::truncate(at("max.icc").c_str(), GameRecordFile::kMaxRecordBytes), 0);
    const struct {
        const char* name;
        int result;
        const char* note;
    } cases[] = {
        {"fifo.icc", 0, "not a regular file"},
        {"zero.icc", 0, "not a regular file"},
        {"dir.icc", 0, "not a regular file"},
        {"big.icc", 0, "larger than 1 MB"},
        {"big.easy", 0, "larger than 1 MB"},
        {"max.icc", 2, ""},
        {"missing.icc", 0, "No such file or directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = at(c.name);
        const int outcome = runInChild(20, [&] {
            GameRecordFile record(path.c_str());
            XQ g;
            CaptureStderr();
            const int r = record.readGame(g, 0);
            const std::string errors = GetCapturedStderr();
            const bool told =
                c.note[0] == 0 ? errors.empty() : errors == path + ": " + c.note + "\n";
            return (r == c.result ? 0 : 1) | (record.note() == c.note ? 0 : 2) | (told ? 0 : 4);
        });
        EXPECT_EQ(outcome, 0) << "-1: blocked; bits: 1 result, 2 note, 4 message";
    }
}

TEST_F(GameFilesTest, LongRecordIsReadUpToTheHistoryLimit) {
    for (const char* name : {"long.icc", "long.easy"}) {
        SCOPED_TRACE(name);
        const int plies = XQ::kMaxPly + 101;
        if (std::strstr(name, ".easy")) {
            const XQ game = knightShuffle(XQ::kMaxPly);
            Bytes list = {0, static_cast<unsigned char>(plies & 255),
                          static_cast<unsigned char>(plies >> 8)};
            for (int i = 0; i < XQ::kMaxPly; ++i) {
                list.push_back(game.history[i].to);
                list.push_back(game.history[i].from);
            }
            for (int i = XQ::kMaxPly; i < plies; ++i)
                for (unsigned char b : {game.history[i % 4].to, game.history[i % 4].from})
                    list.push_back(b);
            writeBytes(at(name), list);
        } else {
            writeText(at(name), shuffleRecord(plies));
        }
        GameRecordFile record(at(name).c_str());
        XQ g;
        CaptureStderr();
        testing::internal::CaptureStdout();
        const int r = record.readGame(g, 0);
        testing::internal::GetCapturedStdout();
        const std::string errors = GetCapturedStderr();
        EXPECT_EQ(r, std::strstr(name, ".easy") ? 1 : 2);
        EXPECT_EQ(g.historyLength, XQ::kMaxPly);
        EXPECT_EQ(record.note(), "only the first 1000 plies were read");
        EXPECT_EQ(errors, at(name) + ": only the first 1000 plies were read\n");
    }
}

}  // namespace
