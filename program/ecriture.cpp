#include "program/ecriture.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace fm {

namespace {

// The file that `chemin` names once its symbolic links are followed (forty at
// most, as the system does), or `chemin` itself.
std::string suivre_liens(const std::string& chemin) {
    std::string p = chemin;
    for (int i = 0; i < 40; ++i) {
        struct stat etat {};
        if (lstat(p.c_str(), &etat) != 0 || !S_ISLNK(etat.st_mode)) return p;
        std::vector<char> lien(static_cast<std::size_t>(etat.st_size > 0 ? etat.st_size : 255) + 1);
        const ssize_t n = readlink(p.c_str(), lien.data(), lien.size());
        if (n < 0 || static_cast<std::size_t>(n) >= lien.size()) return p;
        std::string suite(lien.data(), static_cast<std::size_t>(n));
        if (suite.front() != '/') {
            const std::size_t barre = p.rfind('/');
            if (barre != std::string::npos) suite = p.substr(0, barre + 1) + suite;
        }
        p = suite;
    }
    return p;
}

// Writes through f, then closes it; false with the error in `err` when
// anything failed.
bool ecrire_puis_fermer(std::FILE* f, bool (*ecrire)(std::FILE*), int& err) {
    bool ok = ecrire(f);
    err = errno;
    ok = std::fflush(f) == 0 && ok;
    if (!ok) err = errno;
    ok = std::fclose(f) == 0 && ok;
    if (!ok && err == 0) err = errno ? errno : EIO;
    return ok;
}

// A pipe or a device cannot be replaced by a file: it is written as it is.
bool ecrire_en_place(const std::string& cible, const std::string& chemin,
                     bool (*ecrire)(std::FILE*), std::string& erreur) {
    std::FILE* f = std::fopen(cible.c_str(), "wb");
    int err = errno;
    const bool ok = f != nullptr && ecrire_puis_fermer(f, ecrire, err);
    if (!ok) erreur = "cannot write " + chemin + ": " + std::strerror(err ? err : EIO);
    return ok;
}

}  // namespace

bool ecrire_sur(const std::string& chemin, bool (*ecrire)(std::FILE*), std::string& erreur) {
    if (chemin == "-") {
        const bool ok = ecrire(stdout) && std::fflush(stdout) == 0;
        if (!ok) erreur = "cannot write to the standard output";
        return ok;
    }
    // Through symbolic links to the file they name, so that the link stays.
    const std::string cible = suivre_liens(chemin);
    struct stat etat {};
    if (stat(cible.c_str(), &etat) == 0 && !S_ISREG(etat.st_mode) && !S_ISDIR(etat.st_mode))
        return ecrire_en_place(cible, chemin, ecrire, erreur);
    std::string provisoire = cible + ".XXXXXX";
    const int fd = mkstemp(provisoire.data());
    if (fd < 0) {
        erreur = "cannot write " + chemin + ": " + std::strerror(errno);
        return false;
    }
    // mkstemp makes the file private; give it the usual permissions.
    const mode_t masque = umask(0);
    umask(masque);
    fchmod(fd, 0666 & ~masque);
    std::FILE* f = fdopen(fd, "wb");
    int err = errno;
    bool ok = f != nullptr && ecrire_puis_fermer(f, ecrire, err);
    if (f == nullptr) close(fd);
    if (ok && std::rename(provisoire.c_str(), cible.c_str()) != 0) {
        ok = false;
        err = errno;
    }
    if (!ok) {
        std::remove(provisoire.c_str());
        erreur = "cannot write " + chemin + ": " + std::strerror(err ? err : EIO);
    }
    return ok;
}

}  // namespace fm
