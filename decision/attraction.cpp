#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "colony/etat.hpp"
#include "colony/parametres.hpp"
#include "decision/decision.hpp"
#include "platform/plateforme.hpp"

namespace fm {

namespace {

// The weights of the four moves (up, down, left, right) and the preferred
// move, for one case of the position of the target. Sixteen bytes, so that
// the table is indexed by a shift.
struct alignas(16) Trajet {
    std::int16_t poids[4];
    std::int16_t prefere;
    std::uint8_t motif = 0;  // which of the distinct weight sets it has (MOTIFS)
};

// By [sign of difx + 1][sign of dify + 1][|difx| > |dify|]. On the target's
// row or column: 4 toward it, 1 away, 2 across; on the target itself no pull
// at all, and up as the preferred move.
constexpr Trajet TRAJETS[3][3][2] = {
    // difx < 0: dify < 0, = 0, > 0
    {{{{4, 1, 3, 2}, 1}, {{3, 2, 4, 1}, 3}},
     {{{2, 2, 4, 1}, 3}, {{2, 2, 4, 1}, 3}},
     {{{1, 4, 3, 2}, 2}, {{2, 3, 4, 1}, 3}}},
    // difx = 0
    {{{{4, 1, 2, 2}, 1}, {{4, 1, 2, 2}, 1}},
     {{{0, 0, 0, 0}, 1}, {{0, 0, 0, 0}, 1}},
     {{{1, 4, 2, 2}, 2}, {{1, 4, 2, 2}, 2}}},
    // difx > 0
    {{{{4, 1, 2, 3}, 1}, {{3, 2, 1, 4}, 4}},
     {{{2, 2, 1, 4}, 4}, {{2, 2, 1, 4}, 4}},
     {{{1, 4, 2, 3}, 2}, {{2, 3, 1, 4}, 4}}},
};

// The distinct weight sets of TRAJETS, the target's (none) first.
constexpr int NOMBRE_MOTIFS = 13;
constexpr auto MOTIFS = [] {
    std::array<std::array<std::int16_t, 4>, NOMBRE_MOTIFS> m{};
    int n = 1;
    for (const auto& parx : TRAJETS)
        for (const auto& pary : parx)
            for (const Trajet& t : pary) {
                const std::array<std::int16_t, 4> p = {t.poids[0], t.poids[1], t.poids[2], t.poids[3]};
                bool vu = false;
                for (int i = 0; i < n; ++i) vu |= m[static_cast<std::size_t>(i)] == p;
                if (!vu) m[static_cast<std::size_t>(n++)] = p;
            }
    if (n != NOMBRE_MOTIFS) throw "NOMBRE_MOTIFS is not the number of weight sets";
    return m;
}();

constexpr std::uint8_t motif_de(const Trajet& t) {
    for (int i = 0; i < NOMBRE_MOTIFS; ++i) {
        const auto& m = MOTIFS[static_cast<std::size_t>(i)];
        if (m[0] == t.poids[0] && m[1] == t.poids[1] && m[2] == t.poids[2] && m[3] == t.poids[3])
            return static_cast<std::uint8_t>(i);
    }
    throw "a weight set missing from MOTIFS";
}

// TRAJETS by the bits of the signs instead: [difx > 0 | (difx < 0) << 1]
// [the same for dify][|difx| > |dify|], in one row, so that the index is a
// few bit operations. The codes 3 never occur.
constexpr auto TRAJETS_PAR_SIGNES = [] {
    std::array<Trajet, 32> t{};
    constexpr int SIGNE_DE_CODE[3] = {0, 1, -1};
    for (int cx = 0; cx < 3; ++cx)
        for (int cy = 0; cy < 3; ++cy)
            for (int c = 0; c < 2; ++c)
                t[cx << 3 | cy << 1 | c] = TRAJETS[SIGNE_DE_CODE[cx] + 1][SIGNE_DE_CODE[cy] + 1][c];
    for (Trajet& c : t) c.motif = motif_de(c);
    return t;
}();

// The weights of TRAJETS_PAR_SIGNES as doubles, for the shares worked out at
// each step (attirances_autre_equilibre): no conversion there.
struct PoidsReels {
    double p[4];
};
constexpr auto POIDS_REELS = [] {
    std::array<PoidsReels, 32> r{};
    for (std::size_t i = 0; i < r.size(); ++i)
        for (std::size_t k = 0; k < 4; ++k) r[i].p[k] = TRAJETS_PAR_SIGNES[i].poids[k];
    return r;
}();

// The code of the sign above, (d > 0) | (d < 0) << 1, of every 16-bit
// difference d, indexed by its bits: one read instead of two comparisons.
struct Signes {
    std::uint8_t code[65536];
    Signes() : code{} {
        for (int b = 0; b < 65536; ++b) {
            const int d = static_cast<std::int16_t>(b);
            code[b] = static_cast<std::uint8_t>((d > 0) | (d < 0) << 1);
        }
    }
};
const Signes signes;

// A table rather than the chain of tests: the case changes from ant to ant,
// and a mispredicted branch costs more than the lookup.
unsigned cas_trajet(std::int16_t x_but, std::int16_t y_but, std::int16_t x, std::int16_t y) {
    const auto bx = static_cast<std::uint16_t>(x_but - x);
    const auto by = static_cast<std::uint16_t>(y_but - y);
    const int difx = static_cast<std::int16_t>(bx);
    const int dify = static_cast<std::int16_t>(by);
    // The squares fit: each difference is at most 32768 away from 0.
    return static_cast<unsigned>(signes.code[bx] << 3 | signes.code[by] << 1 |
                                 (difx * difx > dify * dify));
}

const Trajet& trajet(std::int16_t x_but, std::int16_t y_but, std::int16_t x, std::int16_t y) {
    return TRAJETS_PAR_SIGNES.data()[cas_trajet(x_but, y_but, x, y)];
}

// The case of the pull toward the nest from every pixel of the screen,
// worked out once: the nest does not move.
struct VersNid {
    std::uint8_t cas[HAUTEUR][LARGEUR];
    VersNid() : cas{} {
        for (int y = 0; y < HAUTEUR; ++y)
            for (int x = 0; x < LARGEUR; ++x)
                cas[y][x] = static_cast<std::uint8_t>(
                    cas_trajet(xf, yf, static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)));
    }
};
const VersNid vers_nid;

// trajet(xf, yf, x, y), from the table on the screen.
const Trajet& trajet_nid(std::int16_t x, std::int16_t y) {
    if (static_cast<std::uint16_t>(x) >= LARGEUR || static_cast<std::uint16_t>(y) >= HAUTEUR)
        return trajet(xf, yf, x, y);
    return TRAJETS_PAR_SIGNES.data()[vers_nid.cas[y][x]];
}

void poser_poids(const Trajet& t) { std::memcpy(&dir[1], t.poids, sizeof t.poids); }

}  // namespace

std::int16_t meilleur_trajet(std::int16_t x_but, std::int16_t y_but, std::int16_t x, std::int16_t y) {
    const Trajet& t = trajet(x_but, y_but, x, y);
    poser_poids(t);
    return t.prefere;
}

namespace {

void ajouter_poids(float ratio) {
    for (int k = 1; k <= 4; ++k)
        vot[k] += arrondi(static_cast<double>(dir[k]) * static_cast<double>(ratio));
}

// A share arrondi(w x ratio) for a weight w of 0 ... 4 and a factor above 0,
// whatever the balance. The product is exact in double (a single-precision
// factor times a small integer) and not negative, and so is the product plus
// one half wherever that could change the result (below 2^-27 it stays under
// 1): arrondi, the nearest integer with halves up, is then its truncation.
std::int32_t part(double w, double ratio) { return static_cast<std::int32_t>(w * ratio + 0.5); }

// The factors of the pulls for a step counter and the counter at which they
// are equal: in double precision, then held in single precision.
float ratio_destination(std::int16_t pas, std::int16_t equilibre) {
    return static_cast<float>(static_cast<double>(equilibre) / pas);
}
float ratio_retour(std::int16_t pas, std::int16_t equilibre) {
    return static_cast<float>(pas / static_cast<double>(equilibre));
}

// The tables below are worked out for the default balance of the pulls;
// another balance takes the rule itself.
constexpr std::int16_t EQUILIBRE_DES_TABLES = PARAMETRES_DEFAUT.equilibre;
bool tables_valables() { return parametres.equilibre == EQUILIBRE_DES_TABLES; }

// The shares arrondi(w x ratio) of both pulls for the weights w = 1 ... 4, by
// step counter 1 ... PAS_MAX, worked out once: the same values without a
// division and four roundings per pull. A line holds the destination's four
// shares then the nest's, so that a step reads one line; shares that fit are
// kept in bytes, so that the table stays in the processor's cache.
struct Parts {
    static constexpr int PAS_EN_MOTS = 32;  // below: shares above 255
    static constexpr int DESTINATION = 0;   // first column of each pull
    static constexpr int RETOUR = 4;
    std::uint8_t octets[PAS_MAX + 1][8];
    std::int16_t mots[PAS_EN_MOTS][8];

    Parts() : octets{}, mots{} {
        for (int pas = 1; pas <= PAS_MAX; ++pas) {
            remplir(pas, DESTINATION, ratio_destination(static_cast<std::int16_t>(pas), EQUILIBRE_DES_TABLES));
            remplir(pas, RETOUR, ratio_retour(static_cast<std::int16_t>(pas), EQUILIBRE_DES_TABLES));
        }
    }

    void remplir(int pas, int colonne, float ratio) {
        for (int w = 1; w <= 4; ++w) {
            const std::int32_t part = arrondi(static_cast<double>(w) * static_cast<double>(ratio));
            if (pas < PAS_EN_MOTS) mots[pas][colonne + w - 1] = static_cast<std::int16_t>(part);
            else octets[pas][colonne + w - 1] = static_cast<std::uint8_t>(part);
        }
    }

    // Adds to v[1 ... 4] the shares, on one step counter's line from the
    // pull's first column, of the weights of t (those meilleur_trajet sets
    // in dir).
    template <typename T>
    static void ajouter(const Trajet& t, const T* ligne, std::int32_t* v) {
        if (t.poids[0] == 0) return;  // on the target: no pull
        for (int k = 1; k <= 4; ++k) v[k] += ligne[t.poids[k - 1] - 1];
    }
};

const Parts parts;

// What both pulls add to the four votes for a step counter of 32 or more,
// by weight set: the shares of Parts put in the moves' order once, so that a
// step adds two rows of four instead of reading eight shares by their
// weights. The shares of a pull change only every so many step counters:
// each counter names its line of shares, for each pull, and only the
// distinct lines are kept, which keeps the rows in the processor's cache.
struct Increments {
    // Distinct lines from 32 to PAS_MAX: worked out once, checked at start-up.
    static constexpr int LIGNES_DESTINATION = 229;
    static constexpr int LIGNES_RETOUR = 149;
    struct Lignes {
        std::uint8_t destination, retour;
    };
    using Rangee = std::array<std::int32_t, 4>;  // added to vot[1 ... 4]
    using Ligne = std::array<Rangee, 16>;        // by weight set; a power of two
    Lignes ligne[PAS_MAX + 1]{};
    Ligne destination[LIGNES_DESTINATION]{};
    Ligne retour[LIGNES_RETOUR]{};

    Increments() {
        int d = 0, r = 0;
        for (int pas = Parts::PAS_EN_MOTS; pas <= PAS_MAX; ++pas) {
            ligne[pas].destination = numero(destination, d, LIGNES_DESTINATION, pas, Parts::DESTINATION);
            ligne[pas].retour = numero(retour, r, LIGNES_RETOUR, pas, Parts::RETOUR);
        }
        if (d != LIGNES_DESTINATION || r != LIGNES_RETOUR) std::abort();
    }

    // The line of the pull whose shares start at `colonne`, for this step
    // counter: the last one kept when the shares are those of the counter
    // before, since the shares only ever grow or shrink with the counter.
    static std::uint8_t numero(Ligne* lignes, int& n, int taille, int pas, int colonne) {
        const std::uint8_t* const parts_pas = parts.octets[pas] + colonne;
        if (n == 0 || std::memcmp(parts_pas, parts.octets[pas - 1] + colonne, 4) != 0) {
            if (n == taille) std::abort();
            Ligne& l = lignes[n++];
            for (std::size_t m = 1; m < NOMBRE_MOTIFS; ++m)
                for (std::size_t k = 0; k < 4; ++k) l[m][k] = parts_pas[MOTIFS[m][k] - 1];
        }
        return static_cast<std::uint8_t>(n - 1);
    }
};
const Increments increments;

// The pull toward (x_but, y_but): meilleur_trajet, then the shares of its weights.
template <int COLONNE, float (*RATIO)(std::int16_t, std::int16_t)>
std::int16_t tirer(std::int16_t x_but, std::int16_t y_but) {
    const Trajet& t = trajet(x_but, y_but, x_fourmi[num], y_fourmi[num]);
    poser_poids(t);
    const std::int16_t pas = pas_fourmi[num];
    if (pas < 1) ajouter_poids(RATIO(pas, parametres.equilibre));
    else if (!tables_valables()) {
        const double ratio = RATIO(pas, parametres.equilibre);
        for (int k = 1; k <= 4; ++k) vot[k] += part(t.poids[k - 1], ratio);
    } else if (pas < Parts::PAS_EN_MOTS) Parts::ajouter(t, parts.mots[pas] + COLONNE, vot);
    else Parts::ajouter(t, parts.octets[pas] + COLONNE, vot);
    return t.prefere;
}

// attirances for a balance the tables were not worked out for, a step counter
// of 1 or more: the shares of both pulls worked out, added in one pass. Out of
// line, which leaves the common path its registers.
[[gnu::noinline]] void attirances_autre_equilibre() {
    const std::int16_t pas = pas_fourmi[num];
    const std::int16_t x = x_fourmi[num], y = y_fourmi[num];
    const Trajet& d = trajet(xdes_fourmi[num], ydes_fourmi[num], x, y);
    const Trajet& r = trajet_nid(x, y);
    const double ratio_but = ratio_destination(pas, parametres.equilibre);
    const double ratio_nid = ratio_retour(pas, parametres.equilibre);
    const double* const pd = POIDS_REELS[static_cast<std::size_t>(&d - TRAJETS_PAR_SIGNES.data())].p;
    const double* const pr = POIDS_REELS[static_cast<std::size_t>(&r - TRAJETS_PAR_SIGNES.data())].p;
    for (int k = 1; k <= 4; ++k) vot[k] += part(pd[k - 1], ratio_but) + part(pr[k - 1], ratio_nid);
    poser_poids(r);
    dir_des = d.prefere;
    dir_retour = r.prefere;
}

}  // namespace

void attirances() {
    const std::int16_t pas = pas_fourmi[num];
    if (pas < Parts::PAS_EN_MOTS) {
        destination();
        retour_fourmiliere();
        return;
    }
    if (!tables_valables()) [[unlikely]] {
        attirances_autre_equilibre();
        return;
    }
    // Both pulls at once, their shares summed before they are added to the
    // votes: the same sums, with one trip through the votes instead of two.
    const std::int16_t x = x_fourmi[num], y = y_fourmi[num];
    const Trajet& d = trajet(xdes_fourmi[num], ydes_fourmi[num], x, y);
    const Trajet& r = trajet_nid(x, y);
    // On its target a pull's weight set is the first, of no shares.
    const Increments::Lignes l = increments.ligne[pas];
    const Increments::Rangee& vd = increments.destination[l.destination][d.motif];
    const Increments::Rangee& vr = increments.retour[l.retour][r.motif];
    for (int k = 1; k <= 4; ++k) vot[k] += vd[static_cast<std::size_t>(k - 1)] + vr[static_cast<std::size_t>(k - 1)];
    poser_poids(r);  // the weights meilleur_trajet leaves, the nest's last
    dir_des = d.prefere;
    dir_retour = r.prefere;
}

void destination() {
    dir_des = tirer<Parts::DESTINATION, ratio_destination>(xdes_fourmi[num], ydes_fourmi[num]);
}

void retour_fourmiliere() { dir_retour = tirer<Parts::RETOUR, ratio_retour>(xf, yf); }

// Rare in a step: kept out of line, which leaves the common path its registers.
[[gnu::cold, gnu::noinline]] void choix_dest(std::int16_t i) {
    // In the ring dest_min ... dest_max around the nest.
    const double dist =
        rand() / ALEA_MAX_REEL * (parametres.dest_max - parametres.dest_min) + parametres.dest_min;
    const double angle = rand() / ALEA_MAX_REEL * 6.283185307179586;
    mem_fourmi[i] = 1;
    xdes_fourmi[i] = static_cast<std::int16_t>(xf + arrondi(std::cos(angle) * dist));
    ydes_fourmi[i] = static_cast<std::int16_t>(yf + arrondi(std::sin(angle) * dist));
}

}  // namespace fm
