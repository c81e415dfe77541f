// A fresh directory under /tmp for one test, optionally made the working
// directory while the test runs.  The program keeps its learning base,
// records and client.sav relative to the working directory, so tests that
// touch them run in one of these and never see each other's files.  The
// directory and everything in it go when the object does.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>

class TempWorkDir {
public:
    enum Mode { kStayHere, kEnter };

    explicit TempWorkDir(const std::string& tag, Mode mode = kEnter) {
        std::string pattern = "/tmp/zorvak-" + tag + "-XXXXXX";
        if (!mkdtemp(pattern.data())) {
            ADD_FAILURE() << "cannot make a directory from " << pattern;
            return;
        }
        path_ = pattern;
        if (mode == kEnter) {
            char cwd[4096];
            if (!getcwd(cwd, sizeof cwd) || chdir(path_.c_str()) != 0) {
                ADD_FAILURE() << "cannot enter " << path_;
                return;
            }
            oldDir_ = cwd;
        }
    }
    ~TempWorkDir() {
        if (!oldDir_.empty() && chdir(oldDir_.c_str()) != 0)
            ADD_FAILURE() << "cannot return to " << oldDir_;
        std::error_code ignored;
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }
    TempWorkDir(const TempWorkDir&) = delete;
    TempWorkDir& operator=(const TempWorkDir&) = delete;

    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
    std::string oldDir_;
};
