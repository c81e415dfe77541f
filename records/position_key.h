// The 16-byte key under which the learning database files a position.  A
// position, its left-right mirror image and its colour-reversed twin (other
// side to move) share one key, and so do positions that differ only by the
// order of like pieces: the key codes "side to move" and "other side", each
// in its own frame, after sorting like pieces.
#pragma once

#include <cstdint>
#include <cstring>

struct PositionKey {
    unsigned char bytes[16];

    bool operator==(const PositionKey& other) const {
        return std::memcmp(bytes, other.bytes, sizeof bytes) == 0;
    }
    bool operator!=(const PositionKey& other) const { return !(*this == other); }
};

// The key of a location list (entry k: square of piece code k + 2, or 255)
// with the side to move (0 red, 1 black).  The list is rearranged in place;
// pass a fresh XQ::exportLocations result each time.
PositionKey positionKey(unsigned char list[32], int sideToMove);

// The per-kind codes the key is packed from, on squares of the side's own
// frame (back rank on row 0).  Pairs and pawns take their squares in
// ascending order, an absent piece (255) last.
namespace keycode {
std::uint32_t king(unsigned char x);
std::uint32_t advisors(unsigned char a, unsigned char b);
std::uint32_t elephants(unsigned char a, unsigned char b);
std::uint32_t pair(unsigned char a, unsigned char b);
std::uint32_t pawns(const unsigned char p[5]);
}  // namespace keycode
