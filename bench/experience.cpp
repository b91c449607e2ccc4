// Scaling of an experiment with its number of workers: the same share of
// runs per worker (so that every worker count does the same work per
// process), timed as a whole process, worker counts alternated within each
// repetition so that the machine's load falls on all of them alike.
//
//   fourmiliere_bench_experience [repetitions, default 3] [runs per worker, default 4]
//                                [ants, default 999] [cycles, default 6000]
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "program/experience/experience_travailleurs.hpp"

namespace {

struct Mesure {
    double secondes;
    double processeur;  // user + system seconds of the workers
};

// Runs one whole experiment as a child process and returns its wall time and processor time. The
// seed range sets the number of runs: 8 runs give "1-8". RUSAGE_CHILDREN accumulates over every
// child already waited for, so the processor time is the difference between readings taken before
// and after.
Mesure mesurer(int travailleurs, int courses, int fourmis, int cycles) {
    const std::string graines = "1-" + std::to_string(courses);
    const std::string jobs = std::to_string(travailleurs);
    const std::string f = std::to_string(fourmis), c = std::to_string(cycles);
    rusage avant{}, apres{};
    getrusage(RUSAGE_CHILDREN, &avant);
    // Text still buffered here would be copied by the fork, and the child's freopen would flush
    // that copy to the real output, printing it twice.
    std::fflush(stdout);
    const auto t0 = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        std::freopen("/dev/null", "w", stdout);
        std::freopen("/dev/null", "w", stderr);
        execl(FOURMILIERE_EXE, FOURMILIERE_EXE, "experiment", "--ants", f.c_str(), "--seeds", graines.c_str(),
              "--cycles", c.c_str(), "--jobs", jobs.c_str(), static_cast<char*>(nullptr));
        // Reached only when execl fails; the parent then sees a non-zero status and ends the
        // benchmark.
        _exit(127);
    }
    int statut = 0;
    waitpid(pid, &statut, 0);
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    // This reading must follow waitpid, since a child's usage is added to the total only once it
    // has been waited for.
    getrusage(RUSAGE_CHILDREN, &apres);
    auto sec = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
    const double cpu = sec(apres.ru_utime) - sec(avant.ru_utime) + sec(apres.ru_stime) - sec(avant.ru_stime);
    if (!WIFEXITED(statut) || WEXITSTATUS(statut) != 0) {
        std::fprintf(stderr, "the experiment failed\n");
        std::exit(1);
    }
    return {s, cpu};
}

// The first figure of /proc/loadavg is the one-minute average; a file that cannot be read gives 0.
double charge() {
    std::ifstream f("/proc/loadavg");
    double l = 0;
    f >> l;
    return l;
}

}  // namespace

int main(int argc, char** argv) {
    const int repetitions = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    const int par_travailleur = argc > 2 ? std::max(1, std::atoi(argv[2])) : 4;
    const int fourmis = argc > 3 ? std::atoi(argv[3]) : 999;
    const int cycles = argc > 4 ? std::atoi(argv[4]) : 6000;
    const int coeurs = fm::coeurs_disponibles();
    std::vector<int> comptes;
    // Only counts below the number of cores are kept, then that number itself closes the list
    // without a duplicate: 6 cores give 1, 2, 4, 6, and 8 give 1, 2, 4, 8.
    for (int w : {1, 2, 4, 8, 12, 16, 24, 32})
        if (w < coeurs) comptes.push_back(w);
    comptes.push_back(coeurs);
    std::printf("%d cores; each worker makes %d runs of %d ants, %d cycles; median of %d repetitions\n", coeurs,
                par_travailleur, fourmis, cycles, repetitions);
    std::vector<std::vector<Mesure>> mesures(comptes.size());
    double charge_max = 0;
    for (int r = 0; r < repetitions; ++r)
        for (std::size_t k = 0; k < comptes.size(); ++k) {
            charge_max = std::max(charge_max, charge());
            mesures[k].push_back(mesurer(comptes[k], comptes[k] * par_travailleur, fourmis, cycles));
        }
    std::printf("%8s %6s %9s %9s %9s %10s %10s\n", "workers", "runs", "seconds", "runs/s", "speed-up",
                "of linear", "cpu/run");
    double base = 0;
    for (std::size_t k = 0; k < comptes.size(); ++k) {
        auto v = mesures[k];
        // Whole measures are sorted by wall time, so the processor time shown comes from the same
        // repetition as the median. An even number of repetitions takes the upper middle one:
        // index 2 of 4.
        std::sort(v.begin(), v.end(), [](const Mesure& a, const Mesure& b) { return a.secondes < b.secondes; });
        const Mesure m = v[v.size() / 2];
        const int courses = comptes[k] * par_travailleur;
        const double rythme = courses / m.secondes;
        // The first row is the reference. If it makes 4 runs in 8 s (0.5 runs/s) and 4 workers
        // make 16 in 10 s (1.6 runs/s), the speed-up is 3.2x, 80% of linear.
        if (k == 0) base = rythme;
        std::printf("%8d %6d %9.2f %9.2f %8.2fx %9.0f%% %9.3fs\n", comptes[k], courses, m.secondes, rythme,
                    rythme / base, 100 * rythme / base / comptes[k], m.processeur / courses);
    }
    std::printf("highest load average seen before a measure: %.1f\n", charge_max);
    return 0;
}
