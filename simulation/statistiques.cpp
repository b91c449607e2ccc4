#include "simulation/statistiques.hpp"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string_view>

#include "platform/couleurs.hpp"
#include "colony/etat.hpp"
#include "communication/compteurs.hpp"
#include "colony/parametres.hpp"
#include "platform/plateforme.hpp"
#include "simulation/cycle.hpp"
#include "simulation/observateurs.hpp"

namespace fm {

FM_ETAT_RELEVES(FM_DEFINIR)

namespace {

const Globale globales[] = {FM_ETAT_RELEVES(FM_GLOBALE)};

int nourriture_dans(const Zone& z) {
    int n = 0;
    for (int y = z.y1; y <= z.y2; ++y)
        for (int x = z.x1; x <= z.x2; ++x) n += raster[y][x] == NOURRITURE;
    return n;
}

// The food outside the blocks, where the crumbs lie. Nothing draws food
// after the scene, so the crumbs found once are the only places to look at
// again. Whether food has appeared elsewhere since (a new scene) is told by
// the tile counts of the drawing functions: every food pixel adds to the
// counts of the tiles around its own, so their total is the total of what
// each food pixel weighs there, and food not known makes it larger: the
// crumbs found are kept in miettes_connues.

// How many tiles count the food pixel (x, y): fewer at the screen's edges.
std::uint32_t poids(int x, int y) {
    const int tx = x / TUILE, ty = y / TUILE;
    const int nx = 3 - (tx == 0) - (tx == TUILES_X - 1);
    const int ny = 3 - (ty == 0) - (ty == TUILES_Y - 1);
    return static_cast<std::uint32_t>(nx * ny);
}

std::uint32_t total_tuiles() {
    std::uint32_t t = 0;
    for (int ty = 0; ty < TUILES_Y; ++ty)
        for (int tx = 0; tx < TUILES_X; ++tx) t += suivie_autour[ty][tx];
    return t;
}

void trouver_taches() {
    if (taches_trouvees) return;
    taches_course = taches_de(monde);
    taches_trouvees = true;
}

bool dans_un_bloc(int x, int y) { return GRAND_BLOC.contient(x, y) || PETIT_BLOC.contient(x, y); }

void chercher_miettes() {
    miettes_connues.clear();
    for (int y = 0; y < HAUTEUR; ++y)
        for (int x = 0; x < LARGEUR; ++x)
            if (raster[y][x] == NOURRITURE && !dans_un_bloc(x, y))
                miettes_connues.push_back(static_cast<std::uint32_t>(y * LARGEUR + x));
}

// The crumbs left, given the food pixels left in the blocks.
int miettes_restantes(int dans_les_blocs) {
    const std::uint32_t attendu_blocs = 9u * static_cast<std::uint32_t>(dans_les_blocs);
    static_assert(GRAND_BLOC.x1 >= TUILE * 2 && PETIT_BLOC.x1 >= TUILE * 2,
                  "the blocks lie off the edge tiles: each of their pixels weighs 9");
    const std::uint32_t total = total_tuiles();
    for (int essai = 0; essai < 2; ++essai) {
        std::uint32_t attendu = attendu_blocs;
        std::size_t gardees = 0;
        for (const std::uint32_t c : miettes_connues) {
            const int x = static_cast<int>(c % LARGEUR), y = static_cast<int>(c / LARGEUR);
            if (raster[y][x] != NOURRITURE) continue;  // eaten: forgotten
            attendu += poids(x, y);
            miettes_connues[gardees++] = c;
        }
        miettes_connues.resize(gardees);
        if (attendu == total) break;
        chercher_miettes();
    }
    return static_cast<int>(miettes_connues.size());
}

// A full series keeps one row in two, those of the doubled period, so that
// it spans the whole run at an even step within its bound.
void garder(const Figures& f) {
    releves.push_back(f);
    if (borne_releves == 0 || releves.size() < borne_releves || periode_releve > INT64_MAX / 2) return;
    periode_releve *= 2;
    std::size_t gardees = 0;
    for (std::size_t i = 0; i < releves.size(); ++i)
        if (releves[i].cycle % periode_releve == 0 || i + 1 == releves.size()) releves[gardees++] = releves[i];
    releves.resize(gardees);
}

// The figures among the observers of the cycle.
class Releveur final : public ObservateurCycle {
public:
    void fin_cycle(std::int64_t) override { relever_cycle(); }
} releveur;

}  // namespace

const Globales GLOBALES_RELEVES{globales};

std::vector<std::vector<std::uint32_t>> taches_de(const std::vector<std::uint8_t>& m) {
    std::vector<std::vector<std::uint32_t>> t;
    if (m.size() != static_cast<std::size_t>(LARGEUR) * HAUTEUR) return t;
    std::vector<bool> vu(m.size(), false);
    std::vector<std::uint32_t> pile;
    for (std::uint32_t debut = 0; debut < m.size(); ++debut) {
        if (m[debut] != NOURRITURE || vu[debut]) continue;
        std::vector<std::uint32_t>& tache = t.emplace_back();
        vu[debut] = true;
        pile.assign(1, debut);
        while (!pile.empty()) {
            const std::uint32_t p = pile.back();
            pile.pop_back();
            tache.push_back(p);
            const int x = static_cast<int>(p % LARGEUR), y = static_cast<int>(p / LARGEUR);
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int xn = x + dx, yn = y + dy;
                    if (xn < 0 || xn >= LARGEUR || yn < 0 || yn >= HAUTEUR) continue;
                    const auto q = static_cast<std::uint32_t>(yn * LARGEUR + xn);
                    if (m[q] == NOURRITURE && !vu[q]) {
                        vu[q] = true;
                        pile.push_back(q);
                    }
                }
        }
        std::sort(tache.begin(), tache.end());
    }
    return t;
}

SerieFigures serie_des_releves() { return {releves.data(), releves.size()}; }

EtatFourmi etat_fourmi(std::int16_t i) {
    if (pas_fourmi[i] <= 0) return EtatFourmi::au_nid;
    // The lost-ant rule runs at each step of an ant whose counter is above lost_after.
    if (pas_fourmi[i] > parametres.perdu_apres) return EtatFourmi::perdue;
    if (obstacle[i] != 0) return EtatFourmi::mur;
    // A new random destination comes with strength 1; only food smelt, or
    // handed on by an ant that smelt it, raises it.
    if (mem_fourmi[i] > 1) return EtatFourmi::memoire;
    return EtatFourmi::cherche;
}

Figures figures_actuelles() {
    Figures f;
    f.cycle = cycle_courant;
    f.grand_bloc = nourriture_dans(GRAND_BLOC);
    f.petit_bloc = nourriture_dans(PETIT_BLOC);
    f.miettes = miettes_restantes(f.grand_bloc + f.petit_bloc);
    if (pas_fourmi != nullptr)
        for (std::int16_t i = 1; i <= nb_fourmi; ++i) ++f.etats[static_cast<int>(etat_fourmi(i))];
    f.contacts = static_cast<int>(contacts_cycle);
    f.echanges = static_cast<int>(echanges_cycle);
    f.table_info = cur_info > 0 ? cur_info - 1 : 0;  // 0 before the first cycle
    f.contacts_total = static_cast<std::int64_t>(contacts_avant + contacts_cycle);
    f.echanges_total = static_cast<std::int64_t>(echanges_avant + echanges_cycle);
    if (!monde.empty()) {
        trouver_taches();
        f.par_taches = true;
        f.taches.reserve(taches_course.size());
        for (const auto& tache : taches_course) {
            int n = 0;
            for (const std::uint32_t p : tache) n += raster[p / LARGEUR][p % LARGEUR] == NOURRITURE;
            f.taches.push_back(n);
        }
        f.nourriture = static_cast<int>(total_suivie);
    }
    return f;
}

LigneFourmi ligne_de(int i) {
    LigneFourmi l;
    if (x_fourmi == nullptr || i < 1 || i > nb_fourmi) return l;
    l.num = i;
    l.x = x_fourmi[i];
    l.y = y_fourmi[i];
    l.mem = mem_fourmi[i];
    l.xdes = xdes_fourmi[i];
    l.ydes = ydes_fourmi[i];
    l.pas = pas_fourmi[i];
    l.dir = dir_fourmi[i];
    l.obstacle = obstacle[i];
    l.perdu = perdu[i];
    l.etat = etat_fourmi(static_cast<std::int16_t>(i));
    return l;
}

int fourmi_proche(int x, int y) {
    if (x_fourmi == nullptr) return 0;
    int meilleure = 0, distance = 0;
    for (int i = 1; i <= nb_fourmi; ++i) {
        const int dx = x_fourmi[i] - x, dy = y_fourmi[i] - y;
        if (dx < -2 || dx > 2 || dy < -2 || dy > 2) continue;
        const int d = dx * dx + dy * dy;
        if (meilleure == 0 || d < distance) {
            meilleure = i;
            distance = d;
        }
    }
    return meilleure;
}

void relever_cycle() {
    if (periode_releve > 0 && cycle_courant % periode_releve == 0) garder(figures_actuelles());
}

void relever_tous(std::int64_t periode, std::size_t borne) {
    periode_releve = periode;
    borne_releves = borne;
    if (periode > 0) ajouter_observateur(releveur);
    else retirer_observateur(releveur);
}

void relever_depart() {
    if (periode_releve > 0 && releves.empty()) garder(figures_actuelles());
}

void relever_fin() {
    if (periode_releve > 0 && (releves.empty() || releves.back().cycle != cycle_courant))
        garder(figures_actuelles());
}

const char* const ENTETE_CSV =
    "cycle,big_block,small_block,crumbs,at_nest,searching,remembering,wall,lost,out,"
    "contacts,exchanges,info_table,contacts_total,exchanges_total\n";

std::string entete_releves(int taches) {
    if (taches < 0) return ENTETE_CSV;
    std::string e = "cycle,";
    for (int k = 1; k <= taches; ++k) e += "patch_" + std::to_string(k) + ",";
    return e + "food_left" + (ENTETE_CSV + std::string_view(ENTETE_CSV).find(",at_nest"));
}

std::string entete_releves_course() {
    if (monde.empty()) return ENTETE_CSV;
    trouver_taches();
    return entete_releves(static_cast<int>(taches_course.size()));
}

std::string ligne_csv(const Figures& f) {
    if (f.par_taches) {
        // The same row, its three sources' columns in place of the patches'.
        Figures g = f;
        g.par_taches = false;
        std::string l = ligne_csv(g);
        const std::size_t premiere = l.find(','), etats = l.find(',', l.find(',', premiere + 1) + 1);
        const std::size_t quatrieme = l.find(',', etats + 1);
        std::string t = l.substr(0, premiere + 1);
        for (const int n : f.taches) t += std::to_string(n) + ',';
        return t + std::to_string(f.nourriture) + l.substr(quatrieme);
    }
    char ligne[256];
    const int n = std::snprintf(
        ligne, sizeof ligne, "%lld,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%lld,%lld\n",
        static_cast<long long>(f.cycle), f.grand_bloc, f.petit_bloc, f.miettes,
        f.nombre(EtatFourmi::au_nid), f.nombre(EtatFourmi::cherche), f.nombre(EtatFourmi::memoire),
        f.nombre(EtatFourmi::mur), f.nombre(EtatFourmi::perdue), f.dehors(), f.contacts, f.echanges,
        f.table_info, static_cast<long long>(f.contacts_total), static_cast<long long>(f.echanges_total));
    return std::string(ligne, n > 0 ? static_cast<std::size_t>(n) : 0);
}

void reinitialiser_statistiques() {
    relever_tous(0);
    remettre_globales(GLOBALES_RELEVES);
}

}  // namespace fm
