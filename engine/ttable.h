// The engine's two transposition tables.
// mainTable takes every new result unless it holds a deeper one; what a new
// result displaces moves into spillTable at the same index, and when the main
// entry must stay the new result goes to spillTable instead.  Both are emptied
// at the start of every move decision.
#pragma once

#include <cstdint>

#include "engine/xqai.h"

struct HashEntry {
    std::uint32_t keyLow;
    std::uint32_t keyHigh;
    std::int16_t upper;  // kInfinity = no bound
    std::int16_t lower;  // -kInfinity = no bound
    std::uint8_t side;   // side to move of the stored position; 255 = empty
    std::int8_t depth;
    std::uint16_t move;
};
static_assert(sizeof(HashEntry) == 16, "a table entry is 16 bytes");

constexpr int kTableBits = 20;
constexpr int kTableSize = 1 << kTableBits;
constexpr std::uint8_t kEmptySide = 255;

// The two tables, allocated and emptied once at start-up.
extern HashEntry* const mainTable;
extern HashEntry* const spillTable;

inline int tableIndex(std::uint64_t sideKey) {
    return static_cast<int>(sideKey & (kTableSize - 1));
}

void allocateTables();  // every entry empty with move 0 (done at start-up)
void clearTables();     // every entry empty; keys and moves stay
void resetTables();     // as at start-up, keys 0 too: as a fresh program has them

// Verdicts of probeEntry.
enum ProbeVerdict {
    kKeepNothing = 0,    // nothing to use, the entry must stay
    kCutUpper = 1,       // return the upper bound
    kCutLower = 2,       // return the lower bound
    kNarrow = 3,         // narrow the window to the bounds; may overwrite
    kUseNothing = 4,     // nothing to use; may overwrite
    kMoveKeep = 5,       // take the move; the entry must stay
    kMoveOverwrite = 6,  // take the move; may overwrite
};

int probeEntry(const HashEntry& entry, const XQAI& e, int alpha, int beta, int depth);
int storeEntry(HashEntry& entry, const XQAI& e, int alpha, int beta, int depth, int score,
               MoveCode move);

// Where a node stores its result: the index and whether it is the main place
// (the old main entry is first copied into spillTable) or the spill place.
// A node that made no transposition step has no place.
struct StorePlace {
    int index = -1;
    bool main = false;
};

// The transposition step at a node.  Returns true when a stored bound ends the
// node (value set).  Otherwise alpha/beta may be narrowed, hashMove is set (or
// 0) and place says where the node will store.
bool transpositionStep(const XQAI& e, int& alpha, int& beta, int depth, MoveCode& hashMove,
                       StorePlace& place, int& value);
// The node store at the end or cutoff of a node (alpha0 = the alpha the node
// was called with).
void nodeStore(const StorePlace& place, const XQAI& e, int alpha0, int beta, int depth, int score,
               MoveCode move);

// The mainTable entry of a side-adjusted key when both key halves match,
// whatever its side byte says; nullptr otherwise.
const HashEntry* findLineEntry(std::uint64_t sideKey);
