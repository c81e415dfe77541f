// The one EngineState and its reset.
#include "engine/state.h"

#include <algorithm>

#include "engine/ttable.h"

EngineState engineState;

void EngineState::reset() {
    firstDepth = kDefaultFirstDepth;
    depthStep = kDefaultDepthStep;
    puzzleMode = 0;
    bannedRootMoves = nullptr;
    bannedRootMoveCount = 0;
    onlyRootMoves = nullptr;
    onlyRootMoveCount = 0;
    nextLimitCheck = ~std::uint64_t{0};
    limitCheck = nullptr;
    deadline.store(0, std::memory_order_relaxed);
    nextIterationEnd.store(0, std::memory_order_relaxed);
    std::fill(std::begin(expectedLine), std::end(expectedLine), MoveCode{0});
    searchNodeCount = 0;
    std::fill(std::begin(rootMoves), std::end(rootMoves), RootMove{});
    rootMoveCount = 0;
    std::fill(std::begin(checkMemo), std::end(checkMemo), 0);
    sidePieceCount[0] = sidePieceCount[1] = 0;
    rootWindow = 0;
    rootSide = 0;
    bookRandom.seed(1);
    bookRandomSeeded = false;
    book_ = nullptr;
    onMessage_ = nullptr;
    onIteration_ = nullptr;
    resetTables();
}
