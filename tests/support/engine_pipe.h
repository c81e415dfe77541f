// zorvak-engine as a child process on two pipes, for the tests that talk to
// it line by line: send a line, read the next reply (with a bound on the
// wait, so a hung program fails the test instead of stopping it), end its
// input and collect its exit status.
#pragma once

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

// How long a read waits for a line: a bound that only a hang reaches.
constexpr int kPatienceMs = 20000;

class EnginePipe {
public:
    explicit EnginePipe(const std::string& dir) {
        int toChild[2], fromChild[2];
        if (pipe(toChild) != 0 || pipe(fromChild) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            dup2(toChild[0], 0);
            dup2(fromChild[1], 1);
            close(toChild[1]);
            close(fromChild[0]);
            if (chdir(dir.c_str()) != 0) _exit(127);
            execl(ZORVAK_BINARY_DIR "/zorvak-engine", "zorvak-engine", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(toChild[0]);
        close(fromChild[1]);
        in_ = toChild[1];
        out_ = fromChild[0];
        signal(SIGPIPE, SIG_IGN);
    }
    ~EnginePipe() {
        closeInput();
        if (out_ >= 0) close(out_);
        if (pid_ > 0 && !waited_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    bool started() const { return in_ >= 0 && out_ >= 0; }
    void send(const std::string& line) {
        const std::string text = line + "\n";
        if (write(in_, text.data(), text.size()) != static_cast<ssize_t>(text.size()))
            ADD_FAILURE() << "cannot send " << line;
    }
    // The next line, or false after kPatienceMs or at the end of output.
    bool readLine(std::string& line) {
        for (;;) {
            const std::size_t end = buffer_.find('\n');
            if (end != std::string::npos) {
                line = buffer_.substr(0, end);
                buffer_.erase(0, end + 1);
                return true;
            }
            pollfd p{out_, POLLIN, 0};
            if (poll(&p, 1, kPatienceMs) <= 0) return false;
            char chunk[4096];
            const ssize_t n = read(out_, chunk, sizeof chunk);
            if (n <= 0) return false;
            buffer_.append(chunk, static_cast<std::size_t>(n));
        }
    }
    void closeInput() {
        if (in_ >= 0) close(in_);
        in_ = -1;
    }
    // Exit status once the program has ended (-1 when killed or stuck).
    int wait() {
        int status = 0;
        for (int i = 0; i < kPatienceMs / 10; ++i) {
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                waited_ = true;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            usleep(10000);
        }
        return -1;
    }

private:
    pid_t pid_ = -1;
    int in_ = -1, out_ = -1;
    bool waited_ = false;
    std::string buffer_;
};

