#include "display/sans_affichage.hpp"

#include <cstdio>
#include <utility>

#include "platform/plateforme.hpp"

namespace fm {

namespace {
// A longer line is no number of ants; reading it all would only fill memory.
constexpr std::size_t LIGNE_MAX = 4096;
}  // namespace

SansAffichage::SansAffichage(std::istream* entree, std::vector<ToucheScript> script)
    : entree_(entree), script_(std::move(script)) {}

void SansAffichage::installation() {
    // The poll of a key depends on the number of ants, known only at the
    // first poll: look at the script then.
    echeance_poll = script_.empty() ? UINT64_MAX : 0;
}

std::optional<std::string> SansAffichage::lire_ligne() {
    if (entree_ == nullptr) return std::nullopt;
    std::string ligne;
    bool lu = false;
    for (int c; (c = entree_->get()) != std::char_traits<char>::eof();) {
        lu = true;
        if (c == '\n') break;
        if (ligne.size() <= LIGNE_MAX) ligne += static_cast<char>(c);
    }
    if (!lu) return std::nullopt;
    return ligne;
}

std::uint64_t SansAffichage::poll_de(const ToucheScript& t) const {
    // A slot above the number of ants means the first poll after it: slot 1
    // of the next cycle.
    const std::int64_t cases = faits_course().nombre_fourmis;
    const std::int64_t s = t.case_fourmi > cases + 1 ? cases + 1 : t.case_fourmi;
    return static_cast<std::uint64_t>((t.cycle - 1) * cases + (s - 1));
}

void SansAffichage::prevoir() {
    echeance_poll = suivante_ < script_.size() ? poll_de(script_[suivante_]) : UINT64_MAX;
}

void SansAffichage::echeance(std::uint64_t poll) {
    while (suivante_ < script_.size() && poll_de(script_[suivante_]) <= poll)
        empiler_touche(static_cast<unsigned char>(script_[suivante_++].touche));
    prevoir();
}

void SansAffichage::attendre_touche() {
    // The program waits in step mode: the next key of the script is typed now.
    if (suivante_ < script_.size()) {
        empiler_touche(static_cast<unsigned char>(script_[suivante_++].touche));
        prevoir();
        return;
    }
    std::fputs("fourmiliere: the run waits for a key in step mode, but the key script has "
               "no key left\n",
               stderr);
    exit(1);
}

}  // namespace fm
