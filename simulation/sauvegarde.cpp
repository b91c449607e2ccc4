#include "simulation/sauvegarde.hpp"

#include <algorithm>
#include <cstring>

#include "colony/etat.hpp"
#include "communication/compteurs.hpp"
#include "simulation/cycle.hpp"
#include "simulation/statistiques.hpp"

namespace fm {

namespace {

// Each of the twelve tables, with its place in the state: the same order
// both ways.
template <class F>
void chaque_table(F&& f) {
    std::int16_t** const t[] = {&x_fourmi, &y_fourmi, &mem_fourmi, &xdes_fourmi, &ydes_fourmi, &pas_fourmi,
                                &dir_fourmi, &info_x, &info_y, &info_num, &obstacle, &perdu};
    for (std::size_t k = 0; k < std::size(t); ++k) f(k, *t[k]);
}

std::vector<std::uint8_t> compacter_raster() {
    std::vector<std::uint8_t> r;
    const std::uint8_t* p = &raster[0][0];
    const std::uint8_t* const fin = p + sizeof raster;
    while (p < fin) {
        const std::uint8_t v = *p;
        std::size_t n = 1;
        while (p + n < fin && n < 255 && p[n] == v) ++n;
        r.push_back(static_cast<std::uint8_t>(n));
        r.push_back(v);
        p += n;
    }
    return r;
}

void deployer_raster(const std::vector<std::uint8_t>& r) {
    std::uint8_t* p = &raster[0][0];
    for (std::size_t i = 0; i + 1 < r.size(); i += 2) {
        std::memset(p, r[i + 1], r[i]);
        p += r[i];
    }
    // Written straight: the food counts of the tiles are made again.
    recompter_tuiles();
}

}  // namespace

std::size_t EtatCourse::octets() const {
    return sizeof *this + tables.size() * sizeof tables[0] + raster.size() + texte.size() * sizeof(Cellule) +
           clavier.size() * sizeof(int);
}

EtatCourse prendre_etat() {
    EtatCourse e;
    e.tables.resize(12 * static_cast<std::size_t>(TAILLE_TABLE));
    chaque_table([&](std::size_t k, const std::int16_t* t) {
        if (t != nullptr) std::memcpy(e.tables.data() + k * TAILLE_TABLE, t, OCTETS_TABLE);
    });
    e.num = num;
    e.nb_fourmi = nb_fourmi;
    e.presence_fourmi = presence_fourmi;
    e.dir_des = dir_des;
    e.dir_retour = dir_retour;
    e.cur_info = cur_info;
    e.nour_detect = nour_detect;
    e.deja_verse = deja_verse;
    e.fourmis_voisines = fourmis_voisines;
    e.murs_voisins = murs_voisins;
    std::copy(std::begin(nourriture), std::end(nourriture), e.nourriture);
    std::copy(std::begin(dir), std::end(dir), e.dir);
    std::copy(std::begin(vot), std::end(vot), e.vot);
    e.contacts = contacts_cycle;
    e.echanges = echanges_cycle;
    e.contacts_avant = contacts_avant;
    e.echanges_avant = echanges_avant;
    e.raster = compacter_raster();
    e.texte.assign(&texte[0][0], &texte[0][0] + LIGNES_TEXTE * COLONNES_TEXTE);
    e.mode_video = mode_video;
    e.ligne_texte = ligne_texte;
    e.colonne_texte = colonne_texte;
    e.couleur_trait = couleur_trait;
    e.couleur_texte = couleur_texte;
    e.couleur_fond = couleur_fond;
    e.clavier = clavier_en_attente();
    e.nombre_polls = nombre_polls;
    e.etat_alea = etat_alea;
    e.derniere_graine = derniere_graine;
    e.nb = nb;
    e.cycle_courant = cycle_courant;
    return e;
}

void remettre_etat(const EtatCourse& e) {
    chaque_table([&](std::size_t k, std::int16_t* t) {
        if (t != nullptr) std::memcpy(t, e.tables.data() + k * TAILLE_TABLE, OCTETS_TABLE);
    });
    // The info table is filled by other means than deverse_info: what is
    // derived from its entries starts over.
    ++tour_info;
    num = e.num;
    nb_fourmi = e.nb_fourmi;
    presence_fourmi = e.presence_fourmi;
    dir_des = e.dir_des;
    dir_retour = e.dir_retour;
    cur_info = e.cur_info;
    nour_detect = e.nour_detect;
    deja_verse = e.deja_verse;
    fourmis_voisines = e.fourmis_voisines;
    murs_voisins = e.murs_voisins;
    std::copy(std::begin(e.nourriture), std::end(e.nourriture), nourriture);
    std::copy(std::begin(e.dir), std::end(e.dir), dir);
    std::copy(std::begin(e.vot), std::end(e.vot), vot);
    contacts_cycle = e.contacts;
    echanges_cycle = e.echanges;
    contacts_avant = e.contacts_avant;
    echanges_avant = e.echanges_avant;
    deployer_raster(e.raster);
    std::copy(e.texte.begin(), e.texte.end(), &texte[0][0]);
    mode_video = e.mode_video;
    ligne_texte = e.ligne_texte;
    colonne_texte = e.colonne_texte;
    couleur_trait = e.couleur_trait;
    couleur_texte = e.couleur_texte;
    couleur_fond = e.couleur_fond;
    remplacer_clavier(e.clavier);
    nombre_polls = e.nombre_polls;
    etat_alea = e.etat_alea;
    derniere_graine = e.derniere_graine;
    nb = e.nb;
    cycle_courant = e.cycle_courant;
    std::erase_if(releves, [&](const Figures& f) { return f.cycle > e.cycle_courant; });
}

}  // namespace fm
