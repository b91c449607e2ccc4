#pragma once
// --ants-every K FILE: every ant's row every K cycles, as CSV (cycle, ant,
// place, state, memory, step counter, destination), from cycle 0 to the end.
#include <cstdint>
#include <cstdio>
#include <string>

#include "simulation/observateurs.hpp"

namespace fm {

// An observer of the cycle: it only reads the tables.
class ReleveFourmis final : public ObservateurCycle {
public:
    explicit ReleveFourmis(std::int64_t periode) : periode_(periode) {}
    // Start-up is done: the rows of cycle 0.
    void commencer();
    void fin_cycle(std::int64_t cycle) override;
    // The rows of the last cycle, unless they were kept already.
    void finir(std::int64_t cycle);
    // The file's text, header first.
    const std::string& texte() const { return texte_; }

private:
    void garder(std::int64_t cycle);
    std::int64_t periode_;
    std::int64_t dernier_ = -1;  // the last cycle kept
    std::string texte_;
};

// The header line of the file, line end included.
extern const char* const ENTETE_FOURMIS;

}  // namespace fm
