// The tests' entry: the simulation connected to the platform once, as the
// program does at its start.
#include <gtest/gtest.h>

#include "simulation/simulation.hpp"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    fm::brancher_simulation();
    return RUN_ALL_TESTS();
}
