#include "program/ecriture/restes.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "program/ecriture/decimal.hpp"
#include "program/ecriture/ecriture_chemin.hpp"

namespace fm {

namespace {

constexpr char CHIFFRES[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

bool alphanumerique(char c) { return std::strchr(CHIFFRES, c) != nullptr && c != '\0'; }

// Four characters of the machine's name: entries of a folder that other
// machines share (over the network) are never taken for this one's.
const std::string& etiquette_machine() {
    static const std::string etiquette = [] {
        char nom[256] = {};
        if (::gethostname(nom, sizeof nom - 1) != 0) nom[0] = '\0';
        std::uint32_t h = 2166136261u;  // FNV-1a
        for (const char* p = nom; *p != '\0'; ++p) h = (h ^ static_cast<unsigned char>(*p)) * 16777619u;
        std::string e;
        for (int i = 0; i < 4; ++i, h /= 62) e += CHIFFRES[h % 62];
        return e;
    }();
    return etiquette;
}

// The process named by an entry called `nom`, when the name is one this
// machine's processes give with `prefixe`; 0 otherwise.
pid_t auteur(const char* nom, const char* prefixe) {
    const std::string_view n(nom);
    const std::string_view p(prefixe);
    if (n.substr(0, p.size()) != p) return 0;
    std::string_view reste = n.substr(p.size());
    const std::string& machine = etiquette_machine();
    if (reste.substr(0, machine.size()) != machine || reste.size() <= machine.size() ||
        reste[machine.size()] != '-')
        return 0;
    reste.remove_prefix(machine.size() + 1);
    const std::size_t tiret = reste.find('-');
    if (tiret == std::string_view::npos || reste.size() - tiret - 1 != 6) return 0;
    for (const char c : reste.substr(tiret + 1))
        if (!alphanumerique(c)) return 0;
    const auto pid = entier_decimal_ecrit(reste.substr(0, tiret), 1, INT32_MAX);
    return pid ? static_cast<pid_t>(*pid) : 0;
}

#ifndef __EMSCRIPTEN__
// When process `pid` started, in seconds since 1970; -1 when it cannot be
// told, 0 when it has ended (a zombie that its parent has not reaped yet).
double debut_processus(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string ligne;
    if (!std::getline(stat, ligne)) return -1;
    // After the name in parentheses (which may hold anything), the fields
    // from the third on: the state, and the start, in clock ticks since
    // boot, the 22nd.
    const std::size_t fin_nom = ligne.rfind(')');
    if (fin_nom == std::string::npos) return -1;
    std::istringstream champs(ligne.substr(fin_nom + 1));
    std::string champ;
    for (int i = 3; i <= 22 && champs >> champ; ++i)
        if (i == 3 && (champ == "Z" || champ == "X")) return 0;
    const auto ticks = entier_decimal(champ, 0, INT64_MAX);
    std::ifstream systeme("/proc/stat");
    long long demarrage = -1;
    for (std::string l; std::getline(systeme, l);)
        if (l.rfind("btime ", 0) == 0) demarrage = std::atoll(l.c_str() + 6);
    const long par_seconde = ::sysconf(_SC_CLK_TCK);
    if (!ticks || demarrage < 0 || par_seconde <= 0) return -1;
    return static_cast<double>(demarrage) + static_cast<double>(*ticks) / static_cast<double>(par_seconde);
}

#endif

// Whether the entry, whose state is `e`, was left by a process that is gone.
bool perime(const char* nom, const struct stat& e, const char* prefixe) {
#ifdef __EMSCRIPTEN__
    // No processes to ask after there.
    (void)nom, (void)e, (void)prefixe;
    return false;
#else
    const pid_t pid = auteur(nom, prefixe);
    if (pid == 0 || e.st_uid != ::geteuid()) return false;
    if (::kill(pid, 0) != 0 && errno == ESRCH) return true;
    // There: stale only when that process is younger than the entry's last
    // write (a second of margin for the clocks' grain).
    const double debut = debut_processus(pid);
    return debut == 0 || (debut > 0 && debut > static_cast<double>(e.st_mtime) + 1);
#endif
}

// Removes the folder `nom` of `dossier` and everything in it, not following links.
void effacer_dossier(int dossier, const char* nom) {
    const int fd = ::openat(dossier, nom, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd >= 0) {
        if (DIR* d = ::fdopendir(fd)) {
            for (const dirent* en; (en = ::readdir(d)) != nullptr;) {
                if (std::strcmp(en->d_name, ".") == 0 || std::strcmp(en->d_name, "..") == 0) continue;
                struct stat e {};
                if (::fstatat(fd, en->d_name, &e, AT_SYMLINK_NOFOLLOW) != 0) continue;
                if (S_ISDIR(e.st_mode)) effacer_dossier(fd, en->d_name);
                else ::unlinkat(fd, en->d_name, 0);
            }
            ::closedir(d);
        } else {
            ::close(fd);
        }
    }
    ::unlinkat(dossier, nom, AT_REMOVEDIR);
}

}  // namespace

std::string nom_provisoire(const char* prefixe, std::uint64_t hasard) {
    std::string nom = prefixe + etiquette_machine() + "-" + std::to_string(::getpid()) + "-";
    for (int i = 0; i < 6; ++i, hasard /= 62) nom += CHIFFRES[hasard % 62];
    return nom;
}

int nettoyer_restes(int dossier, const char* prefixe, bool dossiers) {
    const int fd = ::openat(dossier, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return 0;
    DIR* d = ::fdopendir(fd);
    if (d == nullptr) {
        ::close(fd);
        return 0;
    }
    int effaces = 0;
    for (const dirent* en; (en = ::readdir(d)) != nullptr;) {
        if (auteur(en->d_name, prefixe) == 0) continue;
        struct stat e {};
        if (::fstatat(fd, en->d_name, &e, AT_SYMLINK_NOFOLLOW) != 0) continue;
        const bool dossier_voulu = dossiers && S_ISDIR(e.st_mode);
        if (!(S_ISREG(e.st_mode) || dossier_voulu) || !perime(en->d_name, e, prefixe)) continue;
        if (dossier_voulu) effacer_dossier(fd, en->d_name);
        else if (::unlinkat(fd, en->d_name, 0) != 0) continue;
        ++effaces;
    }
    ::closedir(d);
    return effaces;
}

void nettoyer_restes_des_sorties(const std::vector<std::string>& chemins) {
    std::vector<std::pair<dev_t, ino_t>> vus;
    for (const std::string& chemin : chemins) {
        if (chemin.empty() || chemin == "-") continue;
        // A folder is reached through a name in it.
        const std::string vise = chemin.back() == '/' ? chemin + PREFIXE_PROVISOIRE : chemin;
        Cible cible;
        Echec echec;
        if (!resoudre_chemin(vise, cible, echec) || cible.sorte == Cible::DESCRIPTEUR) continue;
        struct stat d {};
        if (::fstat(cible.dossier.fd(), &d) != 0) continue;
        bool deja = false;
        for (const auto& [dev, ino] : vus) deja = deja || (dev == d.st_dev && ino == d.st_ino);
        if (deja) continue;
        vus.emplace_back(d.st_dev, d.st_ino);
        nettoyer_restes(cible.dossier.fd(), PREFIXE_PROVISOIRE);
    }
}

}  // namespace fm
