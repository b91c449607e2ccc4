#pragma once
// Where an output's path leads, followed one name at a time as the system
// would follow it for this user: what the write (ecriture.cpp) and the checks
// before the run (verifier_sorties) start from.
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <utility>

namespace fm {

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

// "cannot write PATH: why".
std::string message_echec(const std::string& chemin, const Echec& e);

// Makes the folder `chemin` and the folders above it that are missing
// (as mkdir -p), its names followed as resoudre_chemin follows them: another
// user's link in a sticky folder open to all is not followed.
bool creer_dossier(const std::string& chemin, Echec& echec);

// Follows `chemin` one name at a time, as the system would for this user.
bool resoudre_chemin(const std::string& chemin, Cible& cible, Echec& echec);

}  // namespace fm
