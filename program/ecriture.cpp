#include "program/ecriture.hpp"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <utility>

namespace fm {

namespace {

#if defined(O_PATH) && !defined(__EMSCRIPTEN__)
// A folder opened only to walk through it: no read permission needed.
constexpr int OUVERTURE_DOSSIER = O_PATH | O_DIRECTORY | O_CLOEXEC;
#else
constexpr int OUVERTURE_DOSSIER = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
#endif

// As many symbolic links as the system follows in one path.
constexpr int LIENS_MAX = 40;

// A descriptor closed when it goes out of scope.
class Descripteur {
public:
    explicit Descripteur(int fd = -1) : fd_(fd) {}
    Descripteur(Descripteur&& autre) noexcept : fd_(std::exchange(autre.fd_, -1)) {}
    Descripteur& operator=(Descripteur&& autre) noexcept {
        if (this != &autre) {
            fermer();
            fd_ = std::exchange(autre.fd_, -1);
        }
        return *this;
    }
    Descripteur(const Descripteur&) = delete;
    Descripteur& operator=(const Descripteur&) = delete;
    ~Descripteur() { fermer(); }
    int fd() const { return fd_; }
    // Gives the descriptor up to its new owner.
    int liberer() { return std::exchange(fd_, -1); }
    // Closes it now; false with errno set when the close failed.
    bool fermer() {
        if (fd_ < 0) return true;
        const int fd = std::exchange(fd_, -1);
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

// Where a path leads once its symbolic links are followed.
struct Cible {
    enum Sorte { NOUVEAU, EXISTANT, DESCRIPTEUR } sorte = NOUVEAU;
    Descripteur dossier;  // the folder that holds the last name (NOUVEAU, EXISTANT)
    std::string nom;      // that name
    struct stat etat {};  // EXISTANT: the file; DESCRIPTEUR: what the descriptor holds
    int descripteur = -1; // DESCRIPTEUR: the process's own descriptor
};

// Why a path cannot be written: errno, or a sentence of its own.
struct Echec {
    int err = 0;
    std::string texte;
};

std::string message(const std::string& chemin, const Echec& e) {
    return "cannot write " + texte_affichable(chemin) + ": " +
           (e.texte.empty() ? std::string(std::strerror(e.err ? e.err : EIO)) : e.texte);
}

// Is this folder the one that lists the process's own descriptors
// (/proc/self/fd, which /dev/fd and /dev/stdout lead to)?
bool dossier_des_descripteurs(int dossier) {
    struct stat d {};
    if (::fstat(dossier, &d) != 0) return false;
    for (const char* p : {"/proc/self/fd", "/proc/thread-self/fd"}) {
        struct stat s {};
        if (::stat(p, &s) == 0 && s.st_dev == d.st_dev && s.st_ino == d.st_ino) return true;
    }
    return false;
}

// The kernel's rule for links in sticky folders open to all (such as /tmp):
// such a link is followed only when it belongs to the user or to the folder's
// owner, so that nobody can aim another user's output at a file of theirs.
bool lien_permis(int dossier, const struct stat& lien) {
    struct stat d {};
    if (::fstat(dossier, &d) != 0) return false;
    const bool ouvert_et_collant = (d.st_mode & S_ISVTX) && (d.st_mode & S_IWOTH);
    return !ouvert_et_collant || lien.st_uid == d.st_uid || lien.st_uid == ::geteuid();
}

// The names of a path, the first one last, so that the walk pops them in order.
void empiler_noms(const std::string& chemin, std::vector<std::string>& pile) {
    std::vector<std::string> noms;
    std::size_t debut = 0;
    while (debut <= chemin.size()) {
        const std::size_t barre = chemin.find('/', debut);
        const std::size_t fin = barre == std::string::npos ? chemin.size() : barre;
        if (fin > debut) noms.push_back(chemin.substr(debut, fin - debut));
        if (barre == std::string::npos) break;
        debut = barre + 1;
    }
    pile.insert(pile.end(), noms.rbegin(), noms.rend());
}

// Follows `chemin` one name at a time, as the system would for this user.
bool resoudre(const std::string& chemin, Cible& cible, Echec& echec) {
    if (chemin.empty()) {
        echec.err = ENOENT;
        return false;
    }
    Descripteur courant(::open(chemin.front() == '/' ? "/" : ".", OUVERTURE_DOSSIER));
    if (courant.fd() < 0) {
        echec.err = errno;
        return false;
    }
    std::vector<std::string> pile;
    empiler_noms(chemin, pile);
    // A path that ends in a slash or in . or .. names a folder.
    bool dossier_voulu = chemin.back() == '/';
    int liens = 0;
    while (!pile.empty()) {
        const std::string nom = std::move(pile.back());
        pile.pop_back();
        const bool dernier = pile.empty();
        if (nom == "." || (dernier && nom == "..")) {
            if (dernier) dossier_voulu = true;
            if (nom == ".") continue;
        }
        if (dernier && dossier_voulu) {
            echec.err = EISDIR;
            return false;
        }
        struct stat etat {};
        if (::fstatat(courant.fd(), nom.c_str(), &etat, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno == ENOENT && dernier) {
                if (dossier_des_descripteurs(courant.fd())) {
                    echec.texte = "there is no open descriptor " + texte_affichable(nom);
                    return false;
                }
                cible.sorte = Cible::NOUVEAU;
                cible.dossier = std::move(courant);
                cible.nom = nom;
                return true;
            }
            echec.err = errno;
            return false;
        }
        if (S_ISLNK(etat.st_mode)) {
            if (dernier && dossier_des_descripteurs(courant.fd())) {
                // /dev/stdout, /dev/fd/N: the descriptor itself, written where
                // it stands (appended when it appends), never reopened.
                char* fin = nullptr;
                errno = 0;
                const long n = std::strtol(nom.c_str(), &fin, 10);
                const int drapeaux = errno == 0 && *fin == '\0' && n >= 0 && n <= INT32_MAX
                                         ? ::fcntl(static_cast<int>(n), F_GETFL)
                                         : -1;
                if (drapeaux < 0) {
                    echec.texte = "there is no open descriptor " + texte_affichable(nom);
                    return false;
                }
                if ((drapeaux & O_ACCMODE) == O_RDONLY) {
                    echec.texte = "descriptor " + nom + " is open for reading only";
                    return false;
                }
                cible.sorte = Cible::DESCRIPTEUR;
                cible.descripteur = static_cast<int>(n);
                if (::fstat(cible.descripteur, &cible.etat) != 0) {
                    echec.err = errno;
                    return false;
                }
                return true;
            }
            if (++liens > LIENS_MAX) {
                echec.err = ELOOP;
                return false;
            }
            if (!lien_permis(courant.fd(), etat)) {
                echec.texte = "the symbolic link " + texte_affichable(nom) +
                              " is in a sticky folder open to all and belongs to another "
                              "user: it is not followed";
                return false;
            }
            std::vector<char> lien(static_cast<std::size_t>(etat.st_size > 0 ? etat.st_size : 0) + 4096);
            const ssize_t n = ::readlinkat(courant.fd(), nom.c_str(), lien.data(), lien.size());
            if (n < 0) {
                echec.err = errno;
                return false;
            }
            if (n == 0 || static_cast<std::size_t>(n) >= lien.size()) {
                echec.err = n == 0 ? ENOENT : ENAMETOOLONG;
                return false;
            }
            const std::string suite(lien.data(), static_cast<std::size_t>(n));
            if (suite.front() == '/') {
                courant = Descripteur(::open("/", OUVERTURE_DOSSIER));
                if (courant.fd() < 0) {
                    echec.err = errno;
                    return false;
                }
            }
            if (dernier && suite.back() == '/') dossier_voulu = true;
            empiler_noms(suite, pile);
            if (pile.empty()) {
                // The link names "/" itself.
                echec.err = EISDIR;
                return false;
            }
            continue;
        }
        if (dernier) {
            if (S_ISDIR(etat.st_mode)) {
                echec.err = EISDIR;
                return false;
            }
            cible.sorte = Cible::EXISTANT;
            cible.dossier = std::move(courant);
            cible.nom = nom;
            cible.etat = etat;
            return true;
        }
        if (!S_ISDIR(etat.st_mode)) {
            echec.err = ENOTDIR;
            return false;
        }
        Descripteur suivant(::openat(courant.fd(), nom.c_str(), OUVERTURE_DOSSIER | O_NOFOLLOW));
        if (suivant.fd() < 0) {
            echec.err = errno;
            return false;
        }
        courant = std::move(suivant);
    }
    // Only "." names: a folder.
    echec.err = EISDIR;
    return false;
}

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
    char nom[32] = {};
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
// any final name up to the system's limit works; `place` is its entry in
// the table above.
Descripteur creer_provisoire(int dossier, mode_t mode, int& place, Echec& echec) {
    static unsigned compteur = 0;
    const char chiffres[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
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
        std::uint64_t x = static_cast<std::uint64_t>(t.tv_nsec) * 0x9E3779B97F4A7C15u ^
                          static_cast<std::uint64_t>(::getpid()) << 20 ^ ++compteur;
        char nom[sizeof provisoires[0].nom];
        std::memcpy(nom, ".fourmiliere-", 13);
        for (int i = 0; i < 6; ++i, x /= 62) nom[13 + i] = chiffres[x % 62];
        nom[19] = '\0';
        const SignauxRetenus retenus;
        Descripteur fd(::openat(dossier, nom, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode));
        if (fd.fd() >= 0) {
            std::memcpy(provisoires[place].nom, nom, sizeof nom);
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

// What a target is, to tell two outputs that are the same file.
struct Identite {
    bool connue = false;
    dev_t dev = 0;
    ino_t ino = 0;
    std::string nom;  // a new file: the name in its folder
    bool partageable = false;  // a terminal or /dev/null: two outputs may share it
};

bool meme(const Identite& a, const Identite& b) {
    return a.connue && b.connue && !a.partageable && a.dev == b.dev && a.ino == b.ino &&
           a.nom == b.nom;
}

Identite identite_etat(const struct stat& e) {
    Identite i;
    i.connue = true;
    i.dev = e.st_dev;
    i.ino = e.st_ino;
    i.partageable = S_ISCHR(e.st_mode);
    return i;
}

}  // namespace

// ------------------------------------------------------- EcritureEnCours

struct EcritureEnCours::Etat {
    Descripteur dossier;     // the folder of the target, for the rename
    std::string nom;         // the target's name in it
    int provisoire = -1;     // the entry of the temporary file; -1: written in place
    struct stat ancien {};   // the file replaced, if any
    bool remplace = false;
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
        erreur = message(chemin, echec);
        abandonner();
        return false;
    };
    if (!resoudre(chemin, cible, echec)) return echoue();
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
    } else {
        // The file as `>` would open it: refused when it is not writable.
        Descripteur existant(::openat(cible.dossier.fd(), cible.nom.c_str(),
                                      O_WRONLY | O_NOCTTY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        // A named pipe with no reader yet: wait for one, as `>` does.
        if (existant.fd() < 0 && errno == ENXIO && S_ISFIFO(cible.etat.st_mode))
            existant = Descripteur(::openat(cible.dossier.fd(), cible.nom.c_str(),
                                            O_WRONLY | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC));
        if (existant.fd() < 0 || ::fstat(existant.fd(), &etat_->ancien) != 0) {
            echec.err = errno;
            return echoue();
        }
        const int drapeaux = ::fcntl(existant.fd(), F_GETFL);
        if (drapeaux >= 0 && (drapeaux & O_NONBLOCK)) ::fcntl(existant.fd(), F_SETFL, drapeaux & ~O_NONBLOCK);
        const bool regulier = S_ISREG(etat_->ancien.st_mode);
        if (regulier && etat_->ancien.st_nlink == 1) {
            // Replaced, unless the folder takes no new file or the owner
            // cannot be kept: then written in place, as `>` would.
            Descripteur neuf = creer_provisoire(cible.dossier.fd(), 0600, etat_->provisoire, echec);
            Remplacement r = Remplacement::EN_PLACE;
            if (neuf.fd() >= 0) r = comme_l_ancien(neuf.fd(), etat_->ancien, echec);
            else if (echec.err != EACCES && echec.err != EPERM) r = Remplacement::ECHEC;
            if (r == Remplacement::ECHEC) return echoue();
            if (r == Remplacement::FAIT) {
                fd = std::move(neuf);
                etat_->remplace = true;
            } else {
                neuf.fermer();
                abandonner_provisoire(etat_->provisoire);
                echec = {};
            }
        }
        if (fd.fd() < 0) {
            if (regulier && ::ftruncate(existant.fd(), 0) != 0) {
                echec.err = errno;
                return echoue();
            }
            fd = std::move(existant);
        }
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
        erreur = message(chemin_, echec);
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

std::string texte_affichable(const std::string& texte) {
    std::string r;
    for (const unsigned char c : texte) {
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
        erreur = message(chemin, echec);
        return false;
    }
    EcritureEnCours e;
    if (!e.ouvrir(chemin, erreur)) return false;
    const bool ok = std::fwrite(contenu.data(), 1, contenu.size(), e.flux()) == contenu.size();
    return e.valider(erreur, ok ? 0 : (errno ? errno : EIO));
}

int verifier_sorties(const std::vector<SortieDemandee>& sorties, std::string& erreur) {
    std::vector<Identite> identites;
    Identite sortie_standard;
    struct stat e {};
    if (::fstat(STDOUT_FILENO, &e) == 0) sortie_standard = identite_etat(e);
    for (const SortieDemandee& s : sorties) {
        if (s.chemin == "-") {
            if (::fcntl(STDOUT_FILENO, F_GETFL) < 0) {
                erreur = s.option + " -: the standard output is closed";
                return 1;
            }
            identites.push_back(sortie_standard);
            continue;
        }
        Cible cible;
        Echec echec;
        bool ok = resoudre(s.chemin, cible, echec);
        Identite id;
        if (ok) {
            switch (cible.sorte) {
            case Cible::DESCRIPTEUR:
                id = identite_etat(cible.etat);
                break;
            case Cible::EXISTANT:
                id = identite_etat(cible.etat);
                // The file must be one `>` would write.
                if (::faccessat(cible.dossier.fd(), cible.nom.c_str(), W_OK, AT_EACCESS) != 0) {
                    echec.err = errno;
                    ok = false;
                }
                break;
            case Cible::NOUVEAU:
                if (::fstat(cible.dossier.fd(), &e) == 0) id = identite_etat(e);
                id.nom = cible.nom;
                id.partageable = false;
                if (::faccessat(cible.dossier.fd(), ".", W_OK | X_OK, AT_EACCESS) != 0) {
                    echec.err = errno;
                    ok = false;
                }
                break;
            }
        }
        if (!ok) {
            erreur = message(s.chemin, echec);
            return 1;
        }
        identites.push_back(id);
    }
    for (std::size_t i = 0; i < sorties.size(); ++i) {
        for (std::size_t j = 0; j < i; ++j) {
            if (!meme(identites[i], identites[j])) continue;
            const bool standard = sorties[i].chemin == "-" || sorties[j].chemin == "-";
            erreur = sorties[j].option + " " + texte_affichable(sorties[j].chemin) + " and " +
                     sorties[i].option + " " + texte_affichable(sorties[i].chemin) +
                     (standard ? " are the same file (the one behind the standard output)"
                               : " are the same file") +
                     ": one would be lost";
            return 2;
        }
    }
    return 0;
}

}  // namespace fm
