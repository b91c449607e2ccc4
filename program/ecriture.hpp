#pragma once
// The one way the program writes a file.
#include <cstdio>
#include <string>

namespace fm {

// Writes through `ecrire` to a file beside `chemin`, then renames it into
// place, so that a failed write never leaves a half-written file; "-" is the
// standard output. On failure `erreur` says why.
bool ecrire_sur(const std::string& chemin, bool (*ecrire)(std::FILE*), std::string& erreur);

// The same path for a file written as the run goes (the movie): ouvrir()
// opens it beside its target, valider() puts it in place. Given up, or
// destroyed before valider(), it leaves nothing. "-" is the standard output;
// a pipe or a device is written in place, as ecrire_sur does.
class EcritureEnCours {
public:
    EcritureEnCours() = default;
    EcritureEnCours(const EcritureEnCours&) = delete;
    EcritureEnCours& operator=(const EcritureEnCours&) = delete;
    ~EcritureEnCours() { abandonner(); }

    bool ouvrir(const std::string& chemin, std::string& erreur);
    // The stream to write to; null when not open.
    std::FILE* flux() const { return flux_; }
    // Closes and puts the file in place. `echec` is the errno of a write
    // that already failed (0: none): the file is then given up.
    bool valider(std::string& erreur, int echec = 0);
    // Closes and removes what was written beside the target.
    void abandonner();

private:
    std::string chemin_;      // as given, for the messages
    std::string cible_;       // the file it names, links followed
    std::string provisoire_;  // beside it; empty when written in place
    std::FILE* flux_ = nullptr;
};

}  // namespace fm
