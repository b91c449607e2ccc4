/*
 * Draws a picture by running gnuplot as a child process in a temporary folder. tracer_gnuplot
 * writes the data and script there, waits for lancer_gnuplot, then reads the image back and writes
 * it to its destination. The small text functions produce pieces of gnuplot script, with colours
 * taken from the program's palette.
 */
#include "program/gnuplot.hpp"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "platform/palette.hpp"
#include "program/ecriture.hpp"

namespace fm {

namespace {

namespace fs = std::filesystem;

// A file that cannot be opened gives an empty string, which tracer_gnuplot relies on to notice a
// missing picture.
std::string lire_tout(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// gnuplot on the script of `dossier`, run there, its messages kept in a file
// there. The exit status, 127 when it could not be started.
int lancer_gnuplot(const fs::path& dossier) {
    const pid_t pid = fork();
    if (pid < 0) return -1;
    // The child leaves through _exit so that it neither flushes output buffers copied from the
    // parent nor runs its exit handlers.
    if (pid == 0) {
        if (chdir(dossier.c_str()) != 0) _exit(126);
        const int nul = open("/dev/null", O_RDONLY);
        const int messages = open("messages.txt", O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (nul < 0 || messages < 0) _exit(126);
        // With both outputs sent to the file, nothing gnuplot prints can mix with what the program
        // itself writes to standard output.
        dup2(nul, 0);
        dup2(messages, 1);
        dup2(messages, 2);
        char programme[] = "gnuplot";
        char script[] = "trace.gp";
        char* const args[] = {programme, script, nullptr};
        execvp(programme, args);
        _exit(127);
    }
    int statut = 0;
    // A signal may interrupt the wait while the child still runs, so only other errors give up.
    while (waitpid(pid, &statut, 0) < 0)
        if (errno != EINTR) return -1;
    return WIFEXITED(statut) ? WEXITSTATUS(statut) : -1;
}

}  // namespace

// The mask keeps the index within the 16 colours; the longest result, such as rgb '#FFFFFF', is 13
// characters and fits the buffer.
std::string couleur_gnuplot(std::uint8_t code) {
    char t[32];
    std::snprintf(t, sizeof t, "rgb '#%02X%02X%02X'", palette_rgb[code & 15][0], palette_rgb[code & 15][1],
                  palette_rgb[code & 15][2]);
    return t;
}

std::string allure_gnuplot() {
    const std::string texte = couleur_gnuplot(7), trait = couleur_gnuplot(8);
    return "set border lc " + texte + "\n"
           "set grid lc " + trait + "\n"
           "set key textcolor " + texte + "\n"
           "set xtics textcolor " + texte + "\n"
           "set ytics textcolor " + texte + "\n"
           "set xlabel textcolor " + texte + "\n"
           "set ylabel textcolor " + texte + "\n"
           "set title textcolor " + couleur_gnuplot(15) + "\n";
}

std::string serie_gnuplot(const SerieTrace& s, const char* style) {
    return std::string("with ") + style + " lc " + couleur_gnuplot(s.couleur) + " title '" + s.nom + "'";
}

bool tracer_gnuplot(const std::string& chemin, const std::vector<std::pair<std::string, std::string>>& fichiers,
                    const std::string& script, const std::string& image, std::string& erreur) {
    std::error_code ec;
    // mkdtemp replaces the X's in place, so the name must be a modifiable string; it then holds
    // the folder's real path.
    std::string modele = (fs::temp_directory_path(ec) / "fourmiliere-XXXXXX").string();
    if (ec || mkdtemp(modele.data()) == nullptr) {
        erreur = "cannot draw " + chemin + ": no private folder for gnuplot: " + std::strerror(errno);
        return false;
    }
    const fs::path dossier = modele;
    bool ok = true;
    // After a first failure the && skips the remaining writes, so `erreur` keeps the reason of
    // that one.
    for (const auto& [nom, contenu] : fichiers)
        ok = ok && ecrire_texte_sur((dossier / nom).string(), contenu, erreur);
    ok = ok && ecrire_texte_sur((dossier / "trace.gp").string(), script, erreur);
    if (ok) {
        const int statut = lancer_gnuplot(dossier);
        if (statut != 0) {
            ok = false;
            erreur = "cannot draw " + chemin + ": " +
                     (statut == 127 ? std::string("gnuplot is not installed (Debian package gnuplot-nox)")
                                    : "gnuplot failed: " + lire_tout(dossier / "messages.txt"));
            while (!erreur.empty() && erreur.back() == '\n') erreur.pop_back();
        }
    }
    if (ok) {
        std::string dessin = lire_tout(dossier / image);
        // An exit status of 0 does not prove that `image` was written. Until this test passes,
        // `chemin` is left untouched.
        if (dessin.empty()) {
            ok = false;
            erreur = "cannot draw " + chemin + ": gnuplot made no picture";
        } else {
            ok = ecrire_texte_sur(chemin, dessin, erreur);
        }
    }
    // `ec` takes any failure to remove the folder, so the cleanup changes neither the result nor
    // `erreur`.
    fs::remove_all(dossier, ec);
    return ok;
}

}  // namespace fm
