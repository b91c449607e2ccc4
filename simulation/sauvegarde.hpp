#pragma once
// The whole state of a run at the end of a cycle, taken and put back, so
// that a run can be shown again as it stood then: the colony's tables and
// scalars, the contacts' counters, the screens, the keyboard queue and the
// polls, the generator, the run's control and the figures kept. A run put
// back and run on from there is exactly the run that went on from there the
// first time, given the same keys.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/plateforme.hpp"

namespace fm {

struct EtatCourse {
    // The colony: its twelve tables one after the other, and its scalars.
    std::vector<std::int16_t> tables;
    std::int16_t num = 0, nb_fourmi = 0, presence_fourmi = 0, dir_des = 0, dir_retour = 0, cur_info = 0,
                 nour_detect = 0, deja_verse = 0;
    std::uint16_t fourmis_voisines = 0, murs_voisins = 0;
    std::int16_t nourriture[9] = {}, dir[5] = {};
    std::int32_t vot[5] = {};
    std::uint32_t contacts = 0, echanges = 0;
    std::uint64_t contacts_avant = 0, echanges_avant = 0;
    // The screens: the raster in runs of one colour (a count, then the
    // colour), mostly ground; the text screen and the drawing state.
    std::vector<std::uint8_t> raster;
    std::vector<Cellule> texte;
    int mode_video = 0, ligne_texte = 1, colonne_texte = 1;
    std::int16_t couleur_trait = 15, couleur_texte = 7;
    std::int32_t couleur_fond = 0;
    // The keyboard and the generator.
    std::vector<int> clavier;
    std::uint64_t nombre_polls = 0;
    std::uint32_t etat_alea = 1;
    unsigned int derniere_graine = 1;
    // The run's control.
    char nb = 0;
    std::int64_t cycle_courant = 0;

    // What it holds, in bytes.
    std::size_t octets() const;
};

// The state as it stands now, between two cycles.
EtatCourse prendre_etat();
// The state put back as `e` holds it; the figures kept after its cycle are
// let go. The tables must exist (the same run).
void remettre_etat(const EtatCourse& e);

}  // namespace fm
