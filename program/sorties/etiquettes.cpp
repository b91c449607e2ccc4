#include "program/sorties/etiquettes.hpp"

#include <algorithm>

namespace fm {

namespace {

// A point of the font in the canvas's units, in the PDF (10 in for 1000).
constexpr double POINT = 1000.0 / 720.0;
// Of a sans font: the widest average letter (digits and '/'), and the line.
constexpr double LARGEUR_LETTRE = 0.62, HAUTEUR_LIGNE = 1.3;
// Between a point and its label; and between two labels, so that the
// places written with six digits never bring two onto each other.
constexpr double ECART = 4, JEU = 1;

}  // namespace

Boite boite_texte(double x, double y, std::size_t lettres, double points) {
    const double l = static_cast<double>(lettres) * LARGEUR_LETTRE * points * POINT / 2;
    const double h = HAUTEUR_LIGNE * points * POINT / 2;
    return {x - l, y - h, x + l, y + h};
}

std::optional<Boite> placer_etiquette(double x, double y, std::size_t lettres, double points, const Boite& cadre,
                                      std::vector<Boite>& prises) {
    const Boite modele = boite_texte(0, 0, lettres, points);
    const double l = modele.droite, h = modele.haut;
    if (2 * l > cadre.droite - cadre.gauche || 2 * h > cadre.haut - cadre.bas) return std::nullopt;
    // Slid sideways as little as the frame asks.
    const double cx = std::clamp(x, cadre.gauche + l, cadre.droite - l);
    const auto libre = [&](double cy) -> std::optional<Boite> {
        const Boite b{cx - l, cy - h, cx + l, cy + h};
        if (b.bas < cadre.bas || b.haut > cadre.haut) return std::nullopt;
        const Boite large{b.gauche - JEU, b.bas - JEU, b.droite + JEU, b.haut + JEU};
        for (const Boite& p : prises)
            if (p.touche(large)) return std::nullopt;
        return b;
    };
    for (int sens : {1, -1})
        for (double cy = y + sens * (ECART + h); sens > 0 ? cy + h <= cadre.haut : cy - h >= cadre.bas;
             cy += sens * (2 * h + JEU))
            if (const auto b = libre(cy)) {
                prises.push_back(*b);
                return b;
            }
    return std::nullopt;
}

}  // namespace fm
