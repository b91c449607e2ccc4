#include "display/commun/editeur_ligne.hpp"

#include <algorithm>

#include "platform/affichage.hpp"

namespace fm {

EditeurLigne::Effet EditeurLigne::touche(int code) {
    Effet effet;
    const std::size_t place = static_cast<std::size_t>(place_ > 0 ? place_ : 0);
    if (code == TOUCHE_ENTREE) {
        effet.validee = true;
    } else if (code == TOUCHE_RETOUR_ARRIERE) {
        if (!ligne_.empty()) {
            effet.effaces = ligne_.size() <= place ? 1 : 0;
            ligne_.pop_back();
        }
    } else if (code == TOUCHE_ECHAP) {
        effet.effaces = static_cast<int>(std::min(ligne_.size(), place));
        ligne_.clear();
    } else if (code >= 0x20) {
        // Past the row the key is still part of the line, unseen, so that the
        // line is judged whole: "5", spaces and "x" is no 5. One more than
        // the longest line is enough for the entry to refuse it.
        if (ligne_.size() < place) effet.ecrit = static_cast<char>(code);
        if (ligne_.size() <= LIGNE_SAISIE_MAX) ligne_ += static_cast<char>(code);
    }
    return effet;
}

}  // namespace fm
