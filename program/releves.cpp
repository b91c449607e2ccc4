#include "program/releves.hpp"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "program/ecriture.hpp"
#include "simulation/statistiques.hpp"

namespace fm {

namespace {

bool ecrire_texte(std::FILE* f, const std::string& t) {
    return std::fwrite(t.data(), 1, t.size(), f) == t.size();
}

// What the stream to the standard output has written: the header, then the rows before this.
std::size_t diffuses = 0;
bool entete_diffusee = false;
bool diffusion_ok = true;

bool ecrire_nouvelles(std::FILE* f) {
    bool ok = true;
    if (!entete_diffusee) ok = std::fputs(ENTETE_CSV, f) >= 0;
    entete_diffusee = true;
    for (; ok && diffuses < releves.size(); ++diffuses) ok = ecrire_texte(f, ligne_csv(releves[diffuses]));
    return ok;
}

// The script and the picture of the plot, for the writers below, which take no argument.
std::string script_trace;
std::string image_trace;

bool ecrire_script(std::FILE* f) { return ecrire_texte(f, script_trace); }
bool ecrire_image(std::FILE* f) { return ecrire_texte(f, image_trace); }

// The plot's script. It names only the files of the private folder it runs
// in: nothing the user typed goes into it.
std::string script_de(int fourmis, unsigned int graine) {
    const std::string titre =
        "fourmiliere - " + std::to_string(fourmis) + " ants - seed " + std::to_string(graine);
    return "set terminal pngcairo size 1000,760 font 'sans,10'\n"
           "set output 'trace.png'\n"
           "set datafile separator ','\n"
           "set grid\n"
           "set offsets 0, 0, graph 0.05, 0\n"
           "set key outside right top\n"
           "set xlabel 'cycle'\n"
           "set multiplot layout 2,1 title '" + titre + "'\n"
           "set title 'food left (pixels)'\n"
           "plot 'releves.csv' skip 1 using 1:2 with lines lw 2 title 'big block', \\\n"
           "     '' skip 1 using 1:3 with lines lw 2 title 'small block', \\\n"
           "     '' skip 1 using 1:4 with lines lw 2 title 'crumbs'\n"
           "set title 'ants by state'\n"
           "plot 'releves.csv' skip 1 using 1:10 with lines lw 2 dt 2 title 'out', \\\n"
           "     '' skip 1 using 1:6 with lines lw 2 title 'searching', \\\n"
           "     '' skip 1 using 1:7 with lines lw 2 title 'remembering food', \\\n"
           "     '' skip 1 using 1:8 with lines lw 2 title 'following a wall', \\\n"
           "     '' skip 1 using 1:9 with lines lw 2 title 'lost', \\\n"
           "     '' skip 1 using 1:5 with lines lw 2 title 'at the nest'\n"
           "unset multiplot\n";
}

// gnuplot run on the script in `dossier`, its messages kept in a file there;
// the exit status, 127 when it could not be started.
int lancer_gnuplot(const std::filesystem::path& dossier) {
    const pid_t pid = fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        if (chdir(dossier.c_str()) != 0) _exit(126);
        const int nul = open("/dev/null", O_RDONLY);
        const int messages = open("messages.txt", O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (nul < 0 || messages < 0) _exit(126);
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
    while (waitpid(pid, &statut, 0) < 0)
        if (errno != EINTR) return -1;
    return WIFEXITED(statut) ? WEXITSTATUS(statut) : -1;
}

std::string lire_tout(const std::filesystem::path& p) {
    std::ifstream f(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

}  // namespace

bool ecrire_releves(std::FILE* f) {
    if (std::fputs(ENTETE_CSV, f) < 0) return false;
    for (const Figures& r : releves)
        if (!ecrire_texte(f, ligne_csv(r))) return false;
    return true;
}

void diffuser_releve(const Figures&) {
    if (!diffusion_ok) return;
    std::string erreur;
    diffusion_ok = ecrire_sur("-", ecrire_nouvelles, erreur);
}

bool diffusion_reussie() { return diffusion_ok; }

bool tracer_releves(const std::string& chemin, int fourmis, unsigned int graine,
                    std::string& erreur) {
    std::error_code ec;
    std::string modele = (std::filesystem::temp_directory_path(ec) / "fourmiliere-XXXXXX").string();
    if (ec || mkdtemp(modele.data()) == nullptr) {
        erreur = "cannot draw " + chemin + ": no private folder for gnuplot: " + std::strerror(errno);
        return false;
    }
    const std::filesystem::path dossier = modele;
    script_trace = script_de(fourmis, graine);
    bool ok = ecrire_sur((dossier / "releves.csv").string(), ecrire_releves, erreur) &&
              ecrire_sur((dossier / "trace.gp").string(), ecrire_script, erreur);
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
        image_trace = lire_tout(dossier / "trace.png");
        ok = !image_trace.empty() && ecrire_sur(chemin, ecrire_image, erreur);
        if (image_trace.empty()) erreur = "cannot draw " + chemin + ": gnuplot made no picture";
    }
    image_trace.clear();
    std::filesystem::remove_all(dossier, ec);
    return ok;
}

}  // namespace fm
