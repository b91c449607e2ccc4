/*
 * Applies one key at a time to a line of bounded length and reports what was written, erased or
 * validated.
 */
#include "display/fenetre/editeur_ligne.hpp"

namespace fm {

EditeurLigne::Effet EditeurLigne::touche(int code) {
    Effet effet;
    if (code == TOUCHE_ENTREE) {
        // The text stays in ligne_: Enter does not clear it.
        effet.validee = true;
    } else if (code == TOUCHE_RETOUR_ARRIERE) {
        if (!ligne_.empty()) {
            ligne_.pop_back();
            effet.effaces = 1;
        }
    } else if (code == TOUCHE_ECHAP) {
        // Counted before clear(), which would leave 0.
        effet.effaces = static_cast<int>(ligne_.size());
        ligne_.clear();
    } else if (code >= 0x20 && static_cast<int>(ligne_.size()) < place_) {
        // Reached only with room left: at place_ characters, further ones are dropped.
        effet.ecrit = static_cast<char>(code);
        ligne_ += effet.ecrit;
    }
    return effet;
}

}  // namespace fm
