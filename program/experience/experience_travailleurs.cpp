#include "program/experience/experience_travailleurs.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "program/ecriture/decimal.hpp"
#include "program/course/execution.hpp"
#include "platform/plateforme.hpp"
#include "program/plan/experience_ligne.hpp"

namespace fm {

namespace {

using horloge = std::chrono::steady_clock;

struct Travailleur {
    pid_t pid = -1;
    int tube = -1;  // the read end: the worker's row comes through it
    std::size_t indice = 0;
    std::string recu;
    horloge::time_point debut;
};

// What a worker that gave no row becomes.
std::string ligne_plantage(const Course& c, int statut) {
    ResultatCourse r;
    r.course = c;
    r.fin = Fin::plantage;
    if (WIFSIGNALED(statut)) {
        const int s = WTERMSIG(statut);
        r.statut = 128 + s;
        r.message = "the worker was killed by signal " + std::to_string(s) + " (" + strsignal(s) + ")";
    } else {
        r.statut = WIFEXITED(statut) ? WEXITSTATUS(statut) : 1;
        r.message = "the worker ended with status " + std::to_string(r.statut) + " and gave no row";
    }
    return ligne_csv(r);
}

// A row as a worker gives it: one line, ended.
bool ligne_entiere(const std::string& t) {
    return !t.empty() && t.back() == '\n' && t.find('\n') == t.size() - 1;
}

bool tout_ecrire(int fd, const std::string& t) {
    std::size_t fait = 0;
    while (fait < t.size()) {
        const ssize_t n = write(fd, t.data() + fait, t.size() - fait);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        fait += static_cast<std::size_t>(n);
    }
    return true;
}

// In the new process: the run, its row to the pipe, and the end, without
// going back through anything of the parent's.
[[noreturn]] void travailler(const Course& c, const ReglagesTravail& r, int tube, pid_t parent,
                             const std::vector<Travailleur>& autres) {
    // Ctrl-C reaches the whole process group: the parent alone decides, and
    // stops the workers itself. A worker ends with the parent.
    std::signal(SIGINT, SIG_IGN);
    std::signal(SIGHUP, SIG_IGN);
    std::signal(SIGTERM, SIG_DFL);
    std::signal(SIGPIPE, SIG_DFL);
    signal_recu = 0;  // the parent's, noted while this one was made
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent) _exit(1);
    for (const Travailleur& t : autres)
        if (t.tube >= 0) close(t.tube);
    // Nothing to read, and nothing to say on the terminal: the row says it.
    const int nul = open("/dev/null", O_RDWR);
    if (nul >= 0) {
        dup2(nul, 0);
        dup2(nul, 1);
        dup2(nul, 2);
        if (nul > 2) close(nul);
    }
    const std::string ligne = ligne_course(c, r);
    _exit(tout_ecrire(tube, ligne) ? 0 : 1);
}

}  // namespace

std::string ligne_course(const Course& c, const ReglagesTravail& r) {
    Options o;
    o.headless = true;
    o.fourmis = c.fourmis;
    o.graine = static_cast<unsigned short>(c.graine);
    o.cycles = c.cycles;
    o.touches = c.touches;
    o.reglages = c.reglages;
    o.modifications = c.changements;
    o.jusqua = c.jusqua;
    o.seuils = c.seuils;
    o.plat = c.plat;
    o.mesures = c.mesures;
    if (c.taches >= 0 && !c.chemin_monde.empty()) o.colonnes_taches = c.taches;
    const Monde* monde_demande = nullptr;
    if (!c.chemin_monde.empty()) {
        o.chemin_monde = c.chemin_monde;
        monde_demande = &r.mondes.at(c.chemin_monde);
    }
    if (!r.instantanes.empty()) o.instantane = r.instantanes + "/" + nom_course(c, ".png");
    if (!r.fourmis.empty()) {
        o.periode_fourmis = r.periode_fourmis;
        o.fourmis_fichier = r.fourmis + "/" + nom_course(c, ".csv");
    }
    if (!r.statistiques.empty()) {
        o.statistiques = r.statistiques + "/" + nom_course(c, ".csv");
        if (r.periode_statistiques > 0) {
            o.periode_statistiques = r.periode_statistiques;
            o.releve_depart = true;
        }
    }
    ResultatCourse resultat;
    resultat.course = c;
    resultat.fin = Fin::erreur;
    resultat.statut = executer(o, &resultat, monde_demande);
    // A run that a signal ended (a worker stopped from outside) is no result
    // of its parameters: a crash, which --resume makes again.
    if (signal_recu != 0) {
        const int s = signal_recu;
        resultat.fin = Fin::plantage;
        resultat.complet = false;
        resultat.statut = 128 + s;
        resultat.message = "the worker was stopped by signal " + std::to_string(s) + " (" + strsignal(s) + ")";
    }
    return ligne_csv(resultat);
}

int coeurs_disponibles() {
    int n = 0;
    cpu_set_t ensemble;
    CPU_ZERO(&ensemble);
    if (sched_getaffinity(0, sizeof ensemble, &ensemble) == 0) n = CPU_COUNT(&ensemble);
    if (n <= 0) {
        const long en_ligne = sysconf(_SC_NPROCESSORS_ONLN);
        n = en_ligne > 0 ? static_cast<int>(en_ligne) : 1;
    }
    // A Slurm task has the cores it was given, which a cluster that does not
    // bind its tasks to them leaves at the whole node in the affinity.
    if (const char* slurm = std::getenv("SLURM_CPUS_PER_TASK")) {
        if (const auto donnes = entier_decimal(slurm, 1, 1'000'000)) n = std::min(n, static_cast<int>(*donnes));
    }
    return n;
}

bool executer_courses(std::size_t nombre, const CourseNumero& course, const ReglagesTravail& r,
                      const RenduCourse& rendu, const Attente& attente, const volatile std::sig_atomic_t& arret) {
    std::vector<Travailleur> actifs;
    std::size_t suivante = 0;
    const pid_t parent = getpid();
    auto finir = [&](Travailleur& t) {
        close(t.tube);
        t.tube = -1;
        int statut = 0;
        while (waitpid(t.pid, &statut, 0) < 0 && errno == EINTR) {
        }
        const double secondes = std::chrono::duration<double>(horloge::now() - t.debut).count();
        const bool bon = WIFEXITED(statut) && WEXITSTATUS(statut) == 0 && ligne_entiere(t.recu);
        rendu(t.indice, bon ? t.recu : ligne_plantage(course(t.indice), statut), secondes);
    };
    auto derniere_attente = horloge::now();
    while (!arret && (suivante < nombre || !actifs.empty())) {
        while (!arret && actifs.size() < static_cast<std::size_t>(r.travailleurs) && suivante < nombre) {
            const Course c = course(suivante);
            int tube[2];
            if (pipe2(tube, O_CLOEXEC) != 0) break;
            std::fflush(nullptr);
            Travailleur t;
            t.indice = suivante;
            t.debut = horloge::now();
            t.pid = fork();
            if (t.pid == 0) {
                close(tube[0]);
                travailler(c, r, tube[1], parent, actifs);
            }
            close(tube[1]);
            if (t.pid < 0) {
                close(tube[0]);
                break;  // no process now: try again when one ends
            }
            t.tube = tube[0];
            actifs.push_back(std::move(t));
            ++suivante;
        }
        if (actifs.empty()) {
            if (arret) break;
            // Not one process could be made: wait a little, then try again.
            poll(nullptr, 0, 100);
            continue;
        }
        std::vector<pollfd> attendus;
        for (const Travailleur& t : actifs) attendus.push_back({t.tube, POLLIN, 0});
        const int n = poll(attendus.data(), attendus.size(), 200);
        if (n > 0) {
            std::vector<Travailleur> restants;
            for (std::size_t k = 0; k < actifs.size(); ++k) {
                Travailleur& t = actifs[k];
                bool fini = false;
                if (attendus[k].revents != 0) {
                    char tampon[4096];
                    const ssize_t lu = read(t.tube, tampon, sizeof tampon);
                    if (lu > 0) t.recu.append(tampon, static_cast<std::size_t>(lu));
                    else if (lu == 0 || errno != EINTR) fini = true;
                }
                if (fini) finir(t);
                else restants.push_back(std::move(t));
            }
            actifs = std::move(restants);
        }
        if (horloge::now() - derniere_attente > std::chrono::milliseconds(200)) {
            derniere_attente = horloge::now();
            attente();
        }
    }
    // Stopped: the runs under way are dropped, their workers ended.
    for (Travailleur& t : actifs) kill(t.pid, SIGKILL);
    for (Travailleur& t : actifs) {
        close(t.tube);
        while (waitpid(t.pid, nullptr, 0) < 0 && errno == EINTR) {
        }
    }
    return !arret;
}

}  // namespace fm
