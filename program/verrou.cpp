#include "program/verrou.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "program/decimal.hpp"
#include "program/ecriture.hpp"
#include "program/ecriture_chemin.hpp"

namespace fm {

namespace {

// The lock's name for the table's: within the system's limit on a name.
std::string nom_verrou(const std::string& table) {
    constexpr std::size_t GARDE = 200;
    if (table.size() <= GARDE) return "." + table + ".lock";
    std::uint32_t h = 2166136261u;
    for (const unsigned char c : table) h = (h ^ c) * 16777619u;
    return "." + table.substr(0, GARDE) + "-" + std::to_string(h) + ".lock";
}

// The process that holds the lock, as it wrote itself there.
std::string tenant(int fd) {
    char t[32] = {};
    const ssize_t n = ::pread(fd, t, sizeof t - 1, 0);
    std::string_view lu(t, n > 0 ? static_cast<std::size_t>(n) : 0);
    if (!lu.empty() && lu.back() == '\n') lu.remove_suffix(1);
    const auto pid = entier_decimal(lu, 1, INT32_MAX);
    return pid ? " (process " + std::to_string(*pid) + ")" : std::string();
}

}  // namespace

VerrouTable::~VerrouTable() {
    if (fd_ >= 0) {
        // Removed while still held: a sweep that opened it meanwhile finds,
        // once it has the lock, that the name leads elsewhere, and starts over.
        ::unlinkat(dossier_, nom_.c_str(), 0);
        ::close(fd_);
    }
    if (dossier_ >= 0) ::close(dossier_);
}

bool VerrouTable::prendre(const std::string& chemin, std::string& erreur) {
    Cible cible;
    Echec echec;
    if (chemin == "-" || !resoudre_chemin(chemin, cible, echec)) return true;  // said by the checks
    if (cible.sorte == Cible::DESCRIPTEUR || (cible.sorte == Cible::EXISTANT && !S_ISREG(cible.etat.st_mode)))
        return true;
    nom_ = nom_verrou(cible.nom);
    dossier_ = ::fcntl(cible.dossier.fd(), F_DUPFD_CLOEXEC, 0);
    const std::string dit = "cannot lock the table " + texte_affichable(chemin) + ": ";
    for (int essai = 0; essai < 100; ++essai) {
        const int fd = ::openat(dossier_, nom_.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd < 0) {
            erreur = dit + std::strerror(errno);
            return false;
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int err = errno;
            erreur = err == EWOULDBLOCK ? "another sweep" + tenant(fd) + " is writing the table " +
                                              texte_affichable(chemin) + ": one sweep at a time on a table"
                                        : dit + std::strerror(err);
            ::close(fd);
            return false;
        }
        struct stat tenu {}, la {};
        if (::fstat(fd, &tenu) == 0 && ::fstatat(dossier_, nom_.c_str(), &la, AT_SYMLINK_NOFOLLOW) == 0 &&
            tenu.st_dev == la.st_dev && tenu.st_ino == la.st_ino) {
            const std::string pid = std::to_string(::getpid()) + "\n";
            if (::ftruncate(fd, 0) != 0 || ::pwrite(fd, pid.data(), pid.size(), 0) < 0) {
                // The lock holds without the number in it.
            }
            fd_ = fd;
            return true;
        }
        ::close(fd);  // removed by the sweep that held it: again
    }
    erreur = dit + "it keeps changing";
    return false;
}

}  // namespace fm
