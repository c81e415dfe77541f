// The learning key: each side's pieces packed into one 64-bit mixed-radix
// number, the side to move first, taken from the larger of the position and
// its mirror image so that both give one key.
#include "records/position_key.h"

#include <algorithm>

namespace {

constexpr unsigned char kOff = 255;

void sortEntries(unsigned char list[32]) {
    // The pairs (2,4), (3,5), (6,8), (7,9), ... (19,21).
    for (int k = 2; k <= 18; k += 4) {
        for (int t = 0; t < 2; ++t)
            if (list[k + t] > list[k + 2 + t]) std::swap(list[k + t], list[k + 2 + t]);
    }
    for (int t = 0; t < 2; ++t) {
        unsigned char p[5];
        for (int j = 0; j < 5; ++j) p[j] = list[22 + t + 2 * j];
        std::sort(p, p + 5);
        for (int j = 0; j < 5; ++j) list[22 + t + 2 * j] = p[j];
    }
}

std::uint32_t choose(std::uint32_t i, int k) {
    std::uint32_t product = 1, factorial = 1;
    for (int j = 0; j < k; ++j) {
        product *= i - static_cast<std::uint32_t>(j);
        factorial *= static_cast<std::uint32_t>(j + 1);
    }
    return product / factorial;
}

std::uint32_t pawnIndex(unsigned char x) {
    if (x > 44) return static_cast<std::uint32_t>(x - 35);
    return static_cast<std::uint32_t>((x - 26) / 2);
}

std::uint32_t advisorSquare(unsigned char x) {
    if (x / 9 == 1) return 4;
    return static_cast<std::uint32_t>((x % 9 - 3) / 2 + 2 * (x / 18));
}

std::uint32_t elephantSquare(unsigned char x) {
    if (x / 9 == 2) return static_cast<std::uint32_t>((x - 18) / 4 + 4);
    int u = x % 9 - 2;
    if (u < 0) u = x % 9 + 1;
    return static_cast<std::uint32_t>(u / 4 + 2 * (x / 36));
}

// The code of an unordered pair drawn from a square code: p + q(q-1)/2.
std::uint32_t pairOf(std::uint32_t p, std::uint32_t q) {
    return p <= q ? p + q * (q - 1) / 2 : q + p * (p - 1) / 2;
}

std::uint64_t sideCode(const unsigned char c[32], int t) {
    const unsigned char pawnSquares[5] = {c[22 + t], c[24 + t], c[26 + t], c[28 + t], c[30 + t]};
    std::uint64_t v = keycode::pawns(pawnSquares);
    v = v * 29 + keycode::elephants(c[6 + t], c[8 + t]);
    v = v * 9 + static_cast<std::uint64_t>(
                    static_cast<std::int64_t>(static_cast<std::int32_t>(keycode::king(c[t]))));
    v = v * 16 + keycode::advisors(c[2 + t], c[4 + t]);
    v = v * 4096 + keycode::pair(c[10 + t], c[12 + t]);
    v = v * 4096 + keycode::pair(c[14 + t], c[16 + t]);
    v = v * 4096 + keycode::pair(c[18 + t], c[20 + t]);
    return v;
}

}  // namespace

namespace keycode {

std::uint32_t king(unsigned char x) {
    if (x == kOff) return 0;
    return static_cast<std::uint32_t>(x % 9 + 3 * (x / 9) - 2);
}

std::uint32_t advisors(unsigned char a, unsigned char b) {
    if (a == kOff) return 0;
    if (b == kOff) return advisorSquare(a) + 1;
    return pairOf(advisorSquare(a), advisorSquare(b)) + 6;
}

std::uint32_t elephants(unsigned char a, unsigned char b) {
    if (a == kOff) return 0;
    if (b == kOff) return elephantSquare(a) + 1;
    const std::uint32_t p = elephantSquare(a), q = elephantSquare(b);
    // The two orders carry different offsets; the file format keeps them.
    return p <= q ? p + q * (q - 1) / 2 + 8 : q + p * (p - 1) / 2 + 6;
}

std::uint32_t pair(unsigned char a, unsigned char b) {
    if (a == kOff) return 0;
    if (b == kOff) return static_cast<std::uint32_t>(a) + 1;
    return pairOf(a, b) + 91;
}

std::uint32_t pawns(const unsigned char p[5]) {
    static constexpr std::uint32_t kOffset[6] = {0, 1, 56, 1541, 27776, 368831};
    int n = 0;
    std::uint32_t code = 0;
    while (n < 5 && p[n] != kOff) {
        code += choose(pawnIndex(p[n]), n + 1);
        ++n;
    }
    return n == 0 ? 0 : code + kOffset[n];
}

}  // namespace keycode

PositionKey positionKey(unsigned char list[32], int sideToMove) {
    for (int k = 1; k < 32; k += 2)
        if (list[k] != kOff) list[k] = static_cast<unsigned char>(89 - list[k]);
    if (sideToMove == 1)
        for (int j = 0; j < 16; ++j) std::swap(list[2 * j], list[2 * j + 1]);

    unsigned char mirror[32];
    for (int k = 0; k < 32; ++k)
        mirror[k] =
            list[k] == kOff ? kOff : static_cast<unsigned char>(list[k] - 2 * (list[k] % 9) + 8);
    sortEntries(list);
    sortEntries(mirror);
    const unsigned char* chosen = std::memcmp(list, mirror, 32) < 0 ? mirror : list;

    PositionKey key;
    for (int t = 0; t < 2; ++t) {
        std::uint64_t v = sideCode(chosen, t);
        for (int i = 0; i < 8; ++i) key.bytes[8 * t + i] = static_cast<unsigned char>(v >> (8 * i));
    }
    return key;
}
