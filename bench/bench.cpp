// Throughput of the colony on one core: ant steps a second for several sizes
// of colony, the memory of a headless run and its start-up time.
//
//   fourmiliere_bench [seconds per measure, default 1] [repetitions, default 5]
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "colony/cycle.hpp"
#include "colony/etat.hpp"
#include "screen/plateforme.hpp"
#include "screen/sans_affichage.hpp"

namespace {

using horloge = std::chrono::steady_clock;

struct Mesure {
    double pas_par_seconde;
    double cycles_par_seconde;
};

// Ant steps in the coming cycle: within a cycle an ant's counter changes only
// at its own slot, so the ants that step are those at 0 or above now.
long pas_du_cycle() {
    long n = 0;
    for (int i = 1; i <= fm::nb_fourmi; ++i) n += fm::pas_fourmi[i] >= 0;
    return n;
}

// A fresh run of `fourmis` ants, seed fixed, for `cycles` cycles.
Mesure mesurer(int fourmis, long cycles) {
    fm::reinitialiser_colonie();
    fm::reinitialiser_cycle();
    fm::reinitialiser_plateforme();
    std::istringstream entree(std::to_string(fourmis) + "\n");
    fm::SansAffichage ecran(&entree, {});
    fm::affichage = &ecran;
    fm::millitm_impose = 1234;
    fm::demarrage();
    long pas = 0;
    double secondes = 0;
    for (long c = 0; c < cycles; ++c) {
        const long n = pas_du_cycle();
        const auto t0 = horloge::now();
        fm::cycle();
        secondes += std::chrono::duration<double>(horloge::now() - t0).count();
        pas += n;
    }
    fm::arret();
    fm::reinitialiser_plateforme();
    return {pas / secondes, cycles / secondes};
}

double mediane(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Peak resident memory (MB) and wall time (ms) of the real program, headless.
void mesurer_processus(int fourmis, long cycles, double& mo, double& ms) {
    int tube[2];
    if (pipe(tube) != 0) std::exit(1);
    const auto t0 = horloge::now();
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(tube[0], 0);
        close(tube[1]);
        const std::string c = std::to_string(cycles);
        execl(FOURMILIERE_EXE, FOURMILIERE_EXE, "--headless", "--seed", "1234", "--cycles",
              c.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(tube[0]);
    const std::string n = std::to_string(fourmis) + "\n";
    if (write(tube[1], n.data(), n.size()) < 0) std::exit(1);
    close(tube[1]);
    int statut = 0;
    rusage u{};
    wait4(pid, &statut, 0, &u);
    ms = std::chrono::duration<double, std::milli>(horloge::now() - t0).count();
    mo = u.ru_maxrss / 1024.0;
}

}  // namespace

int main(int argc, char** argv) {
    const double duree = argc > 1 ? std::atof(argv[1]) : 1.0;
    const int repetitions = argc > 2 ? std::atoi(argv[2]) : 5;
    std::printf("%6s %8s %14s %10s %12s %10s\n", "ants", "cycles", "steps/s", "ns/step",
                "cycles/s", "peak MB");
    for (const int fourmis : {25, 100, 250, 999}) {
        // Size the run from a short trial so that one measure lasts about `duree`.
        const Mesure essai = mesurer(fourmis, 2000);
        const long cycles = std::max(2000L, static_cast<long>(essai.cycles_par_seconde * duree));
        std::vector<double> pas, cyc;
        for (int r = 0; r < repetitions; ++r) {
            const Mesure m = mesurer(fourmis, cycles);
            pas.push_back(m.pas_par_seconde);
            cyc.push_back(m.cycles_par_seconde);
        }
        double mo = 0, ms = 0;
        mesurer_processus(fourmis, cycles, mo, ms);
        const double p = mediane(pas);
        std::printf("%6d %8ld %14.0f %10.1f %12.0f %10.1f\n", fourmis, cycles, p, 1e9 / p,
                    mediane(cyc), mo);
        std::fflush(stdout);
    }
    // Start-up to the end of the first cycle, as a whole process, 999 ants.
    std::vector<double> demarrages;
    for (int r = 0; r < repetitions; ++r) {
        double mo = 0, ms = 0;
        mesurer_processus(999, 1, mo, ms);
        demarrages.push_back(ms);
    }
    std::printf("start-up to the end of the first cycle (999 ants, whole process): %.1f ms\n",
                mediane(demarrages));
}
