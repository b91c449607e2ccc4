#pragma once
// What the window's graphics screen shows: the raster, and for people only,
// drawn over a copy of it, the ants coloured by state and the selected ant's
// ring and marker; the panel, a picture of its own. The raster itself is
// never written. No SDL here.
#include <cstddef>
#include <optional>
#include <cstdint>
#include <string>
#include <vector>

#include "display/commun/modele.hpp"
#include "display/commun/panneau.hpp"
#include "display/commun/passages.hpp"

namespace fm {

class Vue {
public:
    explicit Vue(bool panneau) : panneau_(panneau) {}

    bool panneau() const { return panneau_; }
    void basculer_panneau() { panneau_ = !panneau_; }
    bool couleurs_etat() const { return couleurs_etat_; }
    void basculer_couleurs() { couleurs_etat_ = !couleurs_etat_; }
    // The overlays of how the colony works (passages.hpp), each shown or not.
    bool destinations() const { return destinations_; }
    bool chaleur() const { return chaleur_; }
    bool traces() const { return traces_; }
    void basculer_destinations() { destinations_ = !destinations_; }
    void basculer_chaleur();
    void basculer_traces();
    // The end of cycle `cycle` (as the run goes, or run again by the
    // timeline on its way to a cycle): the ants' places, while the heat map
    // or the tracks are shown.
    void fin_cycle(std::int64_t cycle) {
        if (chaleur_ || traces_) passages_.noter(faits_nombre(), cycle);
    }
    // How many cycles before one the timeline goes to the overlays show:
    // those the timeline runs again for them, with their ends (fin_cycle).
    std::int64_t duree_revue() const { return chaleur_ ? DUREE_CHALEUR : traces_ ? DUREE_TRACES : 0; }
    // The run shown at the end of `cycle`, another moment of it: the places
    // kept go unless they lead up to it.
    void autre_moment(std::int64_t cycle) { passages_.montrer(cycle); }

    // The model panel in the panel's place (nullptr: the figures).
    void montrer_modele(const PanneauModele* m) { modele_ = m; }
    bool modele() const { return modele_ != nullptr; }

    // The ant followed, 0 for none.
    int selection() const { return selection_; }
    void selectionner(int fourmi) { selection_ = fourmi; }
    // A click on screen pixel (x, y) of the world: the ant there is
    // followed, the ground releases the one that was.
    void cliquer(int x, int y);
    // A new run: no ant is followed, the plots start again.
    void nouvelle_course() {
        passages_.oublier();
        selection_ = 0;
        vmax_nourriture_ = 0;
        rangs_lus_ = 0;
    }

    // The world as it stands with what is drawn over it, 640 x 480 codes;
    // nullptr when that is the raster as it is. The overlays are layers of
    // their own (passages.hpp), laid over the raster's ground in one pass.
    const std::uint8_t* composer_monde();
    // The same picture drawn the plain way, each overlay over a copy of the
    // raster in turn, into a buffer of its own: the rule composer_monde keeps.
    const std::uint8_t* composer_monde_simple();
    // The panel, LARGEUR_PANNEAU x 480 codes, when it is shown (nullptr
    // otherwise). `vitesse`: the pace it shows.
    const std::uint8_t* composer_panneau(int vitesse);
    // The words of the panel last composed, row by row (its figures with
    // their names, the followed ant's row), for those who read text rather
    // than pixels; empty before the first.
    std::string texte_panneau() const;

private:
    static int faits_nombre();
    bool preparer();  // the ant followed read again; whether anything is drawn over the raster
    bool panneau_;
    const PanneauModele* modele_ = nullptr;
    std::vector<int> cle_modele_;  // what the model's picture shows: drawn again only when it changes
    bool couleurs_etat_ = false;
    bool destinations_ = false, chaleur_ = false, traces_ = false;
    Passages passages_;
    int selection_ = 0;
    LigneFourmi choisie_;  // the row of the ant followed, as composer_monde read it
    std::vector<std::uint8_t> monde_, monde_simple_;
    std::vector<std::uint8_t> lignes_;  // the layer of the lines to the destinations, 0 between pictures
    std::vector<std::uint8_t> image_panneau_;
    std::optional<ContenuPanneau> contenu_;
    // The food plot's scale: the most food any row has held, over the rows
    // read so far (the series only grows during a run).
    int vmax_nourriture_ = 0;
    std::size_t rangs_lus_ = 0;
};

}  // namespace fm
