#include "program/experience_trace.hpp"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <system_error>

#include "program/ecriture.hpp"

namespace fm {

namespace {

namespace fs = std::filesystem;

std::string texte_a_ecrire;
bool ecrire_texte(std::FILE* f) {
    return std::fwrite(texte_a_ecrire.data(), 1, texte_a_ecrire.size(), f) == texte_a_ecrire.size();
}

bool ecrire(const fs::path& p, std::string t, std::string& erreur) {
    texte_a_ecrire = std::move(t);
    const bool ok = ecrire_sur(p.string(), ecrire_texte, erreur);
    texte_a_ecrire.clear();
    return ok;
}

std::string lire_tout(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

std::optional<long long> entier(const std::string& s) {
    if (s.empty() || s.size() > 18 || s.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
    return std::stoll(s);
}

std::string valeur(const std::optional<long long>& v) { return v ? std::to_string(*v) : "?"; }

std::optional<double> mediane(std::vector<long long> v) {
    if (v.empty()) return std::nullopt;
    std::sort(v.begin(), v.end());
    const std::size_t m = v.size() / 2;
    return v.size() % 2 ? static_cast<double>(v[m]) : (v[m - 1] + v[m]) / 2.0;
}

// gnuplot on the script of `dossier`, run there, its messages kept in a file
// there: no shell, and nothing the user typed on its command line. The exit
// status, 127 when it could not be started.
int lancer_gnuplot(const fs::path& dossier) {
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

// The script names only the files of its private folder; the one text it
// shows that comes from the table is made of digits.
std::string script(bool svg, const std::string& titre) {
    return std::string(svg ? "set terminal svg size 900,600 font 'sans,11' background '#ffffff'\n"
                               "set output 'trace.svg'\n"
                           : "set terminal pngcairo size 900,600 font 'sans,10'\n"
                             "set output 'trace.png'\n") +
           "set datafile missing '?'\n"
           "set grid\n"
           "set key top right\n"
           "set offsets 0, graph 0.03, graph 0.05, 0\n"
           "set xrange [0:*]\n"
           "set yrange [0:*]\n"
           "set title '" + titre + "'\n"
           "set xlabel 'number of ants'\n"
           "set ylabel 'cycle'\n"
           "plot 'courses.dat' using 1:2 with points pt 7 ps 0.5 lc rgb '#7f9fd0' title 'half the food gone, a run', \\\n"
           "     'medianes.dat' using 1:2 with linespoints lw 2 pt 5 lc rgb '#1f3f90' title 'half, median', \\\n"
           "     'courses.dat' using 1:3 with points pt 7 ps 0.5 lc rgb '#e0a878' title 'nine tenths gone, a run', \\\n"
           "     'medianes.dat' using 1:3 with linespoints lw 2 pt 5 lc rgb '#b04000' title 'nine tenths, median'\n";
}

}  // namespace

bool tracer_experience(const std::string& chemin, const std::vector<std::string>& entete,
                       const std::vector<std::vector<std::string>>& rangees, std::string& erreur) {
    auto colonne = [&](const char* nom) {
        return static_cast<std::size_t>(std::find(entete.begin(), entete.end(), nom) - entete.begin());
    };
    const std::size_t c_fourmis = colonne("ants"), c_moitie = colonne("half_food_cycle"),
                      c_neuf = colonne("nine_tenths_food_cycle"), c_cycles = colonne("cycles");
    std::string courses;
    std::map<long long, std::pair<std::vector<long long>, std::vector<long long>>> par_nombre;
    std::size_t jamais = 0;
    std::optional<long long> cycles;
    for (const auto& r : rangees) {
        if (r.size() != entete.size()) continue;
        const auto f = entier(r[c_fourmis]);
        if (!f) continue;
        const auto m = entier(r[c_moitie]), n = entier(r[c_neuf]);
        cycles = entier(r[c_cycles]);
        courses += std::to_string(*f) + ' ' + valeur(m) + ' ' + valeur(n) + '\n';
        auto& p = par_nombre[*f];
        if (m) p.first.push_back(*m);
        else ++jamais;
        if (n) p.second.push_back(*n);
    }
    std::string medianes;
    char ligne[96];
    for (const auto& [f, v] : par_nombre) {
        const auto a = mediane(v.first), b = mediane(v.second);
        std::snprintf(ligne, sizeof ligne, "%lld %s %s\n", f, a ? std::to_string(*a).c_str() : "?",
                      b ? std::to_string(*b).c_str() : "?");
        medianes += ligne;
    }
    const std::string titre = "cycles until the food is gone, by number of ants: " +
                              std::to_string(rangees.size()) + " runs of " + (cycles ? std::to_string(*cycles) : "?") +
                              " cycles, " + std::to_string(jamais) + " never clearing half";
    const bool svg = chemin.size() >= 4 && chemin.compare(chemin.size() - 4, 4, ".svg") == 0;

    std::error_code ec;
    std::string modele = (fs::temp_directory_path(ec) / "fourmiliere-XXXXXX").string();
    if (ec || mkdtemp(modele.data()) == nullptr) {
        erreur = "cannot draw " + chemin + ": no private folder for gnuplot: " + std::strerror(errno);
        return false;
    }
    const fs::path dossier = modele;
    bool ok = ecrire(dossier / "courses.dat", courses, erreur) && ecrire(dossier / "medianes.dat", medianes, erreur) &&
              ecrire(dossier / "trace.gp", script(svg, titre), erreur);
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
        std::string image = lire_tout(dossier / (svg ? "trace.svg" : "trace.png"));
        if (image.empty()) {
            ok = false;
            erreur = "cannot draw " + chemin + ": gnuplot made no picture";
        } else {
            ok = ecrire(chemin, std::move(image), erreur);
        }
    }
    fs::remove_all(dossier, ec);
    return ok;
}

}  // namespace fm
