#pragma once
// A colony of the Python module: one run, stepped by its caller, exactly the
// run the program makes with the same ants, seed, parameters, world and keys.
//
// The colony's state is the program's global tables and scalars, so at most
// one colony is in them at a time: the active one. Every other keeps its
// whole state aside (the timeline's checkpoint, prendre_etat, with what a
// checkpoint leaves to the run: the parameters, the world, the figures
// kept, the keys received, its keyboard). A colony asked for anything while
// another is active first takes that one's checkpoint, then puts its own
// back (remettre_etat): each goes on exactly as if it had been alone.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/affichage.hpp"
#include "platform/figures.hpp"
#include "platform/plateforme.hpp"
#include "platform/script_touches.hpp"
#include "program/plan/experience_plan.hpp"
#include "program/rejeu/modele.hpp"
#include "program/rejeu/rejeu.hpp"
#include "simulation/modifications.hpp"
#include "simulation/observateurs.hpp"
#include "simulation/sauvegarde.hpp"
#include "simulation/statistiques.hpp"

namespace fm {

// A caller's argument refused, in the program's own one line.
struct ArgumentRefuse {
    std::string message;
};
// The colony could not start or go on, in the one line it printed.
struct ColonieArretee {
    std::string message;
};

// What a colony is made of, read and checked as the command line reads it.
struct Depart {
    int fourmis = 1;
    std::optional<unsigned short> graine;  // none: the clock's, as the program
    std::vector<Reglage> reglages;
    std::optional<Monde> monde_demande;
    std::vector<ToucheScript> touches;
    std::vector<Modification> modifications;  // --change and --paint
    std::int64_t periode_statistiques = 0;  // rows of the statistics kept every N cycles; 0: none
    bool releve_depart = false;             // and one for cycle 0
    // A replay's end: closed at the wait of a slot, or interrupted there.
    const Rejeu* rejeu = nullptr;
};

// The command line's options of a run (--ants, --seed, --set, --keys,
// --world, --stats-every...) read into a start; ArgumentRefuse with the
// line the program would print.
// A replay gives the number of ants itself (`fourmis_requises` false).
Depart lire_depart(const std::vector<std::string>& arguments, bool fourmis_requises = true);
// A world given as colour codes, row by row, checked as a picture would be.
Monde monde_de_codes(const std::vector<std::uint8_t>& codes);
// "food=10,idle=500", or ArgumentRefuse.
Jusqua lire_condition(const std::string& texte);
// A key script in the --keys notation, or ArgumentRefuse.
std::vector<ToucheScript> lire_touches(const std::string& texte);

// The keyboard of a colony: the number of ants once, then the keys of its
// script, each typed before the poll it names, or taken by a step-mode wait;
// the headless display's rules, kept in a value that a colony can copy.
class ClavierColonie final : public Affichage {
public:
    int fourmis = 1;
    bool ligne_donnee = false;
    std::vector<ToucheScript> script;
    std::size_t suivante = 0;
    // A replay's end (see SansAffichage::fermer_a and interrompre_a).
    std::int64_t cycle_fermeture = 0;
    int case_fermeture = 0;
    std::int64_t cycle_interruption = 0;
    int case_interruption = 0;
    bool attente_interruption = false;
    int statut_interruption = 0;
    // Why the run cannot go on, once it cannot: empty while it can.
    std::string fin, message;

    std::optional<std::string> lire_ligne() override;
    void attendre_touche() override;
    void echeance(std::uint64_t poll) override;
    void installation() override;
    void fin_cycle(std::int64_t cycle) override;

    std::uint64_t poll_de(const ToucheScript& t) const;
    void prevoir();

private:
    std::uint64_t poll_interruption() const;
    void livrer_arrivees();
};

// The stop conditions of --until, the program's rule: the start food, and
// the last cycle that took food, followed from the start.
class Garde final : public ObservateurCycle {
public:
    void commencer();
    void fin_cycle(std::int64_t cycle) override;

    std::optional<Jusqua> jusqua;  // the condition of the run under way
    std::string arret;             // "food" or "idle" once it held
    std::int64_t nourriture_depart = 0, nourriture_avant = 0, derniere_prise = 0;
};

// Everything of a colony that is not the checkpoint, and the checkpoint
// itself while the colony is not in the globals.
struct Contexte {
    EtatCourse etat;
    Parametres parametres_courants = PARAMETRES_DEFAUT;
    std::vector<std::uint8_t> codes_monde;
    std::string nom_monde;
    std::vector<Figures> releves;
    std::int64_t periode_releve = 0;
    std::vector<ToucheRecue> touches_recues;
    std::uint64_t echeance = UINT64_MAX;
    // The edits of the run (--change, --paint, set, paint), done or waiting,
    // and the parameters it started with, which its record names.
    std::vector<Modification> modifications;
    Parametres parametres_depart = PARAMETRES_DEFAUT;
    bool attente = false;  // ended while a slot waited in step mode (its replay says where)
    ClavierColonie clavier;
    Garde garde;
};

// One colony's fields, as arrays.
struct TablesFourmis {
    std::vector<std::int16_t> x, y, memoire, xdes, ydes, pas, dir, obstacle, perdu;
    std::vector<std::int8_t> etat;
};

class Colonie {
public:
    explicit Colonie(const Depart& d);
    Colonie(const Colonie& autre);
    Colonie& operator=(const Colonie&) = delete;
    ~Colonie();

    // `cycles` cycles, fewer when the run ends (a stop key, a key script run
    // out at a wait): the cycles made.
    std::int64_t avancer(std::int64_t cycles);
    // Until the end of cycle `dernier` or the first cycle where `jusqua`
    // holds, or the run's end: what stopped it ("cycle", "food", "idle",
    // "stop", "script", "closed", "signal"). `entre` is called between
    // slices of cycles (a signal looked at), and may throw.
    std::string courir(std::optional<std::int64_t> dernier, std::optional<Jusqua> jusqua,
                       void (*entre)(void*) = nullptr, void* donnee = nullptr);

    std::int64_t cycle();
    unsigned int graine();
    int fourmis() const { return c_.clavier.fourmis; }
    // Why the run cannot go on; empty while it can.
    const std::string& fin() const { return c_.clavier.fin; }

    std::vector<std::uint8_t> raster();
    TablesFourmis tables();
    Figures figures();
    // The statistics row of now, as --stats writes it, and the whole file
    // as it would be if the run ended now.
    std::string ligne_figures();
    // The statistics file's header: a drawn world's patches name its food columns.
    std::string entete_figures();
    std::string statistiques();
    std::string dump();
    std::string png(int zoom);
    // The replay file of the run so far.
    std::string rejeu();
    // A parameter changed, a rectangle painted, at the end of the current
    // cycle as --change and --paint do; ArgumentRefuse with the program's line.
    void changer(const std::string& affectation);
    void peindre(std::int32_t x, std::int32_t y, std::int32_t l, std::int32_t h, std::int64_t couleur);
    // The keys added to the script; ArgumentRefuse for one before the next poll.
    void ajouter_touches(const std::vector<ToucheScript>& touches);

    Contexte sauver();
    void restaurer(const Contexte& c);

    // The colony in the globals, if any.
    static Colonie* active;
    // Puts this colony in the globals (the active one's checkpoint taken first).
    void activer();

private:
    void ranger();
    void mettre();
    Contexte c_;
};

}  // namespace fm
