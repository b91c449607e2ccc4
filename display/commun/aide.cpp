/*
 * Builds the text boxes shown over the picture (the help, the question before a new run, the
 * notice at a run's end) as rows of character cells. Each public function appends lines to a list,
 * headings in one colour and text in another, then hands the list to encadrer, which pads and
 * frames it. The line being written is always the last one of the list, so a box reads from top to
 * bottom in the order of the calls. Nothing is kept between calls and nothing is drawn here: the
 * result depends on the arguments and on constant tables.
 */
#include "display/commun/aide.hpp"

#include <algorithm>
#include <iterator>
#include <string>
#include <string_view>

#include "display/commun/calque.hpp"
#include "display/commun/legende.hpp"
#include "display/touches.hpp"
#include "platform/couleurs.hpp"

namespace fm {

namespace {

// The box: white text on blue, headings in yellow.
constexpr unsigned char FOND = 1, TEXTE = 15, TITRE = 14;
constexpr unsigned char BLOC = 0xDB;  // the full block of code page 437
// The key names start at column 2, so up to 15 characters leave a blank before the effect; a
// longer name pushes its effect to the right.
constexpr std::size_t COLONNE_EFFET = 18;

// A row under construction: the number of cells is also the column where the next text goes.
struct Ligne {
    std::vector<Cellule> cellules;
    // One byte makes one cell, so text must be in the screen's 8-bit code page; a UTF-8 accent
    // would take two cells. The bytes are copied, so `s` may view a temporary.
    void ecrire(std::string_view s, unsigned char couleur = TEXTE) {
        for (char c : s) cellules.push_back({static_cast<unsigned char>(c), couleur, FOND});
    }
    // Only pads: a line already at or past `colonne` is left as it is, never cut.
    void jusqua(std::size_t colonne) {
        while (cellules.size() < colonne) ecrire(" ");
    }
};

// The lines framed by one blank cell all around, cut to one length.
Cellules encadrer(std::vector<Ligne> lignes) {
    // The longest line sets the width: lines of 5 and 9 cells both end up 11 wide, and two lines
    // give four rows.
    std::size_t largeur = 0;
    for (const Ligne& l : lignes) largeur = std::max(largeur, l.cellules.size());
    Cellules c;
    const std::vector<Cellule> vide(largeur + 2, Cellule{' ', TEXTE, FOND});
    c.push_back(vide);
    for (Ligne& l : lignes) {
        l.jusqua(largeur);
        std::vector<Cellule> r{Cellule{' ', TEXTE, FOND}};
        r.insert(r.end(), l.cellules.begin(), l.cellules.end());
        r.push_back(Cellule{' ', TEXTE, FOND});
        c.push_back(std::move(r));
    }
    c.push_back(vide);
    return c;
}

// A template so that the key tables and the vector built in cellules_aide both fit.
template <typename Liste>
void touches(std::vector<Ligne>& lignes, std::string_view titre, const Liste& liste, bool blanc = true) {
    lignes.emplace_back().ecrire(titre, TITRE);
    for (const AideTouche& t : liste) {
        Ligne& l = lignes.emplace_back();
        l.ecrire("  ");
        l.ecrire(t.touches);
        l.jusqua(COLONNE_EFFET);
        l.ecrire(t.effet);
    }
    if (blanc) lignes.emplace_back();
}

// The parameters that differ from their defaults, one a line, and the world.
void modele(std::vector<Ligne>& lignes, std::string_view parametres_hors_defaut, std::string_view nom_monde) {
    // With nothing to report, even the closing blank line is left out, and the colours follow the
    // window's keys directly.
    if (parametres_hors_defaut.empty() && nom_monde.empty()) return;
    lignes.emplace_back().ecrire("This run's model (every other parameter at its default)", TITRE);
    while (!parametres_hors_defaut.empty()) {
        // Without a further blank, find gives npos and min turns it into the rest's length. "A=1
        // B=2" is cut at 3, leaving "B=2", which is then taken whole.
        const std::size_t blanc = std::min(parametres_hors_defaut.find(' '), parametres_hors_defaut.size());
        Ligne& l = lignes.emplace_back();
        l.ecrire("  ");
        l.ecrire(parametres_hors_defaut.substr(0, blanc));
        // Skips the blank too, but never more than what is left, which remove_prefix requires.
        parametres_hors_defaut.remove_prefix(std::min(blanc + 1, parametres_hors_defaut.size()));
    }
    if (!nom_monde.empty()) {
        Ligne& l = lignes.emplace_back();
        l.ecrire("  world ");
        l.ecrire(nom_monde);
    }
    lignes.emplace_back();
}

}  // namespace

Cellules cellules_aide(std::string_view parametres_hors_defaut, std::string_view nom_monde, bool rejeu) {
    std::vector<Ligne> lignes;
    lignes.emplace_back().ecrire("fourmiliere - help (F1 hides it)", TITRE);
    lignes.emplace_back();
    touches(lignes, "Keys the colony reads", TOUCHES_COLONIE);
    // A copy, so that a replay can replace the last row without touching the shared table; the
    // number of rows stays the same.
    std::vector<AideTouche> fenetre(std::begin(TOUCHES_FENETRE), std::end(TOUCHES_FENETRE));
    // A replay's end is its own box's; how to take it over is what it needs
    // said (the box has no row to spare).
    if (rejeu) fenetre.back() = TOUCHE_REPRISE;
    touches(lignes, "Keys of the window (the colony sees only what F6 F8 F9 type)", fenetre, false);
    modele(lignes, parametres_hors_defaut, nom_monde);
    lignes.emplace_back().ecrire("Colours of the world", TITRE);
    const auto pastille = [](Ligne& l, std::uint8_t code, std::string_view nom) {
        l.ecrire(" ");
        l.cellules.push_back({BLOC, code, FOND});
        l.cellules.push_back({BLOC, code, FOND});
        l.ecrire(" ");
        l.ecrire(nom);
    };
    // The colour codes the ants read.
    Ligne& l = lignes.emplace_back();
    l.ecrire(" ");
    // `l` refers into `lignes`, so this row must be complete before the next emplace_back, which
    // may move the lines.
    for (const CouleurLegende& c : COULEURS_MONDE) pastille(l, c.code, c.nom);
    lignes.emplace_back().ecrire("Colours of the ants by state (F3)", TITRE);
    Ligne& e = lignes.emplace_back();
    e.ecrire(" ");
    for (const EtatFourmi s : {EtatFourmi::au_nid, EtatFourmi::cherche, EtatFourmi::memoire, EtatFourmi::mur,
                               EtatFourmi::perdue})
        pastille(e, couleur_etat(s), mot_etat(s));
    return encadrer(std::move(lignes));
}

Cellules cellules_question() {
    std::vector<Ligne> lignes;
    lignes.emplace_back().ecrire("Leave this run for a new one?", TITRE);
    lignes.emplace_back();
    lignes.emplace_back().ecrire("  n   yes, with a new seed");
    lignes.emplace_back().ecrire("  s   yes, with the same seed");
    lignes.emplace_back().ecrire("  any other key: no, go on");
    return encadrer(std::move(lignes));
}

// `rejeu` and `chronologie` act independently, so the height varies: 6 rows, frame included, for a
// replay without a timeline, 8 for a run with one.
Cellules cellules_fin(std::int64_t cycle, bool rejeu, bool chronologie) {
    std::vector<Ligne> lignes;
    lignes.emplace_back().ecrire(std::string(rejeu ? "The replay" : "The run") + " has ended, at cycle " +
                                 std::to_string(cycle) + ".", TITRE);
    if (rejeu) {
        // A replay asked again plays its file again, whichever key asks.
        lignes.emplace_back().ecrire("  n s the same replay again, from its start");
    } else {
        lignes.emplace_back().ecrire("  n   a new run, with a new seed");
        lignes.emplace_back().ecrire("  s   a new run, with the same seed");
    }
    lignes.emplace_back().ecrire("  q   quit (Escape, or closing the window, too)");
    if (chronologie) {
        // The finished run keeps its timeline.
        lignes.emplace_back().ecrire("  Left PgUp Home, the bar: an earlier cycle; F5 goes on from it");
    }
    lignes.emplace_back().ecrire("  The colony's other keys do nothing. F1 help, F4 hides this.");
    return encadrer(std::move(lignes));
}

}  // namespace fm
