// The number entry against a plain reading of the same input: whole lines,
// each taken when it is at most the longest line long and holds, between
// blanks, an optional + and the digits of 1 ... 999; the entry ends with
// status 1 when the input ends first, or passes its bound.
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>

#include "colony/etat.hpp"
#include "display/sans_affichage.hpp"
#include "platform/affichage.hpp"
#include "platform/plateforme.hpp"
#include "simulation/cycle.hpp"
#include "simulation/saisie.hpp"
#include "simulation/simulation.hpp"

namespace {

// The headless display, without the refusals on standard error.
class Muette : public fm::SansAffichage {
public:
    using SansAffichage::SansAffichage;
    void saisie_refusee(const char*) override {}
};

bool blanc(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

std::optional<int> nombre_attendu(const std::string& ligne) {
    if (ligne.size() > fm::LIGNE_SAISIE_MAX) return std::nullopt;
    std::size_t d = ligne.find_first_not_of(" \t\r\v\f");
    if (d == std::string::npos) return std::nullopt;
    std::size_t f = ligne.size();
    while (blanc(ligne[f - 1])) --f;
    std::string mot = ligne.substr(d, f - d);
    if (mot[0] == '+') mot.erase(0, 1);
    if (mot.empty() || mot.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
    mot.erase(0, mot.find_first_not_of('0') == std::string::npos ? mot.size() : mot.find_first_not_of('0'));
    if (mot.empty() || mot.size() > 3) return std::nullopt;
    return std::stoi(mot);
}

// What the entry must give: the number, or 0 for the status-1 end.
int attendu(const std::string& entree) {
    constexpr std::size_t BORNE = 1 << 20;
    std::size_t debut = 0;
    while (debut < entree.size()) {
        const std::size_t fin = entree.find('\n', debut);
        const std::size_t bout = fin == std::string::npos ? entree.size() : fin + 1;
        if (bout > BORNE) return 0;
        const std::size_t n = (fin == std::string::npos ? entree.size() : fin) - debut;
        if (const auto v = nombre_attendu(entree.substr(debut, n))) return *v;
        debut = bout;
    }
    return 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille) {
    const std::string entree(reinterpret_cast<const char*>(donnees), taille);
    fm::reinitialiser_simulation();
    std::istringstream flux(entree);
    Muette ecran(&flux, {});
    fm::installer_affichage(&ecran);
    int obtenu = 0;
    try {
        fm::saisie_parametres();
        obtenu = fm::nb_fourmi;
        if (obtenu == 0) std::abort();
    } catch (const fm::FinProgramme& fin) {
        if (fin.statut != 1) std::abort();
    }
    fm::installer_affichage(nullptr);
    if (obtenu != attendu(entree)) std::abort();
    return 0;
}
