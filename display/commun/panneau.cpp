#include "display/commun/panneau.hpp"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "display/commun/calque.hpp"
#include "display/commun/police.hpp"

namespace fm {

namespace {

constexpr std::uint8_t NOIR = 0, GRIS_CLAIR = 7, GRIS = 8, BLANC = 15;

// The text begins a cell from the world.
constexpr int MARGE = 8;

std::string nombre_seul(long long v) { return std::to_string(v); }

// A name and its value, in 22 cells: the name on the left, the value on the right.
void paire(std::vector<TextePanneau>& t, int ligne, int colonne, const char* nom, long long valeur,
           std::uint8_t couleur_nom, int largeur = 22) {
    const std::string v = nombre_seul(valeur);
    t.push_back({ligne, colonne, nom, couleur_nom});
    const int fin = colonne + largeur;
    t.push_back({ligne, fin - static_cast<int>(v.size()), v, BLANC});
}

int grand_bloc(const Figures& f) { return f.grand_bloc; }
int petit_bloc(const Figures& f) { return f.petit_bloc; }
int miettes(const Figures& f) { return f.miettes; }
int dehors(const Figures& f) { return f.dehors(); }

void poser(std::uint8_t* image, int pas, int x, int y, std::uint8_t c) {
    image[static_cast<std::ptrdiff_t>(y) * pas + x] = c;
}

// A plot: its frame, then each curve drawn column by column, each step from
// one column to the next joined by a vertical stroke.
void tracer(std::uint8_t* image, int pas, int x0, const Cadre& cadre, SerieFigures serie,
            int (*const* valeurs)(const Figures&), const std::uint8_t* couleurs, int nombre, int vmax) {
    const int gauche = x0 + cadre.x, haut = cadre.y;
    for (int x = 0; x < cadre.largeur; ++x) {
        poser(image, pas, gauche + x, haut, GRIS);
        poser(image, pas, gauche + x, haut + cadre.hauteur - 1, GRIS);
    }
    for (int y = 0; y < cadre.hauteur; ++y) {
        poser(image, pas, gauche, haut + y, GRIS);
        poser(image, pas, gauche + cadre.largeur - 1, haut + y, GRIS);
    }
    const int l = cadre.largeur - 2, h = cadre.hauteur - 2;
    for (int k = 0; k < nombre; ++k) {
        const std::vector<int> ys = courbe(serie, valeurs[k], vmax, l, h);
        int avant = -1;
        for (int x = 0; x < l; ++x) {
            const int y = ys[static_cast<std::size_t>(x)];
            if (y < 0) {
                avant = -1;
                continue;
            }
            const int de = avant < 0 ? y : std::min(avant, y), a = avant < 0 ? y : std::max(avant, y);
            for (int yy = de; yy <= a; ++yy) poser(image, pas, gauche + 1 + x, haut + 1 + yy, couleurs[k]);
            avant = y;
        }
    }
}

}  // namespace

std::vector<int> courbe(SerieFigures serie, int (*valeur)(const Figures&), int vmax, int largeur,
                        int hauteur) {
    std::vector<int> ys(static_cast<std::size_t>(std::max(largeur, 0)), -1);
    if (serie.nombre == 0 || largeur <= 0 || hauteur <= 0) return ys;
    const Figures* debut = serie.debut;
    const Figures* fin = serie.debut + serie.nombre;
    const std::int64_t dernier = std::max<std::int64_t>(fin[-1].cycle, 1);
    vmax = std::max(vmax, 1);
    // Column of a cycle: 0 for cycle 0, the last column for the last row's.
    auto colonne = [&](std::int64_t cycle) { return cycle * (largeur - 1) / dernier; };
    const std::int64_t derniere_colonne = colonne(fin[-1].cycle);
    for (int x = 0; x < largeur && x <= derniere_colonne; ++x) {
        // The first row beyond this column; the one before it is drawn here.
        const Figures* apres = std::upper_bound(debut, fin, static_cast<std::int64_t>(x),
                                                [&](std::int64_t c, const Figures& f) { return c < colonne(f.cycle); });
        if (apres == debut) continue;
        const int v = std::clamp(valeur(apres[-1]), 0, vmax);
        ys[static_cast<std::size_t>(x)] =
            (hauteur - 1) - static_cast<int>(static_cast<std::int64_t>(v) * (hauteur - 1) / vmax);
    }
    return ys;
}

std::vector<TextePanneau> textes_panneau(const ContenuPanneau& c) {
    std::vector<TextePanneau> t;
    const Figures& f = c.figures;
    auto etat = [&](EtatFourmi e) { return c.couleurs_etat ? couleur_etat(e) : GRIS_CLAIR; };

    paire(t, 0, 0, "cycle", f.cycle, GRIS_CLAIR);
    if (c.vitesse > 0) {
        const std::string v = nombre_seul(c.vitesse);
        t.push_back({0, 24, v, BLANC});
        t.push_back({0, 24 + static_cast<int>(v.size()), " cycles/s", GRIS_CLAIR});
    } else {
        t.push_back({0, 24, "unpaced", GRIS_CLAIR});
    }

    paire(t, 2, 0, "big_block", f.grand_bloc, COULEUR_GRAND_BLOC);
    paire(t, 2, 24, "small_block", f.petit_bloc, COULEUR_PETIT_BLOC);
    paire(t, 3, 0, "crumbs", f.miettes, COULEUR_MIETTES);
    paire(t, 3, 24, "out", f.dehors(), COULEUR_DEHORS);
    paire(t, 4, 0, nom_etat(EtatFourmi::au_nid), f.nombre(EtatFourmi::au_nid), etat(EtatFourmi::au_nid));
    paire(t, 4, 24, nom_etat(EtatFourmi::cherche), f.nombre(EtatFourmi::cherche), etat(EtatFourmi::cherche));
    paire(t, 5, 0, nom_etat(EtatFourmi::memoire), f.nombre(EtatFourmi::memoire), etat(EtatFourmi::memoire));
    paire(t, 5, 24, nom_etat(EtatFourmi::mur), f.nombre(EtatFourmi::mur), etat(EtatFourmi::mur));
    paire(t, 6, 0, nom_etat(EtatFourmi::perdue), f.nombre(EtatFourmi::perdue), etat(EtatFourmi::perdue));
    paire(t, 6, 24, "contacts", f.contacts, GRIS_CLAIR);
    paire(t, 7, 0, "exchanges", f.echanges, GRIS_CLAIR);
    paire(t, 7, 24, "info_table", f.table_info, GRIS_CLAIR);

    // The plots' titles are their legends.
    t.push_back({9, 0, "food left:", GRIS_CLAIR});
    t.push_back({9, 11, "big", COULEUR_GRAND_BLOC});
    t.push_back({9, 15, "small", COULEUR_PETIT_BLOC});
    t.push_back({9, 21, "crumbs", COULEUR_MIETTES});
    t.push_back({16, 0, "ants out", COULEUR_DEHORS});
    t.push_back({16, 9, "of " + nombre_seul(c.nombre_fourmis), GRIS_CLAIR});

    // The selected ant: the columns of the ants' table.
    const LigneFourmi& a = c.fourmi;
    if (a.num > 0) {
        const std::string n = nombre_seul(a.num);
        t.push_back({23, 0, "ant", GRIS_CLAIR});
        t.push_back({23, 4, n, BLANC});
        t.push_back({23, 5 + static_cast<int>(n.size()), nom_etat(a.etat), couleur_etat(a.etat)});
        const std::pair<const char*, int> champs[] = {{"x", a.x},       {"y", a.y},     {"mem", a.mem},
                                                      {"xdes", a.xdes}, {"ydes", a.ydes}, {"pas", a.pas},
                                                      {"dir", a.dir},   {"obstacle", a.obstacle},
                                                      {"perdu", a.perdu}};
        for (int k = 0; k < 9; ++k)
            paire(t, 24 + k / 3, 16 * (k % 3), champs[k].first, champs[k].second, GRIS_CLAIR, 15);
    } else {
        t.push_back({23, 0, "click an ant to follow it", GRIS});
    }
    t.push_back({28, 0, "F2", BLANC});
    t.push_back({28, 3, "panel", GRIS});
    t.push_back({28, 10, "F3", BLANC});
    t.push_back({28, 13, c.couleurs_etat ? "colours by state: on" : "colours by state: off", GRIS});
    return t;
}

void ecrire_glyphes(std::uint8_t* image, int pas, int x, int y, const std::string& octets,
                    std::uint8_t couleur) {
    for (std::size_t i = 0; i < octets.size(); ++i) {
        const unsigned char* g = police_cp437[static_cast<unsigned char>(octets[i])];
        for (int r = 0; r < 16; ++r) {
            std::uint8_t* p = image + static_cast<std::ptrdiff_t>(y + r) * pas + x + static_cast<int>(i) * 8;
            for (int b = 0; b < 8; ++b) p[b] = (g[r] & (0x80u >> b)) != 0 ? couleur : NOIR;
        }
    }
}

void dessiner_panneau(std::uint8_t* image, int pas, int x0, const ContenuPanneau& c, SerieFigures serie,
                      int vmax_nourriture) {
    for (int y = 0; y < HAUTEUR; ++y)
        std::memset(image + static_cast<std::ptrdiff_t>(y) * pas + x0, NOIR, LARGEUR_PANNEAU);
    // A grey line keeps the world's edge plain.
    for (int y = 0; y < HAUTEUR; ++y) poser(image, pas, x0, y, GRIS);
    for (const TextePanneau& t : textes_panneau(c))
        ecrire_glyphes(image, pas, x0 + MARGE + t.colonne * 8, t.ligne * 16, t.texte, t.couleur);

    int (*const nourriture[])(const Figures&) = {grand_bloc, petit_bloc, miettes};
    const std::uint8_t couleurs_nourriture[] = {COULEUR_GRAND_BLOC, COULEUR_PETIT_BLOC, COULEUR_MIETTES};
    tracer(image, pas, x0, CADRE_NOURRITURE, serie, nourriture, couleurs_nourriture, 3, vmax_nourriture);
    int (*const sortie[])(const Figures&) = {dehors};
    const std::uint8_t couleur_sortie[] = {COULEUR_DEHORS};
    tracer(image, pas, x0, CADRE_DEHORS, serie, sortie, couleur_sortie, 1, c.nombre_fourmis);
}

}  // namespace fm
