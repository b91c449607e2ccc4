// The window while the number of ants is typed: the line at the blinking
// cursor, then the number taken held on the screen a moment.
#include <chrono>
#include <cstdint>
#include <cstring>
#include <deque>
#include <optional>
#include <string>

#include "display/fenetre/editeur_ligne.hpp"
#include "display/fenetre/fenetre_sdl.hpp"
#include "platform/plateforme.hpp"

namespace fm {

namespace {

using namespace std::chrono_literals;

// The PC's text cursor: 16 frames on, 16 off at 60 Hz (Dessin draws it).
constexpr auto CLIGNOTEMENT = 267ms;

// How long the number taken stays on the text screen before the world.
constexpr auto TENUE_ECHO = 1000ms;

}  // namespace

std::optional<std::string> Fenetre::lire_ligne() {
    // The line is typed at the text position, in the text colours, like the
    // PC's console echo; Backspace gives back what the cell held before. The
    // last column stays free: the line never wraps.
    const int ligne = ligne_texte;
    Cellule avant[COLONNES_TEXTE];
    std::memcpy(avant, texte[ligne - 1], sizeof avant);
    EditeurLigne editeur(COLONNES_TEXTE - colonne_texte);  // up to the last column but one
    auto effacer_un = [&] {
        _settextposition(static_cast<std::int16_t>(ligne), static_cast<std::int16_t>(colonne_texte - 1));
        texte[ligne - 1][colonne_texte - 1] = avant[colonne_texte - 1];
    };
    saisie_en_cours_ = true;
    curseur_visible_ = true;
    Instant clignotement = Horloge::now() + CLIGNOTEMENT;
    titre(true);
    for (;;) {
        presenter();
        attendre(clignotement);
        if (fermee_) {
            // The window is the input: closed, the input has ended.
            saisie_en_cours_ = false;
            return std::nullopt;
        }
        const Instant t = Horloge::now();
        if (t >= clignotement) {
            curseur_visible_ = !curseur_visible_;
            clignotement = t + CLIGNOTEMENT;
        }
        while (!recues_.empty()) {
            const int c = recues_.front().code;
            const bool repetition = recues_.front().repetition;
            recues_.pop_front();
            if (c < 0) {
                if (!repetition) commande(c);
                continue;
            }
            curseur_visible_ = true;
            clignotement = t + CLIGNOTEMENT;
            const EditeurLigne::Effet effet = editeur.touche(c);
            if (effet.validee) {
                // Keys typed after Enter are dropped, as are those typed
                // while the number is shown: the run starts as its first
                // picture does, whatever was typed ahead of it.
                std::erase_if(recues_, [](const Touche& k) { return k.code >= 0; });
                saisie_en_cours_ = false;
                presenter();
                return editeur.ligne();
            }
            for (int i = 0; i < effet.effaces; ++i) effacer_un();
            if (effet.ecrit != '\0') {
                const char un[2] = {effet.ecrit, '\0'};
                _outtext(un);
            }
        }
    }
}

void Fenetre::fin_saisie() {
    // The number taken stays on the screen for a moment before the world.
    titre(true);
    presenter();
    const Instant fin = Horloge::now() + TENUE_ECHO;
    while (Horloge::now() < fin) {
        attendre(fin);
        verifier_fermeture();
        std::erase_if(recues_, [](const Touche& k) { return k.code >= 0; });
        livrer(true);
        presenter();
    }
}

}  // namespace fm
