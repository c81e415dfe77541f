// The two transposition tables: probe, store, the transposition step of a
// node and its store.
#include "engine/ttable.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace {

// Static storage: the 32 MiB are reserved with the program and cannot fail
// to be had at run time.  Aligned to 2 MiB so that the system can back them
// with large pages: every probe lands on a random entry, and with small pages
// nearly every one would also miss the address cache.
constexpr std::size_t kLargePage = std::size_t{2} << 20;
alignas(kLargePage) HashEntry mainStorage[kTableSize];
alignas(kLargePage) HashEntry spillStorage[kTableSize];

void emptyEntry(HashEntry& h) {
    h.side = kEmptySide;
    h.upper = kInfinity;
    h.lower = -kInfinity;
}

// Empties both tables before the program proper runs.
struct TableStartup {
    TableStartup() {
        // Only a hint: without large pages the tables work the same.
        madvise(mainStorage, sizeof mainStorage, MADV_HUGEPAGE);
        madvise(spillStorage, sizeof spillStorage, MADV_HUGEPAGE);
        allocateTables();
    }
} tableStartup;

inline bool sameKey(const HashEntry& h, std::uint64_t key) {
    return h.keyLow == static_cast<std::uint32_t>(key) &&
           h.keyHigh == static_cast<std::uint32_t>(key >> 32);
}

}  // namespace

HashEntry* const mainTable = mainStorage;
HashEntry* const spillTable = spillStorage;

void allocateTables() {
    for (int i = 0; i < kTableSize; ++i) {
        emptyEntry(mainStorage[i]);
        emptyEntry(spillStorage[i]);
        mainStorage[i].move = spillStorage[i].move = 0;
    }
}

void resetTables() {
    std::memset(static_cast<void*>(mainStorage), 0, sizeof mainStorage);
    std::memset(static_cast<void*>(spillStorage), 0, sizeof spillStorage);
    allocateTables();
}

void clearTables() {
    for (int i = 0; i < kTableSize; ++i) {
        emptyEntry(mainStorage[i]);
        emptyEntry(spillStorage[i]);
    }
}

int probeEntry(const HashEntry& h, const XQAI& e, int alpha, int beta, int depth) {
    if (h.side == kEmptySide) return kUseNothing;
    if (h.side != (e.ply & 1) || !sameKey(h, e.sideKey()))
        return depth > h.depth ? kUseNothing : kKeepNothing;
    // Decisive bounds hold at any depth.
    if (h.upper < -kMateBound && alpha >= h.upper) return kCutUpper;
    if (h.lower > kMateBound && beta <= h.lower) return kCutLower;
    if (depth > h.depth) return h.move ? kMoveOverwrite : kUseNothing;
    if (h.upper <= alpha) return kCutUpper;
    if (h.lower >= beta) return kCutLower;
    if (h.upper == h.lower) return kCutUpper;
    if (depth < h.depth) return h.move ? kMoveKeep : kKeepNothing;
    return h.move ? kMoveOverwrite : kNarrow;
}

int storeEntry(HashEntry& h, const XQAI& e, int alpha, int beta, int depth, int score,
               MoveCode move) {
    const std::uint64_t key = e.sideKey();
    h.keyLow = static_cast<std::uint32_t>(key);
    h.keyHigh = static_cast<std::uint32_t>(key >> 32);
    h.side = static_cast<std::uint8_t>(e.ply & 1);
    h.upper = kInfinity;
    h.lower = -kInfinity;
    if (depth < 0) {
        h.side = kEmptySide;
        return score;
    }
    if (alpha < score && score < beta) {
        h.upper = h.lower = static_cast<std::int16_t>(score);
    } else if (score >= beta && score > alpha) {
        h.lower = static_cast<std::int16_t>(score);
    } else if (score <= alpha) {
        h.upper = static_cast<std::int16_t>(score);
    }
    h.depth = static_cast<std::int8_t>(depth);
    h.move = move;
    return score;
}

bool transpositionStep(const XQAI& e, int& alpha, int& beta, int depth, MoveCode& hashMove,
                       StorePlace& place, int& value) {
    const int i = tableIndex(e.sideKey());
    place.index = i;
    hashMove = 0;
    const HashEntry& m = mainTable[i];
    const int verdict = probeEntry(m, e, alpha, beta, depth);
    switch (verdict) {
        case kCutUpper:
            value = m.upper;
            return true;
        case kCutLower:
            value = m.lower;
            return true;
        case kNarrow:
            alpha = std::max(alpha, static_cast<int>(m.lower));
            beta = std::min(beta, static_cast<int>(m.upper));
            hashMove = m.move;
            place.main = true;
            return false;
        case kUseNothing:
            place.main = true;
            return false;
        case kMoveOverwrite:
            hashMove = m.move;
            place.main = true;
            return false;
        default:
            break;
    }
    if (verdict == kMoveKeep) hashMove = m.move;
    place.main = false;
    const HashEntry& s = spillTable[i];
    switch (probeEntry(s, e, alpha, beta, depth)) {
        case kCutUpper:
            value = s.upper;
            return true;
        case kCutLower:
            value = s.lower;
            return true;
        case kNarrow:
            alpha = std::max(alpha, static_cast<int>(s.lower));
            beta = std::min(beta, static_cast<int>(s.upper));
            hashMove = s.move;
            return false;
        case kMoveKeep:
        case kMoveOverwrite:
            hashMove = s.move;
            return false;
        default:
            return false;
    }
}

void nodeStore(const StorePlace& place, const XQAI& e, int alpha0, int beta, int depth, int score,
               MoveCode move) {
    if (place.index < 0) return;
    if (place.main) {
        spillTable[place.index] = mainTable[place.index];
        storeEntry(mainTable[place.index], e, alpha0, beta, depth, score, move);
    } else {
        storeEntry(spillTable[place.index], e, alpha0, beta, depth, score, move);
    }
}

const HashEntry* findLineEntry(std::uint64_t sideKey) {
    const HashEntry& h = mainTable[tableIndex(sideKey)];
    return sameKey(h, sideKey) ? &h : nullptr;
}
