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

// Flushes and closes f; 0, or the errno of what failed.
int fermer(std::FILE* f, int echec) {
    int err = echec;
    if (std::fflush(f) != 0 && err == 0) err = errno ? errno : EIO;
    if (std::fclose(f) != 0 && err == 0) err = errno ? errno : EIO;
    return err;
}

}  // namespace

bool EcritureEnCours::ouvrir(const std::string& chemin, std::string& erreur) {
    abandonner();
    chemin_ = chemin;
    provisoire_.clear();
    if (chemin == "-") {
        flux_ = stdout;
        return true;
    }
    // Through symbolic links to the file they name, so that the link stays.
    cible_ = suivre_liens(chemin);
    struct stat etat {};
    if (stat(cible_.c_str(), &etat) == 0 && !S_ISREG(etat.st_mode) && !S_ISDIR(etat.st_mode)) {
        // A pipe or a device cannot be replaced by a file: it is written as it is.
        flux_ = std::fopen(cible_.c_str(), "wb");
        if (flux_ == nullptr) {
            erreur = "cannot write " + chemin + ": " + std::strerror(errno ? errno : EIO);
            return false;
        }
        return true;
    }
    std::string provisoire = cible_ + ".XXXXXX";
    const int fd = mkstemp(provisoire.data());
    if (fd < 0) {
        erreur = "cannot write " + chemin + ": " + std::strerror(errno);
        return false;
    }
    // mkstemp makes the file private; give it the usual permissions.
    const mode_t masque = umask(0);
    umask(masque);
    fchmod(fd, 0666 & ~masque);
    flux_ = fdopen(fd, "wb");
    if (flux_ == nullptr) {
        erreur = "cannot write " + chemin + ": " + std::strerror(errno ? errno : EIO);
        close(fd);
        std::remove(provisoire.c_str());
        return false;
    }
    provisoire_ = provisoire;
    return true;
}

bool EcritureEnCours::valider(std::string& erreur, int echec) {
    if (flux_ == nullptr) {
        erreur = "cannot write " + chemin_ + ": it is not open";
        return false;
    }
    std::FILE* const f = flux_;
    flux_ = nullptr;
    if (f == stdout) {
        const bool ok = echec == 0 && std::fflush(stdout) == 0;
        if (!ok) erreur = "cannot write to the standard output";
        return ok;
    }
    int err = fermer(f, echec);
    if (err == 0 && !provisoire_.empty() && std::rename(provisoire_.c_str(), cible_.c_str()) != 0)
        err = errno ? errno : EIO;
    if (err != 0) {
        if (!provisoire_.empty()) std::remove(provisoire_.c_str());
        erreur = "cannot write " + chemin_ + ": " + std::strerror(err);
    }
    provisoire_.clear();
    return err == 0;
}

void EcritureEnCours::abandonner() {
    if (flux_ != nullptr && flux_ != stdout) std::fclose(flux_);
    flux_ = nullptr;
    if (!provisoire_.empty()) std::remove(provisoire_.c_str());
    provisoire_.clear();
}

bool ecrire_sur(const std::string& chemin, bool (*ecrire)(std::FILE*), std::string& erreur) {
    EcritureEnCours e;
    if (!e.ouvrir(chemin, erreur)) return false;
    errno = 0;
    const bool ok = ecrire(e.flux());
    return e.valider(erreur, ok ? 0 : (errno ? errno : EIO));
}

}  // namespace fm
