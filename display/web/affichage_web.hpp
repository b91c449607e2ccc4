#pragma once
// The display of the browser page: a canvas for the screens and one for the
// panel, the page's keys and controls for the keyboard, a status line with
// the facts of the run, the link that replays it in the address bar, and the
// downloads of its outputs. Built only by Emscripten; the page's program
// (program/web/page.cpp) runs one run after another on it.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "display/commun/clavier.hpp"
#include "display/commun/legende.hpp"
#include "display/sans_affichage.hpp"
#include "platform/affichage.hpp"

namespace fm {

// An output of the run as the page downloads it.
enum class Telechargement { rejeu, image, chiffres };
struct FichierPage {
    std::string nom;     // the name it is offered under
    std::string type;    // its media type
    std::string octets;
    // The figures: their header, the rows the page was sent as the run went
    // (those up to this file's last cycle), then `octets`, the row of
    // `fin_cycle` unless a row sent has that cycle.
    std::string entete;
    std::int64_t fin_cycle = 0;
};

// What the page keeps from its address for every run, and what the program
// does for it that a display cannot.
struct ReglagesPage {
    int vitesse = VITESSE_DEFAUT;          // cycles a second; 0: as fast as computed
    std::optional<int> vitesse_adresse;    // the address's speed, which the links give again
    std::int64_t cycles = 0;               // the address's last cycle (0: none), for every run
    bool en_pause = false;                 // the address's paused: each run held before its first cycle
    // The colony's French texts on the text screen (code page 437), and their
    // English, shown beside the canvas.
    std::vector<std::pair<std::string, std::string>> sous_titres;
    // An output of the run as it stands (as if its window were closed now),
    // or as it ended; nothing, with the reason, when there is none.
    std::function<std::optional<FichierPage>(Telechargement, std::string& erreur)> telecharger;
    // Whether a replay file's text can be replayed; `erreur` says why not.
    std::function<bool(const std::string& texte, std::string& erreur)> verifier_rejeu;
    // The parameters of the colony's rules, for the page's part about the colony.
    std::vector<ParametreLegende> table_parametres;
};

// One run on the page.
struct CoursePage {
    std::optional<std::string> ligne;   // the number of ants, as if typed; none: typed on the page
    std::vector<ToucheScript> script;   // the address's keys
    std::string texte_rejeu;            // a replay's file, its keys alone reaching the colony; empty: none
};

// What the user asked for when a run was left.
struct DemandePage {
    bool meme_graine = false;               // the seed of the run just left
    std::optional<unsigned short> graine;   // this seed (the seed field)
    std::optional<std::string> ligne;       // this number of ants (the ants field)
    // The parameters set on the model panel for the next run (NAME=VALUE),
    // in place of those the run had when `reglages_donnes`.
    std::vector<std::string> reglages;
    bool reglages_donnes = false;
    std::string texte_rejeu;                // this replay file (checked); empty: none
};

// The page's display. A run it shows ends on the page's request by
// NouvelleCourse; the program then asks it what was asked.
class AffichagePage : public SansAffichage {
public:
    AffichagePage() : SansAffichage(nullptr, {}) {}

    // Before each run.
    virtual void commencer(const CoursePage& course) = 0;
    // What was asked when the last run was left.
    virtual const DemandePage& demande() const = 0;
    // A run ended without the display's end (a replay that ran out of keys,
    // a fatal error), with `statut`: its last picture held until another
    // run is asked.
    virtual void apres_course(int statut) = 0;
    // The address gives no run: `erreur` says which value and why.
    virtual void adresse_refusee(const std::string& erreur) = 0;
};

std::unique_ptr<AffichagePage> ouvrir_page(const ReglagesPage& reglages);

// The page's query, as the browser gives it (still %-encoded).
std::string requete_page();

}  // namespace fm
