#pragma once
// The headless display: the screens stay in memory, the number of ants comes
// from an input stream, the keys from a script.
#include <chrono>
#include <cstdint>
#include <istream>
#include <utility>
#include <vector>

#include "platform/affichage.hpp"
#include "platform/script_touches.hpp"

namespace fm {

class SansAffichage : public Affichage {
public:
    SansAffichage() = default;
    SansAffichage(std::istream* entree, std::vector<ToucheScript> script);
    // The number read from descriptor `fd` (the standard input); `terminal`
    // when a person types there, who then sees the question on standard error.
    SansAffichage(int fd, bool terminal, std::vector<ToucheScript> script);

    std::optional<std::string> lire_ligne() override;
    void question_saisie(const char* question) override;
    void saisie_refusee(const char* message) override;
    void attendre_touche() override;
    void echeance(std::uint64_t poll) override;
    void installation() override;
    void changement_mode(int mode) override;
    void fin_saisie() override;
    void debut_course() override;
    void fin_cycle(std::int64_t cycle) override;
    void fin_course() override;
    ~SansAffichage() override;

    // Shows the progress of the run on the standard error, one line redrawn
    // in place: for a terminal. `cycles` is the last cycle, 0 if not known.
    void montrer_progression(std::int64_t cycles);
    // Clears that line, so that what comes next on the standard error starts a line.
    void effacer_progression();

    // A replay of a run whose window was closed ends at the same point, as
    // closed there (FenetreFermee): at the step-mode wait of slot
    // `case_fourmi` of cycle `cycle`, or with slot 0 at the end of that cycle.
    void fermer_a(std::int64_t cycle, int case_fourmi);
    // Whether the run ended there.
    bool fermeture_rejouee() const { return fermee_; }
    // A replay of a run that a signal ended ends at the same point, by the
    // interruption that signal made (CourseInterrompue{statut}): just before
    // the poll of slot `case_fourmi` of cycle `cycle`, or at the step-mode
    // wait of that slot when `attente`.
    void interrompre_a(std::int64_t cycle, int case_fourmi, bool attente, int statut);
    // Whether the run ended there.
    bool interruption_rejouee() const { return interrompue_; }
    // A replay in the window: `vitrine` shows the screens and paces the run
    // (it is told of the mode, the cycles and the end), while the number and
    // the keys still come from here.
    void montrer_par(Affichage* vitrine) { vitrine_ = vitrine; }
    // A replay taken over where it stands: no key of the script from here,
    // and it no longer ends where its session did.
    void abandonner();

protected:
    // Whether every key of the script has been typed.
    bool script_fini() const { return suivante_ >= script_.size(); }
    // Another run's script, from its first key (the page, between its runs).
    void nouveau_script(std::vector<ToucheScript> script) {
        script_ = std::move(script);
        suivante_ = 0;
    }

private:
    // Index from 0 of the poll before which a key starts waiting.
    std::uint64_t poll_de(const ToucheScript& t) const;
    // Index from 0 of the poll before which the replay is interrupted; none
    // when it is not, or at a wait.
    std::uint64_t poll_interruption() const;
    void prevoir();
    void livrer_arrivees();
    void progresser(std::int64_t cycle);

    // The next byte of input, or FIN at its end; an error ends the program.
    int lire_octet();
    static constexpr int FIN = -1;

    std::istream* entree_ = nullptr;
    std::vector<ToucheScript> script_;
    std::size_t suivante_ = 0;
    int fd_ = -1;
    bool terminal_ = false;
    std::vector<char> tampon_;
    std::size_t position_ = 0;
    // Bytes taken from the input so far, to bound the entry.
    std::uint64_t lus_ = 0;

    bool progression_ = false;
    bool ligne_montree_ = false;
    std::int64_t cycles_prevus_ = 0;
    std::chrono::steady_clock::time_point debut_{}, montree_{};
    std::int64_t cycle_montre_ = 0;
    std::int64_t cycle_fermeture_ = 0;  // 0: none
    int case_fermeture_ = 0;
    bool fermee_ = false;
    std::int64_t cycle_interruption_ = 0;  // 0: none
    int case_interruption_ = 0;
    bool attente_interruption_ = false;
    int statut_interruption_ = 0;
    bool interrompue_ = false;
    Affichage* vitrine_ = nullptr;
};

}  // namespace fm
