#include "program/course/course.hpp"

#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <iostream>
#include <memory>
#include <sstream>

#include "colony/etat.hpp"
#include "display/sans_affichage.hpp"
#include "platform/modele.hpp"
#include "platform/plateforme.hpp"
#include "program/course/chronologie.hpp"
#include "program/ecriture/ecriture.hpp"
#include "program/plan/experience_suivi.hpp"
#include "program/sorties/film.hpp"
#include "program/course/prises.hpp"
#include "program/sorties/releve_fourmis.hpp"
#include "program/sorties/releves.hpp"
#include "program/sorties/signaux.hpp"
#include "program/course/sorties.hpp"
#include "simulation/cycle.hpp"
#include "simulation/modifications.hpp"
#include "simulation/observateurs.hpp"
#include "simulation/statistiques.hpp"

namespace fm {

namespace {

// The rows the window's panel keeps at most, when no file needs them all:
// a plot's width many times over, 4096 x 64 bytes.
constexpr std::size_t RELEVES_FENETRE = 4096;

enum class Arret { aucun, fermee, nouvelle, interrompue, fatale, retour };

struct Issue {
    Arret arret = Arret::aucun;
    int statut = 0;
    bool meme_graine = false;
    std::int64_t cycle = 0;  // the cycle a display asked to go to
    NouvelleCourse nouvelle{};  // what the new run asked for takes
};

// The one place where the exceptions that end a run are caught. A display's
// hook throws them from deep in the colony's loop, where nothing else can end
// it: the user closed the window (FenetreFermee) or asked for another run
// (NouvelleCourse), a signal came or a key script ran out (CourseInterrompue),
// the colony met a fatal error (FinProgramme), or the window asked to show
// the run at another cycle (AllerAuCycle). Each becomes what it asks of the
// run, for the caller to carry out.
template <class Etape>
Issue attraper(Etape&& etape) {
    try {
        etape();
        return {};
    } catch (const FenetreFermee&) {
        return {Arret::fermee};
    } catch (const NouvelleCourse& n) {
        return {Arret::nouvelle, 0, n.meme_graine, 0, n};
    } catch (const CourseInterrompue& c) {
        return {Arret::interrompue, c.statut};
    } catch (const FinProgramme& f) {
        return {Arret::fatale, f.statut};
    } catch (const AllerAuCycle& a) {
        return {Arret::retour, 0, false, a.cycle};
    }
}

// A message as one line: blanks for line ends, none at the ends.
std::string une_ligne(std::string t) {
    for (char& c : t)
        if (c == '\n' || c == '\r' || c == '\t') c = ' ';
    const auto debut = t.find_first_not_of(' ');
    if (debut == std::string::npos) return {};
    return t.substr(debut, t.find_last_not_of(' ') - debut + 1);
}

class Deroulement {
public:
    Deroulement(const CadreCourse& c, std::optional<unsigned short> graine) : c_(c), o_(*c.options), graine_(graine) {}
    Deroulement(const Deroulement&) = delete;
    Deroulement& operator=(const Deroulement&) = delete;
    ~Deroulement();

    FinCourse courir();
    // The outputs as the run stands, if not written yet, then the end of the
    // program: for a display that cannot unwind.
    [[noreturn]] void finir_en_gardant(int statut);
    // The replay the window shows taken over where it stands (services_course.reprendre).
    bool reprendre(std::string& message);

private:
    void choisir_ecran();
    bool preparer();
    void demarrer();
    Issue parcourir();
    Issue poursuivre(Issue issue);
    std::optional<std::int64_t> conclure(const Issue& issue);
    void suivre_fin(bool interrompue);
    bool verifier_fin_rejeu(bool fermee, int interruption);
    std::optional<std::int64_t> apres_la_fin();
    void finir_capture();
    // Why the run has no timeline, a replay aside; empty when it has one.
    std::string sans_retour_propre() const {
        return o_.film ? "--movie is written as the run goes: no going back"
               : diffusion_ ? "--stats - is written as the run goes: no going back"
                            : "";
    }
    void statut(int s) {
        if (fin_.statut == 0) fin_.statut = s;
    }

    const CadreCourse& c_;
    const Options& o_;
    std::optional<unsigned short> graine_;
    std::istringstream nombre_rejoue_;
    std::unique_ptr<SansAffichage> sans_;
    Affichage* ecran_ = nullptr;
    Film film_;
    std::optional<SuiviExperience> suivi_;
    std::optional<ReleveFourmis> fourmis_;
    Figures figures_depart_;  // the world as start-up left it, for --plot-food-share
    std::optional<DiffusionReleves> diffusion_;
    // In the window: the run kept so that it can be shown at an earlier
    // cycle, and what the window may ask to write of it.
    std::optional<Chronologie> chrono_;
    Prises prises_;
    // What a followed run prints makes its row's message: kept aside, then
    // shown on standard error.
    std::optional<Capture> capture_;
    bool sorties_ecrites_ = false;
    bool demarree_ = false;
    bool reprise_ = false;  // the replay was taken over: the run is the window's own
    FinCourse fin_;
};

// The run going on, for a display that must end the program from where it
// cannot unwind.
Deroulement* course_en_cours = nullptr;

void finir_course_en_gardant(int statut) { course_en_cours->finir_en_gardant(statut); }

bool reprendre_course_en_cours(std::string& message) {
    return course_en_cours != nullptr && course_en_cours->reprendre(message);
}

// A replay's edits are its file's: what a display asks of it is refused
// until it is taken over (Interaction takes it over first), then goes to the
// providers the replay stood in front of.
constexpr const char* REFUS_REJEU = "a replay plays its file's changes and paints: paused, one takes it over";
std::string (*changement_apres_rejeu)(std::string_view) = nullptr;
std::string (*peinture_apres_rejeu)(std::int32_t, std::int32_t, std::int32_t, std::int32_t, int) = nullptr;
bool rejeu_en_cours = false;
std::string changer_hors_rejeu(std::string_view affectation) {
    if (rejeu_en_cours || changement_apres_rejeu == nullptr) return REFUS_REJEU;
    return changement_apres_rejeu(affectation);
}
std::string peindre_hors_rejeu(std::int32_t x, std::int32_t y, std::int32_t largeur, std::int32_t hauteur, int couleur) {
    if (rejeu_en_cours || peinture_apres_rejeu == nullptr) return REFUS_REJEU;
    return peinture_apres_rejeu(x, y, largeur, hauteur, couleur);
}

Deroulement::~Deroulement() {
    if (course_en_cours == this) course_en_cours = nullptr;
    fm::finir_en_gardant = nullptr;
    services_course.reprendre = nullptr;
    if (changement_apres_rejeu != nullptr || peinture_apres_rejeu != nullptr) {
        demander_changement_modele = changement_apres_rejeu;
        demander_peinture_modele = peinture_apres_rejeu;
        changement_apres_rejeu = nullptr;
        peinture_apres_rejeu = nullptr;
    }
    rejeu_en_cours = false;
    for (ObservateurCycle* o : {static_cast<ObservateurCycle*>(&film_),
                                suivi_ ? static_cast<ObservateurCycle*>(&*suivi_) : nullptr,
                                fourmis_ ? static_cast<ObservateurCycle*>(&*fourmis_) : nullptr,
                                diffusion_ ? static_cast<ObservateurCycle*>(&*diffusion_) : nullptr,
                                chrono_ ? static_cast<ObservateurCycle*>(&*chrono_) : nullptr})
        if (o != nullptr) retirer_observateur(*o);
    desarmer_signaux();
    film_.abandonner();
    garder_touches = false;
}

// A replay plays its file's number and keys, in the window if there is one;
// a row and a headless run read theirs; otherwise the window is the display.
void Deroulement::choisir_ecran() {
    const Rejeu* r = c_.rejeu;
    if (r != nullptr) {
        nombre_rejoue_.str(std::to_string(r->fourmis) + "\n");
        sans_ = std::make_unique<SansAffichage>(&nombre_rejoue_, r->touches);
        if (r->fin == FinRejeu::fermeture) sans_->fermer_a(r->cycle, r->case_fourmi);
        if (r->fin == FinRejeu::signal && r->case_fourmi > 0)
            sans_->interrompre_a(r->cycle, r->case_fourmi, r->attente, 128 + r->signal);
        if (r->fin == FinRejeu::perdue && r->case_fourmi > 0) sans_->interrompre_a(r->cycle, r->case_fourmi, r->attente, 1);
        if (c_.fenetre != nullptr) sans_->montrer_par(c_.fenetre);
    } else if (c_.resultat != nullptr) {
        sans_ = std::make_unique<SansAffichage>(c_.nombre != nullptr ? c_.nombre : &std::cin, o_.touches);
    } else if (o_.headless) {
        if (c_.nombre != nullptr)
            sans_ = std::make_unique<SansAffichage>(c_.nombre, o_.touches);
        else
            sans_ = std::make_unique<SansAffichage>(STDIN_FILENO, isatty(STDIN_FILENO) == 1, o_.touches);
    }
    ecran_ = sans_ ? sans_.get() : c_.fenetre;
    // No progress line for a row: standard error is kept for the run's message.
    if (c_.fenetre == nullptr && c_.resultat == nullptr && isatty(STDERR_FILENO))
        sans_->montrer_progression(r != nullptr ? r->cycle : o_.cycles);
}

// The display installed, the movie opened, what the run keeps and hears set.
// A movie that cannot be written (said) fails the run's status, but the run
// goes on and writes its other outputs.
bool Deroulement::preparer() {
    choisir_ecran();
    if (o_.film) {
        std::string erreur;
        if (!film_.ouvrir(*o_.film, o_.images_tous.value_or(10), erreur, o_.zoom.value_or(1))) {
            std::fprintf(stderr, "fourmiliere: %s\n", erreur.c_str());
            statut(1);
            if (fin_.echec.empty()) fin_.echec = erreur;
        }
    }
    installer_affichage(ecran_);
    appliquer_modele(c_.rejeu != nullptr ? c_.rejeu->parametres_depart : parametres_de(o_.reglages), c_.monde_demande);
    prevoir_modifications(c_.rejeu != nullptr ? c_.rejeu->modifications : o_.modifications);
    millitm_impose = c_.rejeu != nullptr ? std::optional<unsigned short>(c_.rejeu->graine) : graine_;
    cycles_max = c_.rejeu != nullptr ? c_.rejeu->cycle : o_.cycles;
    // The window's panel may be shown at any moment and plots the rows so
    // far: without a file that needs every row, a series of bounded size.
    const bool fichier = o_.statistiques || o_.trace;
    relever_tous(fichier || c_.fenetre != nullptr ? o_.periode_statistiques : 0, fichier ? 0 : RELEVES_FENETRE);
    if (o_.statistiques && *o_.statistiques == "-") ajouter_observateur(diffusion_.emplace());
    if (film_.ouvert()) ajouter_observateur(film_);
    if (c_.resultat != nullptr || o_.jusqua) ajouter_observateur(suivi_.emplace(o_.seuils, o_.jusqua, o_.plat));
    if (o_.fourmis_fichier) ajouter_observateur(fourmis_.emplace(o_.periode_fourmis));
    // The window keeps the keys for its timeline and its captures.
    garder_touches = o_.enregistrement.has_value() || c_.fenetre != nullptr;
    touches_recues.clear();
    if (c_.fenetre != nullptr) {
        prises_.brancher(o_.zoom.value_or(1), o_.images_tous.value_or(10));
        services_course.sans_retour = c_.rejeu != nullptr
                                          ? "a replay follows its file: no going back till taken over"
                                          : sans_retour_propre();
        // A replay has its timeline once it is taken over: kept from its start.
        const bool chronologie_du_rejeu = c_.rejeu != nullptr && !o_.film && !diffusion_;
        if (services_course.sans_retour.empty() || chronologie_du_rejeu) ajouter_observateur(chrono_.emplace());
        if (c_.rejeu != nullptr) {
            services_course.reprendre = reprendre_course_en_cours;
            rejeu_en_cours = true;
            changement_apres_rejeu = demander_changement_modele;
            peinture_apres_rejeu = demander_peinture_modele;
            demander_changement_modele = changer_hors_rejeu;
            demander_peinture_modele = peindre_hors_rejeu;
        }
    }
    if (c_.resultat != nullptr) capture_.emplace();
    // From here a display that loses its connection ends the program
    // through this run, which leaves no temporary file.
    course_en_cours = this;
    fm::finir_en_gardant = finir_course_en_gardant;
    return true;
}

void Deroulement::demarrer() {
    demarrage();
    if (!ecrire_depart(o_, fin_.echec)) statut(1);
    if (o_.releve_depart) relever_depart();
    if (o_.trace_part_nourriture) figures_depart_ = figures_actuelles();
    demarree_ = true;
    if (suivi_) suivi_->commencer();
    if (fourmis_) fourmis_->commencer();
    if (chrono_) chrono_->commencer(c_.rejeu == nullptr);
    armer_signaux();
    std::vector<std::string> a_ecrire;
    for (const SortieDemandee& d : sorties_demandees(o_))
        if (d.option != "--start-snapshot" && d.option != "--result") a_ecrire.push_back(d.option + " " + texte_affichable(d.chemin));
    sorties_a_ecrire(a_ecrire);
    if (o_.headless && !o_.graine && c_.rejeu == nullptr) std::fprintf(stderr, "seed %u\n", derniere_graine);
    film_.prendre(nombre_polls);
}

void Deroulement::finir_capture() {
    if (!capture_) return;
    const std::string imprime = capture_->finir();
    capture_.reset();
    std::fputs(imprime.c_str(), stderr);
    if (fin_.echec.empty()) fin_.echec = une_ligne(imprime);
}

// A followed run's figures, once its loop has ended.
void Deroulement::suivre_fin(bool interrompue) {
    finir_capture();
    // A run ended early (a key script that ran out) is a failed row.
    if (!interrompue) fin_.echec.clear();
    ResultatCourse& r = *c_.resultat;
    r.fin = interrompue ? Fin::erreur : nb == 'F' || nb == 'f' ? Fin::touche : suivi_->arret().value_or(Fin::cycles);
    r.complet = !interrompue;
    r.figures = figures_fin();
    r.moitie = suivi_->moitie();
    r.neuf_dixiemes = suivi_->neuf_dixiemes();
    r.nourriture_depart = suivi_->nourriture_depart();
    r.seuils = suivi_->atteints();
    r.pas = suivi_->pas();
    r.mesures = suivi_->mesures();
}

// A replay ends as the session did (`interruption`: the status of the
// interruption that ended it, if one did); otherwise this program does not
// run it the same way. A replay's window closed or left by the user is no
// such sign. True when it ended by an interruption, as the session did.
bool Deroulement::verifier_fin_rejeu(bool fermee, int interruption) {
    const Rejeu& r = *c_.rejeu;
    if (fermee && !sans_->fermeture_rejouee()) return false;
    const bool arret_garde = nb == 'F' || nb == 'f';
    const std::int64_t n = nb_fourmi;
    bool comme_garde = false;
    if (fermee) {
        comme_garde = r.fin == FinRejeu::fermeture;
    } else if (interruption != 0) {
        // The key script runs out at the wait where the session's ran out.
        comme_garde = r.fin == FinRejeu::script
                          ? interruption == 1 && attente_touche &&
                                nombre_polls == poll_position(r.cycle, r.case_fourmi, n) + 1
                          : (r.fin == FinRejeu::signal || r.fin == FinRejeu::perdue) && sans_->interruption_rejouee();
    } else if (r.fin == FinRejeu::signal || r.fin == FinRejeu::perdue) {
        // A signal that came once the loop was over, or the display lost
        // between two cycles.
        comme_garde = r.case_fourmi == 0 && cycle_courant == r.cycle;
        if (comme_garde) statut(r.fin == FinRejeu::perdue ? 1 : 128 + r.signal);
    } else {
        comme_garde = r.fin != FinRejeu::fermeture && r.fin != FinRejeu::script && r.fin != FinRejeu::perdue &&
                      cycle_courant == r.cycle &&
                      arret_garde == (r.fin == FinRejeu::arret);
    }
    if (comme_garde) return interruption != 0 || r.fin == FinRejeu::signal || r.fin == FinRejeu::perdue;
    std::fprintf(stderr,
                 "fourmiliere: the replay did not end as the session it replays (at "
                 "cycle %lld): this program does not run that session the same way\n",
                 static_cast<long long>(cycle_courant));
    fin_.statut = 1;
    return interruption != 0;
}

// The loop has ended (`issue` says how): the outputs, then what the end
// asks; the cycle to go on from when the window's timeline asks for one.
std::optional<std::int64_t> Deroulement::conclure(const Issue& issue) {
    const bool fermee = issue.arret == Arret::fermee;
    bool interrompue = issue.arret == Arret::interrompue;
    if (interrompue) fin_.statut = issue.statut;
    if (issue.arret == Arret::nouvelle) fin_.suite = issue.nouvelle;
    // The messages of the outputs start a line of their own.
    if (c_.fenetre == nullptr) sans_->effacer_progression();
    prises_.course_finie();
    prises_.finir_film("with the run");
    if (c_.resultat != nullptr) suivre_fin(interrompue);
    sorties_ecrites_ = true;
    const FinBoucle fin{fermee, interrompue ? issue.statut : 0};
    if (!ecrire_sorties(o_, fin, film_, diffusion_ ? &*diffusion_ : nullptr, fin_.echec,
                        fourmis_ ? &*fourmis_ : nullptr, &figures_depart_)) statut(1);
    travail_sauve();
    if (signal_recu != 0) {
        // A signal that asks the program to end is its status even when an
        // output it cut short failed; a reader gone (SIGPIPE) is that output's failure.
        if (signal_recu == SIGPIPE) statut(128 + signal_recu);
        else fin_.statut = 128 + signal_recu;
        interrompue = true;
        fin_.suite.reset();
    } else if (c_.rejeu != nullptr && !reprise_ && !fin_.suite) {
        interrompue = verifier_fin_rejeu(fermee, fin.interruption);
    }
    // An ended replay is taken over no more.
    if (!reprise_) services_course.reprendre = nullptr;
    if (!fermee && !fin_.suite && !interrompue)
        if (const std::optional<std::int64_t> retour = apres_la_fin()) {
            // The run goes on from there: what it writes now is at its new end.
            sorties_ecrites_ = false;
            prises_.course_reprise();
            return retour;
        }
    arret();
    return std::nullopt;
}

// The display's end of the run: the window waits there for the keys of a
// new run, or goes back on the run's timeline (the cycle it asks for).
std::optional<std::int64_t> Deroulement::apres_la_fin() {
    const Issue apres = attraper([] { affichage->fin_course(); });
    if (apres.arret == Arret::retour && chrono_) return apres.cycle;
    if (apres.arret == Arret::nouvelle) fin_.suite = apres.nouvelle;
    if (apres.arret == Arret::interrompue) statut(apres.statut);
    if (apres.arret == Arret::fatale) {
        statut(apres.statut);
        if (c_.resultat != nullptr) c_.resultat->fin = Fin::erreur, c_.resultat->complet = false;
    }
    return std::nullopt;
}

FinCourse Deroulement::courir() {
    if (!preparer()) {
        fin_.statut = 1;
        return std::move(fin_);
    }
    const Issue debut = attraper([this] { demarrer(); });
    Issue issue = debut.arret == Arret::aucun ? parcourir() : debut;
    if (issue.arret == Arret::fatale || debut.arret == Arret::interrompue) {
        // A fatal error, or an interruption before the cycles: nothing to write.
        statut(issue.statut);
        finir_capture();
        if (c_.resultat != nullptr) c_.resultat->fin = Fin::erreur, c_.resultat->complet = false;
    } else if (debut.arret == Arret::nouvelle) {
        // Asked for before the run began: nothing to write.
        fin_.suite = debut.nouvelle;
    } else if (debut.arret == Arret::aucun) {
        // A finished run keeps its timeline: gone back, it runs on to an end again.
        for (std::optional<std::int64_t> retour = conclure(issue); retour; retour = conclure(issue)) {
            issue = poursuivre({Arret::retour, 0, false, *retour});
            if (issue.arret == Arret::fatale) {
                statut(issue.statut);
                break;
            }
        }
    }
    // A window closed before the run began leaves nothing to write either.
    finir_capture();
    return std::move(fin_);
}

// The cycles; each time the window asks for another cycle of the run, the
// run put there, and on from there.
Issue Deroulement::parcourir() {
    // The display may hold the start world before the first cycle (the
    // window's --paused): what it asks then is asked of the run.
    Issue issue = attraper([this] {
        ecran_->debut_course();
        boucle();
    });
    return poursuivre(issue);
}

// Each time the window asks for another cycle of the run, the run put
// there, and on from there.
Issue Deroulement::poursuivre(Issue issue) {
    while (issue.arret == Arret::retour) {
        const std::int64_t cycle = issue.cycle;
        issue = attraper([this, cycle] {
            // Asked for only while the timeline is there (services_course.retour).
            if (chrono_) {
                prises_.finir_film("where the run was left for another cycle");
                chrono_->aller(cycle);
                affichage->retour_au_cycle(cycle_courant);
            }
            // Put back at its end (its last cycle, or the cycle its stop key
            // ended), the run runs no cycle past it: it ends there again.
            const bool finie = nb == 'F' || nb == 'f' || (cycles_max > 0 && cycle_courant >= cycles_max);
            if (!finie) boucle();
        });
    }
    return issue;
}

bool Deroulement::reprendre(std::string& message) {
    if (reprise_) return true;
    if (c_.rejeu == nullptr || !sans_ || c_.fenetre == nullptr || cycle_en_cours) {
        message = "a replay is taken over between two cycles";
        return false;
    }
    reprise_ = true;
    rejeu_en_cours = false;
    fin_.reprise = true;
    // The replay's keys up to here were received, its edits up to the end of
    // this cycle are the run's; from here on the run is the window's.
    sans_->abandonner();
    std::vector<Modification> gardees = modifications();
    std::erase_if(gardees, [](const Modification& m) { return m.cycle > cycle_courant; });
    // They are the run's past now, as the replay's keys are: a branch the
    // timeline starts before one of them goes without it.
    for (Modification& m : gardees) m.demandee = true;
    remplacer_modifications(std::move(gardees));
    cycles_max = o_.cycles;
    ecran_ = c_.fenetre;
    echeance_poll = UINT64_MAX;
    installer_affichage(ecran_);
    // A signal that came meanwhile still ends the run at the next poll.
    if (signal_recu != 0) echeance_poll = 0;
    services_course.reprendre = nullptr;
    services_course.sans_retour = sans_retour_propre();
    if (chrono_) chrono_->ouvrir();
    message = "replay taken over at cycle " + std::to_string(cycle_courant) + ": yours now, F5 goes on";
    return true;
}

void Deroulement::finir_en_gardant(int s) {
    // Before start-up was over (the number being typed) there is nothing to write.
    if (!sorties_ecrites_ && demarree_) {
        sorties_ecrites_ = true;
        std::string echec;
        // The display gone: the record ends where it went, as a signal's does.
        ecrire_sorties(o_, FinBoucle{false, 0, s != 0}, film_, diffusion_ ? &*diffusion_ : nullptr, echec,
                       fourmis_ ? &*fourmis_ : nullptr, &figures_depart_);
    }
    std::fflush(stdout);
    effacer_provisoire();
    _exit(s);
}

}  // namespace

FinCourse courir(const CadreCourse& cadre, std::optional<unsigned short> graine) {
    Deroulement c(cadre, graine);
    return c.courir();
}

}  // namespace fm
