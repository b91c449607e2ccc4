#pragma once
// The headless display: the screens stay in memory, the number of ants comes
// from an input stream, the keys from a script.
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

private:
    // Index from 0 of the poll before which a key starts waiting.
    std::uint64_t poll_de(const ToucheScript& t) const;
    void prevoir();

    std::istream* entree_ = nullptr;
    std::vector<ToucheScript> script_;
    std::size_t suivante_ = 0;
};

}  // namespace fm
