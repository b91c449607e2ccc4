#pragma once
// What the contacts of the current cycle did, for the figures of a run: two
// counters the contacts add to and the cycle sets back to 0 when it empties
// the info table. Nothing of the colony reads them.
#include <array>
#include <cstdint>

#include "platform/globales.hpp"

namespace fm {

// The state of the contacts (platform/globales.hpp says how a list reads);
// the index of the info table that their fast path keeps is in memoire.cpp.
#define FM_ETAT_COMMUNICATION(X)                                              \
    /* Neighbouring ant pixels looked up in the info table. */                \
    X(std::uint32_t, contacts_cycle, , 0, gardee)                              \
    /* Lookups that found an entry, and so compared two memories. */          \
    X(std::uint32_t, echanges_cycle, , 0, gardee)                              \
    /* The same, summed over the cycles before the current one: with the      \
       current cycle's, the run's totals, whatever the rows kept. */          \
    X(std::uint64_t, contacts_avant, , 0, gardee)                              \
    X(std::uint64_t, echanges_avant, , 0, gardee)

FM_ETAT_COMMUNICATION(FM_DECLARER)
extern const Globales GLOBALES_COMMUNICATION;
// Every global of the contacts back to its value at program start.
void reinitialiser_communication();

// The number of neighbours in a set of eight, bit i - 1 for direction i: one read,
// where counting the bits would be a call on machines without the instruction.
inline constexpr std::array<std::uint8_t, 256> VOISINS_DANS = [] {
    std::array<std::uint8_t, 256> t{};
    for (int v = 0; v < 256; ++v)
        for (int b = v; b != 0; b &= b - 1) ++t[static_cast<std::size_t>(v)];
    return t;
}();

}  // namespace fm
