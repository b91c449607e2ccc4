// Built when the window backend is not: every run needs --headless.
#include "display/fenetre.hpp"

namespace fm {

std::unique_ptr<Affichage> ouvrir_fenetre(const ReglagesFenetre&, std::string& erreur, bool&) {
    erreur = "no display is available in this build";
    return nullptr;
}

}  // namespace fm
