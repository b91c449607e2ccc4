#pragma once
// Ants that touch hand each other the stronger memory of where to go, through
// the info table of the current cycle.
#include <cstdint>

namespace fm {

// The rule as it stands: the eight neighbours looked at, then the ants among
// them met. The vote collection calls rencontres with the neighbours the
// smell has just read instead; this stays as the rule the tests hold it to.
void communication();
// The contacts of communication, given its neighbours holding an ant: bit i
// set for direction i.
void rencontres(unsigned voisines);
void mem_collective(std::int16_t x, std::int16_t y);
void echange_info(std::int16_t i);
void deverse_info();

}  // namespace fm
