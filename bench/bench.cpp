// Throughput of the colony on one core: ant steps a second for several sizes
// of colony, the memory of a headless run and its start-up time.
//
//   fourmiliere_bench [repetitions, default 5] [share of the cycles, default 1]
//   fourmiliere_bench --pas ANTS CYCLES [SEED, default 1234]
//                                          the ant steps of the first CYCLES
//                                          cycles of that run
//   fourmiliere_bench --course ANTS CYCLES [SEED, default 1234]
//                                          those cycles and nothing else, for
//                                          bench/instructions.sh
//
// NAME=VALUE anywhere sets a parameter of the rules for the runs made in this
// process (not for the whole processes timed: memory, start-up, movie).
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "colony/parametres.hpp"
#include "simulation/cycle.hpp"
#include "simulation/simulation.hpp"
#include "simulation/statistiques.hpp"
#include "colony/etat.hpp"
#include "platform/plateforme.hpp"
#include "display/sans_affichage.hpp"

namespace {

using horloge = std::chrono::steady_clock;

unsigned short graine = 1234;
// NAME=VALUE of the command line, set again at each run's start.
std::vector<std::string> reglages;

// Ant steps in the coming cycle: within a cycle an ant's counter changes only
// at its own slot, so the ants that step are those at 0 or above now.
long pas_du_cycle() {
    long n = 0;
    for (int i = 1; i <= fm::nb_fourmi; ++i) n += fm::pas_fourmi[i] >= 0;
    return n;
}

// A fresh run of `fourmis` ants, seed fixed, ready for its first cycle.
void demarrer(int fourmis, fm::SansAffichage& ecran, std::istringstream& entree) {
    fm::reinitialiser_simulation();
    for (const std::string& r : reglages) fm::regler_parametre(r);
    entree.str(std::to_string(fourmis) + "\n");
    ecran = fm::SansAffichage(&entree, {});
    fm::installer_affichage(&ecran);
    fm::millitm_impose = graine;
    fm::demarrage();
}

void terminer() { fm::reinitialiser_simulation(); }

// The ant steps of the first `cycles` cycles of the run, counted on a run of
// its own so that the timed runs do nothing but cycles.
long compter_pas(int fourmis, long cycles) {
    std::istringstream entree;
    fm::SansAffichage ecran;
    demarrer(fourmis, ecran, entree);
    long pas = 0;
    for (long c = 0; c < cycles; ++c) {
        pas += pas_du_cycle();
        fm::cycle();
    }
    terminer();
    return pas;
}

// The first `cycles` cycles of the run, nothing around them: what callgrind
// counts for bench/instructions.sh, as a headless run of the program does.
void courir(int fourmis, long cycles) {
    std::istringstream entree;
    fm::SansAffichage ecran;
    demarrer(fourmis, ecran, entree);
    for (long c = 0; c < cycles; ++c) fm::cycle();
    terminer();
}

// Seconds taken by the first `cycles` cycles of the run.
double chronometrer(int fourmis, long cycles) {
    std::istringstream entree;
    fm::SansAffichage ecran;
    demarrer(fourmis, ecran, entree);
    const auto t0 = horloge::now();
    for (long c = 0; c < cycles; ++c) fm::cycle();
    const double secondes = std::chrono::duration<double>(horloge::now() - t0).count();
    terminer();
    return secondes;
}

// Seconds taken by the same cycles keeping the figures every `periode`
// cycles, as a run with --stats does, and in `releves` the seconds of those.
double chronometrer_releves(int fourmis, long cycles, int periode, double& releves) {
    std::istringstream entree;
    fm::SansAffichage ecran;
    demarrer(fourmis, ecran, entree);
    fm::periode_releve = periode;
    fm::releves.reserve(static_cast<std::size_t>(cycles / periode + 1));
    releves = 0;
    const auto t0 = horloge::now();
    for (long c = 0; c < cycles; ++c) {
        fm::cycle();
        ++fm::cycle_courant;
        if (fm::cycle_courant % periode == 0) {
            const auto r0 = horloge::now();
            fm::relever_cycle();
            releves += std::chrono::duration<double>(horloge::now() - r0).count();
        } else {
            fm::relever_cycle();
        }
    }
    const double secondes = std::chrono::duration<double>(horloge::now() - t0).count();
    terminer();
    return secondes;
}

double mediane(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Peak resident memory (MB) and wall time (ms) of the real program, headless,
// seed `seme`, with `film` as its --movie when not empty.
void mesurer_processus(int fourmis, long cycles, double& mo, double& ms, const char* seme = "1234",
                       const std::string& film = "") {
    int tube[2];
    if (pipe(tube) != 0) std::exit(1);
    const auto t0 = horloge::now();
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(tube[0], 0);
        close(tube[1]);
        const std::string c = std::to_string(cycles);
        if (film.empty())
            execl(FOURMILIERE_EXE, FOURMILIERE_EXE, "--headless", "--seed", seme, "--cycles", c.c_str(),
                  static_cast<char*>(nullptr));
        else
            execl(FOURMILIERE_EXE, FOURMILIERE_EXE, "--headless", "--seed", seme, "--cycles", c.c_str(),
                  "--movie", film.c_str(), static_cast<char*>(nullptr));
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

// Cycles per colony size: about a second each on the machine of the figures,
// the same for every build so that two builds run the same stretch of a run.
struct Taille {
    int fourmis;
    long cycles;
};
constexpr Taille TAILLES[] = {{25, 500000}, {100, 120000}, {250, 40000}, {999, 10000}};

}  // namespace

int main(int argc, char** argv) {
    fm::brancher_simulation();
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a.find('=') == std::string::npos) {
            args.push_back(a);
            continue;
        }
        const std::string refus = fm::regler_parametre(a);
        if (!refus.empty()) {
            std::fprintf(stderr, "fourmiliere_bench: %s\n", refus.c_str());
            return 2;
        }
        reglages.push_back(a);
    }
    const std::size_t n = args.size();
    if ((n == 3 || n == 4) && (args[0] == "--pas" || args[0] == "--course")) {
        if (n == 4) graine = static_cast<unsigned short>(std::atoi(args[3].c_str()));
        const int fourmis = std::atoi(args[1].c_str());
        const long cycles = std::atol(args[2].c_str());
        if (args[0] == "--pas") std::printf("%ld\n", compter_pas(fourmis, cycles));
        else courir(fourmis, cycles);
        return 0;
    }
    const int repetitions = n > 0 ? std::atoi(args[0].c_str()) : 5;
    const double echelle = n > 1 ? std::atof(args[1].c_str()) : 1.0;
    std::printf("%6s %8s %14s %10s %12s %10s\n", "ants", "cycles", "steps/s", "ns/step",
                "cycles/s", "peak MB");
    for (const Taille& t : TAILLES) {
        const long cycles = std::max(1L, static_cast<long>(t.cycles * echelle));
        const long pas = compter_pas(t.fourmis, cycles);
        std::vector<double> secondes;
        for (int r = 0; r < repetitions; ++r) secondes.push_back(chronometrer(t.fourmis, cycles));
        double mo = 0, ms = 0;
        mesurer_processus(t.fourmis, cycles, mo, ms);
        const double s = mediane(secondes);
        std::printf("%6d %8ld %14.0f %10.1f %12.0f %10.1f\n", t.fourmis, cycles, pas / s,
                    1e9 * s / pas, cycles / s, mo);
        std::fflush(stdout);
    }
    // The figures kept every 10 cycles with 999 ants, as --stats does: the
    // time they take against the time of the cycles, and the same stretch
    // with and without them, alternated.
    {
        const long cycles = std::max(10L, static_cast<long>(10000 * echelle));
        std::vector<double> sans, avec, part;
        for (int r = 0; r < repetitions; ++r) {
            sans.push_back(chronometrer(999, cycles));
            double releves = 0;
            avec.push_back(chronometrer_releves(999, cycles, 10, releves));
            part.push_back(releves / (avec.back() - releves));
        }
        std::printf("figures every 10 cycles, 999 ants: %.2f %% of the cycles' time "
                    "(%.1f us a row); stretch %.3f s without, %.3f s with (%+.2f %%)\n",
                    100 * mediane(part), 1e6 * mediane(part) * mediane(sans) / cycles * 10,
                    mediane(sans), mediane(avec), 100 * (mediane(avec) / mediane(sans) - 1));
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

    // The movie: 200 ants, seed 7, 3000 cycles, a frame every 10 cycles (the
    // default), as a whole process with and without --movie.
    const long cycles_film = std::max(10L, static_cast<long>(3000 * echelle));
    const std::string film = "/tmp/fourmiliere-bench-" + std::to_string(getpid()) + ".gif";
    std::vector<double> sans, avec;
    double mo_sans = 0, mo_avec = 0;
    for (int r = 0; r < repetitions; ++r) {
        double ms = 0;
        mesurer_processus(200, cycles_film, mo_sans, ms, "7");
        sans.push_back(ms);
        mesurer_processus(200, cycles_film, mo_avec, ms, "7", film);
        avec.push_back(ms);
    }
    struct stat etat {};
    const long octets = stat(film.c_str(), &etat) == 0 ? static_cast<long>(etat.st_size) : -1;
    std::remove(film.c_str());
    const double a = mediane(sans), b = mediane(avec);
    const long images = cycles_film / 10 + 1;
    std::printf("movie, 200 ants, %ld cycles, a frame every 10: %ld bytes, %ld frames; %.0f ms without, "
                "%.0f ms with (%.0f us a frame; %.0f %% of the cycles/s left); peak %.1f MB, %.1f without\n",
                cycles_film, octets, images, a, b, 1000 * (b - a) / static_cast<double>(images), 100 * a / b,
                mo_avec, mo_sans);
}
