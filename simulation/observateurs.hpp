#pragma once
// What hears the end of each cycle besides the display: the figures, a
// statistics stream, the movie, an experiment's follower. They only read the
// world; none of them draws, reads a key or draws a random number, so a run
// is the same whoever listens.
#include <cstdint>

#include "platform/globales.hpp"

namespace fm {

class ObservateurCycle {
public:
    // End of cycle number `cycle` (from 1), after the nest-return pass and
    // before the display hears of it.
    virtual void fin_cycle(std::int64_t cycle) = 0;

protected:
    ~ObservateurCycle() = default;
};

// Heard from the next cycle on, after those added before it; once only.
void ajouter_observateur(ObservateurCycle& o);
void retirer_observateur(ObservateurCycle& o);
// Every observer in its order: the end of the cycle `boucle` has just counted.
void annoncer_fin_cycle(std::int64_t cycle);
// None left.
void reinitialiser_observateurs();
extern const Globales GLOBALES_OBSERVATEURS;

// An observer for the length of a scope: added when made, removed when gone.
class Ecoute {
public:
    explicit Ecoute(ObservateurCycle& o) : o_(o) { ajouter_observateur(o_); }
    ~Ecoute() { retirer_observateur(o_); }
    Ecoute(const Ecoute&) = delete;
    Ecoute& operator=(const Ecoute&) = delete;

private:
    ObservateurCycle& o_;
};

}  // namespace fm
