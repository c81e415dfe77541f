// zorvak-engine: the Zorvak engine behind a line protocol on standard input
// and output: the plain commands (position, go depth, perft, d, bench,
// setoption), or the UCCI, UCI or xboard dialect its first handshake names;
// given arguments, it does one command-line job instead (learn_command.h).
//
// The loop waits for input and, while a search runs, wakes every few
// milliseconds so that the session can keep the search to its time.
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "frontend/learn_command.h"
#include "frontend/session.h"

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("zorvak-engine %s\n", ZORVAK_VERSION);
        return 0;
    }
    if (argc > 1) return runCommandLine(argc, argv);
    EngineSession session;
    std::string pending;
    bool open = true;
    while (open) {
        pollfd input{0, POLLIN, 0};
        const int ready = poll(&input, 1, session.tickMs());
        if (ready < 0 && errno != EINTR) break;
        if (ready > 0) {
            char buffer[4096];
            const ssize_t n = read(0, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                open = false;
            } else {
                pending.append(buffer, static_cast<std::size_t>(n));
            }
        }
        std::size_t end;
        while ((end = pending.find('\n')) != std::string::npos) {
            std::string line = pending.substr(0, end);
            pending.erase(0, end + 1);
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (!session.handle(line)) return 0;
            session.tick();
        }
        // The last line may come without a line end.
        if (!open && !pending.empty()) {
            if (!session.handle(pending)) return 0;
            pending.clear();
        }
        session.tick();
    }
    session.endOfInput();
    return 0;
}
