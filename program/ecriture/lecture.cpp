/*
 * Opens the program's inputs and reads them within a byte bound, and reads the environment
 * variables that set its waits. lire_entree gets a descriptor from ouvrir_entree, drains it
 * through a FluxEntree, then asks that stream why it ended, since a read error and an input over
 * the bound both look like a plain end. The stream does not close the descriptor: whoever called
 * ouvrir_entree does. delai_tubes and tenue_demandee treat a malformed variable as one that is not
 * set, so defaut_environnement is what reports it.
 */
#include "program/ecriture/lecture.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>

#include "display/commun/rythme.hpp"
#include "platform/plateforme.hpp"
#include "program/ecriture/decimal.hpp"
#include "program/ecriture/ecriture.hpp"

namespace fm {

namespace {

constexpr std::int64_t SECONDES_MAX = 1'000'000;
// The hold of the number is only ever shortened: the default is the longest.
constexpr std::int64_t TENUE_MAX_MS = TENUE_ECHO.count();

// What a file that is neither regular nor a named pipe is, for the message.
const char* sorte_de(mode_t m) {
    if (S_ISDIR(m)) return "it is a folder";
    if (S_ISCHR(m) || S_ISBLK(m)) return "it is a device, not a file";
    if (S_ISSOCK(m)) return "it is a socket, not a file";
    // Null lets the file through: ouvrir_entree goes on with a regular file or a named pipe.
    return nullptr;
}

// A named pipe opened without waiting: its first writer waited for, and
// given up when none came before the deadline or a second after a signal.
bool attendre_ecrivain(int fd, const std::string& dit, std::string& erreur) {
    using horloge = std::chrono::steady_clock;
    const std::int64_t permises = delai_tubes();
    auto limite = horloge::now() + std::chrono::seconds(permises);
    bool signal_vu = false;
    for (;;) {
        if (!signal_vu && signal_recu != 0) {
            signal_vu = true;
            // A signal only brings the deadline forward: with 20 s left it becomes 1 s, with 0.4 s
            // left it stays.
            limite = std::min(limite, horloge::now() + std::chrono::seconds(1));
        }
        const auto reste = std::chrono::duration_cast<std::chrono::milliseconds>(limite - horloge::now()).count();
        if (reste <= 0) {
            erreur = "cannot read " + dit +
                     (signal_vu ? ": no writer opened the named pipe before the program was asked to end"
                                : ": no writer opened the named pipe within " + std::to_string(permises) +
                                      " s (FOURMILIERE_PIPE_TIMEOUT sets the limit)");
            return false;
        }
        // On a pipe no writer has opened yet, poll reports nothing (no
        // hang-up), so that the wait ends only with a writer.
        pollfd p{fd, POLLIN, 0};
        // Waits in slices of at most 100 ms, so that signal_recu is looked at again even when the
        // signal did not interrupt poll: 250 ms left are waited as about 100, 100 and 50.
        const int n = ::poll(&p, 1, static_cast<int>(std::min<long long>(reste, 100)));
        if (n < 0 && errno != EINTR) {
            erreur = "cannot read " + dit + ": " + std::strerror(errno);
            return false;
        }
        if (n > 0) return true;
    }
}

}  // namespace

std::int64_t delai_tubes() {
    const char* v = std::getenv("FOURMILIERE_PIPE_TIMEOUT");
    // The range starts at 1, so "0" gives 30 seconds just as an unset variable does.
    return (v != nullptr ? entier_decimal(v, 1, SECONDES_MAX) : std::nullopt).value_or(30);
}

std::string defaut_environnement() {
    for (const char* nom : {"FOURMILIERE_PIPE_TIMEOUT", "FOURMILIERE_GNUPLOT_TIMEOUT"}) {
        const char* v = std::getenv(nom);
        if (v != nullptr && !entier_decimal(v, 1, SECONDES_MAX))
            return std::string(nom) + "=" + texte_affichable(v) + " is not a number of seconds (1 to " +
                   std::to_string(SECONDES_MAX) + ")";
    }
    // Zero is accepted here, unlike for the two timeouts above.
    if (const char* v = std::getenv("FOURMILIERE_HOLD_MS"); v != nullptr && !entier_decimal(v, 0, TENUE_MAX_MS))
        return std::string("FOURMILIERE_HOLD_MS=") + texte_affichable(v) + " is not a number of milliseconds (0 to " +
               std::to_string(TENUE_MAX_MS) + ")";
    return {};
}

std::optional<std::int64_t> tenue_demandee() {
    const char* v = std::getenv("FOURMILIERE_HOLD_MS");
    return v != nullptr ? entier_decimal(v, 0, TENUE_MAX_MS) : std::nullopt;
}

std::string sortie_sur_entree(const std::vector<SortieDemandee>& sorties, const std::vector<SortieDemandee>& entrees) {
    // stat follows symbolic links, so a link to an input is compared by the file it leads to; "-"
    // is looked at through the descriptor `tiret`.
    const auto etat = [](const std::string& chemin, int tiret, struct stat& e) {
        return chemin == "-" ? ::fstat(tiret, &e) == 0 : ::stat(chemin.c_str(), &e) == 0;
    };
    for (const SortieDemandee& entree : entrees) {
        struct stat lu {};
        if (!etat(entree.chemin, STDIN_FILENO, lu)) continue;
        for (const SortieDemandee& sortie : sorties) {
            struct stat ecrit {};
            // An output that does not exist yet can match nothing. Device and inode are compared
            // together, because inode numbers repeat from one file system to another.
            if (!etat(sortie.chemin, STDOUT_FILENO, ecrit) || ecrit.st_dev != lu.st_dev || ecrit.st_ino != lu.st_ino)
                continue;
            // A pipe or a terminal on both sides is no file that is replaced.
            if (!S_ISREG(lu.st_mode)) continue;
            return sortie.option + " " + nom_entree(sortie.chemin, true) + " is the file of " + entree.option + " " +
                   nom_entree(entree.chemin, true) + ": an output never replaces an input";
        }
    }
    return {};
}

std::string nom_entree(const std::string& chemin, bool tiret) {
    return tiret && chemin == "-" ? std::string("the standard input") : texte_affichable(chemin);
}

int ouvrir_entree(const std::string& chemin, std::string& erreur, bool tiret) {
    const std::string dit = nom_entree(chemin, tiret);
    const auto refus = [&](const std::string& pourquoi) {
        erreur = "cannot read " + dit + ": " + pourquoi;
        return -1;
    };
    struct stat etat {};
    int fd = -1;
    if (tiret && chemin == "-") {
        // A duplicate, so that the caller can close what it gets, as for a named file, and leave
        // the standard input open.
        fd = ::fcntl(STDIN_FILENO, F_DUPFD_CLOEXEC, 0);
        if (fd < 0) return refus(std::strerror(errno));
        if (::fstat(fd, &etat) != 0 || S_ISDIR(etat.st_mode)) {
            ::close(fd);
            return refus(S_ISDIR(etat.st_mode) ? "it is a folder" : std::strerror(errno));
        }
        // A terminal or a device there is what the user chose to type or give.
        return fd;
    }
    // Looked at before it is opened: opening a device may already act on it.
    if (::stat(chemin.c_str(), &etat) != 0) return refus(std::strerror(errno));
    if (const char* s = sorte_de(etat.st_mode)) return refus(s);
    // Without O_NONBLOCK, opening a named pipe would block here until a writer came, with no
    // deadline.
    fd = ::open(chemin.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return refus(std::strerror(errno));
    // Looked at again through the descriptor: the name may have come to lead elsewhere since the
    // stat above.
    if (::fstat(fd, &etat) != 0) {
        // Kept before close, which may change errno.
        const int err = errno;
        ::close(fd);
        return refus(std::strerror(err));
    }
    if (const char* s = sorte_de(etat.st_mode)) {
        ::close(fd);
        return refus(s);
    }
    // attendre_ecrivain has already filled `erreur`, so refus is not used here.
    if (S_ISFIFO(etat.st_mode) && !attendre_ecrivain(fd, dit, erreur)) {
        ::close(fd);
        return -1;
    }
    // Back to blocking reads: otherwise a pipe whose writer is slow would fail with EAGAIN, which
    // underflow takes for a read error.
    const int drapeaux = ::fcntl(fd, F_GETFL);
    if (drapeaux >= 0) ::fcntl(fd, F_SETFL, drapeaux & ~O_NONBLOCK);
    return fd;
}

FluxEntree::int_type FluxEntree::underflow() {
    if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
    // Both ends are final: once either is set, the descriptor is not read again.
    if (erreur_ != 0 || trop_long_) return traits_type::eof();
    // One byte past the bound tells a file of exactly `maximum` bytes from a longer one.
    const std::size_t voulu = std::min(sizeof tampon_, reste_ + 1);
    ssize_t n;
    do n = ::read(fd_, tampon_, voulu);
    while (n < 0 && errno == EINTR);
    if (n < 0) {
        erreur_ = errno;
        return traits_type::eof();
    }
    if (n == 0) return traits_type::eof();
    std::size_t lu = static_cast<std::size_t>(n);
    // With 10 bytes left and 12 in the file, 11 are asked for and 11 come: the flag is set and
    // only 10 are handed out.
    if (lu > reste_) {
        trop_long_ = true;
        lu = reste_;
    }
    reste_ -= lu;
    // Reached when earlier reads used up the bound exactly and one more byte came; going on would
    // hand out that byte.
    if (lu == 0) return traits_type::eof();
    setg(tampon_, tampon_, tampon_ + lu);
    return traits_type::to_int_type(*gptr());
}

std::optional<std::string> lire_entree(const std::string& chemin, std::size_t maximum, const std::string& sorte,
                                       std::string& erreur, bool tiret) {
    const int fd = ouvrir_entree(chemin, erreur, tiret);
    if (fd < 0) return std::nullopt;
    std::string lu;
    FluxEntree flux(fd, maximum);
    char morceau[1 << 16];
    // sgetn refills through underflow until the piece is full or the stream ends, so a short piece
    // is still appended and the next call returns 0.
    for (std::streamsize n; (n = flux.sgetn(morceau, sizeof morceau)) > 0;)
        lu.append(morceau, static_cast<std::size_t>(n));
    ::close(fd);
    // What was read before the failure is dropped: the caller gets the whole input or nothing.
    if (flux.erreur() != 0) {
        erreur = "cannot read " + nom_entree(chemin, tiret) + ": " + std::strerror(flux.erreur());
        return std::nullopt;
    }
    if (flux.trop_long()) {
        erreur = nom_entree(chemin, tiret) + ": far too large to be " + sorte;
        return std::nullopt;
    }
    return lu;
}

}  // namespace fm
