#pragma once
// The model panel, for people only: the number of ants, the seed and every
// parameter of the colony with its value, its range and its line of meaning,
// each changed with the keyboard alone (rows chosen, values stepped or
// typed) or with the mouse alone (a slider or a switch); the brush that
// paints the world; one action that puts all back to the defaults. A change
// that can act while the colony runs is asked for at the end of the cycle
// going on (platform/modele.hpp); the number of ants, the seed and what is
// read only at the start act at the next run. It shows in the panel's place
// (LARGEUR_PANNEAU x 480 codes) and never draws into the raster. No SDL here.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/modele.hpp"

namespace fm {

// The panel's rows, text rows of 16 pixels from its top.
constexpr int LIGNE_FOURMIS_MODELE = 2;
constexpr int LIGNE_GRAINE_MODELE = 3;
constexpr int LIGNE_PARAMETRES_MODELE = 4;  // the first parameter's

// The brush: what it paints (off, food, wall, ground) and its sizes.
constexpr int COULEURS_PINCEAU[] = {-1, 6, 4, 0};
constexpr const char* NOMS_PINCEAU[] = {"off", "food", "wall", "ground"};
constexpr int TAILLES_PINCEAU[] = {1, 3, 7, 15};

// Where a slider is on a row, in pixels of the panel, and the buttons
// either side of it.
constexpr int X_MOINS_MODELE = 8 + 15 * 8;
constexpr int X_CURSEUR_MODELE = 8 + 16 * 8;
constexpr int LARGEUR_CURSEUR_MODELE = 18 * 8;
constexpr int X_PLUS_MODELE = 8 + 34 * 8;

// A value as a slider holds it: `position` from 0 to `largeur` for `min` ...
// `max`, cubed for a wide range so that the small values have room.
int valeur_du_curseur(int position, int largeur, int min, int max);
int position_du_curseur(int valeur, int largeur, int min, int max);
// One step of the keyboard from `valeur`: 1 for the small values, about a
// tenth of the value for the large.
int pas_de(int valeur);

// A row of the panel (the ants, the seed, a parameter) as it stands, for a
// display that shows it with controls of its own (the page's): the same
// values, marks and tags as the drawing.
struct RangeeModele {
    const char* nom = "";
    int valeur = 0;  // as shown: the one asked for, or the run's
    int defaut = 0, min = 0, max = 0;
    bool interrupteur = false;
    bool au_depart = false;  // acts at the next run (n, s), not at the end of the cycle going on
    bool marquee = false;    // a parameter away from its default
    bool suivante = false;   // set for the next run
    bool attente = false;    // asked of the run, not yet the colony's
    bool sans_valeur = false;  // the ants before the run has its number
    const char* sens = "";
};

// When a change of a row acts, in words.
inline const char* quand_agit(bool au_depart) {
    return au_depart ? "acts at the next run (n, s)" : "acts at the end of the cycle going on";
}

class PanneauModele {
public:
    // What the run is, before the panel acts or is drawn: its number of
    // ants (0: not taken yet), its seed, and whether a change asked now can
    // act (a run going, not ended).
    void actualiser(int fourmis, unsigned int graine, bool en_course);

    // The rows: the ants, the seed, the parameters, the brush, its size, all
    // to the defaults.
    int nombre_lignes() const { return 2 + static_cast<int>(parametres_.size()) + 3; }
    int selection() const { return selection_; }
    bool saisie() const { return saisie_.has_value(); }

    // The keyboard while the panel has it. Up, Down: another row; Left,
    // Right: a step (a switch turned, the brush's next); Enter: the value
    // typed (a digit starts it too), or the row's action; Escape: the typing
    // dropped. True when the key was the panel's; `message` then says what
    // was done, or why not, when there is something to say.
    bool touche(int code, std::string& message);
    void monter() { choisir(selection_ - 1); }
    void descendre() { choisir(selection_ + 1); }
    void pas(int sens, std::string& message);

    // The mouse on pixel (x, y) of the panel: pressed (`appui`), dragged, or
    // released. A slider follows a drag and asks on release; a switch, a
    // button or a word of the brush acts on the press. True when it was
    // the panel's.
    bool souris(int x, int y, bool appui, bool relache, std::string& message);

    // The ants, the seed, then the parameters: a row as it stands, and the
    // row set to `valeur` as if typed on it.
    int nombre_rangees() const { return 2 + static_cast<int>(parametres_.size()); }
    RangeeModele rangee(int i) const;
    void fixer(int i, int valeur, std::string& message);

    // Every value back to its default: changes asked for those that differ
    // now, the next run's back too.
    void defauts(std::string& message);

    // The brush: the colour it paints (-1: off) and its side.
    int couleur_pinceau() const { return COULEURS_PINCEAU[pinceau_]; }
    int taille_pinceau() const { return TAILLES_PINCEAU[taille_]; }
    // Which of NOMS_PINCEAU and TAILLES_PINCEAU, and the choice of them.
    int pinceau() const { return pinceau_; }
    int taille() const { return taille_; }
    void choisir_pinceau(int k, std::string& message);
    void choisir_taille(int k, std::string& message);
    // A stroke on world pixel (x, y), from the last point of the stroke if
    // `suite`: squares of the brush along the way, each asked as a paint.
    void peindre(int x, int y, bool suite, std::string& message);

    // What the next run takes: the number of ants and the seed set here, and
    // every parameter that the panel holds away from its default, as
    // NAME=VALUE; nothing when the panel was not used.
    std::optional<int> fourmis_suivantes() const { return fourmis_; }
    std::optional<unsigned int> graine_suivante() const { return graine_; }
    std::vector<std::string> reglages_suivants() const;
    // A new run has begun: what was asked of the last one is let go, what
    // the next run takes is kept.
    void nouvelle_course();
    // The run was put at another cycle: the changes waiting are its own now.
    void autre_moment() {
        for (auto& d : demandes_) d.reset();
    }

    // What the drawing shows, as numbers: the same key, the same picture.
    std::vector<int> cle() const;

    // Draws it into `image` (rows `pas` codes apart) from column x0.
    void dessiner(std::uint8_t* image, int pas, int x0) const;

private:
    struct Ligne {
        const char* nom;
        int valeur, defaut, min, max;
        bool interrupteur, au_depart;
        const char* sens;
    };
    Ligne ligne(int i) const;  // the ants, the seed, or a parameter
    int valeur_montree(int i) const;
    bool au_depart(int i) const;
    void choisir(int i);
    void regler(int i, int valeur, std::string& message);
    void valider_saisie(std::string& message);

    std::vector<ParametreModele> parametres_;
    int fourmis_course_ = 0;
    unsigned int graine_course_ = 0;
    bool en_course_ = false;
    int selection_ = 0;
    std::optional<std::string> saisie_;
    // The next run's, set here; a change asked, until the colony has it.
    std::optional<int> fourmis_;
    std::optional<unsigned int> graine_;
    std::vector<std::optional<int>> prochains_, demandes_;
    bool utilise_ = false;
    // A slider being dragged: its row and value.
    int glisse_ = -1, valeur_glissee_ = 0;
    int pinceau_ = 0, taille_ = 1;
    int x_trait_ = 0, y_trait_ = 0;
};

}  // namespace fm
