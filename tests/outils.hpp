#pragma once
// Shared fixture: every test starts from a program that has just started.
#include <gtest/gtest.h>

#include <string>

namespace fm::test {

// Platform, colony and run control back to their start values.
void reinitialiser_tout();

// Tables obtained, screen in graphics mode and black, ants to be placed by hand.
void monde_vide(int fourmis);

// Places ant i at (x, y) with the given step counter, drawn in the ant colour.
void poser_fourmi(int i, int x, int y, int pas);

class Colonie : public ::testing::Test {
protected:
    void SetUp() override { reinitialiser_tout(); }
    void TearDown() override { reinitialiser_tout(); }
};

}  // namespace fm::test
