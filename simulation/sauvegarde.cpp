/*
 * Copies the live globals of a run into one self-contained value, and such a value back over them.
 * Both directions walk the same lists in the same order, so a kept global is known in the value by
 * its position alone, with no name or offset stored. The tables, raster, text screen, keyboard
 * queue and model travel beside those bytes, the raster and text packed as runs.
 */
#include "simulation/sauvegarde.hpp"

#include <algorithm>
#include <cstring>

#include "colony/etat.hpp"
#include "communication/compteurs.hpp"
#include "platform/plateforme.hpp"
#include "simulation/modifications.hpp"
#include "simulation/observateurs.hpp"
#include "simulation/statistiques.hpp"

namespace fm {

namespace {

// Every list of the run's state: a new list is one more line here.
const Globales LISTES[] = {GLOBALES_PLATEFORME, GLOBALES_COLONIE,   GLOBALES_COMMUNICATION,
                           GLOBALES_CYCLE,      GLOBALES_RELEVES,   GLOBALES_OBSERVATEURS,
                           GLOBALES_MODIFICATIONS};

template <class F>
void chaque_globale(Sorte sorte, F&& f) {
    for (const Globales& liste : LISTES)
        for (const Globale& g : liste)
            if (g.sorte == sorte) f(g);
}

// Runs go on across row ends, the raster being read as one block, and stop at 255, the most a byte
// count holds: 600 equal pixels become (255, v), (255, v), (90, v).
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

// Relies on the counts adding up to the raster's size, as compacter_raster makes them.
void deployer_raster(const std::vector<std::uint8_t>& r) {
    std::uint8_t* p = &raster[0][0];
    for (std::size_t i = 0; i + 1 < r.size(); i += 2) {
        std::memset(p, r[i + 1], r[i]);
        p += r[i];
    }
    // Written straight: the food counts of the tiles are made again.
    recompter_tuiles();
}

bool meme(const Cellule& a, const Cellule& b) { return a.car == b.car && a.couleur == b.couleur && a.fond == b.fond; }

std::vector<EtatCourse::Plage> compacter_texte() {
    std::vector<EtatCourse::Plage> t;
    for (const Cellule& c : std::span(&texte[0][0], LIGNES_TEXTE * COLONNES_TEXTE)) {
        if (!t.empty() && meme(t.back().cellule, c)) ++t.back().n;
        else t.push_back({1, c});
    }
    return t;
}

void deployer_texte(const std::vector<EtatCourse::Plage>& t) {
    Cellule* p = &texte[0][0];
    for (const EtatCourse::Plage& r : t) p = std::fill_n(p, r.n, r.cellule);
}

}  // namespace

std::span<const Globales> etat_declare() { return LISTES; }

std::size_t EtatCourse::octets() const {
    return sizeof *this + globales.size() + tables.size() * sizeof tables[0] + raster.size() +
           texte.size() * sizeof texte[0] +
           clavier.size() * sizeof(int) + modele.parametres_hors_defaut.size() + modele.nom_monde.size() +
           modele.modifications.size() + modele.en_vigueur.size();
}

EtatCourse prendre_etat() {
    EtatCourse e;
    // Raw bytes are copied, so a global listed as `gardee` must be trivially copyable; one that
    // owns memory, such as a vector, needs another sort.
    chaque_globale(Sorte::gardee, [&](const Globale& g) {
        const auto* const octets = static_cast<const unsigned char*>(g.adresse);
        e.globales.insert(e.globales.end(), octets, octets + g.octets);
    });
    // Kept a part, as the lists name them.
    e.tables.resize(std::size(TABLES_COLONIE) * static_cast<std::size_t>(TAILLE_TABLE));
    // A table not allocated leaves its slot at the zeros resize put there, so table k starts at k
    // * TAILLE_TABLE whichever tables exist.
    for (std::size_t k = 0; k < std::size(TABLES_COLONIE); ++k)
        if (const std::int16_t* t = *TABLES_COLONIE[k].adresse; t != nullptr)
            std::memcpy(e.tables.data() + k * TAILLE_TABLE, t, OCTETS_TABLE);
    e.raster = compacter_raster();
    e.texte = compacter_texte();
    e.clavier = clavier_en_attente();
    e.modele = modele_course;
    e.cycle_courant = cycle_courant;
    return e;
}

void remettre_etat(const EtatCourse& e) {
    std::size_t lus = 0;
    // Read in the order prendre_etat wrote: after globals of 8 and 4 bytes, the third one's bytes
    // start at lus = 12.
    chaque_globale(Sorte::gardee, [&](const Globale& g) {
        std::memcpy(g.adresse, e.globales.data() + lus, g.octets);
        lus += g.octets;
    });
    chaque_globale(Sorte::cache, [](const Globale& g) { g.remettre(); });
    for (std::size_t k = 0; k < std::size(TABLES_COLONIE); ++k)
        if (std::int16_t* t = *TABLES_COLONIE[k].adresse; t != nullptr)
            std::memcpy(t, e.tables.data() + k * TAILLE_TABLE, OCTETS_TABLE);
    deployer_raster(e.raster);
    deployer_texte(e.texte);
    remplacer_clavier(e.clavier);
    modele_course = e.modele;
    // The edits of that cycle are still to come.
    recaler_modifications();
    // The row of the cycle itself stays: put back at cycle 256, a row for 256 is kept and one for
    // 257 goes.
    std::erase_if(releves, [&](const Figures& f) { return f.cycle > e.cycle_courant; });
}

}  // namespace fm
