// Signed 32-bit integers as the learning base's files hold them: four bytes,
// lowest first.  Shared by the base, its index and its damage check.
#pragma once

#include <cstdint>

inline void putLe32(unsigned char* p, std::int32_t v) {
    const std::uint32_t u = static_cast<std::uint32_t>(v);
    for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(u >> (8 * i));
}

inline std::int32_t getLe32(const unsigned char* p) {
    std::uint32_t u = 0;
    for (int i = 0; i < 4; ++i) u |= static_cast<std::uint32_t>(p[i]) << (8 * i);
    return static_cast<std::int32_t>(u);
}
