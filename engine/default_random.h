// DefaultRandom: the numbers of the C library's rand() (the additive feedback
// generator with 31 words of state that glibc uses by default), drawn from a
// private state.  The key numbers of the engine come from the unseeded
// sequence, and a private generator keeps every other rand() call in the
// process from shifting them.
#pragma once

#include <cstdint>

class DefaultRandom {
public:
    // seed 1 is the sequence of a process that never calls srand.
    explicit DefaultRandom(unsigned seed = 1) { seed_(seed); }
    void seed(unsigned seed) { seed_(seed); }
    // The next number in [0, 2^31 - 1], as rand() would answer it.
    int next();

private:
    void seed_(unsigned seed);

    static constexpr int kWords = 31;
    static constexpr int kSeparation = 3;  // how far the two words run apart
    std::uint32_t words_[kWords];
    int front_ = kSeparation;  // the word the next draw adds to
    int rear_ = 0;             // the word it adds
};

// A 64-bit number from five draws folded at shifts 0, 15, 30, 45 and 60, the
// construction of the key numbers and of the book's draw.
inline std::uint64_t random64(DefaultRandom& random) {
    std::uint64_t r = 0;
    for (int i = 0; i < 5; ++i) r ^= static_cast<std::uint64_t>(random.next()) << (15 * i);
    return r;
}
