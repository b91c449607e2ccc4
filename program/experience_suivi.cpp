#include "program/experience_suivi.hpp"

#include <unistd.h>

#include <utility>

#include "colony/couleurs.hpp"
#include "colony/etat.hpp"
#include "platform/plateforme.hpp"

namespace fm {

namespace {

// Ants that step in the coming cycle: within a cycle an ant's counter
// changes only at its own slot, and an ant steps there when it is 0 or more
// before it (the counter never wraps).
std::int64_t ants_qui_avancent() {
    std::int64_t n = 0;
    if (pas_fourmi != nullptr)
        for (int i = 1; i <= nb_fourmi; ++i) n += pas_fourmi[i] >= 0;
    return n;
}

// A rectangle of the screen, bounds included.
struct Zone {
    int x1, y1, x2, y2;
    bool contient(int x, int y) const { return x >= x1 && x <= x2 && y >= y1 && y <= y2; }
};
// The scene's food blocks, the text cells of their full blocks in graphics
// mode (8 x 16 pixels a cell): row 10, columns 27 ... 29, and rows 7 ... 9,
// columns 65 ... 69. A crumb inside a block counts for the block.
constexpr Zone PETIT_BLOC{(27 - 1) * 8, (10 - 1) * 16, 29 * 8 - 1, 10 * 16 - 1};
constexpr Zone GRAND_BLOC{(65 - 1) * 8, (7 - 1) * 16, 69 * 8 - 1, 9 * 16 - 1};

}  // namespace

SuiviExperience::SuiviExperience(std::istream* entree, std::vector<ToucheScript> script)
    : SansAffichage(entree, std::move(script)) {}

void SuiviExperience::commencer() {
    nourriture_depart_ = total_suivie;
    a_venir_ = ants_qui_avancent();
}

void SuiviExperience::fin_cycle(std::int64_t cycle) {
    SansAffichage::fin_cycle(cycle);
    pas_ += a_venir_;
    a_venir_ = ants_qui_avancent();
    static_assert(COULEUR_SUIVIE == NOURRITURE, "the platform counts the food");
    const std::int64_t partie = nourriture_depart_ - total_suivie;
    if (nourriture_depart_ > 0) {
        if (!moitie_ && 2 * partie >= nourriture_depart_) moitie_ = cycle;
        if (!neuf_dixiemes_ && 10 * partie >= 9 * nourriture_depart_) neuf_dixiemes_ = cycle;
    }
}

FiguresFin figures_fin() {
    FiguresFin f;
    for (int y = 0; y < HAUTEUR; ++y)
        for (int x = 0; x < LARGEUR; ++x) {
            if (raster[y][x] != NOURRITURE) continue;
            if (GRAND_BLOC.contient(x, y)) ++f.grand_bloc;
            else if (PETIT_BLOC.contient(x, y)) ++f.petit_bloc;
            else ++f.miettes;
        }
    if (pas_fourmi == nullptr) return f;
    for (int i = 1; i <= nb_fourmi; ++i) {
        // Tested in this order, each ant in one state.
        if (pas_fourmi[i] <= 0) ++f.au_nid;              // waiting to start or resting
        else if (pas_fourmi[i] > 6000) ++f.perdue;       // the lost-ant rule runs
        else if (obstacle[i] != 0) ++f.mur;               // following a wall
        else if (mem_fourmi[i] > 1) ++f.memoire;          // above a new destination's strength
        else ++f.cherche;
    }
    return f;
}

Capture::Capture() {
    std::fflush(stdout);
    std::fflush(stderr);
    fichier_ = std::tmpfile();
    if (fichier_ == nullptr) return;
    sortie_ = dup(1);
    erreurs_ = dup(2);
    dup2(fileno(fichier_), 1);
    dup2(fileno(fichier_), 2);
}

Capture::~Capture() { finir(); }

std::string Capture::finir() {
    if (fichier_ == nullptr) return {};
    std::fflush(stdout);
    std::fflush(stderr);
    if (sortie_ >= 0) dup2(sortie_, 1), close(sortie_);
    if (erreurs_ >= 0) dup2(erreurs_, 2), close(erreurs_);
    sortie_ = erreurs_ = -1;
    std::string lu;
    std::rewind(fichier_);
    char tampon[4096];
    for (std::size_t n; (n = std::fread(tampon, 1, sizeof tampon, fichier_)) > 0;)
        if (lu.size() < 65536) lu.append(tampon, n);
    std::fclose(fichier_);
    fichier_ = nullptr;
    return lu;
}

}  // namespace fm
