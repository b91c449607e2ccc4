#pragma once
// The one way the program writes a file.
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace fm {

// What writes an output's bytes to the stream it is given; false when it failed.
using Ecrivain = std::function<bool(std::FILE*)>;

// Writes what `ecrire` produces to `chemin` as a shell's `>` would, without
// ever leaving half a file where that can be helped: "-" is the standard
// output; a symbolic link is followed as the system follows it for this user
// (not one that another user left in a sticky folder open to all); a pipe, a
// terminal, a device or a descriptor of the process (/dev/stdout, /dev/fd/N)
// is written in place; a regular file, or a new one, is written beside its
// target under a short temporary name and renamed into place, with the old
// file's mode and owner. A regular file is written in place when replacing it
// would change it in a way `>` does not: when it has other hard links, when
// its owner cannot be kept, or when its folder takes no new file.
// On failure `erreur` says why.
bool ecrire_sur(const std::string& chemin, const Ecrivain& ecrire, std::string& erreur);
// The same for a text made beforehand.
bool ecrire_texte_sur(const std::string& chemin, const std::string& texte, std::string& erreur);

// The same path for a file written as the run goes (the movie): ouvrir()
// opens it as ecrire_sur would (beside its target, or in place where `>`
// would write in place), valider() puts it in place. Given up, or destroyed
// before valider(), it leaves no temporary file; "-" is the standard output.
class EcritureEnCours {
public:
    EcritureEnCours();
    EcritureEnCours(const EcritureEnCours&) = delete;
    EcritureEnCours& operator=(const EcritureEnCours&) = delete;
    ~EcritureEnCours();

    bool ouvrir(const std::string& chemin, std::string& erreur);
    // The stream to write to; null when not open.
    std::FILE* flux() const { return flux_; }
    // Closes and puts the file in place. `echec` is the errno of a write
    // that already failed (0: none): the file is then given up.
    bool valider(std::string& erreur, int echec = 0);
    // Closes and removes what was written beside the target.
    void abandonner();

private:
    struct Etat;
    std::string chemin_;  // as given, for the messages
    std::FILE* flux_ = nullptr;
    std::unique_ptr<Etat> etat_;
};

// An output asked for: the option that names it, and its path.
struct SortieDemandee {
    std::string option;
    std::string chemin;
};

// The checks made before a run: every output can be written (status 1 when
// one cannot), and no two of them, nor one of them and the standard output
// while another goes to "-", are the same file (status 2, a bad command line).
// 0 when all is well; otherwise `erreur` says why, in one line.
int verifier_sorties(const std::vector<SortieDemandee>& sorties, std::string& erreur);

// A text as a message shows it: control characters as \xNN, so that a name
// or an argument cannot drive the terminal that reads the message.
std::string texte_affichable(const std::string& texte);

// Removes the temporary file being written, if any. Safe in a signal handler.
void effacer_provisoire();

}  // namespace fm
