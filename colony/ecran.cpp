#include "colony/ecran.hpp"

#include "colony/etat.hpp"
#include "colony/parametres.hpp"
#include "platform/plateforme.hpp"

namespace fm {

namespace {

void dessiner_bloc(const BlocNourriture& b) {
    char ligne[COLONNES_TEXTE + 1] = {};
    for (int c = 0; c < b.colonnes; ++c) ligne[c] = '\xDB';  // the full block of code page 437
    for (int l = b.ligne; l < b.ligne + b.lignes; ++l) {
        _settextposition(static_cast<std::int16_t>(l), static_cast<std::int16_t>(b.colonne));
        _outtext(ligne);
    }
}

// The user's world as the scene. The crumbs' draws are still taken, so that
// the ants draw what they draw in the colony's own scene.
void poser_monde() {
    for (int i = 1; i <= parametres.miettes; ++i) {
        rand();
        rand();
    }
    for (int y = 0; y < HAUTEUR; ++y)
        for (int x = 0; x < LARGEUR; ++x) poser_pixel(x, y, monde[static_cast<std::size_t>(y) * LARGEUR + x]);
}

}  // namespace

void init_ecran() {
    _setvideomode(MODE_GRAPHIQUE);
    _clearscreen(0);
    if (monde.size() == static_cast<std::size_t>(LARGEUR) * HAUTEUR) {
        poser_monde();
        return;
    }
    _setcolor(MUR);
    // The frame the colony has always drawn: the full width, down to row 450.
    _rectangle(2, 0, 0, 639, 450);
    _setcolor(NOURRITURE);
    for (int i = 1; i <= parametres.miettes; ++i) {
        const int r1 = rand();
        const int r2 = rand();
        const float xn = static_cast<float>(r1 / ALEA_MAX_REEL * 639.0);
        const float yn = static_cast<float>(r2 / ALEA_MAX_REEL * 450.0);
        _setpixel(static_cast<std::int16_t>(xn), static_cast<std::int16_t>(yn));
    }
    _settextcolor(NOURRITURE);
    dessiner_bloc(PETIT_BLOC_SCENE);
    dessiner_bloc(GRAND_BLOC_SCENE);
    _setcolor(NID);
    _setpixel(xf, yf);
    // The ring of radius 6 around the nest centre, as the colony has always drawn it.
    _ellipse(2, 314, 219, 326, 231);
}

namespace {

// affiche_fourmi one pixel or more inside the screen, where both pixels are
// read and written straight, without a bounds check.
inline void deplacer_dedans(std::int16_t j, std::int16_t xi, std::int16_t yi) {
    // Read once: every 16-bit store below could be to it, for the compiler.
    const std::int16_t n = num;
    const std::uint8_t dessous = raster[yi][xi];
    if (dessous != NID) {
        _setcolor(SOL);
        poser_pixel(xi, yi, SOL);
    }
    const int xn = xi + xd[j], yn = yi + yd[j];
    const std::uint8_t couleur = raster[yn][xn];
    if (couleur == MUR || couleur == FOURMI) {
        if (dessous != NID) {
            _setcolor(FOURMI);
            poser_pixel(xi, yi, FOURMI);
        }
        return;
    }
    if (couleur == NOURRITURE) {
        const std::int16_t pas = pas_fourmi[n];
        const int bonus = parametres.bonus_nourriture;
        pas_fourmi[n] = static_cast<std::int16_t>(pas > PAS_MAX - bonus ? PAS_MAX : pas + bonus);
    }
    x_fourmi[n] = static_cast<std::int16_t>(xn);
    y_fourmi[n] = static_cast<std::int16_t>(yn);
    if (couleur != NID) {
        _setcolor(FOURMI);
        poser_pixel(xn, yn, FOURMI);
    }
}

}  // namespace

void affiche_fourmi(std::int16_t j) {
    const std::int16_t xi = x_fourmi[num];
    const std::int16_t yi = y_fourmi[num];
    if (xi >= 1 && xi < LARGEUR - 1 && yi >= 1 && yi < HAUTEUR - 1) {
        deplacer_dedans(j, xi, yi);
        return;
    }
    affiche_fourmi_bornee(j);
}

// Rare in a step: kept out of line, which leaves the common path its registers.
[[gnu::cold, gnu::noinline]] void affiche_fourmi_bornee(std::int16_t j) {
    std::int16_t xi = x_fourmi[num];
    std::int16_t yi = y_fourmi[num];
    const std::int16_t dessous = _getpixel(xi, yi);
    if (dessous != NID) {
        _setcolor(SOL);
        _setpixel(xi, yi);
    }
    xi = static_cast<std::int16_t>(xi + xd[j]);
    yi = static_cast<std::int16_t>(yi + yd[j]);
    const std::int16_t couleur = _getpixel(xi, yi);
    if (couleur == MUR || couleur == FOURMI) {
        if (dessous != NID) gestion_obstacle();
        return;
    }
    if (couleur == NOURRITURE) {
        // The counter stops at PAS_MAX.
        const int bonus = parametres.bonus_nourriture;
        pas_fourmi[num] =
            static_cast<std::int16_t>(pas_fourmi[num] > PAS_MAX - bonus ? PAS_MAX : pas_fourmi[num] + bonus);
    }
    x_fourmi[num] = xi;
    y_fourmi[num] = yi;
    if (couleur != NID) {
        _setcolor(FOURMI);
        _setpixel(xi, yi);
    }
}

void gestion_obstacle() {
    _setcolor(FOURMI);
    _setpixel(x_fourmi[num], y_fourmi[num]);
}

}  // namespace fm
