#pragma once
// The model of the run as a display may show and steer it: the colony's
// parameters with their ranges and lines of meaning, their values as they
// stand, and the edits a display may ask for at the end of the cycle going
// on (a parameter's new value, a rectangle of the world painted). The
// simulation provides them (brancher_simulation); a display only reads them
// and asks, it never sets the colony itself.
#include <cstdint>
#include <string>
#include <string_view>

namespace fm {

// One parameter as a panel shows it.
struct ParametreModele {
    const char* nom = "";
    std::int16_t defaut = 0, min = 0, max = 0;
    bool interrupteur = false;  // read and shown as on (1) or off (0)
    bool au_depart = false;     // read only when a run starts: it acts at the next run
    const char* sens = "";      // one line
    std::int16_t valeur = 0;    // as the colony holds it now
};

// How many parameters there are (0: none known), and the i-th, in the order
// of the colony's table.
extern int (*nombre_parametres_modele)();
extern ParametreModele (*parametre_modele)(int i);

// NAME=VALUE at the end of the cycle going on: empty when it is queued,
// otherwise the one-line refusal; null while no run can take one.
extern std::string (*demander_changement_modele)(std::string_view affectation);
// The rectangle X, Y, W, H painted in `couleur` (0 ... 14) at the end of the
// cycle going on: the same answer; null while no run can take one.
extern std::string (*demander_peinture_modele)(std::int32_t x, std::int32_t y, std::int32_t largeur,
                                                std::int32_t hauteur, int couleur);
// The cycle at whose end an edit asked now acts.
extern std::int64_t (*cycle_demande_modele)();

}  // namespace fm
