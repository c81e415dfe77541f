// zorvak-engine: the Zorvak engine behind a line protocol on standard input
// and output (ucci, position, go depth, perft, d, bench, setoption puzzle).
#include <iostream>
#include <string>

#include "frontend/session.h"

int main() {
    std::ios::sync_with_stdio(true);
    EngineSession session;
    std::string line;
    while (std::getline(std::cin, line)) {
        if (!session.handle(line)) return 0;
    }
    return 0;
}
