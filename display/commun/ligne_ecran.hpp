#pragma once
// The line of the number entry as the text screen shows it, for the window
// and the page alike: typed at the text position, in the text colours, like
// the PC's console echo; Backspace gives back what the cell held before. The
// last column stays free: the line never wraps, and keys typed past the row
// are kept unseen (EditeurLigne).
#include <string>

#include "display/commun/editeur_ligne.hpp"
#include "platform/plateforme.hpp"

namespace fm {

class LigneEcran {
public:
    // From the text position as it stands.
    LigneEcran();

    // One byte of the keyboard queue, shown on the text screen: true when
    // Enter has completed the line.
    bool touche(int code);

    // The whole line typed, the part past the row included.
    const std::string& ligne() const { return editeur_.ligne(); }

private:
    void effacer_un();

    int ligne_texte_;
    Cellule avant_[COLONNES_TEXTE];
    EditeurLigne editeur_;
};

}  // namespace fm
