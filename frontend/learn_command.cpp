// learn and import: the learning base "open" of the working directory is
// opened for each step of games only, so a window program sharing the
// directory can read it between steps.
#include "frontend/learn_command.h"

#include <signal.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "frontend/bench.h"
#include "records/learning_base.h"
#include "records/learning_check.h"
#include "records/pgn_learning.h"

namespace {

constexpr const char* kBaseName = "open";
constexpr int kGamesPerStep = 1000;

int usage() {
    std::fprintf(stderr,
                 "usage: zorvak-engine learn FILE.pgn [--plies N]\n"
                 "       zorvak-engine import FILE.data\n"
                 "       zorvak-engine check-base [DIR]\n"
                 "       zorvak-engine bench [DEPTH] | bench full [DEPTH]\n"
                 "       zorvak-engine            (protocol lines on standard input)\n");
    return 2;
}

int learn(int argc, char** argv) {
    if (argc != 3 && argc != 5) return usage();
    int plies = PgnLearner::kDefaultPlies;
    if (argc == 5) {
        char* end = nullptr;
        const long n = std::strtol(argv[4], &end, 10);
        if (std::strcmp(argv[3], "--plies") != 0 || *end || end == argv[4] || n < 1 ||
            n > XQ::kMaxPly) {
            std::fprintf(stderr, "zorvak-engine: --plies takes a number from 1 to %d\n",
                         XQ::kMaxPly);
            return 2;
        }
        plies = static_cast<int>(n);
    }
    std::string text;
    const std::string why = readPgnFile(argv[2], text);
    if (!why.empty()) {
        std::fprintf(stderr, "zorvak-engine: cannot read %s: %s\n", argv[2], why.c_str());
        return 1;
    }
    if (!looksLikePgn(text)) {
        std::fprintf(stderr,
                     "zorvak-engine: %s is no PGN file (no tag pair or move number at its start)\n",
                     argv[2]);
        return 1;
    }
    PgnLearner learner(std::move(text), plies);
    bool more = true;
    int printed = -1;  // games counted in the last line printed
    while (more) {
        // A base that cannot be opened fails the step's games, which are
        // counted all the same.
        LearningBase base;
        base.open(kBaseName);
        more = learner.step(base, kGamesPerStep);
        base.close();
        // The step that finds the end may have read no game: no second line.
        if (learner.progress().games == printed) continue;
        printed = learner.progress().games;
        std::printf("learn: %s\n", learner.progress().line().c_str());
        std::fflush(stdout);
    }
    if (!learner.firstFault().empty())
        std::fprintf(stderr, "zorvak-engine: first bad game: %s\n", learner.firstFault().c_str());
    const LearnProgress& p = learner.progress();
    if (p.failed == 0) return 0;
    std::fprintf(stderr, "zorvak-engine: %d games not stored: %s\n", p.failed, p.failure.c_str());
    return 1;
}

int import(int argc, char** argv) {
    if (argc != 3) return usage();
    std::FILE* probe = std::fopen(argv[2], "rb");
    if (!probe) {
        std::fprintf(stderr, "zorvak-engine: cannot read %s: %s\n", argv[2], std::strerror(errno));
        return 1;
    }
    std::fclose(probe);
    LearningBase base;
    int ok = base.open(kBaseName) && base.importImage(argv[2]);
    base.close();
    ok = ok && base.failure().empty();
    if (!ok)
        std::fprintf(stderr, "zorvak-engine: %s was not imported%s%s\n", argv[2],
                     base.failure().empty() ? "" : ": ", base.failure().c_str());
    return ok ? 0 : 1;
}

// Walks every chain of the base in DIR (the working directory when none)
// and says what it found; exit status 1 when anything is damaged.
int checkBase(int argc, char** argv) {
    if (argc > 3) return usage();
    const std::string dir = argc == 3 ? argv[2] : ".";
    const std::string base = dir + "/" + kBaseName;
    std::string why;
    const BaseCheck c = checkLearningBase(base, why);
    if (!why.empty()) {
        std::fprintf(stderr, "zorvak-engine: cannot check the learning base in %s: %s\n",
                     dir.c_str(), why.c_str());
        return 1;
    }
    std::printf("check-base: %s\n", c.summary().c_str());
    for (const std::string& f : c.faults) std::printf("check-base: %s\n", f.c_str());
    if (c.damage() == 0) {
        std::printf("check-base: sound\n");
        return 0;
    }
    std::string kinds;
    auto kind = [&kinds](long n, const char* what) {
        if (n) kinds += (kinds.empty() ? "" : ", ") + std::to_string(n) + " " + what;
    };
    kind(c.outOfBounds, "links outside the record file");
    kind(c.misaligned, "links inside a record");
    kind(c.loops, "chains that loop");
    kind(c.crossLinks, "chains that run into others");
    kind(c.wrongBucket, "records on another bucket's chain");
    kind(c.unreachable, "records no chain leads to");
    kind(c.hashBytes != LearningBase::kBucketBytes, "bucket file of the wrong size");
    std::printf("check-base: damaged: %s\n", kinds.c_str());
    return 1;
}

}  // namespace

int runCommandLine(int argc, char** argv) {
    const std::string mode = argv[1];
    // A file-size limit then fails a write with EFBIG, which is reported,
    // instead of ending the process without a word.
    ::signal(SIGXFSZ, SIG_IGN);
    if (mode == "learn") return learn(argc, argv);
    if (mode == "import") return import(argc, argv);
    if (mode == "check-base") return checkBase(argc, argv);
    if (mode == "bench") {
        // What "bench ..." on standard input prints, and done.
        if (runBenchWords(std::vector<std::string>(argv + 2, argv + argc))) return 0;
        std::fprintf(stderr, "usage: zorvak-engine %s\n", benchUsage().c_str());
        return 2;
    }
    return usage();
}
