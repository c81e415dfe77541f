// A game that fills the history to XQ::kMaxPly without ending: no capture,
// no check and no position twice, so neither a mate nor a repetition ends
// it on the way.  The moves are picked by a fixed sequence, so every test
// gets the same game.  For tests of what the program does at the limit.
#pragma once

#include <cstdint>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "position/game_end.h"
#include "position/xq.h"

// Fills game (from its start position) to plies moves; false when the walk
// found no fresh quiet move on the way.
inline bool fillQuietGame(XQ& game, int plies = XQ::kMaxPly) {
    game.setInitialPosition();
    std::set<std::string> seen;
    std::uint32_t pick = 12345;
    auto key = [&game] {
        return std::string(reinterpret_cast<const char*>(game.board), sizeof game.board) +
               char('0' + (game.ply & 1));
    };
    seen.insert(key());
    while (game.ply < plies) {
        const int side = game.ply & 1;
        std::vector<MoveCode> fresh;
        for (int from = 0; from < 90; ++from) {
            if (game.board[from] == 0 || (game.board[from] & 1) != side) continue;
            bool targets[90];
            if (legalTargets(game, from, targets) == 0) continue;
            for (int to = 0; to < 90; ++to) {
                if (!targets[to] || game.board[to] != 0) continue;
                game.makeMove(static_cast<unsigned char>(from), static_cast<unsigned char>(to), 0);
                if (checkedKingSquare(game, 1 - side) == kNoSquare && !seen.count(key()))
                    fresh.push_back(moveCode(from, to));
                game.stepBack();
                game.historyLength = game.ply;
            }
        }
        if (fresh.empty()) return false;
        pick = pick * 1103515245u + 12345u;
        const MoveCode m = fresh[(pick >> 8) % fresh.size()];
        game.makeMove(moveFrom(m), moveTo(m), XQ::kValidate);
        seen.insert(key());
    }
    return !judgeGameEnd(game).over();
}
