// A scratch directory for one fuzzing process, removed when it ends.  An
// input runs inside it (InScratch): the collection file and the learning
// base are found relative to the working directory, and inputs become files
// there.  The fuzzer's own relative corpus paths work outside the input.
#pragma once

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

class FuzzScratch {
public:
    FuzzScratch() {
        char pattern[] = "/tmp/zorvak-fuzz-XXXXXX";
        if (!::mkdtemp(pattern)) std::abort();
        path = pattern;
    }
    ~FuzzScratch() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }

    static void write(const std::string& name, const unsigned char* data, std::size_t size) {
        std::FILE* f = std::fopen(name.c_str(), "wb");
        if (!f) std::abort();
        if (size) std::fwrite(data, 1, size, f);
        std::fclose(f);
    }

    std::string path;
};

// The scratch directory as the working directory while it lives.
class InScratch {
public:
    explicit InScratch(const FuzzScratch& scratch) : back(::open(".", O_RDONLY | O_DIRECTORY)) {
        if (back < 0 || ::chdir(scratch.path.c_str()) != 0) std::abort();
    }
    ~InScratch() {
        if (::fchdir(back) != 0) std::abort();
        ::close(back);
    }
    InScratch(const InScratch&) = delete;
    InScratch& operator=(const InScratch&) = delete;

private:
    int back;
};
