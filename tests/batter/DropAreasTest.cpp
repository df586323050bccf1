// The three target areas on their edges, where the precision of each bound decides: a float right
// on a decimal bound lies below it when widened to double, and on it when compared as a float.
#include "batter/DropAreas.h"

#include <gtest/gtest.h>

namespace {

using game::inBowlRegion;
using game::inOvenRegion;
using game::inSecondEggRegion;
using platform::Vec3;

struct Case {
    const char* what;
    Vec3 point;
    bool inside;
};

class BowlRegion : public ::testing::TestWithParam<Case> {};
class SecondEggRegion : public ::testing::TestWithParam<Case> {};
class OvenRegion : public ::testing::TestWithParam<Case> {};

TEST_P(BowlRegion, Region) {
    EXPECT_EQ(inBowlRegion(GetParam().point), GetParam().inside) << GetParam().what;
}
TEST_P(SecondEggRegion, Region) {
    EXPECT_EQ(inSecondEggRegion(GetParam().point), GetParam().inside) << GetParam().what;
}
TEST_P(OvenRegion, Region) {
    EXPECT_EQ(inOvenRegion(GetParam().point), GetParam().inside) << GetParam().what;
}

// 0.42f is 0.41999998..., below 0.42 in double, so inside; -2.98f, 2.98f and -3.42f lie just
// beyond their bounds.
INSTANTIATE_TEST_SUITE_P(Edges, BowlRegion,
                         ::testing::Values(Case{"centre", {0, -1.5f}, true},
                                           Case{"just under the top", {0, 0.41f}, true},
                                           Case{"above the top", {0, 0.43f}, false},
                                           Case{"right of the side", {2.99f, 0}, false},
                                           Case{"top bound as float, double compare", {0, 0.42f}, true},
                                           Case{"left bound as float is outside", {-2.98f, 0}, false},
                                           Case{"right bound as float is outside", {2.98f, 0}, false},
                                           Case{"bottom bound as float is outside", {0, -3.42f}, false},
                                           Case{"below the bottom", {0, -3.43f}, false},
                                           Case{"depth does not matter", {0, 0, 25}, true}));

// 0.47f is 0.46999999..., inside in double; -0.26f is -0.25999999..., inside in double; the x bounds
// are whole and single precision.
INSTANTIATE_TEST_SUITE_P(Edges, SecondEggRegion,
                         ::testing::Values(Case{"in the band", {0, 0.1f}, true},
                                           Case{"wider than the bowl", {2.99f, 0.1f}, true},
                                           Case{"x bound", {3, 0.1f}, false},
                                           Case{"x bound left", {-3, 0.1f}, false},
                                           Case{"top bound as float, double compare", {0, 0.47f}, true},
                                           Case{"bottom bound as float, double compare", {0, -0.26f}, true},
                                           Case{"above the band", {0, 0.48f}, false},
                                           Case{"in the bowl but below the band", {0, -1.0f}, false}));

// 0.82f is 0.81999999..., on the bound as a float: outside. -2.66f is below -2.66, 2.19f above 2.19.
INSTANTIATE_TEST_SUITE_P(Edges, OvenRegion,
                         ::testing::Values(Case{"landing place", {-0.47f, 0.72f}, true},
                                           Case{"top bound as float, single compare", {0, 0.82f}, false},
                                           Case{"just under the top", {0, 0.81f}, true},
                                           Case{"bottom bound", {0, -0.5f}, false},
                                           Case{"just over the bottom", {0, -0.49f}, true},
                                           Case{"left bound as float", {-2.66f, 0}, false},
                                           Case{"right bound as float", {2.19f, 0}, false},
                                           Case{"inside the right bound", {2.18f, 0}, true}));

} // namespace
