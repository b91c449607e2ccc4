#include "tests/outils.hpp"

#include <unistd.h>

#include <cstdint>
#include <cstdio>

#include "simulation/cycle.hpp"
#include "simulation/simulation.hpp"
#include "simulation/statistiques.hpp"
#include "colony/etat.hpp"
#include "platform/affichage.hpp"
#include "platform/plateforme.hpp"

namespace fm::test {

void reinitialiser_tout() { reinitialiser_simulation(); }

namespace {

// Every entry of the twelve tables to 0.
void tables_a_zero() {
    for (const TableColonie& t : TABLES_COLONIE) _fmemset(*t.adresse, 0, OCTETS_TABLE);
}

}  // namespace

void monde_vide(int fourmis) {
    nb_fourmi = static_cast<std::int16_t>(fourmis);
    init_tables();
    tables_a_zero();
    _setvideomode(18);
    cur_info = 1;
}

void poser_fourmi(int i, int x, int y, int pas) {
    x_fourmi[i] = static_cast<std::int16_t>(x);
    y_fourmi[i] = static_cast<std::int16_t>(y);
    pas_fourmi[i] = static_cast<std::int16_t>(pas);
    mem_fourmi[i] = 1;
    _setcolor(15);
    _setpixel(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y));
}

void vider_monde() {
    libe_memoire();
    init_tables();
    tables_a_zero();
    _clearscreen(0);
    cur_info = 1;
}

void peindre(int x, int y, int couleur) {
    // Through the drawing functions, so that whatever the platform derives
    // from the raster stays in step; the drawing colour is left as it was.
    const std::int16_t avant = couleur_trait;
    _setcolor(static_cast<std::int16_t>(couleur));
    _setpixel(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y));
    _setcolor(avant);
}

namespace {

// The generator: s = s * A + C (mod 2^32), the draw is bits 16 ... 30 of s.
constexpr std::uint32_t A = 214013u;
constexpr std::uint32_t C = 2531011u;

constexpr std::uint32_t inverse_de_a() {
    std::uint32_t x = A;  // Newton: each round doubles the correct low bits
    for (int i = 0; i < 5; ++i) x *= 2u - A * x;
    return x;
}
constexpr std::uint32_t A_INVERSE = inverse_de_a();
static_assert(A * A_INVERSE == 1u);

constexpr std::uint32_t precedent(std::uint32_t s) { return (s - C) * A_INVERSE; }
constexpr int tirage_de(std::uint32_t s) { return static_cast<int>((s >> 16) & 0x7FFF); }

}  // namespace

void forcer_tirages(std::initializer_list<int> tirages) {
    ASSERT_TRUE(tirages.size() == 1 || tirages.size() == 2);
    const int r1 = *tirages.begin();
    if (tirages.size() == 1) {
        etat_alea = precedent(static_cast<std::uint32_t>(r1) << 16);
        return;
    }
    const int r2 = *(tirages.begin() + 1);
    // The state after the first draw keeps 17 free bits; look for one whose
    // next draw is r2.
    for (std::uint32_t libre = 0; libre < (1u << 17); ++libre) {
        const std::uint32_t s = ((libre >> 16) << 31) | (static_cast<std::uint32_t>(r1) << 16) |
                                (libre & 0xFFFFu);
        if (tirage_de(s * A + C) == r2) {
            etat_alea = precedent(s);
            return;
        }
    }
    FAIL() << "no state gives the draws " << r1 << ", " << r2;
}

void forcer_tirage(int rang, int tirage) {
    std::uint32_t s = static_cast<std::uint32_t>(tirage) << 16;
    for (int i = 0; i < rang; ++i) s = precedent(s);
    etat_alea = s;
}

Issue executer_capture(const std::function<void()>& f) {
    Issue issue;
    std::fflush(stdout);
    std::FILE* tampon = std::tmpfile();
    const int sauve = ::dup(1);
    ::dup2(::fileno(tampon), 1);
    try {
        f();
    } catch (const FinProgramme& fin) {
        issue.statut = fin.statut;
    } catch (const CourseInterrompue& fin) {
        issue.statut = fin.statut;
    }
    std::fflush(stdout);
    ::dup2(sauve, 1);
    ::close(sauve);
    std::rewind(tampon);
    for (int c; (c = std::fgetc(tampon)) != EOF;) issue.sortie += static_cast<char>(c);
    std::fclose(tampon);
    return issue;
}

}  // namespace fm::test
