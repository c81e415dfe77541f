// Helpers shared by the records tests: a scratch directory per test and
// whole-file reads and writes.
#pragma once

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "position/legal.h"
#include "tests/support/temp_work_dir.h"

using Bytes = std::vector<unsigned char>;

// Makes one legal move drawn by rng; false when there is none.
inline bool playRandomMove(XQ& g, std::mt19937& rng) {
    MoveCode moves[kMaxLegalMoves];
    const int n = generateLegalMoves(g, moves);
    if (n == 0) return false;
    const MoveCode m = moves[rng() % static_cast<unsigned>(n)];
    return g.makeMove(moveFrom(m), moveTo(m), XQ::kValidate) == 1;
}

inline Bytes readBytes(const std::string& path) {
    Bytes out;
    if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
        int c;
        while ((c = std::fgetc(f)) != EOF) out.push_back(static_cast<unsigned char>(c));
        std::fclose(f);
    }
    return out;
}

inline std::string readText(const std::string& path) {
    const Bytes b = readBytes(path);
    return std::string(b.begin(), b.end());
}

inline void writeBytes(const std::string& path, const Bytes& data) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr) << path;
    if (!data.empty()) std::fwrite(data.data(), 1, data.size(), f);
    std::fclose(f);
}

inline void writeText(const std::string& path, const std::string& text) {
    writeBytes(path, Bytes(text.begin(), text.end()));
}

inline bool fileExists(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

// Gives each test an empty directory of its own, removed afterwards.
class ScratchDir : public ::testing::Test {
protected:
    std::string at(const std::string& name) const { return scratch.file(name); }

    // A directory below dir whose path is longer than 300 bytes.
    std::string longDirectory() const {
        std::string path = dir;
        for (int i = 0; i < 3; ++i) {
            path += "/" + std::string(120, static_cast<char>('a' + i));
            ::mkdir(path.c_str(), 0755);
        }
        return path;
    }

    TempWorkDir scratch{"records", TempWorkDir::kStayHere};
    const std::string dir = scratch.path();
};

// Runs body in a child process and answers its result (0..255), or -1 when
// it did not end within the given seconds (the child is then killed): a
// bound on work that would otherwise hang the test.
inline int runInChild(int seconds, const std::function<int()>& body) {
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) ::_exit(body());
    if (child < 0) return -2;
    for (int waited = 0; waited < seconds * 100; ++waited) {
        int status = 0;
        if (::waitpid(child, &status, WNOHANG) == child)
            return WIFEXITED(status) ? WEXITSTATUS(status) : -3;
        ::usleep(10000);
    }
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    return -1;
}
