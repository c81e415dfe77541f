// The seeding and the feedback step of DefaultRandom.
#include "engine/default_random.h"

void DefaultRandom::seed_(unsigned seed) {
    // Seed 0 would leave every word 0; the C library uses 1 instead.
    std::int32_t word = static_cast<std::int32_t>(seed == 0 ? 1 : seed);
    words_[0] = static_cast<std::uint32_t>(word);
    // 16807 * word mod (2^31 - 1), by Schrage's method so that nothing
    // overflows, exactly as the library fills its table.
    for (int i = 1; i < kWords; ++i) {
        const std::int32_t hi = word / 127773;
        const std::int32_t lo = word % 127773;
        word = 16807 * lo - 2836 * hi;
        if (word < 0) word += 2147483647;
        words_[i] = static_cast<std::uint32_t>(word);
    }
    front_ = kSeparation;
    rear_ = 0;
    // The library throws away the first ten rounds of the table.
    for (int i = 0; i < 10 * kWords; ++i) next();
}

int DefaultRandom::next() {
    // Two positions walk round the table kSeparation words apart; the word
    // at the rear is added into the one at the front, modulo 2^32, and the
    // top 31 bits of the sum are the number.
    const std::uint32_t sum = words_[front_] + words_[rear_];
    words_[front_] = sum;
    front_ = (front_ + 1) % kWords;
    rear_ = (rear_ + 1) % kWords;
    return static_cast<int>(sum >> 1);
}
