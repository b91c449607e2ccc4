/*
 * Hands each key to the line editor, then plays the effect it returns on the text screen, erased
 * cells coming from a row copy taken at construction.
 */
#include "display/commun/ligne_ecran.hpp"

#include <cstdint>
#include <cstring>

namespace fm {

// Up to the last column but one.
LigneEcran::LigneEcran() : ligne_texte_(ligne_texte), editeur_(COLONNES_TEXTE - colonne_texte) {
    std::memcpy(avant_, texte[ligne_texte_ - 1], sizeof avant_);
}

void LigneEcran::effacer_un() {
    _settextposition(static_cast<std::int16_t>(ligne_texte_), static_cast<std::int16_t>(colonne_texte - 1));
    // The move comes first: colonne_texte, counted from 1, then names the cell to restore.
    texte[ligne_texte_ - 1][colonne_texte - 1] = avant_[colonne_texte - 1];
}

bool LigneEcran::touche(int code) {
    const EditeurLigne::Effet effet = editeur_.touche(code);
    if (effet.validee) return true;
    for (int i = 0; i < effet.effaces; ++i) effacer_un();
    if (effet.ecrit != '\0') {
        const char un[2] = {effet.ecrit, '\0'};
        _outtext(un);
    }
    return false;
}

}  // namespace fm
