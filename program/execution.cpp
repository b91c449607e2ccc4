#include "program/execution.hpp"

#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <vector>

#include "colony/etat.hpp"
#include "simulation/cycle.hpp"
#include "simulation/statistiques.hpp"
#include "colony/etat.hpp"
#include "display/fenetre.hpp"
#include "program/ecriture.hpp"
#include "program/experience.hpp"
#include "program/experience_suivi.hpp"
#include "program/film.hpp"
#include "program/instantane.hpp"
#include "program/releves.hpp"
#include "program/rejeu.hpp"
#include "program/signaux.hpp"
#include "platform/plateforme.hpp"

namespace fm {

namespace {

bool ecrire_texte_fourmis(std::FILE* f) {
    const std::string t = texte_fourmis();
    return std::fwrite(t.data(), 1, t.size(), f) == t.size();
}

// What --record writes, made when the run has ended.
Rejeu course_gardee;

bool ecrire_rejeu(std::FILE* f) {
    const std::string t = texte_rejeu(course_gardee);
    return std::fwrite(t.data(), 1, t.size(), f) == t.size();
}

// The run that has just ended, as a replay. `fermee`: by the window's close
// button, between two cycles or while a slot waited in step mode.
Rejeu course_terminee(bool fermee) {
    Rejeu r;
    r.graine = static_cast<unsigned short>(derniere_graine);
    r.fourmis = nb_fourmi;
    r.cycle = cycle_courant;
    const std::uint64_t polls_faits = static_cast<std::uint64_t>(cycle_courant) * static_cast<std::uint64_t>(nb_fourmi);
    if (fermee) {
        r.fin = FinRejeu::fermeture;
        if (nombre_polls > polls_faits) {
            r.cycle = cycle_courant + 1;
            r.case_fourmi = static_cast<int>(nombre_polls - polls_faits);
        }
    } else {
        r.fin = nb == 'F' || nb == 'f' ? FinRejeu::arret : FinRejeu::cycles;
    }
    for (const ToucheRecue& t : touches_recues)
        r.touches.push_back(position_touche(t.poll, t.code, r.fourmis, r.cycle));
    return r;
}

// Shows the screens through another display and takes the movie's frames at
// the end of the cycles.
class AffichageFilme final : public Affichage {
public:
    AffichageFilme(Affichage& a, Film& f) : a_(a), film_(f) {}
    std::optional<std::string> lire_ligne() override { return a_.lire_ligne(); }
    void attendre_touche() override { a_.attendre_touche(); }
    void echeance(std::uint64_t poll) override { a_.echeance(poll); }
    void changement_mode(int mode) override { a_.changement_mode(mode); }
    void fin_saisie() override { a_.fin_saisie(); }
    void fin_cycle(std::int64_t cycle) override {
        film_.fin_cycle(cycle, nombre_polls);
        a_.fin_cycle(cycle);
    }
    void fin_course() override { a_.fin_course(); }
    void installation() override { a_.installation(); }

private:
    Affichage& a_;
    Film& film_;
};

// The replay file named by --replay, read and checked; nothing, with the
// line that says why, when it cannot be replayed.
std::optional<Rejeu> lire_fichier_rejeu(const std::string& chemin, std::string& erreur) {
    // Far more than any session's keys: a larger file is no replay.
    constexpr std::streamsize TAILLE_MAX = 64 << 20;
    std::ifstream f(chemin, std::ios::binary);
    if (!f) {
        erreur = "cannot read " + chemin + ": " + std::strerror(errno ? errno : EIO);
        return std::nullopt;
    }
    std::string texte(static_cast<std::size_t>(TAILLE_MAX) + 1, '\0');
    f.read(texte.data(), TAILLE_MAX + 1);
    if (f.bad()) {
        erreur = "cannot read " + chemin;
        return std::nullopt;
    }
    texte.resize(static_cast<std::size_t>(f.gcount()));
    if (static_cast<std::streamsize>(texte.size()) > TAILLE_MAX) {
        erreur = chemin + ": far too large to be a replay file";
        return std::nullopt;
    }
    std::optional<Rejeu> r = lire_rejeu(texte, erreur);
    if (!r) erreur = chemin + ": " + erreur;
    return r;
}

// Whether standard input gives anything but blanks. A terminal is not read;
// a pipe still open is given a moment to speak, not waited for.
bool entree_parle() {
    if (isatty(STDIN_FILENO)) return false;
    char tampon[4096];
    for (int essais = 0; essais < 64; ++essais) {
        pollfd p{STDIN_FILENO, POLLIN, 0};
        if (poll(&p, 1, 200) <= 0) return false;
        const ssize_t n = read(STDIN_FILENO, tampon, sizeof tampon);
        if (n <= 0) return false;
        for (ssize_t i = 0; i < n; ++i)
            if (tampon[i] != ' ' && tampon[i] != '\t' && tampon[i] != '\n' && tampon[i] != '\r') return true;
    }
    return false;
}

// The outputs asked for, once the run has ended; false when one failed, the
// first failure in `echec`.
bool ecrire_sorties(const Options& o, bool fermee, Film& film, std::string& echec) {
    bool ok = true;
    std::string erreur;
    auto echouer = [&]() {
        std::fprintf(stderr, "fourmiliere: %s\n", erreur.c_str());
        if (ok) echec = erreur;
        ok = false;
    };
    if (film.ouvert() && !film.finir(nombre_polls, erreur)) {
        echouer();
    }
    if (o.enregistrement) {
        course_gardee = course_terminee(fermee);
        if (!ecrire_sur(*o.enregistrement, ecrire_rejeu, erreur)) {
            echouer();
        }
    }
    if (o.instantane && !ecrire_sur(*o.instantane, ecrire_png, erreur)) {
        echouer();
    }
    if (o.dump && !ecrire_sur(*o.dump, ecrire_texte_fourmis, erreur)) {
        echouer();
    }
    relever_fin();
    if (o.statistiques && *o.statistiques == "-" ? !diffusion_reussie()
        : o.statistiques && !ecrire_sur(*o.statistiques, ecrire_releves, erreur)) {
        if (*o.statistiques == "-") erreur = "cannot write to the standard output";
        echouer();
    }
    if (o.trace && !tracer_releves(*o.trace, faits_course().nombre_fourmis, derniere_graine, erreur)) {
        echouer();
    }
    return ok;
}

// The row of --result, for the writer below, which takes no argument.
std::string ligne_resultat;
bool ecrire_ligne_resultat(std::FILE* f) {
    const std::string t = entete_csv(false) + ligne_resultat;
    return std::fwrite(t.data(), 1, t.size(), f) == t.size();
}

// A message as one line: blanks for line ends, none at the ends.
std::string une_ligne(std::string t) {
    for (char& c : t)
        if (c == '\n' || c == '\r' || c == '\t') c = ' ';
    const auto debut = t.find_first_not_of(' ');
    if (debut == std::string::npos) return {};
    return t.substr(debut, t.find_last_not_of(' ') - debut + 1);
}

// Before anything runs, every output checked: 0, or the status with its
// message said. An output added to the options is listed here too.
int verifier(const Options& o) {
    std::vector<SortieDemandee> demandes;
    const auto demander = [&](const char* option, const std::optional<std::string>& chemin) {
        if (chemin) demandes.push_back({option, *chemin});
    };
    demander("--record", o.enregistrement);
    demander("--movie", o.film);
    demander("--snapshot", o.instantane);
    demander("--dump", o.dump);
    demander("--stats", o.statistiques);
    demander("--plot", o.trace);
    demander("--result", o.resultat);
    std::string erreur;
    const int statut = verifier_sorties(demandes, erreur);
    if (statut != 0)
        std::fprintf(stderr, "fourmiliere: %s\n%s", erreur.c_str(), statut == 2 ? usage().c_str() : "");
    return statut;
}

// The run going on, for a display that must end the program from where it
// cannot unwind.
struct CourseEnCours {
    const Options* options = nullptr;
    Film* film = nullptr;
    bool sorties_ecrites = false;
} course_en_cours;

void finir_course_en_gardant(int statut) {
    CourseEnCours& c = course_en_cours;
    if (!c.sorties_ecrites && c.options != nullptr && c.film != nullptr) {
        c.sorties_ecrites = true;
        std::string echec;
        ecrire_sorties(*c.options, false, *c.film, echec);
    }
    std::fflush(stdout);
    effacer_provisoire();
    _exit(statut);
}

}  // namespace

int executer(const Options& o, ResultatCourse* resultat) {
    ResultatCourse propre;
    if (resultat == nullptr && o.resultat) resultat = &propre;
    if (const int statut = verifier(o)) return statut;
    // A replay's file is read and checked before anything runs.
    std::optional<Rejeu> rejeu;
    if (o.rejeu) {
        std::string erreur;
        rejeu = lire_fichier_rejeu(*o.rejeu, erreur);
        if (!rejeu) {
            std::fprintf(stderr, "fourmiliere: %s\n", erreur.c_str());
            return 2;
        }
        if (entree_parle()) {
            std::fprintf(stderr,
                         "fourmiliere: --replay takes the number of ants from its file, and standard "
                         "input gives one too\n%s",
                         usage().c_str());
            return 2;
        }
    }
    std::unique_ptr<Affichage> fenetre;
    if (!o.headless) {
        std::string erreur;
        ReglagesFenetre r;
        if (o.vitesse) r.vitesse = *o.vitesse;
        r.echelle = o.echelle;
        // A replay plays the recorded keys: the keyboard only paces and ends it.
        r.clavier_vers_colonie = !rejeu;
        r.panneau = o.panneau;
        bool reglage_refuse = false;
        fenetre = ouvrir_fenetre(r, erreur, reglage_refuse);
        if (!fenetre && reglage_refuse) {
            // As a bad command line: one line, and nothing is run.
            std::fprintf(stderr, "fourmiliere: %s\n", erreur.c_str());
            return 2;
        }
        if (!fenetre) {
            std::fprintf(stderr,
                         "fourmiliere: %s; to run without a window, use --headless "
                         "(see --help)\n",
                         erreur.c_str());
            return 1;
        }
    }
    Affichage* const avant = affichage;
    std::optional<unsigned short> graine = o.graine;
    int statut = 0;
    std::istringstream nombre(o.fourmis ? std::to_string(*o.fourmis) + "\n" : std::string());
    std::istream* const entree = o.fourmis ? static_cast<std::istream*>(&nombre) : &std::cin;
    SuiviExperience* suivi = nullptr;
    std::string echec;
    // What a run that fails prints makes its row's message: kept aside, then
    // shown on standard error.
    std::optional<Capture> capture;
    auto fin_capture = [&]() {
        if (!capture) return;
        const std::string imprime = capture->finir();
        capture.reset();
        std::fputs(imprime.c_str(), stderr);
        if (echec.empty()) echec = une_ligne(imprime);
    };
    // Runs follow each other in the same display for as long as it asks for
    // another (NouvelleCourse); each one writes the outputs when it ends, so
    // the files hold the last run's. A replay asked again plays again.
    for (bool encore = true; encore;) {
        encore = false;
        std::optional<NouvelleCourse> suite;
        std::istringstream nombre_rejoue;
        std::unique_ptr<SansAffichage> sans;
        Affichage* ecran = fenetre.get();
        if (rejeu) {
            nombre_rejoue.str(std::to_string(rejeu->fourmis) + "\n");
            sans = std::make_unique<SansAffichage>(&nombre_rejoue, rejeu->touches);
            if (rejeu->fin == FinRejeu::fermeture) sans->fermer_a(rejeu->cycle, rejeu->case_fourmi);
            if (fenetre) sans->montrer_par(fenetre.get());
            ecran = sans.get();
        } else if (resultat != nullptr) {
            auto s = std::make_unique<SuiviExperience>(entree, o.touches);
            suivi = s.get();
            sans = std::move(s);
            ecran = sans.get();
        } else if (o.headless) {
            if (o.fourmis)
                sans = std::make_unique<SansAffichage>(entree, o.touches);
            else
                sans = std::make_unique<SansAffichage>(STDIN_FILENO, isatty(STDIN_FILENO) == 1, o.touches);
            ecran = sans.get();
        }
        SansAffichage* const sans_fenetre = fenetre ? nullptr : sans.get();
        // No progress line for a row: standard error is kept for the run's message.
        if (sans_fenetre != nullptr && suivi == nullptr && isatty(STDERR_FILENO))
            sans_fenetre->montrer_progression(rejeu ? rejeu->cycle : o.cycles);
        Film film;
        if (o.film) {
            std::string erreur;
            if (!film.ouvrir(*o.film, o.images_tous.value_or(10), erreur)) {
                std::fprintf(stderr, "fourmiliere: %s\n", erreur.c_str());
                statut = 1;
                break;
            }
        }
        AffichageFilme filme(*ecran, film);
        if (film.ouvert()) ecran = &filme;

        installer_affichage(ecran);
        millitm_impose = rejeu ? std::optional<unsigned short>(rejeu->graine) : graine;
        cycles_max = rejeu ? rejeu->cycle : o.cycles;
        // The window's panel may be shown at any moment and plots the rows so far.
        periode_releve = o.statistiques || o.trace || fenetre ? o.periode_statistiques : 0;
        nouveau_releve = o.statistiques && *o.statistiques == "-" ? diffuser_releve : nullptr;
        garder_touches = o.enregistrement.has_value();
        touches_recues.clear();
        if (resultat != nullptr) capture.emplace();
        try {
            demarrage();
            if (suivi != nullptr) suivi->commencer();
            armer_signaux();
            course_en_cours = {&o, &film, false};
            finir_en_gardant = finir_course_en_gardant;
            if (o.headless && !o.graine && !rejeu) std::fprintf(stderr, "seed %u\n", derniere_graine);
            film.prendre(nombre_polls);
            bool fermee = false;
            bool interrompue = false;
            try {
                boucle();
            } catch (const FenetreFermee&) {
                fermee = true;
            } catch (const NouvelleCourse& n) {
                suite = n;
            } catch (const CourseInterrompue& c) {
                interrompue = true;
                statut = c.statut;
            }
            // The messages of the outputs start a line of their own.
            if (sans_fenetre != nullptr) sans_fenetre->effacer_progression();
            if (resultat != nullptr) {
                fin_capture();
                // A run ended early (a key script that ran out) is a failed row.
                if (!interrompue) echec.clear();
                resultat->fin = interrompue ? Fin::erreur : nb == 'F' || nb == 'f' ? Fin::touche : Fin::cycles;
                resultat->complet = !interrompue;
                resultat->figures = figures_fin();
                resultat->moitie = suivi->moitie();
                resultat->neuf_dixiemes = suivi->neuf_dixiemes();
                resultat->pas = suivi->pas();
            }
            course_en_cours.sorties_ecrites = true;
            if (!ecrire_sorties(o, fermee, film, echec) && statut == 0) statut = 1;
            travail_sauve();
            if (signal_recu != 0) {
                if (statut == 0) statut = 128 + signal_recu;
                interrompue = true;
                suite.reset();
            }
            // A replay ends as the session did; otherwise this program does not
            // run it the same way. A replay's window closed or left by the
            // user is no such sign.
            if (rejeu && !suite && !interrompue && (!fermee || sans->fermeture_rejouee())) {
                const bool arret_garde = nb == 'F' || nb == 'f';
                const bool comme_garde =
                    fermee ? rejeu->fin == FinRejeu::fermeture
                           : rejeu->fin != FinRejeu::fermeture && cycle_courant == rejeu->cycle &&
                                 arret_garde == (rejeu->fin == FinRejeu::arret);
                if (!comme_garde) {
                    std::fprintf(stderr,
                                 "fourmiliere: the replay did not end as the session it replays (at "
                                 "cycle %lld): this program does not run that session the same way\n",
                                 static_cast<long long>(cycle_courant));
                    statut = 1;
                }
            }
            if (!fermee && !suite && !interrompue) {
                try {
                    affichage->fin_course();
                } catch (const NouvelleCourse& n) {
                    suite = n;
                }
            }
            arret();
        } catch (const FinProgramme& fin) {
            if (statut == 0) statut = fin.statut;
            suite.reset();
            fin_capture();
            if (resultat != nullptr) {
                resultat->fin = Fin::erreur;
                resultat->complet = false;
            }
        } catch (const CourseInterrompue& c) {
            if (statut == 0) statut = c.statut;
            suite.reset();
        } catch (const FenetreFermee&) {
            // Closed before the run began: there is nothing to write.
        } catch (const NouvelleCourse& n) {
            // Asked for before the run began: nothing to write either.
            suite = n;
        }
        finir_en_gardant = nullptr;
        course_en_cours = {};
        desarmer_signaux();
        film.abandonner();
        garder_touches = false;
        if (suite) {
            const bool meme_graine = suite->meme_graine;
            const unsigned short derniere = static_cast<unsigned short>(derniere_graine);
            reinitialiser_colonie();
            reinitialiser_cycle();
            reinitialiser_statistiques();
            reinitialiser_plateforme();
            graine = meme_graine ? std::optional<unsigned short>(derniere) : std::nullopt;
            encore = true;
        }
    }
    fin_capture();
    if (resultat != nullptr) {
        resultat->course = {nb_fourmi, o.graine ? *o.graine : derniere_graine, o.cycles, o.touches};
        resultat->cycle = cycle_courant;
        resultat->statut = statut;
        if (statut != 0) resultat->message = echec;
    }
    std::fflush(stdout);
    installer_affichage(avant);
    if (o.resultat && resultat != nullptr) {
        ligne_resultat = ligne_csv(*resultat);
        std::string erreur;
        if (!ecrire_sur(*o.resultat, ecrire_ligne_resultat, erreur)) {
            std::fprintf(stderr, "fourmiliere: %s\n", erreur.c_str());
            statut = 1;
        }
    }
    return statut;
}

int principal(int argc, const char* const* argv) {
    // The commands of `experiment --list` name the program as it was started.
    if (argc > 0 && argv[0] != nullptr && std::string(argv[0]).find('/') != std::string::npos) {
        std::error_code ec;
        const auto absolu = std::filesystem::absolute(argv[0], ec);
        if (!ec) nom_programme = absolu.lexically_normal().string();
    }
    std::string erreur;
    const std::optional<Options> o = lire_options(argc, argv, erreur);
    if (!o) {
        const bool experience = argc >= 2 && std::string(argv[1]) == "experiment";
        std::fprintf(stderr, "fourmiliere: %s\n%s", texte_affichable(erreur).c_str(),
                     (experience ? usage_experience() : usage()).c_str());
        return 2;
    }
    if (o->experience) {
        if (o->experience->aide) {
            std::fputs(usage_experience().c_str(), stdout);
            return 0;
        }
        return executer_experience(*o->experience);
    }
    if (o->aide) {
        std::fputs(usage().c_str(), stdout);
        return 0;
    }
    if (o->version) {
        std::fputs(texte_version().c_str(), stdout);
        return 0;
    }
    return executer(*o);
}

}  // namespace fm
