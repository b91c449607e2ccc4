#include "screen/plateforme.hpp"

#include "tests/outils.hpp"

namespace fm::test {
namespace {

using Plateforme = Colonie;

TEST_F(Plateforme, RandFollowsTheKnownSequence) {
    srand(1);
    EXPECT_EQ(rand(), 41);
    EXPECT_EQ(rand(), 18467);
    EXPECT_EQ(rand(), 6334);
}

}  // namespace
}  // namespace fm::test
