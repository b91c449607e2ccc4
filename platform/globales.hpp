#pragma once
// The run's state, declared once. Each layer names its globals in one list,
// an X-macro of lines
//
//     X(type, name, dimensions, value at program start, sort)
//
// (dimensions empty for a scalar, "[9]" for an array, which starts at 0:
// its start left empty). From the list the layer's header declares them
// (FM_DECLARER), its source defines them (FM_DEFINIR) and makes its table of
// them (FM_GLOBALE: the name, the address, the size, the sort, the reset);
// the resets, the timeline's checkpoints and their size, and the tests'
// checks are made from the tables (simulation/sauvegarde.hpp gathers them).
// A new global is one line of its layer's list.
#include <cstddef>
#include <cstring>
#include <span>
#include <type_traits>

namespace fm {

// What becomes of a global at a reset and at a checkpoint. Every sort goes
// back to its start value at its layer's reset.
enum class Sorte : unsigned char {
    gardee,  // the run's state: its bytes taken and put back by the checkpoints
    a_part,  // the run's state, taken and put back by code of its own, named
             // beside its layer's list (a coding, a queue, a recount)
    cache,   // derived from the state, rebuilt when wanted: back to its start
             // value when the state is put back
    cadre,   // what frames the run rather than being its state (the display,
             // the last cycle asked for, the record of the keys): the reset only
};

struct Globale {
    const char* nom;
    void* adresse;
    std::size_t octets;
    Sorte sorte;
    // Whether its bytes are its value (a copy of them is the same value).
    bool octets_valeur;
    // Back to its value at program start.
    void (*remettre)();
};
using Globales = std::span<const Globale>;

// Lets a type written as a macro's argument (`volatile int`) make a value.
template <class T>
using Type = T;

// `v` given the start value `d`, every element of it when it is an array.
// A plain value's bytes are cleared first, so that what its value leaves
// unused (an empty optional's place) is the same after every reset.
template <class T, class D>
void remettre_a(T& v, const D& d) {
    if constexpr (std::is_array_v<T>) {
        for (auto& e : v) remettre_a(e, d);
    } else {
        if constexpr (std::is_trivially_copyable_v<T> && !std::is_volatile_v<T>)
            std::memset(static_cast<void*>(&v), 0, sizeof v);
        v = d;
    }
}

template <class T, Sorte S>
constexpr Globale globale(const char* nom, T& v, void (*remettre)()) {
    static_assert(S != Sorte::gardee || std::is_trivially_copyable_v<T>,
                  "the checkpoints copy the bytes of a kept global: another type is kept a part");
    return {nom, const_cast<void*>(static_cast<const volatile void*>(&v)), sizeof v, S,
            std::is_trivially_copyable_v<T>, remettre};
}

// Every global of `g` back to its start value.
inline void remettre_globales(Globales g) {
    for (const Globale& e : g) e.remettre();
}

}  // namespace fm

#define FM_DECLARER(T, nom, dims, depart, sorte) extern T nom dims;
#define FM_DEFINIR(T, nom, dims, depart, sorte) T nom dims{depart};
#define FM_GLOBALE(T, nom, dims, depart, sorte)                                           \
    ::fm::globale<T dims, ::fm::Sorte::sorte>(#nom, nom, [] { ::fm::remettre_a(nom, ::fm::Type<T>{depart}); }),
