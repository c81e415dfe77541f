// zorvak-engine: the Zorvak engine behind a line protocol on standard input
// and output: the plain commands (position, go depth, perft, d, bench,
// setoption), or the UCCI, UCI or xboard dialect its first handshake names;
// given arguments, it does one command-line job instead (learn_command.h).
//
// One thread reads standard input through the bounded line reader and posts
// each line to the session; the session's thread handles the lines and the
// answers of the searches in the order they come.
#include <unistd.h>

#include <cerrno>
#include <thread>

#include "frontend/learn_command.h"
#include "frontend/session.h"

namespace {

void readInput(EngineSession* session) {
    // What an echo of a refused line shows of it.
    constexpr std::size_t kShownChars = 80;
    LineReader reader(kMaxCommandLine, kShownChars);
    char buffer[65536];
    for (;;) {
        const ssize_t n = read(0, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        const bool atEnd = n <= 0;
        if (!atEnd) reader.feed(buffer, static_cast<std::size_t>(n));
        ReadLine line;
        while (reader.next(line, atEnd)) session->postLine(std::move(line));
        if (atEnd) break;
    }
    session->postEnd();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1) return runCommandLine(argc, argv);
    EngineSession session;
    // The reader may still wait on standard input when the session ends with
    // "quit"; the process ends without it.
    std::thread(readInput, &session).detach();
    session.run();
    return 0;
}
