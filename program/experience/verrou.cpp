/*
 * Lets one sweep at a time write a table, through a lock file in the table's folder. prendre finds
 * the table's folder and name, opens the lock file and takes flock on it without waiting; where
 * flock is refused it turns to exclusif, for which the file's mere existence is the lock. Both
 * leave in the members what they took and the destructor gives back just that, so the object has
 * to live as long as the table is being written.
 */
#include "program/experience/verrou.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>

#include <cerrno>
#include <cstring>

#include "program/ecriture/decimal.hpp"
#include "program/ecriture/ecriture.hpp"
#include "program/ecriture/ecriture_chemin.hpp"

namespace fm {

namespace {

// The lock's name for the table's: within the system's limit on a name.
std::string nom_verrou(const std::string& table) {
    // The result is at most 1 + 200 + 1 + 10 + 5 = 217 bytes, or 222 with the suffix exclusif
    // adds, within the usual limit of 255. The hash runs over the whole name, so long names that
    // share their first 200 bytes still get different locks, barring a collision.
    constexpr std::size_t GARDE = 200;
    if (table.size() <= GARDE) return "." + table + ".lock";
    std::uint32_t h = 2166136261u;
    for (const unsigned char c : table) h = (h ^ c) * 16777619u;
    return "." + table.substr(0, GARDE) + "-" + std::to_string(h) + ".lock";
}

// The process that holds the lock, as it wrote itself there.
std::string tenant(int fd) {
    // Empty when no valid number is there, as when the holder has the lock but has not yet written
    // itself in.
    char t[32] = {};
    const ssize_t n = ::pread(fd, t, sizeof t - 1, 0);
    std::string_view lu(t, n > 0 ? static_cast<std::size_t>(n) : 0);
    if (!lu.empty() && lu.back() == '\n') lu.remove_suffix(1);
    const auto pid = entier_decimal(lu, 1, INT32_MAX);
    return pid ? " (process " + std::to_string(*pid) + ")" : std::string();
}

}  // namespace

// This machine's name, as the O_EXCL lock holds it.
static std::string hote() {
    // One byte is held back, so the name ends in a zero even if it was cut.
    char t[256] = {};
    if (::gethostname(t, sizeof t - 1) != 0) return "?";
    return t;
}

// After a refused prendre, exclusif_ is empty and fd_ is -1, so nothing of another sweep's is
// removed. The folder is closed last because the removals go through it.
VerrouTable::~VerrouTable() {
    if (!exclusif_.empty()) ::unlinkat(dossier_, exclusif_.c_str(), 0);
    if (fd_ >= 0) {
        // Removed while still held: a sweep that opened it meanwhile finds,
        // once it has the lock, that the name leads elsewhere, and starts over.
        ::unlinkat(dossier_, nom_.c_str(), 0);
        ::close(fd_);
    }
    if (dossier_ >= 0) ::close(dossier_);
}

// Meant for one call per object, as the members hold a single lock.
bool VerrouTable::prendre(const std::string& chemin, std::string& erreur) {
    Cible cible;
    Echec echec;
    if (chemin == "-" || !resoudre_chemin(chemin, cible, echec)) return true;  // said by the checks
    if (cible.sorte == Cible::DESCRIPTEUR || (cible.sorte == Cible::EXISTANT && !S_ISREG(cible.etat.st_mode)))
        return true;
    nom_ = nom_verrou(cible.nom);
    // A descriptor of its own, which outlives cible: the destructor removes the lock from this
    // same folder even if its path has been renamed.
    dossier_ = ::fcntl(cible.dossier.fd(), F_DUPFD_CLOEXEC, 0);
    const std::string dit = "cannot lock the table " + texte_affichable(chemin) + ": ";
    for (int essai = 0; essai < 100; ++essai) {
        // No O_EXCL: a file left behind is opened again, since here the flock is the lock and not
        // the name. O_NOFOLLOW refuses a symbolic link in its place.
        const int fd = ::openat(dossier_, nom_.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd < 0) {
            erreur = dit + std::strerror(errno);
            return false;
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            // Kept aside, because the calls below may change errno.
            const int err = errno;
            if (err == ENOLCK || err == EOPNOTSUPP || err == ENOTSUP || err == EINVAL || err == ENOSYS) {
                // No flock here: nobody can hold that file, the other lock is taken instead.
                ::close(fd);
                ::unlinkat(dossier_, nom_.c_str(), 0);
                return exclusif(chemin, erreur);
            }
            erreur = err == EWOULDBLOCK ? "another sweep" + tenant(fd) + " is writing the table " +
                                              texte_affichable(chemin) + ": one sweep at a time on a table"
                                        : dit + std::strerror(err);
            ::close(fd);
            return false;
        }
        // The file locked must still be the one the name leads to. Otherwise, if the holder
        // removed it between the open and the flock, this sweep would hold a nameless file while a
        // third made a new one and locked that.
        struct stat tenu {}, la {};
        if (::fstat(fd, &tenu) == 0 && ::fstatat(dossier_, nom_.c_str(), &la, AT_SYMLINK_NOFOLLOW) == 0 &&
            tenu.st_dev == la.st_dev && tenu.st_ino == la.st_ino) {
            // The file is emptied first, so that a shorter number leaves no digits of an older one
            // behind it.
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

bool VerrouTable::exclusif(const std::string& chemin, std::string& erreur) {
    // Set before the lock is held: each failing way out clears it, or the destructor would remove
    // another sweep's file.
    exclusif_ = nom_ + "-excl";
    const std::string moi = hote() + " " + std::to_string(::getpid()) + "\n";
    const std::string dit = "cannot lock the table " + texte_affichable(chemin) + ": ";
    for (int essai = 0; essai < 100; ++essai) {
        // With O_EXCL the creation is itself the test: of two sweeps at once, one makes the file
        // and the other gets EEXIST.
        const int fd = ::openat(dossier_, exclusif_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd >= 0) {
            const bool ecrit = ::write(fd, moi.data(), moi.size()) == static_cast<ssize_t>(moi.size());
            if (::close(fd) == 0 && ecrit) return true;
            ::unlinkat(dossier_, exclusif_.c_str(), 0);
            erreur = dit + std::strerror(errno ? errno : EIO);
            exclusif_.clear();
            return false;
        }
        if (errno != EEXIST) {
            erreur = dit + std::strerror(errno);
            exclusif_.clear();
            return false;
        }
        // Held: by whom?
        char t[300] = {};
        const int l = ::openat(dossier_, exclusif_.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        const ssize_t n = l >= 0 ? ::read(l, t, sizeof t - 1) : -1;
        if (l >= 0) ::close(l);
        std::string_view lu(t, n > 0 ? static_cast<std::size_t>(n) : 0);
        if (!lu.empty() && lu.back() == '\n') lu.remove_suffix(1);
        // The number follows the last blank: "node7 4121" gives the host node7 and the process
        // 4121.
        const std::size_t blanc = lu.rfind(' ');
        const std::string sien = blanc == std::string_view::npos ? std::string() : std::string(lu.substr(0, blanc));
        const auto pid = blanc == std::string_view::npos ? std::nullopt : entier_decimal(lu.substr(blanc + 1), 1, INT32_MAX);
        // Signal 0 only asks whether the process exists; an answer other than ESRCH, such as EPERM
        // for another user's process, counts as alive. The hosts must match because a process
        // number means nothing on another machine.
        if (pid && sien == hote() && ::kill(static_cast<pid_t>(*pid), 0) != 0 && errno == ESRCH) {
            // Left by a sweep of this machine that is gone: taken over.
            ::unlinkat(dossier_, exclusif_.c_str(), 0);
            continue;
        }
        const std::string qui = pid ? " (process " + std::to_string(*pid) + " on " + texte_affichable(sien) + ")" : "";
        erreur = "another sweep" + qui + " is writing the table " + texte_affichable(chemin) +
                 ": one sweep at a time on a table (this file system has no flock; if that sweep is gone, "
                 "remove " + texte_affichable(exclusif_) + " beside the table)";
        exclusif_.clear();
        return false;
    }
    erreur = dit + "it keeps changing";
    exclusif_.clear();
    return false;
}

}  // namespace fm
