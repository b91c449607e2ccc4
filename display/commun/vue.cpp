#include "display/commun/vue.hpp"

#include <algorithm>
#include <cstring>

#include "display/commun/calque.hpp"
#include "platform/affichage.hpp"
#include "platform/plateforme.hpp"

namespace fm {

void Vue::cliquer(int x, int y) { selection_ = fourmi_en(x, y); }

const std::uint8_t* Vue::composer(int vitesse) {
    if (!panneau_ && !couleurs_etat_ && selection_ == 0) return nullptr;
    const int pas = largeur();
    image_.resize(static_cast<std::size_t>(pas) * HAUTEUR);
    for (int y = 0; y < HAUTEUR; ++y)
        std::memcpy(image_.data() + static_cast<std::ptrdiff_t>(y) * pas, raster[y], LARGEUR);
    const int nombre = faits_course().nombre_fourmis;
    LigneFourmi choisie;
    if (selection_ != 0) {
        choisie = ligne_fourmi(selection_);
        // An ant that is no more (a new run with fewer) is let go.
        if (choisie.num == 0) selection_ = 0;
    }
    dessiner_calque(image_.data(), pas, nombre, couleurs_etat_, choisie);
    if (!panneau_) return image_.data();

    const SerieFigures serie = serie_course();
    if (serie.nombre < rangs_lus_) {
        rangs_lus_ = 0;
        vmax_nourriture_ = 0;
    }
    for (; rangs_lus_ < serie.nombre; ++rangs_lus_) {
        const Figures& f = serie.debut[rangs_lus_];
        vmax_nourriture_ = std::max({vmax_nourriture_, f.grand_bloc, f.petit_bloc, f.miettes});
    }
    ContenuPanneau c;
    c.figures = figures_course();
    c.vitesse = vitesse;
    c.nombre_fourmis = nombre;
    c.couleurs_etat = couleurs_etat_;
    c.fourmi = choisie;
    dessiner_panneau(image_.data(), pas, LARGEUR, c, serie, vmax_nourriture_);
    return image_.data();
}

}  // namespace fm
