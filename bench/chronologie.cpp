// The window's timeline: what keeping checkpoints costs a long run, their
// memory, and how long a jump to any cycle takes (the checkpoint before it
// put back, the cycles in between run again headless).
//
//   fourmiliere_bench_chronologie [ANTS, default 999] [CYCLES, default 100000] [JUMPS, default 20]
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <vector>

#include "display/sans_affichage.hpp"
#include "platform/plateforme.hpp"
#include "program/course/chronologie.hpp"
#include "simulation/cycle.hpp"
#include "simulation/observateurs.hpp"
#include "simulation/sauvegarde.hpp"
#include "simulation/simulation.hpp"
#include "simulation/statistiques.hpp"

namespace {

using horloge = std::chrono::steady_clock;

double secondes(horloge::time_point a, horloge::time_point b) { return std::chrono::duration<double>(b - a).count(); }

// The run as the window has it: the figures every 10 cycles in a bounded
// series, the keys kept, from cycle `debut` to `fin`.
double courir(std::int64_t fin) {
    const auto t0 = horloge::now();
    fm::cycles_max = fin;
    fm::boucle();
    return secondes(t0, horloge::now());
}

}  // namespace

int main(int argc, char** argv) {
    const int fourmis = argc > 1 ? std::atoi(argv[1]) : 999;
    const std::int64_t cycles = argc > 2 ? std::atoll(argv[2]) : 100000;
    const int sauts = argc > 3 ? std::atoi(argv[3]) : 20;
    fm::brancher_simulation();

    // Without checkpoints, then with them: what keeping them costs.
    double sans = 0, avec = 0;
    for (int essai = 0; essai < 2; ++essai) {
        fm::reinitialiser_simulation();
        std::istringstream entree(std::to_string(fourmis) + "\n");
        fm::SansAffichage ecran(&entree, {});
        fm::installer_affichage(&ecran);
        fm::millitm_impose = 1234;
        fm::garder_touches = true;
        fm::relever_tous(10, 4096);
        fm::Chronologie chrono;
        if (essai == 1) fm::ajouter_observateur(chrono);
        fm::demarrage();
        if (essai == 1) chrono.commencer();
        (essai == 0 ? sans : avec) = courir(cycles);
        if (essai == 0) {
            std::printf("%d ants, %lld cycles: %.2f s without checkpoints\n", fourmis, static_cast<long long>(cycles),
                        sans);
            continue;
        }
        std::printf("%d ants, %lld cycles: %.2f s with them (%+.1f %%)\n", fourmis, static_cast<long long>(cycles),
                    avec, 100 * (avec - sans) / sans);
        std::printf("checkpoints: %zu, one every %lld cycles, %.1f MB in all (at most %zu)\n", chrono.points(),
                    static_cast<long long>(chrono.periode()), chrono.octets() / 1e6, fm::POINTS_MAX);
        const auto t0 = horloge::now();
        fm::EtatCourse e = fm::prendre_etat();
        const double prise = secondes(t0, horloge::now());
        std::printf("one checkpoint: %.2f ms, %.1f KB (the raster in runs: %.1f KB)\n", 1e3 * prise, e.octets() / 1e3,
                    e.raster.size() / 1e3);

        // Jumps spread over the run, in no order, and back to the end.
        std::vector<double> durees;
        std::uint32_t germe = 12345;
        for (int k = 0; k < sauts; ++k) {
            germe = germe * 1103515245u + 12345u;
            const std::int64_t cible = static_cast<std::int64_t>((germe >> 8) % static_cast<std::uint32_t>(cycles + 1));
            const auto a = horloge::now();
            chrono.aller(cible);
            durees.push_back(secondes(a, horloge::now()));
        }
        const auto a = horloge::now();
        chrono.aller(cycles);
        const double retour = secondes(a, horloge::now());
        std::sort(durees.begin(), durees.end());
        std::printf("%d jumps to cycles anywhere: median %.0f ms, longest %.0f ms; back to the last cycle %.0f ms\n",
                    sauts, 1e3 * durees[durees.size() / 2], 1e3 * durees.back(), 1e3 * retour);
        rusage u{};
        getrusage(RUSAGE_SELF, &u);
        std::printf("peak memory of the process: %.1f MB\n", u.ru_maxrss / 1024.0);
        fm::retirer_observateur(chrono);
    }
    fm::reinitialiser_simulation();
    return 0;
}
