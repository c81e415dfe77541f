// Collections of random games as PGN text, the same for one seed: each game
// up to `plies` random legal plies in ICCS form (fewer when a side has no
// move) with a random result: sample collections for measuring and
// testing the learning of games.
#pragma once

#include <random>
#include <string>

#include "position/legal.h"

inline std::string randomPgnGames(int games, unsigned seed, int plies = 60) {
    std::mt19937 rng(seed);
    static const char* const kResults[] = {"1-0", "0-1", "1/2-1/2"};
    std::string text;
    for (int n = 0; n < games; ++n) {
        const char* result = kResults[rng() % 3];
        text += "[Round \"" + std::to_string(n) + "\"]\n[Result \"" + result + "\"]\n\n";
        XQ g;
        for (int p = 0; p < plies; ++p) {
            MoveCode moves[kMaxLegalMoves];
            const int count = generateLegalMoves(g, moves);
            if (count == 0) break;
            const MoveCode m = moves[rng() % static_cast<unsigned>(count)];
            const int from = moveFrom(m), to = moveTo(m);
            if (p % 2 == 0) text += std::to_string(p / 2 + 1) + ". ";
            text += static_cast<char>('a' + from % 9);
            text += static_cast<char>('0' + from / 9);
            text += static_cast<char>('a' + to % 9);
            text += static_cast<char>('0' + to / 9);
            text += ' ';
            g.makeMove(static_cast<Square>(from), static_cast<Square>(to), 0);  // legal already
        }
        text += std::string(result) + "\n\n";
    }
    return text;
}
