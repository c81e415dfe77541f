// The learning key: known byte values, the sub-codes on chosen squares, and
// the three sharings (mirror, colour-reversed twin, like pieces exchanged)
// over positions taken from random games.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "records/learning_base.h"
#include "records/position_key.h"
#include "records_test_util.h"

namespace {

constexpr unsigned char kOff = 255;
constexpr unsigned char kStartList[32] = {4,  85, 3,  84, 5,  86, 2,  83, 6,  87, 1,
                                          82, 7,  88, 0,  81, 8,  89, 19, 64, 25, 70,
                                          31, 58, 29, 56, 33, 60, 27, 54, 35, 62};

PositionKey keyOf(const unsigned char list[32], int side) {
    unsigned char copy[32];
    std::memcpy(copy, list, 32);
    return positionKey(copy, side);
}

PositionKey keyOf(const XQ& g) {
    unsigned char list[32];
    int side = 0;
    g.exportLocations(list, side);
    return positionKey(list, side);
}

PositionKey bytesKey(std::initializer_list<int> bytes) {
    PositionKey k{};
    int i = 0;
    for (int b : bytes) k.bytes[i++] = static_cast<unsigned char>(b);
    return k;
}

const PositionKey kStartKey = bytesKey({0x9A, 0x71, 0x07, 0x71, 0x60, 0x05, 0xE3, 0xBC, 0x9A, 0x71,
                                        0x07, 0x71, 0x60, 0x05, 0xE3, 0xBC});
const PositionKey kCannonKey = bytesKey({0x9A, 0x71, 0x07, 0x71, 0x60, 0x05, 0xE3, 0xBC, 0x9D, 0x71,
                                         0x07, 0x71, 0x60, 0x05, 0xE3, 0xBC});

// Positions along a few random legal games, captures included.
std::vector<XQ> samplePositions() {
    std::vector<XQ> out;
    std::mt19937 rng(12345);
    for (int game = 0; game < 6; ++game) {
        XQ g;
        out.push_back(g);
        for (int p = 0; p < 60 && playRandomMove(g, rng); ++p) out.push_back(g);
    }
    return out;
}

TEST(PositionKey, KnownKeysAndBuckets) {
    EXPECT_EQ(keyOf(kStartList, 0), kStartKey);
    EXPECT_EQ(keyOf(kStartList, 1), kStartKey);
    EXPECT_EQ(keyOf(XQ()), kStartKey);
    EXPECT_EQ(LearningBase::bucketIndex(kStartKey), 4090);

    for (int cannonFrom : {19, 25}) {
        XQ g;
        ASSERT_EQ(g.makeMove(static_cast<unsigned char>(cannonFrom), 22, XQ::kValidate), 1);
        EXPECT_EQ(keyOf(g), kCannonKey) << "cannon from " << cannonFrom;
    }
    EXPECT_EQ(LearningBase::bucketIndex(kCannonKey), 1312);
}

TEST(PositionKey, SubCodes) {
    struct PairCase {
        std::uint32_t (*code)(unsigned char, unsigned char);
        unsigned char a, b;
        std::uint32_t expected;
        const char* what;
    };
    const PairCase pairs[] = {
        {keycode::elephants, 22, 38, 18, "elephants 22 38"},
        {keycode::elephants, 2, 22, 18, "elephants 2 22"},
        {keycode::elephants, 22, 42, 19, "elephants 22 42"},
        {keycode::elephants, 2, 6, 8, "elephants at the start"},
        {keycode::elephants, 26, kOff, 7, "one elephant on 26"},
        {keycode::elephants, kOff, kOff, 0, "no elephants"},
        {keycode::advisors, 3, 5, 6, "advisors at the start"},
        {keycode::advisors, 21, 23, 11, "advisors 21 23"},
        {keycode::advisors, 13, kOff, 5, "one advisor in the centre"},
        // Sorted by square, the centre advisor's code 4 can come first.
        {keycode::advisors, 13, 21, 14, "advisors 13 21"},
        {keycode::advisors, 5, 13, 13, "advisors 5 13"},
        {keycode::advisors, kOff, kOff, 0, "no advisors"},
        {keycode::pair, kOff, kOff, 0, "no rooks"},
        {keycode::pair, 0, kOff, 1, "one rook on 0"},
        {keycode::pair, 1, 7, 113, "knights at the start"},
        {keycode::pair, 0, 8, 119, "rooks at the start"},
        {keycode::pair, 19, 25, 410, "cannons at the start"},
        {keycode::pair, 88, 89, 4095, "highest pair"},
    };
    for (const PairCase& c : pairs) EXPECT_EQ(c.code(c.a, c.b), c.expected) << c.what;

    struct KingCase {
        unsigned char x;
        std::int32_t expected;
    };
    for (KingCase c :
         {KingCase{kOff, 0}, KingCase{4, 2}, KingCase{3, 1}, KingCase{23, 9}, KingCase{0, -2}})
        EXPECT_EQ(static_cast<std::int32_t>(keycode::king(c.x)), c.expected)
            << "king on " << int(c.x);

    struct PawnCase {
        unsigned char p[5];
        std::uint32_t expected;
    };
    const PawnCase pawns[] = {
        {{27, 29, 31, 33, 35}, 368831},
        {{27, kOff, kOff, kOff, kOff}, 1},
        {{kOff, kOff, kOff, kOff, kOff}, 0},
        {{45, kOff, kOff, kOff, kOff}, 11},
        {{27, 29, kOff, kOff, kOff}, 56},
        {{85, 86, 87, 88, 89}, 3847591},  // the highest code of five pawns
    };
    for (const PawnCase& c : pawns)
        EXPECT_EQ(keycode::pawns(c.p), c.expected) << "pawn " << int(c.p[0]);
}

TEST(PositionKey, SharedByMirrorTwinAndLikePieces) {
    const std::vector<XQ> positions = samplePositions();
    ASSERT_GT(positions.size(), 100u);
    int distinct = 0;
    for (std::size_t n = 0; n < positions.size(); ++n) {
        unsigned char list[32];
        int side = 0;
        positions[n].exportLocations(list, side);
        const PositionKey key = keyOf(list, side);

        unsigned char mirror[32], twin[32], swapped[32];
        for (int k = 0; k < 32; ++k) {
            const unsigned char x = list[k];
            mirror[k] = x == kOff ? kOff : static_cast<unsigned char>(x / 9 * 9 + 8 - x % 9);
            twin[k ^ 1] = x == kOff ? kOff : static_cast<unsigned char>(89 - x);
        }
        std::memcpy(swapped, list, 32);
        std::swap(swapped[10], swapped[12]);  // red knights
        std::swap(swapped[23], swapped[31]);  // two black pawns
        std::swap(swapped[15], swapped[17]);  // black rooks

        EXPECT_EQ(keyOf(mirror, side), key) << "mirror, position " << n;
        EXPECT_EQ(keyOf(twin, 1 - side), key) << "colour twin, position " << n;
        EXPECT_EQ(keyOf(swapped, side), key) << "like pieces, position " << n;
        if (n > 0 && key != keyOf(positions[n - 1])) ++distinct;
    }
    // The key must tell positions apart, not only agree on twins.
    EXPECT_GT(distinct, static_cast<int>(positions.size()) * 9 / 10);
}

}  // namespace
