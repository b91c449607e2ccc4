// What the window's picture of the world costs besides the run: the Vue's
// overlays (the lines to the destinations, the heat map, the tracks) noted at
// each cycle's end and composed over the world at each picture, as the window
// does at its default pace (200 cycles and 60 pictures a second), on a
// headless run in the process.
//
//   fourmiliere_bench_vue [ANTS, default 999] [PICTURES, default 600] [SEED, default 7] [WAY, default all]
//
// For each way of showing the run, the median time of a composition and of a
// cycle's note, and what they make of a core at that pace. Under callgrind
// (bench/vue.sh), the instructions of a composition.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "display/commun/vue.hpp"
#include "display/sans_affichage.hpp"
#include "platform/plateforme.hpp"
#include "simulation/cycle.hpp"
#include "simulation/observateurs.hpp"
#include "simulation/simulation.hpp"

namespace {

using horloge = std::chrono::steady_clock;

constexpr int CYCLES_SECONDE = 200, IMAGES_SECONDE = 60;
// The heat map's span, and more, before the pictures are timed.
constexpr std::int64_t AVANT = 1200;

double microsecondes(horloge::time_point a, horloge::time_point b) {
    return std::chrono::duration<double, std::micro>(b - a).count();
}

double mediane(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Kept out of line so that callgrind can count them (bench/vue.sh).
[[gnu::noinline]] const std::uint8_t* composer_image(fm::Vue& vue) { return vue.composer_monde(); }
[[gnu::noinline]] void noter_cycle(fm::Vue& vue, std::int64_t cycle) { vue.fin_cycle(cycle); }

// The Vue hears the end of each cycle, as the window's does, timed.
class Noter : public fm::ObservateurCycle {
public:
    explicit Noter(fm::Vue& vue) : vue_(vue) {}
    void fin_cycle(std::int64_t cycle) override {
        const auto t = horloge::now();
        noter_cycle(vue_, cycle);
        if (cycle > AVANT) durees.push_back(microsecondes(t, horloge::now()));
    }
    std::vector<double> durees;

private:
    fm::Vue& vue_;
};

struct Facon {
    const char* nom;
    bool destinations, chaleur, traces, couleurs;
};

}  // namespace

int main(int argc, char** argv) {
    const int fourmis = argc > 1 ? std::atoi(argv[1]) : 999;
    const int images = argc > 2 ? std::atoi(argv[2]) : 600;
    const int graine = argc > 3 ? std::atoi(argv[3]) : 7;
    const int seule = argc > 4 ? std::atoi(argv[4]) : 0;  // 1 ... 5: that way only
    const Facon facons[] = {
        {"lines to the destinations", true, false, false, false},
        {"heat map", false, true, false, false},
        {"tracks", false, false, true, false},
        {"all three", true, true, true, false},
        {"all three, ants by state", true, true, true, true},
    };
    fm::brancher_simulation();
    std::printf("%d ants, seed %d, %d pictures at %d cycles and %d pictures a second\n", fourmis, graine, images,
                CYCLES_SECONDE, IMAGES_SECONDE);
    for (int k = 1; k <= static_cast<int>(std::size(facons)); ++k) {
        if (seule != 0 && k != seule) continue;
        const Facon& f = facons[k - 1];
        fm::reinitialiser_simulation();
        std::istringstream entree(std::to_string(fourmis) + "\n");
        fm::SansAffichage ecran(&entree, {});
        fm::installer_affichage(&ecran);
        fm::millitm_impose = static_cast<unsigned short>(graine);
        fm::Vue vue(false);
        if (f.destinations) vue.basculer_destinations();
        if (f.chaleur) vue.basculer_chaleur();
        if (f.traces) vue.basculer_traces();
        if (f.couleurs) vue.basculer_couleurs();
        Noter noter(vue);
        fm::Ecoute ecoute(noter);
        fm::demarrage();
        fm::cycles_max = AVANT;
        fm::boucle();
        std::vector<double> durees;
        std::int64_t cycle = AVANT;
        for (int i = 0; i < images; ++i) {
            cycle = AVANT + static_cast<std::int64_t>(i + 1) * CYCLES_SECONDE / IMAGES_SECONDE;
            fm::cycles_max = cycle;
            fm::boucle();
            const auto t = horloge::now();
            if (composer_image(vue) == nullptr) std::abort();
            durees.push_back(microsecondes(t, horloge::now()));
        }
        const double image = mediane(durees), note = mediane(noter.durees);
        std::printf("%-26s %8.1f us a picture, %6.2f us a cycle noted: %5.2f %% of a core\n", (std::string(f.nom) + ":").c_str(),
                    image, note, (image * IMAGES_SECONDE + note * CYCLES_SECONDE) / 1e4);
    }
    fm::reinitialiser_simulation();
    return 0;
}
