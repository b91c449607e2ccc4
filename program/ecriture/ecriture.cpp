#include "program/ecriture/ecriture.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <utility>

#include "platform/plateforme.hpp"
#include "program/ecriture/decimal.hpp"
#include "program/ecriture/ecriture_chemin.hpp"
#include "program/ecriture/restes.hpp"

namespace fm {

namespace {

// Everything `ecrire` produces, made before any file is touched.
bool produire(const Ecrivain& ecrire, std::string& contenu, Echec& echec) {
    char* tampon = nullptr;
    std::size_t taille = 0;
    std::FILE* f = ::open_memstream(&tampon, &taille);
    if (f == nullptr) {
        echec.err = errno;
        return false;
    }
    bool ok = ecrire(f);
    ok = std::fclose(f) == 0 && ok;
    if (tampon != nullptr) contenu.assign(tampon, taille);
    std::free(tampon);
    if (!ok) echec.texte = "the content could not be made";
    return ok;
}


// The temporary files being written (the movie's may be open while the
// others are made), for a signal that must end the program at once: the
// handler can only read these.
struct Provisoire {
    volatile std::sig_atomic_t actif = 0;
    int dossier = -1;
    char nom[48] = {};  // see nom_provisoire: at most 35 characters
};
Provisoire provisoires[8];

// The signals that end a run, kept away while a temporary file is made or
// renamed, so that the name the handler would remove is always the one there.
class SignauxRetenus {
public:
    SignauxRetenus() {
        sigset_t s;
        sigemptyset(&s);
        for (int n : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&s, n);
        pthread_sigmask(SIG_BLOCK, &s, &avant_);
    }
    ~SignauxRetenus() { pthread_sigmask(SIG_SETMASK, &avant_, nullptr); }
    SignauxRetenus(const SignauxRetenus&) = delete;
    SignauxRetenus& operator=(const SignauxRetenus&) = delete;

private:
    sigset_t avant_;
};

// A new file beside the final name, under a short name of its own so that
// any final name up to the system's limit works, which tells the process
// that made it (restes.hpp); `place` is its entry in the table above.
Descripteur creer_provisoire(int dossier, mode_t mode, int& place, Echec& echec) {
    static unsigned compteur = 0;
    place = -1;
    for (int i = 0; i < 8 && place < 0; ++i)
        if (!provisoires[i].actif) place = i;
    if (place < 0) {
        echec.texte = "too many files being written at once";
        return Descripteur();
    }
    for (int essai = 0; essai < 100; ++essai) {
        timespec t{};
        ::clock_gettime(CLOCK_REALTIME, &t);
        std::uint64_t x = static_cast<std::uint64_t>(t.tv_nsec) * 0x9E3779B97F4A7C15u ^ ++compteur;
        const std::string nom = nom_provisoire(PREFIXE_PROVISOIRE, x);
        const SignauxRetenus retenus;
        Descripteur fd(::openat(dossier, nom.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode));
        if (fd.fd() >= 0) {
            std::memcpy(provisoires[place].nom, nom.c_str(), nom.size() + 1);
            provisoires[place].dossier = dossier;
            provisoires[place].actif = 1;
            return fd;
        }
        if (errno != EEXIST) {
            echec.err = errno;
            place = -1;
            return Descripteur();
        }
    }
    echec.err = EEXIST;
    place = -1;
    return Descripteur();
}

void abandonner_provisoire(int& place) {
    if (place < 0) return;
    const SignauxRetenus retenus;
    if (provisoires[place].actif) ::unlinkat(provisoires[place].dossier, provisoires[place].nom, 0);
    provisoires[place].actif = 0;
    place = -1;
}

bool renommer_provisoire(int& place, int dossier, const std::string& nom, Echec& echec) {
    const SignauxRetenus retenus;
    if (::renameat(provisoires[place].dossier, provisoires[place].nom, dossier, nom.c_str()) != 0) {
        echec.err = errno;
        return false;
    }
    provisoires[place].actif = 0;
    place = -1;
    return true;
}

// Gives the new file the old one's owner and mode. EN_PLACE when the owner
// cannot be kept: replacing would take the file from its owner.
enum class Remplacement { FAIT, ECHEC, EN_PLACE };

Remplacement comme_l_ancien(int fd, const struct stat& ancien, Echec& echec) {
    struct stat neuf {};
    if (::fstat(fd, &neuf) != 0) {
        echec.err = errno;
        return Remplacement::ECHEC;
    }
    if ((neuf.st_uid != ancien.st_uid || neuf.st_gid != ancien.st_gid) &&
        ::fchown(fd, ancien.st_uid, ancien.st_gid) != 0) {
        if (errno == EPERM) return Remplacement::EN_PLACE;
        echec.err = errno;
        return Remplacement::ECHEC;
    }
    // After the owner, which clears the set-id bits; those are not kept, as a
    // write by `>` would clear them too.
    if (::fchmod(fd, ancien.st_mode & 0777) != 0) {
        echec.texte = std::string("cannot give the new file the old one's mode: ") + std::strerror(errno);
        return Remplacement::ECHEC;
    }
    return Remplacement::FAIT;
}

// A named pipe's reader, waited for at most the seconds of
// FOURMILIERE_PIPE_TIMEOUT (30 by default), and a second once a signal has
// asked the program to end; false with the reason when none came.
bool attendre_lecteur(const Cible& cible, Descripteur& fd, Echec& echec) {
    const char* v = std::getenv("FOURMILIERE_PIPE_TIMEOUT");
    const std::int64_t permises = (v != nullptr ? entier_decimal(v, 1, 1'000'000) : std::nullopt).value_or(30);
    using horloge = std::chrono::steady_clock;
    auto limite = horloge::now() + std::chrono::seconds(permises);
    bool signal_vu = false;
    for (;;) {
        if (!signal_vu && signal_recu != 0) {
            signal_vu = true;
            limite = std::min(limite, horloge::now() + std::chrono::seconds(1));
        }
        if (horloge::now() >= limite) {
            echec.texte = signal_vu ? "no reader opened the named pipe before the program was asked to end"
                                    : "no reader opened the named pipe within " + std::to_string(permises) +
                                          " s (FOURMILIERE_PIPE_TIMEOUT sets the limit)";
            return false;
        }
        ::poll(nullptr, 0, 20);
        fd = Descripteur(::openat(cible.dossier.fd(), cible.nom.c_str(),
                                  O_WRONLY | O_NOCTTY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        if (fd.fd() >= 0) return true;
        if (errno != ENXIO) {
            echec.err = errno;
            return false;
        }
    }
}

// The file there, opened as `>` would open it (refused when it is not
// writable), into `fd`: replaced by a new file beside it (`provisoire`) when
// it is a regular file of one link, unless the folder takes no new file or
// the owner cannot be kept; written in place otherwise, as `>` would.
// `ancien` is what the file was.
bool ouvrir_existant(const Cible& cible, Descripteur& fd, struct stat& ancien, int& provisoire, Echec& echec) {
    Descripteur existant(::openat(cible.dossier.fd(), cible.nom.c_str(),
                                  O_WRONLY | O_NOCTTY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    // A named pipe with no reader yet: wait for one, as `>` does, but not for ever.
    if (existant.fd() < 0 && errno == ENXIO && S_ISFIFO(cible.etat.st_mode) &&
        !attendre_lecteur(cible, existant, echec))
        return false;
    if (existant.fd() < 0 || ::fstat(existant.fd(), &ancien) != 0) {
        echec.err = errno;
        return false;
    }
    const int drapeaux = ::fcntl(existant.fd(), F_GETFL);
    if (drapeaux >= 0 && (drapeaux & O_NONBLOCK)) ::fcntl(existant.fd(), F_SETFL, drapeaux & ~O_NONBLOCK);
    const bool regulier = S_ISREG(ancien.st_mode);
    if (regulier && ancien.st_nlink == 1) {
        Descripteur neuf = creer_provisoire(cible.dossier.fd(), 0600, provisoire, echec);
        Remplacement r = Remplacement::EN_PLACE;
        if (neuf.fd() >= 0) r = comme_l_ancien(neuf.fd(), ancien, echec);
        // A folder that holds the file but takes no new one (a system folder as /proc) is written in place too.
        else if (echec.err != EACCES && echec.err != EPERM && echec.err != ENOENT) r = Remplacement::ECHEC;
        if (r == Remplacement::ECHEC) return false;
        if (r == Remplacement::FAIT) {
            fd = std::move(neuf);
            return true;
        }
        neuf.fermer();
        abandonner_provisoire(provisoire);
        echec = {};
    }
    if (regulier && ::ftruncate(existant.fd(), 0) != 0) {
        echec.err = errno;
        return false;
    }
    fd = std::move(existant);
    return true;
}

}  // namespace

// ------------------------------------------------------- EcritureEnCours

struct EcritureEnCours::Etat {
    Descripteur dossier;     // the folder of the target, for the rename
    std::string nom;         // the target's name in it
    int provisoire = -1;     // the entry of the temporary file; -1: written in place
    struct stat ancien {};   // the file replaced, if any
};

EcritureEnCours::EcritureEnCours() = default;
EcritureEnCours::~EcritureEnCours() { abandonner(); }

bool EcritureEnCours::ouvrir(const std::string& chemin, std::string& erreur) {
    abandonner();
    chemin_ = chemin;
    if (chemin == "-") {
        flux_ = stdout;
        return true;
    }
    Echec echec;
    Cible cible;
    Descripteur fd;
    etat_ = std::make_unique<Etat>();
    const auto echoue = [&] {
        erreur = message_echec(chemin, echec);
        abandonner();
        return false;
    };
    if (!resoudre_chemin(chemin, cible, echec)) return echoue();
    if (cible.sorte == Cible::DESCRIPTEUR) {
        // The process's own descriptor, written where it stands (appended
        // when it appends), never reopened.
        fd = Descripteur(::fcntl(cible.descripteur, F_DUPFD_CLOEXEC, 0));
        if (fd.fd() < 0) {
            echec.err = errno;
            return echoue();
        }
    } else if (cible.sorte == Cible::NOUVEAU) {
        fd = creer_provisoire(cible.dossier.fd(), 0666, etat_->provisoire, echec);
        if (fd.fd() < 0) return echoue();
    } else if (!ouvrir_existant(cible, fd, etat_->ancien, etat_->provisoire, echec)) {
        return echoue();
    }
    etat_->dossier = std::move(cible.dossier);
    etat_->nom = cible.nom;
    flux_ = ::fdopen(fd.fd(), "wb");
    if (flux_ == nullptr) {
        echec.err = errno;
        return echoue();
    }
    (void)fd.liberer();
    return true;
}

bool EcritureEnCours::valider(std::string& erreur, int echec_ecriture) {
    if (flux_ == nullptr) {
        erreur = "cannot write " + texte_affichable(chemin_) + ": it is not open";
        return false;
    }
    std::FILE* const f = flux_;
    flux_ = nullptr;
    if (f == stdout) {
        const bool ok = echec_ecriture == 0 && std::fflush(stdout) == 0;
        if (!ok)
            erreur = std::string("cannot write to the standard output: ") +
                     std::strerror(echec_ecriture ? echec_ecriture : errno ? errno : EIO);
        return ok;
    }
    Echec echec;
    echec.err = echec_ecriture;
    if (echec.err == 0 && std::fflush(f) != 0) echec.err = errno ? errno : EIO;
    // On the disk before the rename, so that the name never leads to half a file.
    if (echec.err == 0 && etat_->provisoire >= 0 && ::fsync(::fileno(f)) != 0 && errno != EINVAL)
        echec.err = errno;
    if (std::fclose(f) != 0 && echec.err == 0) echec.err = errno ? errno : EIO;
    if (echec.err == 0 && etat_->provisoire >= 0) {
        if (!renommer_provisoire(etat_->provisoire, etat_->dossier.fd(), etat_->nom, echec))
            abandonner_provisoire(etat_->provisoire);
    }
    if (echec.err != 0 || !echec.texte.empty()) {
        erreur = message_echec(chemin_, echec);
        abandonner();
        return false;
    }
    etat_.reset();
    return true;
}

void EcritureEnCours::abandonner() {
    if (flux_ != nullptr && flux_ != stdout) std::fclose(flux_);
    flux_ = nullptr;
    if (etat_) abandonner_provisoire(etat_->provisoire);
    etat_.reset();
}

// ------------------------------------------------------------ the rest

std::string texte_affichable(const std::string& brut) {
    std::string r;
    for (const unsigned char c : brut) {
        if (c < 0x20 || c == 0x7F) {
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            r += hex;
        } else {
            r += static_cast<char>(c);
        }
    }
    return r;
}

void effacer_provisoire() {
    for (Provisoire& p : provisoires) {
        if (p.actif) ::unlinkat(p.dossier, p.nom, 0);
        p.actif = 0;
    }
}

bool ecrire_sur(const std::string& chemin, const Ecrivain& ecrire, std::string& erreur) {
    // Made in memory first: a failure of its own never touches the target.
    std::string contenu;
    Echec echec;
    if (!produire(ecrire, contenu, echec)) {
        erreur = message_echec(chemin, echec);
        return false;
    }
    EcritureEnCours e;
    if (!e.ouvrir(chemin, erreur)) return false;
    const bool ok = std::fwrite(contenu.data(), 1, contenu.size(), e.flux()) == contenu.size();
    return e.valider(erreur, ok ? 0 : (errno ? errno : EIO));
}

bool ecrire_texte_sur(const std::string& chemin, const std::string& contenu, std::string& erreur) {
    return ecrire_sur(
        chemin, [&contenu](std::FILE* f) { return std::fwrite(contenu.data(), 1, contenu.size(), f) == contenu.size(); },
        erreur);
}

}  // namespace fm
