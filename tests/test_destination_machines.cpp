// Why a run comes out the same on every machine: apart from exact
// arithmetic, the only functions of the C library a run depends on are cos
// and sin, in the destination draw, and their results are rounded to whole
// pixels. Two implementations that are faithful (within one unit in the last
// place) differ by less than 2^-52 on a cosine, so by less than 250 * 2^-52 +
// 2^-46, under 1e-13, on cos(angle) * dist. For every one of the 2^30 pairs of
// draws, both products lie much farther than that from a half, so arrondi
// gives every such implementation the same pixel: the WebAssembly build's
// libm, a native one, or another machine's.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <thread>
#include <vector>

#include "colony/etat.hpp"
#include "decision/decision.hpp"
#include "platform/plateforme.hpp"
#include "tests/outils.hpp"

namespace fm::test {
namespace {

// Far above what the implementations can move a product (1e-13), far below
// what the draws come to (about 2e-9 at the closest).
constexpr double MARGE = 1e-10;

constexpr int TIRAGES = 32768;

// The destination draw's arithmetic, as choix_dest does it.
double distance_de(int tirage) { return tirage / 32767.0 * 230 + 20; }
double angle_de(int tirage) { return tirage / 32767.0 * 6.283185307179586; }

struct PlusProche {
    double ecart = 1;  // from the product to the nearest half
    int tirage_distance = 0, tirage_angle = 0;
    bool sinus = false;
};

// The closest any product of angle draws [debut, fin) comes to a half.
PlusProche chercher(int debut, int fin) {
    std::vector<double> distances(TIRAGES);
    for (int d = 0; d < TIRAGES; ++d) distances[d] = distance_de(d);
    PlusProche p;
    for (int a = debut; a < fin; ++a) {
        const double facteurs[2] = {std::cos(angle_de(a)), std::sin(angle_de(a))};
        for (int k = 0; k < 2; ++k) {
            double plus_proche = 1;
            int d_proche = 0;
            for (int d = 0; d < TIRAGES; ++d) {
                // The distance to the nearest half is that of x + 1/2 to the
                // nearest whole number, which adding and taking away 2^52 +
                // 2^51 rounds to (exactly, for |x| far below 2^51); the sum
                // itself moves by 2^-46 at most.
                const double y = facteurs[k] * distances[d] + 0.5;
                const double entier = (y + 6755399441055744.0) - 6755399441055744.0;
                const double e = std::fabs(y - entier);
                if (e < plus_proche) {
                    plus_proche = e;
                    d_proche = d;
                }
            }
            if (plus_proche < p.ecart) p = {plus_proche, d_proche, a, k == 1};
        }
    }
    return p;
}

TEST(DestinationMachines, EveryPairOfDrawsRoundsFarFromAHalf) {
    const int fils = static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 16u));
    std::vector<PlusProche> resultats(fils);
    std::vector<std::thread> travail;
    for (int f = 0; f < fils; ++f)
        travail.emplace_back([&, f] {
            resultats[f] = chercher(TIRAGES * f / fils, TIRAGES * (f + 1) / fils);
        });
    for (auto& t : travail) t.join();
    PlusProche p;
    for (const auto& r : resultats)
        if (r.ecart < p.ecart) p = r;
    RecordProperty("closest_to_a_half", std::to_string(p.ecart));
    EXPECT_GT(p.ecart, MARGE) << "draws " << p.tirage_distance << ", " << p.tirage_angle
                              << (p.sinus ? " (sine)" : " (cosine)");
}

// The closest pair, through the program's own draw: the arithmetic above is
// the one choix_dest does.
class DestinationProche : public Colonie {};

TEST_F(DestinationProche, TheClosestPairsGiveTheProgramsPixel) {
    monde_vide(1);
    // The closest pairs for the cosine and the sine (found as above), and
    // pairs at the ends of the ranges.
    const int paires[][2] = {{1269, 30435}, {0, 0}, {32767, 32767}, {16384, 8192}, {32767, 24575}};
    for (const auto& paire : paires) {
        SCOPED_TRACE(::testing::Message() << "draws " << paire[0] << ", " << paire[1]);
        forcer_tirages({paire[0], paire[1]});
        choix_dest(1);
        const double dist = distance_de(paire[0]), angle = angle_de(paire[1]);
        EXPECT_EQ(xdes_fourmi[1], xf + arrondi(std::cos(angle) * dist));
        EXPECT_EQ(ydes_fourmi[1], yf + arrondi(std::sin(angle) * dist));
    }
}

}  // namespace
}  // namespace fm::test
