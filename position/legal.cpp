#include "position/legal.h"

bool kingCapturable(const XQ& g, int side) {
    const int king = g.location[2 + side];
    if (king == kNoSquare) return false;
    const int kr = king / 9, kc = king % 9;
    for (int c = 3 - side; c <= 33; c += 2) {
        const int s = g.location[c];
        if (s != kNoSquare && g.isLegalMove(s / 9, s % 9, kr, kc)) return true;
    }
    return false;
}

int generateLegalMoves(XQ& g, MoveCode moves[kMaxLegalMoves]) {
    const int side = g.ply & 1;
    // Trying a move overwrites the replayable entry at ply; put it back after.
    const MoveEntry saved = g.history[g.ply];
    const int savedLength = g.historyLength;
    int count = 0;
    for (int from = 0; from < 90; ++from) {
        const int piece = g.board[from];
        if (piece == 0 || (piece & 1) != side) continue;
        for (int to = 0; to < 90; ++to) {
            if (!g.isLegalMove(from / 9, from % 9, to / 9, to % 9)) continue;
            if (!g.makeMove(static_cast<unsigned char>(from), static_cast<unsigned char>(to), 0))
                continue;
            const bool exposed = kingCapturable(g, side);
            g.stepBack();
            if (!exposed && count < kMaxLegalMoves) moves[count++] = moveCode(from, to);
        }
    }
    g.history[g.ply] = saved;
    g.historyLength = savedLength;
    return count;
}

std::uint64_t perft(XQ& g, int depth) {
    if (depth <= 0) return 1;
    MoveCode moves[kMaxLegalMoves];
    const int n = generateLegalMoves(g, moves);
    if (depth == 1) return static_cast<std::uint64_t>(n);
    const MoveEntry saved = g.history[g.ply];
    const int savedLength = g.historyLength;
    std::uint64_t total = 0;
    for (int i = 0; i < n; ++i) {
        g.makeMove(moveFrom(moves[i]), moveTo(moves[i]), 0);
        total += perft(g, depth - 1);
        g.stepBack();
    }
    g.history[g.ply] = saved;
    g.historyLength = savedLength;
    return total;
}
