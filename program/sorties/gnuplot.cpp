/*
 * Draws a picture by running gnuplot as a child process in a private temporary folder.
 * tracer_gnuplot creates the folder, writes the data and the script into it, waits for gnuplot
 * under a time limit, then copies the image to its destination and removes the folder. The global
 * en_cours mirrors the running process group and the folder, so that a signal handler ending the
 * program can clean up through abandonner_gnuplot. It must be filled before there is something to
 * undo and cleared once that is gone. The remaining functions build pieces of gnuplot script for
 * the screen's colours or for paper.
 */
#include "program/sorties/gnuplot.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "platform/plateforme.hpp"
#include "program/ecriture/decimal.hpp"
#include "platform/palette.hpp"
#include "program/ecriture/ecriture.hpp"
#include "program/ecriture/restes.hpp"

namespace fm {

namespace {

namespace fs = std::filesystem;

constexpr const char* PREFIXE_DOSSIER = "fourmiliere-";
constexpr std::int64_t SECONDES_PAR_DEFAUT = 120;

// What a handler that ends the program at once must undo: the process group
// of gnuplot, its folder and the names in it. Only read by the handler.
struct EnCours {
    // Zero means that no gnuplot is running.
    volatile std::sig_atomic_t groupe = 0;
    volatile std::sig_atomic_t dossier_pret = 0;
    // Fixed arrays, because a signal handler can't allocate memory or rely on a string that is
    // being changed.
    char dossier[4096] = {};
    char noms[8][64] = {};
    int nombre = 0;
};
EnCours en_cours;

// A file that can't be opened gives an empty string, which tracer_gnuplot takes as no picture.
std::string lire_tout(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// The last line gnuplot wrote that says something, as a message may show it.
std::string derniere_ligne(const std::string& messages) {
    std::string ligne, derniere;
    // The added newline closes a last line that has none. Lines holding just blanks and carets are
    // passed over: after "bad command" and a line with "^", the first is returned.
    for (const char c : messages + "\n") {
        if (c != '\n') {
            ligne += c;
            continue;
        }
        if (ligne.find_first_not_of(" \t\r^") != std::string::npos) derniere = ligne;
        ligne.clear();
    }
    return texte_affichable(derniere);
}

}  // namespace

bool gnuplot_installe() {
    const char* chemin = std::getenv("PATH");
    const std::string dossiers = chemin != nullptr ? chemin : "/usr/local/bin:/usr/bin:/bin";
    // Follows the search that execvp makes, where an empty entry means the current folder. The <=
    // lets a trailing colon count: "/bin:" tries /bin/gnuplot, then ./gnuplot.
    for (std::size_t debut = 0; debut <= dossiers.size();) {
        std::size_t fin = dossiers.find(':', debut);
        if (fin == std::string::npos) fin = dossiers.size();
        const std::string d = fin > debut ? dossiers.substr(debut, fin - debut) : ".";
        if (::access((d + "/gnuplot").c_str(), X_OK) == 0) return true;
        debut = fin + 1;
    }
    return false;
}

namespace {

std::int64_t secondes_permises() {
    const char* v = std::getenv("FOURMILIERE_GNUPLOT_TIMEOUT");
    const auto s = v != nullptr ? entier_decimal(v, 1, 1'000'000) : std::nullopt;
    // The default serves both when the variable is unset and when entier_decimal gives no value
    // for it.
    return s.value_or(SECONDES_PAR_DEFAUT);
}

// The first signal is just noted, and the loop in lancer_gnuplot sees it and stops gnuplot. A
// later one cleans up and leaves at once with status 128 + s.
extern "C" void sur_signal_gnuplot(int s) {
    if (signal_recu == 0) {
        signal_recu = s;
        return;
    }
    abandonner_gnuplot();
    effacer_provisoire();
    _exit(128 + s);
}

// SIGINT, SIGTERM and SIGHUP are heard while gnuplot runs: those that nobody
// catches are caught here (a signal that is ignored stays ignored), so that
// the first one ends the wait rather than the program with gnuplot left.
class Ecoute {
public:
    Ecoute() {
        for (int i = 0; i < 3; ++i) {
            struct sigaction a {};
            a.sa_handler = sur_signal_gnuplot;
            sigemptyset(&a.sa_mask);
            a.sa_flags = SA_RESTART;
            // A handler that is already installed, such as the run's own, is left alone. poses_
            // records what was really replaced, so the destructor restores nothing else.
            poses_[i] = sigaction(SIGNAUX[i], nullptr, &avant_[i]) == 0 && avant_[i].sa_handler == SIG_DFL &&
                        sigaction(SIGNAUX[i], &a, nullptr) == 0;
        }
    }
    ~Ecoute() {
        for (int i = 0; i < 3; ++i)
            if (poses_[i]) sigaction(SIGNAUX[i], &avant_[i], nullptr);
    }
    Ecoute(const Ecoute&) = delete;
    Ecoute& operator=(const Ecoute&) = delete;

private:
    static constexpr int SIGNAUX[3] = {SIGINT, SIGTERM, SIGHUP};
    struct sigaction avant_[3] {};
    bool poses_[3] = {};
};

// In the new process: its own group (a signal to the program is for the
// program, which ends gnuplot itself), the signals as a new program has
// them, the folder, the script.
[[noreturn]] void executer_gnuplot(const fs::path& dossier) {
    ::setpgid(0, 0);
    // An ignored signal stays ignored across exec, so each is put back to its default here.
    for (int s : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) std::signal(s, SIG_DFL);
    sigset_t tous;
    sigemptyset(&tous);
    // The signal mask is inherited across exec too; a blocked SIGTERM would otherwise stay blocked
    // in gnuplot.
    sigprocmask(SIG_SETMASK, &tous, nullptr);
    if (chdir(dossier.c_str()) != 0) _exit(126);
    // With an empty standard input, gnuplot can't wait for the terminal.
    const int nul = open("/dev/null", O_RDONLY);
    // The relative name lands in the private folder because chdir came first.
    const int messages = open("messages.txt", O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (nul < 0 || messages < 0) _exit(126);
    dup2(nul, 0);
    dup2(messages, 1);
    dup2(messages, 2);
    char programme[] = "gnuplot";
    char script[] = "trace.gp";
    char* const args[] = {programme, script, nullptr};
    execvp(programme, args);
    // Reached only if execvp failed; lancer_gnuplot reads 127 as gnuplot not being installed.
    // _exit avoids flushing the output buffers copied from the parent a second time.
    _exit(127);
}

// gnuplot on the script of `dossier`, run there, its messages kept in a file
// there. False with the reason when it did not end well.
bool lancer_gnuplot(const fs::path& dossier, const std::string& chemin, std::string& erreur) {
    // A signal received earlier may be what ended the run, and its plot is still to be drawn. Only
    // one that arrives from a clean start stops gnuplot in the loop below.
    const std::sig_atomic_t deja = signal_recu;
    // Set up before the fork, so that no signal finds gnuplot running and the default action still
    // in place.
    const Ecoute ecoute;
    const pid_t pid = fork();
    if (pid < 0) {
        erreur = "cannot draw " + texte_affichable(chemin) + ": cannot start gnuplot: " + std::strerror(errno);
        return false;
    }
    if (pid == 0) executer_gnuplot(dossier);
    ::setpgid(pid, pid);
    // Parent and child both call setpgid, so the group exists by now whichever of them ran first.
    en_cours.groupe = pid;
    const std::int64_t permises = secondes_permises();
    // The steady clock keeps the limit right when the system time is changed.
    const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(permises);
    int statut = 0;
    const char* arret = nullptr;
    for (;;) {
        const pid_t fini = waitpid(pid, &statut, WNOHANG);
        if (fini == pid || (fini < 0 && errno != EINTR)) break;
        if (deja == 0 && signal_recu != 0) arret = "stopped by a signal";
        else if (std::chrono::steady_clock::now() >= limite) arret = "took too long";
        if (arret != nullptr) {
            ::kill(-pid, SIGKILL);
            ::kill(pid, SIGKILL);
            // The killed child must still be collected, or it would remain as a zombie; a wait cut
            // short by a signal is tried again.
            while (waitpid(pid, &statut, 0) < 0 && errno == EINTR) {
            }
            break;
        }
        // Sleeps 10 ms between two looks at the child; a signal cuts the sleep short.
        poll(nullptr, 0, 10);
    }
    // Once the child is collected its number can be given to another process, so the handler must
    // no longer kill that group.
    en_cours.groupe = 0;
    const std::string dit = "cannot draw " + texte_affichable(chemin) + ": ";
    // The first letter tells "took too long" from "stopped by a signal", so the two texts must
    // keep different initials.
    if (arret != nullptr && *arret == 't') {
        erreur = dit + "gnuplot was stopped after " + std::to_string(permises) +
                 " s (FOURMILIERE_GNUPLOT_TIMEOUT sets the limit)";
        return false;
    }
    if (arret != nullptr) {
        erreur = dit + "gnuplot was stopped by a signal";
        return false;
    }
    // A gnuplot killed from elsewhere has no exit status; -1 sends it to the general failure
    // message.
    const int code = WIFEXITED(statut) ? WEXITSTATUS(statut) : -1;
    if (code == 0) return true;
    erreur = dit + (code == 127 ? std::string("gnuplot is not installed (Debian package gnuplot-nox)")
                                : "gnuplot failed: " + derniere_ligne(lire_tout(dossier / "messages.txt")));
    return false;
}

// The private folder, its stale fellows of processes killed outright
// removed first; empty with `erreur` said when none can be made.
fs::path creer_dossier(const std::string& chemin, std::string& erreur) {
    std::error_code ec;
    const fs::path tmp = fs::temp_directory_path(ec);
    const int fd = ec ? -1 : ::open(tmp.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // errno is copied at once, before another call can change it.
    int err = ec ? ec.value() : errno;
    if (fd >= 0) {
        nettoyer_restes(fd, PREFIXE_DOSSIER, true);
        static unsigned compteur = 0;
        for (int essai = 0; essai < 100; ++essai) {
            const auto t = std::chrono::steady_clock::now().time_since_epoch().count();
            // The counter changes at each try, so a name that is already taken isn't simply asked
            // for again.
            const std::string nom = nom_provisoire(
                PREFIXE_DOSSIER, static_cast<std::uint64_t>(t) * 0x9E3779B97F4A7C15u ^ ++compteur);
            if (::mkdirat(fd, nom.c_str(), 0700) == 0) {
                ::close(fd);
                return tmp / nom;
            }
            err = errno;
            // Another name helps only when this one exists; a full disk or a refused permission
            // ends the tries.
            if (err != EEXIST) break;
        }
        ::close(fd);
    }
    erreur = "cannot draw " + texte_affichable(chemin) + ": no private folder for gnuplot: " + std::strerror(err);
    return {};
}

// The folder and its names, for a handler that must remove them.
void noter_dossier(const fs::path& dossier, const std::vector<std::pair<std::string, std::string>>& fichiers,
                   const std::string& image) {
    // The handler must not see a half-filled record: the flag drops first and rises again after
    // the last name is copied.
    en_cours.dossier_pret = 0;
    en_cours.nombre = 0;
    const std::string d = dossier.string();
    // A path too long for the array leaves the flag down, and the handler then removes no folder.
    if (d.size() >= sizeof en_cours.dossier) return;
    std::memcpy(en_cours.dossier, d.c_str(), d.size() + 1);
    // These three names come first, which leaves room for five data files among the eight places,
    // each name under 64 characters.
    std::vector<std::string> noms{"trace.gp", "messages.txt", image};
    for (const auto& f : fichiers) noms.push_back(f.first);
    for (const std::string& n : noms)
        if (en_cours.nombre < 8 && n.size() < sizeof en_cours.noms[0])
            std::memcpy(en_cours.noms[en_cours.nombre++], n.c_str(), n.size() + 1);
    en_cours.dossier_pret = 1;
}

}  // namespace

// Runs inside signal handlers, so it sticks to plain system calls on the fixed arrays. gnuplot is
// killed before the files go, and rmdir removes the folder only if it is empty by then.
void abandonner_gnuplot() {
    if (en_cours.groupe != 0) ::kill(-en_cours.groupe, SIGKILL);
    if (!en_cours.dossier_pret) return;
    const int fd = ::open(en_cours.dossier, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        for (int i = 0; i < en_cours.nombre; ++i) ::unlinkat(fd, en_cours.noms[i], 0);
        ::close(fd);
    }
    ::rmdir(en_cours.dossier);
}

// Unlike the colours of the paper version, these are the palette's own; the mask keeps any code
// within its sixteen entries.
std::string couleur_gnuplot(std::uint8_t code) {
    char t[32];
    std::snprintf(t, sizeof t, "rgb '#%02X%02X%02X'", palette_rgb[code & 15][0], palette_rgb[code & 15][1],
                  palette_rgb[code & 15][2]);
    return t;
}

std::string allure_gnuplot() {
    const std::string lettres = couleur_gnuplot(7), trait = couleur_gnuplot(8);
    return "set border lc " + lettres + "\n"
           "set grid lc " + trait + "\n"
           "set key textcolor " + lettres + "\n"
           "set xtics textcolor " + lettres + "\n"
           "set ytics textcolor " + lettres + "\n"
           "set xlabel textcolor " + lettres + "\n"
           "set ylabel textcolor " + lettres + "\n"
           "set title textcolor " + couleur_gnuplot(15) + "\n";
}

// Sets the same eight properties as allure_gnuplot, so a script can take either one.
std::string allure_gnuplot_papier() {
    return "set border lc rgb '#000000'\nset grid lc rgb '#dddddd'\nset key textcolor rgb '#000000'\n"
           "set xtics textcolor rgb '#000000'\nset ytics textcolor rgb '#000000'\n"
           "set xlabel textcolor rgb '#000000'\nset ylabel textcolor rgb '#000000'\n"
           "set title textcolor rgb '#000000'\n";
}

std::string couleur_papier(std::uint8_t code) {
    switch (code & 15) {
        case 6: return "rgb '#D55E00'";   // the food's brown: vermillion
        case 14: return "rgb '#E69F00'";  // yellow: orange
        case 12: return "rgb '#CC79A7'";  // light red: reddish purple
        case 9: return "rgb '#0072B2'";   // light blue: blue
        case 10: return "rgb '#009E73'";  // light green: bluish green
        case 11: return "rgb '#56B4E9'";  // light cyan: sky blue
        case 13: return "rgb '#CC79A7'";  // light magenta: reddish purple
        case 15: return "rgb '#000000'";  // the ants' white: black
        default: return "rgb '#777777'";
    }
}

// Completes a plot clause after its data columns. The name goes between single quotes as it is, so
// it must contain none.
std::string serie_papier(const SerieTrace& s, const char* style) {
    return std::string("with ") + style + " lc " + couleur_papier(s.couleur) + " title '" + s.nom + "'";
}

std::string serie_gnuplot(const SerieTrace& s, const char* style) {
    return std::string("with ") + style + " lc " + couleur_gnuplot(s.couleur) + " title '" + s.nom + "'";
}

bool tracer_gnuplot(const std::string& chemin, const std::vector<std::pair<std::string, std::string>>& fichiers,
                    const std::string& script, const std::string& image, std::string& erreur) {
    const fs::path dossier = creer_dossier(chemin, erreur);
    if (dossier.empty()) return false;
    // Noted before the first file is written, so that a signal during the writing still finds what
    // to remove.
    noter_dossier(dossier, fichiers, image);
    // Each step runs only if those before it succeeded, so erreur keeps the reason of the first
    // failure.
    bool ok = true;
    for (const auto& [nom, contenu] : fichiers)
        ok = ok && ecrire_texte_sur((dossier / nom).string(), contenu, erreur);
    ok = ok && ecrire_texte_sur((dossier / "trace.gp").string(), script, erreur);
    ok = ok && lancer_gnuplot(dossier, chemin, erreur);
    if (ok) {
        // image must be the name that the script gives to its output. gnuplot can end with status
        // 0 without drawing, hence the test for an empty picture.
        std::string dessin = lire_tout(dossier / image);
        if (dessin.empty()) {
            ok = false;
            erreur = "cannot draw " + texte_affichable(chemin) + ": gnuplot made no picture";
        } else {
            // The destination is touched only once a picture has been read, so a failed drawing
            // leaves an earlier file there as it was.
            ok = ecrire_texte_sur(chemin, dessin, erreur);
        }
    }
    std::error_code ec;
    fs::remove_all(dossier, ec);
    // Lowered after the removal, so that a handler interrupting it can still finish the work.
    en_cours.dossier_pret = 0;
    return ok;
}

}  // namespace fm
