#pragma once
// The headless display: the screens stay in memory, the number of ants comes
// from an input stream, the keys from a script.
#include <chrono>
#include <cstdint>
#include <istream>
#include <vector>

#include "platform/affichage.hpp"

namespace fm {

// Key `touche` starts waiting just before the keyboard poll of ant slot
// `case_fourmi` in cycle `cycle` (both from 1).
struct ToucheScript {
    std::int64_t cycle;
    std::int64_t case_fourmi;
    char touche;
};

class SansAffichage : public Affichage {
public:
    SansAffichage() = default;
    SansAffichage(std::istream* entree, std::vector<ToucheScript> script);

    std::optional<std::string> lire_ligne() override;
    void attendre_touche() override;
    void echeance(std::uint64_t poll) override;
    void installation() override;
    void fin_cycle(std::int64_t cycle) override;
    void fin_course() override;
    ~SansAffichage() override;

    // Shows the progress of the run on the standard error, one line redrawn
    // in place: for a terminal. `cycles` is the last cycle, 0 if not known.
    void montrer_progression(std::int64_t cycles);
    // Clears that line, so that what comes next on the standard error starts a line.
    void effacer_progression();

private:
    // Index from 0 of the poll before which a key starts waiting.
    std::uint64_t poll_de(const ToucheScript& t) const;
    void prevoir();

    std::istream* entree_ = nullptr;
    std::vector<ToucheScript> script_;
    std::size_t suivante_ = 0;

    bool progression_ = false;
    bool ligne_montree_ = false;
    std::int64_t cycles_prevus_ = 0;
    std::chrono::steady_clock::time_point debut_{}, montree_{};
    std::int64_t cycle_montre_ = 0;
};

}  // namespace fm
