// The iteration line and the root check; see iteration_text.h.
#include "play/iteration_text.h"

#include <cstdio>
#include <cstring>

#include "play/play_texts.h"

void format_iteration_line(const XQ& root, const IterationLine& line, char* out, std::size_t size) {
    if (size == 0) return;
    const int ms = line.milliseconds < 0 ? 0 : line.milliseconds;
    int used = std::snprintf(out, size, play_text::kIterationHead, line.depth, line.score, ms / 1000,
                             ms % 1000 / 100, static_cast<unsigned long long>(line.nodes));
    if (used < 0) used = 0;
    std::size_t length = static_cast<std::size_t>(used) < size ? static_cast<std::size_t>(used)
                                                               : size - 1;
    XQ board(root);
    board.historyLength = board.ply;  // moves after the root are no part of the line
    for (int i = 0; i < kIterationLineMoves && line.moves[i] != 0; ++i) {
        const MoveCode m = line.moves[i];
        if (!board.makeMove(moveFrom(m), moveTo(m), XQ::kValidate)) break;
        // Without black's padding blanks a move is one word, which the pane
        // does not break when it wraps the line.
        char word[16];
        std::size_t letters = 0;
        for (const char* c = board.moveText(-1); *c && letters < sizeof word; ++c)
            if (*c != ' ') word[letters++] = *c;
        // Room for the blank, the move, the line end and the terminating zero.
        if (length + 1 + letters + 2 > size) break;
        out[length] = ' ';
        std::memcpy(out + length + 1, word, letters);
        length += 1 + letters;
    }
    if (length + 2 <= size) out[length++] = '\n';
    out[length] = '\0';
}

bool game_holds_root(const XQ& game, const XQ& root, int gamePly) {
    if (gamePly < 0 || gamePly > game.historyLength || gamePly > root.historyLength) return false;
    for (int i = 0; i < gamePly; ++i) {
        const MoveEntry& a = game.history[i];
        const MoveEntry& b = root.history[i];
        if (a.from != b.from || a.to != b.to) return false;
    }
    XQ gameStart(game), rootStart(root);
    gameStart.gotoStart();
    rootStart.gotoStart();
    return std::memcmp(gameStart.board, rootStart.board, sizeof gameStart.board) == 0;
}
