#pragma once
// Shared fixture: every test starts from a program that has just started.
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>

namespace fm::test {

// Platform, colony and run control back to their start values.
void reinitialiser_tout();

// Tables obtained, screen in graphics mode and black, ants to be placed by hand.
void monde_vide(int fourmis);

// Places ant i at (x, y) with the given step counter, drawn in the ant colour.
void poser_fourmi(int i, int x, int y, int pas);

// The world of monde_vide again, for the next case of a table: the tables
// obtained afresh with every entry 0 (an info table filled by hand is then
// new to whatever the program derives from it), raster black. The number of
// ants, the generator and the display are kept.
void vider_monde();

// Sets one pixel of the raster to a colour code.
void peindre(int x, int y, int couleur);

// Sets the random generator so that its next draws are `tirages`, in order
// (one or two of them: the generator's state leaves no more freedom).
void forcer_tirages(std::initializer_list<int> tirages);

// Sets the random generator so that draw number `rang` (from 1) is `tirage`;
// the draws before it are whatever they come out.
void forcer_tirage(int rang, int tirage);

// What a call wrote on the standard output, and how it ended: the status of
// the program's exit, or -1 when it returned.
struct Issue {
    int statut = -1;
    std::string sortie;
};
Issue executer_capture(const std::function<void()>& f);

class Colonie : public ::testing::Test {
protected:
    void SetUp() override { reinitialiser_tout(); }
    void TearDown() override { reinitialiser_tout(); }
};

}  // namespace fm::test
