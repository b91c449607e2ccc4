// Both pulls at once, as the vote collection takes them, against the two
// pulls one after the other.
#include <gtest/gtest.h>

#include <cstdint>

#include "colony/etat.hpp"
#include "decision/decision.hpp"
#include "platform/plateforme.hpp"
#include "tests/outils.hpp"

namespace fm::test {
namespace {

struct Etat {
    std::int32_t vot[5];
    std::int16_t dir[5];
    std::int16_t dir_des, dir_retour;
    bool operator==(const Etat&) const = default;
};

Etat etat() {
    Etat e{};
    for (int k = 1; k <= 4; ++k) {
        e.vot[k] = vot[k];
        e.dir[k] = dir[k];
    }
    e.dir_des = dir_des;
    e.dir_retour = dir_retour;
    return e;
}

class Attirances : public Colonie {
protected:
    // Ant 1 at (x, y) with its target and step counter: attirances against
    // destination then retour_fourmiliere, from votes of 1.
    ::testing::AssertionResult comme_les_deux(int x, int y, int x_but, int y_but, int pas) {
        x_fourmi[1] = static_cast<std::int16_t>(x);
        y_fourmi[1] = static_cast<std::int16_t>(y);
        xdes_fourmi[1] = static_cast<std::int16_t>(x_but);
        ydes_fourmi[1] = static_cast<std::int16_t>(y_but);
        pas_fourmi[1] = static_cast<std::int16_t>(pas);
        for (int k = 1; k <= 4; ++k) vot[k] = 1;
        destination();
        retour_fourmiliere();
        const Etat attendu = etat();
        for (int k = 1; k <= 4; ++k) vot[k] = 1;
        attirances();
        if (etat() == attendu) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "ant (" << x << ", " << y << "), target (" << x_but
                                             << ", " << y_but << "), step counter " << pas;
    }
};

TEST_F(Attirances, TheSameAsDestinationThenNest) {
    monde_vide(1);
    num = 1;
    const int pas[] = {1, 2, 31, 32, 33, 200, 1999, 2000, 2001, 9800, 32767};
    const int coordonnees[] = {0, 100, 224, 225, 226, 319, 320, 321, 639};
    for (int p : pas)
        for (int x : coordonnees)
            for (int y : coordonnees)
                for (int xd : {x, 50, 320, 600})
                    for (int yd : {y, 40, 225, 470}) {
                        x_fourmi[1] = static_cast<std::int16_t>(x);
                        y_fourmi[1] = static_cast<std::int16_t>(y);
                        xdes_fourmi[1] = static_cast<std::int16_t>(xd);
                        ydes_fourmi[1] = static_cast<std::int16_t>(yd);
                        pas_fourmi[1] = static_cast<std::int16_t>(p);
                        const std::int32_t depart[5] = {0, 1, 8, 1, 3};
                        for (int k = 1; k <= 4; ++k) vot[k] = depart[k];
                        destination();
                        retour_fourmiliere();
                        const Etat attendu = etat();
                        for (int k = 1; k <= 4; ++k) vot[k] = depart[k];
                        dir_des = dir_retour = 0;
                        for (int k = 1; k <= 4; ++k) dir[k] = 9;
                        attirances();
                        ASSERT_TRUE(etat() == attendu)
                            << "ant (" << x << ", " << y << "), target (" << xd << ", " << yd
                            << "), step counter " << p;
                    }
}

// Every step counter, so that every line of shares is read, with each pull
// in each of its weight sets: the target around the ant, then the ant
// around the nest.
TEST_F(Attirances, EveryStepCounterInEveryWeightSet) {
    monde_vide(1);
    num = 1;
    struct Ecart {
        int dx, dy;
    };
    const Ecart ecarts[] = {{0, 0},  {2, 1},   {1, 2},   {-2, 1}, {-1, 2}, {2, -1}, {1, -2},
                            {-2, -1}, {-1, -2}, {1, 0},  {-1, 0}, {0, 1},  {0, -1}};
    for (int p = 1; p <= 32767; ++p)
        for (const bool autour_du_nid : {false, true})
            for (const Ecart e : ecarts) {
                if (autour_du_nid) ASSERT_TRUE(comme_les_deux(xf + e.dx, yf + e.dy, 100, 400, p));
                else ASSERT_TRUE(comme_les_deux(100, 400, 100 + e.dx, 400 + e.dy, p));
            }
}

// The nest's case read from the table of every pixel, against the two pulls
// worked out: each pixel of the screen, and past its edges.
TEST_F(Attirances, TheNestPullFromEveryPixel) {
    monde_vide(1);
    num = 1;
    for (int y = -2; y < HAUTEUR + 2; ++y)
        for (int x = -2; x < LARGEUR + 2; ++x) ASSERT_TRUE(comme_les_deux(x, y, 100, 400, 1500));
}

}  // namespace
}  // namespace fm::test
