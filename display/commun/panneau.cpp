/*
 * Turns one cycle's figures and the run's history into the side panel's picture. dessiner_panneau
 * wipes its strip, lays down the text pieces that textes_panneau composes in cells, then draws the
 * plots with tracer, which takes its heights from courbe. Text and plots share one origin, MARGE
 * pixels in from the panel's edge, and the same frames, so the axis numbers meet the axes. No
 * state is kept between calls. poser and ecrire_glyphes write without clipping, so the image must
 * hold LARGEUR_PANNEAU columns from x0 and HAUTEUR rows.
 */
#include "display/commun/panneau.hpp"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "display/commun/calque.hpp"
#include "display/commun/petite_police.hpp"
#include "display/commun/police.hpp"

namespace fm {

namespace {

constexpr std::uint8_t NOIR = 0, GRIS_CLAIR = 7, GRIS = 8, BLANC = 15;

// The text begins a cell from the panel's edge.
constexpr int MARGE = 8;

std::string nombre_seul(long long v) { return std::to_string(v); }

// A figure in words, its value ending `fin` cells after it, and the colony's
// name for it in small right after.
void figure(std::vector<TextePanneau>& t, int ligne, int colonne, const char* mot, const std::string& valeur,
            const char* nom, std::uint8_t couleur_mot, int fin = 16) {
    t.push_back({ligne, colonne, mot, couleur_mot});
    // Right-aligned: with colonne 0 and fin 16, "1234" starts at cell 13 and ends at cell 16, and
    // the small name starts at 17.
    t.push_back({ligne, colonne + fin + 1 - static_cast<int>(valeur.size()), valeur, BLANC});
    t.push_back({ligne, colonne + fin + 1, nom, GRIS, true});
}

// Plain functions, because courbe takes a bare function pointer: a field, or a method such as
// dehors(), cannot be passed to it directly.
int grand_bloc(const Figures& f) { return f.grand_bloc; }
int petit_bloc(const Figures& f) { return f.petit_bloc; }
int miettes(const Figures& f) { return f.miettes; }
int nourriture_en_tout(const Figures& f) { return f.nourriture; }
int dehors(const Figures& f) { return f.dehors(); }

// No bounds are checked here; the callers keep x and y inside the image. The row is widened before
// the product so that the offset is not computed in int.
void poser(std::uint8_t* image, int pas, int x, int y, std::uint8_t c) {
    image[static_cast<std::ptrdiff_t>(y) * pas + x] = c;
}

// A plot: its axes (left and bottom, with a tick at each end), then each
// curve drawn column by column, each step from one column to the next joined
// by a vertical stroke.
void tracer(std::uint8_t* image, int pas, int x0, const Cadre& cadre, SerieFigures serie,
            int (*const* valeurs)(const Figures&), const std::uint8_t* couleurs, int nombre, int vmax) {
    const int gauche = x0 + cadre.x, haut = cadre.y, bas = haut + cadre.hauteur - 1;
    // Starting at -2 makes the foot's tick on the values' axis; in the same way the next loop runs
    // two rows below the axis for the tick at cycle 0.
    for (int x = -2; x < cadre.largeur; ++x) poser(image, pas, gauche + x, bas, GRIS);
    for (int y = 0; y <= cadre.hauteur + 1; ++y) poser(image, pas, gauche, haut + y, GRIS);
    for (int k = -2; k < 0; ++k) poser(image, pas, gauche + k, haut, GRIS);
    for (int k = 1; k <= 2; ++k) poser(image, pas, gauche + cadre.largeur - 1, bas + k, GRIS);
    // The curves' area is two pixels smaller each way: they start one column right of the axis,
    // and a value of 0 leaves one blank row above the bottom axis.
    const int l = cadre.largeur - 2, h = cadre.hauteur - 2;
    // Curves are painted in the order given, so where two meet the later one covers the earlier.
    for (int k = 0; k < nombre; ++k) {
        const std::vector<int> ys = courbe(serie, valeurs[k], vmax, l, h);
        int avant = -1;
        for (int x = 0; x < l; ++x) {
            const int y = ys[static_cast<std::size_t>(x)];
            // A column without a row breaks the line, so the next point starts afresh instead of
            // being joined to a height that does not exist.
            if (y < 0) {
                avant = -1;
                continue;
            }
            // If the column before was at 60 and this one is at 39, rows 39 to 60 are all filled
            // in this column, which keeps a steep change unbroken.
            const int de = avant < 0 ? y : std::min(avant, y), a = avant < 0 ? y : std::max(avant, y);
            for (int yy = de; yy <= a; ++yy) poser(image, pas, gauche + 1 + x, haut + yy, couleurs[k]);
            avant = y;
        }
    }
}

// The values at the ends of a plot's axes: `vmax` at the top of the values'
// axis, 0 at its foot, and under the cycles' axis 0 on the left and the last
// row's cycle on the right.
void axes(std::vector<TextePanneau>& t, const Cadre& cadre, int vmax, std::int64_t dernier) {
    // Pixels become text rows: the frame at y 160, 80 high, gives 10 for the top, 14 for the foot
    // and 15 for the row under it. This relies on frames aligned to whole cells.
    const int haut = cadre.y / HAUTEUR_CELLULE, bas = (cadre.y + cadre.hauteur) / HAUTEUR_CELLULE - 1, sous = bas + 1;
    // The same floor of 1 as in courbe, so the number written is the scale the curve is drawn to.
    const std::string v = nombre_seul(std::max(vmax, 1));
    t.push_back({haut, 4 - static_cast<int>(v.size()), v, GRIS_CLAIR});
    t.push_back({bas, 3, "0", GRIS_CLAIR});
    t.push_back({sous, 4, "0", GRIS_CLAIR});
    // Without a row yet there is no last cycle to name; the zeros and the top value are still
    // shown.
    if (dernier < 0) return;
    const std::string c = "cycle " + nombre_seul(dernier);
    t.push_back({sous, 46 - static_cast<int>(c.size()), c, GRIS_CLAIR});
}

const char* direction(int d) {
    static const char* const noms[] = {"none", "up", "down", "left", "right"};
    return d >= 0 && d <= 4 ? noms[d] : "?";
}

}  // namespace

std::vector<int> courbe(SerieFigures serie, int (*valeur)(const Figures&), int vmax, int largeur,
                        int hauteur) {
    // Every column starts as "no row yet"; a negative width is taken as 0 before it becomes an
    // unsigned size.
    std::vector<int> ys(static_cast<std::size_t>(std::max(largeur, 0)), -1);
    // Must come before fin[-1] is read below, which needs at least one row.
    if (serie.nombre == 0 || largeur <= 0 || hauteur <= 0) return ys;
    const Figures* debut = serie.debut;
    const Figures* fin = serie.debut + serie.nombre;
    // At least 1, since colonne divides by it: a series holding only cycle 0 would otherwise
    // divide by zero.
    const std::int64_t dernier = std::max<std::int64_t>(fin[-1].cycle, 1);
    vmax = std::max(vmax, 1);
    // Column of a cycle: 0 for cycle 0, the last column for the last row's.
    auto colonne = [&](std::int64_t cycle) { return cycle * (largeur - 1) / dernier; };
    // Normally the last column, but 0 when the only cycle so far is 0: then a single column is
    // drawn and the others stay at -1.
    const std::int64_t derniere_colonne = colonne(fin[-1].cycle);
    // The binary search needs the rows in ascending order of cycle. When several rows fall in one
    // column the last one wins; when a column has none, the row before it is carried on. With 334
    // columns and a last cycle of 1000, cycle 500 falls in column 500 * 333 / 1000 = 166.
    for (int x = 0; x < largeur && x <= derniere_colonne; ++x) {
        // The first row beyond this column; the one before it is drawn here.
        const Figures* apres = std::upper_bound(debut, fin, static_cast<std::int64_t>(x),
                                                [&](std::int64_t c, const Figures& f) { return c < colonne(f.cycle); });
        if (apres == debut) continue;
        // A value above vmax is drawn flat along the top rather than outside the plot.
        const int v = std::clamp(valeur(apres[-1]), 0, vmax);
        // Row 0 is the top, so the scaled height is taken from the lowest row: with hauteur 78,
        // vmax 100 and v 50, it is 77 - 3850 / 100 = 39. The product is made in 64 bits so that
        // large values do not overflow.
        ys[static_cast<std::size_t>(x)] =
            (hauteur - 1) - static_cast<int>(static_cast<std::int64_t>(v) * (hauteur - 1) / vmax);
    }
    return ys;
}

std::vector<TextePanneau> textes_panneau(const ContenuPanneau& c) {
    std::vector<TextePanneau> t;
    const Figures& f = c.figures;
    // With the colours on, each state's word takes its ants' colour and so serves as the legend;
    // otherwise the words are plain grey.
    auto etat = [&](EtatFourmi e) { return c.couleurs_etat ? couleur_etat(e) : GRIS_CLAIR; };

    t.push_back({0, 0, "cycle", GRIS_CLAIR});
    const std::string cycle = nombre_seul(f.cycle);
    t.push_back({0, 22 - static_cast<int>(cycle.size()), cycle, BLANC});
    if (c.vitesse > 0) {
        const std::string v = nombre_seul(c.vitesse);
        t.push_back({0, 24, v, BLANC});
        t.push_back({0, 24 + static_cast<int>(v.size()), " cycles/s", GRIS_CLAIR});
    } else {
        t.push_back({0, 24, "unpaced", GRIS_CLAIR});
    }

    // The food to the left, the ants to the right; the contacts of the cycle under the food.
    auto n = [](long long v) { return nombre_seul(v); };
    if (f.par_taches) {
        // A drawn world: the food in all, the patches that still hold some, the first patch.
        const auto pleines = std::count_if(f.taches.begin(), f.taches.end(), [](int v) { return v > 0; });
        figure(t, 2, 0, SERIE_NOURRITURE.nom, n(f.nourriture), "food_left", SERIE_NOURRITURE.couleur);
        figure(t, 3, 0, "patches", n(pleines) + "/" + n(static_cast<long long>(f.taches.size())), "patch_N", GRIS_CLAIR);
        // The list may be empty, and then there is no first element to read; row 4 is left blank.
        if (!f.taches.empty())
            figure(t, 4, 0, SERIES_TACHES[0].nom, n(f.taches[0]), "patch_1", SERIES_TACHES[0].couleur);
    } else {
        figure(t, 2, 0, SERIE_GRAND_BLOC.nom, n(f.grand_bloc), "big_block", SERIE_GRAND_BLOC.couleur);
        figure(t, 3, 0, SERIE_PETIT_BLOC.nom, n(f.petit_bloc), "small_block", SERIE_PETIT_BLOC.couleur);
        figure(t, 4, 0, SERIE_MIETTES.nom, n(f.miettes), "crumbs", SERIE_MIETTES.couleur);
    }
    figure(t, 5, 0, "contacts", n(f.contacts), "contacts", GRIS_CLAIR);
    figure(t, 6, 0, "exchanges", n(f.echanges), "exchanges", GRIS_CLAIR);
    figure(t, 7, 0, "entries", n(f.table_info), "info_table", GRIS_CLAIR);
    figure(t, 2, 24, SERIE_DEHORS.nom, n(f.dehors()), "out", SERIE_DEHORS.couleur);
    const EtatFourmi etats[] = {EtatFourmi::au_nid, EtatFourmi::cherche, EtatFourmi::memoire, EtatFourmi::mur,
                                EtatFourmi::perdue};
    for (int k = 0; k < 5; ++k)
        figure(t, 3 + k, 24, mot_etat(etats[k]), n(f.nombre(etats[k])), nom_etat(etats[k]), etat(etats[k]));

    // The plots' titles are their legends; the values at the ends of their axes.
    t.push_back({9, 0, "food left:", GRIS_CLAIR});
    // The same test chooses the curves in dessiner_panneau; the two must agree, or the legend
    // would name curves that are not drawn.
    if (f.par_taches) {
        t.push_back({9, 11, "in all", SERIE_NOURRITURE.couleur});
    } else {
        t.push_back({9, 11, SERIE_GRAND_BLOC.nom, SERIE_GRAND_BLOC.couleur});
        t.push_back({9, 21, SERIE_PETIT_BLOC.nom, SERIE_PETIT_BLOC.couleur});
        t.push_back({9, 33, SERIE_MIETTES.nom, SERIE_MIETTES.couleur});
    }
    axes(t, CADRE_NOURRITURE, c.vmax_nourriture, c.dernier_cycle);
    t.push_back({16, 0, SERIE_DEHORS.nom, SERIE_DEHORS.couleur});
    t.push_back({16, 9, "of " + nombre_seul(c.nombre_fourmis), GRIS_CLAIR});
    // The axis tops out at the number of ants, the same vmax that dessiner_panneau gives this
    // plot's curve.
    axes(t, CADRE_DEHORS, c.nombre_fourmis, c.dernier_cycle);

    t.push_back({22, 0, "F2", BLANC});
    t.push_back({22, 3, "hides the panel", GRIS});
    t.push_back({22, 20, "F3", BLANC});
    t.push_back({22, 23, c.couleurs_etat ? "colours by state: on" : "colours by state: off", GRIS});
    // The selected ant, in words, with the columns of the ants' table in small.
    const LigneFourmi& a = c.fourmi;
    // Number 0 means no ant is selected: the hint takes the row's place and the rows below it stay
    // empty.
    if (a.num == 0) {
        t.push_back({23, 0, "click an ant to follow it", GRIS});
        return t;
    }
    const std::string num = nombre_seul(a.num);
    t.push_back({23, 0, "ant", GRIS_CLAIR});
    t.push_back({23, 4, num, BLANC});
    // The state's own colour is used here even when colouring by state is off.
    t.push_back({23, 5 + static_cast<int>(num.size()), mot_etat(a.etat), couleur_etat(a.etat)});
    // The values end two cells further right in this column: "destination" fills cells 0 to 10,
    // and a pair such as "100,200" ending at 16 would start on cell 10; ending at 18 it starts at
    // 12.
    figure(t, 24, 0, "position", n(a.x) + "," + n(a.y), "x y", GRIS_CLAIR, 18);
    figure(t, 25, 0, "destination", n(a.xdes) + "," + n(a.ydes), "xdes ydes", GRIS_CLAIR, 18);
    figure(t, 26, 0, "memory", n(a.mem), "mem", GRIS_CLAIR, 18);
    figure(t, 24, 25, "steps out", n(a.pas), "pas", GRIS_CLAIR);
    figure(t, 25, 25, "heading", direction(a.dir), "dir", GRIS_CLAIR);
    figure(t, 26, 25, "wall run", n(a.obstacle), "obstacle", GRIS_CLAIR);
    figure(t, 27, 25, "lost for", n(a.perdu), "perdu", GRIS_CLAIR);
    return t;
}

void ecrire_glyphes(std::uint8_t* image, int pas, int x, int y, const std::string& octets,
                    std::uint8_t couleur) {
    for (std::size_t i = 0; i < octets.size(); ++i) {
        // The byte is made unsigned first: where char is signed, code page 437 bytes from 128 up
        // would index before the table.
        const unsigned char* g = police_cp437[static_cast<unsigned char>(octets[i])];
        for (int r = 0; r < HAUTEUR_CELLULE; ++r) {
            std::uint8_t* p = image + static_cast<std::ptrdiff_t>(y + r) * pas + x + static_cast<int>(i) * LARGEUR_CELLULE;
            // The high bit is the leftmost pixel. Unset bits are written too, so a glyph replaces
            // whatever was in its cell.
            for (int b = 0; b < LARGEUR_CELLULE; ++b) p[b] = (g[r] & (0x80u >> b)) != 0 ? couleur : NOIR;
        }
    }
}

void dessiner_panneau(std::uint8_t* image, int pas, int x0, const ContenuPanneau& c, SerieFigures serie) {
    for (int y = 0; y < HAUTEUR; ++y)
        std::memset(image + static_cast<std::ptrdiff_t>(y) * pas + x0, NOIR, LARGEUR_PANNEAU);
    // A grey line keeps the world's edge plain.
    for (int y = 0; y < HAUTEUR; ++y) poser(image, pas, x0, y, GRIS);
    for (const TextePanneau& t : textes_panneau(c)) {
        // Small text goes 8 pixels down, in the lower half of its cell.
        if (t.petit)
            ecrire_petit(image, pas, x0 + MARGE + t.colonne * LARGEUR_CELLULE + 2, t.ligne * HAUTEUR_CELLULE + 8, t.texte, t.couleur);
        else
            ecrire_glyphes(image, pas, x0 + MARGE + t.colonne * LARGEUR_CELLULE, t.ligne * HAUTEUR_CELLULE, t.texte, t.couleur);
    }

    if (c.figures.par_taches) {
        int (*const tout[])(const Figures&) = {nourriture_en_tout};
        const std::uint8_t couleur_tout[] = {SERIE_NOURRITURE.couleur};
        // x0 + MARGE is also the text's column 0, which is what lines the frame up with the
        // numbers that axes placed by cells.
        tracer(image, pas, x0 + MARGE, CADRE_NOURRITURE, serie, tout, couleur_tout, 1, c.vmax_nourriture);
    } else {
        int (*const nourriture[])(const Figures&) = {grand_bloc, petit_bloc, miettes};
        const std::uint8_t couleurs_nourriture[] = {SERIE_GRAND_BLOC.couleur, SERIE_PETIT_BLOC.couleur,
                                                    SERIE_MIETTES.couleur};
        // The count must match both arrays, since tracer gets bare pointers and cannot check their
        // length.
        tracer(image, pas, x0 + MARGE, CADRE_NOURRITURE, serie, nourriture, couleurs_nourriture, 3,
               c.vmax_nourriture);
    }
    int (*const sortie[])(const Figures&) = {dehors};
    const std::uint8_t couleur_sortie[] = {SERIE_DEHORS.couleur};
    tracer(image, pas, x0 + MARGE, CADRE_DEHORS, serie, sortie, couleur_sortie, 1, c.nombre_fourmis);
}

}  // namespace fm
