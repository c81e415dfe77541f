// The iteration line and the root check; see iteration_text.h.
#include "play/iteration_text.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "engine/searcher.h"
#include "play/play_texts.h"

namespace {

// The Chinese text of the move just made on board, without black's padding
// blanks, so that it is one word.
std::size_t move_word(XQ& board, char* word, std::size_t room) {
    std::size_t letters = 0;
    for (const char* c = board.moveText(-1); *c && letters < room; ++c)
        if (*c != ' ') word[letters++] = *c;
    return letters;
}

}  // namespace

int mate_moves(int score, int rootPly) {
    const int a = score < 0 ? -score : score;
    if (a <= kMateThreshold) return 0;
    // The engine counts a captured king from the game's start: 10000 less
    // its ply.  The mating side needs its move, the reply and the capture;
    // the mated side's reply is the first of two.
    const int plies = std::max(1, kMateValue - a - rootPly);
    return score > 0 ? std::max(1, (plies - 1) / 2) : -std::max(1, plies / 2);
}

void score_text(int score, int rootPly, char* out, std::size_t size) {
    const int mate = mate_moves(score, rootPly);
    if (mate > 0) {
        std::snprintf(out, size, play_text::kMateIn, mate, mate);
    } else if (mate < 0) {
        std::snprintf(out, size, play_text::kMatedIn, -mate, -mate);
    } else {
        const int a = score < 0 ? -score : score;
        std::snprintf(out, size, "%s%d.%02d", score < 0 ? "-" : score > 0 ? "+" : "", a / 100,
                      a % 100);
    }
}

void format_iteration_line(const XQ& root, const IterationLine& line, char* out, std::size_t size,
                           bool ponder) {
    if (size == 0) return;
    const int ms = line.milliseconds < 0 ? 0 : line.milliseconds;
    const unsigned long long nodes = line.nodes;
    const unsigned long long perSecond = ms > 0 ? nodes * 1000ULL / static_cast<unsigned>(ms) : 0;
    char score[40];
    score_text(line.score, root.ply, score, sizeof score);
    int used = std::snprintf(out, size, play_text::kIterationHead, line.depth, score, ms / 1000,
                             ms % 1000 / 100, nodes, perSecond);
    if (used < 0) used = 0;
    std::size_t length = static_cast<std::size_t>(used) < size ? static_cast<std::size_t>(used)
                                                               : size - 1;
    // Room for the blank, the word, the line end and the terminating zero.
    auto append = [&](const char* word, std::size_t letters, bool bracketed) {
        const std::size_t extra = bracketed ? 2 : 0;
        if (length + 1 + letters + extra + 2 > size) return false;
        out[length++] = ' ';
        if (bracketed) out[length++] = '[';
        std::memcpy(out + length, word, letters);
        length += letters;
        if (bracketed) out[length++] = ']';
        return true;
    };
    char word[16];
    // A ponder's root has the guessed reply on top: it comes first.
    if (ponder && root.ply > 0) {
        XQ guessed(root);
        guessed.historyLength = guessed.ply;
        if (!append(word, move_word(guessed, word, sizeof word), true)) ponder = false;
    }
    XQ board(root);
    board.historyLength = board.ply;  // moves after the root are no part of the line
    for (int i = 0; i < kIterationLineMoves && line.moves[i] != 0; ++i) {
        const MoveCode m = line.moves[i];
        if (!board.makeMove(moveFrom(m), moveTo(m), XQ::kValidate)) break;
        // Without black's padding blanks a move is one word, which the pane
        // does not break when it wraps the line.
        if (!append(word, move_word(board, word, sizeof word), false)) break;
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
