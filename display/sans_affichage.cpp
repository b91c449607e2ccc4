#include "display/sans_affichage.hpp"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

#include "platform/cp437.hpp"
#include "platform/plateforme.hpp"

namespace fm {

namespace {
// Input that holds no number within this many bytes never will: the entry
// ends rather than read forever (a stream of zeros, a runaway writer).
constexpr std::uint64_t ENTREE_MAX = 1 << 20;
}  // namespace

SansAffichage::SansAffichage(std::istream* entree, std::vector<ToucheScript> script)
    : entree_(entree), script_(std::move(script)) {}

SansAffichage::SansAffichage(int fd, bool terminal, std::vector<ToucheScript> script)
    : script_(std::move(script)), fd_(fd), terminal_(terminal) {}

void SansAffichage::installation() {
    // The poll of a key depends on the number of ants, known only at the
    // first poll: look at the script then.
    echeance_poll = script_.empty() && cycle_interruption_ == 0 ? UINT64_MAX : 0;
}

int SansAffichage::lire_octet() {
    if (entree_ != nullptr) {
        const int c = entree_->get();
        if (c != std::char_traits<char>::eof()) return static_cast<unsigned char>(c);
        if (entree_->bad()) {
            std::fputs("fourmiliere: cannot read the input\n", stderr);
            exit(1);
        }
        return FIN;
    }
    if (fd_ < 0) return FIN;
    if (position_ == tampon_.size()) {
        tampon_.resize(65536);
        ssize_t n;
        do n = ::read(fd_, tampon_.data(), tampon_.size());
        while (n < 0 && errno == EINTR);
        if (n < 0) {
            std::fprintf(stderr, "fourmiliere: cannot read the standard input: %s\n",
                         std::strerror(errno));
            exit(1);
        }
        tampon_.resize(static_cast<std::size_t>(n));
        position_ = 0;
        if (n == 0) return FIN;
    }
    return static_cast<unsigned char>(tampon_[position_++]);
}

std::optional<std::string> SansAffichage::lire_ligne() {
    std::string ligne;
    bool lu = false;
    for (int c; (c = lire_octet()) != FIN;) {
        if (++lus_ > ENTREE_MAX) {
            std::fprintf(stderr,
                         "fourmiliere: no number of ants in the first %llu bytes of input: "
                         "nothing is simulated\n",
                         static_cast<unsigned long long>(ENTREE_MAX));
            exit(1);
        }
        lu = true;
        if (c == '\n') break;
        // Kept to one more than the longest line, which is then refused whole.
        if (ligne.size() <= LIGNE_SAISIE_MAX) ligne += static_cast<char>(c);
    }
    if (!lu) return std::nullopt;
    return ligne;
}

void SansAffichage::question_saisie(const char* question) {
    if (!terminal_) return;
    std::fputs(cp437_vers_utf8(question).c_str(), stderr);
    std::fflush(stderr);
}

void SansAffichage::saisie_refusee(const char* message) {
    std::fprintf(stderr, "%s\n", cp437_vers_utf8(message).c_str());
}

std::uint64_t SansAffichage::poll_de(const ToucheScript& t) const {
    // A slot above the number of ants means the first poll after it: slot 1
    // of the next cycle.
    const std::int64_t cases = faits_course().nombre_fourmis;
    const std::int64_t s = t.case_fourmi > cases + 1 ? cases + 1 : t.case_fourmi;
    return poll_position(t.cycle, s, cases);
}

std::uint64_t SansAffichage::poll_interruption() const {
    if (cycle_interruption_ == 0 || attente_interruption_) return UINT64_MAX;
    const std::int64_t cases = faits_course().nombre_fourmis;
    return poll_position(cycle_interruption_, case_interruption_, cases);
}

void SansAffichage::prevoir() {
    echeance_poll = std::min(suivante_ < script_.size() ? poll_de(script_[suivante_]) : UINT64_MAX,
                             poll_interruption());
}

void SansAffichage::echeance(std::uint64_t poll) {
    while (suivante_ < script_.size() && poll_de(script_[suivante_]) <= poll)
        empiler_touche(static_cast<unsigned char>(script_[suivante_++].touche));
    if (poll >= poll_interruption()) {
        interrompue_ = true;
        if (vitrine_ != nullptr) vitrine_->arret_rejeu();
        throw CourseInterrompue{statut_interruption_};
    }
    prevoir();
}

void SansAffichage::livrer_arrivees() {
    // Keys due before the coming poll are typed now: nothing reads the
    // keyboard before that poll, so this changes nothing in the run, and the
    // keys typed at the very end of a replayed run are there as they were.
    if (suivante_ < script_.size() && poll_de(script_[suivante_]) <= nombre_polls) echeance(nombre_polls);
}

void SansAffichage::attendre_touche() {
    const std::int64_t n = faits_course().nombre_fourmis;
    const auto ici = [&](std::int64_t cycle, int case_fourmi) {
        // The wait of that slot follows its poll.
        return nombre_polls == poll_position(cycle, case_fourmi, n) + 1;
    };
    if (case_fermeture_ > 0 && ici(cycle_fermeture_, case_fermeture_)) {
        livrer_arrivees();
        fermee_ = true;
        if (vitrine_ != nullptr) vitrine_->arret_rejeu();
        throw FenetreFermee{};
    }
    if (attente_interruption_ && ici(cycle_interruption_, case_interruption_)) {
        livrer_arrivees();
        interrompue_ = true;
        if (vitrine_ != nullptr) vitrine_->arret_rejeu();
        throw CourseInterrompue{statut_interruption_};
    }
    // The program waits in step mode: the next key of the script is typed now.
    if (suivante_ < script_.size()) {
        empiler_touche(static_cast<unsigned char>(script_[suivante_++].touche));
        prevoir();
        return;
    }
    effacer_progression();
    std::fputs("fourmiliere: the run waits for a key in step mode, but the key script has "
               "no key left\n",
               stderr);
    throw CourseInterrompue{1};
}

void SansAffichage::fermer_a(std::int64_t cycle, int case_fourmi) {
    cycle_fermeture_ = cycle;
    case_fermeture_ = case_fourmi;
}

void SansAffichage::interrompre_a(std::int64_t cycle, int case_fourmi, bool attente, int statut) {
    cycle_interruption_ = cycle;
    case_interruption_ = case_fourmi;
    attente_interruption_ = attente;
    statut_interruption_ = statut;
}

void SansAffichage::abandonner() {
    suivante_ = script_.size();
    cycle_fermeture_ = cycle_interruption_ = 0;
    case_fermeture_ = case_interruption_ = 0;
    attente_interruption_ = false;
    prevoir();
}

void SansAffichage::changement_mode(int mode) {
    if (vitrine_ != nullptr) vitrine_->changement_mode(mode);
}

void SansAffichage::fin_saisie() {
    if (vitrine_ != nullptr) vitrine_->fin_saisie();
}

void SansAffichage::debut_course() {
    // A replay may be held at its start by the display that shows it.
    if (vitrine_ != nullptr) vitrine_->debut_course();
}

void SansAffichage::fin_cycle(std::int64_t cycle) {
    livrer_arrivees();
    progresser(cycle);
    if (vitrine_ != nullptr) vitrine_->fin_cycle(cycle);
    if (case_fermeture_ == 0 && cycle == cycle_fermeture_) {
        fermee_ = true;
        if (vitrine_ != nullptr) vitrine_->arret_rejeu();
        throw FenetreFermee{};
    }
}

void SansAffichage::fin_course() {
    effacer_progression();
    if (vitrine_ != nullptr) vitrine_->fin_course();
}

}  // namespace fm

namespace fm {

void SansAffichage::montrer_progression(std::int64_t cycles) {
    progression_ = true;
    cycles_prevus_ = cycles;
    debut_ = montree_ = std::chrono::steady_clock::now();
}

void SansAffichage::progresser(std::int64_t cycle) {
    // The clock is read now and then only: a cycle of a few ants takes about a microsecond.
    if (!progression_ || (cycle & 255) != 0) return;
    const auto maintenant = std::chrono::steady_clock::now();
    const double depuis = std::chrono::duration<double>(maintenant - montree_).count();
    if (depuis < 0.25 && ligne_montree_) return;
    const double rythme = static_cast<double>(cycle - cycle_montre_) / depuis;
    montree_ = maintenant;
    cycle_montre_ = cycle;
    char ligne[160];
    int n = std::snprintf(ligne, sizeof ligne, "\rcycle %lld", static_cast<long long>(cycle));
    if (cycles_prevus_ > 0 && n > 0)
        n += std::snprintf(ligne + n, sizeof ligne - static_cast<std::size_t>(n), " of %lld (%d %%)",
                           static_cast<long long>(cycles_prevus_),
                           static_cast<int>(100 * cycle / cycles_prevus_));
    if (n > 0)
        n += std::snprintf(ligne + n, sizeof ligne - static_cast<std::size_t>(n), ", %.0f cycles/s",
                           rythme);
    if (cycles_prevus_ > 0 && rythme > 0 && n > 0) {
        const long long reste = static_cast<long long>(static_cast<double>(cycles_prevus_ - cycle) / rythme + 0.5);
        n += std::snprintf(ligne + n, sizeof ligne - static_cast<std::size_t>(n),
                           ", %lld:%02lld:%02lld left", reste / 3600, reste / 60 % 60, reste % 60);
    }
    // Cleared to the end of the line, since the line before may have been longer.
    std::fputs(ligne, stderr);
    std::fputs("\x1b[K", stderr);
    std::fflush(stderr);
    ligne_montree_ = true;
}

void SansAffichage::effacer_progression() {
    if (!ligne_montree_) return;
    std::fputs("\r\x1b[K", stderr);
    ligne_montree_ = false;
}

SansAffichage::~SansAffichage() { effacer_progression(); }

}  // namespace fm
