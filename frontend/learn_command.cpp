// learn and import: the learning base "open" of the working directory is
// opened for each step of games only, so a window program sharing the
// directory can read it between steps.
#include "frontend/learn_command.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

#include "records/learning_base.h"
#include "records/pgn_learning.h"

namespace {

constexpr const char* kBaseName = "open";
constexpr int kGamesPerStep = 1000;

int usage() {
    std::fprintf(stderr,
                 "usage: zorvak-engine learn FILE.pgn [--plies N]\n"
                 "       zorvak-engine import FILE.data\n"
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
        LearningBase base;
        if (!base.open(kBaseName)) {
            std::fprintf(stderr, "zorvak-engine: cannot open the learning base %s.hash / %s.data\n",
                         kBaseName, kBaseName);
            return 1;
        }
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
    return 0;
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
    if (!base.open(kBaseName)) return 1;
    const int ok = base.importImage(argv[2]);
    base.close();
    return ok ? 0 : 1;
}

}  // namespace

int runCommandLine(int argc, char** argv) {
    const std::string mode = argv[1];
    if (mode == "learn") return learn(argc, argv);
    if (mode == "import") return import(argc, argv);
    return usage();
}
