// zorvak-quiet-game [PLIES]: prints the moves of the game of full_game.h,
// one coordinate line each ("H2-E2"), PLIES of them (the history's limit
// when none is given), for scripts that bring the window program to a full
// game through its parent channel.
#include <cstdio>
#include <cstdlib>

#include "position/coordinates.h"
#include "tests/support/full_game.h"

int main(int argc, char** argv) {
    const int plies = argc > 1 ? std::atoi(argv[1]) : XQ::kMaxPly;
    XQ game;
    if (plies < 0 || plies > XQ::kMaxPly || !fillQuietGame(game, plies)) {
        std::fprintf(stderr, "zorvak-quiet-game: no game of %s plies\n", argc > 1 ? argv[1] : "1000");
        return 1;
    }
    for (int i = 0; i < game.ply; ++i) std::printf("%s\n", coordinateText(game.history[i]).c_str());
    return 0;
}
