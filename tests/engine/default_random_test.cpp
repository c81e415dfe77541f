// DefaultRandom against the C library's own rand(): the same numbers from
// the default state and from other seeds, and none of rand()'s calls move it.
#include "engine/default_random.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

TEST(DefaultRandom, UnseededSequenceIsRandsFor100000Draws) {
    std::srand(1);  // the state of a process that never seeded
    DefaultRandom random;
    for (int i = 0; i < 100000; ++i) ASSERT_EQ(std::rand(), random.next()) << "draw " << i;
}

TEST(DefaultRandom, SeededSequencesAreRands) {
    for (unsigned seed : {0u, 2u, 12345u, 0x7fffffffu, 0xffffffffu}) {
        std::srand(seed);
        DefaultRandom random(seed);
        for (int i = 0; i < 2000; ++i) ASSERT_EQ(std::rand(), random.next()) << seed << ' ' << i;
    }
}

TEST(DefaultRandom, OtherCallsOfRandDoNotMoveIt) {
    DefaultRandom a, b;
    for (int i = 0; i < 100; ++i) a.next();
    std::srand(99);
    for (int i = 0; i < 1000; ++i) std::rand();
    for (int i = 0; i < 100; ++i) b.next();
    for (int i = 0; i < 100; ++i) EXPECT_EQ(a.next(), b.next());
}

}  // namespace
