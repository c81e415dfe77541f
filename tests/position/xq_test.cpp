#include <gtest/gtest.h>

#include <cstring>

#include "position/xq.h"

namespace {

TEST(XQ, InitialLocations) {
    XQ g;
    unsigned char list[32];
    int side = -1;
    g.exportLocations(list, side);
    const unsigned char expected[32] = {4,  85, 3,  84, 5,  86, 2,  83, 6,  87, 1,
                                        82, 7,  88, 0,  81, 8,  89, 19, 64, 25, 70,
                                        31, 58, 29, 56, 33, 60, 27, 54, 35, 62};
    EXPECT_EQ(0, std::memcmp(list, expected, 32));
    EXPECT_EQ(0, side);
    EXPECT_EQ(255, g.location[0]);
    EXPECT_EQ(255, g.location[1]);
}

}  // namespace
