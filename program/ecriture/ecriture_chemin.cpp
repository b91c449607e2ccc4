#include "program/ecriture/ecriture_chemin.hpp"

#include <fcntl.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <vector>

#include "program/ecriture/decimal.hpp"
#include "program/ecriture/ecriture.hpp"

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

// The walk along a path: the folder reached and the names still to follow.
struct Parcours {
    Descripteur courant;
    std::vector<std::string> pile;
    // A path that ends in a slash or in . or .. names a folder.
    bool dossier_voulu = false;
    int liens = 0;
};

// The walk starts again from the root (an absolute path or link) or from the
// current folder.
bool partir_de(Parcours& p, bool racine, Echec& echec) {
    p.courant = Descripteur(::open(racine ? "/" : ".", OUVERTURE_DOSSIER));
    if (p.courant.fd() >= 0) return true;
    echec.err = errno;
    return false;
}

// The last name is not there (`err` is why): a new file in the folder
// reached, unless that folder lists the process's descriptors.
bool absent(Parcours& p, const std::string& nom, bool dernier, int err, Cible& cible, Echec& echec) {
    if (err != ENOENT || !dernier) {
        echec.err = err;
        return false;
    }
    if (dossier_des_descripteurs(p.courant.fd())) {
        echec.texte = "there is no open descriptor " + texte_affichable(nom);
        return false;
    }
    cible.sorte = Cible::NOUVEAU;
    cible.dossier = std::move(p.courant);
    cible.nom = nom;
    return true;
}

// /dev/stdout, /dev/fd/N: the descriptor itself, written where it stands
// (appended when it appends), never reopened.
bool descripteur_du_processus(const std::string& nom, Cible& cible, Echec& echec) {
    const auto n = entier_decimal(nom, 0, INT32_MAX);
    const int drapeaux = n ? ::fcntl(static_cast<int>(*n), F_GETFL) : -1;
    if (drapeaux < 0) {
        echec.texte = "there is no open descriptor " + texte_affichable(nom);
        return false;
    }
    if ((drapeaux & O_ACCMODE) == O_RDONLY) {
        echec.texte = "descriptor " + nom + " is open for reading only";
        return false;
    }
    cible.sorte = Cible::DESCRIPTEUR;
    cible.descripteur = static_cast<int>(*n);
    if (::fstat(cible.descripteur, &cible.etat) != 0) {
        echec.err = errno;
        return false;
    }
    return true;
}

// The link `nom` of the folder reached: what it holds goes before the names
// left to follow.
bool suivre_lien(Parcours& p, const std::string& nom, const struct stat& etat, bool dernier, Echec& echec) {
    if (++p.liens > LIENS_MAX) {
        echec.err = ELOOP;
        return false;
    }
    if (!lien_permis(p.courant.fd(), etat)) {
        echec.texte = "the symbolic link " + texte_affichable(nom) +
                      " is in a sticky folder open to all and belongs to another "
                      "user: it is not followed";
        return false;
    }
    std::vector<char> lien(static_cast<std::size_t>(etat.st_size > 0 ? etat.st_size : 0) + 4096);
    const ssize_t n = ::readlinkat(p.courant.fd(), nom.c_str(), lien.data(), lien.size());
    if (n < 0) {
        echec.err = errno;
        return false;
    }
    if (n == 0 || static_cast<std::size_t>(n) >= lien.size()) {
        echec.err = n == 0 ? ENOENT : ENAMETOOLONG;
        return false;
    }
    const std::string suite(lien.data(), static_cast<std::size_t>(n));
    if (suite.front() == '/' && !partir_de(p, true, echec)) return false;
    if (dernier && suite.back() == '/') p.dossier_voulu = true;
    empiler_noms(suite, p.pile);
    if (p.pile.empty()) {
        // The link names "/" itself.
        echec.err = EISDIR;
        return false;
    }
    return true;
}

// The last name, found and no link: an existing file, not a folder.
bool existant(Parcours& p, const std::string& nom, const struct stat& etat, Cible& cible, Echec& echec) {
    if (S_ISDIR(etat.st_mode)) {
        echec.err = EISDIR;
        return false;
    }
    cible.sorte = Cible::EXISTANT;
    cible.dossier = std::move(p.courant);
    cible.nom = nom;
    cible.etat = etat;
    return true;
}

// A name before the last, found and no link: the folder the walk goes into.
bool entrer(Parcours& p, const std::string& nom, const struct stat& etat, Echec& echec) {
    if (!S_ISDIR(etat.st_mode)) {
        echec.err = ENOTDIR;
        return false;
    }
    Descripteur suivant(::openat(p.courant.fd(), nom.c_str(), OUVERTURE_DOSSIER | O_NOFOLLOW));
    if (suivant.fd() < 0) {
        echec.err = errno;
        return false;
    }
    p.courant = std::move(suivant);
    return true;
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

// What the output `s` leads to, checked as `>` would find it: 0, or 1 with
// the line that says why it cannot be written.
int identite_sortie(const SortieDemandee& s, const Identite& sortie_standard, Identite& id,
                    std::string& erreur) {
    if (s.chemin == "-") {
        const int drapeaux = ::fcntl(STDOUT_FILENO, F_GETFL);
        if (drapeaux < 0 || (drapeaux & O_ACCMODE) == O_RDONLY) {
            erreur = s.option + " -: the standard output is " + (drapeaux < 0 ? "closed" : "open for reading only");
            return 1;
        }
        id = sortie_standard;
        return 0;
    }
    Cible cible;
    Echec echec;
    bool ok = resoudre_chemin(s.chemin, cible, echec);
    if (ok) {
        struct stat e {};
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
    if (ok) return 0;
    erreur = message_echec(s.chemin, echec);
    return 1;
}

}  // namespace

bool creer_dossier(const std::string& chemin, Echec& echec) {
    if (chemin.empty()) {
        echec.err = ENOENT;
        return false;
    }
    Parcours p;
    if (!partir_de(p, chemin.front() == '/', echec)) return false;
    empiler_noms(chemin, p.pile);
    while (!p.pile.empty()) {
        const std::string nom = std::move(p.pile.back());
        p.pile.pop_back();
        if (nom == ".") continue;
        struct stat etat {};
        if (::fstatat(p.courant.fd(), nom.c_str(), &etat, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno != ENOENT || (::mkdirat(p.courant.fd(), nom.c_str(), 0777) != 0 && errno != EEXIST) ||
                ::fstatat(p.courant.fd(), nom.c_str(), &etat, AT_SYMLINK_NOFOLLOW) != 0) {
                echec.err = errno;
                return false;
            }
        }
        if (S_ISLNK(etat.st_mode)) {
            if (!suivre_lien(p, nom, etat, false, echec)) return false;
            continue;
        }
        if (!entrer(p, nom, etat, echec)) return false;
    }
    return true;
}

std::string message_echec(const std::string& chemin, const Echec& e) {
    return "cannot write " + texte_affichable(chemin) + ": " +
           (e.texte.empty() ? std::string(std::strerror(e.err ? e.err : EIO)) : e.texte);
}

bool resoudre_chemin(const std::string& chemin, Cible& cible, Echec& echec) {
    if (chemin.empty()) {
        echec.err = ENOENT;
        return false;
    }
    Parcours p;
    if (!partir_de(p, chemin.front() == '/', echec)) return false;
    empiler_noms(chemin, p.pile);
    p.dossier_voulu = chemin.back() == '/';
    while (!p.pile.empty()) {
        const std::string nom = std::move(p.pile.back());
        p.pile.pop_back();
        const bool dernier = p.pile.empty();
        if (nom == "." || (dernier && nom == "..")) {
            if (dernier) p.dossier_voulu = true;
            if (nom == ".") continue;
        }
        if (dernier && p.dossier_voulu) {
            echec.err = EISDIR;
            return false;
        }
        struct stat etat {};
        if (::fstatat(p.courant.fd(), nom.c_str(), &etat, AT_SYMLINK_NOFOLLOW) != 0)
            return absent(p, nom, dernier, errno, cible, echec);
        if (S_ISLNK(etat.st_mode)) {
            if (dernier && dossier_des_descripteurs(p.courant.fd()))
                return descripteur_du_processus(nom, cible, echec);
            if (!suivre_lien(p, nom, etat, dernier, echec)) return false;
        } else if (dernier) {
            return existant(p, nom, etat, cible, echec);
        } else if (!entrer(p, nom, etat, echec)) {
            return false;
        }
    }
    // Only "." names: a folder.
    echec.err = EISDIR;
    return false;
}

int verifier_sorties(const std::vector<SortieDemandee>& sorties, std::string& erreur) {
    Identite sortie_standard;
    struct stat e {};
    if (::fstat(STDOUT_FILENO, &e) == 0) sortie_standard = identite_etat(e);
    std::vector<Identite> identites(sorties.size());
    for (std::size_t i = 0; i < sorties.size(); ++i)
        if (const int statut = identite_sortie(sorties[i], sortie_standard, identites[i], erreur)) return statut;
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
